// The scoped table of a class, and of the bodies and subclasses built on it: ClassScope answers
// every question of the scoped symbol table (tables/symtab.h) exactly as that table would, in
// constant time however many bindings a scope holds and however long the chain of classes above.
//
// A ClassScope keeps the specified SymbolTable and, beside it, the bindings of its own scopes by
// level: level 0 holds what it bound in the innermost scope of the table it was made from (a
// body's `self` when the method has no formals), level 1 is the first scope it entered (a class's
// own scope, with a hash index once it is large), levels 2 and up are the scopes entered on top
// (formals, let and case), kept on a stack that is borrowed only while they are open.
//
// Made from a table that is another ClassScope's very table (a subclass made from its parent's
// tables, a body from its class's), a scope extends that scope: what its own levels do not bind is
// looked for in the levels 0 and 1 of the scope it extends, and so on down the chain, and the
// answer is remembered in every scope passed. The chain is asked only as long as each scope in it
// is as it was when it was extended; a scope changed since is skipped, and its extensions answer
// through the table they were made from, which the persistent tables keep as it was. A scope made
// from any other table answers through that table. Either way every answer is the table's.
//
// The own bindings go into the table only when something reads the table: a copy of it, a scope
// made from it, a dump, leaving a scope below the own ones. So a ClassScope is not a SymbolTable:
// its table is reached through table() (or the conversion to a table), which writes them in
// first, and no copy of the table can miss them. A scope that another extends must stay in place
// and outlive it. The small arrays of bindings are in permanent memory (tables/memory.h) and
// recycled among the scopes of one family (a scope made on its own, and the scopes that extend it
// or are copied from them); large ones and the hash indexes are on the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "tables/flat_map.h"
#include "tables/memory.h"
#include "tables/stringtab.h"
#include "tables/symtab.h"

namespace vorn::tables {

namespace scope_detail {

template <class K, class D>
struct Binding {
  K key;
  D* data;
};

// Stands for a binding to null in the maps, where null means that a key is not bound there.
template <class D>
D* bound_to_null() {
  alignas(16) static char marker;
  return reinterpret_cast<D*>(&marker);
}

// Arrays of T with a capacity that is a power of two and at least 4. Small ones are in permanent
// memory, and an array given back is kept on a list per capacity for the next request; large
// ones are on the heap and freed when given back.
template <class T>
class ArrayPool {
 public:
  // An array with room for at least `wanted` elements, and its capacity: the smallest array kept
  // that is large enough, else a new one.
  T* take(uint32_t wanted, uint32_t& capacity) {
    static_assert(4 * sizeof(T) >= sizeof(Kept), "a kept array holds its list link");
    capacity = 4;
    while (capacity < wanted) capacity *= 2;
    if (capacity > largest_kept) return static_cast<T*>(::operator new(sizeof(T) * capacity));
    uint32_t large_enough = kept_sizes_ & ~(capacity - 1);
    if (large_enough == 0)
      return static_cast<T*>(permanent_allocate(sizeof(T) * capacity, alignof(T)));
    int size_class = __builtin_ctz(large_enough);
    Kept* array = kept_[size_class];
    kept_[size_class] = array->next;
    if (kept_[size_class] == nullptr) kept_sizes_ &= ~(uint32_t{1} << size_class);
    capacity = uint32_t{1} << size_class;
    return reinterpret_cast<T*>(array);
  }

  void give(T* array, uint32_t capacity) {
    if (capacity > largest_kept) {
      ::operator delete(array);
      return;
    }
    int size_class = __builtin_ctz(capacity);
    Kept* kept = reinterpret_cast<Kept*>(array);
    kept->next = kept_[size_class];
    kept_[size_class] = kept;
    kept_sizes_ |= uint32_t{1} << size_class;
  }

 private:
  static constexpr uint32_t largest_kept = 16;

