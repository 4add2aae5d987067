// vorn-lsp: the Vorn language server over the standard input and output (lsp/server.h).
#include <malloc.h>

#include <csignal>
#include <cstddef>
#include <iostream>
#include <new>

#include "lsp/child_heap.h"
#include "lsp/json_rpc.h"
#include "lsp/server.h"

// Allocation goes through the child heap, which an analysis child starts (lsp/child_heap.h). The
// sanitizers keep their own operators, which check every allocation.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
void* take(std::size_t size) {
  if (void* p = vorn::lsp::child_heap_take(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void operator delete(void* p) noexcept { vorn::lsp::child_heap_give(p); }
void operator delete[](void* p) noexcept { vorn::lsp::child_heap_give(p); }
void operator delete(void* p, std::size_t) noexcept { vorn::lsp::child_heap_give(p); }
void operator delete[](void* p, std::size_t) noexcept { vorn::lsp::child_heap_give(p); }
#endif

int main() {
  // Each analysis replaces the last index with one of about its size: keep freed memory for it
  // rather than returning it to the system and faulting it in again page by page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  std::signal(SIGPIPE, SIG_IGN);
  vorn::lsp::Server server([](const std::string& body) { vorn::lsp::write_message(1, body); });
  vorn::lsp::MessageReader reader(0);
  std::string body;
  while (!server.exited()) {
    if (!reader.pending()) server.idle();
    auto result = reader.next(body);
    if (result == vorn::lsp::MessageReader::Result::end) break;
    if (result == vorn::lsp::MessageReader::Result::bad_header) {
      std::cerr << "vorn-lsp: a message without a valid Content-Length header was skipped\n";
      continue;
    }
    server.handle(body);
  }
  return server.exited() ? server.exit_status() : 0;
}
