// The code generator: from an analyzed program tree to a MIPS assembly program.
//
// program_class::cgen builds a CgenClassTable. Its constructor copies every class into a
// CgenNode, links the nodes into the inheritance tree, gives the classes tags in preorder and
// lays out their attributes and dispatch slots, then writes the data section and the code of
// every initializer and user method. Names inside a body resolve through VarBindings held in a
// CgenEnvironment; temporaries live in $s1 to $s6 or in their frame words.
//
// Walks over the class tree use an explicit stack, so a deep hierarchy cannot exhaust the
// machine stack; walks over expressions recurse, one level per level of nesting.
#include "cgen/cgen.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cgen/asm_output.h"
#include "cgen/branch_reach.h"
#include "cgen/debug_info.h"
#include "cgen/line_marks.h"
#include "cgen/runtime_names.h"
#include "driver/handle_flags.h"
#include "opt/calls.h"
#include "opt/hierarchy.h"
#include "opt/loop_registers.h"
#include "opt/non_void.h"
#include "opt/optimizer.h"
#include "opt/small_ints.h"
#include "opt/unboxed.h"
#include "tables/predefined_names.h"
#include "tables/stringtab_functions.h"

using vorn::tables::make_permanent;

using vorn::cgen::code_assignment;
using vorn::cgen::code_arguments;
using vorn::cgen::code_left_operand;
using vorn::cgen::code_void_exit;
using vorn::cgen::emit_class_label_def;
using vorn::cgen::emit_globl;
using vorn::cgen::emit_label_line;
using vorn::cgen::emit_load_class_label;
using vorn::cgen::emit_method_label_def;
using vorn::cgen::emit_numbered_label_def;
using vorn::cgen::emit_word;
using vorn::cgen::emit_word_class_label;
using vorn::cgen::emit_word_method_ref;
using vorn::cgen::emit_word_numbered;

using vorn::tree::elements_of;
using vorn::tree::for_each_element;
using vorn::tree::for_each_feature_ahead;

using vorn::cgen::AsmBuffer;
using vorn::cgen::AsmLine;
using vorn::cgen::AsmOutput;
using vorn::cgen::far_branch_targets;
using vorn::cgen::set_long_branch_labels;
namespace runtime_names = vorn::cgen::runtime_names;
namespace line_marks = vorn::cgen::line_marks;
namespace debug_info = vorn::cgen::debug_info;

BoolConst falsebool(0);
BoolConst truebool(1);

int CgenEnvironment::next_label = 0;

const char* const regNames[NUM_REGS] = {"$s1", "$s2", "$s3", "$s4", "$s5", "$s6"};

