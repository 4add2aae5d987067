// The typed dump of every node class.
//
// A typed dump writes a line-number line and a tag line at the node's depth n, then each printed
// field at n + 2, and for an expression a type line at n after all its children. Lists have no
// form of their own here: their elements are written one after the other, in index order.
#include <ostream>

#include "tree/vorn-tree.h"

using vorn::tree::dump_tag;
using vorn::tree::for_each_element;

namespace {

// Writes a line-number line and a tag line: the opening of every typed node.
void dump_heading(std::ostream& stream, int n, tree_node* node, const char* tag) {
  // The "#line" line comes before the tag, at the same depth.
  dump_line(stream, n, node);
  dump_tag(stream, n, tag);
}

// Wraps the escaped text in double quotes, so a quote or newline inside the text cannot break the
// one-line-per-field layout. Used for file names and string literals.
void dump_quoted(std::ostream& stream, int n, Symbol text) {
  stream << pad(n) << "\"";
  print_escaped_string(stream, text->get_string());
  stream << "\"\n";
}

// Writes nothing at all for an empty list. A null element ends the process, as for_each_element
// does.
template <class Elem>
void dump_each(std::ostream& stream, int n, list_node<Elem>* list) {
  // Elements are written at depth n itself, so callers pass n + 2 to place them under their
  // parent.
  for_each_element(list, [&](Elem e) { e->dump_with_types(stream, n); });
}

// Writes the elements between a "(" line and a ")" line, both written even for an empty list.
template <class Elem>
void dump_bracketed(std::ostream& stream, int n, list_node<Elem>* list) {
  // The brackets sit at the same depth as the elements, so an empty list still shows as "(" then
  // ")".
  dump_tag(stream, n, "(");
  dump_each(stream, n, list);
  dump_tag(stream, n, ")");
}

// Both operands are written at n + 2, then the node's type at n, below the whole subtree. Worked
// example at n = 0: "#l", "_plus", then each operand's "#l", "_int", literal and ": Int" lines at
// depths 2, 2, 4 and 2, and finally ": Int" at 0.
void dump_binary(std::ostream& stream, int n, Expression node, const char* tag, Expression left,
                 Expression right) {
  dump_heading(stream, n, node, tag);
  left->dump_with_types(stream, n + 2);
  right->dump_with_types(stream, n + 2);
  node->dump_type(stream, n);
}

void dump_unary(std::ostream& stream, int n, Expression node, const char* tag,
                Expression operand) {
  // Same layout as dump_binary, with one operand.
  dump_heading(stream, n, node, tag);
  operand->dump_with_types(stream, n + 2);
  node->dump_type(stream, n);
}

// A node whose only printed field is a Symbol.
void dump_symbol_leaf(std::ostream& stream, int n, Expression node, const char* tag,
                      Symbol field) {
  // The Symbol is written unquoted at n + 2, unlike string literals.
  dump_heading(stream, n, node, tag);
  dump_Symbol(stream, n + 2, field);
  node->dump_type(stream, n);
}

}  // namespace

void dump_line(std::ostream& stream, int n, tree_node* node) {
  // The stored line number is written as is; nothing checks that it is positive.
  stream << pad(n) << "#" << node->line_number << "\n";
}

void Expression_class::dump_type(std::ostream& stream, int n) {
  // A node with no type prints "_no_type" instead of failing. std::endl also flushes the stream
  // after each type line.
  stream << pad(n) << ": " << (type != nullptr ? type->get_string() : "_no_type") << std::endl;
}

// ---------------------------------------------------------------------------------------------
// Program, classes and features.

void program_class::dump_with_types(std::ostream& stream, int n) {
  // The program is not an expression, so it has no type line; its classes follow unbracketed.
  dump_heading(stream, n, this, "_program");
  dump_each(stream, n + 2, classes);
}

// Fields come in a fixed order: name, parent, quoted file name, then the bracketed features, so an
// empty feature list is still visible.
void class__class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_class");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, parent);
  dump_quoted(stream, n + 2, filename);
  dump_bracketed(stream, n + 2, features);
}

// Formals are unbracketed: a method with no formals goes straight from its name to its return
// type. Features have no type line.
void method_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_method");
  dump_Symbol(stream, n + 2, name);
  dump_each(stream, n + 2, formals);
  dump_Symbol(stream, n + 2, return_type);
  expr->dump_with_types(stream, n + 2);
}

