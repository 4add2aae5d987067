// The semantic analyzer: class table, inheritance tree, feature tables, typing environments and
// the type rule of every expression.
//
// The analysis is a fixed sequence of passes run by the ClassTable constructor; every error is one
// counted report line, and the analysis goes on after it with a substitute type. Walks that can go
// as deep as the input (inheritance chains, nested expressions) keep their own stacks on the heap
// instead of recursing, so no input can exhaust the machine stack here.
#include "semant/semant.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <new>
#include <vector>

#include "driver/handle_flags.h"
#include "semant/explain.h"
#include "tables/predefined_names.h"
#include "tables/stringtab_functions.h"

using vorn::tables::PhaseMemory;
using vorn::tables::make_permanent;
using vorn::tables::permanent_allocate;

using vorn::tree::elements_of;
using vorn::tree::for_each_element;
using vorn::tree::for_each_feature_ahead;
using vorn::tree::list_index_out_of_range;
using vorn::tree::make_list;
using vorn::tree::walk_elements;

// The explanations of the reports (semant/explain.h), made right after each report.
using namespace vorn::semant;

namespace {

[[noreturn]] void exit_with(int status) { std::exit(status); }

}  // namespace

SemantHaltHandler vorn::semant::semant_halt_handler = exit_with;

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers.

// Writes a progress line of the analysis when tracing is on.
void trace(const char* step) {
  if (semant_debug) std::cerr << step << std::endl;
}

// Visits top and every class below it, depth first, each class before its subclasses and the
// subclasses in installation order.
template <class Visit>
void walk_tree(InheritanceNode* top, Visit visit) {
  std::vector<InheritanceNode*> pending{top};
  while (!pending.empty()) {
    InheritanceNode* nd = pending.back();
    pending.pop_back();
    visit(nd);
    size_t first_child = pending.size();
    for (List<InheritanceNode>* c = nd->children; c != nullptr; c = c->tl())
      pending.push_back(c->hd());
    std::reverse(pending.begin() + first_child, pending.end());
  }
}

// Records type as the static type of e and returns it.
Symbol record(Expression e, Symbol type) {
  e->set_type(type);
  return type;
}

// The basic classes whose values may only be compared with values of the same class.
bool is_basic_value_type(Symbol type) { return type == Int || type == Bool || type == Str; }

// Runs the expression rules on a stack of frames kept on the heap, so that the depth of an
// expression costs no machine stack. A rule (an expression class's tc) runs in steps: each call
// does the work of one stage and then either asks for one sub-expression to be checked before its
// next stage, or records the node's type and returns it.
class ExpressionChecker {
 public:
  // Checks e and everything below it in env; returns the type recorded for e.
  Symbol check(Expression e, Environment* env);
  // True when this call of e's rule is a step run by the checker, rather than a request from
  // outside to check e.
  bool in_step(Expression e) const { return stepping == e; }
  // The number of sub-expressions the current rule has asked for so far.
  int stage() const { return frames.back().stage; }
  // Asks for e to be checked before the current rule's next step. Returns no type.
  Symbol descend(Expression e) {
    requested = e;
    return nullptr;
  }
  // For rules that check their sub-expressions one after the other with nothing in between: the
  // expressions of first, then the elements of rest. True once all of them have been checked;
  // otherwise asks for the next one.
  bool all_checked(std::initializer_list<Expression> first, Expressions rest = nullptr);
  // The same for rules with one or two fixed sub-expressions, which need no list of them.
  bool all_checked(Expression first) {
    if (stage() != 0) return true;
    descend(first);
    return false;
  }
  bool all_checked(Expression first, Expression second) {
    int at = stage();
    if (at >= 2) return true;
    descend(at == 0 ? first : second);
    return false;
  }
  // The sub-expressions that all_checked has checked for the current rule, in order; valid until
  // the rule returns.
  const Expression* checked() const { return listed.data() + frames.back().first_listed; }
  size_t checked_count() const { return listed.size() - frames.back().first_listed; }
  // The branches of cases, collected once for the current rule; valid until the rule returns.
  struct Branches {
    const Case* first;
    size_t count;
    size_t size() const { return count; }
    Case operator[](size_t i) const { return first[i]; }
  };
  Branches branches(Cases cases);
  // Appends the let and case variables in scope for the expression being checked to `locals`,
  // outermost first: those of the lets whose body and the branches whose body is being checked.
  void open_bindings(std::vector<std::pair<Symbol, Symbol>>& locals) const;

 private:
  struct Frame {
    explicit Frame(Expression e) : node(e) {}

    Expression node;
    int stage = 0;
    bool listed = false;       // whether the rule's sub-expressions are collected,
    size_t first_listed = 0;   // from here in `listed`
    bool cased = false;        // whether the rule's branches are collected,
    size_t first_case = 0;     // from here in `cases`
  };

  // Ends the frame on top, with what it collected.
  void pop_frame();