namespace {

// Writes text as a trace line on the error stream when cgen_debug is set.
void trace(const char* text) {
  if (cgen_debug) std::cerr << text << "\n";
}

// The name of the internal temporary that keeps a left operand or a table address alive.
Symbol internal_temporary() {
  static Symbol name = idtable.add_string("_1");
  return name;
}

// The entry of table whose text is the text of symbol: symbol itself when it is the table's.
template <class Table>
auto* entry_in(Table& table, Symbol symbol) {
  using Elem = std::remove_pointer_t<decltype(table.lookup_string(""))>;
  if (table.holds(symbol)) return static_cast<Elem*>(symbol);
  return table.lookup_string(symbol->get_string());
}

// Calls visit on root and on every class below it: each class before its subclasses, the
// subclasses in children order.
template <class Visit>
void walk_class_tree(CgenNode* root, Visit visit) {
  std::vector<CgenNode*> pending{root};
  while (!pending.empty()) {
    CgenNode* nd = pending.back();
    pending.pop_back();
    visit(nd);
    std::size_t first_child = pending.size();
    for (List<CgenNode>* l = nd->children; l != nullptr; l = l->tl()) pending.push_back(l->hd());
    std::reverse(pending.begin() + first_child, pending.end());
  }
}

Features features_of(std::initializer_list<Feature> features) {
  Features list = nil_Features();
  for (Feature f : features) list = append_Features(list, single_Features(f));
  return list;
}

Formals formals_of(std::initializer_list<Formal> formals) {
  Formals list = nil_Formals();
  for (Formal f : formals) list = append_Formals(list, single_Formals(f));
  return list;
}

// A method of a basic class: its code comes from the runtime, so it has no body.
Feature basic_method(Symbol name, Formals formals, Symbol return_type) {
  return method(name, formals, return_type, no_expr());
}

Feature basic_attribute(Symbol name, Symbol type_decl) { return attr(name, type_decl, no_expr()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Constants.

BoolConst::BoolConst(int i) : val(i) { assert(i == 0 || i == 1); }

void BoolConst::code_ref(std::ostream& s) const {
  AsmLine(s, 10 + AsmLine::int_size).lit("bool_const").number(val);
}

void BoolConst::code_def(std::ostream& s, int boolclasstag) {
  emit_word(-1, s);
  emit_numbered_label_def("bool_const", val, s);
  emit_word(boolclasstag, s);
  emit_word(4, s);
  emit_word("Bool_dispTab", s);
  emit_word(val, s);
}

void StringEntry::code_ref(std::ostream& s) {
  AsmLine(s, 9 + AsmLine::int_size).lit("str_const").number(index);
}

// The length is interned as an integer constant before anything is written, so it is written
// among the integer constants that follow the strings.
void StringEntry::code_def(std::ostream& s, int stringclasstag) {
  IntEntry* length_constant = inttable.add_int(length);
  emit_word(-1, s);
  emit_numbered_label_def("str_const", index, s);
  emit_word(stringclasstag, s);
  emit_word(4 + (length + 4) / 4, s);
  emit_word("String_dispTab", s);
  emit_word_numbered("int_const", length_constant->get_index(), s);
  emit_string_constant(s, text);
  AsmLine(s, 10).lit("\t.align\t2\n");
}

void IntEntry::code_ref(std::ostream& s) {
  AsmLine(s, 9 + AsmLine::int_size).lit("int_const").number(index);
}

void IntEntry::code_def(std::ostream& s, int intclasstag) {
  emit_word(-1, s);
  emit_numbered_label_def("int_const", index, s);
  emit_word(intclasstag, s);
  emit_word(4, s);
  emit_word("Int_dispTab", s);
  emit_word(text, s);
}

void StrTable::code_string_table(std::ostream& s, int stringclasstag) {
  for (List<StringEntry>* l = entries; l != nullptr; l = l->tl())
    l->hd()->code_def(s, stringclasstag);
}

void IntTable::code_string_table(std::ostream& s, int intclasstag) {
  for (List<IntEntry>* l = entries; l != nullptr; l = l->tl()) l->hd()->code_def(s, intclasstag);
}

// ---------------------------------------------------------------------------------------------
// The class table.

MethodBinding::MethodBinding(Symbol class_name, Symbol method_name)
    : method_name(method_name), class_name(class_name) {}

void MethodBinding::code_ref(std::ostream& s) { emit_word_method_ref(class_name, method_name, s); }

void program_class::cgen(std::ostream& os) {
  initialize_constants();
  new CgenClassTable(classes, os);
}

CgenClassTable::CgenClassTable(Classes classes, std::ostream& s) : nodes(nullptr), stream(s) {
  trace("Building CgenClassTable");
  debug_info::begin_program();
  num_classes = 0;
  class_to_tag_table.enterscope();
  class_to_max_child_tag_table.enterscope();
  tag_to_class_table.enterscope();
  table_of_method_tables.enterscope();
  enterscope();
  install_basic_classes();
  install_classes(classes);
  build_inheritance_tree();
  root()->init(0, SymbolTable<Symbol, int>(), DispatchSlots(), 0, SymbolTable<Symbol, VarBinding>(),
               AttributeTypes());
  code();
  exitscope();
}

// Binds one of the three internal class names, which are not in nodes and get no tag.
void CgenClassTable::install_special_class(Symbol name) {
  Symbol filename = stringtable.add_string("<basic class>");
  addid(name, new CgenNode(class_(name, No_class, nil_Features(), filename), BasicClass, this));
}

// Installs the predefined classes, built at line 0, with the file name "<basic class>".
void CgenClassTable::install_basic_classes() {
  curr_lineno = 0;
  Symbol filename = stringtable.add_string("<basic class>");
  install_special_class(No_class);
  install_special_class(SELF_TYPE);
  install_special_class(prim_slot);

  Features object_features = features_of({basic_method(vorn_abort, nil_Formals(), Object),
                                          basic_method(type_name, nil_Formals(), Str),
                                          basic_method(copy, nil_Formals(), SELF_TYPE)});
  Features io_features =
      features_of({basic_method(out_string, formals_of({formal(arg, Str)}), SELF_TYPE),
                   basic_method(out_int, formals_of({formal(arg, Int)}), SELF_TYPE),
                   basic_method(in_string, nil_Formals(), Str),
                   basic_method(in_int, nil_Formals(), Int)});
  Features int_features = features_of({basic_attribute(val, prim_slot)});
  Features bool_features = features_of({basic_attribute(val, prim_slot)});
  Features string_features = features_of(
      {basic_attribute(val, Int), basic_attribute(str_field, prim_slot),
       basic_method(length, nil_Formals(), Int),
       basic_method(concat, formals_of({formal(arg, Str)}), Str),
       basic_method(substr, formals_of({formal(arg, Int), formal(arg2, Int)}), Str)});

  auto install_basic = [this, filename](Symbol name, Symbol parent, Features features) {
    install_class(new CgenNode(class_(name, parent, features, filename), BasicClass, this));
  };
  install_basic(Object, No_class, object_features);
  install_basic(IO, Object, io_features);
  install_basic(Int, Object, int_features);
  install_basic(Bool, Object, bool_features);
  install_basic(Str, Object, string_features);
}

// A class whose name is already installed is dropped without a message.
void CgenClassTable::install_class(CgenNode* nd) {
  Symbol name = nd->get_name();
  if (probe(name) != nullptr) return;
  nodes = make_permanent<List<CgenNode>>(nd, nodes);
  addid(name, nd);
}

void CgenClassTable::install_classes(Classes classes) {
  for (Class_ c : elements_of(classes)) install_class(new CgenNode(c, UserClass, this));
}

// Links every installed class to its parent. Walking newest first while add_child prepends
// leaves every children list in installation order.
void CgenClassTable::build_inheritance_tree() {
  for (List<CgenNode>* l = nodes; l != nullptr; l = l->tl()) set_relations(l->hd());
}

void CgenClassTable::set_relations(CgenNode* nd) {
  CgenNode* parent_node = probe(nd->get_parent());
  nd->set_parentnd(parent_node);
  parent_node->add_child(nd);
}

int CgenClassTable::assign_tag(Symbol name) {
  assert(! class_to_tag_table.lookup(name));
  assert(! tag_to_class_table.lookup(num_classes));
  class_to_tag_table.addid(name, make_permanent<int>(num_classes));
  tag_to_class_table.addid(num_classes, stringtable.add_string(name->get_string()));
  return num_classes++;
}

void CgenClassTable::set_max_child(Symbol name, int tag) {
  assert(! class_to_max_child_tag_table.lookup(name));
  class_to_max_child_tag_table.addid(name, make_permanent<int>(tag));
}

int CgenClassTable::last_tag() {
  assert(num_classes != 0);
  return num_classes - 1;
}

void CgenClassTable::add_method_table(Symbol name, MethodOffsets* table) {
  assert(! table_of_method_tables.lookup(name));
  table_of_method_tables.addid(name, table);
}

CgenNode* CgenClassTable::root() { return probe(Object); }

int CgenClassTable::tag_of(Symbol name) { return *class_to_tag_table.lookup(name); }

// ---------------------------------------------------------------------------------------------
// Class nodes: tags and layout.

CgenNode::CgenNode(Class_ c, Basicness b, CgenClassTable* ct)
    : class__class(c->get_name(), c->get_parent(), c->get_features(), c->get_filename()),
      basicness(b),
      class_table(ct) {
  set(c);
}

void CgenNode::set_parentnd(CgenNode* p) {
  assert(parentnd == __null);
  assert(p != __null);
  parentnd = p;
}

void CgenNode::add_child(CgenNode* child) {
  children = make_permanent<List<CgenNode>>(child, children);
}

// Lays out the subtree in preorder with an explicit stack. Each pending entry holds a class, the
// children not yet visited, and the visited ones in reverse, which become its new children list.
void CgenNode::init(int slots, SymbolTable<Symbol, int> offsets, DispatchSlots dispatch,
                    int first_attr, SymbolTable<Symbol, VarBinding> bindings,
                    AttributeTypes types) {
  struct Pending {
    CgenNode* node;
    List<CgenNode>* rest;
    List<CgenNode>* visited;
  };
  begin_layout(slots, offsets, dispatch, first_attr, bindings, types);
  std::vector<Pending> stack{{this, children, nullptr}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.rest == nullptr) {
      top.node->children = top.visited;
      top.node->finish_layout();
      stack.pop_back();
      continue;
    }
    CgenNode* child = top.rest->hd();
    top.rest = top.rest->tl();
    top.visited = make_permanent<List<CgenNode>>(child, top.visited);
    top.node->lay_out_child(child);
    stack.push_back({child, child->children, nullptr});
  }
}

// Takes over the parent's tables, gives this class its tag and lays out its own features. The
// tables that are looked up extend the parent's when they are the parent's very tables.
void CgenNode::begin_layout(int slots, const SymbolTable<Symbol, int>& offsets,
                            const DispatchSlots& dispatch, int first_attr,
                            const SymbolTable<Symbol, VarBinding>& bindings,
                            const AttributeTypes& types) {
  bool has_parent = parentnd != nullptr;
  slot_count = slots;
  method_offsets = MethodOffsets(offsets, has_parent ? &parentnd->method_offsets : nullptr);
  dispatch_slots = dispatch;
  first_attribute = first_attr;
  attribute_bindings = VarBindings(bindings, has_parent ? &parentnd->attribute_bindings : nullptr);
  attribute_types = types;
  if (cgen_debug) std::cerr << "Building CgenNode for " << name << "\n";
  tag = class_table->assign_tag(name);
  debug_info::class_parent(name, has_parent ? parentnd->name : nullptr);
  method_offsets.enterscope();
  dispatch_slots.enterscope();
  attribute_bindings.enterscope();
  attribute_types.enterscope();
  attribute_inits.enterscope();
  class_table->laid_out_methods.clear();
  class_table->laid_out_attributes.clear();
  for_each_element(features, [this](Feature f) { f->layout_feature(this); });
  own_dispatch.assign(class_table->laid_out_methods);
  own_attributes_in_order.assign(class_table->laid_out_attributes);
}

void CgenNode::lay_out_child(CgenNode* child) {
  child->begin_layout(slot_count, method_offsets, dispatch_slots,
                      first_attribute + attribute_count, attribute_bindings, attribute_types);
}

// Runs after the whole subtree has its tags: records the subtree's tag range and the methods.
void CgenNode::finish_layout() {
  max_child = class_table->last_tag();
  class_table->set_max_child(name, max_child);
  if (cgen_debug)
    std::cerr << "For class " << name << " tag is " << tag << " and max child is " << max_child
              << "\n";
  class_table->add_method_table(name, &method_offsets);
}

// A redefined method keeps the slot it had; a new name takes the next free slot.
void CgenNode::layout_method(Symbol method_name) {
  int* inherited = method_offsets.lookup(method_name);
  int slot = inherited != nullptr ? *inherited : slot_count++;
  if (cgen_debug)
    std::cerr << "   Method: " << method_name << " Class: " << name
              << " dispatch table offset: " << slot << "\n";
  auto* binding = new MethodBinding(name, method_name);
  method_offsets.addid(method_name, make_permanent<int>(slot));
  dispatch_slots.addid(slot, binding);
  class_table->laid_out_methods.emplace_back(slot, binding);
}

void CgenNode::layout_attribute(Symbol attribute_name, attr_class* a, int has_init) {
  int index = first_attribute + attribute_count;
  attribute_count++;
  attribute_bindings.addid(attribute_name, new AttributeBinding(index));
  if (has_init) attribute_inits.addid(index, a);
  attribute_types.addid(index, a->get_type_decl());
  debug_info::attribute(name, attribute_name, a->get_type_decl(), index);
  class_table->laid_out_attributes.emplace_back(a->get_type_decl(), has_init ? a : nullptr);
  if (cgen_debug)
    std::cerr << "   Attribute: " << attribute_name << " Class: " << name << " offset: " << index
              << " initialization : " << (has_init ? "yes" : "no") << "\n";
}

void method_class::layout_feature(CgenNode* node) { node->layout_method(name); }

void attr_class::layout_feature(CgenNode* node) {
  node->layout_attribute(name, this, !init->no_code());
}

void CgenNode::code_disptable_ref(std::ostream& s) { emit_disptable_ref(name, s); }

void CgenNode::code_protoobj_ref(std::ostream& s) { emit_protobj_ref(name, s); }

void CgenNode::code_init_ref(std::ostream& s) { emit_init_ref(name, s); }

// ---------------------------------------------------------------------------------------------
// The data section and the order of the whole program.

void CgenClassTable::code() {
  AsmOutput output(stream);
  line_marks::begin_program();
  trace("coding global data");
  code_global_data();
  trace("choosing gc");
  code_select_gc();
  trace("coding constants");
  code_constants();
  trace("coding class table");
  code_class_table();
  trace("coding object table");
  code_object_table();
  trace("coding dispatch tables");
  root()->code_dispatch_table(stream);

  assert(inttable.lookup_string("0"));
  assert(stringtable.lookup_string(""));
  assert(idtable.lookup_string((char *) "Int"));
  assert(idtable.lookup_string((char *) "String"));
  assert(idtable.lookup_string((char *) "Bool"));

  trace("coding prototypes");
  root()->code_prototype_object(stream);
  trace("coding global text");
  code_global_text();

  trace("coding init methods");
  CgenEnvTopLevel* env = new CgenEnvTopLevel(&class_to_tag_table, &class_to_max_child_tag_table,
                                             &table_of_method_tables, num_classes);
  env->body_storage = new vorn::cgen::BodyStorage();
  if (vorn::opt::enabled) vorn::opt::hierarchy().build(this);
  root()->code_init(stream, env);
  trace("coding methods");
  root()->code_methods(stream, env);
  line_marks::end_program(stream);
  output.finish();
}

void CgenClassTable::code_global_data() {
  AsmLine(stream, 17).lit("\t.data\n\t.align\t2\n");
  for (const char* label : runtime_names::global_data_labels) emit_globl(label, stream);
  emit_label_line(runtime_names::int_tag, stream);
  emit_word(tag_of(Int), stream);
  emit_label_line(runtime_names::bool_tag, stream);
  emit_word(tag_of(Bool), stream);
  emit_label_line(runtime_names::string_tag, stream);
  emit_word(tag_of(Str), stream);
}

void CgenClassTable::code_select_gc() {
  emit_globl(runtime_names::memmgr_initializer, stream);
  emit_label_line(runtime_names::memmgr_initializer, stream);
  emit_word(runtime_names::gc_init_names[cgen_Memmgr], stream);
  emit_globl(runtime_names::memmgr_collector, stream);
  emit_label_line(runtime_names::memmgr_collector, stream);
  emit_word(runtime_names::gc_collect_names[cgen_Memmgr], stream);
  emit_globl(runtime_names::memmgr_test, stream);
  emit_label_line(runtime_names::memmgr_test, stream);
  emit_word(cgen_Memmgr_Test == 1 ? 1 : 0, stream);
}

// Writes every string constant, newest first, then every integer constant (the string lengths
// among them), then the two booleans.
void CgenClassTable::code_constants() {
  stringtable.add_string("");
  inttable.add_string("0");
  int stringclasstag = tag_of(Str);
  int intclasstag = tag_of(Int);
  stringtable.code_string_table(stream, stringclasstag);
  inttable.code_string_table(stream, intclasstag);
  code_bools();
  if (vorn::opt::enabled) vorn::opt::code_small_ints(stream, intclasstag);
}

void CgenClassTable::code_bools() {
  int boolclasstag = tag_of(Bool);
  falsebool.code_def(stream, boolclasstag);
  truebool.code_def(stream, boolclasstag);
}

StringEntry* CgenClassTable::class_name_constant(int tag) {
  StringEntry* c = tag_to_class_table.lookup(tag);
  assert(c != __null);
  return c;
}

// One word per tag: the string constant of the class's name.
void CgenClassTable::code_class_table() {
  emit_label_line(runtime_names::class_name_table, stream);
  for (int i = 0; i < num_classes; i++) {
    emit_word_numbered("str_const", class_name_constant(i)->get_index(), stream);
  }
}

// Two words per tag: the class's prototype object and its initializer.
void CgenClassTable::code_object_table() {
  emit_label_line(runtime_names::class_object_table, stream);
  for (int i = 0; i < num_classes; i++) {
    StringEntry* c = class_name_constant(i);
    emit_word_class_label(c, "_protObj", stream);
    emit_word_class_label(c, "_init", stream);
  }
}

void CgenClassTable::code_global_text() {
  emit_globl(runtime_names::heap_start, stream);
  emit_label_line(runtime_names::heap_start, stream);
  emit_word(0, stream);
  AsmLine(stream, 7).lit("\t.text\n");
  for (const char* label : runtime_names::global_text_labels) emit_globl(label, stream);
}

namespace {

// Calls enter on root and on every class below it, each class before its subclasses and the
// subclasses in children order, and leave on each class once its whole subtree is done.
template <class Enter, class Leave>
void walk_class_tree_down_and_up(CgenNode* root, Enter enter, Leave leave) {
  std::vector<std::pair<CgenNode*, List<CgenNode>*>> pending;
  enter(root);
  pending.emplace_back(root, root->children);
  while (!pending.empty()) {
    auto& [nd, rest] = pending.back();
    if (rest == nullptr) {
      leave(nd);
      pending.pop_back();
      continue;
    }
    CgenNode* child = rest->hd();
    rest = rest->tl();
    enter(child);
    pending.emplace_back(child, child->children);
  }
}

// The ancestors of nd, the root first.
std::vector<CgenNode*> ancestors(CgenNode* nd) {
  std::vector<CgenNode*> path;
  for (CgenNode* a = nd->parentnd; a != nullptr; a = a->parentnd) path.push_back(a);
  std::reverse(path.begin(), path.end());
  return path;
}

// The dispatch table of the class being visited, slot by slot, kept up to date while a walk
// goes down and up the tree: entering a class puts its own methods in their slots, leaving it
// gives the slots back what they held before.
class FlatDispatchTable {
 public:
  void enter(CgenNode* nd) {
    frames_.push_back({slots_.size(), hidden_.size()});
    for (const auto& [slot, binding] : nd->own_dispatch) {
      size_t k = static_cast<size_t>(slot);
      if (k >= slots_.size()) slots_.resize(k + 1, nullptr);
      hidden_.emplace_back(k, slots_[k]);
      slots_[k] = binding;
    }
  }
  void leave() {
    Frame frame = frames_.back();
    frames_.pop_back();
    while (hidden_.size() > frame.hidden) {
      slots_[hidden_.back().first] = hidden_.back().second;
      hidden_.pop_back();
    }
    slots_.resize(frame.size);
  }
  MethodBinding* at(int k) const {
    return static_cast<size_t>(k) < slots_.size() ? slots_[static_cast<size_t>(k)] : nullptr;
  }

 private:
  struct Frame {
    size_t size;
    size_t hidden;
  };
  std::vector<MethodBinding*> slots_;
  std::vector<std::pair<size_t, MethodBinding*>> hidden_;
  std::vector<Frame> frames_;
};

// The prototype's word for an attribute of the given type: 0, "", false, or void. The indexes
// of the constants of 0 and of the empty string are looked up once, when first needed.
class DefaultValueWords {
 public:
  void write(Symbol type, std::ostream& s) {
    if (type == Int) {
      if (zero_ < 0) zero_ = inttable.lookup_string("0")->get_index();
      emit_word_numbered("int_const", zero_, s);
    } else if (type == Str) {
      if (empty_ < 0) empty_ = stringtable.lookup_string("")->get_index();
      emit_word_numbered("str_const", empty_, s);
    } else if (type == Bool) {
      emit_word_numbered("bool_const", falsebool.val, s);
    } else {
      emit_word(0, s);
    }
  }

 private:
  int zero_ = -1;
  int empty_ = -1;
};

// Writes the head of a prototype object: the -1 word, the label, tag, size and dispatch table.
void code_prototype_head(CgenNode* nd, std::ostream& s) {
  emit_word(-1, s);
  emit_class_label_def(nd->name, "_protObj", s);
  emit_word(nd->tag, s);
  emit_word(nd->first_attribute + nd->attribute_count + 3, s);
  emit_word_class_label(nd->name, "_dispTab", s);
}

}  // namespace

// The tables of the classes come from one table that follows the walk: entering a class puts its
// own methods in their slots, as its dispatch_slots table holds them over its parent's.
void CgenNode::code_dispatch_table(std::ostream& s) {
  FlatDispatchTable table;
  for (CgenNode* a : ancestors(this)) table.enter(a);
  walk_class_tree_down_and_up(
      this,
      [&](CgenNode* nd) {
        table.enter(nd);
        emit_class_label_def(nd->name, "_dispTab", s);
        for (int k = 0; k < nd->slot_count; k++) table.at(k)->code_ref(s);
      },
      [&](CgenNode*) { table.leave(); });
}

// The attribute types of the classes come from one list that follows the walk, as their
// attribute_types tables hold them.
void CgenNode::code_prototype_object(std::ostream& s) {
  std::vector<Symbol> types;
  for (CgenNode* a : ancestors(this))
    for (const auto& attribute : a->own_attributes_in_order) types.push_back(attribute.first);
  DefaultValueWords defaults;
  walk_class_tree_down_and_up(
      this,
      [&](CgenNode* nd) {
        types.resize(static_cast<size_t>(nd->first_attribute));
        for (const auto& attribute : nd->own_attributes_in_order) types.push_back(attribute.first);
        code_prototype_head(nd, s);
        for (Symbol type : types) defaults.write(type, s);
      },
      [&](CgenNode* nd) { types.resize(static_cast<size_t>(nd->first_attribute)); });
}

// ---------------------------------------------------------------------------------------------
// Variable bindings.

const char* AttributeBinding::code_ref(const char* dest, std::ostream& s) {
  if (cgen_debug) std::cerr << "  Attribute load from offset " << offset << "\n";
  emit_load(dest, offset + 3, "$s0", s);
  return dest;
}

void AttributeBinding::code_ref_force_dest(const char* dest, std::ostream& s) { code_ref(dest, s); }

// The store, then the heap check and the collector's notice of the stored word when selected.
void AttributeBinding::code_update(const char* src, std::ostream& s) {
  if (cgen_debug) std::cerr << "  Attribute store to offset " << offset << "\n";
  emit_store(src, offset + 3, "$s0", s);
  if (cgen_Memmgr_Debug == 1) emit_gc_check(src, s);
  // The copying collector keeps no remembered set: the optimized code leaves the notice out.
  if (cgen_Memmgr != 1 || vorn::opt::enabled) return;
  emit_addiu("$a1", "$s0", 4 * offset + 12, s);
  emit_gc_assign(s);
}

const char* SelfBinding::code_ref(const char* dest, std::ostream& s) {
  emit_move(dest, "$s0", s);
  return dest;
}

void SelfBinding::code_ref_force_dest(const char* dest, std::ostream& s) { code_ref(dest, s); }

void SelfBinding::code_update(const char*, std::ostream&) {
  std::cerr << "Cannot assign to self.";
  std::exit(1);
}

const char* LocalBinding::get_register() { return env->get_register(offset); }

const char* LocalBinding::code_ref(const char* dest, std::ostream& s) {
  const char* reg = get_register();
  if (reg != nullptr) {
    if (cgen_debug) std::cerr << "     Local read from register " << reg << "\n";
    return reg;
  }
  if (cgen_debug) std::cerr << "     Local load from FP offset " << offset << "\n";
  emit_load(dest, offset, "$fp", s);
  return dest;
}

void LocalBinding::code_ref_force_dest(const char* dest, std::ostream& s) {
  emit_move(dest, code_ref(dest, s), s);
}

void LocalBinding::code_update(const char* src, std::ostream& s) {
  const char* reg = get_register();
  if (reg != nullptr) {
    if (cgen_debug) std::cerr << "     Local store to register" << reg << "\n";
    emit_move(reg, src, s);
    return;
  }
  if (cgen_debug) std::cerr << "     Local store to FP offset " << offset << "\n";
  emit_store(src, offset, "$fp", s);
}

// ---------------------------------------------------------------------------------------------
// Code environments.

CgenEnvTopLevel::CgenEnvTopLevel(ClassTagTable* class_tag_table,
                                 ClassTagTable* class_max_child_table,
                                 ClassMethodTables* method_tables, int num_classes)
    : class_tag_table(class_tag_table),
      class_max_child_table(class_max_child_table),
      method_tables(method_tables),
      num_classes(num_classes) {}

CgenEnvClassLevel::CgenEnvClassLevel(CgenEnvTopLevel* env, MethodOffsets* own_method_offsets,
                                     VarBindings var_bindings, Symbol class_name, Symbol filename)
    : CgenEnvTopLevel(*env),
      own_method_offsets(own_method_offsets),
      var_bindings(std::move(var_bindings)),
      class_name(class_name),
      filename(filename) {}

namespace {

// Every body's binding of self: a SelfBinding holds nothing of its own.
SelfBinding* self_binding() {
  static SelfBinding* binding = new SelfBinding();
  return binding;
}

}  // namespace

// Binds the formals to the words where the caller pushed them (the first formal deepest) and
// self to $s0.
CgenEnvironment::CgenEnvironment(CgenEnvClassLevel* env, Formals formals, int num_temps)
    : CgenEnvClassLevel(*env),
      next_formal(formals->len() + num_temps + 2),
      num_temps(num_temps),
      next_temp(0) {
  if (body_storage != nullptr) {
    local_bindings.swap(body_storage->local_bindings);
    owned_bindings.swap(body_storage->owned_bindings);
  }
  owned_bindings.reserve(static_cast<size_t>(formals->len() + num_temps));
  local_bindings.reserve(static_cast<size_t>(num_temps));
  for_each_element(formals, [this](Formal f) { add_formal(f->get_name()); });
  var_bindings.addid(self, self_binding());
}

CgenEnvironment::~CgenEnvironment() {
  if (body_storage == nullptr) return;
  local_bindings.clear();
  owned_bindings.clear();
  local_bindings.swap(body_storage->local_bindings);
  owned_bindings.swap(body_storage->owned_bindings);
}

int CgenEnvironment::lookup_tag(Symbol classname) {
  int* tag = class_tag_table->lookup(classname);
  assert(tag);
  return *tag;
}

int CgenEnvironment::lookup_child_tag(Symbol classname) {
  int* tag = class_max_child_table->lookup(classname);
  assert(tag);
  return *tag;
}

int CgenEnvironment::lookup_method(Symbol classname, Symbol method) {
  MethodOffsets* table =
      classname == SELF_TYPE ? own_method_offsets : method_tables->lookup(classname);
  assert(table);
  int* offset = table->lookup(method);
  assert(offset);
  return *offset;
}

VarBinding* CgenEnvironment::lookup_var(Symbol name) {
  if (cgen_debug) std::cerr << "    looking up binding for " << name << "\n";
  VarBinding* v = var_bindings.lookup(name);
  assert(v);
  return v;
}

LocalBinding* CgenEnvironment::new_local_binding(int offset) {
  if (owned_bindings.size() == owned_bindings.capacity()) return new LocalBinding(offset, this);
  owned_bindings.emplace_back(offset, this);
  return &owned_bindings.back();
}

// One binding per frame offset serves every local that ever takes it: a LocalBinding is its
// offset and its environment, nothing more.
VarBinding* CgenEnvironment::local_binding(int offset) {
  size_t k = static_cast<size_t>(offset);
  if (k >= local_bindings.size()) local_bindings.resize(k + 1, nullptr);
  if (local_bindings[k] == nullptr) local_bindings[k] = new_local_binding(offset);
  return local_bindings[k];
}

void CgenEnvironment::add_local(Symbol name) {
  if (cgen_debug) std::cerr << "    Adding local binding " << name << " " << next_temp << "\n";
  var_bindings.enterscope();
  assert(next_temp < num_temps);
  var_bindings.addid(name, local_binding(next_temp));
  next_temp++;
}

void CgenEnvironment::add_formal(Symbol name) {
  if (cgen_debug) std::cerr << "    Adding formal binding " << name << " " << next_formal << "\n";
  var_bindings.enterscope();
  var_bindings.addid(name, new_local_binding(next_formal));
  next_formal--;
}

void CgenEnvironment::remove_local() {
  trace("   Removing local binding.");
  var_bindings.exitscope();
  next_temp--;
}

const char* CgenEnvironment::code_outside_innermost_local(Expression e, std::ostream& s,
                                                          const char* dest) {
  var_bindings.hide_innermost();
  const char* r = e->code(s, this, dest);
  var_bindings.show_hidden();
  return r;
}

int CgenEnvironment::label() { return next_label++; }

const char* CgenEnvironment::get_register(int k) {
  if (disable_reg_alloc || k >= NUM_REGS || k >= num_temps) return nullptr;
  return regNames[k];
}

// The optimized code keeps only the registers of the temporaries in use: the others hold
// values no longer needed.
int CgenEnvironment::get_num_active_registers() {
  if (disable_reg_alloc) return 0;
  return std::min(vorn::opt::enabled ? next_temp : num_temps, NUM_REGS);
}

// ---------------------------------------------------------------------------------------------
// Temporaries.

void CalcTemp::take() {
  num++;
  if (num > max) max = num;
}

void CalcTemp::release() { num--; }

void code_save_registers(int active_registers, std::ostream& s) {
  if (active_registers == 0) return;
  if (cgen_debug) std::cerr << "    Saving " << active_registers << " registers.\n";
  assert(active_registers > 0 && active_registers <= NUM_REGS);
  for (int i = 0; i < active_registers; i++) {
    if (cgen_debug)
      std::cerr << "     Saving register " << regNames[i] << " to FP offset " << i << "\n";
    emit_store(regNames[i], i, "$fp", s);
  }
}

void code_restore_registers(int active_registers, std::ostream& s) {
  if (active_registers == 0) return;
  if (cgen_debug) std::cerr << "    Restoring " << active_registers << " registers.\n";
  assert(active_registers > 0 && active_registers <= NUM_REGS);
  for (int i = 0; i < active_registers; i++) {
    if (cgen_debug)
      std::cerr << "     Restoring register " << regNames[i] << " from FP offset " << i << "\n";
    emit_load(regNames[i], i, "$fp", s);
  }
}

bool isAllocatedReg(const char* reg) {
  for (const char* name : regNames)
    if (reg == name) return true;
  return false;
}

namespace {

// The count of a node that keeps one temporary alive while its children are evaluated.
CalcTemp* count_with_temporary(CalcTemp* ct, Expression first, Expression second) {
  ct->take();
  first->calc_temps(ct);
  second->calc_temps(ct);
  ct->release();
  return ct;
}

CalcTemp* count_each(CalcTemp* ct, Expressions list) {
  for_each_element(list, [ct](Expression e) { e->calc_temps(ct); });
  return ct;
}

}  // namespace

int method_class::calc_temps() {
  CalcTemp ct;
  expr->calc_temps(&ct);
  return ct.max;
}

CalcTemp* attr_class::calc_temps(CalcTemp* ct) { return init->calc_temps(ct); }

CalcTemp* int_const_class::calc_temps(CalcTemp* ct) { return ct; }
CalcTemp* bool_const_class::calc_temps(CalcTemp* ct) { return ct; }
CalcTemp* string_const_class::calc_temps(CalcTemp* ct) { return ct; }
CalcTemp* object_class::calc_temps(CalcTemp* ct) { return ct; }
CalcTemp* no_expr_class::calc_temps(CalcTemp* ct) { return ct; }

CalcTemp* assign_class::calc_temps(CalcTemp* ct) { return expr->calc_temps(ct); }
CalcTemp* neg_class::calc_temps(CalcTemp* ct) { return operand->calc_temps(ct); }
CalcTemp* comp_class::calc_temps(CalcTemp* ct) { return operand->calc_temps(ct); }
CalcTemp* isvoid_class::calc_temps(CalcTemp* ct) { return operand->calc_temps(ct); }

CalcTemp* plus_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* sub_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* mul_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* divide_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* lt_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* leq_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* eq_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, left, right); }
CalcTemp* let_class::calc_temps(CalcTemp* ct) { return count_with_temporary(ct, init, body); }

