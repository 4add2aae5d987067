// The typing environment of each class: which scope sees which features, where `self` is bound,
// and how a class's environment shares its parent's tables without being able to change them.
#include <gtest/gtest.h>

#include "tests/semant/semant_test_support.h"

using namespace semant_test;

namespace {

// A method with no formals that returns the literal 1, declared as returning Int.
Feature int_method(const char* name) {
  return method(id(name), nil_Formals(), id("Int"), int_lit("1"));
}

// Object <- A (a : Int, f) <- B (b : String, g), and Main.
class EnvironmentScopes : public testing::Test {
 protected:
  // The analysis runs once for the whole suite. Its table is shared by every test here, so tests
  // may add to cloned environments but should leave the class environments themselves unchanged.
  static void SetUpTestSuite() {
    Analysis analysis =
        analyze({class_named("A", "Object", {attr(id("a"), id("Int"), no_expr()), int_method("f")}),
                 class_named("B", "A", {attr(id("b"), id("String"), no_expr()), int_method("g")}),
                 minimal_main()});
    ASSERT_EQ("", analysis.err);
    table = analysis.table;
  }

  // Looks up a class's node in the shared table by name.
  static InheritanceNode* node(const char* cls) { return table->probe(id(cls)); }

  static ClassTable* table;
};

ClassTable* EnvironmentScopes::table = nullptr;

// Probes answer only from the class's own scope. Lookups go on through its ancestors' scopes up to
// Object, so B sees A's a and f and Object's abort, while A never sees B's members.
TEST_F(EnvironmentScopes, ProbesSeeTheClassItselfAndLookupsItsAncestorsToo) {
  Environment* env = node("B")->env;
  EXPECT_EQ(table, env->class_table);
  EXPECT_EQ(node("B"), env->self_class);
  EXPECT_EQ(id("String"), env->var_probe(id("b")));
  EXPECT_EQ(nullptr, env->var_probe(id("a")));
  EXPECT_EQ(id("Int"), env->var_lookup(id("a")));
  EXPECT_NE(nullptr, env->method_probe(id("g")));
  EXPECT_EQ(nullptr, env->method_probe(id("f")));
  EXPECT_NE(nullptr, env->method_lookup(id("f")));
  EXPECT_NE(nullptr, env->method_lookup(id("abort")));
  EXPECT_EQ(nullptr, node("A")->env->var_lookup(id("b")));
  EXPECT_EQ(nullptr, node("A")->env->method_lookup(id("g")));
}

// self is bound to SELF_TYPE once, in Object's scope, and subclasses reach it only by lookup.
// Object's methods, copy among them, live only in the root's method table, so IO's probe misses
// copy.
TEST_F(EnvironmentScopes, SelfIsBoundOnceInTheRootScopeWithObjectsMethods) {
  Environment* root = table->root()->env;
  EXPECT_EQ(id("SELF_TYPE"), root->var_probe(id("self")));
  EXPECT_NE(nullptr, root->method_probe(id("copy")));
  EXPECT_EQ(nullptr, node("B")->env->var_probe(id("self")));
  EXPECT_EQ(id("SELF_TYPE"), node("B")->env->var_lookup(id("self")));
  EXPECT_EQ(nullptr, node("IO")->env->method_probe(id("copy")));
}

// A clone puts a fresh scope on top of B's environment but answers for Main, so its self type is
// Main. What is added to the clone, or shadowed in an inner scope, never shows through the
// original. Exiting the inner scope restores b as String and keeps z.
TEST_F(EnvironmentScopes, ACloneAddsAScopeAndLeavesTheOriginalUntouched) {
  Environment* parent = node("B")->env;
  Environment* clone = parent->clone_Environment(node("Main"));
  EXPECT_EQ(node("Main"), clone->self_class);
  EXPECT_EQ(table, clone->class_table);
  EXPECT_EQ(nullptr, clone->var_probe(id("b")));
  EXPECT_EQ(id("String"), clone->var_lookup(id("b")));
  EXPECT_EQ(id("Main"), clone->get_self_type());

  clone->var_add(id("z"), id("Int"));
  clone->var_enterscope();
  clone->var_add(id("b"), id("Int"));
  EXPECT_EQ(id("Int"), clone->var_lookup(id("b")));
  EXPECT_EQ(nullptr, parent->var_lookup(id("z")));
  EXPECT_EQ(id("String"), parent->var_lookup(id("b")));
  EXPECT_EQ(id("String"), parent->var_probe(id("b")));
  clone->var_exitscope();
  EXPECT_EQ(id("String"), clone->var_lookup(id("b")));
  EXPECT_EQ(id("Int"), clone->var_probe(id("z")));
}

// The answers stay those of the tables when an environment is used outside the analyzer's own
// order: cloned while scopes are open on top of its class's scope, bound to after being cloned,
// or left below its class's scope.
TEST_F(EnvironmentScopes, ClonesAndScopesOutsideTheAnalyzersOrderAnswerAsTheTables) {
  // A clone made while with_locals has a scope open still sees local by lookup, even after
  // with_locals exits that scope. The clone keeps the bindings it saw rather than following the
  // original's scope stack.
  Environment* b = node("B")->env;
  Environment* main = node("Main")->env;

  Environment* with_locals = b->clone_Environment(node("Main"));
  with_locals->var_enterscope();
  with_locals->var_add(id("local"), id("Bool"));
  Environment* clone_of_locals = with_locals->clone_Environment(node("Main"));
  EXPECT_EQ(id("Bool"), clone_of_locals->var_lookup(id("local")));
  EXPECT_EQ(nullptr, clone_of_locals->var_probe(id("local")));
  with_locals->var_exitscope();
  EXPECT_EQ(nullptr, with_locals->var_lookup(id("local")));
  EXPECT_EQ(id("Bool"), clone_of_locals->var_lookup(id("local")));

  // Bindings added to an environment after it was cloned, whether variables or methods, do not
  // reach the clone.
  Environment* parent = b->clone_Environment(node("Main"));
  Environment* child = parent->clone_Environment(node("Main"));
  parent->var_add(id("late"), id("Int"));
  parent->method_add(id("late_method"), static_cast<method_class*>(int_method("late_method")));
  EXPECT_EQ(id("Int"), parent->var_lookup(id("late")));
  EXPECT_EQ(nullptr, child->var_lookup(id("late")));
  EXPECT_EQ(nullptr, child->method_lookup(id("late_method")));
  EXPECT_NE(nullptr, parent->method_probe(id("late_method")));

  // Exiting the clone's own scope drops own, and probes then answer from B's scope. Lookups still
  // reach A's a, and Main's environment keeps self.
  Environment* below = b->clone_Environment(node("Main"));
  below->var_add(id("own"), id("Int"));
  below->var_exitscope();
  EXPECT_EQ(nullptr, below->var_lookup(id("own")));
  EXPECT_EQ(id("String"), below->var_probe(id("b")));
  EXPECT_EQ(id("Int"), below->var_lookup(id("a")));
  EXPECT_EQ(id("SELF_TYPE"), main->var_lookup(id("self")));
}

}  // namespace
