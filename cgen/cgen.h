// The code generator: class tags, object layout and dispatch tables, the data section, variable
// bindings and code environments, temporaries, and the code of methods, initializers and
// expressions. program_class::cgen builds a CgenClassTable, whose constructor does the whole job.
//
// Layout of the generated program, in the order code() writes it: global declarations,
// collector selection, constant objects, class_nameTab, class_objTab, dispatch tables,
// prototype objects, heap_start, then the text section: every class's initializer and every
// user method. Objects are words: tag, size, dispatch table, then the attributes, inherited
// ones first.
#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

#include "cgen/cgen_supp.h"
#include "semant/semant.h"  // Basicness, shared with the analyzer's class nodes
#include "tables/class_scope.h"
#include "tables/stringtab.h"
#include "tables/symtab.h"
#include "tree/vorn-tree.h"

class CgenClassTable;
class CgenNode;
class VarBinding;
class CgenEnvTopLevel;
class CgenEnvClassLevel;
class CgenEnvironment;

// ---------------------------------------------------------------------------------------------
// Boolean constants.

// One of the two boolean constant objects, bool_const0 and bool_const1.
class BoolConst {
 public:
  int val;

  explicit BoolConst(int i);
  // Writes the constant object: the -1 word, its label, tag, size, dispatch table and value.
  void code_def(std::ostream& s, int boolclasstag);
  // Writes "bool_const{val}".
  void code_ref(std::ostream& s) const;
};

extern BoolConst falsebool;
extern BoolConst truebool;

// ---------------------------------------------------------------------------------------------
// Class table and class nodes.

// One dispatch table entry: the method and the class that defines it.
class MethodBinding {
 public:
  Symbol method_name;
  Symbol class_name;

  MethodBinding(Symbol class_name, Symbol method_name);
  static void* operator new(size_t size) {
    return vorn::tables::permanent_allocate(size, alignof(Symbol));
  }
  static void operator delete(void* p) { vorn::tables::permanent_release(p); }
  // Writes "\t.word\t{class}.{method}".
  void code_ref(std::ostream& s);
};

// The tables that are looked up while code is generated are ClassScopes (tables/class_scope.h):
// a class's method slots and attribute bindings extend its parent's, a body's bindings extend its
// class's attributes, and every look-up costs about the same however deep the class. The others
// are the plain tables.
using MethodOffsets = vorn::tables::ClassScope<Symbol, int>;
using ClassTagTable = vorn::tables::ClassScope<Symbol, int>;
using ClassMethodTables = vorn::tables::ClassScope<Symbol, MethodOffsets>;
using DispatchSlots = SymbolTable<int, MethodBinding>;
using VarBindings = vorn::tables::ClassScope<Symbol, VarBinding>;
using AttributeInits = SymbolTable<int, attr_class>;
using AttributeTypes = SymbolTable<int, Entry>;

// The class map (class name to node) and the class-wide tables. Constructing it generates the
// whole program on the given stream.
class CgenClassTable : public vorn::tables::ClassScope<Symbol, CgenNode> {
 public:
  int num_classes;
  List<CgenNode>* nodes;  // installed classes, newest first
  ClassTagTable class_to_tag_table;
  ClassTagTable class_to_max_child_tag_table;
  vorn::tables::ClassScope<int, StringEntry> tag_to_class_table;
  ClassMethodTables table_of_method_tables;
  std::ostream& stream;
  // The own methods (slot, binding) and attributes (type, node if initialized) of the class being
  // laid out, gathered by its layout for the class's arrays.
  std::vector<std::pair<int, MethodBinding*>> laid_out_methods;
  std::vector<std::pair<Symbol, attr_class*>> laid_out_attributes;

  CgenClassTable(Classes classes, std::ostream& s);

  void install_basic_classes();
  void install_class(CgenNode* nd);
  void install_classes(Classes classes);
  void build_inheritance_tree();
  void set_relations(CgenNode* nd);

  // Gives name the next tag, interns the name as a string constant, returns the tag.
  int assign_tag(Symbol name);
  void set_max_child(Symbol name, int tag);
  // The tag given most recently.
  int last_tag();
  void add_method_table(Symbol name, MethodOffsets* table);

  CgenNode* root();
  // Writes the whole program.
  void code();

  void code_global_data();
  void code_select_gc();
  void code_constants();
  void code_bools();
  void code_class_table();
  void code_object_table();
  void code_global_text();

 private:
  int tag_of(Symbol name);
  void install_special_class(Symbol name);
  StringEntry* class_name_constant(int tag);
};

// A class of the program with its place in the inheritance tree, its tag and its layout. It is a
// member-by-member copy of the class's tree node.
class CgenNode : public class__class {
 public:
  int tag = 0;
  int max_child = 0;
  CgenNode* parentnd = nullptr;
  List<CgenNode>* children = nullptr;
  Basicness basicness;
  int slot_count = 0;
  MethodOffsets method_offsets;
  DispatchSlots dispatch_slots;
  int first_attribute = 0;
  int attribute_count = 0;
  VarBindings attribute_bindings;
  AttributeInits attribute_inits;
  AttributeTypes attribute_types;
  CgenClassTable* class_table;