CalcTemp* new__class::calc_temps(CalcTemp* ct) {
  ct->take();
  ct->release();
  return ct;
}

CalcTemp* block_class::calc_temps(CalcTemp* ct) { return count_each(ct, body); }

CalcTemp* dispatch_class::calc_temps(CalcTemp* ct) {
  expr->calc_temps(ct);
  return count_each(ct, args);
}

CalcTemp* static_dispatch_class::calc_temps(CalcTemp* ct) {
  expr->calc_temps(ct);
  return count_each(ct, args);
}

CalcTemp* cond_class::calc_temps(CalcTemp* ct) {
  predicate->calc_temps(ct);
  then_expr->calc_temps(ct);
  return else_expr->calc_temps(ct);
}

CalcTemp* loop_class::calc_temps(CalcTemp* ct) {
  predicate->calc_temps(ct);
  return body->calc_temps(ct);
}

CalcTemp* typcase_class::calc_temps(CalcTemp* ct) {
  expr->calc_temps(ct);
  for_each_element(cases, [ct](Case c) { c->calc_temps(ct); });
  return ct;
}

CalcTemp* branch_class::calc_temps(CalcTemp* ct) {
  ct->take();
  expr->calc_temps(ct);
  ct->release();
  return ct;
}

// ---------------------------------------------------------------------------------------------
// Frames, methods and initializers.

