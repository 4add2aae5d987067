// ClassScope answers every question exactly as a plain SymbolTable given the same operations:
// through chains of scopes that extend each other, with scopes entered on top, and in the uses
// that the fast structure cannot answer alone (leaving a scope below its own ones, copies taken
// while locals are open, a scope changed after it was extended, rebinding a key in one scope,
// bindings to null, tables made from other tables).
#include "tables/class_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tables/stringtab_functions.h"
#include "tables/symtab.h"

namespace {

using vorn::tables::ClassScope;
using Scope = ClassScope<Symbol, int>;
using Table = SymbolTable<Symbol, int>;

constexpr int key_count = 12;

Symbol key(int i) { return idtable.add_string(("class_scope_key" + std::to_string(i)).c_str()); }

// One operation on the scope numbered `scope`; `other` names a second scope, `k` a key and `v`
// a value (-1: null).
struct Op {
  enum Kind { enter, exit, add, extend, from_table, copy, assign, add_many } kind;
  int scope = 0;
  int other = 0;
  int k = 0;
  int v = 0;
};

Op enter(int s) { return {Op::enter, s}; }
Op exit_(int s) { return {Op::exit, s}; }
Op add(int s, int k, int v) { return {Op::add, s, 0, k, v}; }
// Binds keys k, k+1, ... (mod key_count) to values v, v+1, ..., `count` of them.
Op add_many(int s, int count, int k, int v) { return {Op::add_many, s, count, k, v}; }
// A new scope made from scope s's table, extending s where it can.
Op extend(int s) { return {Op::extend, s}; }
// A new scope made from scope s's table without naming s.
Op from_table(int s) { return {Op::from_table, s}; }
// A new scope copied from scope s.
Op copy(int s) { return {Op::copy, s}; }
// Scope s becomes a copy of scope other.
Op assign(int s, int other) { return {Op::assign, s, other}; }

// Scopes and, for each, the plain table given the same operations. Scope 0 starts empty.
class Harness {
 public:
  Harness() {
    scopes_.push_back(std::make_unique<Scope>());
    tables_.emplace_back();
  }

  // Applies op to both sides; false when op would be a misuse of the table (skipped).
  bool apply(const Op& op) {
    Scope& scope = *scopes_[op.scope];
    Table& table = tables_[op.scope];
    switch (op.kind) {
      case Op::enter:
        scope.enterscope();
        table.enterscope();
        return true;
      case Op::exit:
        if (!has_scope(table)) return false;
        scope.exitscope();
        table.exitscope();
        return true;
      case Op::add:
        return add_binding(op.scope, op.k, op.v);
      case Op::add_many:
        for (int i = 0; i < op.other; i++)
          if (!add_binding(op.scope, (op.k + i) % key_count, (op.v + i) % 64)) return false;
        return true;
      case Op::extend:
        scopes_.push_back(std::make_unique<Scope>(scope.table(), &scope));
        tables_.push_back(table);
        return true;
      case Op::from_table:
        scopes_.push_back(std::make_unique<Scope>(scope.table()));
        tables_.push_back(table);
        return true;
      case Op::copy:
        scopes_.push_back(std::make_unique<Scope>(scope));
        tables_.push_back(table);
        return true;
      case Op::assign:
        scope = *scopes_[op.other];
        table = tables_[op.other];
        return true;
    }
    return false;
  }

  // Every scope answers every look-up and probe as its table, and so does the table it gives.
  void expect_same_answers(const std::string& where) {
    for (size_t s = 0; s < scopes_.size(); s++) {
      SCOPED_TRACE(where + ", scope " + std::to_string(s));
      const Scope& scope = *scopes_[s];
      const Table& table = tables_[s];
      const Table given = scope.table();
      for (int k = 0; k < key_count; k++) {
        ASSERT_EQ(table.lookup(key(k)), scope.lookup(key(k))) << "lookup of key " << k;
        ASSERT_EQ(table.lookup(key(k)), given.lookup(key(k))) << "given table, key " << k;
        if (!has_scope(table)) continue;
        ASSERT_EQ(table.probe(key(k)), scope.probe(key(k))) << "probe of key " << k;
        ASSERT_EQ(table.probe(key(k)), given.probe(key(k))) << "given table, probe " << k;
      }
    }
  }