  std::vector<Frame> frames;
  // The sub-expressions collected by all_checked and the branches collected by branches(), for
  // every frame that collected any, in the order of the frames.
  std::vector<Expression> listed;
  std::vector<Case> cases;
  Expression stepping = nullptr;
  Expression requested = nullptr;
};

ExpressionChecker checker;

// The feature being type-checked, for the explanations of reports.
Feature checked_feature = nullptr;

// What the expression being checked sees beside its class's attributes.
Scope scope_here() {
  Scope scope;
  scope.feature = checked_feature;
  checker.open_bindings(scope.locals);
  return scope;
}

Symbol ExpressionChecker::check(Expression e, Environment* env) {
  size_t base = frames.size();
  frames.emplace_back(e);
  Symbol type = nullptr;
  while (frames.size() > base) {
    size_t top = frames.size() - 1;
    requested = nullptr;
    stepping = frames[top].node;
    type = stepping->tc(env);
    stepping = nullptr;
    if (requested == nullptr) {
      pop_frame();
      continue;
    }
    frames[top].stage++;
    frames.emplace_back(requested);
  }
  return type;
}

void ExpressionChecker::pop_frame() {
  Frame& frame = frames.back();
  if (frame.listed) listed.resize(frame.first_listed);
  if (frame.cased) cases.resize(frame.first_case);
  frames.pop_back();
}

bool ExpressionChecker::all_checked(std::initializer_list<Expression> first, Expressions rest) {
  Frame& frame = frames.back();
  if (!frame.listed) {
    frame.first_listed = listed.size();
    listed.insert(listed.end(), first);
    if (rest != nullptr) for_each_element(rest, [this](Expression e) { listed.push_back(e); });
    frame.listed = true;
  }
  size_t stage = static_cast<size_t>(frame.stage);
  if (stage >= listed.size() - frame.first_listed) return true;
  descend(listed[frame.first_listed + stage]);
  return false;
}

// A frame's stage counts the sub-expressions it asked for: a let checks its body at stage 2, and
// a case the body of branch k at stage k + 2.
void ExpressionChecker::open_bindings(std::vector<std::pair<Symbol, Symbol>>& locals) const {
  for (const Frame& frame : frames) {
    if (frame.stage < 2) continue;
    if (auto* l = dynamic_cast<let_class*>(frame.node)) {
      if (l->identifier != self) locals.emplace_back(l->identifier, l->type_decl);
    } else if (frame.cased) {
      Case b = cases[frame.first_case + static_cast<size_t>(frame.stage) - 2];
      locals.emplace_back(b->get_name(), b->get_type_decl());
    }
  }
}