// Frame of n temporaries: their words at 0..n-1 from $fp, then $ra, $s0 and $fp of the caller.
void function_prologue(int n, std::ostream& s) {
  emit_addiu("$sp", "$sp", -(4 * n + 12), s);
  debug_info::frame_allocated(s);
  emit_store("$fp", n + 3, "$sp", s);
  emit_store("$s0", n + 2, "$sp", s);
  emit_store("$ra", n + 1, "$sp", s);
  debug_info::registers_saved(s);
  line_marks::frame_ready(s);
  emit_addiu("$fp", "$sp", 4, s);
  debug_info::frame_pointer_set(s);
  emit_move("$s0", "$a0", s);
  if (cgen_Memmgr != 0)
    for (int i = 1; i <= n; i++) emit_store("$zero", i, "$sp", s);
  if (cgen_Memmgr_Debug == 1) emit_gc_check("$s0", s);
}

// Restores the caller's registers and pops the frame with the m arguments.
void function_epilogue(int n, int m, std::ostream& s) {
  if (cgen_Memmgr_Debug == 1) emit_gc_check("$a0", s);
  debug_info::epilogue(s);
  emit_load("$fp", n + 3, "$sp", s);
  emit_load("$s0", n + 2, "$sp", s);
  emit_load("$ra", n + 1, "$sp", s);
  emit_addiu("$sp", "$sp", 4 * (n + m) + 12, s);
  emit_return(s);
  debug_info::end_body(s);
}

