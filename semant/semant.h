// The semantic analyzer: the class table with its inheritance tree, the typing environment of each
// class, and the halt hook of program_class::semant().
//
// program_class::semant() builds a ClassTable on the program's classes; its constructor runs the
// whole analysis: installing the basic and user classes, checking the hierarchy, building every
// class's feature tables, checking class Main, and type-checking every feature. Each error is one
// counted report line on the standard error stream. The type rules of the tree's feature and
// expression classes (tc, add_to_table, install_formal) are defined in semant.cc.
#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

#include "tables/scope_index.h"
#include "tables/symtab.h"
#include "tree/vorn-tree.h"

enum Inheritable { InheritAllowed, InheritForbidden };
enum Basicness { BasicClass, UserClass };
enum Reachability { Reached, NotReached };

class ClassTable;
class InheritanceNode;

// The variables of the scopes entered on top of a class's own (formals, let and case), oldest
// first, and where each of those scopes begins.
struct LocalScopes {
  std::vector<std::pair<Symbol, Symbol>> vars;
  std::vector<size_t> starts;
};

// The methods and variables visible in one class, and the class itself. A class's tables are a
// copy of its parent's finished tables with one scope of its own on top, so probes see the class's
// own features and look-ups also those of its ancestors, nearest first.
//
// Beside the two tables, an environment made by the root constructor or by clone_Environment keeps
// indexes that give the same answers in constant time, however deep the class: its own scope's
// bindings, a memo of what was found in its ancestors' environments (tables/scope_index.h), and
// the variables of the scopes entered on top of its own (formals, let and case) in a stack, which
// var_table then does not hold. Wherever the indexes could differ from the tables, the scopes of
// that stack go into var_table and the tables answer alone.
class Environment {
 public:
  SymbolTable<Symbol, method_class> method_table;
  SymbolTable<Symbol, Entry> var_table;  // variable name to its declared type
  ClassTable* class_table;
  InheritanceNode* self_class;

  // The root environment: one scope in each table, `self` bound to SELF_TYPE.
  Environment(ClassTable* table, InheritanceNode* node);
  // An environment on copies of the given tables, with a new scope entered in each.
  Environment(SymbolTable<Symbol, method_class> methods, SymbolTable<Symbol, Entry> vars,
              ClassTable* table, InheritanceNode* node);
  // The environment of a subclass: this environment's tables with a new scope, for node.
  Environment* clone_Environment(InheritanceNode* node);

  void method_add(Symbol name, method_class* method);
  method_class* method_lookup(Symbol name);
  method_class* method_probe(Symbol name);
  void method_enterscope();
  void method_exitscope();

  void var_add(Symbol name, Symbol type);
  Symbol var_lookup(Symbol name);
  Symbol var_probe(Symbol name);
  void var_enterscope();
  void var_exitscope();

  // The class named name, or null when name is not a class. The internal entries _no_class,
  // SELF_TYPE and _prim_slot count as classes; _no_type does not.
  InheritanceNode* lookup_class(Symbol name);
  // The name of the class whose environment this is.
  Symbol get_self_type();

  // Exchanges the stacks of the scopes above the class's own with `scopes`: the classes that
  // are checked one after the other pass one pair of stacks on, which then grows only once.
  void swap_local_scopes(LocalScopes& scopes) {
    local_vars_.swap(scopes.vars);
    local_scopes_.swap(scopes.starts);
  }

  // Counts an error and returns the report stream, writing nothing.
  std::ostream& semant_error();
  // Counts an error and writes "{class file}:{line of t}: " to the report stream.
  std::ostream& semant_error(tree_node* t);

  // Non-zero when sub conforms to sup. Names that are not classes conform both ways; no class
  // conforms to SELF_TYPE except SELF_TYPE itself.
  int type_leq(Symbol sub, Symbol sup);
  // The least common ancestor of a and b, walking up from a; SELF_TYPE joined with itself stays.
  Symbol type_lub(Symbol a, Symbol b);

 private:
  // Whether the indexes answer for the method and the variable table.
  bool methods_indexed() const;
  bool vars_indexed() const;
  // A class-level binding was added to an environment that was already cloned.
  void changed_after_clone();
  // From now on the variables are answered from var_table alone; the variables of the scopes
  // above the class's own, which only the index held, go into var_table first.
  void leave_var_index();
  method_class* inherited_method(Symbol name);
  Symbol inherited_var(Symbol name);