ExpressionChecker::Branches ExpressionChecker::branches(Cases branch_list) {
  Frame& frame = frames.back();
  if (!frame.cased) {
    frame.first_case = cases.size();
    for_each_element(branch_list, [this](Case c) { cases.push_back(c); });
    frame.cased = true;
  }
  return Branches{cases.data() + frame.first_case, cases.size() - frame.first_case};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The class table.

ClassTable::ClassTable(Classes classes) : error_stream(&std::cerr) {
  enterscope();
  if (!check_hierarchy(classes)) return;
  analyze_features();
}

ClassTable::~ClassTable() {
  for (List<InheritanceNode>* l = nodes; l != nullptr; l = l->tl())
    if (l->hd()->env != nullptr) l->hd()->env->~Environment();
}

bool ClassTable::check_hierarchy(Classes classes) {
  install_basic_classes();
  trace("Installed basic classes.");
  install_classes(classes);
  if (semant_debug) {
    trace("Installed user-defined classes");
    dump();
  }
  check_improper_inheritance();
  trace("Checked for simple inheritance errors.");
  if (error_count != 0) return false;
  build_inheritance_tree();
  trace("Built inheritance tree.");
  root()->mark_reachable();
  trace("Marked reachable classes.");
  check_for_cycles();
  trace("Checked for cycles.");
  if (error_count != 0) return false;
  number_classes();
  return true;
}

void ClassTable::analyze_features() {
  build_feature_tables();
  trace("Built feature tables.");
  check_main();
  trace("Checked Main class and method.");
  root()->type_check_features();
}

void ClassTable::bind_internal_class(Symbol name, Inheritable inheritable_status,
                                     Symbol filename) {
  Class_ c = class_(name, No_class, nil_Features(), filename);
  addid(name, new InheritanceNode(c, inheritable_status, BasicClass));
}

void ClassTable::install_basic_class(Symbol name, Symbol parent, Features features,
                                     Inheritable inheritable_status, Symbol filename) {
  Class_ c = class_(name, parent, features, filename);
  install_class(new InheritanceNode(c, inheritable_status, BasicClass));
}

namespace {

// A feature list in the shape the parser gives it.
Features feature_list(std::initializer_list<Feature> features) {
  return make_list<Feature>(features.begin(), static_cast<int>(features.size()));
}

Formals formal_list(std::initializer_list<Formal> formals) {
  return make_list<Formal>(formals.begin(), static_cast<int>(formals.size()));
}

// A method of a basic class: its code is in the runtime, so its body is empty.
Feature basic_method(Symbol name, std::initializer_list<Formal> formals, Symbol return_type) {
  return method(name, formal_list(formals), return_type, no_expr());
}

Feature basic_attr(Symbol name, Symbol type) { return attr(name, type, no_expr()); }

}  // namespace

void ClassTable::install_basic_classes() {
  curr_lineno = 0;
  Symbol filename = stringtable.add_string("<basic class>");
  bind_internal_class(No_class, InheritAllowed, filename);
  bind_internal_class(SELF_TYPE, InheritForbidden, filename);
  bind_internal_class(prim_slot, InheritForbidden, filename);

  install_basic_class(Object, No_class,
                      feature_list({basic_method(vorn_abort, {}, Object),
                                    basic_method(type_name, {}, Str),
                                    basic_method(copy, {}, SELF_TYPE)}),
                      InheritAllowed, filename);
  install_basic_class(IO, Object,
                      feature_list({basic_method(out_string, {formal(arg, Str)}, SELF_TYPE),
                                    basic_method(out_int, {formal(arg, Int)}, SELF_TYPE),
                                    basic_method(in_string, {}, Str),
                                    basic_method(in_int, {}, Int)}),
                      InheritAllowed, filename);
  install_basic_class(Int, Object, feature_list({basic_attr(val, prim_slot)}), InheritForbidden,
                      filename);
  install_basic_class(Bool, Object, feature_list({basic_attr(val, prim_slot)}), InheritForbidden,
                      filename);
  install_basic_class(Str, Object,
                      feature_list({basic_attr(val, Int), basic_attr(str_field, prim_slot),
                                    basic_method(length, {}, Int),
                                    basic_method(concat, {formal(arg, Str)}, Str),
                                    basic_method(substr, {formal(arg, Int), formal(arg2, Int)},
                                                 Str)}),
                      InheritForbidden, filename);
}

void ClassTable::install_class(InheritanceNode* nd) {
  Symbol name = nd->get_name();
  InheritanceNode* earlier = find_class(name);
  if (earlier == nullptr) {
    nodes = make_permanent<List<InheritanceNode>>(nd, nodes);
    addid(name, nd);
    return;
  }
  if (earlier->basicness == UserClass) {
    semant_error(nd) << "Class " << name << " was previously defined." << std::endl;
    explain_class_defined_twice(nd, earlier);
  } else {
    semant_error(nd) << "Redefinition of basic class " << name << "." << std::endl;
    explain_basic_class_redefined(nd);
  }
}

void ClassTable::install_classes(Classes classes) {
  for (Class_ c : elements_of(classes))
    install_class(new InheritanceNode(c, InheritAllowed, UserClass));
}

void ClassTable::check_improper_inheritance() {
  for (List<InheritanceNode>* l = nodes; l != nullptr; l = l->tl()) {
    InheritanceNode* nd = l->hd();
    Symbol parent = nd->get_parent();
    InheritanceNode* parent_node = find_class(parent);
    if (parent_node == nullptr) {
      semant_error(nd) << "Class " << nd->get_name() << " inherits from an undefined class "
                       << parent << "." << std::endl;
      explain_undefined_parent(this, nd);
    } else if (parent_node->inheritable == InheritForbidden) {
      semant_error(nd) << "Class " << nd->get_name() << " cannot inherit class " << parent << "."
                       << std::endl;
      explain_forbidden_parent(nd);
    }
  }
}

void ClassTable::build_inheritance_tree() {
  for (List<InheritanceNode>* l = nodes; l != nullptr; l = l->tl()) set_relations(l->hd());
}

void ClassTable::set_relations(InheritanceNode* nd) {
  InheritanceNode* parent_node = find_class(nd->get_parent());
  nd->set_parentnd(parent_node);
  parent_node->add_child(nd);
}

void ClassTable::check_for_cycles() {
  for (List<InheritanceNode>* l = nodes; l != nullptr; l = l->tl()) {
    InheritanceNode* nd = l->hd();
    if (nd->reachability == Reached) continue;
    semant_error(nd) << "Class " << nd->get_name() << ", or an ancestor of " << nd->get_name()
                     << ", is involved in an inheritance cycle." << std::endl;
    explain_inheritance_cycle(this, nd);
  }
}

void ClassTable::build_feature_tables() {
  root()->init_env(this);
  root()->build_feature_tables();
}

void ClassTable::check_main() {
  InheritanceNode* main_class = find_class(Main);
  if (main_class == nullptr) {
    semant_error() << "Class Main is not defined." << std::endl;
    explain_no_main_class(this);
    return;
  }
  main_class->check_main_method();
}

InheritanceNode* ClassTable::find_class(Symbol name) const { return probe(name); }

void ClassTable::number_classes() {
  std::vector<std::pair<InheritanceNode*, List<InheritanceNode>*>> pending{
      {root(), root()->children}};
  int next = 0;
  root()->preorder = next++;
  while (!pending.empty()) {
    auto& [nd, rest] = pending.back();
    if (rest == nullptr) {
      nd->last_descendant = next - 1;
      pending.pop_back();
      continue;
    }
    InheritanceNode* child = rest->hd();
    rest = rest->tl();
    child->preorder = next++;
    pending.emplace_back(child, child->children);
  }
}

InheritanceNode* ClassTable::root() { return find_class(Object); }

std::ostream& ClassTable::semant_error() {
  error_count++;
  return *error_stream;
}

std::ostream& ClassTable::semant_error(Symbol filename, tree_node* t) {
  *error_stream << filename << ":" << t->get_line_number() << ": ";
  return semant_error();
}

std::ostream& ClassTable::semant_error(Class_ c) { return semant_error(c->get_filename(), c); }

// ---------------------------------------------------------------------------------------------
// Classes in the inheritance tree.

InheritanceNode::InheritanceNode(Class_ c, Inheritable inheritable_status,
                                 Basicness basic_status)
    : class__class(c->get_name(), c->get_parent(), c->get_features(), c->get_filename()),
      inheritable(inheritable_status),
      basicness(basic_status) {
  set(c);
}

void InheritanceNode::set_parentnd(InheritanceNode* p) {
  // __null is NULL as g++ spells it: the assertion report shows the conditions in this form.
  assert(parentnd == __null);
  assert(p != __null);
  parentnd = p;
}

void InheritanceNode::add_child(InheritanceNode* child) {
  children = make_permanent<List<InheritanceNode>>(child, children);
}

void InheritanceNode::mark_reachable() {
  walk_tree(this, [](InheritanceNode* nd) { nd->reachability = Reached; });
}

void InheritanceNode::init_env(ClassTable* ct) { env = make_permanent<Environment>(ct, this); }

void InheritanceNode::build_feature_tables() {
  walk_tree(this, [](InheritanceNode* nd) {
    for_each_element(nd->get_features(), [nd](Feature f) { f->add_to_table(nd->env); });
    for (List<InheritanceNode>* c = nd->children; c != nullptr; c = c->tl())
      c->hd()->env = nd->env->clone_Environment(c->hd());
  });
}

void InheritanceNode::type_check_features() {
  walk_tree(this, [](InheritanceNode* nd) {
    if (semant_debug) std::cerr << "Type checking class " << nd->get_name() << std::endl;
    for_each_feature_ahead(nd->get_features(), [nd](Feature f) { f->tc(nd->env); });
  });
}

void InheritanceNode::check_main_method() {
  ClassTable* table = env->class_table;
  if (env->method_probe(main_meth) == nullptr) {
    table->semant_error(this) << "No 'main' method in class Main." << std::endl;
    explain_no_main_method(this);
    return;
  }
  if (env->method_lookup(main_meth)->get_formals()->len() != 0) {
    table->semant_error(this) << "'main' method in class Main should have no arguments."
                              << std::endl;
    explain_main_with_arguments(this);
  }
}

// ---------------------------------------------------------------------------------------------
// Environments.

Environment::Environment(ClassTable* table, InheritanceNode* node)
    : class_table(table), self_class(node) {
  method_table.enterscope();
  var_table.enterscope();
  var_add(self, SELF_TYPE);
}

namespace {

// The environment of node's parent, whose tables a subclass's are made from.
const Environment* parent_environment(InheritanceNode* node) {
  InheritanceNode* parent = node != nullptr ? node->get_parentnd() : nullptr;
  return parent != nullptr ? parent->env : nullptr;
}

}  // namespace

Environment::Environment(SymbolTable<Symbol, method_class> methods,
                         SymbolTable<Symbol, Entry> vars, ClassTable* table,
                         InheritanceNode* node)
    : Environment(methods, vars, table, node, parent_environment(node)) {}

Environment::Environment(SymbolTable<Symbol, method_class> methods,
                         SymbolTable<Symbol, Entry> vars, ClassTable* table,
                         InheritanceNode* node, const Environment* parent)
    : method_table(methods, parent != nullptr ? &parent->method_table : nullptr),
      var_table(vars, parent != nullptr ? &parent->var_table : nullptr),
      class_table(table),
      self_class(node) {
  method_table.enterscope();
  var_table.enterscope();
}

Environment* Environment::clone_Environment(InheritanceNode* node) {
  void* memory = permanent_allocate(sizeof(Environment), alignof(Environment));
  return new (memory) Environment(method_table, var_table, class_table, node, this);
}

void Environment::method_add(Symbol name, method_class* method) {
  method_table.addid(name, method);
}

method_class* Environment::method_lookup(Symbol name) { return method_table.lookup(name); }

method_class* Environment::method_probe(Symbol name) { return method_table.probe(name); }

void Environment::method_enterscope() { method_table.enterscope(); }

void Environment::method_exitscope() { method_table.exitscope(); }

void Environment::var_add(Symbol name, Symbol type) { var_table.addid(name, type); }

Symbol Environment::var_lookup(Symbol name) { return var_table.lookup(name); }

Symbol Environment::var_probe(Symbol name) { return var_table.probe(name); }

void Environment::var_enterscope() { var_table.enterscope(); }

void Environment::var_exitscope() { var_table.exitscope(); }

InheritanceNode* Environment::lookup_class(Symbol name) { return class_table->find_class(name); }

Symbol Environment::get_self_type() { return self_class->get_name(); }

std::ostream& Environment::semant_error() { return class_table->semant_error(); }

std::ostream& Environment::semant_error(tree_node* t) {
  return class_table->semant_error(self_class->get_filename(), t);
}

// Walks up from sub's class, unless both classes are numbered: then sub's number lies in sup's
// range exactly when the walk would meet sup.
int Environment::type_leq(Symbol sub, Symbol sup) {
  InheritanceNode* target = lookup_class(sup);
  InheritanceNode* from = lookup_class(sub);
  if (target == nullptr || from == nullptr) return 1;
  if (sub == SELF_TYPE && sup == SELF_TYPE) return 1;
  if (sup == SELF_TYPE) return 0;
  if (sub == SELF_TYPE) from = lookup_class(get_self_type());
  if (from == target) return 1;
  if (from->preorder >= 0 && target->preorder >= 0)
    return target->preorder <= from->preorder && from->preorder <= target->last_descendant;
  for (InheritanceNode* nd = from; nd != nullptr; nd = nd->get_parentnd())
    if (nd == target) return 1;
  return 0;
}

Symbol Environment::type_lub(Symbol a, Symbol b) {
  if (lookup_class(a) == nullptr) return b;
  if (lookup_class(b) == nullptr) return a;
  if (a == b) return a;
  if (a == SELF_TYPE) a = get_self_type();
  if (b == SELF_TYPE) b = get_self_type();
  for (InheritanceNode* nd = lookup_class(a); nd != nullptr; nd = nd->get_parentnd())
    if (type_leq(b, nd->get_name())) return nd->get_name();
  // Only a class outside the inheritance tree (_prim_slot) gets here; Object is above every
  // value all the same.
  return Object;
}

// ---------------------------------------------------------------------------------------------
// Features.

void method_class::add_to_table(Environment* env) {
  if (env->method_probe(name) != nullptr) {
    env->semant_error(this) << "Method " << name << " is multiply defined." << std::endl;
    explain_method_defined_twice(env, this);
    return;
  }
  method_class* old = env->method_lookup(name);
  if (old == nullptr) {
    env->method_add(name, this);
    return;
  }
  if (old->get_return_type() != return_type) {
    env->semant_error(this) << "In redefined method " << name << ", return type " << return_type
                            << " is different from original return type "
                            << old->get_return_type() << "." << std::endl;
    explain_redefinition(env, old, this, Part::type);
    return;
  }
  Formals theirs = old->get_formals();
  if (formals->len() != theirs->len()) {
    env->semant_error(this) << "Incompatible number of formal parameters in redefined method "
                            << name << "." << std::endl;
    explain_redefinition(env, old, this, Part::name);
    return;
  }
  bool same_types = true;
  int i = 0;
  walk_elements(formals, [&](Formal mine) {
    Formal their = theirs->nth(i++);
    if (mine == nullptr) list_index_out_of_range();
    if (mine->get_type_decl() == their->get_type_decl()) return true;
    env->semant_error(this) << "In redefined method " << name << ", parameter type "
                            << mine->get_type_decl() << " is different from original type "
                            << their->get_type_decl() << std::endl;
    explain_redefinition(env, old, mine, Part::type);
    same_types = false;
    return false;
  });
  if (same_types) env->method_add(name, this);
}

void attr_class::add_to_table(Environment* env) {
  if (name == self) {
    env->semant_error(this) << "'self' cannot be the name of an attribute." << std::endl;
    explain_place(env, this, Part::name);
  } else if (env->var_probe(name) != nullptr) {
    env->semant_error(this) << "Attribute " << name << " is multiply defined in class."
                            << std::endl;
    explain_attribute_defined_twice(env, this);
  } else if (env->var_lookup(name) != nullptr) {
    env->semant_error(this) << "Attribute " << name << " is an attribute of an inherited class."
                            << std::endl;
    explain_inherited_attribute(env, this);
  } else {
    env->var_add(name, type_decl);
  }
}

void formal_class::install_formal(Environment* env) {
  if (type_decl == SELF_TYPE) {
    env->semant_error(this) << "Formal parameter " << name << " cannot have type SELF_TYPE."
                            << std::endl;
    explain_place(env, this, Part::type);
  } else if (env->lookup_class(type_decl) == nullptr) {
    env->semant_error(this) << "Class " << type_decl << " of formal parameter " << name
                            << " is undefined." << std::endl;
    explain_undefined_type(env, this, Part::type, type_decl);
  }

  if (name == self) {
    env->semant_error(this) << "'self' cannot be the name of a formal parameter." << std::endl;
    explain_place(env, this, Part::name);
  } else if (env->var_probe(name) != nullptr) {
    env->semant_error(this) << "Formal parameter " << name << " is multiply defined." << std::endl;
    explain_place(env, this, Part::name);
  } else {
    env->var_add(name, type_decl);
  }
}

void attr_class::tc(Environment* env) {
  checked_feature = this;
  if (env->lookup_class(type_decl) == nullptr) {
    env->semant_error(this) << "Class " << type_decl << " of attribute " << name
                            << " is undefined." << std::endl;
    explain_undefined_type(env, this, Part::type, type_decl);
  }
  Symbol init_type = init->tc(env);
  if (!env->type_leq(init_type, type_decl)) {
    env->semant_error(this) << "Inferred type " << init_type << " of initialization of attribute "
                            << name << " does not conform to declared type " << type_decl << "."
                            << std::endl;
    explain_conformance(env, this, init, type_decl, init_type);
  }
}

void method_class::tc(Environment* env) {
  checked_feature = this;
  env->var_enterscope();
  for_each_element(formals, [env](Formal f) { f->install_formal(env); });
  if (env->lookup_class(return_type) == nullptr) {
    env->semant_error(this) << "Undefined return type " << return_type << " in method " << name
                            << "." << std::endl;
    explain_undefined_type(env, this, Part::type, return_type);
  }
  Symbol body_type = expr->tc(env);
  if (!env->type_leq(body_type, return_type)) {
    env->semant_error(this) << "Inferred return type " << body_type << " of method " << name
                            << " does not conform to declared return type " << return_type << "."
                            << std::endl;
    explain_return_type(env, this, expr);
  }
  env->var_exitscope();
}

// ---------------------------------------------------------------------------------------------
// Expressions without sub-expressions.

Symbol int_const_class::tc(Environment*) { return record(this, Int); }
Symbol bool_const_class::tc(Environment*) { return record(this, Bool); }
Symbol string_const_class::tc(Environment*) { return record(this, Str); }
Symbol no_expr_class::tc(Environment*) { return record(this, No_type); }

Symbol object_class::tc(Environment* env) {
  Symbol declared = env->var_lookup(name);
  if (declared != nullptr) return record(this, declared);
  env->semant_error(this) << "Undeclared identifier " << name << "." << std::endl;
  explain_undeclared_identifier(env, this, scope_here);
  return record(this, Object);
}

Symbol new__class::tc(Environment* env) {
  if (env->lookup_class(type_name) != nullptr) return record(this, type_name);
  env->semant_error(this) << "'new' used with undefined class " << type_name << "." << std::endl;
  explain_new_undefined(env, this);
  return record(this, Object);
}

// ---------------------------------------------------------------------------------------------
// Operators. Each rule checks its operands first; the result type is recorded whatever they are.

namespace {

// The rule of + - * / < and <=: checks both operands (as a step of the checker's walk), then
// reports unless both are Int; the node's type is `result` either way.
Symbol check_int_operands(Environment* env, Expression node, Expression left, Expression right,
                          const char* op, Symbol result) {
  if (!checker.in_step(node)) return checker.check(node, env);
  if (!checker.all_checked(left, right)) return nullptr;
  Symbol l = left->get_type();
  Symbol r = right->get_type();
  if (l != Int || r != Int) {
    env->semant_error(node) << "non-Int arguments: " << l << op << r << std::endl;
    explain_int_operands(env, node, left, right, op);
  }
  return record(node, result);
}

// The rule of ~ and not: checks the operand (as a step of the checker's walk), then reports
// unless its type is `type`, which is the node's type either way.
Symbol check_operand(Environment* env, Expression node, Expression operand, const char* op,
                     Symbol type) {
  if (!checker.in_step(node)) return checker.check(node, env);
  if (!checker.all_checked(operand)) return nullptr;
  if (operand->get_type() != type) {
    env->semant_error(node) << "Argument of '" << op << "' has type " << operand->get_type()
                            << " instead of " << type << "." << std::endl;
    explain_operand(env, node, operand, op, type);
  }
  return record(node, type);
}

}  // namespace

Symbol plus_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " + ", Int);
}

