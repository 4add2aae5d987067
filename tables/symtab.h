// The scoped symbol table: a stack of scopes binding keys to data pointers.
//
// The representation is persistent. A list cell that another table may see is never changed; an
// update replaces the table's own `scopes` pointer. Copying a table therefore copies one pointer,
// shares every existing scope, and later changes to either copy stay invisible to the other. The
// one cell a table may change is the top of its scope stack while no copy has seen it: a binding
// then only moves that cell's head, which saves a cell per binding. The cells live in permanent
// memory (tables/stringtab.h): nothing here is ever freed.
#pragma once

#include <cstdlib>
#include <iostream>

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
  SymbolTable(const SymbolTable& other) : scopes(other.scopes) { other.owns_top = false; }
  SymbolTable& operator=(const SymbolTable& other) {
    scopes = other.scopes;
    owns_top = false;
    other.owns_top = false;
    return *this;
  }

  // Pushes a new, empty innermost scope.
  void enterscope() {
    scopes = make_permanent<ScopeStack>(nullptr, scopes);
    owns_top = true;
  }

  // Pops the innermost scope; ends the process when there is none.
  void exitscope() {
    if (!has_scope()) misuse("exitscope: Can't remove scope from an empty symbol table.");
    scopes = scopes->tl();
    owns_top = false;
  }

  // Binds s to i in the innermost scope, in front of any earlier binding of s. A stack cell that
  // a copy may hold is replaced, not changed, so copies taken earlier keep what they saw.
  void addid(SYM s, DAT* i) {
    if (!has_scope()) misuse("addid: Can't add a symbol without a scope.");
    auto* entry = make_permanent<ScopeEntry<SYM, DAT>>(s, i);
    Scope* innermost = make_permanent<Scope>(entry, scopes->hd());
    if (owns_top) {
      scopes->head = innermost;
      return;
    }
    scopes = make_permanent<ScopeStack>(innermost, scopes->tl());
    owns_top = true;
  }

  // The data of the newest binding of s in the innermost scope that binds it, or null.
  DAT* lookup(SYM s) const {
    for (const ScopeStack* stack = scopes; stack != nullptr; stack = stack->tl()) {
      if (const ScopeEntry<SYM, DAT>* entry = find_in(stack->hd(), s)) return entry->info;
    }
    return nullptr;
  }

  // The data of the newest binding of s in the innermost scope alone, or null; ends the process
  // when the table has no scope.
  DAT* probe(SYM s) const {
    if (!has_scope()) misuse("probe: No scope in symbol table.");
    const ScopeEntry<SYM, DAT>* entry = find_in(scopes->hd(), s);
    return entry != nullptr ? entry->info : nullptr;
  }

  // Whether this table and other hold the very same scopes: one is a copy of the other, and
  // neither has changed since.
  bool same_scopes(const SymbolTable& other) const { return scopes == other.scopes; }

  // Writes every scope, innermost first, as a heading line and one line per key, newest first.
  void dump() const {
    for (const ScopeStack* stack = scopes; stack != nullptr; stack = stack->tl()) {
      std::cerr << "\nScope: \n";
      for (const Scope* entry = stack->hd(); entry != nullptr; entry = entry->tl())
        std::cerr << "  " << entry->hd()->id << "\n";
    }
  }

 private:
  bool has_scope() const { return scopes != nullptr; }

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

  ScopeStack* scopes = nullptr;
  // Whether this table made the cell `scopes` points to and no other table has seen it since.
  mutable bool owns_top = false;
};