void method_class::code_method(std::ostream& s, CgenEnvClassLevel* env) {
  if (cgen_debug) std::cerr << "  Coding method: " << name << "\n";
  int n = calc_temps();
  int m = num_formals();
  CgenEnvironment body(env, formals, n);
  CgenEnvironment* body_env = &body;
  line_marks::begin_body(env->class_name, name, env->filename, line_number, n);
  emit_method_label_def(env->class_name, name, s);
  debug_info::begin_body(s, env->class_name, name, env->filename, line_number, n);
  int word = n + 2 + m;
  for_each_element(formals, [&word](Formal f) {
    debug_info::formal(f->get_name(), f->get_type_decl(), word--);
  });
  function_prologue(n, s);
  debug_info::body_code(s, expr->get_line_number());
  if (cgen_Memmgr_Debug == 1) {
    for (int k = n + 2 + m; k >= n + 3; k--) {
      emit_load("$a1", k, "$fp", s);
      emit_gc_check("$a1", s);
    }
  }
  emit_move("$a0", expr->code(s, body_env, "$a0"), s);
  function_epilogue(n, m, s);
}

void attr_class::code_method(std::ostream&, CgenEnvClassLevel*) {}

// Stores the initializer's value into the attribute, as the assignment would.
void attr_class::code_init(std::ostream& s, CgenEnvironment* env) {
  debug_info::line(s, line_number);
  code_assignment(name, init, s, env, "$a0");
}