Symbol sub_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " - ", Int);
}

Symbol mul_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " * ", Int);
}

Symbol divide_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " / ", Int);
}

Symbol lt_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " < ", Bool);
}

Symbol leq_class::tc(Environment* env) {
  return check_int_operands(env, this, left, right, " <= ", Bool);
}

Symbol eq_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (!checker.all_checked(left, right)) return nullptr;
  Symbol l = left->get_type();
  Symbol r = right->get_type();
  if (l != r && (is_basic_value_type(l) || is_basic_value_type(r))) {
    env->semant_error(this) << "Illegal comparison with a basic type." << std::endl;
    explain_basic_comparison(env, this, left, right);
  }
  return record(this, Bool);
}

Symbol neg_class::tc(Environment* env) { return check_operand(env, this, operand, "~", Int); }

Symbol comp_class::tc(Environment* env) { return check_operand(env, this, operand, "not", Bool); }

Symbol isvoid_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (!checker.all_checked(operand)) return nullptr;
  return record(this, Bool);
}

// ---------------------------------------------------------------------------------------------
// Control flow and scopes.

// An empty block (never produced from source text) has the type of the empty expression.
Symbol block_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (!checker.all_checked({}, body)) return nullptr;
  size_t count = checker.checked_count();
  return record(this, count == 0 ? No_type : checker.checked()[count - 1]->get_type());
}

