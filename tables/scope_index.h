// Indexes kept beside the scoped symbol tables, so that a look-up costs about the same whatever
// the number of bindings in a scope and the depth of an inheritance chain.
//
// A SymbolTable answers by walking its scopes, one scope per ancestor for the tables of a class.
// The analyzer and the generator keep, for every class, a ScopeIndex of the bindings of the class's
// own scope, and find an inherited binding with find_through_ancestors, which remembers what it
// found at every class it passed. Both give exactly the answers the class's SymbolTable gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/flat_map.h"
#include "tables/stringtab.h"

using vorn::tables::FlatMap;

// Stands for a binding to null, and for a name that no class binds, where a null pointer would
// mean "no binding here".
template <class D>
D* absent_marker() {
  static char marker;
  return reinterpret_cast<D*>(&marker);
}

// The bindings of one scope: key to data, a later binding of a key hiding an earlier one. Keys
// are compared with ==, as in a SymbolTable. A short scope is searched in place, in a small array
// of permanent memory (tables/stringtab.h); a long one gets a hash index.
template <class K, class D>
class ScopeIndex {
 public:
  ScopeIndex() = default;
  ScopeIndex(const ScopeIndex&) = delete;
  ScopeIndex& operator=(const ScopeIndex&) = delete;
  ~ScopeIndex() { delete index_; }

  // Binds key to data, hiding any earlier binding of key.
  void bind(K key, D* data) {
    if (data == nullptr) data = absent_marker<D>();
    if (index_ != nullptr) {
      index_->bind(key, data);
      return;
    }
    if (count_ == linear_limit) {
      index_ = new FlatMap<K, D>();
      for (uint32_t i = 0; i < count_; ++i) index_->bind(entries_[i].key, entries_[i].data);
      index_->bind(key, data);
      entries_ = nullptr;
      count_ = 0;
      return;
    }
    if (count_ == capacity_) grow();
    entries_[count_++] = Binding{key, data};
  }

  // The data of the newest binding of key, or null.
  D* find(K key) const {
    D* found = find_raw(key);
    return found == absent_marker<D>() ? nullptr : found;
  }

  // The same, except that a binding to null gives absent_marker() and no binding gives null.
  D* find_raw(K key) const {
    if (index_ != nullptr) return index_->find(key);
    for (uint32_t i = count_; i-- > 0;)
      if (entries_[i].key == key) return entries_[i].data;
    return nullptr;
  }

 private:
  static constexpr uint32_t linear_limit = 8;
  static constexpr uint32_t first_capacity = 4;

  struct Binding {
    K key;
    D* data;
  };

  // Moves the bindings to an array twice as large (first_capacity at first), up to linear_limit.
  void grow() {
    uint32_t capacity = capacity_ == 0 ? first_capacity : 2 * capacity_;
    if (capacity > linear_limit) capacity = linear_limit;
    auto* entries = static_cast<Binding*>(
        permanent_allocate(sizeof(Binding) * capacity, alignof(Binding)));
    for (uint32_t i = 0; i < count_; ++i) entries[i] = entries_[i];
    entries_ = entries;
    capacity_ = capacity;
  }

  Binding* entries_ = nullptr;  // count_ bindings, oldest first, while there is no index
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  FlatMap<K, D>* index_ = nullptr;
};

// The names that some class has bound in its own scope, for a table of one kind, as a set of
// their entries' index numbers: find_through_ancestors need not walk up the classes for a name
// that no class binds. Names of different string tables may share a number, which only means
// that such a name is looked for.
class BoundNames {
 public:
  void add(Symbol name) {
    size_t i = static_cast<size_t>(name->get_index());
    if (i >= bits_.size()) bits_.resize(2 * i + 64);
    bits_[i] = true;
  }
  bool contains(Symbol name) const {
    size_t i = static_cast<size_t>(name->get_index());
    return i < bits_.size() && bits_[i];
  }

 private:
  std::vector<bool> bits_;
};

// The data bound to key in the nearest of start and its ancestors whose own scope binds it, or
// null: what a look-up in start's table gives when that table holds one scope per class, the
// class's own innermost. own(n) is the ScopeIndex of class n's own bindings, memo(n) a ScopeIndex
// in which the answers found above n are remembered, parent(n) the parent (null above the root).
// The own bindings of every class above start must be complete; start's own may still grow,
// since they are asked before its memo.
template <class K, class D, class Node, class Own, class Memo, class Parent>
D* find_through_ancestors(Node* start, K key, Own own, Memo memo, Parent parent) {
  D* found = nullptr;
  Node* n = start;
  for (; n != nullptr; n = parent(n)) {
    if ((found = own(n).find_raw(key)) != nullptr) break;
    if ((found = memo(n).find_raw(key)) != nullptr) break;
  }
  Node* stop = n;  // the first class whose own scope or memo answered
  if (found == nullptr) found = absent_marker<D>();
  for (Node* m = start; m != stop; m = parent(m)) memo(m).bind(key, found);
  return found == absent_marker<D>() ? nullptr : found;
}
