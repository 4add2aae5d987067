// The node classes of the Vorn syntax tree and their constructor functions.
//
// Six abstract phylum classes (Program, Class_, Feature, Formal, Expression, Case) each have a
// handle type, a pointer to the class, and the concrete node classes derive from them. Trees are
// built bottom-up with the constructor functions at the end of this file; every node takes the
// current curr_lineno as its line number. Fields are public: the analyzer and the generator read
// them directly.
//
// The virtual operations of the analyzer (semant, tc, add_to_table, install_formal) and of the
// generator (cgen, layout_feature, code_method, calc_temps, code) are declared here and defined in
// semant/semant.cc and cgen/cgen.cc respectively. The tree itself defines copying, the accessors,
// no_code, the plain dumps (vorn-tree.cc) and the typed dumps (dumptype.cc).
#pragma once

#include <iosfwd>

#include "tables/stringtab.h"
#include "tree/tree.h"

// Types of the later phases that their operations receive.
class Environment;
class CgenNode;
class CgenEnvClassLevel;
class CgenEnvironment;
class CalcTemp;

class Program_class;
class Class__class;
class Feature_class;
class Formal_class;
class Expression_class;
class Case_class;

using Program = Program_class*;
using Class_ = Class__class*;
using Feature = Feature_class*;
using Formal = Formal_class*;
using Expression = Expression_class*;
using Case = Case_class*;

using Classes = list_node<Class_>*;
using Features = list_node<Feature>*;
using Formals = list_node<Formal>*;
using Expressions = list_node<Expression>*;
using Cases = list_node<Case>*;

// ---------------------------------------------------------------------------------------------
// Phylum classes. The order of the virtual operations in each class is fixed.

class Program_class : public tree_node {
 public:
  tree_node* copy() override { return copy_Program(); }
  virtual Program copy_Program() = 0;
  virtual void semant() = 0;
  virtual void cgen(std::ostream& os) = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;
};

class Class__class : public tree_node {
 public:
  tree_node* copy() override { return copy_Class_(); }
  virtual Class_ copy_Class_() = 0;
  virtual Symbol get_name() = 0;
  virtual Symbol get_parent() = 0;
  virtual Features get_features() = 0;
  virtual Symbol get_filename() = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;
};

class Feature_class : public tree_node {
 public:
  tree_node* copy() override { return copy_Feature(); }
  virtual Feature copy_Feature() = 0;
  virtual Symbol get_name() = 0;
  virtual void tc(Environment* env) = 0;
  virtual void add_to_table(Environment* env) = 0;
  virtual void layout_feature(CgenNode* node) = 0;
  virtual void code_method(std::ostream& s, CgenEnvClassLevel* env) = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;
};

class Formal_class : public tree_node {
 public:
  tree_node* copy() override { return copy_Formal(); }
  virtual Formal copy_Formal() = 0;
  virtual Symbol get_type_decl() = 0;
  virtual Symbol get_name() = 0;
  virtual void install_formal(Environment* env) = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;
};

class Case_class : public tree_node {
 public:
  tree_node* copy() override { return copy_Case(); }
  virtual Case copy_Case() = 0;
  virtual Symbol get_name() = 0;
  virtual Symbol get_type_decl() = 0;
  virtual Expression get_expr() = 0;
  virtual Symbol tc(Environment* env) = 0;
  virtual CalcTemp* calc_temps(CalcTemp* ct) = 0;
  virtual void code(std::ostream& s, CgenEnvironment* env, int exit_label,
                    const char* value_reg) = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;
};

class Expression_class : public tree_node {
 public:
  // The static type, recorded by the analyzer; null until then. A Symbol kept in 32 bits, so
  // that it fits beside the line number (tables/stringtab.h).
  vorn::tables::PackedSymbol type;

  tree_node* copy() override { return copy_Expression(); }
  virtual Expression copy_Expression() = 0;
  // Type-checks the expression, records its type and returns it.
  virtual Symbol tc(Environment* env) = 0;
  virtual CalcTemp* calc_temps(CalcTemp* ct) = 0;
  // True only for the absent expression.
  virtual int no_code() { return 0; }
  // Writes the code of the expression, preferring target; returns the register holding the value.
  virtual const char* code(std::ostream& s, CgenEnvironment* env, const char* target) = 0;
  virtual void dump_with_types(std::ostream& stream, int n) = 0;