  struct Kept {
    Kept* next;
  };
  Kept* kept_[5] = {};       // by log2 of the capacity, up to largest_kept
  uint32_t kept_sizes_ = 0;  // a bit for every capacity with an array kept
};

// A stack of T in an array of a pool.
template <class T>
struct Stack {
  T* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;

  void push(const T& value, ArrayPool<T>& pool) {
    if (size == capacity) grow(size + 1, pool);
    data[size++] = value;
  }
  void grow(uint32_t wanted, ArrayPool<T>& pool) {
    uint32_t new_capacity;
    T* bigger = pool.take(wanted, new_capacity);
    std::copy(data, data + size, bigger);
    if (data != nullptr) pool.give(data, capacity);
    data = bigger;
    capacity = new_capacity;
  }
  void copy_from(const Stack& other, ArrayPool<T>& pool) {
    if (other.size > capacity) grow(other.size, pool);
    std::copy(other.data, other.data + other.size, data);
    size = other.size;
  }
  void release(ArrayPool<T>& pool) {
    if (data != nullptr) pool.give(data, capacity);
    *this = Stack();
  }
};

// The names that a family's scopes have bound in their levels 0 and 1, as a set of their entries'
// numbers: a walk need not go down a chain for a name that no scope of it binds. Names of
// different string tables may share a number, which only means that such a name is looked for.
// Keys other than symbols are always looked for.
template <class K>
class NameSet {
 public:
  void add(K) {}
  bool may_contain(K) const { return true; }
};

template <>
class NameSet<Symbol> {
 public:
  void add(Symbol name) {
    size_t i = bit_of(name);
    if (i / 64 >= word_count_) grow(i / 64 + 1);
    words_[i / 64] |= uint64_t{1} << (i % 64);
  }
  bool may_contain(Symbol name) const {
    size_t i = bit_of(name);
    return i / 64 < word_count_ && (words_[i / 64] >> (i % 64) & 1) != 0;
  }

 private:
  // A null symbol is a key like any other.
  static size_t bit_of(Symbol name) {
    return name == nullptr ? 0 : static_cast<size_t>(name->get_index()) + 1;
  }

  void grow(size_t needed) {
    size_t count = std::max(needed, 2 * word_count_ + 16);
    auto* words = static_cast<uint64_t*>(permanent_allocate(8 * count, alignof(uint64_t)));
    std::copy(words_, words_ + word_count_, words);
    std::fill(words + word_count_, words + count, uint64_t{0});
    words_ = words;
    word_count_ = count;
  }

  uint64_t* words_ = nullptr;
  size_t word_count_ = 0;
};

// Answers remembered per key, null ones included: a few in an array searched in place, more in a
// hash map.
template <class K, class D>
class Memo {
 public:
  // The remembered answer for key (bound_to_null() for a null one), or null when there is none.
  D* find(K key) const {
    if (map_ != nullptr) return map_->find(key);
    for (uint32_t i = 0; i < small_.size; ++i)
      if (small_.data[i].key == key) return small_.data[i].data;
    return nullptr;
  }

  void remember(K key, D* answer, ArrayPool<Binding<K, D>>& pool) {
    if (answer == nullptr) answer = bound_to_null<D>();
    if (map_ == nullptr && small_.size < small_limit) {
      small_.push(Binding<K, D>{key, answer}, pool);
      return;
    }
    if (map_ == nullptr) {
      map_ = new FlatMap<K, D>();
      for (uint32_t i = 0; i < small_.size; ++i)
        map_->bind(small_.data[i].key, small_.data[i].data);
      small_.release(pool);
    }
    map_->bind(key, answer);
  }

  // Forgets everything; the memory goes back to the pool.
  void reset(ArrayPool<Binding<K, D>>& pool) {
    delete map_;
    map_ = nullptr;
    small_.release(pool);
  }

 private:
  static constexpr uint32_t small_limit = 8;

