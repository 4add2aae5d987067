// Constructor functions, deep copies and the plain dump of every node class.
//
// A plain dump writes a tag line at the node's depth n, then each printed field at n + 2: a Symbol
// or an integer as one line, a child node or list through its own dump.
#include "tree/vorn-tree.h"

#include <ostream>

using vorn::tree::dump_tag;

namespace {

// The common shape of nodes with two expression children.
void dump_binary(std::ostream& stream, int n, const char* tag, Expression left, Expression right) {
  // Writes the tag at depth n, then left and then right at n + 2. Loop and the binary operators
  // use it, so their fields print in declaration order: for n = 4, the tag sits at depth 4 and
  // both operands at depth 6.
  dump_tag(stream, n, tag);
  left->dump(stream, n + 2);
  right->dump(stream, n + 2);
}

// Same layout with one child, used by neg, comp and isvoid.
void dump_unary(std::ostream& stream, int n, const char* tag, Expression operand) {
  dump_tag(stream, n, tag);
  operand->dump(stream, n + 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lists.

Classes nil_Classes() { return new nil_node<Class_>(); }
// The element is stored as given, not copied, as with every constructor function here.
Classes single_Classes(Class_ element) { return new single_list_node<Class_>(element); }
// Joins the two lists under a new node without copying either, so the new list shares both front
// and back.
Classes append_Classes(Classes front, Classes back) { return new append_node<Class_>(front, back); }

Features nil_Features() { return new nil_node<Feature>(); }
Features single_Features(Feature element) { return new single_list_node<Feature>(element); }
// A list of features may mix method and attribute nodes, and each element dumps and copies through
// its own class.
Features append_Features(Features front, Features back) {
  return new append_node<Feature>(front, back);
}

Formals nil_Formals() { return new nil_node<Formal>(); }
Formals single_Formals(Formal element) { return new single_list_node<Formal>(element); }
Formals append_Formals(Formals front, Formals back) { return new append_node<Formal>(front, back); }

Expressions nil_Expressions() { return new nil_node<Expression>(); }
Expressions single_Expressions(Expression element) {
  return new single_list_node<Expression>(element);
}
Expressions append_Expressions(Expressions front, Expressions back) {
  return new append_node<Expression>(front, back);
}

Cases nil_Cases() { return new nil_node<Case>(); }
Cases single_Cases(Case element) { return new single_list_node<Case>(element); }
Cases append_Cases(Cases front, Cases back) { return new append_node<Case>(front, back); }

// ---------------------------------------------------------------------------------------------
// Program, classes and features.

Program program(Classes classes) { return new program_class(classes); }

// The copy is a new node, so it takes the current curr_lineno as its line number, not the line of
// the node it copies; the same holds for every copy in this file.
Program program_class::copy_Program() { return new program_class(classes->copy_list()); }

// The program has no fields of its own besides the list: for n = 0, the tag is at depth 0 and the
// list dumps from depth 2.
void program_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "program");
  classes->dump(stream, n + 2);
}

Class_ class_(Symbol name, Symbol parent, Features features, Symbol filename) {
  return new class__class(name, parent, features, filename);
}

// Copies only the class__class part, whatever class derives from it.
Class_ class__class::copy_Class_() {
  // Every Symbol goes through copy_Symbol and the feature list through copy_list, so no field of
  // the copy is the original's list node.
  return new class__class(copy_Symbol(name), copy_Symbol(parent), features->copy_list(),
                          copy_Symbol(filename));
}

// Fields print in the order of the constructor's arguments, so the filename comes last even though
// it is a plain Symbol.
void class__class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "class_");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, parent);
  features->dump(stream, n + 2);
  dump_Symbol(stream, n + 2, filename);
}

Feature method(Symbol name, Formals formals, Symbol return_type, Expression expr) {
  return new method_class(name, formals, return_type, expr);
}

Feature method_class::copy_Feature() {
  // The local makes the formals be copied before the body. C++ leaves the order in which
  // constructor arguments are evaluated unspecified, so without it either child could be copied
  // first.
  Formals formals_copy = formals->copy_list();
  return new method_class(copy_Symbol(name), formals_copy, copy_Symbol(return_type),
                          expr->copy_Expression());
}

// The body prints after the return type, so its lines are the last ones of the method.
void method_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "method");
  dump_Symbol(stream, n + 2, name);
  formals->dump(stream, n + 2);
  dump_Symbol(stream, n + 2, return_type);
  expr->dump(stream, n + 2);
}

Feature attr(Symbol name, Symbol type_decl, Expression init) {
  return new attr_class(name, type_decl, init);
}

Feature attr_class::copy_Feature() {
  // The initializer is copied even when it is the absent expression; the copy is then a new
  // no_expr node.
  return new attr_class(copy_Symbol(name), copy_Symbol(type_decl), init->copy_Expression());
}

void attr_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "attr");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
  // A missing initializer prints as a single no_expr tag line at n + 2.
  init->dump(stream, n + 2);
}

Formal formal(Symbol name, Symbol type_decl) { return new formal_class(name, type_decl); }

