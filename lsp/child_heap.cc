// The heap of an analysis child: see child_heap.h.
#include "lsp/child_heap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace vorn::lsp {

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;
// Address space only: pages are made as the analysis first writes them. An analysis that needs
// more goes on in the malloc heap.
constexpr std::size_t reserved = std::size_t(4) << 30;
constexpr std::size_t alignment = alignof(std::max_align_t);

char* first = nullptr;
char* next = nullptr;
char* last = nullptr;

}  // namespace

void child_heap_start() {
  void* region = mmap(nullptr, reserved + huge_page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (region == MAP_FAILED) return;
  auto start = reinterpret_cast<std::uintptr_t>(region);
  first = reinterpret_cast<char*>((start + huge_page - 1) & ~(huge_page - 1));
  madvise(first, reserved, MADV_HUGEPAGE);  // a hint: without huge pages, small ones serve
  next = first;
  last = first + reserved;
}

void* child_heap_take(std::size_t size) {
  std::size_t rounded = (size + alignment - 1) & ~(alignment - 1);
  if (next != nullptr && rounded >= size && static_cast<std::size_t>(last - next) >= rounded) {
    void* p = next;
    next += rounded;
    return p;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void child_heap_give(void* p) {
  char* c = static_cast<char*>(p);
  if (first != nullptr && c >= first && c < last) return;
  std::free(p);
}

}  // namespace vorn::lsp
