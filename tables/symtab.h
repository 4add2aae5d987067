// The scoped symbol table: a stack of scopes binding keys to data pointers.
//
// The representation is persistent. A list cell that another table may see is never changed; an
// update replaces the table's own pointer to its stack. Copying a table therefore copies one
// pointer, shares every existing scope, and later changes to either copy stay invisible to the
// other. The one cell a table may change is the top of its scope stack while no copy has seen
// it: a binding then only moves that cell's head, which saves a cell per binding. The cells live
// in permanent memory (tables/memory.h): nothing here is ever freed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "tables/memory.h"
#include "tables/stringtab.h"

// One binding: the key and the data bound to it. The table never owns the data.
template <class SYM, class DAT>
struct ScopeEntry {
  SYM id;
  DAT* info;

  ScopeEntry(SYM key, DAT* data) : id(key), info(data) {}
};

template <class SYM, class DAT>
class SymbolTable {
 public:
  using Scope = List<ScopeEntry<SYM, DAT>>;  // newest binding first; an empty scope is null
  using ScopeStack = List<Scope>;            // innermost scope first

  SymbolTable() = default;
  // The copy shares every cell, so neither table may change its top cell from now on.
  SymbolTable(const SymbolTable& other) : top_(other.share()) {}
  SymbolTable& operator=(const SymbolTable& other) {
    top_ = other.share();
    return *this;
  }

  // Pushes a new, empty innermost scope.
  void enterscope() {
    set_top(vorn::tables::make_permanent<ScopeStack>(nullptr, scopes()), true);
  }

  // Pops the innermost scope; ends the process when there is none.
  void exitscope() {
    if (!has_scope()) misuse("exitscope: Can't remove scope from an empty symbol table.");
    set_top(scopes()->tl(), false);
  }

  // Binds s to i in the innermost scope, in front of any earlier binding of s. A stack cell that
  // a copy may hold is replaced, not changed, so copies taken earlier keep what they saw.
  void addid(SYM s, DAT* i) {
    if (!has_scope()) misuse("addid: Can't add a symbol without a scope.");
    auto* entry = vorn::tables::make_permanent<ScopeEntry<SYM, DAT>>(s, i);
    Scope* innermost = vorn::tables::make_permanent<Scope>(entry, scopes()->hd());
    if (top_ & owned)
      scopes()->head = innermost;
    else
      set_top(vorn::tables::make_permanent<ScopeStack>(innermost, scopes()->tl()), true);
  }

  // The data of the newest binding of s in the innermost scope that binds it, or null.
  DAT* lookup(SYM s) const {
    for (const ScopeStack* stack = scopes(); stack != nullptr; stack = stack->tl()) {
      if (const ScopeEntry<SYM, DAT>* entry = find_in(stack->hd(), s)) return entry->info;
    }
    return nullptr;
  }

  // The data of the newest binding of s in the innermost scope alone, or null; ends the process
  // when the table has no scope.
  DAT* probe(SYM s) const {
    if (!has_scope()) misuse("probe: No scope in symbol table.");
    const ScopeEntry<SYM, DAT>* entry = find_in(scopes()->hd(), s);
    return entry != nullptr ? entry->info : nullptr;
  }

  // Whether this table and other hold the very same scopes: one is a copy of the other, and
  // neither has changed since.
  bool same_scopes(const SymbolTable& other) const { return scopes() == other.scopes(); }

  // Writes every scope, innermost first, as a heading line and one line per key, newest first.
  void dump() const {
    for (const ScopeStack* stack = scopes(); stack != nullptr; stack = stack->tl()) {
      std::cerr << "\nScope: \n";
      for (const Scope* entry = stack->hd(); entry != nullptr; entry = entry->tl())
        std::cerr << "  " << entry->hd()->id << "\n";
    }
  }

 private:
  bool has_scope() const { return scopes() != nullptr; }

  // The scope stack, and whether this table made its top cell and no other table has seen that
  // cell since, in which case a binding may change the cell. The mark is the address's lowest
  // bit, which the alignment of a cell leaves free.
  static constexpr uintptr_t owned = 1;
  static_assert(alignof(ScopeStack) > owned, "a cell's address leaves the mark's bit free");
  ScopeStack* scopes() const { return reinterpret_cast<ScopeStack*>(top_ & ~owned); }
  void set_top(ScopeStack* stack, bool owns) {
    top_ = reinterpret_cast<uintptr_t>(stack) | (owns ? owned : 0);
  }
  // The stack, for a copy: from now on neither table owns its top cell.
  uintptr_t share() const {
    top_ &= ~owned;
    return top_;
  }

  // The newest entry of scope whose key is s, or null.
  static const ScopeEntry<SYM, DAT>* find_in(const Scope* scope, SYM s) {
    for (; scope != nullptr; scope = scope->tl())
      if (scope->hd()->id == s) return scope->hd();
    return nullptr;
  }

  [[noreturn]] static void misuse(const char* message) {
    std::cerr << message << "\n";
    std::exit(1);
  }

  mutable uintptr_t top_ = 0;
};
