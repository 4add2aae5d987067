// Scoped symbol table: scoping, shadowing, persistence of copies, the dump and the misuse exits.
#include "tables/symtab.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/stringtab_functions.h"

namespace {

// A few identifiers with data to bind them to.
class SymbolTableTest : public testing::Test {
 protected:
  // The identifiers are interned in the global idtable, so each test's fixture gets the same
  // entries for a, b and c.
  Symbol a = idtable.add_string("a");
  Symbol b = idtable.add_string("b");
  Symbol c = idtable.add_string("c");
  int one = 1;
  int two = 2;
  int three = 3;
  // The table starts with no scope at all, and each test enters the scopes it needs.
  SymbolTable<Symbol, int> table;
};

// With no scope, lookup gives null and dump writes nothing. The exits for probe and addid are
// tested at the end of the file.
TEST_F(SymbolTableTest, TableWithoutScopeLooksUpNothingSilently) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(nullptr, table.lookup(a));
  table.dump();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(SymbolTableTest, InnerBindingShadowsOuterUntilScopeExits) {
  table.enterscope();
  table.addid(a, &one);
  table.addid(b, &three);
  table.enterscope();
  table.addid(a, &two);
  EXPECT_EQ(&two, table.lookup(a));
  EXPECT_EQ(&two, table.probe(a));
  EXPECT_EQ(&three, table.lookup(b));  // outer only: lookup finds it, probe does not
  EXPECT_EQ(nullptr, table.probe(b));
  table.exitscope();
  EXPECT_EQ(&one, table.lookup(a));
  EXPECT_EQ(&one, table.probe(a));
}

// Two scopes are entered so that, after the inner one is left, an empty outer scope remains for
// lookup and probe to search.
TEST_F(SymbolTableTest, SecondBindingInOneScopeHidesFirstAndLeavesWithIt) {
  table.enterscope();
  table.enterscope();
  table.addid(a, &one);
  table.addid(a, &two);
  EXPECT_EQ(&two, table.lookup(a));
  EXPECT_EQ(&two, table.probe(a));
  table.exitscope();
  EXPECT_EQ(nullptr, table.lookup(a));
  EXPECT_EQ(nullptr, table.probe(a));
}

TEST_F(SymbolTableTest, BindingToNullStillHidesOuterBinding) {
  table.enterscope();
  table.addid(a, &one);
  table.enterscope();
  // A binding to nullptr is still a binding: lookup stops at it and does not fall through to &one
  // in the outer scope.
  table.addid(a, nullptr);
  EXPECT_EQ(nullptr, table.lookup(a));
}

TEST_F(SymbolTableTest, CopyDoesNotSeeLaterBindings) {
  table.enterscope();
  table.addid(a, &one);
  // The copy keeps the bindings made so far. Bindings added to either table afterwards stay in
  // that table only.
  SymbolTable<Symbol, int> copy = table;
  table.addid(b, &two);
  copy.addid(c, &three);
  EXPECT_EQ(&one, copy.lookup(a));
  EXPECT_EQ(nullptr, copy.lookup(b));
  EXPECT_EQ(&two, table.lookup(b));
  EXPECT_EQ(nullptr, table.lookup(c));
}

// Bindings made before and after copies, by construction and by assignment, in both directions:
// each table sees exactly the bindings made on its own line of history.
TEST_F(SymbolTableTest, CopiesTakenBetweenBindingsKeepWhatTheySaw) {
  int four = 4;
  Symbol d = idtable.add_string("d");
  table.enterscope();
  table.addid(a, &one);
  table.addid(b, &two);
  SymbolTable<Symbol, int> first(table);
  table.addid(c, &three);
  SymbolTable<Symbol, int> second;
  second = table;
  // same_scopes is true right after the assignment and becomes false once `table` adds d.
  EXPECT_TRUE(second.same_scopes(table));
  table.addid(d, &four);
  EXPECT_FALSE(second.same_scopes(table));
  // Rebinding a in the copy's only scope hides its older binding; `table` keeps &one.
  second.addid(a, &four);
  first.addid(b, &three);

  // `first` sees a and b from before the copy, with b rebound to &three, but not c, which came
  // after it.
  EXPECT_EQ(&one, first.lookup(a));
  EXPECT_EQ(&three, first.lookup(b));
  EXPECT_EQ(nullptr, first.lookup(c));
  EXPECT_EQ(&four, second.lookup(a));
  EXPECT_EQ(&three, second.lookup(c));
  EXPECT_EQ(nullptr, second.lookup(d));
  EXPECT_EQ(&one, table.lookup(a));
  EXPECT_EQ(&two, table.lookup(b));
  EXPECT_EQ(&four, table.lookup(d));
}

// Two scopes are entered so that the original still has one after its exitscope. The copy must
// keep the inner scope that the original leaves.
TEST_F(SymbolTableTest, CopyKeepsScopeThatOriginalLeaves) {
  table.enterscope();
  table.enterscope();
  table.addid(a, &one);
  SymbolTable<Symbol, int> copy = table;
  table.exitscope();
  EXPECT_EQ(&one, copy.probe(a));
  EXPECT_EQ(nullptr, table.lookup(a));
}

TEST_F(SymbolTableTest, ScopesEnteredAndLeftOnCopyLeaveOriginalUnchanged) {
  table.enterscope();
  table.addid(a, &one);
  SymbolTable<Symbol, int> copy = table;
  // The copy leaves the scope that binds a to &one and opens new ones. The original's innermost
  // scope must still bind a to &one.
  copy.exitscope();
  copy.enterscope();
  copy.addid(a, &two);
  copy.enterscope();
  EXPECT_EQ(&one, table.probe(a));
  EXPECT_EQ(&two, copy.lookup(a));
}

// dump writes "\nScope: \n" for each scope from the innermost out, and under it each key indented
// by two blanks, newest first. The empty innermost scope gives only its header.
TEST_F(SymbolTableTest, DumpWritesScopesInnermostFirstAndKeysNewestFirst) {
  table.enterscope();
  table.addid(a, &one);
  table.addid(c, &three);
  table.enterscope();
  table.addid(b, &two);
  table.enterscope();
  testing::internal::CaptureStderr();
  table.dump();
  EXPECT_EQ("\nScope: \n\nScope: \n  b\n\nScope: \n  c\n  a\n",
            testing::internal::GetCapturedStderr());
}

// Int keys are compared by value, so 3 + 4 finds the binding for 7. dump writes the key itself.
TEST(SymbolTableIntKeys, ComparesKeysByValue) {
  StringEntry entry("seven", 5, 0);
  SymbolTable<int, StringEntry> table;
  table.enterscope();
  table.addid(7, &entry);
  EXPECT_EQ(&entry, table.probe(3 + 4));
  EXPECT_EQ(nullptr, table.lookup(8));
  testing::internal::CaptureStderr();
  table.dump();
  EXPECT_EQ("\nScope: \n  7\n", testing::internal::GetCapturedStderr());
}

// Each misuse writes exactly its message and a newline, then exits with status 1.
struct MisuseCase {
  const char* name;
  void (*misuse)(SymbolTable<Symbol, int>& table);
  const char* message;
};

const MisuseCase misuse_cases[] = {
    {"addid", [](SymbolTable<Symbol, int>& t) { t.addid(idtable.add_string("a"), nullptr); },
     "addid: Can't add a symbol without a scope."},
    {"probe", [](SymbolTable<Symbol, int>& t) { t.probe(idtable.add_string("a")); },
     "probe: No scope in symbol table."},
    {"exitscope", [](SymbolTable<Symbol, int>& t) { t.exitscope(); },
     "exitscope: Can't remove scope from an empty symbol table."},
};

// Enters and leaves `scopes` scopes on a fresh table, then misuses it.
void misuse_after_scopes(const MisuseCase& row, int scopes) {
  SymbolTable<Symbol, int> table;
  for (int i = 0; i < scopes; i++) table.enterscope();
  for (int i = 0; i < scopes; i++) table.exitscope();
  row.misuse(table);
}

TEST(SymbolTableDeathTest, MisuseWithoutScopeExitsWithMessage) {
  for (const MisuseCase& row : misuse_cases) {
    SCOPED_TRACE(row.name);
    std::string expected = std::string(row.message) + "\n";
    for (int scopes = 0; scopes <= 1; scopes++) {
      // EXPECT_EXIT runs the misuse in a child process. It requires exit status 1 and stderr equal
      // to the message plus one newline.
      EXPECT_EXIT(misuse_after_scopes(row, scopes), testing::ExitedWithCode(1),
                  testing::Eq(expected));
    }
  }
}

}  // namespace