  // Every scope's dump is its table's, scope by scope and key by key.
  void expect_same_dumps() {
    for (size_t s = 0; s < scopes_.size(); s++)
      ASSERT_EQ(dump_of(tables_[s]), dump_of(*scopes_[s])) << "scope " << s;
  }

  size_t size() const { return scopes_.size(); }

 private:
  static bool has_scope(const Table& table) { return !table.same_scopes(Table()); }

  bool add_binding(int s, int k, int v) {
    if (!has_scope(tables_[s])) return false;
    int* data = v < 0 ? nullptr : &values_[v];
    scopes_[s]->addid(key(k), data);
    tables_[s].addid(key(k), data);
    return true;
  }

  template <class Dumped>
  static std::string dump_of(const Dumped& table) {
    testing::internal::CaptureStderr();
    table.dump();
    return testing::internal::GetCapturedStderr();
  }

  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<Table> tables_;
  int values_[64] = {};
};

struct Sequence {
  const char* name;
  std::vector<Op> ops;
};

// The uses the analyzer and the generator make, and the awkward ones.
const Sequence sequences[] = {
    {"class chain with overrides",
     {enter(0), add(0, 0, 0), add(0, 1, 1), extend(0), enter(1), add(1, 1, 2), add(1, 2, 3),
      extend(1), enter(2), add(2, 3, 4), extend(2), enter(3)}},
    {"formals, let and case on top of a class",
     {enter(0), add(0, 0, 0), extend(0), enter(1), add(1, 1, 1), enter(1), add(1, 2, 2),
      add(1, 0, 3), enter(1), add(1, 2, 4), exit_(1), enter(1), add(1, 0, 5), exit_(1), exit_(1)}},
    {"a body's self in the class's own scope, then locals",
     {enter(0), add(0, 0, 0), extend(0), add(1, 5, 1), enter(1), add(1, 0, 2), enter(1),
      add(1, 1, 3), exit_(1), exit_(1)}},
    {"rebinding a key in one scope, small and indexed",
     {enter(0), add(0, 0, 0), add(0, 0, 1), add_many(0, 11, 1, 2), add(0, 3, 20), add(0, 3, 21),
      extend(0), enter(1), add(1, 4, 22), add(1, 4, 23), enter(1), add(1, 4, 24), add(1, 4, 25)}},
    {"binding to null hides outer bindings",
     {enter(0), add(0, 0, 0), add(0, 1, 1), extend(0), enter(1), add(1, 0, -1), enter(1),
      add(1, 1, -1), extend(1), enter(2), add_many(0, 10, 2, 3), add(0, 2, -1)}},
    {"leaving a scope below the own ones",
     {enter(0), add(0, 0, 0), enter(0), add(0, 1, 1), extend(0), enter(1), add(1, 2, 2),
      exit_(1), add(1, 3, 3), exit_(1), add(1, 4, 4), exit_(1), enter(1), add(1, 0, 5)}},
    {"leaving every scope of a chain, then the ones below",
     {enter(0), add(0, 0, 0), extend(0), enter(1), add(1, 1, 1), extend(1), enter(2),
      add(2, 2, 2), exit_(2), exit_(2), exit_(2), extend(2), enter(3)}},
    {"copies and scopes made while locals are open",
     {enter(0), add(0, 0, 0), extend(0), enter(1), add(1, 1, 1), enter(1), add(1, 2, 2),
      extend(1), copy(1), from_table(1), exit_(1), add(1, 2, 3), enter(2), add(2, 2, 4),
      exit_(3), exit_(3), exit_(4)}},
    {"a scope changed after it was extended",
     {enter(0), add(0, 0, 0), extend(0), enter(1), add(1, 1, 1), extend(1), enter(2),
      add(1, 2, 2), add(1, 1, 3), add(0, 3, 4), exit_(0), enter(0), add(0, 0, 5),
      add_many(1, 12, 0, 6), exit_(1), add(1, 5, 7)}},
    {"a scope extended twice, one extension changed",
     {enter(0), add(0, 0, 0), extend(0), extend(0), enter(1), enter(2), add(1, 0, 1),
      add(2, 1, 2), extend(1), extend(2), enter(3), enter(4), add(2, 0, 3)}},
    {"scopes made from tables that are not another's",
     {enter(0), add(0, 0, 0), from_table(0), enter(1), add(1, 1, 1), extend(1), enter(2),
      add(2, 2, 2), add(0, 5, 3), extend(0), add(0, 6, 4), enter(3), add(3, 0, 5)}},
    {"copies, then assignments over extended scopes",
     {enter(0), add(0, 0, 0), extend(0), enter(1), add(1, 1, 1), extend(1), enter(2),
      copy(1), add(3, 2, 2), assign(1, 3), add(1, 3, 3), assign(0, 2)}},
    {"a large own scope left and entered again",
     {enter(0), add_many(0, 30, 0, 0), extend(0), enter(1), add_many(1, 20, 3, 30), exit_(1),
      enter(1), add(1, 0, 50), exit_(0), enter(0), add(0, 1, 51)}},
};

TEST(ClassScope, AnswersAsThePlainTableInEverySequence) {
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    Harness harness;
    harness.expect_same_answers("at the start");
    for (size_t i = 0; i < sequence.ops.size(); i++) {
      ASSERT_TRUE(harness.apply(sequence.ops[i])) << "operation " << i << " is a misuse";
      harness.expect_same_answers("after operation " + std::to_string(i));
      if (testing::Test::HasFatalFailure()) return;
    }
    harness.expect_same_dumps();
  }
}