Symbol loop_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  switch (checker.stage()) {
    case 0:
      return checker.descend(predicate);
    case 1:
      if (predicate->get_type() != Bool) {
        env->semant_error(this) << "Loop condition does not have type Bool." << std::endl;
        explain_condition(env, this, predicate, "a 'while'");
      }
      return checker.descend(body);
  }
  return record(this, Object);
}

Symbol cond_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  switch (checker.stage()) {
    case 0:
      return checker.descend(predicate);
    case 1:
      if (predicate->get_type() != Bool) {
        env->semant_error(this) << "Predicate of 'if' does not have type Bool.\n" << std::flush;
        explain_condition(env, this, predicate, "an 'if'");
      }
      return checker.descend(then_expr);
    case 2:
      return checker.descend(else_expr);
  }
  return record(this, env->type_lub(then_expr->get_type(), else_expr->get_type()));
}

Symbol let_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  switch (checker.stage()) {
    case 0:
      if (env->lookup_class(type_decl) == nullptr) {
        env->semant_error(this) << "Class " << type_decl << " of let-bound identifier "
                                << identifier << " is undefined." << std::endl;
        explain_undefined_type(env, this, Part::type, type_decl);
      }
      return checker.descend(init);
    case 1:
      if (!env->type_leq(init->get_type(), type_decl)) {
        env->semant_error(this) << "Inferred type " << init->get_type() << " of initialization of "
                                << identifier << " does not conform to identifier's declared type "
                                << type_decl << "." << std::endl;
        explain_conformance(env, this, init, type_decl, init->get_type());
      }
      env->var_enterscope();
      if (identifier == self) {
        env->semant_error(this) << "'self' cannot be bound in a 'let' expression." << std::endl;
        explain_place(env, this, Part::name);
      } else {
        env->var_add(identifier, type_decl);
      }
      return checker.descend(body);
  }
  env->var_exitscope();
  return record(this, body->get_type());
}

