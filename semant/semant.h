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

#include "tables/class_scope.h"
#include "tables/symtab.h"
#include "tree/vorn-tree.h"

enum Inheritable { InheritAllowed, InheritForbidden };
enum Basicness { BasicClass, UserClass };
enum Reachability { Reached, NotReached };

class ClassTable;
class InheritanceNode;

// The methods and variables visible in one class, and the class itself. A class's tables are a
// copy of its parent's finished tables with one scope of its own on top, so probes see the class's
// own features and look-ups also those of its ancestors, nearest first. Both tables are
// ClassScopes (tables/class_scope.h): a class's tables extend its parent's, and every look-up
// costs about the same however deep the class.
class Environment {
 public:
  vorn::tables::ClassScope<Symbol, method_class> method_table;
  vorn::tables::ClassScope<Symbol, Entry> var_table;  // variable name to its declared type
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
  // The second constructor, with the environment whose tables these may be: the new tables then
  // extend that environment's.
  Environment(SymbolTable<Symbol, method_class> methods, SymbolTable<Symbol, Entry> vars,
              ClassTable* table, InheritanceNode* node, const Environment* parent);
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
class ClassTable : public vorn::tables::ClassScope<Symbol, InheritanceNode> {
 public:
  List<InheritanceNode>* nodes = nullptr;  // installed classes, most recent first
  int error_count = 0;
  std::ostream* error_stream;

  explicit ClassTable(Classes classes);
  // Ends the environments of the classes, which are made in permanent memory.
  ~ClassTable();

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

  // Numbers the classes of the tree in preorder (see InheritanceNode::preorder).
  void number_classes();
};

// What program_class::semant() calls after the halt line when errors were reported. The default
// ends the process with the given status (1). A harness that analyzes many trees in one process may
// install a handler that returns instead; semant() then returns to its caller.
namespace vorn::semant {
using SemantHaltHandler = void (*)(int status);
extern SemantHaltHandler semant_halt_handler;
}  // namespace vorn::semant