// Random operations on random scopes, misuses skipped: many extensions of extensions, scopes
// changed below others, locals, copies and exits in any order.
TEST(ClassScope, AnswersAsThePlainTableUnderRandomOperations) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 40; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    Harness harness;
    for (int step = 0; step < 150; step++) {
      int s = static_cast<int>(random() % harness.size());
      int k = static_cast<int>(random() % key_count);
      int v = static_cast<int>(random() % 70) - 6;
      Op op;
      bool room = harness.size() < 40;
      switch (random() % 12) {
        case 0:
        case 1: op = enter(s); break;
        case 2: op = exit_(s); break;
        case 3:
        case 4:
        case 5: op = add(s, k, v); break;
        case 6: op = add_many(s, 9, k, v < 0 ? 0 : v); break;
        case 7:
        case 8: op = room ? extend(s) : enter(s); break;
        case 9: op = room ? from_table(s) : add(s, k, v); break;
        case 10: op = room ? copy(s) : exit_(s); break;
        default: op = assign(s, static_cast<int>(random() % harness.size())); break;
      }
      harness.apply(op);
      harness.expect_same_answers("step " + std::to_string(step));
      if (testing::Test::HasFatalFailure()) return;
    }
    harness.expect_same_dumps();
  }
}

// A long chain of classes, each extending its parent and binding a name of its own plus one of
// its parent's: every class sees the nearest binding, the chain's root's included.
TEST(ClassScope, LongChainsAnswerAsTheirTables) {
  std::vector<std::unique_ptr<Scope>> chain;
  std::vector<Table> tables(1);
  std::vector<int> values(3000);
  chain.push_back(std::make_unique<Scope>());
  chain[0]->enterscope();
  tables[0].enterscope();
  chain[0]->addid(key(0), &values[0]);
  tables[0].addid(key(0), &values[0]);
  for (size_t i = 1; i < 1000; i++) {
    chain.push_back(std::make_unique<Scope>(chain[i - 1]->table(), chain[i - 1].get()));
    tables.push_back(tables[i - 1]);
    chain[i]->enterscope();
    tables[i].enterscope();
    Symbol own = idtable.add_string(("class_scope_chain" + std::to_string(i)).c_str());
    Symbol inherited = key(static_cast<int>(i % 7));
    chain[i]->addid(own, &values[i]);
    tables[i].addid(own, &values[i]);
    chain[i]->addid(inherited, &values[1000 + i]);
    tables[i].addid(inherited, &values[1000 + i]);
  }
  for (size_t i = 0; i < chain.size(); i += 37)
    for (int k = 0; k < key_count; k++)
      ASSERT_EQ(tables[i].lookup(key(k)), chain[i]->lookup(key(k))) << "class " << i;
  Symbol deep = idtable.add_string("class_scope_chain1");
  EXPECT_EQ(&values[1], chain[999]->lookup(deep));
  EXPECT_EQ(nullptr, chain[0]->lookup(deep));
}