  Stack<Binding<K, D>> small_;
  FlatMap<K, D>* map_ = nullptr;
};

// An index of a long run of bindings by key: for each key, the position of its newest binding in
// the run, in a hash table of positions; the keys are read from the bindings themselves.
template <class K, class D>
class PositionIndex {
 public:
  // The newest binding of key among bindings, or null.
  const Binding<K, D>* find(K key, const Binding<K, D>* bindings) const {
    const uint32_t* slots = slots_.data();
    size_t mask = slots_.size() - 1;
    for (size_t i = home_slot(key, mask);; i = (i + 1) & mask) {
      uint32_t slot = slots[i];
      if (slot == 0) return nullptr;
      if (bindings[slot - 1].key == key) return &bindings[slot - 1];
    }
  }

  // Makes position the newest binding of its key; bindings[position] is the binding.
  void bind(uint32_t position, const Binding<K, D>* bindings) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow(bindings);
    K key = bindings[position].key;
    for (size_t i = home_slot(key, mask());; i = (i + 1) & mask()) {
      uint32_t& slot = slots_[i];
      if (slot != 0 && bindings[slot - 1].key != key) continue;
      if (slot == 0) ++count_;
      slot = position + 1;
      return;
    }
  }

 private:
  size_t mask() const { return slots_.size() - 1; }
  void grow(const Binding<K, D>* bindings) {
    std::vector<uint32_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 32 : 2 * old.size(), 0);
    count_ = 0;
    for (uint32_t slot : old)
      if (slot != 0) bind(slot - 1, bindings);
  }

  std::vector<uint32_t> slots_;  // position + 1 of a binding, 0 for a free slot
  size_t count_ = 0;
};

// What a scope needs only while scopes are open on top of its level 1 or a binding is out of
// sight: the bindings of levels 2 and up, oldest first, where each of those levels begins, and
// the positions of the bindings out of sight, the last hidden last. Borrowed from the family.
template <class K, class D>
struct Body {
  Stack<Binding<K, D>> bindings;
  Stack<uint32_t> starts;
  Stack<uint32_t> hidden;
  Body* next_spare = nullptr;

  bool in_use() const { return starts.size != 0 || hidden.size != 0; }
};

// What the scopes of one family share: the names they bound, and the arrays they give back.
// `pure` when the family began with an empty table, so that its tables hold nothing but what its
// scopes bound.
template <class K, class D>
struct Family {
  explicit Family(bool is_pure) : pure(is_pure) {}

  bool may_bind(K key) const { return !pure || names.may_contain(key); }

  // A body with nothing in it, one given back when there is one.
  Body<K, D>* take_body() {
    if (spare_bodies == nullptr) return make_permanent<Body<K, D>>();
    Body<K, D>* body = spare_bodies;
    spare_bodies = body->next_spare;
    body->bindings.size = body->starts.size = body->hidden.size = 0;
    return body;
  }
  void give_body(Body<K, D>* body) {
    body->next_spare = spare_bodies;
    spare_bodies = body;
  }

  bool pure;
  NameSet<K> names;
  ArrayPool<Binding<K, D>> own_arrays;    // levels 0 and 1, and remembered answers
  ArrayPool<Binding<K, D>> local_arrays;  // levels 2 and up
  ArrayPool<uint32_t> position_arrays;    // level starts and hidden positions
  Body<K, D>* spare_bodies = nullptr;
};

}  // namespace scope_detail

template <class K, class D>
class ClassScope {
 public:
  using Table = SymbolTable<K, D>;

  // An empty table without a scope, as a SymbolTable starts.
  ClassScope() = default;

  // A scope on a copy of table. It extends `below` when table is below's very table with no
  // binding of below's levels above 1 in it; otherwise it answers through the table.
  explicit ClassScope(const Table& table, const ClassScope* below = nullptr)
      : table_(table), below_table_(table) {
    if (below == nullptr || !below->is_very_table(table)) return;
    below_ = below;
    below_version_ = below->version_;
    family_ = below->family();
  }