Symbol assign_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (checker.stage() == 0) {
    if (name == self) {
      env->semant_error(this) << "Cannot assign to 'self'." << std::endl;
      explain_place(env, this, Part::name);
    }
    if (env->var_lookup(name) == nullptr) {
      env->semant_error(this) << "Assignment to undeclared variable " << name << "." << std::endl;
      explain_undeclared_assignment(env, this, scope_here);
    }
    return checker.descend(expr);
  }
  Symbol declared = env->var_lookup(name);
  if (!env->type_leq(expr->get_type(), declared)) {
    env->semant_error(this) << "Type " << expr->get_type()
                            << " of assigned expression does not conform to declared type "
                            << declared << " of identifier " << name << "." << std::endl;
    explain_conformance(env, this, expr, declared, expr->get_type());
  }
  return record(this, expr->get_type());
}

namespace {

// Checks the head of branch b of a case, reports what is wrong with its declaration and binds its
// name in a new scope; earlier holds the branches before it.
void open_branch(Environment* env, ExpressionChecker::Branches branches, size_t b) {
  Case branch = branches[b];
  Symbol declared = branch->get_type_decl();
  for (size_t i = 0; i < b; i++) {
    if (branches[i]->get_type_decl() != declared) continue;
    env->semant_error(branch) << "Duplicate branch " << declared << " in case statement."
                              << std::endl;
    explain_duplicate_branch(env, branch, branches[i]);
    break;
  }
  env->var_enterscope();
  if (env->lookup_class(declared) == nullptr) {
    env->semant_error(branch) << "Class " << declared << " of case branch is undefined."
                              << std::endl;
    explain_undefined_type(env, branch, Part::type, declared);
  }
  if (branch->get_name() == self) {
    env->semant_error(branch) << "'self' bound in 'case'." << std::endl;
    explain_place(env, branch, Part::name);
  }
  if (declared == SELF_TYPE) {
    env->semant_error(branch) << "Identifier " << branch->get_name()
                              << " declared with type SELF_TYPE in case branch." << std::endl;
    explain_place(env, branch, Part::type);
  }
  env->var_add(branch->get_name(), declared);
}

// Joins the type of a checked branch body into the case's type and leaves the branch's scope.
void close_branch(Environment* env, Expression node, Case branch) {
  record(node, env->type_lub(node->get_type(), branch->get_expr()->get_type()));
  env->var_exitscope();
}

}  // namespace

