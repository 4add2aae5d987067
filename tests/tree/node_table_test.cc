// Every node class, built once: both dumps against tests/tree/nodes/{class}.dump and .typed, and a
// deep copy that dumps the same plain text while carrying new lines and no types.
//
// The original is built at line 5 with every expression typed "Ty"; the copy is made at line 17.
// So the copy's typed dump is the original's with "#5" lines turned into "#17" and ": Ty" lines
// into ": _no_type": a node shared with the original would show its old line or its type.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <typeinfo>

#include "driver/handle_flags.h"
#include "tests/support/golden.h"
#include "tests/tree/tree_test_support.h"

using namespace tree_test;

namespace {

// Sets the type "Ty" and returns the same expression, so it can be used inside the builders.
Expression typed(Expression e) { return e->set_type(id("Ty")); }
Expression var(const char* name) { return typed(object(id(name))); }
Expression num(const char* digits) { return typed(int_const(int_text(digits))); }

// A typed variable and a typed number, appended, used as dispatch arguments.
Expressions two_args() {
  return append_Expressions(single_Expressions(var("a")), single_Expressions(num("2")));
}

// One attribute and one method with one formal, so the class row dumps both kinds of feature.
Features features_of_class() {
  Formals formals = single_Formals(formal(id("x"), id("Int")));
  return append_Features(single_Features(attr(id("n"), id("Int"), num("0"))),
                         single_Features(method(id("get"), formals, id("Int"), var("x"))));
}

Cases two_branches() {
  return append_Cases(single_Cases(branch(id("i"), id("Int"), var("i"))),
                      single_Cases(branch(id("o"), id("Object"), var("o"))));
}

// The name is both the demangled class name the built node must have and the stem of its golden
// files.
struct NodeRow {
  const char* name;
  tree_node* (*build)();
};

// Builders type only the variables and numbers inside them. The outermost expression is typed
// after building, in the test below.
const NodeRow node_rows[] = {
    {"program_class",
     []() -> tree_node* {
       return program(single_Classes(class_(id("A"), id("Object"), nil_Features(),
                                            str_text("a.vorn"))));
     }},
    {"class__class",
     []() -> tree_node* {
       return class_(id("B"), id("IO"), features_of_class(), str_text("dir/b.vorn"));
     }},
    {"method_class",
     []() -> tree_node* {
       Formals formals = append_Formals(single_Formals(formal(id("x"), id("Int"))),
                                        single_Formals(formal(id("y"), id("String"))));
       return method(id("f"), formals, id("SELF_TYPE"), var("self"));
     }},
    {"attr_class", []() -> tree_node* { return attr(id("count"), id("Int"), num("7")); }},
    {"formal_class", []() -> tree_node* { return formal(id("arg"), id("Bool")); }},
    {"branch_class", []() -> tree_node* { return branch(id("s"), id("String"), var("s")); }},
    {"assign_class", []() -> tree_node* { return assign(id("x"), num("3")); }},
    {"static_dispatch_class",
     []() -> tree_node* {
       return static_dispatch(var("self"), id("IO"), id("out_int"), two_args());
     }},
    {"dispatch_class",
     []() -> tree_node* { return dispatch(var("io"), id("out_string"), two_args()); }},
    {"cond_class", []() -> tree_node* { return cond(var("p"), num("1"), num("2")); }},
    {"loop_class", []() -> tree_node* { return loop(var("p"), var("x")); }},
    {"typcase_class", []() -> tree_node* { return typcase(var("v"), two_branches()); }},
    {"block_class",
     []() -> tree_node* {
       return block(append_Expressions(
           append_Expressions(nil_Expressions(), single_Expressions(var("a"))),
           single_Expressions(var("b"))));
     }},
    {"let_class",
     []() -> tree_node* { return let(id("y"), id("Int"), typed(no_expr()), var("y")); }},
    {"plus_class", []() -> tree_node* { return plus(var("a"), num("1")); }},
    {"sub_class", []() -> tree_node* { return sub(var("a"), num("1")); }},
    {"mul_class", []() -> tree_node* { return mul(var("a"), num("1")); }},
    {"divide_class", []() -> tree_node* { return divide(var("a"), num("1")); }},
    {"neg_class", []() -> tree_node* { return neg(var("a")); }},
    {"lt_class", []() -> tree_node* { return lt(var("a"), num("1")); }},
    {"eq_class", []() -> tree_node* { return eq(var("a"), num("1")); }},
    {"leq_class", []() -> tree_node* { return leq(var("a"), num("1")); }},
    {"comp_class", []() -> tree_node* { return comp(var("b")); }},
    {"int_const_class", []() -> tree_node* { return int_const(int_text("0042")); }},
    {"bool_const_class", []() -> tree_node* { return bool_const(0); }},
    {"string_const_class", []() -> tree_node* { return string_const(str_text("tab\there")); }},
    {"new__class", []() -> tree_node* { return new_(id("SELF_TYPE")); }},
    {"isvoid_class", []() -> tree_node* { return isvoid(var("a")); }},
    {"no_expr_class", []() -> tree_node* { return no_expr(); }},
    {"object_class", []() -> tree_node* { return object(id("self")); }},
};

std::string class_name(tree_node* node) {
  // Demangles the dynamic type's name. A null result becomes the empty string, so the test fails
  // instead of crashing. The buffer comes from malloc, hence free.
  char* name = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, nullptr);
  std::string result = name != nullptr ? name : "";
  std::free(name);
  return result;
}