  // A copy answers as the original does from now on, independently of it.
  ClassScope(const ClassScope& other)
      : table_(other.table_),
        below_table_(other.below_table_),
        below_(other.below_),
        family_(other.family()),
        below_version_(other.below_version_),
        depth_(other.depth_),
        level1_start_(other.level1_start_),
        written_(other.written_),
        written_depth_(other.written_depth_) {
    own_.copy_from(other.own_, family_->own_arrays);
    if (level1_size() > linear_limit) index_level1();
    if (other.body_ == nullptr) return;
    body_ = family_->take_body();
    body_->bindings.copy_from(other.body_->bindings, family_->local_arrays);
    body_->starts.copy_from(other.body_->starts, family_->position_arrays);
    body_->hidden.copy_from(other.body_->hidden, family_->position_arrays);
  }

  // Takes other's place; the scopes that extended other answer through their tables from now on.
  ClassScope(ClassScope&& other) noexcept {
    swap(other);
    other.version_ = version_ + 1;
  }

  // Scopes that extended this one answer through their tables from now on.
  ClassScope& operator=(const ClassScope& other) {
    if (this == &other) return *this;
    ClassScope copy(other);
    take_over(copy);
    return *this;
  }
  ClassScope& operator=(ClassScope&& other) noexcept {
    if (this == &other) return *this;
    ClassScope taken(static_cast<ClassScope&&>(other));
    take_over(taken);
    return *this;
  }

  ~ClassScope() {
    delete index_;
    if (family_ == nullptr) return;
    if (memo_ != nullptr) memo_->reset(family_->own_arrays);
    own_.release(family_->own_arrays);
    if (body_ != nullptr) family_->give_body(body_);
  }

  // Pushes a new, empty innermost scope.
  void enterscope() {
    if (++depth_ == 1) {
      level1_start_ = own_.size;
      ++version_;
      return;
    }
    Body& body = this->body();
    body.starts.push(body.bindings.size, family_->position_arrays);
  }

  // Pops the innermost scope; ends the process when the table has none.
  void exitscope() {
    if (depth_ >= 2) {
      leave_local_level();
      return;
    }
    if (depth_ == 0) {
      leave_below_own_scopes();
      return;
    }
    forget_level(level1_start_);
    --depth_;
    own_.size = level1_start_;
    delete index_;
    index_ = nullptr;
    ++version_;
    give_back_idle_body();
  }

  // Binds key to data in the innermost scope, hiding any earlier binding of key; ends the process
  // when the table has no scope.
  void addid(K key, D* data) {
    if (depth_ >= 2)
      body_->bindings.push(Binding{key, data}, family_->local_arrays);
    else
      add_own(key, data);
  }

  // The data of the newest binding of key in the innermost scope that binds it, or null.
  D* lookup(K key) const {
    if (body_ != nullptr) {
      if (const Binding* local = find_local(key)) return local->data;
    }
    const Binding* own = find_levels_0_1(key);
    return own != nullptr ? own->data : below_answer(key);
  }

  // The data of the newest binding of key in the innermost scope alone, or null; ends the process
  // when the table has no scope.
  D* probe(K key) const {
    // An index exists while level 1 is open, and levels from 2 up open a body.
    if (index_ == nullptr || body_ != nullptr) return probe_in_place(key);
    const Binding* found = index_->find(key, own_.data);
    return found != nullptr ? found->data : nullptr;
  }

  // Writes the table's scopes as SymbolTable::dump does.
  void dump() const {
    write_in();
    table_.dump();
  }

  // The table, with every own binding in sight written in: a copy that shares its scopes.
  Table table() const {
    write_in();
    return table_;
  }
  operator Table() const { return table(); }  // NOLINT: passes as the table it stands for

  // Puts the newest binding in sight (there must be one) out of sight, as if it had not been
  // made, until show_hidden(); scopes and bindings made meanwhile are not affected.
  void hide_innermost() {
    uint32_t position = own_.size + local_count();
    do {
      --position;
    } while (is_hidden(position));
    forget_written_from(position);
    body().hidden.push(position, family_->position_arrays);
    if (position < own_.size) ++version_;
  }

