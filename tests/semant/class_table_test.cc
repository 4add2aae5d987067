// The class table as a whole: its entries, the trace, what the analysis leaves behind, the halt,
// and inputs that go deep or wide (long inheritance chains and cycles, deeply nested expressions,
// huge lists), which must neither exhaust the stack nor take quadratic walks of the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/semant/semant_test_support.h"

using namespace semant_test;

namespace {

// Probes every basic and internal class by name and checks its recorded parent, inheritability,
// basicness and feature count. The internal classes _no_class, SELF_TYPE and _prim_slot name
// _no_class as their parent, and _no_class names itself.
TEST(ClassTable, HoldsTheBasicAndInternalClassesWithTheirStatuses) {
  Analysis analysis = analyze({minimal_main()});
  ClassTable* table = analysis.table;
  struct Row {
    const char* name;
    const char* parent;
    Inheritable inheritable;
    int features;
  };
  const Row rows[] = {
      {"_no_class", "_no_class", InheritAllowed, 0}, {"SELF_TYPE", "_no_class", InheritForbidden, 0},
      {"_prim_slot", "_no_class", InheritForbidden, 0}, {"Object", "_no_class", InheritAllowed, 3},
      {"IO", "Object", InheritAllowed, 4},            {"Int", "Object", InheritForbidden, 1},
      {"Bool", "Object", InheritForbidden, 1},        {"String", "Object", InheritForbidden, 5},
  };
  for (const Row& row : rows) {
    InheritanceNode* nd = table->probe(id(row.name));
    ASSERT_NE(nullptr, nd) << row.name;
    EXPECT_EQ(id(row.parent), nd->get_parent()) << row.name;
    EXPECT_EQ(row.inheritable, nd->inheritable) << row.name;
    EXPECT_EQ(BasicClass, nd->basicness) << row.name;
    EXPECT_EQ(row.features, nd->get_features()->len()) << row.name;
    EXPECT_EQ(0, nd->get_line_number()) << row.name;
    EXPECT_EQ(str_text("<basic class>"), nd->get_filename()) << row.name;
  }
  // `nodes` is walked from its head, so the installed classes come out newest first: Main, then
  // String back to Object. The three internal classes answer to probe but never appear in this
  // list.
  std::vector<std::string> installed;
  for (List<InheritanceNode>* l = table->nodes; l != nullptr; l = l->tl())
    installed.push_back(l->hd()->get_name()->get_string());
  EXPECT_EQ((std::vector<std::string>{"Main", "String", "Bool", "Int", "IO", "Object"}),
            installed);
  // The _no_class node has no parent node of its own. The root's parent node is that _no_class
  // node, so an upward walk from any class ends at a null pointer.
  EXPECT_EQ(nullptr, table->probe(id("_no_class"))->get_parentnd());
  EXPECT_EQ(table->probe(id("_no_class")), table->root()->get_parentnd());
  // The analysis leaves curr_lineno at 0 when it finishes, whatever it was beforehand.
  EXPECT_EQ(0, curr_lineno);
}

// The signature of a basic feature, "name(formal : Type, ...) : Type" or "name : Type", after
// checking that the feature, its formals and its empty body or initializer are all at line 0 and
// that the empty expression was typed _no_type.
std::string basic_signature(Feature f) {
  EXPECT_EQ(0, f->get_line_number());
  std::string text = f->get_name()->get_string();
  Expression body;
  // A basic feature is either a method or an attribute; anything that fails this cast is read as
  // an attribute.
  if (auto* m = dynamic_cast<method_class*>(f)) {
    std::string formals;
    for (int i = 0; i < m->num_formals(); i++) {
      Formal formal = m->sel_formal(i);
      EXPECT_EQ(0, formal->get_line_number());
      // Formals are joined with ", " after the first one. For example, substr gives "substr(arg :
      // Int, arg2 : Int) : String".
      formals += std::string(i == 0 ? "" : ", ") + formal->get_name()->get_string() + " : " +
                 formal->get_type_decl()->get_string();
    }
    text += "(" + formals + ") : " + m->get_return_type()->get_string();
    body = m->expr;
  } else {
    auto* a = dynamic_cast<attr_class*>(f);
    text += std::string(" : ") + a->get_type_decl()->get_string();
    body = a->init;
  }
  // A basic method's body, or a basic attribute's initializer, is the empty expression. The
  // analysis still gives it the type _no_type.
  EXPECT_TRUE(body->no_code()) << text;
  EXPECT_EQ(0, body->get_line_number()) << text;
  EXPECT_EQ(id("_no_type"), body->get_type()) << text;
  return text;
}

// Features are compared in their stored order. String's two attributes come before its three
// methods, and Int and Bool hold only their _prim_slot value.
TEST(ClassTable, BasicClassesHaveExactlyTheirFeaturesInOrder) {
  Analysis analysis = analyze({minimal_main()});
  struct Row {
    const char* name;
    std::vector<std::string> features;
  };
  const Row rows[] = {
      {"Object", {"abort() : Object", "type_name() : String", "copy() : SELF_TYPE"}},
      {"IO",
       {"out_string(arg : String) : SELF_TYPE", "out_int(arg : Int) : SELF_TYPE",
        "in_string() : String", "in_int() : Int"}},
      {"Int", {"_val : _prim_slot"}},
      {"Bool", {"_val : _prim_slot"}},
      {"String",
       {"_val : Int", "_str_field : _prim_slot", "length() : Int", "concat(arg : String) : String",
        "substr(arg : Int, arg2 : Int) : String"}},
  };
  for (const Row& row : rows) {
    Features features = analysis.table->probe(id(row.name))->get_features();
    std::vector<std::string> signatures;
    for (int i = 0; i < features->len(); i++)
      signatures.push_back(basic_signature(features->nth(i)));
    EXPECT_EQ(row.features, signatures) << row.name;
  }
}

// Turning the trace on lets the test see how far the analysis got. There is exactly one error, the
// missing Main, yet "Type checking class String" is found after the Main-check line, so the basic
// classes are still checked.
TEST(ClassTable, EmptyProgramOnlyLacksMainAndStillChecksTheBasicClasses) {
  semant_debug = 1;
  Analysis analysis = analyze({});
  semant_debug = 0;
  EXPECT_EQ(1, analysis.table->error_count);
  size_t main_report = analysis.err.find("Checked Main class and method.");
  EXPECT_NE(std::string::npos, analysis.err.find("Class Main is not defined.\nChecked Main"));
  EXPECT_NE(std::string::npos, analysis.err.find("Type checking class String\n", main_report));
}

// The table keeps its own node for each class rather than the Class_ it was given. That node
// shares the same Features list and keeps the line number 7 that was current when the class was
// built.
TEST(ClassTable, ClassNodesAreCopiesSharingTheFeatures) {
  curr_lineno = 7;
  Class_ main_class = minimal_main();
  Analysis analysis = analyze({main_class});
  InheritanceNode* nd = analysis.table->probe(id("Main"));
  EXPECT_NE(static_cast<Class_>(nd), main_class);
  EXPECT_EQ(7, nd->get_line_number());
  EXPECT_EQ(main_class->get_features(), nd->get_features());
  EXPECT_EQ(Reached, nd->reachability);
  EXPECT_EQ(UserClass, nd->basicness);
}

// The scope dump lists classes newest first: user classes, then basic classes, then the internal
// ones. Type checking goes depth first from Object and finishes each subtree before the next
// sibling, so A and B follow IO and come before Int.
TEST(ClassTable, TraceShowsEveryStepAndTheTreeOrder) {
  semant_debug = 1;
  Analysis analysis = analyze({class_named("A", "IO"), minimal_main(), class_named("B", "A")});
  semant_debug = 0;
  EXPECT_EQ(
      "Installed basic classes.\n"
      "Installed user-defined classes\n"
      "\nScope: \n  B\n  Main\n  A\n  String\n  Bool\n  Int\n  IO\n  Object\n"
      "  _prim_slot\n  SELF_TYPE\n  _no_class\n"
      "Checked for simple inheritance errors.\n"
      "Built inheritance tree.\n"
      "Marked reachable classes.\n"
      "Checked for cycles.\n"
      "Built feature tables.\n"
      "Checked Main class and method.\n"
      "Type checking class Object\n"
      "Type checking class IO\n"
      "Type checking class A\n"
      "Type checking class B\n"
      "Type checking class Int\n"
      "Type checking class Bool\n"
      "Type checking class String\n"
      "Type checking class Main\n",
      analysis.err);
}

// The text of a traced analysis from its first line up to the class-map dump, and from the line
// after the dump to the end.
struct TraceParts {
  // This is the trace text before "\nScope: \n".
  std::string before_dump;
  // This is the trace text after the dump's final "  _no_class\n" line.
  std::string after_dump;
};

// Builds a ClassTable directly, without calling semant(), so no halt line is printed and the trace
// ends at the last step the constructor ran.
TraceParts traced(const std::vector<Class_>& classes) {
  initialize_analyzer();
  semant_debug = 1;
  testing::internal::CaptureStderr();
  new ClassTable(list_of(classes));
  std::string err = testing::internal::GetCapturedStderr();
  semant_debug = 0;
  // The dump begins at a blank line followed by "Scope: ". _no_class is the last class it prints,
  // as the trace test above shows.
  size_t dump = err.find("\nScope: \n");
  size_t after = err.find("  _no_class\n", dump) + std::string("  _no_class\n").size();
  return {err.substr(0, dump), err.substr(after)};
}

// Each phase prints its report before its own "Checked"/"Installed" line. No later phase runs once
// a phase has reported: the duplicate B is reported during installation, and the undefined parent
// of A stops the run before the inheritance tree is built.
TEST(ClassTable, TraceStopsAfterTheStepThatReported) {
  curr_lineno = 4;
  Class_ orphan = class_named("A", "Undefined");
  Class_ first = class_named("B", "Object");
  Class_ again = class_named("B", "Object");
  Class_ cycle_c = class_named("C", "D");
  Class_ cycle_d = class_named("D", "C");
  Class_ no_main = class_named("Main", "Object");
  TraceParts installation = traced({orphan, first, again});
  EXPECT_EQ(
      "Installed basic classes.\n"
      "test.vorn:4: Class B was previously defined.\n"
      "Installed user-defined classes\n",
      installation.before_dump);
  EXPECT_EQ(
      "test.vorn:4: Class A inherits from an undefined class Undefined.\n"
      "Checked for simple inheritance errors.\n",
      installation.after_dump);

  // minimal_main() is included so that the cycle is the only fault. Both classes are reported, the
  // newer D first.
  TraceParts cycle = traced({cycle_c, cycle_d, minimal_main()});
  EXPECT_EQ(
      "Checked for simple inheritance errors.\n"
      "Built inheritance tree.\n"
      "Marked reachable classes.\n"
      "test.vorn:4: Class D, or an ancestor of D, is involved in an inheritance cycle.\n"
      "test.vorn:4: Class C, or an ancestor of C, is involved in an inheritance cycle.\n"
      "Checked for cycles.\n",
      cycle.after_dump);

  // A Main without main is reported at the Main check, but type checking still goes on afterwards,
  // starting with Object.
  std::string features = traced({no_main}).after_dump;
  EXPECT_NE(std::string::npos, features.find("Checked for cycles.\n"
                                             "Built feature tables.\n"
                                             "test.vorn:4: No 'main' method in class Main.\n"
                                             "Checked Main class and method.\n"
                                             "Type checking class Object\n"))
      << features;
}

// Because x is bound to Int by the let, 1 + x is Int, and so is the whole body. A program with no
// errors makes semant() return normally and leaves curr_lineno at 0.
TEST(ClassTable, CorrectProgramTypesEveryExpressionAndReturns) {
  curr_lineno = 3;
  Expression sum = plus(int_lit("1"), object(id("x")));
  Expression body = let(id("x"), id("Int"), int_lit("2"), sum);
  Class_ main_class =
      class_named("Main", "Object", {method(id("main"), nil_Formals(), id("Int"), body)});
  program(single_Classes(main_class))->semant();
  EXPECT_EQ(id("Int"), body->get_type());
  EXPECT_EQ(id("Int"), sum->get_type());
  EXPECT_EQ(0, curr_lineno);
}

// With the default halt handler, errors end the process with status 1. Standard error then holds
// exactly the reports and the halt line; this report has no "file:line: " prefix because a missing
// Main has no place.
TEST(ClassTableDeathTest, ErrorsEndTheProcessWithTheHaltLine) {
  EXPECT_EXIT(program(nil_Classes())->semant(), testing::ExitedWithCode(1),
              "^Class Main is not defined.\nCompilation halted due to static semantic errors.\n$");
}

// set_parentnd asserts that no parent is already set and that the new one is not null. Main
// already got its parent during the analysis. The patterns match the assertion text in which NULL
// is spelled __null.
TEST(ClassTableDeathTest, ParentIsSetOnceAndNeverToNull) {
  Analysis analysis = analyze({minimal_main()});
  InheritanceNode* main_node = analysis.table->probe(id("Main"));
  EXPECT_DEATH(main_node->set_parentnd(analysis.table->root()),
               "InheritanceNode::set_parentnd.*Assertion .parentnd == __null. failed");
  InheritanceNode* self_type = analysis.table->probe(id("SELF_TYPE"));
  EXPECT_DEATH(self_type->set_parentnd(nullptr),
               "InheritanceNode::set_parentnd.*Assertion .p != __null. failed");
}

// A global lets the handler below, a lambda with no captures, record the status it was called
// with.
int halted_with = -1;

// A handler that returns lets semant() return to its caller. The halt line is still printed, and
// the handler gets status 1; the saved handler is put back so later tests exit as usual.
TEST(ClassTable, HaltHandlerMayReturnToTheCaller) {
  vorn::semant::SemantHaltHandler saved = vorn::semant::semant_halt_handler;
  vorn::semant::semant_halt_handler = [](int status) { halted_with = status; };
  curr_lineno = 5;
  Class_ orphan = class_named("A", "Undefined");
  testing::internal::CaptureStderr();
  program(single_Classes(orphan))->semant();
  std::string err = testing::internal::GetCapturedStderr();
  vorn::semant::semant_halt_handler = saved;
  EXPECT_EQ(1, halted_with);
  EXPECT_EQ(
      "test.vorn:5: Class A inherits from an undefined class Undefined.\n"
      "Compilation halted due to static semantic errors.\n",
      err);
}

// ---------------------------------------------------------------------------------------------
// Deep and wide inputs.

constexpr int deep = 10000;

// For example, numbered("C", 3) gives "C3".
std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// A method of class `owner` whose body calls `m` on a new object of class `target`.
Feature call_method(const std::string& target) {
  // In the chain test the target is the owning class itself. Each class's m therefore overrides
  // its parent's m with the same signature.
  Expression call = dispatch(new_(id(target.c_str())), id("m"), nil_Expressions());
  return method(id("m"), nil_Formals(), id("Object"), call);
}

// C0 inherits from Object, and each Ci from C(i-1). Main's attribute of declared type C0 is
// initialized with new C9999, which conforms only through the full chain of 10000 parents.
TEST(ClassTableDepth, ChainOfTenThousandClassesIsAnalyzed) {
  std::vector<Class_> classes;
  for (int i = 0; i < deep; i++) {
    std::string parent = i == 0 ? "Object" : numbered("C", i - 1);
    classes.push_back(class_named(numbered("C", i), parent, {call_method(numbered("C", i))}));
  }
  Expression deepest = new_(id(numbered("C", deep - 1).c_str()));
  classes.push_back(class_named(
      "Main", "Object",
      {attr(id("top"), id("C0"), deepest), method(id("main"), nil_Formals(), id("Object"),
                                                  int_lit("0"))}));
  Analysis analysis = analyze(classes);
  EXPECT_EQ("", analysis.err);
  EXPECT_EQ(0, analysis.table->error_count);
}

// K(i) inherits from K(i+1), and K9999 inherits from K0, which closes a single cycle of 10000
// classes. Each class gets exactly one report, and the first is for K9999, the newest one
// installed.
TEST(ClassTableDepth, LongCycleReportsEveryClassNewestFirst) {
  curr_lineno = 2;
  std::vector<Class_> classes;
  for (int i = 0; i < deep; i++)
    classes.push_back(class_named(numbered("K", i), numbered("K", (i + 1) % deep)));
  Analysis analysis = analyze(classes);
  EXPECT_EQ(deep, analysis.table->error_count);
  std::string last = numbered("K", deep - 1);
  std::string first_report =
      "test.vorn:2: Class " + last + ", or an ancestor of " + last +
      ", is involved in an inheritance cycle.\n";
  EXPECT_EQ(first_report, analysis.err.substr(0, first_report.size()));
}

// class Main { main() : Int { body }; }
Analysis analyze_main_body(Expression body, const char* return_type = "Int") {
  // The return type defaults to Int, which suits the nesting tests whose bodies have type Int.
  return analyze({class_named("Main", "Object",
                              {method(id("main"), nil_Formals(), id(return_type), body)})});
}

// 200000 levels of nesting per construct.
constexpr int very_deep = 200000;

// Three nestings are stacked, each 200000 deep: a left-nested chain of plus, then lets around it,
// then conditionals whose true branch holds the rest. Each conditional joins Int with Int, so the
// outermost expression is Int.
TEST(ClassTableDepth, DeeplyNestedExpressionsAreChecked) {
  Symbol one = int_text("1");
  Symbol int_type = id("Int");
  std::vector<Symbol> names;
  for (int i = 0; i < 100; i++) names.push_back(id(numbered("v", i).c_str()));
  Expression sum = int_const(one);
  for (int i = 0; i < very_deep; i++) sum = plus(sum, int_const(one));
  Expression lets = sum;
  // The 100 names are reused, so every let after the first hundred shadows an outer binding of the
  // same name.
  for (int i = 0; i < very_deep; i++) lets = let(names[i % 100], int_type, int_const(one), lets);
  Expression conds = lets;
  for (int i = 0; i < very_deep; i++) conds = cond(bool_const(1), conds, int_const(one));
  Analysis analysis = analyze_main_body(conds);
  EXPECT_EQ("", analysis.err);
  EXPECT_EQ(int_type, conds->get_type());
}

TEST(ClassTableDepth, DeepCaseAndDispatchNestingIsChecked) {
  Symbol one = int_text("1");
  Symbol x = id("x");
  Symbol int_type = id("Int");
  Symbol copy_name = id("copy");
  Expression e = int_const(one);
  // That is 50000 levels. At each one, the previous expression becomes the only Int branch of a
  // case on 1, and copy, which returns SELF_TYPE, is dispatched on the case's result. The result's
  // type stays Int all the way up.
  for (int i = 0; i < very_deep / 4; i++) {
    Case only = branch(x, int_type, e);
    e = dispatch(typcase(int_const(one), single_Cases(only)), copy_name, nil_Expressions());
  }
  Analysis analysis = analyze_main_body(e);
  EXPECT_EQ("", analysis.err);
  EXPECT_EQ(int_type, e->get_type());
}

// The block holds 200001 expressions and takes the type of the last one, String. Main also has
// 10001 methods. Revisiting the list for each element would cost on the order of 2×10^10 steps for
// the block alone.
TEST(ClassTableDepth, HugeListsAreWalkedOnce) {
  Symbol one = int_text("1");
  Symbol int_type = id("Int");
  std::vector<Expression> exprs;
  for (int i = 0; i < very_deep; i++) exprs.push_back(int_const(one));
  exprs.push_back(string_const(str_text("last")));
  Expression body = block(list_of(exprs));
  std::vector<Feature> methods;
  for (int i = 0; i < deep; i++)
    methods.push_back(
        method(id(numbered("m", i).c_str()), nil_Formals(), int_type, int_const(one)));
  methods.push_back(method(id("main"), nil_Formals(), id("String"), body));
  Analysis analysis = analyze({class_named("Main", "Object", methods)});
  EXPECT_EQ("", analysis.err);
  EXPECT_EQ(id("String"), body->get_type());
}

}  // namespace