  Environment* parent_ = nullptr;  // the environment this one was cloned from
  bool index_methods_ = false;
  bool index_vars_ = false;
  bool cloned_ = false;
  ScopeIndex<Symbol, method_class> own_methods_;
  ScopeIndex<Symbol, method_class> ancestor_methods_;
  ScopeIndex<Symbol, Entry> own_vars_;
  ScopeIndex<Symbol, Entry> ancestor_vars_;
  // The variables of the scopes on top of the class's own (LocalScopes).
  std::vector<std::pair<Symbol, Symbol>> local_vars_;
  std::vector<size_t> local_scopes_;
};

// A class of the analyzed program: a copy of its class node (sharing the very feature nodes)
// with its place in the inheritance tree and its environment.
class InheritanceNode : public class__class {
 public:
  InheritanceNode* parentnd = nullptr;
  List<InheritanceNode>* children = nullptr;  // direct subclasses in installation order
  Inheritable inheritable;
  Basicness basicness;
  Reachability reachability = NotReached;
  Environment* env = nullptr;
  // The class's number in a preorder walk of the tree from Object, and the largest number in its
  // subtree; -1 until the tree is complete and free of cycles, and always for the internal
  // classes. A class conforms to another exactly when its number lies in the other's range.
  int preorder = -1;
  int last_descendant = -1;

  InheritanceNode(Class_ c, Inheritable inheritable_status, Basicness basic_status);

  // Sets the parent once; the parent must exist.
  void set_parentnd(InheritanceNode* p);
  InheritanceNode* get_parentnd() { return parentnd; }
  // Puts child in front of the children.
  void add_child(InheritanceNode* child);
  // Marks this node and every descendant Reached.
  void mark_reachable();
  // Gives this node a fresh root environment.
  void init_env(ClassTable* ct);
  // Enters the features of this class and then of every descendant into their tables, parents
  // before children, each child starting from a copy of its parent's finished tables.
  void build_feature_tables();
  // Type-checks the features of this class and then of every descendant, in the same order.
  void type_check_features();
  // Reports a class Main that does not define a method main itself, or whose main has formals.
  void check_main_method();
};

// The class map (name to class) with every installed class and the error count. Constructing it
// runs the whole analysis of classes; the caller reads error_count afterwards.
class ClassTable : public SymbolTable<Symbol, InheritanceNode> {
 public:
  List<InheritanceNode>* nodes = nullptr;  // installed classes, most recent first
  int error_count = 0;
  std::ostream* error_stream;

  explicit ClassTable(Classes classes);

  void install_basic_classes();
  // Installs nd unless its name is taken, which is reported at nd.
  void install_class(InheritanceNode* nd);
  void install_classes(Classes classes);
  // Reports every class whose parent is undefined or may not be inherited.
  void check_improper_inheritance();
  // Links every installed class to its parent.
  void build_inheritance_tree();
  void set_relations(InheritanceNode* nd);
  // Reports every class that Object does not reach: those on or below a cycle.
  void check_for_cycles();
  void build_feature_tables();
  void check_main();
  InheritanceNode* root();
  // What probe of the class map gives for name, found in constant time.
  InheritanceNode* find_class(Symbol name) const;

  // Counts an error and returns the report stream, writing nothing.
  std::ostream& semant_error();
  // Counts an error and writes "{filename}:{line of t}: ".
  std::ostream& semant_error(Symbol filename, tree_node* t);
  // Counts an error and writes the position of class c.
  std::ostream& semant_error(Class_ c);

 private:
  // Builds a basic class from its features and installs it.
  void install_basic_class(Symbol name, Symbol parent, Features features,
                           Inheritable inheritable_status, Symbol filename);
  // Binds one of the three internal class names, outside the inheritance tree.
  void bind_internal_class(Symbol name, Inheritable inheritable_status, Symbol filename);
  // Runs the hierarchy checks; false when they reported anything.
  bool check_hierarchy(Classes classes);
  // Builds the feature tables, checks Main and type-checks every class.
  void analyze_features();
  // Binds name to nd in the class map and in its index.
  void bind_class(Symbol name, InheritanceNode* nd);

  // Numbers the classes of the tree in preorder (see InheritanceNode::preorder).
  void number_classes();

  // The class map's one scope, indexed by name. Every name is bound at most once (a second
  // definition is refused), so the index always agrees with probe.
  FlatMap<Symbol, InheritanceNode> index;
};

// What program_class::semant() calls after the halt line when errors were reported. The default
// ends the process with the given status (1). A harness that analyzes many trees in one process may
// install a handler that returns instead; semant() then returns to its caller.
using SemantHaltHandler = void (*)(int status);
extern SemantHaltHandler semant_halt_handler;
