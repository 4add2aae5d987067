// Member functions of StringTable: interning, lookup and iteration by sequence number.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tables/stringtab.h"

// A hash of the len bytes at s, eight at a time.
inline unsigned string_table_hash(const char* s, int len) {
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(len);
  int i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  for (int shift = 0; i < len; ++i, shift += 8)
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << shift;
  h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
  return static_cast<unsigned>(h ^ (h >> 29));
}

// strnlen: the length of s, but at most max.
inline int bounded_length(const char* s, int max) {
  int len = 0;
  while (len < max && s[len] != 0) ++len;
  return len;
}

// Whether the len bytes at a and b are the same.
inline bool same_bytes(const char* a, const char* b, int len) {
  int i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < len; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The entry with the text [s, s + len), whose hash is `hash`, or nullptr.
template <class Elem>
Elem* StringTable<Elem>::find(const char* s, int len, unsigned hash) const {
  if (slots.empty()) return nullptr;
  size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (slot.entry == nullptr) return nullptr;
    // equal_string, knowing that there is no NUL among the len bytes at s
    if (slot.hash == hash && slot.length == len && same_bytes(slot.text, s, len))
      return slot.entry;
  }
}

template <class Elem>
void StringTable<Elem>::insert_in_index(const Slot& slot) {
  size_t mask = slots.size() - 1;
  size_t i = slot.hash & mask;
  while (slots[i].entry != nullptr) i = (i + 1) & mask;
  slots[i] = slot;
}

// Doubles the hash index.
template <class Elem>
void StringTable<Elem>::grow_index() {
  std::vector<Slot> old_slots;
  old_slots.swap(slots);
  slots.assign(old_slots.empty() ? 64 : 2 * old_slots.size(), Slot{nullptr, nullptr, 0, 0});
  for (const Slot& slot : old_slots)
    if (slot.entry != nullptr) insert_in_index(slot);
}

// Interns the first min(strlen(s), maxchars) characters of s and returns the entry; an existing
// entry with the same text is returned unchanged. A negative maxchars counts as 0.
template <class Elem>
Elem* StringTable<Elem>::add_string(const char* s, int maxchars) {
  int len = bounded_length(s, maxchars);
  unsigned hash = string_table_hash(s, len);
  if (Elem* old = find(s, len, hash)) return old;
  Elem* e = new Elem(s, len, index++);
  entries = new List<Elem>(e, entries);
  by_index.push_back(e);
  if (2 * by_index.size() > slots.size()) grow_index();
  insert_in_index(Slot{e, e->get_string(), hash, len});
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
  if (Elem* e = find(s, len, string_table_hash(s, len))) return e;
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