// An absent initializer still writes a full no_expr node.
void attr_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_attr");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
  init->dump_with_types(stream, n + 2);
}

void formal_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_formal");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
}

void branch_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_branch");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
  expr->dump_with_types(stream, n + 2);
}

// ---------------------------------------------------------------------------------------------
// Expressions with children.

void assign_class::dump_with_types(std::ostream& stream, int n) {
  // The name comes first, then the assigned expression, then the type.
  dump_heading(stream, n, this, "_assign");
  dump_Symbol(stream, n + 2, name);
  expr->dump_with_types(stream, n + 2);
  dump_type(stream, n);
}

// Same as dispatch, with the static type name written between the receiver and the method name.
void static_dispatch_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_static_dispatch");
  expr->dump_with_types(stream, n + 2);
  dump_Symbol(stream, n + 2, type_name);
  dump_Symbol(stream, n + 2, name);
  dump_bracketed(stream, n + 2, args);
  dump_type(stream, n);
}

void dispatch_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_dispatch");
  expr->dump_with_types(stream, n + 2);
  dump_Symbol(stream, n + 2, name);
  dump_bracketed(stream, n + 2, args);
  dump_type(stream, n);
}

// The predicate, then, and else branches are written in that order.
void cond_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_cond");
  predicate->dump_with_types(stream, n + 2);
  then_expr->dump_with_types(stream, n + 2);
  else_expr->dump_with_types(stream, n + 2);
  dump_type(stream, n);
}

void loop_class::dump_with_types(std::ostream& stream, int n) {
  // The predicate takes the first-operand slot and the body the second.
  dump_binary(stream, n, this, "_loop", predicate, body);
}

// Branches follow the scrutinee unbracketed, unlike dispatch arguments.
void typcase_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_typcase");
  expr->dump_with_types(stream, n + 2);
  dump_each(stream, n + 2, cases);
  dump_type(stream, n);
}

// An empty block writes just its heading and type line.
void block_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_block");
  dump_each(stream, n + 2, body);
  dump_type(stream, n);
}

// Identifier, declared type, initializer and body, then the type.
void let_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_let");
  dump_Symbol(stream, n + 2, identifier);
  dump_Symbol(stream, n + 2, type_decl);
  init->dump_with_types(stream, n + 2);
  body->dump_with_types(stream, n + 2);
  dump_type(stream, n);
}

// ---------------------------------------------------------------------------------------------
// Operators.

void plus_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_plus", left, right);
}

void sub_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_sub", left, right);
}

void mul_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_mul", left, right);
}

void divide_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_divide", left, right);
}

void neg_class::dump_with_types(std::ostream& stream, int n) {
  dump_unary(stream, n, this, "_neg", operand);
}

void lt_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_lt", left, right);
}

void eq_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_eq", left, right);
}

void leq_class::dump_with_types(std::ostream& stream, int n) {
  dump_binary(stream, n, this, "_leq", left, right);
}

void comp_class::dump_with_types(std::ostream& stream, int n) {
  dump_unary(stream, n, this, "_comp", operand);
}

void isvoid_class::dump_with_types(std::ostream& stream, int n) {
  dump_unary(stream, n, this, "_isvoid", operand);
}

// ---------------------------------------------------------------------------------------------
// Leaves.

void int_const_class::dump_with_types(std::ostream& stream, int n) {
  dump_symbol_leaf(stream, n, this, "_int", literal);
}

void bool_const_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_bool");
  // The value is written as an int, so a stored 5 prints 5, not true.
  stream << pad(n + 2) << value << "\n";
  dump_type(stream, n);
}

void string_const_class::dump_with_types(std::ostream& stream, int n) {
  dump_heading(stream, n, this, "_string");
  // String literals are quoted and escaped, while int literals are not.
  dump_quoted(stream, n + 2, literal);
  dump_type(stream, n);
}

void new__class::dump_with_types(std::ostream& stream, int n) {
  dump_symbol_leaf(stream, n, this, "_new", type_name);
}

void no_expr_class::dump_with_types(std::ostream& stream, int n) {
  // The node has no fields, so only its heading and type line are written.
  dump_heading(stream, n, this, "_no_expr");
  dump_type(stream, n);
}

void object_class::dump_with_types(std::ostream& stream, int n) {
  dump_symbol_leaf(stream, n, this, "_object", name);
}