  // Brings back the binding that hide_innermost() put out of sight last.
  void show_hidden() {
    uint32_t position = body_->hidden.data[--body_->hidden.size];
    forget_written_from(position);
    if (position < own_.size) ++version_;
    give_back_idle_body();
  }

 private:
  using Binding = scope_detail::Binding<K, D>;
  using Family = scope_detail::Family<K, D>;
  using Body = scope_detail::Body<K, D>;
  using BindingStack = scope_detail::Stack<Binding>;

  // Level 1 is searched in place up to this size, through its index beyond.
  static constexpr uint32_t linear_limit = 8;

  static bool has_scope(const Table& table) { return !table.same_scopes(Table()); }

  Family* family() const {
    if (family_ != nullptr) return family_;
    family_ = make_permanent<Family>(below_ == nullptr && !has_scope(below_table_));
    for (uint32_t i = 0; i < own_.size; ++i) family_->names.add(own_.data[i].key);
    return family_;
  }

  Body& body() {
    if (body_ == nullptr) body_ = family()->take_body();
    return *body_;
  }
  void give_back_idle_body() {
    if (body_ == nullptr || body_->in_use()) return;
    family_->give_body(body_);
    body_ = nullptr;
  }

  // Whether table is this scope's table with all of levels 0 and 1 and no binding of the levels
  // above, which an extension can then walk through: those are all it asks.
  bool is_very_table(const Table& table) const {
    return written_ == own_.size && table_.same_scopes(table);
  }

  // Whether below_ is still as it was when this scope was made from its table.
  bool linked() const { return below_ != nullptr && below_->version_ == below_version_; }

  uint32_t level1_size() const { return depth_ >= 1 ? own_.size - level1_start_ : 0; }
  uint32_t local_count() const { return body_ != nullptr ? body_->bindings.size : 0; }

  // Where level `level` begins among the own bindings (levels 0 and 1 in own_, then the body's).
  uint32_t level_start(int level) const {
    if (level == 0) return 0;
    if (level == 1) return level1_start_;
    return own_.size + body_->starts.data[level - 2];
  }
  uint32_t level_end(int level) const {
    return level == depth_ ? own_.size + local_count() : level_start(level + 1);
  }
  int level_of(uint32_t position) const {
    if (position < own_.size) return depth_ >= 1 && position >= level1_start_ ? 1 : 0;
    int level = depth_;
    while (level_start(level) > position) --level;
    return level;
  }
  const Binding& at(uint32_t position) const {
    return position < own_.size ? own_.data[position] : body_->bindings.data[position - own_.size];
  }
  bool hides_any() const { return body_ != nullptr && body_->hidden.size != 0; }
  bool is_hidden(uint32_t position) const {
    if (!hides_any()) return false;
    const uint32_t* hidden = body_->hidden.data;
    return std::find(hidden, hidden + body_->hidden.size, position) != hidden + body_->hidden.size;
  }

  // The newest binding of key in sight among stack's [first, end), whose first element has the
  // overall position `base`, or null.
  const Binding* find_in(const BindingStack& stack, uint32_t first, uint32_t end, uint32_t base,
                         K key) const {
    const Binding* bindings = stack.data;
    for (uint32_t i = end; i-- > first;) {
      if (bindings[i].key != key) continue;
      if (hides_any() && is_hidden(base + i)) continue;
      return &bindings[i];
    }
    return nullptr;
  }

  const Binding* find_level1(K key) const {
    if (index_ != nullptr && !hides_in_level1()) return index_->find(key, own_.data);
    if (depth_ == 0) return nullptr;
    return find_in(own_, level1_start_, own_.size, 0, key);
  }

  bool hides_in_level1() const {
    if (!hides_any()) return false;
    for (uint32_t i = 0; i < body_->hidden.size; ++i)
      if (body_->hidden.data[i] >= level1_start_ && body_->hidden.data[i] < own_.size) return true;
    return false;
  }

