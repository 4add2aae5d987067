// The compiler's memory for its many small objects and its large tables.
//
// Tree nodes, symbol table cells and bindings are made in permanent memory: handed out in order
// from large blocks, with no per-object overhead, and kept until the process ends, or until the
// end of the phase that made them (PhaseMemory). The tables' hash indexes take their blocks from
// allocate_table_block, which backs the large ones with huge pages. The string tables' arenas
// draw from the name region, one reserved range of addresses, so that an entry there is known by
// a 32-bit offset (PackedSymbol in tables/stringtab.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// In builds with AddressSanitizer every permanent object is a heap block of its own, so that the
// sanitizer sees its bounds.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_SEPARATE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_SEPARATE_BLOCKS 1
#endif
#endif

namespace vorn::tables {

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
// cells, bindings). permanent_release is for objects that someone deletes all the same: it does
// nothing, except with VORN_SEPARATE_BLOCKS. While a PhaseMemory exists, this memory is the
// phase's own and ends with it.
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

// The range of addresses that the string tables' entries are allocated in, as long as it lasts:
// reserved once, backed by memory only where used.
extern const char* name_region_start;
extern const char* name_region_end;

}  // namespace vorn::tables