  Symbol get_type() const { return type; }
  Expression set_type(Symbol s) {
    type = s;
    return this;
  }
  static_assert(sizeof(vorn::tables::PackedSymbol) == 4,
                "the type fits in the padding of tree_node");
  // Writes ": {type}", or ": _no_type" while there is none, at depth n.
  void dump_type(std::ostream& stream, int n);
};

// ---------------------------------------------------------------------------------------------
// Program, classes and features.

class program_class : public Program_class {
 public:
  Classes classes;

  explicit program_class(Classes a1) : classes(a1) {}

  Program copy_Program() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  void semant() override;
  void cgen(std::ostream& os) override;
};

class class__class : public Class__class {
 public:
  Symbol name;
  Symbol parent;
  Features features;
  Symbol filename;

  class__class(Symbol a1, Symbol a2, Features a3, Symbol a4)
      : name(a1), parent(a2), features(a3), filename(a4) {}

  Class_ copy_Class_() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol get_name() override { return name; }
  Symbol get_parent() override { return parent; }
  Features get_features() override { return features; }
  Symbol get_filename() override { return filename; }
};

class method_class : public Feature_class {
 public:
  Symbol name;
  Formals formals;
  Symbol return_type;
  Expression expr;

  method_class(Symbol a1, Formals a2, Symbol a3, Expression a4)
      : name(a1), formals(a2), return_type(a3), expr(a4) {}

  Feature copy_Feature() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol get_name() override { return name; }
  Formals get_formals() const { return formals; }
  Symbol get_return_type() const { return return_type; }
  int num_formals() const { return formals->len(); }
  Formal sel_formal(int i) const { return formals->nth(i); }

  void tc(Environment* env) override;
  void add_to_table(Environment* env) override;

  void layout_feature(CgenNode* node) override;
  void code_method(std::ostream& s, CgenEnvClassLevel* env) override;
  // The number of temporaries that the body needs.
  int calc_temps();
};

class attr_class : public Feature_class {
 public:
  Symbol name;
  Symbol type_decl;
  Expression init;

  attr_class(Symbol a1, Symbol a2, Expression a3) : name(a1), type_decl(a2), init(a3) {}

  Feature copy_Feature() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol get_name() override { return name; }
  Symbol get_type_decl() const { return type_decl; }

  void tc(Environment* env) override;
  void add_to_table(Environment* env) override;

  void layout_feature(CgenNode* node) override;
  void code_method(std::ostream& s, CgenEnvClassLevel* env) override;
  // Counts the initializer's temporaries into ct.
  CalcTemp* calc_temps(CalcTemp* ct);
  // Writes the code that initializes this attribute of self.
  void code_init(std::ostream& s, CgenEnvironment* env);
};

class formal_class : public Formal_class {
 public:
  Symbol name;
  Symbol type_decl;

  formal_class(Symbol a1, Symbol a2) : name(a1), type_decl(a2) {}

  Formal copy_Formal() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol get_type_decl() override { return type_decl; }
  Symbol get_name() override { return name; }

  void install_formal(Environment* env) override;
};

class branch_class : public Case_class {
 public:
  Symbol name;
  Symbol type_decl;
  Expression expr;

  branch_class(Symbol a1, Symbol a2, Expression a3) : name(a1), type_decl(a2), expr(a3) {}

  Case copy_Case() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol get_name() override { return name; }
  Symbol get_type_decl() override { return type_decl; }
  Expression get_expr() override { return expr; }

  // A branch records no type of its own: it has the type of its body.
  Symbol tc(Environment* env) override { return expr->tc(env); }

  CalcTemp* calc_temps(CalcTemp* ct) override;
  void code(std::ostream& s, CgenEnvironment* env, int exit_label,
            const char* value_reg) override;
};

// ---------------------------------------------------------------------------------------------
// Expressions. Each class declares, after copying and the dumps, the analyzer's tc and the
// generator's calc_temps and code.

class assign_class : public Expression_class {
 public:
  Symbol name;
  Expression expr;