// The typed dump of any node, through the phylum that declares it.
std::string typed_dump_of(tree_node* node) {
  // Each overload is tried from the top down. A node that is none of the five earlier phyla is
  // treated as an Expression.
  if (auto* p = dynamic_cast<Program>(node)) return typed_dump(p);
  if (auto* c = dynamic_cast<Class_>(node)) return typed_dump(c);
  if (auto* f = dynamic_cast<Feature>(node)) return typed_dump(f);
  if (auto* f = dynamic_cast<Formal>(node)) return typed_dump(f);
  if (auto* c = dynamic_cast<Case>(node)) return typed_dump(c);
  return typed_dump(static_cast<Expression>(node));
}

// The typed dump that a copy of the original must give: new lines, no types.
std::string as_copied(const std::string& typed_original) {
  // Reads line by line. A line whose text after its indent is exactly "#5" or ": Ty" is rewritten
  // with the same indent, so "  #5" becomes "  #17" and "  : Ty" becomes "  : _no_type". Other
  // lines are kept as they are.
  std::istringstream lines(typed_original);
  std::string result;
  for (std::string line; std::getline(lines, line);) {
    std::size_t text = line.find_first_not_of(' ');
    // A line of blanks only has no text, so its whole length counts as indent and it never
    // matches.
    if (text == std::string::npos) text = line.size();
    std::string indent = line.substr(0, text);
    if (line.compare(text, std::string::npos, "#5") == 0) line = indent + "#17";
    if (line.compare(text, std::string::npos, ": Ty") == 0) line = indent + ": _no_type";
    result += line + "\n";
  }
  return result;
}

TEST(NodeTable, EveryNodeClassDumpsAndCopies) {
  const std::string dir = vorn_test::source_dir() + "/tests/tree/nodes/";
  for (const NodeRow& row : node_rows) {
    SCOPED_TRACE(row.name);
    curr_lineno = 5;
    tree_node* original = row.build();
    // Types the top-level expression, which the builders leave untyped.
    if (auto* e = dynamic_cast<Expression>(original)) typed(e);
    // The row name must equal the demangled class name, so a builder that makes the wrong class
    // fails here.
    EXPECT_EQ(row.name, class_name(original));
    std::string plain = plain_dump(original);
    std::string typed_text = typed_dump_of(original);
    vorn_test::expect_golden_text(dir + row.name + ".dump", plain);
    vorn_test::expect_golden_text(dir + row.name + ".typed", typed_text);

    curr_lineno = 17;
    tree_node* copy = original->copy();
    EXPECT_NE(original, copy);
    // The copy must have the same dynamic class as the original.
    EXPECT_EQ(typeid(*original), typeid(*copy));
    EXPECT_EQ(plain, plain_dump(copy));
    EXPECT_EQ(as_copied(typed_text), typed_dump_of(copy));
    // Dumping the original again must give the same text, showing that copying neither moved its
    // lines nor cleared its types.
    EXPECT_EQ(typed_text, typed_dump_of(original));
  }
}

}  // namespace
