// The compiler's memory: permanent memory and its phases, the tables' blocks and the name
// region. See memory.h.
#include "tables/memory.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdint>
#include <new>

namespace vorn::tables {
namespace {

constexpr size_t huge_page = 2 * 1024 * 1024;
constexpr size_t first_chunk = 16 * 1024;

size_t rounded_to_huge_pages(size_t bytes) {
  return (bytes + huge_page - 1) / huge_page * huge_page;
}

size_t next_chunk_size(size_t last, size_t needed) {
  size_t size = last == 0 ? first_chunk : 2 * last;
  while (size < needed) size *= 2;
  return size < huge_page ? size : huge_page;
}

// Large blocks given back, kept for the next request of the same size: the tables' vectors grow
// by doubling, and each fresh block would cost the system another round of zeroed huge pages.
struct SpareBlocks {
  static constexpr int capacity = 16;
  void* block[capacity];
  size_t size[capacity];
  int count = 0;

  void* take(size_t wanted) {
    for (int i = 0; i < count; ++i) {
      if (size[i] != wanted) continue;
      void* found = block[i];
      --count;
      block[i] = block[count];
      size[i] = size[count];
      return found;
    }
    return nullptr;
  }

  bool keep(void* b, size_t s) {
    if (count == capacity) return false;
    block[count] = b;
    size[count] = s;
    ++count;
    return true;
  }
};

SpareBlocks spare_blocks;

// The name region: 1 GiB of addresses reserved at the first request, handed out in order. Pages
// are backed by memory only when touched, so the reservation costs nothing, except where the
// process's address space is limited: there it takes at most a sixteenth of the limit (and
// nothing below 16 MiB), so that the rest of the compiler keeps its room.
constexpr size_t largest_name_region = size_t{1} << 30;
constexpr size_t smallest_name_region = size_t{16} << 20;
bool name_region_reserved = false;
size_t name_region_size = 0;
size_t name_region_used = 0;

void reserve_name_region() {
  name_region_reserved = true;
  size_t largest = largest_name_region;
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    while (largest > limit.rlim_cur / 16) largest /= 2;
  for (size_t size = largest; size >= smallest_name_region; size /= 2) {
    void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) continue;
    name_region_start = static_cast<const char*>(region);
    name_region_end = name_region_start + size;
    name_region_size = size;
    return;
  }
}

// size bytes of the name region, or null when it cannot be had (reserved in vain, or used up).
void* name_block(size_t size) {
  if (!name_region_reserved) reserve_name_region();
  size = (size + 15) & ~size_t{15};
  if (name_region_start == nullptr || name_region_size - name_region_used < size) return nullptr;
  void* block = const_cast<char*>(name_region_start) + name_region_used;
  name_region_used += size;
  return block;
}

}  // namespace

const char* name_region_start = nullptr;
const char* name_region_end = nullptr;

void* allocate_table_block(size_t bytes) {
  if (bytes < huge_page) return ::operator new(bytes);
  size_t size = rounded_to_huge_pages(bytes);
  if (void* spare = spare_blocks.take(size)) return spare;
  void* block = ::operator new(size, std::align_val_t(huge_page));
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void free_table_block(void* block, size_t bytes) {
  if (bytes < huge_page)
    ::operator delete(block);
  else if (!spare_blocks.keep(block, rounded_to_huge_pages(bytes)))
    ::operator delete(block, std::align_val_t(huge_page));
}

// Chunks start small, so that a short program costs little, and double while they stay below
// a huge page; then they take a whole huge page, which is zeroed in one go when first touched
// and so is better used in full. A chunk starts at an address aligned for any object. The string
// tables' arenas take their blocks from the name region while it lasts.
void* TableArena::allocate_in_new_chunk(size_t size, size_t align) {
  if (size > huge_page / 8) {
    if (void* block = names ? name_block(size) : nullptr) return block;
    void* memory = ::operator new(size);
    if (blocks != nullptr) blocks->push_back(Block{memory, 0});
    return memory;
  }
  chunk_size = next_chunk_size(chunk_size, size + align);
  chunk = static_cast<char*>(names ? name_block(chunk_size) : nullptr);
  if (chunk == nullptr) {
    chunk = static_cast<char*>(allocate_table_block(chunk_size));
    if (blocks != nullptr) blocks->push_back(Block{chunk, chunk_size});
  }
  left = chunk_size;
  return allocate(size, align);
}

namespace {

PhaseMemory* current_phase = nullptr;

#ifndef VORN_SEPARATE_BLOCKS
TableArena permanent_memory;
#endif

}  // namespace

#ifdef VORN_SEPARATE_BLOCKS
// Every object is a heap block of its own, which the current phase, if any, gives back when it
// ends (and not before: an object released meanwhile stays until then).
void* permanent_allocate(size_t size, size_t) {
  void* memory = ::operator new(size);
  if (current_phase != nullptr) current_phase->blocks_.push_back(TableArena::Block{memory, 0});
  return memory;
}

void permanent_release(void* p) {
  if (current_phase == nullptr) ::operator delete(p);
}
#else
TableArena* permanent_arena = &permanent_memory;
#endif

PhaseMemory::PhaseMemory() : outer_(current_phase) {
  arena_.blocks = &blocks_;
  current_phase = this;
#ifndef VORN_SEPARATE_BLOCKS
  permanent_arena = &arena_;
#endif
}

PhaseMemory::~PhaseMemory() {
  current_phase = outer_;
#ifndef VORN_SEPARATE_BLOCKS
  permanent_arena = outer_ != nullptr ? &outer_->arena_ : &permanent_memory;
#endif
  for (const TableArena::Block& block : blocks_) {
    if (block.size == 0)
      ::operator delete(block.memory);
    else
      free_table_block(block.memory, block.size);
  }
}

}  // namespace vorn::tables