// A formal has only Symbol fields, so copying it builds no child nodes.
Formal formal_class::copy_Formal() {
  return new formal_class(copy_Symbol(name), copy_Symbol(type_decl));
}

void formal_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "formal");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
}

Case branch(Symbol name, Symbol type_decl, Expression expr) {
  return new branch_class(name, type_decl, expr);
}

Case branch_class::copy_Case() {
  // A branch records no type of its own, so its copy has nothing to carry beyond its three fields.
  return new branch_class(copy_Symbol(name), copy_Symbol(type_decl), expr->copy_Expression());
}

void branch_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "branch");
  dump_Symbol(stream, n + 2, name);
  dump_Symbol(stream, n + 2, type_decl);
  expr->dump(stream, n + 2);
}

// ---------------------------------------------------------------------------------------------
// Expressions with children.

Expression assign(Symbol name, Expression expr) { return new assign_class(name, expr); }

Expression assign_class::copy_Expression() {
  // The copy is built from the fields alone, so the static type that the analyzer records is not
  // passed on; a copy has no type until it is checked again.
  return new assign_class(copy_Symbol(name), expr->copy_Expression());
}

void assign_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "assign");
  // The assigned name prints before the value.
  dump_Symbol(stream, n + 2, name);
  expr->dump(stream, n + 2);
}

Expression static_dispatch(Expression expr, Symbol type_name, Symbol name, Expressions args) {
  return new static_dispatch_class(expr, type_name, name, args);
}

Expression static_dispatch_class::copy_Expression() {
  // The receiver is copied first; after it, the Symbols and the argument list are copied in an
  // unspecified order.
  Expression expr_copy = expr->copy_Expression();
  return new static_dispatch_class(expr_copy, copy_Symbol(type_name), copy_Symbol(name),
                                   args->copy_list());
}

void static_dispatch_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "static_dispatch");
  // The receiver prints first, then the type it is dispatched to, the method name and the
  // arguments.
  expr->dump(stream, n + 2);
  dump_Symbol(stream, n + 2, type_name);
  dump_Symbol(stream, n + 2, name);
  args->dump(stream, n + 2);
}

Expression dispatch(Expression expr, Symbol name, Expressions args) {
  return new dispatch_class(expr, name, args);
}

Expression dispatch_class::copy_Expression() {
  // As in static dispatch, the local pins the receiver's copy ahead of the argument list's.
  Expression expr_copy = expr->copy_Expression();
  return new dispatch_class(expr_copy, copy_Symbol(name), args->copy_list());
}

void dispatch_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "dispatch");
  expr->dump(stream, n + 2);
  dump_Symbol(stream, n + 2, name);
  args->dump(stream, n + 2);
}

Expression cond(Expression predicate, Expression then_expr, Expression else_expr) {
  return new cond_class(predicate, then_expr, else_expr);
}

Expression cond_class::copy_Expression() {
  // The two locals give the order predicate, then-branch, else-branch; the else copy is the only
  // child left in the argument list.
  Expression predicate_copy = predicate->copy_Expression();
  Expression then_copy = then_expr->copy_Expression();
  return new cond_class(predicate_copy, then_copy, else_expr->copy_Expression());
}

void cond_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "cond");
  // Children print in source order, each at n + 2.
  predicate->dump(stream, n + 2);
  then_expr->dump(stream, n + 2);
  else_expr->dump(stream, n + 2);
}

Expression loop(Expression predicate, Expression body) { return new loop_class(predicate, body); }

Expression loop_class::copy_Expression() {
  // The predicate is copied before the body.
  Expression predicate_copy = predicate->copy_Expression();
  return new loop_class(predicate_copy, body->copy_Expression());
}

void loop_class::dump(std::ostream& stream, int n) {
  // Printed through dump_binary, so the predicate's lines come before the body's.
  dump_binary(stream, n, "loop", predicate, body);
}

Expression typcase(Expression expr, Cases cases) { return new typcase_class(expr, cases); }

Expression typcase_class::copy_Expression() {
  // The scrutinee is copied before the branch list.
  Expression expr_copy = expr->copy_Expression();
  return new typcase_class(expr_copy, cases->copy_list());
}

void typcase_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "typcase");
  // The scrutinee prints before the branches, and each branch prints through its own dump.
  expr->dump(stream, n + 2);
  cases->dump(stream, n + 2);
}

Expression block(Expressions body) { return new block_class(body); }

// The whole expression list is copied through copy_list; a block has no other field.
Expression block_class::copy_Expression() { return new block_class(body->copy_list()); }

void block_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "block");
  body->dump(stream, n + 2);
}

Expression let(Symbol identifier, Symbol type_decl, Expression init, Expression body) {
  return new let_class(identifier, type_decl, init, body);
}

Expression let_class::copy_Expression() {
  // The local fixes the order: the initializer is copied before the body.
  Expression init_copy = init->copy_Expression();
  return new let_class(copy_Symbol(identifier), copy_Symbol(type_decl), init_copy,
                       body->copy_Expression());
}

