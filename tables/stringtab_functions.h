// Member functions of StringTable: interning, lookup and iteration by sequence number.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "tables/stringtab.h"

namespace vorn::tables {

inline uint64_t load_8_bytes(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

inline uint64_t load_4_bytes(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

inline uint64_t mix_into_hash(uint64_t h, uint64_t w) {
  h = (h ^ w) * 0xff51afd7ed558ccdULL;
  return h ^ (h >> 32);
}

// A hash of the len bytes at s, read eight at a time (the last eight overlapping the others).
[[gnu::always_inline]] inline unsigned string_table_hash(const char* s, int len) {
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(len);
  if (len >= 8) {
    for (int i = 0; i + 8 < len; i += 8) h = mix_into_hash(h, load_8_bytes(s + i));
    h = mix_into_hash(h, load_8_bytes(s + len - 8));
  } else if (len >= 4) {
    h = mix_into_hash(h, load_4_bytes(s) | load_4_bytes(s + len - 4) << 32);
  } else if (len > 0) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    h = mix_into_hash(h, u[0] | u[len / 2] << 8 | u[len - 1] << 16);
  }
  h *= 0xc4ceb9fe1a85ec53ULL;
  return static_cast<unsigned>(h ^ (h >> 29));
}

// strnlen: the length of s, but at most max.
inline int bounded_length(const char* s, int max) {
  if (max <= 0) return 0;
  const void* nul = std::memchr(s, 0, static_cast<size_t>(max));
  return nul == nullptr ? max : static_cast<int>(static_cast<const char*>(nul) - s);
}

// Whether the len bytes at a and b are the same.
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, int len) {
  if (len >= 8) {
    for (int i = 0; i + 8 < len; i += 8)
      if (load_8_bytes(a + i) != load_8_bytes(b + i)) return false;
    return load_8_bytes(a + len - 8) == load_8_bytes(b + len - 8);
  }
  if (len >= 4)
    return load_4_bytes(a) == load_4_bytes(b) && load_4_bytes(a + len - 4) == load_4_bytes(b + len - 4);
  for (int i = 0; i < len; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The entry with the text [s, s + len), whose hash is `hash`, or nullptr.

}  // namespace vorn::tables

template <class Elem>
Elem* StringTable<Elem>::find(const char* s, int len, unsigned hash) {
  Recent& r = recent[hash & (recent_count - 1)];
  if (r.hash == hash && r.entry != nullptr && r.entry->get_len() == len &&
      vorn::tables::same_bytes(r.entry->get_string(), s, len))
    return r.entry;
  if (buckets.empty()) return nullptr;
  size_t mask = buckets.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Bucket& b = buckets[i];
    if (b.number == 0) return nullptr;
    if (b.hash != hash) continue;
    Elem* e = by_index[b.number - 1];
    // equal_string, knowing that there is no NUL among the len bytes at s
    if (e->get_len() == len && vorn::tables::same_bytes(e->get_string(), s, len)) {
      r = Recent{hash, e};
      return e;
    }
  }
}

template <class Elem>
void StringTable<Elem>::insert_in_index(const Bucket& bucket) {
  size_t mask = buckets.size() - 1;
  size_t i = bucket.hash & mask;
  while (buckets[i].number != 0) i = (i + 1) & mask;
  buckets[i] = bucket;
}

// Doubles the hash index.
template <class Elem>
void StringTable<Elem>::grow_index() {
  std::vector<Bucket, vorn::tables::TableAllocator<Bucket>> old_buckets;
  old_buckets.swap(buckets);
  buckets.assign(old_buckets.empty() ? 64 : 2 * old_buckets.size(), Bucket{0, 0});
  for (const Bucket& b : old_buckets)
    if (b.number != 0) insert_in_index(b);
}

// Interns the first min(strlen(s), maxchars) characters of s and returns the entry; an existing
// entry with the same text is returned unchanged. A negative maxchars counts as 0.
template <class Elem>
Elem* StringTable<Elem>::add_string(const char* s, int maxchars) {
  return add_text(s, vorn::tables::bounded_length(s, maxchars));
}

// A new entry, its list cell and its text take one block, in that order.
template <class Elem>
Elem* StringTable<Elem>::add_text(const char* s, int len) {
  unsigned hash = vorn::tables::string_table_hash(s, len);
  if (Elem* old = find(s, len, hash)) return old;
  static_assert(sizeof(Elem) % alignof(List<Elem>) == 0, "the cell follows the entry");
  size_t size = sizeof(Elem) + sizeof(List<Elem>) + static_cast<size_t>(len) + 1;
  char* memory = static_cast<char*>(arena.allocate(size, alignof(Elem)));
  char* text = memory + sizeof(Elem) + sizeof(List<Elem>);
  Elem* e = new (memory) Elem(text, s, len, index++);
  entries = new (memory + sizeof(Elem)) List<Elem>(e, entries);
  by_index.push_back(e);
  if (4 * by_index.size() > 3 * buckets.size()) grow_index();
  insert_in_index(Bucket{hash, static_cast<uint32_t>(by_index.size())});
  recent[hash & (recent_count - 1)] = Recent{hash, e};
  return e;
}

template <class Elem>
Elem* StringTable<Elem>::add_string(const char* s) {
  return add_string(s, 1000000);
}

// Interns the decimal text of i; each table type owns one 20-character buffer for it.
template <class Elem>
Elem* StringTable<Elem>::add_int(int i) {
  static char* buffer = nullptr;
  if (buffer == nullptr) buffer = new char[20];
  std::snprintf(buffer, 20, "%d", i);
  return add_string(buffer);
}

// The entry whose text is all of s; it must exist.
template <class Elem>
Elem* StringTable<Elem>::lookup_string(const char* s) {
  int len = static_cast<int>(std::strlen(s));
  if (Elem* e = find(s, len, vorn::tables::string_table_hash(s, len))) return e;
  assert(0);
  return nullptr;
}

// The entry with sequence number i; it must exist.
template <class Elem>
Elem* StringTable<Elem>::lookup(int i) {
  if (i >= 0 && i < static_cast<int>(by_index.size())) return by_index[static_cast<size_t>(i)];
  assert(0);
  return nullptr;
}

template <class Elem>
int StringTable<Elem>::next(int i) {
  assert(i < index);
  return i + 1;
}

template <class Elem>
void StringTable<Elem>::print() {
  list_print(std::cerr, entries);
}
