// The heap of an analysis child. The child allocates a program's tree, tables and index and ends
// without freeing them; from the malloc heap it shares with the server after fork(), every page
// it writes would cost a fault of its own, one a copy. The child heap is a fresh region of huge
// pages (where the system gives them) that allocations take from in order and nothing returns
// to: a program's analysis takes a few faults instead of thousands.
//
// The library's code allocates with new; a program that analyzes in children (vorn-lsp) routes
// its operator new and delete through child_heap_take and child_heap_give, which serve from the
// malloc heap until child_heap_start is called (analysis.cc calls it in each child).
#pragma once

#include <cstddef>

namespace vorn::lsp {

// Makes this process (a child just forked) allocate from a fresh child heap.
void child_heap_start();

// `size` bytes aligned for any object: from the child heap once started and while it lasts,
// else from malloc; nullptr when there is no memory.
void* child_heap_take(std::size_t size);

// Releases what child_heap_take returned: memory of the child heap stays taken.
void child_heap_give(void* p);

}  // namespace vorn::lsp