// Stage 0 checks the examined expression; stage k (1 <= k <= number of branches) closes branch
// k - 2 if there is one, then opens branch k - 1 and checks its body; the last stage closes the
// last branch.
Symbol typcase_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  ExpressionChecker::Branches branches = checker.branches(cases);
  size_t stage = checker.stage();
  if (stage == 0) {
    record(this, No_type);
    return checker.descend(expr);
  }
  if (stage >= 2) close_branch(env, this, branches[stage - 2]);
  if (stage <= branches.size()) {
    open_branch(env, branches, stage - 1);
    return checker.descend(branches[stage - 1]->get_expr());
  }
  return get_type();
}

// ---------------------------------------------------------------------------------------------
// Dispatch.

namespace {

// The method name as class cls sees it, own or inherited; null when there is none. The internal
// classes have no environment and so no methods.
method_class* method_of(InheritanceNode* cls, Symbol name) {
  return cls->env == nullptr ? nullptr : cls->env->method_lookup(name);
}

// Reports a wrong number of actuals, or else every actual that does not conform to its formal.
// The actuals are the checked sub-expressions of the dispatch after its receiver; the method was
// found in class cls.
void check_arguments(Environment* env, Expression node, InheritanceNode* cls, method_class* method,
                     const char* call_verb) {
  const Expression* actuals = checker.checked() + 1;
  size_t count = checker.checked_count() - 1;
  Formals formals = method->get_formals();
  Symbol name = method->get_name();
  if (static_cast<size_t>(formals->len()) != count) {
    env->semant_error(node) << "Method " << name << " " << call_verb
                            << " with wrong number of arguments." << std::endl;
    explain_argument_count(env, node, cls, method, count);
    return;
  }
  size_t i = 0;
  for_each_element(formals, [&](Formal formal) {
    size_t index = i++;
    Symbol actual = actuals[index]->get_type();
    Symbol declared = formal->get_type_decl();
    if (env->type_leq(actual, declared)) return;
    env->semant_error(node) << "In call of method " << name << ", type " << actual
                            << " of parameter " << formal->get_name()
                            << " does not conform to declared type " << declared << "."
                            << std::endl;
    explain_argument_type(env, node, cls, method, index, actuals[index]);
  });
}

// The type of a call of method on a receiver of type receiver: the return type, or the
// receiver's type when the method returns SELF_TYPE.
Symbol call_type(method_class* method, Symbol receiver) {
  Symbol result = method->get_return_type();
  return result == SELF_TYPE ? receiver : result;
}

}  // namespace