  // Level 1 and then level 0: one search of own_ from the newest binding, unless level 1 has an
  // index.
  const Binding* find_levels_0_1(K key) const {
    if (index_ == nullptr) return find_in(own_, 0, own_.size, 0, key);
    const Binding* found = find_level1(key);
    return found != nullptr ? found : find_in(own_, 0, level1_start_, 0, key);
  }

  // The newest binding of key in sight in levels 2 and up, or null; body_ is not null.
  const Binding* find_local(K key) const {
    const Binding* bindings = body_->bindings.data;
    for (uint32_t i = body_->bindings.size; i-- > 0;) {
      if (bindings[i].key != key) continue;
      if (body_->hidden.size != 0 && is_hidden(own_.size + i)) continue;
      return &bindings[i];
    }
    return nullptr;
  }

  // probe, where the innermost scope is not an indexed level 1 with every binding in sight; out of
  // line, so that probe of a class map stays short.
  [[gnu::noinline]] D* probe_in_place(K key) const {
    const Binding* found;
    if (depth_ >= 1)
      found = depth_ == 1 ? find_level1(key)
                          : find_in(body_->bindings, body_->starts.data[depth_ - 2],
                                    local_count(), own_.size, key);
    else
      found = find_in(own_, 0, own_.size, 0, key);
    if (found != nullptr) return found->data;
    return depth_ == 0 ? below_table_.probe(key) : nullptr;
  }

  // What the table this scope was made from gives for key.
  D* below_answer(K key) const {
    return linked() ? below_->answer_for_extension(key) : below_table_.lookup(key);
  }

  // What the table of an extension of this scope gives for key beyond the extension's own
  // levels: this scope's levels 0 and 1, then what lies below them, found by going down the
  // chain of extended scopes and remembered in every scope passed.
  D* answer_for_extension(K key) const {
    if (!family_->may_bind(key)) return nullptr;
    const ClassScope* scope = this;
    D* found;
    for (;; scope = scope->below_) {
      if (const Binding* own = scope->find_levels_0_1(key)) {
        found = own->data;
        break;
      }
      if (D* remembered = scope->remembered(key)) {
        found = remembered == scope_detail::bound_to_null<D>() ? nullptr : remembered;
        break;
      }
      if (!scope->linked()) {
        found = scope->below_table_.lookup(key);
        scope->remember(key, found);
        break;
      }
    }
    for (const ClassScope* passed = this; passed != scope; passed = passed->below_)
      passed->remember(key, found);
    return found;
  }

  D* remembered(K key) const { return memo_ != nullptr ? memo_->find(key) : nullptr; }
  void remember(K key, D* answer) const {
    if (memo_ == nullptr) memo_ = make_permanent<scope_detail::Memo<K, D>>();
    memo_->remember(key, answer, family()->own_arrays);
  }

  void index_level1() {
    index_ = new scope_detail::PositionIndex<K, D>();
    for (uint32_t i = level1_start_; i < own_.size; ++i) index_->bind(i, own_.data);
  }

  // Leaving the scope that this one was made in (below its own levels): from now on it is a scope
  // made from the table that is left, with no binding of its own.
  void leave_below_own_scopes() {
    Table left = below_table_;
    left.exitscope();
    table_ = left;
    below_table_ = left;
    below_ = nullptr;
    own_.size = 0;
    level1_start_ = 0;
    written_ = 0;
    ++version_;
    if (memo_ != nullptr) memo_->reset(family_->own_arrays);
    if (body_ != nullptr) body_->hidden.size = 0;
    give_back_idle_body();
  }

  // Writes the own bindings in sight that the table does not hold yet into it, entering their
  // scopes, level by level.
  void write_in() const {
    uint32_t total = own_.size + local_count();
    if (written_ == total && written_depth_ == depth_) return;
    for (int level = 0; level <= depth_; ++level) {
      uint32_t end = level_end(level);
      if (end <= written_) continue;
      for (; written_depth_ < level; ++written_depth_) table_.enterscope();
      for (uint32_t position = std::max(written_, level_start(level)); position < end; ++position)
        if (!is_hidden(position)) table_.addid(at(position).key, at(position).data);
      written_ = end;
    }
    for (; written_depth_ < depth_; ++written_depth_) table_.enterscope();
  }