  CgenNode(Class_ c, Basicness b, CgenClassTable* ct);

  void set_parentnd(CgenNode* p);
  // Puts child at the front of children.
  void add_child(CgenNode* child);

  // Tags and lays out this class and its whole subtree, starting from the parent's tables.
  void init(int slot_count, SymbolTable<Symbol, int> method_offsets, DispatchSlots dispatch_slots,
            int first_attribute, SymbolTable<Symbol, VarBinding> attribute_bindings,
            AttributeTypes attribute_types);
  void layout_method(Symbol name);
  void layout_attribute(Symbol name, attr_class* a, int has_init);

  // Each of these writes its part for this class and then for every class below it.
  void code_dispatch_table(std::ostream& s);
  void code_prototype_object(std::ostream& s);
  void code_init(std::ostream& s, CgenEnvTopLevel* env);
  void code_methods(std::ostream& s, CgenEnvTopLevel* env);

  void code_disptable_ref(std::ostream& s);
  void code_protoobj_ref(std::ostream& s);
  void code_init_ref(std::ostream& s);

  // The class's own dispatch slots and attributes as its layout made them, from which the
  // dispatch tables and prototypes are written along one walk down the class tree: (slot,
  // binding), in layout order.
  vorn::tables::PermanentArray<std::pair<int, MethodBinding*>> own_dispatch;
  // The class's own attributes by index from first_attribute: the declared type and the
  // attribute node when it has an initializer (null otherwise).
  vorn::tables::PermanentArray<std::pair<Symbol, attr_class*>> own_attributes_in_order;
  // The initialized attribute of index i, one of the class's own, or null.
  attr_class* own_attribute_init(int i);

 private:
  void begin_layout(int slots, const SymbolTable<Symbol, int>& offsets,
                    const DispatchSlots& dispatch, int first_attr,
                    const SymbolTable<Symbol, VarBinding>& bindings, const AttributeTypes& types);
  void finish_layout();
  void lay_out_child(CgenNode* child);
  void code_own_init(std::ostream& s, CgenEnvTopLevel* env);
  void code_own_methods(std::ostream& s, CgenEnvTopLevel* env);
  int count_init_temporaries();
  CgenEnvClassLevel class_environment(CgenEnvTopLevel* env);
};

// ---------------------------------------------------------------------------------------------
// Variable bindings.

// Where a variable lives, and the code that reads and writes it there.
class VarBinding {
 public:
  int offset;

  explicit VarBinding(int offset) : offset(offset) {}
  static void* operator new(size_t size) {
    return vorn::tables::permanent_allocate(size, alignof(VarBinding));
  }
  static void operator delete(void* p) { vorn::tables::permanent_release(p); }

  // Writes the code that makes the value available; returns the register that holds it,
  // preferably dest.
  virtual const char* code_ref(const char* dest, std::ostream& s) = 0;
  // Writes the code that leaves the value in dest itself.
  virtual void code_ref_force_dest(const char* dest, std::ostream& s) = 0;
  // Writes the code that stores the value held in src into the variable.
  virtual void code_update(const char* src, std::ostream& s) = 0;
  // The register that permanently holds the variable, or null.
  virtual const char* get_register() = 0;
};

// An attribute of self: offset is its attribute index, word offset + 3 of the object.
class AttributeBinding : public VarBinding {
 public:
  explicit AttributeBinding(int index) : VarBinding(index) {}
  const char* code_ref(const char* dest, std::ostream& s) override;
  void code_ref_force_dest(const char* dest, std::ostream& s) override;
  void code_update(const char* src, std::ostream& s) override;
  const char* get_register() override { return nullptr; }
};

// self, held in $s0.
class SelfBinding : public VarBinding {
 public:
  SelfBinding() : VarBinding(0) {}
  const char* code_ref(const char* dest, std::ostream& s) override;
  void code_ref_force_dest(const char* dest, std::ostream& s) override;
  void code_update(const char* src, std::ostream& s) override;
  const char* get_register() override { return nullptr; }
};

// A local, a temporary or a formal: offset is its word offset from $fp; a temporary may be held
// in a register instead, as env decides.
class LocalBinding : public VarBinding {
 public:
  CgenEnvironment* env;

  LocalBinding(int offset, CgenEnvironment* env) : VarBinding(offset), env(env) {}
  const char* code_ref(const char* dest, std::ostream& s) override;
  void code_ref_force_dest(const char* dest, std::ostream& s) override;
  void code_update(const char* src, std::ostream& s) override;
  const char* get_register() override;
};

// ---------------------------------------------------------------------------------------------
// Code environments.