  assign_class(Symbol a1, Expression a2) : name(a1), expr(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class static_dispatch_class : public Expression_class {
 public:
  Expression expr;
  Symbol type_name;
  Symbol name;
  Expressions args;

  static_dispatch_class(Expression a1, Symbol a2, Symbol a3, Expressions a4)
      : expr(a1), type_name(a2), name(a3), args(a4) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class dispatch_class : public Expression_class {
 public:
  Expression expr;
  Symbol name;
  Expressions args;

  dispatch_class(Expression a1, Symbol a2, Expressions a3) : expr(a1), name(a2), args(a3) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class cond_class : public Expression_class {
 public:
  Expression predicate;
  Expression then_expr;
  Expression else_expr;

  cond_class(Expression a1, Expression a2, Expression a3)
      : predicate(a1), then_expr(a2), else_expr(a3) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class loop_class : public Expression_class {
 public:
  Expression predicate;
  Expression body;

  loop_class(Expression a1, Expression a2) : predicate(a1), body(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class typcase_class : public Expression_class {
 public:
  Expression expr;
  Cases cases;

  typcase_class(Expression a1, Cases a2) : expr(a1), cases(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class block_class : public Expression_class {
 public:
  Expressions body;

  explicit block_class(Expressions a1) : body(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class let_class : public Expression_class {
 public:
  Symbol identifier;
  Symbol type_decl;
  Expression init;
  Expression body;

  let_class(Symbol a1, Symbol a2, Expression a3, Expression a4)
      : identifier(a1), type_decl(a2), init(a3), body(a4) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class plus_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  plus_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class sub_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  sub_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class mul_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  mul_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class divide_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  divide_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class neg_class : public Expression_class {
 public:
  Expression operand;

  explicit neg_class(Expression a1) : operand(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class lt_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  lt_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class eq_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  eq_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class leq_class : public Expression_class {
 public:
  Expression left;
  Expression right;

  leq_class(Expression a1, Expression a2) : left(a1), right(a2) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class comp_class : public Expression_class {
 public:
  Expression operand;

  explicit comp_class(Expression a1) : operand(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class int_const_class : public Expression_class {
 public:
  Symbol literal;  // the digits as written, interned in inttable

  explicit int_const_class(Symbol a1) : literal(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class bool_const_class : public Expression_class {
 public:
  int value;  // 0 for false, anything else for true

  explicit bool_const_class(int a1) : value(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class string_const_class : public Expression_class {
 public:
  Symbol literal;  // the text after escape processing, interned in stringtable

  explicit string_const_class(Symbol a1) : literal(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class new__class : public Expression_class {
 public:
  Symbol type_name;

  explicit new__class(Symbol a1) : type_name(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class isvoid_class : public Expression_class {
 public:
  Expression operand;

  explicit isvoid_class(Expression a1) : operand(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

// The absent expression: a missing initializer or body.
class no_expr_class : public Expression_class {
 public:
  no_expr_class() = default;

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  int no_code() override { return 1; }

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

class object_class : public Expression_class {
 public:
  Symbol name;

  explicit object_class(Symbol a1) : name(a1) {}

  Expression copy_Expression() override;
  void dump(std::ostream& stream, int n) override;
  void dump_with_types(std::ostream& stream, int n) override;

  Symbol tc(Environment* env) override;
  CalcTemp* calc_temps(CalcTemp* ct) override;
  const char* code(std::ostream& s, CgenEnvironment* env, const char* target) override;
};

// ---------------------------------------------------------------------------------------------
// Constructor functions. Each builds one node from its arguments, shared and not copied.

Classes nil_Classes();
Classes single_Classes(Class_ element);
Classes append_Classes(Classes front, Classes back);
Features nil_Features();
Features single_Features(Feature element);
Features append_Features(Features front, Features back);
Formals nil_Formals();
Formals single_Formals(Formal element);
Formals append_Formals(Formals front, Formals back);
Expressions nil_Expressions();
Expressions single_Expressions(Expression element);
Expressions append_Expressions(Expressions front, Expressions back);
Cases nil_Cases();
Cases single_Cases(Case element);
Cases append_Cases(Cases front, Cases back);

Program program(Classes classes);
Class_ class_(Symbol name, Symbol parent, Features features, Symbol filename);
Feature method(Symbol name, Formals formals, Symbol return_type, Expression expr);
Feature attr(Symbol name, Symbol type_decl, Expression init);
Formal formal(Symbol name, Symbol type_decl);
Case branch(Symbol name, Symbol type_decl, Expression expr);
Expression assign(Symbol name, Expression expr);
Expression static_dispatch(Expression expr, Symbol type_name, Symbol name, Expressions args);
Expression dispatch(Expression expr, Symbol name, Expressions args);
Expression cond(Expression predicate, Expression then_expr, Expression else_expr);
Expression loop(Expression predicate, Expression body);
Expression typcase(Expression expr, Cases cases);
Expression block(Expressions body);
Expression let(Symbol identifier, Symbol type_decl, Expression init, Expression body);
Expression plus(Expression left, Expression right);
Expression sub(Expression left, Expression right);
Expression mul(Expression left, Expression right);
Expression divide(Expression left, Expression right);
Expression neg(Expression operand);
Expression lt(Expression left, Expression right);
Expression eq(Expression left, Expression right);
Expression leq(Expression left, Expression right);
Expression comp(Expression operand);
Expression int_const(Symbol literal);
Expression bool_const(int value);
Expression string_const(Symbol literal);
Expression new_(Symbol type_name);
Expression isvoid(Expression operand);
Expression no_expr();
Expression object(Symbol name);

// ---------------------------------------------------------------------------------------------
// Walking expressions, and the features of a class with the memory ahead of the walk.

namespace vorn::tree {

// Calls visit on each expression directly inside e, in the order of the source: a dispatch's
// receiver then its arguments, a let's initializer (no_expr when it has none) then its body, a
// case's scrutinee then each branch's expression, an if's predicate and branches, a loop's
// predicate and body, a block's expressions, an assignment's value, an operation's operands.
// Names, constants, new and no_expr have none.
template <class Visit>
void for_each_subexpression(Expression e, Visit&& visit) {
  if (auto* x = dynamic_cast<assign_class*>(e)) return visit(x->expr);
  if (auto* x = dynamic_cast<dispatch_class*>(e)) {
    visit(x->expr);
    return for_each_element(x->args, visit);
  }
  if (auto* x = dynamic_cast<static_dispatch_class*>(e)) {
    visit(x->expr);
    return for_each_element(x->args, visit);
  }
  if (auto* x = dynamic_cast<let_class*>(e)) return visit(x->init), visit(x->body);
  if (auto* x = dynamic_cast<typcase_class*>(e)) {
    visit(x->expr);
    return for_each_element(x->cases, [&visit](Case c) { visit(c->get_expr()); });
  }
  if (auto* x = dynamic_cast<cond_class*>(e))
    return visit(x->predicate), visit(x->then_expr), visit(x->else_expr);
  if (auto* x = dynamic_cast<loop_class*>(e)) return visit(x->predicate), visit(x->body);
  if (auto* x = dynamic_cast<block_class*>(e)) return for_each_element(x->body, visit);
  if (auto* x = dynamic_cast<plus_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<sub_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<mul_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<divide_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<lt_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<eq_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<leq_class*>(e)) return visit(x->left), visit(x->right);
  if (auto* x = dynamic_cast<neg_class*>(e)) return visit(x->operand);
  if (auto* x = dynamic_cast<comp_class*>(e)) return visit(x->operand);
  if (auto* x = dynamic_cast<isvoid_class*>(e)) return visit(x->operand);
}

// Asks the processor to start loading the bytes before `node` up to the end of node, from just
// after `previous` (a node built earlier) or, without one, a few kilobytes. Nodes live in
// permanent memory in the order they were built, and the parser builds a feature after its
// body: between the previous feature and a feature lie the feature's own nodes. A hint only:
// nothing that a walk sees changes.
inline void prefetch_nodes_up_to(const void* previous, const void* node) {
  constexpr long default_span = 4096;
  constexpr long longest_span = 64 * 1024;
  const char* end = static_cast<const char*>(node) + 64;
  const char* begin = static_cast<const char*>(previous);
  if (begin == nullptr || begin >= end || end - begin > longest_span) begin = end - default_span;
  for (const char* p = begin; p < end; p += 64) __builtin_prefetch(p);
}

// Calls visit on each feature of features in order, asking for the nodes of each feature while
// the one before it is visited.
template <class Visit>
void for_each_feature_ahead(Features features, Visit visit) {
  Feature pending = nullptr;
  for_each_element(features, [&](Feature f) {
    prefetch_nodes_up_to(pending, f);
    if (pending != nullptr) visit(pending);
    pending = f;
  });
  if (pending != nullptr) visit(pending);
}

}  // namespace vorn::tree