  // addid in level 0 or 1; out of line, so that addid in a level above stays short.
  [[gnu::noinline]] void add_own(K key, D* data) {
    if (depth_ == 0 && !has_scope(below_table_)) {
      table_.addid(key, data);  // reports the misuse
      return;
    }
    Family* family = this->family();
    own_.push(Binding{key, data}, family->own_arrays);
    family->names.add(key);
    ++version_;
    if (depth_ == 0) return;
    if (index_ != nullptr)
      index_->bind(own_.size - 1, own_.data);
    else if (level1_size() > linear_limit)
      index_level1();
  }

  // exitscope of a level from 2 up.
  void leave_local_level() {
    uint32_t start = body_->starts.data[--body_->starts.size];
    forget_level(own_.size + start);
    body_->bindings.size = start;
    if (--depth_ == 1) give_back_idle_body();
  }

  // Leaving the innermost level, which begins at start: takes it out of the table, and forgets
  // what is out of sight in it.
  void forget_level(uint32_t start) {
    if (written_depth_ == depth_) {
      table_.exitscope();
      --written_depth_;
    }
    if (written_ > start) written_ = start;
    if (!hides_any()) return;
    while (body_->hidden.size != 0 && body_->hidden.data[body_->hidden.size - 1] >= start)
      body_->hidden.size--;
  }

  // Takes the bindings from `position` on, and the scopes they are in, out of the table again,
  // to be written in anew when the table is next read.
  void forget_written_from(uint32_t position) {
    int level = level_of(position);
    if (level == 0) {
      table_ = below_table_;
      written_ = 0;
      written_depth_ = 0;
      return;
    }
    for (; written_depth_ >= level; --written_depth_) table_.exitscope();
    written_ = std::min(written_, level_start(level));
  }

  // Takes other's place; the scopes that extended this one see it changed.
  void take_over(ClassScope& other) {
    uint32_t version = version_ + 1;
    swap(other);
    version_ = version;
  }

  void swap(ClassScope& other) noexcept {
    std::swap(table_, other.table_);
    std::swap(below_table_, other.below_table_);
    std::swap(below_, other.below_);
    std::swap(family_, other.family_);
    std::swap(own_, other.own_);
    std::swap(body_, other.body_);
    std::swap(index_, other.index_);
    std::swap(memo_, other.memo_);
    std::swap(below_version_, other.below_version_);
    std::swap(version_, other.version_);
    std::swap(depth_, other.depth_);
    std::swap(level1_start_, other.level1_start_);
    std::swap(written_, other.written_);
    std::swap(written_depth_, other.written_depth_);
  }

  mutable Table table_;                // the table, with the own bindings written in so far
  Table below_table_;                  // the table this scope was made from
  const ClassScope* below_ = nullptr;  // the scope it extends, if any
  mutable Family* family_ = nullptr;
  BindingStack own_;                   // levels 0 and 1, oldest first
  Body* body_ = nullptr;               // levels 2 and up, and what is out of sight
  scope_detail::PositionIndex<K, D>* index_ = nullptr;  // level 1, once it is large
  mutable scope_detail::Memo<K, D>* memo_ = nullptr;  // what lies below levels 0 and 1, per key
  uint32_t below_version_ = 0;         // below_'s version when it was extended
  uint32_t version_ = 0;               // changes whenever levels 0 and 1 change
  int depth_ = 0;                      // own scopes entered
  uint32_t level1_start_ = 0;          // where level 1 begins in own_
  mutable uint32_t written_ = 0;       // own bindings, in order of level, written in
  mutable int written_depth_ = 0;      // own scopes entered in table_
};

}  // namespace vorn::tables