namespace {

// Writes to s the code of one method or initializer that `code` writes. The code is collected
// first, straight into a block buffer of its own: when a branch of it may not reach its label,
// the body is written again, from the same label number, with jumps to every such label, until
// every branch reaches.
void code_body(std::ostream& s, const std::function<void(std::ostream&)>& code) {
  static AsmBuffer body(nullptr);
  static std::ostream body_stream(&body);
  AsmBuffer* outer = AsmBuffer::active;
  AsmBuffer::active = &body;
  int first_label = CgenEnvironment::next_label;
  line_marks::Checkpoint first_mark = line_marks::checkpoint();
  size_t first_body = debug_info::checkpoint();
  std::set<int> far;
  for (;;) {
    body.clear();
    code(body_stream);
    size_t known = far.size();
    for (int n : far_branch_targets(body.text())) far.insert(n);
    if (far.size() == known) break;
    set_long_branch_labels(far);
    CgenEnvironment::next_label = first_label;
    line_marks::rewind(first_mark);
    debug_info::rewind(first_body);
  }
  if (!far.empty()) set_long_branch_labels({});
  AsmBuffer::active = outer;
  s.write(body.text().data(), static_cast<std::streamsize>(body.text().size()));
}

}  // namespace

// The class's environment: its method slots, and bindings that extend its attribute bindings.
CgenEnvClassLevel CgenNode::class_environment(CgenEnvTopLevel* env) {
  return CgenEnvClassLevel(env, &method_offsets,
                           VarBindings(attribute_bindings.table(), &attribute_bindings), name,
                           filename);
}

// What attribute_inits holds for i, as the layout gathered it.
attr_class* CgenNode::own_attribute_init(int i) {
  size_t k = static_cast<size_t>(i - first_attribute);
  return k < own_attributes_in_order.size() ? own_attributes_in_order[k].second : nullptr;
}

void CgenNode::code_methods(std::ostream& s, CgenEnvTopLevel* env) {
  walk_class_tree(this, [&s, env](CgenNode* nd) { nd->code_own_methods(s, env); });
}

// The basic classes' methods come from the runtime.
void CgenNode::code_own_methods(std::ostream& s, CgenEnvTopLevel* env) {
  if (basicness != UserClass) return;
  CgenEnvClassLevel class_level = class_environment(env);
  CgenEnvClassLevel* class_env = &class_level;
  for_each_feature_ahead(features, [&s, class_env](Feature f) {
    code_body(s, [f, class_env](std::ostream& body) { f->code_method(body, class_env); });
  });
}

void CgenNode::code_init(std::ostream& s, CgenEnvTopLevel* env) {
  walk_class_tree(this, [&s, env](CgenNode* nd) {
    code_body(s, [nd, env](std::ostream& body) { nd->code_own_init(body, env); });
  });
}

// The temporaries of the class's own attribute initializers, counted on one counter.
int CgenNode::count_init_temporaries() {
  CalcTemp ct;
  for (int i = first_attribute; i < first_attribute + attribute_count; i++) {
    attr_class* a = own_attribute_init(i);
    if (a != nullptr) a->calc_temps(&ct);
  }
  return ct.max;
}

// The initializer receives the new object in $a0, runs the parent's initializer on it, stores
// the initial values of the class's own attributes and returns the object.
void CgenNode::code_own_init(std::ostream& s, CgenEnvTopLevel* env) {
  if (cgen_debug)
    std::cerr << "Coding init method of class " << name << " first attribute: " << first_attribute
              << " # attributes: " << attribute_count << "\n";
  emit_class_label_def(name, "_init", s);
  int n = count_init_temporaries();
  if (cgen_debug) std::cerr << "Number of temporaries = " << n << "\n";
  line_marks::begin_body(name, nullptr, filename, line_number, n);
  debug_info::begin_body(s, name, nullptr, filename, line_number, n);
  function_prologue(n, s);
  debug_info::body_code(s, line_number);
  bool parent_initializes = !vorn::opt::enabled || vorn::opt::hierarchy().initializes(parent);
  if (this != class_table->root() && parent_initializes) emit_init(parent, s);
  CgenEnvClassLevel class_level = class_environment(env);
  CgenEnvironment body(&class_level, nil_Formals(), n);
  CgenEnvironment* body_env = &body;
  for (int i = first_attribute; i < first_attribute + attribute_count; i++) {
    attr_class* a = own_attribute_init(i);
    if (a != nullptr) a->code_init(s, body_env);
  }
  emit_move("$a0", "$s0", s);
  function_epilogue(n, 0, s);
}

// ---------------------------------------------------------------------------------------------
// Expression code: variables, dispatch and control flow.

void code_force_dest(Expression e, std::ostream& s, CgenEnvironment* env, const char* dest) {
  emit_move(dest, e->code(s, env, dest), s);
}

void vorn::cgen::code_arguments(Expressions args, std::ostream& s, CgenEnvironment* env) {
  for_each_element(args, [&s, env](Expression arg) {
    debug_info::line(s, arg->get_line_number());
    emit_push(arg->code(s, env, "$a0"), s);
  });
}

void vorn::cgen::code_void_exit(const char* reg, int label, int line,
                                void (*emit_abort)(std::ostream&), std::ostream& s,
                                CgenEnvironment* env) {
  emit_bne(reg, "$zero", label, s);
  emit_load_string("$a0", entry_in(stringtable, env->filename), s);
  emit_load_imm("$t1", line, s);
  emit_abort(s);
  emit_label_def(label, s);
}

namespace {

// The shared part of both dispatches: receiver in $a0, registers saved, the void check. Returns
// the number of saved registers.
int code_dispatch_start(Expression receiver, Expressions args, std::ostream& s,
                        CgenEnvironment* env, const char* trace_text, Symbol method,
                        int line) {
  debug_info::line(s, line);
  code_arguments(args, s, env);
  debug_info::line(s, line);
  code_force_dest(receiver, s, env, "$a0");
  debug_info::line(s, line);
  if (cgen_debug) std::cerr << trace_text << method << "\n";
  int active = env->get_num_active_registers();
  code_save_registers(active, s);
  return active;
}

}  // namespace