// The vectors of a body's bindings (CgenEnvironment), which the bodies coded one after the other
// pass on to each other, so that they are allocated once rather than once per body.
namespace vorn::cgen {
struct BodyStorage {
  std::vector<LocalBinding*> local_bindings;
  std::vector<LocalBinding> owned_bindings;
};
}  // namespace vorn::cgen

// The program-wide tables that code generation consults.
class CgenEnvTopLevel {
 public:
  ClassTagTable* class_tag_table;
  ClassTagTable* class_max_child_table;
  ClassMethodTables* method_tables;
  int num_classes;
  vorn::cgen::BodyStorage* body_storage = nullptr;  // what the bodies pass on, if anything

  CgenEnvTopLevel(ClassTagTable* class_tag_table, ClassTagTable* class_max_child_table,
                  ClassMethodTables* method_tables, int num_classes);
};

// The tables of one class: its method slots and its attributes.
class CgenEnvClassLevel : public CgenEnvTopLevel {
 public:
  MethodOffsets* own_method_offsets;
  VarBindings var_bindings;
  Symbol class_name;
  Symbol filename;

  CgenEnvClassLevel(CgenEnvTopLevel* env, MethodOffsets* own_method_offsets,
                    VarBindings var_bindings, Symbol class_name, Symbol filename);
};

// The environment of one method body or initializer: formals, locals and temporaries.
class CgenEnvironment : public CgenEnvClassLevel {
 public:
  int next_formal;
  int num_temps;
  int next_temp;

  // The next label number; shared by every environment and never reset.
  static int next_label;

  CgenEnvironment(CgenEnvClassLevel* env, Formals formals, int num_temps);
  // Passes the body's emptied vectors on.
  ~CgenEnvironment();

  int lookup_tag(Symbol classname);
  int lookup_child_tag(Symbol classname);
  // The dispatch slot of method in classname (SELF_TYPE: the current class).
  int lookup_method(Symbol classname, Symbol method);
  VarBinding* lookup_var(Symbol name);

  // Binds name to the next temporary in a new scope.
  void add_local(Symbol name);
  // Binds name to the next formal's frame word in a new scope.
  void add_formal(Symbol name);
  // Leaves the innermost local's scope and frees its temporary.
  void remove_local();

  int label();
  // The register that holds temporary k, or null when it lives in its frame word.
  const char* get_register(int k);
  // The number of registers that hold temporaries of this body.
  int get_num_active_registers();

  // Codes e (with target dest) while the innermost local is bound but out of sight: names
  // resolve as they did before that local was added. Returns e's result.
  const char* code_outside_innermost_local(Expression e, std::ostream& s, const char* dest);

 private:
  VarBinding* local_binding(int offset);
  LocalBinding* new_local_binding(int offset);

  std::vector<LocalBinding*> local_bindings;  // by frame offset, made on first use
  // The bindings of the formals and locals above, as many as the body was counted to need; any
  // more go to permanent memory, so that none of them ever moves.
  std::vector<LocalBinding> owned_bindings;
};

// ---------------------------------------------------------------------------------------------
// Temporaries.

// Counts the temporaries alive at once while walking a body.
class CalcTemp {
 public:
  int num = 0;
  int max = 0;

  void take();
  void release();
};

constexpr int NUM_REGS = 6;
extern const char* const regNames[NUM_REGS];

// Stores / reloads the first active_registers temporary registers in their frame words.
void code_save_registers(int active_registers, std::ostream& s);
void code_restore_registers(int active_registers, std::ostream& s);
// True when reg is one of the temporary registers of regNames.
bool isAllocatedReg(const char* reg);

// ---------------------------------------------------------------------------------------------
// Frames and expression helpers.

// Entry and exit of a body with n temporaries and m formals.
void function_prologue(int n, std::ostream& s);
void function_epilogue(int n, int m, std::ostream& s);

namespace vorn::cgen {
// Codes the assignment of expr to the variable name, as an assign node of them would be coded,
// preferring target.
const char* code_assignment(Symbol name, Expression expr, std::ostream& s, CgenEnvironment* env,
                            const char* target);
// Evaluates the arguments first to last and pushes each value.
void code_arguments(Expressions args, std::ostream& s, CgenEnvironment* env);
// Continues at label when reg holds an object; otherwise calls abort with the class's file name
// in $a0 and the line in $t1.
void code_void_exit(const char* reg, int label, int line, void (*emit_abort)(std::ostream&),
                    std::ostream& s, CgenEnvironment* env);
// Binds the internal temporary in a new local and stores the value of left in it; returns it.
// The caller removes the local when it is done with it.
Symbol code_left_operand(Expression left, std::ostream& s, CgenEnvironment* env);
}  // namespace vorn::cgen
// Codes e and leaves its value in dest.
void code_force_dest(Expression e, std::ostream& s, CgenEnvironment* env, const char* dest);
// The code of the four arithmetic operators; op holds the mnemonic between tabs.
const char* binop_int_code(const char* op, Expression left, Expression right, std::ostream& s,
                           CgenEnvironment* env);