void let_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "let");
  // identifier and type_decl print as Symbol lines, then init and body as subtrees; a let without
  // an initializer prints no_expr in its place.
  dump_Symbol(stream, n + 2, identifier);
  dump_Symbol(stream, n + 2, type_decl);
  init->dump(stream, n + 2);
  body->dump(stream, n + 2);
}

// ---------------------------------------------------------------------------------------------
// Operators.

Expression plus(Expression left, Expression right) { return new plus_class(left, right); }

Expression plus_class::copy_Expression() {
  // Each binary operator copies left before right through the same local, so a copy keeps the
  // operands in source order.
  Expression left_copy = left->copy_Expression();
  return new plus_class(left_copy, right->copy_Expression());
}

void plus_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "plus", left, right); }

Expression sub(Expression left, Expression right) { return new sub_class(left, right); }

Expression sub_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new sub_class(left_copy, right->copy_Expression());
}

void sub_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "sub", left, right); }

Expression mul(Expression left, Expression right) { return new mul_class(left, right); }

Expression mul_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new mul_class(left_copy, right->copy_Expression());
}

void mul_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "mul", left, right); }

Expression divide(Expression left, Expression right) { return new divide_class(left, right); }

Expression divide_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new divide_class(left_copy, right->copy_Expression());
}

void divide_class::dump(std::ostream& stream, int n) {
  dump_binary(stream, n, "divide", left, right);
}

Expression neg(Expression operand) { return new neg_class(operand); }

// A single operand leaves no order to fix.
Expression neg_class::copy_Expression() { return new neg_class(operand->copy_Expression()); }

void neg_class::dump(std::ostream& stream, int n) { dump_unary(stream, n, "neg", operand); }

Expression lt(Expression left, Expression right) { return new lt_class(left, right); }

Expression lt_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new lt_class(left_copy, right->copy_Expression());
}

void lt_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "lt", left, right); }

Expression eq(Expression left, Expression right) { return new eq_class(left, right); }

Expression eq_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new eq_class(left_copy, right->copy_Expression());
}

void eq_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "eq", left, right); }

Expression leq(Expression left, Expression right) { return new leq_class(left, right); }

Expression leq_class::copy_Expression() {
  // Same order as plus: left first, then right.
  Expression left_copy = left->copy_Expression();
  return new leq_class(left_copy, right->copy_Expression());
}

void leq_class::dump(std::ostream& stream, int n) { dump_binary(stream, n, "leq", left, right); }

Expression comp(Expression operand) { return new comp_class(operand); }

Expression comp_class::copy_Expression() { return new comp_class(operand->copy_Expression()); }

void comp_class::dump(std::ostream& stream, int n) { dump_unary(stream, n, "comp", operand); }

Expression isvoid(Expression operand) { return new isvoid_class(operand); }

Expression isvoid_class::copy_Expression() { return new isvoid_class(operand->copy_Expression()); }

void isvoid_class::dump(std::ostream& stream, int n) { dump_unary(stream, n, "isvoid", operand); }

// ---------------------------------------------------------------------------------------------
// Leaves.

Expression int_const(Symbol literal) { return new int_const_class(literal); }

// The literal keeps its digits, and copying it builds no child node.
Expression int_const_class::copy_Expression() { return new int_const_class(copy_Symbol(literal)); }

void int_const_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "int_const");
  dump_Symbol(stream, n + 2, literal);
}

Expression bool_const(int value) { return new bool_const_class(value); }

// The integer is copied as it is, so a true value built from 5 stays 5 in the copy rather than
// becoming 1.
Expression bool_const_class::copy_Expression() { return new bool_const_class(value); }

void bool_const_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "bool_const");
  // The value prints as the raw integer, not as a word: a node built with 5 prints 5 and one built
  // with 0 prints 0.
  stream << pad(n + 2) << value << "\n";
}

Expression string_const(Symbol literal) { return new string_const_class(literal); }

Expression string_const_class::copy_Expression() {
  return new string_const_class(copy_Symbol(literal));
}

// The text is written raw: a newline inside it splits the line.
void string_const_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "string_const");
  dump_Symbol(stream, n + 2, literal);
}

Expression new_(Symbol type_name) { return new new__class(type_name); }

// The class name is the only field, and it goes through copy_Symbol like every other Symbol here.
Expression new__class::copy_Expression() { return new new__class(copy_Symbol(type_name)); }

void new__class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "new_");
  dump_Symbol(stream, n + 2, type_name);
}

// Each call builds a new node, so two absent expressions are never the same object.
Expression no_expr() { return new no_expr_class(); }

// A new absent node, whose no_code still answers 1.
Expression no_expr_class::copy_Expression() { return new no_expr_class(); }

// Only the tag line is written, because the node has no fields.
void no_expr_class::dump(std::ostream& stream, int n) { dump_tag(stream, n, "no_expr"); }

Expression object(Symbol name) { return new object_class(name); }

// A name reference copies only its Symbol.
Expression object_class::copy_Expression() { return new object_class(copy_Symbol(name)); }

void object_class::dump(std::ostream& stream, int n) {
  dump_tag(stream, n, "object");
  // The name prints as a single Symbol line at n + 2.
  dump_Symbol(stream, n + 2, name);
}
