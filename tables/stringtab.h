// Interned names and constants.
//
// Every identifier, integer literal and string literal is entered once in one of three global
// tables; a Symbol is a pointer to the shared entry, so names compare by pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <vector>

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

// Memory handed out from large blocks in order, never freed one piece at a time. Each table keeps
// its own, so that the entries a lookup compares against lie close together.
class TableArena {
 public:
  // A block that an arena took: a chunk from allocate_table_block (size > 0), or one large object
  // from operator new (size 0).
  struct Block {
    void* memory;
    size_t size;
  };

  // When set, every block taken from now on is recorded there, so that its owner can give them
  // all back (PhaseMemory); otherwise the blocks live until the process ends.
  std::vector<Block>* blocks = nullptr;
  // Whether the blocks come from the name region (the string tables' arenas), where a
  // PackedSymbol holds an entry in 32 bits.
  bool names = false;

  // size bytes aligned to `align`, a power of two.
  void* allocate(size_t size, size_t align) {
    size_t skip = (0 - reinterpret_cast<uintptr_t>(chunk)) & (align - 1);
    if (size + skip > left) return allocate_in_new_chunk(size, align);
    char* memory = chunk + skip;
    chunk += skip + size;
    left -= skip + size;
    return memory;
  }

 private:
  void* allocate_in_new_chunk(size_t size, size_t align);

  char* chunk = nullptr;
  size_t left = 0;
  size_t chunk_size = 0;
};

// Memory for the many small objects that live until the process ends (tree nodes, symbol table
// cells, bindings): handed out in order from large blocks, with no per-object overhead.
// permanent_release is for objects that someone deletes all the same: it does nothing, except in
// builds with AddressSanitizer, where every object is a heap block of its own so that the
// sanitizer sees its bounds. While a PhaseMemory exists, this memory is the phase's own and ends
// with it.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_SEPARATE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_SEPARATE_BLOCKS 1
#endif
#endif

#ifdef VORN_SEPARATE_BLOCKS
void* permanent_allocate(size_t size, size_t align);
void permanent_release(void* p);
#else
extern TableArena* permanent_arena;  // the process's, or the innermost PhaseMemory's
inline void* permanent_allocate(size_t size, size_t align) {
  return permanent_arena->allocate(size, align);
}
inline void permanent_release(void*) {}
#endif

// The memory of a phase that builds many objects and drops them all at once (the analysis: its
// class table, environments and scoped tables). While it exists, permanent_allocate hands out
// its memory; when it ends, that memory is given back, so nothing made in the meantime with
// permanent_allocate may still be reached. Phases nest.
class PhaseMemory {
 public:
  PhaseMemory();
  PhaseMemory(const PhaseMemory&) = delete;
  PhaseMemory& operator=(const PhaseMemory&) = delete;
  ~PhaseMemory();

 private:
#ifdef VORN_SEPARATE_BLOCKS
  friend void* permanent_allocate(size_t size, size_t align);
#endif

  PhaseMemory* outer_;
  TableArena arena_;
  std::vector<TableArena::Block> blocks_;
};

// Builds a T in permanent memory.
template <class T, class... Args>
T* make_permanent(Args&&... args) {
  return new (permanent_allocate(sizeof(T), alignof(T))) T(static_cast<Args&&>(args)...);
}

// A sequence of values in permanent memory, made whole at once and of exactly its size: for the
// many small per-class tables whose length is known only once they are gathered.
template <class T>
class PermanentArray {
 public:
  template <class Sequence>
  void assign(const Sequence& values) {
    size_ = values.size();
    data_ = size_ == 0 ? nullptr
                       : static_cast<T*>(permanent_allocate(sizeof(T) * size_, alignof(T)));
    size_t i = 0;
    for (const T& v : values) new (data_ + i++) T(v);
  }
  size_t size() const { return size_; }
  const T& operator[](size_t i) const { return data_[i]; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  T* data_ = nullptr;
  size_t size_ = 0;
};

// Blocks for the tables' hash indexes. Blocks of a huge page or more come from memory that the
// system may back with huge pages: the tables grow to megabytes, and first touches of small pages
// are costly. A smaller block is an ordinary one: a huge page would be resident in full for it.
void* allocate_table_block(size_t bytes);
void free_table_block(void* block, size_t bytes);

template <class T>
struct TableAllocator {
  using value_type = T;
  TableAllocator() = default;
  template <class U>
  TableAllocator(const TableAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(allocate_table_block(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { free_table_block(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TableAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const TableAllocator<U>&) const { return false; }
};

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

// The range of addresses that the string tables' entries are allocated in, as long as it lasts:
// reserved once, backed by memory only where used.
extern const char* name_region_start;
extern const char* name_region_end;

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
      return static_cast<uint32_t>(static_cast<size_t>(p - name_region_start) >> 3) + 1;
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

using StringEntryP = StringEntry*;
using IntEntryP = IntEntry*;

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

  std::vector<Bucket, TableAllocator<Bucket>> buckets;  // open addressing, at most 3/4 full
  std::vector<Elem*, TableAllocator<Elem*>> by_index;   // the entries by sequence number
  TableArena arena;                                     // entries, their texts and list cells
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