const char* object_class::code(std::ostream& s, CgenEnvironment* env, const char* target) {
  if (vorn::opt::enabled && vorn::opt::held_register(name, env) != nullptr)
    vorn::opt::fail_check("a variable held as a word read as an object");
  return env->lookup_var(name)->code_ref(target, s);
}

// The value of an assignment to a register-held local is computed straight into its register.
const char* vorn::cgen::code_assignment(Symbol name, Expression expr, std::ostream& s,
                                         CgenEnvironment* env, const char* target) {
  VarBinding* b = env->lookup_var(name);
  const char* dest = b->get_register();
  if (dest == nullptr) dest = target;
  const char* r = expr->code(s, env, dest);
  b->code_update(r, s);
  return r;
}

const char* assign_class::code(std::ostream& s, CgenEnvironment* env, const char* target) {
  debug_info::line(s, line_number);
  if (!vorn::opt::enabled) return code_assignment(name, expr, s, env, target);
  const char* r = vorn::opt::code_held_assignment(name, expr, s, env);
  if (r == nullptr) r = code_assignment(name, expr, s, env, target);
  vorn::opt::forget_variable(name);
  return r;
}

const char* dispatch_class::code(std::ostream& s, CgenEnvironment* env, const char* target) {
  if (vorn::opt::enabled) {
    const char* r =
        vorn::opt::code_direct_dispatch(expr, nullptr, name, args, line_number, s, env, target);
    if (r != nullptr) return r;
  }
  line_marks::LineScope here(line_number);
  int active = code_dispatch_start(expr, args, s, env, "    Dispatch to ", name,
                                  line_number);
  int slot = env->lookup_method(expr->get_type(), name);
  int l = env->label();
  code_void_exit("$a0", l, line_number, emit_dispatch_abort, s, env);
  emit_load("$t1", 2, "$a0", s);
  emit_load("$t1", slot, "$t1", s);
  emit_jalr("$t1", s);
  code_restore_registers(active, s);
  return "$a0";
}

const char* static_dispatch_class::code(std::ostream& s, CgenEnvironment* env,
                                        const char* target) {
  if (vorn::opt::enabled) {
    const char* r =
        vorn::opt::code_direct_dispatch(expr, type_name, name, args, line_number, s, env, target);
    if (r != nullptr) return r;
  }
  line_marks::LineScope here(line_number);
  int active = code_dispatch_start(expr, args, s, env, "    Static dispatch to ", name,
                                  line_number);
  int slot = env->lookup_method(type_name, name);
  int l = env->label();
  code_void_exit("$a0", l, line_number, emit_dispatch_abort, s, env);
  emit_load_class_label("$t1", type_name, "_dispTab", s);
  emit_load("$t1", slot, "$t1", s);
  emit_jalr("$t1", s);
  code_restore_registers(active, s);
  return "$a0";
}

const char* cond_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  int else_label = env->label();
  int exit_label = env->label();
  debug_info::line(s, predicate->get_line_number());
  if (vorn::opt::enabled) {
    vorn::opt::code_branch(predicate, false, else_label, s, env);
  } else {
    const char* r = predicate->code(s, env, "$a0");
    emit_fetch_int("$t1", r, s);
    emit_beqz("$t1", else_label, s);
  }
  debug_info::line(s, then_expr->get_line_number());
  {
    vorn::opt::NonVoidFact known(predicate, true, env);
    code_force_dest(then_expr, s, env, "$a0");
  }
  emit_branch(exit_label, s);
  emit_label_def(else_label, s);
  debug_info::line(s, else_expr->get_line_number());
  {
    vorn::opt::NonVoidFact known(predicate, false, env);
    code_force_dest(else_expr, s, env, "$a0");
  }
  emit_label_def(exit_label, s);
  debug_info::line(s, line_number);
  return "$a0";
}

// A loop's value is void.
const char* loop_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled) vorn::opt::forget_assigned_in(this);
  vorn::opt::LoopRegisters registers(this, s, env);
  int top_label = env->label();
  int exit_label = env->label();
  emit_label_def(top_label, s);
  debug_info::line(s, predicate->get_line_number());
  if (vorn::opt::enabled) {
    vorn::opt::code_branch(predicate, false, exit_label, s, env);
  } else {
    const char* r = predicate->code(s, env, "$a0");
    emit_fetch_int("$t1", r, s);
    emit_beq("$t1", "$zero", exit_label, s);
  }
  debug_info::line(s, body->get_line_number());
  {
    vorn::opt::NonVoidFact known(predicate, true, env);
    body->code(s, env, "$a0");
  }
  emit_branch(top_label, s);
  emit_label_def(exit_label, s);
  registers.release(s, env);
  debug_info::line(s, line_number);
  emit_move("$a0", "$zero", s);
  return "$a0";
}

const char* block_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  const char* r = "$a0";
  for_each_element(body, [&](Expression e) {
    debug_info::line(s, e->get_line_number());
    r = e->code(s, env, "$a0");
  });
  return r;
}

namespace {

// Loads the default value of a variable of the given type into dest; returns the register that
// holds it ($zero, void, for every class but Int, String and Bool).
const char* code_default_value(Symbol type, const char* dest, std::ostream& s) {
  if (type == Int) {
    emit_load_int(dest, inttable.lookup_string("0"), s);
  } else if (type == Str) {
    emit_load_string(dest, stringtable.lookup_string(""), s);
  } else if (type == Bool) {
    emit_load_bool(dest, falsebool, s);
  } else {
    return "$zero";
  }
  return dest;
}

}  // namespace

// The variable takes its temporary before the initializer is coded, so the initializer's own
// temporaries come after it; but the initializer sees the bindings outside the let, as the
// analyzer typed it: in `let x : Int <- x + 1 in e` the initializer reads the outer x.
const char* let_class::code(std::ostream& s, CgenEnvironment* env, const char* target) {
  env->add_local(identifier);
  VarBinding* b = env->lookup_var(identifier);
  const char* dest = b->get_register();
  if (dest == nullptr) dest = "$a0";
  debug_info::line(s, line_number);
  debug_info::open_binding(s, identifier, type_decl, b->offset, b->get_register());
  if (init->no_code())
    dest = code_default_value(type_decl, dest, s);
  else
    dest = env->code_outside_innermost_local(init, s, dest);
  b->code_update(dest, s);
  debug_info::line(s, body->get_line_number());
  const char* r = body->code(s, env, target);
  debug_info::close_binding();
  env->remove_local();
  return r;
}

// Tests the branches in decreasing tag order of their types, so that a class is tested before
// its ancestors; branches of equal tag keep their list order.
const char* typcase_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  line_marks::LineScope here(line_number);
  debug_info::line(s, line_number);
  int exit_label = env->label();
  const char* r = expr->code(s, env, "$a0");
  int l = env->label();
  code_void_exit(r, l, line_number, emit_case_abort2, s, env);
  emit_load("$t2", 0, r, s);
  std::vector<std::pair<int, Case>> by_tag;
  for (Case c : elements_of(cases)) by_tag.emplace_back(env->lookup_tag(c->get_type_decl()), c);
  std::stable_sort(by_tag.begin(), by_tag.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [tag, branch] : by_tag) {
    if (cgen_debug) std::cerr << "    Coding case " << branch->get_type_decl() << "\n";
    branch->code(s, env, exit_label, r);
  }
  emit_case_abort(s);
  emit_label_def(exit_label, s);
  debug_info::line(s, line_number);
  return "$a0";
}

// Applies when the tag in $t2 lies in the type's subtree range; binds the value and codes the
// body, then leaves the case.
void branch_class::code(std::ostream& s, CgenEnvironment* env, int exit_label,
                        const char* value_reg) {
  int next_label = env->label();
  int lo = env->lookup_tag(type_decl);
  int hi = env->lookup_child_tag(type_decl);
  emit_blti("$t2", lo, next_label, s);
  emit_bgti("$t2", hi, next_label, s);
  env->add_local(name);
  VarBinding* b = env->lookup_var(name);
  debug_info::open_binding(s, name, type_decl, b->offset, b->get_register());
  b->code_update(value_reg, s);
  debug_info::line(s, expr->get_line_number());
  code_force_dest(expr, s, env, "$a0");
  debug_info::close_binding();
  env->remove_local();
  emit_branch(exit_label, s);
  emit_label_def(next_label, s);
}

