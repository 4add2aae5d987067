// Node classes: construction, accessors, no_code, types, and what a copy keeps and loses.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "driver/handle_flags.h"
#include "tests/tree/tree_test_support.h"

using namespace tree_test;

namespace {

// The line comes from curr_lineno when the node is built, not when it is read: the node built at
// 12 still reports 12 after curr_lineno moves to 13. A new node starts with a null type.
TEST(Node, ConstructorFunctionsTakeTheCurrentLineAndNoType) {
  curr_lineno = 12;
  Expression e = plus(int_const(int_text("1")), no_expr());
  curr_lineno = 13;
  EXPECT_EQ(12, e->get_line_number());
  EXPECT_EQ(nullptr, e->get_type());
  // set_type returns the node itself, so a node can be built and typed in one expression, as the
  // copy test below does.
  EXPECT_EQ(e, e->set_type(id("Int")));
  EXPECT_EQ(id("Int"), e->get_type());
}

// The type annotation lives in the padding after the line number: an expression node costs no
// more than the node it is, and a leaf one pointer more.
TEST(Node, TypeTakesNoRoomOfItsOwn) {
  EXPECT_EQ(sizeof(tree_node), sizeof(Expression_class));
  // object_class holds one Symbol of its own (its name), so this equality shows the type
  // annotation adds no bytes beyond it.
  EXPECT_EQ(sizeof(tree_node) + sizeof(Symbol), sizeof(object_class));
}

TEST(Node, SetTakesTheOtherNodesLine) {
  curr_lineno = 4;
  Expression earlier = object(id("x"));
  curr_lineno = 9;
  Expression later = object(id("y"));
  EXPECT_EQ(later, later->set(earlier));
  EXPECT_EQ(4, later->get_line_number());
}

// no_code is true only for no_expr. An empty block is still code, as are leaves such as object and
// int_const.
TEST(Node, OnlyTheAbsentExpressionHasNoCode) {
  EXPECT_TRUE(no_expr()->no_code());
  EXPECT_FALSE(object(id("x"))->no_code());
  EXPECT_FALSE(int_const(int_text("0"))->no_code());
  EXPECT_FALSE(block(nil_Expressions())->no_code());
}

// bool_const keeps any int as given, with no folding to 0 or 1: 5 stays 5 and -3 stays -3, both in
// the node and in its copy.
TEST(Node, BoolConstStoresItsValueUnchanged) {
  for (int value : {0, 1, 5, -3}) {
    auto* node = static_cast<bool_const_class*>(bool_const(value));
    EXPECT_EQ(value, node->value);
    EXPECT_EQ(value, static_cast<bool_const_class*>(node->copy_Expression())->value);
  }
}

// The accessors give back the very pointers passed to the constructors. The Symbol checks rely on
// repeated id() calls on the same text giving equal Symbols.
TEST(Node, AccessorsReturnTheirFields) {
  Formal x = formal(id("x"), id("Int"));
  // A one-element list appended to the empty list has length 1, so num_formals is 1 and index 0 is
  // x.
  Formals formals = append_Formals(single_Formals(x), nil_Formals());
  Expression body = object(id("x"));
  auto* m = static_cast<method_class*>(method(id("f"), formals, id("Int"), body));
  EXPECT_EQ(id("f"), m->get_name());
  EXPECT_EQ(formals, m->get_formals());
  EXPECT_EQ(id("Int"), m->get_return_type());
  EXPECT_EQ(1, m->num_formals());
  EXPECT_EQ(x, m->sel_formal(0));
  EXPECT_EQ(id("Int"), x->get_type_decl());

  auto* a = static_cast<attr_class*>(attr(id("n"), id("Bool"), no_expr()));
  EXPECT_EQ(id("n"), a->get_name());
  EXPECT_EQ(id("Bool"), a->get_type_decl());

  Case br = branch(id("v"), id("String"), body);
  EXPECT_EQ(id("v"), br->get_name());
  EXPECT_EQ(id("String"), br->get_type_decl());
  EXPECT_EQ(body, br->get_expr());

  Features features = single_Features(m);
  // The file name is interned with str_text, not id, and get_filename must return that same
  // Symbol.
  Class_ c = class_(id("C"), id("Object"), features, str_text("c.vorn"));
  EXPECT_EQ(id("C"), c->get_name());
  EXPECT_EQ(id("Object"), c->get_parent());
  EXPECT_EQ(features, c->get_features());
  EXPECT_EQ(str_text("c.vorn"), c->get_filename());
}

// A call with no arguments still has an args list; it is the empty list, of length 0.
TEST(Node, DispatchWithoutArgumentsHasAnEmptyArgumentList) {
  auto* d = static_cast<dispatch_class*>(dispatch(object(id("self")), id("f"), nil_Expressions()));
  EXPECT_EQ(0, d->args->len());
}

// A copy keeps no type and takes curr_lineno at copy time (30), for the copied node and its
// operands alike. The originals keep their type and their line (2).
TEST(NodeCopy, TypedPlusCopiesToNewUntypedNodesAtTheCurrentLine) {
  curr_lineno = 2;
  Symbol int_type = id("Int");
  Expression one = int_const(int_text("1"))->set_type(int_type);
  Expression two = int_const(int_text("2"))->set_type(int_type);
  Expression sum = plus(one, two)->set_type(int_type);
  curr_lineno = 30;
  auto* copy = dynamic_cast<plus_class*>(sum->copy_Expression());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(nullptr, copy->get_type());
  EXPECT_EQ(30, copy->get_line_number());
  // The operands are new nodes, not the originals shared.
  for (Expression operand : {copy->left, copy->right}) {
    EXPECT_NE(one, operand);
    EXPECT_NE(two, operand);
    EXPECT_EQ(nullptr, operand->get_type());
    EXPECT_EQ(30, operand->get_line_number());
  }
  // The literal Symbol itself is shared between the original and the copy.
  EXPECT_EQ(int_text("1"), static_cast<int_const_class*>(copy->left)->literal);
  EXPECT_EQ(int_type, sum->get_type());
  EXPECT_EQ(2, one->get_line_number());
}

// Two one-element lists appended: a list of length 2 holding an attribute and a method.
Features two_features() {
  return append_Features(single_Features(attr(id("a"), id("Int"), no_expr())),
                         single_Features(method(id("m"), nil_Formals(), id("Int"),
                                                object(id("a")))));
}

// Copying a class shares its Symbols but builds a new feature list and new features, which keep
// their names.
TEST(NodeCopy, ClassCopySharesSymbolsAndRebuildsFeatures) {
  Class_ c = class_(id("C"), id("Object"), two_features(), str_text("c.vorn"));
  Class_ copy = c->copy_Class_();
  EXPECT_EQ(c->get_name(), copy->get_name());
  EXPECT_EQ(c->get_parent(), copy->get_parent());
  EXPECT_EQ(c->get_filename(), copy->get_filename());
  ASSERT_EQ(2, copy->get_features()->len());
  EXPECT_NE(c->get_features(), copy->get_features());
  for (int i = 0; i < 2; i++) {
    EXPECT_NE(c->get_features()->nth(i), copy->get_features()->nth(i));
    EXPECT_EQ(c->get_features()->nth(i)->get_name(), copy->get_features()->nth(i)->get_name());
  }
}

// A class node extended by a later phase copies and dumps as the plain class node it extends.
class extended_class : public class__class {
 public:
  // The base receives c's own feature list, so that list is shared, not copied. set(c) then
  // replaces the line taken at construction (8) with c's line (6).
  explicit extended_class(Class_ c)
      : class__class(c->get_name(), c->get_parent(), c->get_features(), c->get_filename()) {
    set(c);
  }
  int extra = 42;
};

// copy_Class_ builds a class__class, so a copy drops extended_class and its extra field. Both the
// plain and the typed dump match the plain node's.
TEST(NodeCopy, DerivedClassNodeCopiesAndDumpsAsPlainClass) {
  curr_lineno = 6;
  Class_ plain = class_(id("D"), id("IO"), two_features(), str_text("d.vorn"));
  curr_lineno = 8;
  extended_class extended(plain);
  EXPECT_EQ(6, extended.get_line_number());
  Class_ copy = extended.copy_Class_();
  EXPECT_EQ(typeid(class__class), typeid(*copy));
  EXPECT_EQ(plain_dump(plain), plain_dump(&extended));
  EXPECT_EQ(plain_dump(plain), plain_dump(copy));
  EXPECT_EQ(typed_dump(plain), typed_dump(static_cast<Class_>(&extended)));
}

// Each copy made through tree_node::copy is a new node of the same dynamic type as its source.
TEST(NodeCopy, CopyOfEveryPhylumKeepsItsConcreteClass) {
  tree_node* nodes[] = {
      program(nil_Classes()),
      class_(id("C"), id("Object"), nil_Features(), str_text("c.vorn")),
      attr(id("a"), id("Int"), no_expr()),
      formal(id("x"), id("Int")),
      branch(id("v"), id("Int"), no_expr()),
      new_(id("C")),
  };
  for (tree_node* node : nodes) {
    tree_node* copy = node->copy();
    EXPECT_NE(node, copy);
    EXPECT_EQ(typeid(*node), typeid(*copy));
  }
}

// With one formal, index num_formals() is 1, past the end. nth then writes the message to stderr
// and exits with status 1.
TEST(NodeDeathTest, SelFormalPastTheLastFormalExits) {
  auto* m = static_cast<method_class*>(
      method(id("f"), single_Formals(formal(id("x"), id("Int"))), id("Int"), no_expr()));
  EXPECT_EXIT(m->sel_formal(m->num_formals()), testing::ExitedWithCode(1),
              testing::Eq(std::string("error: outside the range of the list\n")));
}

}  // namespace