// The null symbol is a key like any other, in a class's own scope and below it.
TEST(ClassScope, NullSymbolIsAKey) {
  int self = 1, other = 2;
  Scope scope;
  scope.enterscope();
  scope.addid(nullptr, &self);
  Scope body(scope.table(), &scope);
  body.enterscope();
  body.addid(key(0), &other);
  EXPECT_EQ(&self, body.lookup(nullptr));
  EXPECT_EQ(nullptr, body.probe(nullptr));
  EXPECT_EQ(&self, scope.probe(nullptr));
  EXPECT_EQ(nullptr, scope.lookup(key(0)));
}

// Putting the newest binding out of sight answers as the table did before it was made, nested
// as the generator nests initializers of lets; bringing it back restores it, and a copy of the
// table taken meanwhile does not hold it.
TEST(ClassScope, HiddenBindingIsOutOfSightUntilShown) {
  int outer = 1, local = 2, inner = 3, nested = 4;
  Table table;
  Scope scope;
  table.enterscope();
  scope.enterscope();
  scope.addid(key(0), &outer);
  table.addid(key(0), &outer);
  Scope body(scope.table(), &scope);
  Table before = table;
  body.enterscope();
  body.addid(key(0), &local);
  body.hide_innermost();
  EXPECT_EQ(&outer, body.lookup(key(0)));
  Table while_hidden = body.table();
  EXPECT_EQ(&outer, while_hidden.lookup(key(0)));

  body.enterscope();
  body.addid(key(1), &inner);
  body.hide_innermost();
  EXPECT_EQ(nullptr, body.lookup(key(1)));
  EXPECT_EQ(&outer, body.lookup(key(0)));
  body.show_hidden();
  EXPECT_EQ(&inner, body.lookup(key(1)));
  body.enterscope();
  body.addid(key(0), &nested);
  EXPECT_EQ(&nested, body.lookup(key(0)));
  body.exitscope();
  body.exitscope();
  EXPECT_EQ(&outer, body.lookup(key(0)));
  EXPECT_EQ(before.lookup(key(1)), body.lookup(key(1)));

  body.show_hidden();
  EXPECT_EQ(&local, body.lookup(key(0)));
  EXPECT_EQ(&local, body.table().lookup(key(0)));
  EXPECT_EQ(&local, body.probe(key(0)));
  EXPECT_EQ(&outer, while_hidden.lookup(key(0)));
}

// A binding in the class's own scope put out of sight: the scopes that extend the class stop
// relying on it, and see the class as their table holds it.
TEST(ClassScope, HidingAnOwnBindingLeavesExtensionsTheirTables) {
  int first = 1, second = 2;
  Scope scope;
  scope.enterscope();
  for (int k = 0; k < key_count; k++) scope.addid(key(k), &first);
  scope.addid(key(0), &second);
  Scope extension(scope.table(), &scope);
  scope.hide_innermost();
  EXPECT_EQ(&first, scope.lookup(key(0)));
  EXPECT_EQ(&first, scope.probe(key(0)));
  EXPECT_EQ(&second, extension.lookup(key(0)));
  scope.show_hidden();
  EXPECT_EQ(&second, scope.lookup(key(0)));
}

// The misuses end the process with the table's own messages, for a scope of its own and for one
// made from a table without a scope.
TEST(ClassScopeDeathTest, MisusesExitWithTheTablesMessages) {
  Scope empty;
  EXPECT_EXIT(empty.addid(key(0), nullptr), testing::ExitedWithCode(1),
              "^addid: Can't add a symbol without a scope.\n$");
  EXPECT_EXIT(empty.probe(key(0)), testing::ExitedWithCode(1),
              "^probe: No scope in symbol table.\n$");
  EXPECT_EXIT(empty.exitscope(), testing::ExitedWithCode(1),
              "^exitscope: Can't remove scope from an empty symbol table.\n$");
  Scope made(empty.table(), &empty);
  EXPECT_EXIT(made.exitscope(), testing::ExitedWithCode(1),
              "^exitscope: Can't remove scope from an empty symbol table.\n$");
  made.enterscope();
  made.exitscope();
  EXPECT_EXIT(made.addid(key(0), nullptr), testing::ExitedWithCode(1),
              "^addid: Can't add a symbol without a scope.\n$");
}

}  // namespace