const char* no_expr_class::code(std::ostream&, CgenEnvironment*, const char*) {
  std::cerr << "Reached code() of no_expr.\n";
  std::exit(1);
}

// ---------------------------------------------------------------------------------------------
// Expression code: arithmetic, comparisons, constants and object creation.

Symbol vorn::cgen::code_left_operand(Expression left, std::ostream& s, CgenEnvironment* env) {
  Symbol t = internal_temporary();
  env->add_local(t);
  if (vorn::cgen::cgen_debug_info) debug_info::temporary_taken(s, env->lookup_var(t)->offset);
  code_assignment(t, left, s, env, "$a0");
  return t;
}

namespace {

using BranchEmitter = void (*)(const char*, const char*, int, std::ostream&);

// left < right or left <= right: bool_const1 when the branch is taken, else bool_const0.
const char* code_comparison(BranchEmitter emit_compare, Expression left, Expression right,
                            std::ostream& s, CgenEnvironment* env) {
  int l = env->label();
  Symbol t = code_left_operand(left, s, env);
  const char* r2 = right->code(s, env, "$a0");
  const char* r1 = env->lookup_var(t)->code_ref("$t1", s);
  emit_fetch_int("$t1", r1, s);
  emit_fetch_int("$t2", r2, s);
  emit_load_bool("$a0", truebool, s);
  emit_compare("$t1", "$t2", l, s);
  emit_load_bool("$a0", falsebool, s);
  emit_label_def(l, s);
  env->remove_local();
  return "$a0";
}

}  // namespace

// The result is a fresh copy of the right operand holding left op right.
const char* binop_int_code(const char* op, Expression left, Expression right, std::ostream& s,
                           CgenEnvironment* env) {
  Symbol t = code_left_operand(left, s, env);
  code_force_dest(right, s, env, "$a0");
  emit_copy(s);
  const char* r = env->lookup_var(t)->code_ref("$t1", s);
  emit_fetch_int("$t2", "$a0", s);
  emit_fetch_int("$t1", r, s);
  emit_binop(op, "$t1", "$t1", "$t2", s);
  emit_store_int("$t1", "$a0", s);
  env->remove_local();
  return "$a0";
}

const char* plus_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled)
    return vorn::opt::code_arithmetic("\tadd\t", left, right, line_number, s, env);
  line_marks::LineScope here(line_number);
  return binop_int_code("\tadd\t", left, right, s, env);
}

const char* sub_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled)
    return vorn::opt::code_arithmetic("\tsub\t", left, right, line_number, s, env);
  line_marks::LineScope here(line_number);
  return binop_int_code("\tsub\t", left, right, s, env);
}

const char* mul_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled)
    return vorn::opt::code_arithmetic("\tmul\t", left, right, line_number, s, env);
  line_marks::LineScope here(line_number);
  return binop_int_code("\tmul\t", left, right, s, env);
}

const char* divide_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled)
    return vorn::opt::code_arithmetic("\tdiv\t", left, right, line_number, s, env);
  line_marks::LineScope here(line_number);
  return binop_int_code("\tdiv\t", left, right, s, env);
}

const char* neg_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled) return vorn::opt::code_negation(operand, line_number, s, env);
  line_marks::LineScope here(line_number);
  code_force_dest(operand, s, env, "$a0");
  emit_copy(s);
  emit_fetch_int("$t1", "$a0", s);
  emit_neg("$t1", "$t1", s);
  emit_store_int("$t1", "$a0", s);
  return "$a0";
}

const char* lt_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled) return vorn::opt::code_condition_value(this, s, env);
  return code_comparison(emit_blt, left, right, s, env);
}

const char* leq_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled) return vorn::opt::code_condition_value(this, s, env);
  return code_comparison(emit_bleq, left, right, s, env);
}

// The same reference is equal at once; two different ones go to the runtime's equality_test.
const char* eq_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  const char* words = vorn::opt::enabled ? vorn::opt::code_condition_value(this, s, env) : nullptr;
  if (words != nullptr) return words;
  int l = env->label();
  Symbol t = code_left_operand(left, s, env);
  const char* r2 = right->code(s, env, "$t2");
  const char* r1 = env->lookup_var(t)->code_ref("$t1", s);
  emit_move("$t1", r1, s);
  emit_move("$t2", r2, s);
  emit_load_bool("$a0", truebool, s);
  emit_beq("$t1", "$t2", l, s);
  emit_load_bool("$a1", falsebool, s);
  emit_equality_test(s);
  emit_label_def(l, s);
  env->remove_local();
  return "$a0";
}

const char* comp_class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  if (vorn::opt::enabled) return vorn::opt::code_condition_value(this, s, env);
  int l = env->label();
  const char* r = operand->code(s, env, "$a0");
  emit_fetch_int("$t1", r, s);
  emit_load_bool("$a0", truebool, s);
  emit_beqz("$t1", l, s);
  emit_load_bool("$a0", falsebool, s);
  emit_label_def(l, s);
  return "$a0";
}

// Answers in target; the operand is moved aside first when it was left there.
const char* isvoid_class::code(std::ostream& s, CgenEnvironment* env, const char* target) {
  int l = env->label();
  const char* r = operand->code(s, env, "$a0");
  if (std::strcmp(r, target) == 0) {
    emit_move("$t1", r, s);
    r = "$t1";
  }
  emit_load_bool(target, truebool, s);
  emit_beqz(r, l, s);
  emit_load_bool(target, falsebool, s);
  emit_label_def(l, s);
  return target;
}

const char* int_const_class::code(std::ostream& s, CgenEnvironment*, const char* target) {
  emit_load_int(target, entry_in(inttable, literal), s);
  return target;
}

const char* string_const_class::code(std::ostream& s, CgenEnvironment*, const char* target) {
  emit_load_string(target, entry_in(stringtable, literal), s);
  return target;
}

const char* bool_const_class::code(std::ostream& s, CgenEnvironment*, const char* target) {
  emit_load_bool(target, BoolConst(value), s);
  return target;
}

namespace {

// new SELF_TYPE: the class of self is found through its tag in class_objTab, whose entry
// address is kept in a temporary across the copy.
const char* code_new_self_type(std::ostream& s, CgenEnvironment* env) {
  emit_load_address("$t1", runtime_names::class_object_table, s);
  emit_load("$t2", 0, "$s0", s);
  emit_sll("$t2", "$t2", 3, s);
  emit_addu("$t1", "$t1", "$t2", s);
  Symbol t = internal_temporary();
  env->add_local(t);
  env->lookup_var(t)->code_update("$t1", s);
  emit_load("$a0", 0, "$t1", s);
  emit_copy(s);
  const char* r = env->lookup_var(t)->code_ref("$t1", s);
  env->remove_local();
  int active = env->get_num_active_registers();
  code_save_registers(active, s);
  emit_load("$t1", 1, r, s);
  emit_jalr("$t1", s);
  code_restore_registers(active, s);
  return "$a0";
}

}  // namespace

const char* new__class::code(std::ostream& s, CgenEnvironment* env, const char*) {
  line_marks::LineScope here(line_number);
  if (type_name == SELF_TYPE) return code_new_self_type(s, env);
  emit_load_class_label("$a0", type_name, "_protObj", s);
  emit_copy(s);
  if (vorn::opt::enabled && !vorn::opt::hierarchy().initializes(type_name)) return "$a0";
  int active = env->get_num_active_registers();
  code_save_registers(active, s);
  emit_init(type_name, s);
  code_restore_registers(active, s);
  return "$a0";
}
