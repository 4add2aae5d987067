// Interned names and constants.
//
// Every identifier, integer literal and string literal is entered once in one of three global
// tables; a Symbol is a pointer to the shared entry, so names compare by pointer. The entries live
// in the name region of the compiler's memory (tables/memory.h), where a PackedSymbol holds one
// in 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "tables/memory.h"

// A singly linked list cell, built by prepending.
template <class T>
struct List {
  T* head;
  List<T>* tail;

  List(T* h, List<T>* t = nullptr) : head(h), tail(t) {}
  T* hd() const { return head; }
  List<T>* tl() const { return tail; }
};

// Writes "[\n", each entry's text followed by a blank (from the head), then "]\n".
template <class Stream, class T>
void list_print(Stream& str, List<T>* l) {
  str << "[\n";
  for (; l != nullptr; l = l->tail) str << *(l->head) << " ";
  str << "]\n";
}

// An interned text with its sequence number in its table.
class Entry {
 public:
  Entry(const char* s, int l, int i);
  // Keeps the text in `storage`, which has room for l + 1 bytes.
  Entry(char* storage, const char* s, int l, int i);
  int equal_string(const char* s, int l) const;
  char* get_string() const { return text; }
  int get_len() const { return length; }
  int get_index() const { return index; }
  void print(std::ostream& s) const;

 protected:
  char* text;
  int length;
  int index;
};

using Symbol = Entry*;

namespace vorn::tables {

// A Symbol in 32 bits, read and written as a Symbol: the expression nodes keep their type in
// one, which fits beside the node's line number where a pointer would take 8 bytes more in each
// of the tree's million nodes. An entry of the name region is kept as its 8-byte offset there
// plus one; any other Symbol (an entry made outside the tables) as its number in a list of such
// symbols, with the top bit set; null as 0.
class PackedSymbol {
 public:
  PackedSymbol() = default;
  PackedSymbol(Symbol s) : code_(pack(s)) {}  // NOLINT: converts like the Symbol it holds
  PackedSymbol& operator=(Symbol s) {
    code_ = pack(s);
    return *this;
  }
  operator Symbol() const { return unpack(code_); }  // NOLINT
  Symbol operator->() const { return unpack(code_); }

 private:
  static constexpr uint32_t other = 0x80000000u;

  static uint32_t pack(Symbol s) {
    const char* p = reinterpret_cast<const char*>(s);
    if (p >= name_region_start && p < name_region_end)
      return static_cast<uint32_t>(static_cast<size_t>(p - name_region_start) >> 3) +
             1;
    return s == nullptr ? 0 : pack_other(s);
  }
  static Symbol unpack(uint32_t code) {
    if (code == 0) return nullptr;
    if ((code & other) != 0) return unpack_other(code);
    return reinterpret_cast<Symbol>(const_cast<char*>(name_region_start) +
                                    (static_cast<size_t>(code - 1) << 3));
  }
  static uint32_t pack_other(Symbol s);
  static Symbol unpack_other(uint32_t code);

  uint32_t code_ = 0;
};

}  // namespace vorn::tables

std::ostream& operator<<(std::ostream& s, const Entry& e);
std::ostream& operator<<(std::ostream& s, Symbol e);
void dump_Symbol(std::ostream& s, int n, Symbol sym);
inline Symbol copy_Symbol(Symbol s) { return s; }

class IdEntry : public Entry {
 public:
  IdEntry(const char* s, int l, int i) : Entry(s, l, i) {}
  IdEntry(char* storage, const char* s, int l, int i) : Entry(storage, s, l, i) {}
};

// String and integer constants also know how to write themselves as assembly objects; those
// operations live with the code generator.
class StringEntry : public Entry {
 public:
  StringEntry(const char* s, int l, int i) : Entry(s, l, i) {}
  StringEntry(char* storage, const char* s, int l, int i) : Entry(storage, s, l, i) {}
  void code_def(std::ostream& s, int stringclasstag);
  void code_ref(std::ostream& s);
};

class IntEntry : public Entry {
 public:
  IntEntry(const char* s, int l, int i) : Entry(s, l, i) {}
  IntEntry(char* storage, const char* s, int l, int i) : Entry(storage, s, l, i) {}
  void code_def(std::ostream& s, int intclasstag);
  void code_ref(std::ostream& s);
};

// The interning table of one entry class: all entries, newest first, numbered from 0 in order of
// first insertion. A hash index beside the list finds a text in constant time; it changes nothing
// that can be seen (the list, the numbering and the entries stay as they would be without it).
// The member functions are defined in stringtab_functions.h.
template <class Elem>
class StringTable {
 public:
  StringTable() : entries(nullptr), index(0) { arena.names = true; }

  Elem* add_string(const char* s, int maxchars);
  Elem* add_string(const char* s);
  // Interns exactly the len bytes at s, which must hold no NUL: add_string(s, maxchars) is
  // add_text(s, min(strlen(s), maxchars)). For callers that know the length already.
  Elem* add_text(const char* s, int len);
  Elem* add_int(int i);
  Elem* lookup_string(const char* s);
  Elem* lookup(int i);
  // Whether e is one of this table's own entries (so e is what lookup_string of its text gives).
  bool holds(const Entry* e) const {
    size_t i = static_cast<size_t>(e->get_index());
    return i < by_index.size() && by_index[i] == e;
  }

  int first() { return 0; }
  int more(int i) { return i < index ? 1 : 0; }
  int next(int i);
  void print();

 protected:
  List<Elem>* entries;
  int index;

 private:
  // One bucket of the hash index: an entry's hash and its sequence number plus one (0 marks a
  // free bucket), so that a probe reads the entry (and its text, a few bytes after it) only when
  // the hashes agree. Eight bytes a bucket keep the index small and dense in the caches.
  struct Bucket {
    uint32_t hash;
    uint32_t number;
  };

  // The entries found or added last, by the low bits of their hash: a name recurs mostly close
  // to where it was last seen, and is then found here without a probe of the whole index.
  struct Recent {
    uint32_t hash;
    Elem* entry;  // nullptr while unused
  };
  static constexpr size_t recent_count = 256;

  Elem* find(const char* s, int len, unsigned hash);
  void insert_in_index(const Bucket& bucket);
  void grow_index();

  // open addressing, at most 3/4 full
  std::vector<Bucket, vorn::tables::TableAllocator<Bucket>> buckets;
  // the entries by sequence number
  std::vector<Elem*, vorn::tables::TableAllocator<Elem*>> by_index;
  vorn::tables::TableArena arena;  // entries, their texts and list cells
  Recent recent[recent_count] = {};
};

class StrTable : public StringTable<StringEntry> {
 public:
  void code_string_table(std::ostream& s, int stringclasstag);
};

class IntTable : public StringTable<IntEntry> {
 public:
  void code_string_table(std::ostream& s, int intclasstag);
};

extern StringTable<IdEntry> idtable;
extern IntTable inttable;
extern StrTable stringtable;