Symbol dispatch_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (!checker.all_checked({expr}, args)) return nullptr;
  Symbol receiver = expr->get_type();
  Symbol cls_name = receiver == SELF_TYPE ? env->get_self_type() : receiver;
  InheritanceNode* cls = env->lookup_class(cls_name);
  if (cls == nullptr) {
    env->semant_error(this) << "Dispatch on undefined class " << cls_name << "." << std::endl;
    explain_dispatch_on_undefined(env, this, expr, cls_name);
    return record(this, Object);
  }
  method_class* method = method_of(cls, name);
  if (method == nullptr) {
    env->semant_error(this) << "Dispatch to undefined method " << name << "." << std::endl;
    explain_undefined_method(env, this, expr, cls, name, nullptr, scope_here);
    return record(this, Object);
  }
  check_arguments(env, this, cls, method, "called");
  return record(this, call_type(method, receiver));
}

Symbol static_dispatch_class::tc(Environment* env) {
  if (!checker.in_step(this)) return checker.check(this, env);
  if (!checker.all_checked({expr}, args)) return nullptr;
  Symbol receiver = expr->get_type();
  if (type_name == SELF_TYPE) {
    env->semant_error(this) << "Static dispatch to SELF_TYPE." << std::endl;
    explain_static_type(env, this, expr, Part::type, type_name);
    return record(this, Object);
  }
  InheritanceNode* cls = env->lookup_class(type_name);
  if (cls == nullptr) {
    env->semant_error(this) << "Static dispatch to undefined class " << type_name << "."
                            << std::endl;
    explain_static_type(env, this, expr, Part::type, type_name);
    return record(this, Object);
  }
  if (!env->type_leq(receiver, type_name)) {
    env->semant_error(this) << "Expression type " << receiver
                            << " does not conform to declared static dispatch type " << type_name
                            << "." << std::endl;
    explain_static_type(env, this, expr, Part::type, type_name);
    return record(this, Object);
  }
  method_class* method = method_of(cls, name);
  if (method == nullptr) {
    env->semant_error(this) << "Static dispatch to undefined method " << name << "." << std::endl;
    explain_undefined_method(env, this, expr, cls, name, type_name, scope_here);
    return record(this, Object);
  }
  check_arguments(env, this, cls, method, "invoked");
  return record(this, call_type(method, receiver));
}

// ---------------------------------------------------------------------------------------------
// Entry.

// The class table, the environments and every scoped table live in the analysis's own memory,
// which is given back once it ends: the program keeps only the types recorded in its nodes.
void program_class::semant() {
  initialize_constants();
  int error_count;
  {
    PhaseMemory analysis;
    ExplainingAnalysis explaining;
    ClassTable classtable(classes);
    error_count = classtable.error_count;
  }
  if (error_count == 0) return;
  std::cerr << "Compilation halted due to static semantic errors." << std::endl;
  semant_halt_handler(1);
}
