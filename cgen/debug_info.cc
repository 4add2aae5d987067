// Debugging information for gdb: see debug_info.h.
#include "cgen/debug_info.h"

#include "cgen/asm_text.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn::cgen {

bool cgen_debug_info = false;

namespace debug_info {

namespace {

// DWARF constants used here.
const int op_reg0 = 0x50, op_breg0 = 0x70, op_deref = 0x06, op_plus_uconst = 0x23,
          op_stack_value = 0x9f;
const int reg_s0 = 16, reg_s1 = 17, reg_sp = 29, reg_fp = 30, reg_ra = 31;
const int saved_registers = 6;  // $s1-$s6

// Where a variable is: in register `reg`, or in the word at `offset` from register `reg`.
struct Variable {
  std::string name;
  std::string type;
  int reg;
  int offset;
  bool in_register;
};

// A let or case scope (or, first, the body's own), from one of the `.Ldi` symbols on.
struct Scope {
  int begin = -1;
  int temporary = -1;
  int parent = -1;
  std::vector<Variable> variables;
};

// Where a variable was held in a register instead of its home, between two `.Ldi` symbols.
struct Hold {
  int begin;
  int end;
  Variable home;  // its register or frame word; name and type unused
  int reg;
};

// Where a temporary of the frame was taken: a `.Ldi` symbol and the temporary.
struct Marker {
  int symbol;
  int temporary;
};

struct Body {
  std::string label;
  std::string name;
  std::string class_name;
  int file;
  int line;
  bool described;  // a body of the program's source, which gets its subprogram
  int frame_bytes;
  int ready = -1;     // where the prologue has saved the caller's registers
  int epilogue = -1;  // where the epilogue begins to restore them
  int end = -1;
  std::vector<Variable> formals;
  std::vector<Scope> scopes;
  std::vector<Marker> markers;
  std::vector<Hold> holds;
};

struct Attribute {
  std::string name;
  std::string type;
  int index;
};

std::vector<Body> bodies;
std::vector<int> open_scopes;  // of the last body, innermost last
std::vector<Hold> open_holds;  // begun, not yet ended
std::vector<std::string> files;
std::unordered_map<std::string, int> file_numbers;
std::map<std::string, std::string> parents;
std::map<std::string, std::vector<Attribute>> own_attributes;
int last_line = 0;
int next_symbol = 0;

bool is_basic_file(const std::string& file) { return file == "<basic class>"; }

// The DWARF number of a register by its name ("$s1").
int register_number(const char* name) {
  static const char* const names[] = {
      "$zero", "$at", "$v0", "$v1", "$a0", "$a1", "$a2", "$a3", "$t0", "$t1", "$t2",
      "$t3",   "$t4", "$t5", "$t6", "$t7", "$s0", "$s1", "$s2", "$s3", "$s4", "$s5",
      "$s6",   "$s7", "$t8", "$t9", "$k0", "$k1", "$gp", "$sp", "$fp", "$ra"};
  for (int k = 0; k < 32; k++)
    if (std::string_view(names[k]) == name) return k;
  return 0;
}

// A declared type as the variable's: SELF_TYPE is the body's class.
std::string resolved(const std::string& type, const std::string& class_name) {
  return type == "SELF_TYPE" ? class_name : type;
}

int file_index(const std::string& file) {
  auto found = file_numbers.emplace(file, static_cast<int>(files.size()));
  if (found.second) files.push_back(file);
  return found.first->second;
}

// Writes a new `.Ldi` symbol for the current address; returns its number.
int address_symbol(std::ostream& s) {
  int k = next_symbol++;
  s << ".Ldi" << k << " = .\n";
  return k;
}

// Whether the last body is one whose lines and variables are described.
bool describing() { return cgen_debug_info && !bodies.empty() && bodies.back().described; }

void write_loc(std::ostream& s, int line, const char* flags = "") {
  s << "\t.loc\t" << bodies.back().file + 1 << ' ' << line << flags << '\n';
}

void append_uleb(std::vector<int>& out, unsigned value) {
  do {
    int byte = value & 0x7f;
    value >>= 7;
    out.push_back(value != 0 ? byte | 0x80 : byte);
  } while (value != 0);
}

void append_sleb(std::vector<int>& out, int value) {
  for (;;) {
    int byte = value & 0x7f;
    value >>= 7;
    bool done = (value == 0 && (byte & 0x40) == 0) || (value == -1 && (byte & 0x40) != 0);
    out.push_back(done ? byte : byte | 0x80);
    if (done) return;
  }
}

// The type's kind: what gdb is shown for a variable of it.
enum class Kind { number, string, object };

Kind kind_of(const std::string& type) {
  if (type == "Int" || type == "Bool") return Kind::number;
  return type == "String" ? Kind::string : Kind::object;
}

// The location expression of a variable of the type: an Int's or Bool's value word, a String's
// text (a value), any other object's reference.
std::vector<int> location(const Variable& v) {
  std::vector<int> expr;
  Kind kind = kind_of(v.type);
  if (v.in_register && kind == Kind::object) {
    expr.push_back(op_reg0 + v.reg);
    return expr;
  }
  expr.push_back(op_breg0 + v.reg);
  if (v.in_register) {
    append_sleb(expr, kind == Kind::number ? 12 : 16);
  } else {
    append_sleb(expr, v.offset);
    if (kind == Kind::object) return expr;
    expr.push_back(op_deref);
    expr.push_back(op_plus_uconst);
    append_uleb(expr, kind == Kind::number ? 12 : 16);
  }
  if (kind == Kind::string) expr.push_back(op_stack_value);
  return expr;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// The abbreviations: code, tag, whether it has children, then (attribute, form) pairs.
struct Abbreviation {
  int code;
  int tag;
  bool children;
  std::vector<std::pair<int, int>> attributes;
};

enum Code {
  cu = 1,
  subprogram,
  parameter,
  variable,
  block,
  base_type,
  pointer,
  structure,
  alias,
  framed_parameter,
  framed_variable
};

const int at_name = 0x03, at_comp_dir = 0x1b, at_producer = 0x25, at_language = 0x13,
          at_low_pc = 0x11, at_high_pc = 0x12, at_stmt_list = 0x10, at_decl_file = 0x3a,
          at_decl_line = 0x3b, at_type = 0x49, at_location = 0x02, at_encoding = 0x3e,
          at_byte_size = 0x0b, at_declaration = 0x3c;
const int form_addr = 0x01, form_data1 = 0x0b, form_data2 = 0x05, form_string = 0x08,
          form_ref4 = 0x13, form_exprloc = 0x18, form_sec_offset = 0x17, form_flag_present = 0x19;

const std::vector<Abbreviation>& abbreviations() {
  static const std::vector<Abbreviation> table = {
      {cu, 0x11, true,
       {{at_name, form_string}, {at_comp_dir, form_string}, {at_producer, form_string},
        {at_language, form_data1}, {at_low_pc, form_addr}, {at_high_pc, form_addr},
        {at_stmt_list, form_sec_offset}}},
      {subprogram, 0x2e, true,
       {{at_name, form_string}, {at_decl_file, form_data1}, {at_decl_line, form_data2},
        {at_low_pc, form_addr}, {at_high_pc, form_addr}}},
      {parameter, 0x05, false,
       {{at_name, form_string}, {at_type, form_ref4}, {at_location, form_exprloc}}},
      {variable, 0x34, false,
       {{at_name, form_string}, {at_type, form_ref4}, {at_location, form_exprloc}}},
      {block, 0x0b, true, {{at_low_pc, form_addr}, {at_high_pc, form_addr}}},
      {base_type, 0x24, false,
       {{at_name, form_string}, {at_encoding, form_data1}, {at_byte_size, form_data1}}},
      {pointer, 0x0f, false, {{at_byte_size, form_data1}, {at_type, form_ref4}}},
      {structure, 0x13, false, {{at_name, form_string}, {at_declaration, form_flag_present}}},
      {alias, 0x16, false, {{at_name, form_string}, {at_type, form_ref4}}},
      {framed_parameter, 0x05, false,
       {{at_name, form_string}, {at_type, form_ref4}, {at_location, form_sec_offset}}},
      {framed_variable, 0x34, false,
       {{at_name, form_string}, {at_type, form_ref4}, {at_location, form_sec_offset}}},
  };
  return table;
}

void write_abbreviations(std::ostream& s) {
  s << "\t.section\t.debug_abbrev,\"\",@progbits\n.Ldebug_abbrev0:\n";
  for (const Abbreviation& a : abbreviations()) {
    s << "\t.uleb128\t" << a.code << "\n\t.uleb128\t" << a.tag << "\n\t.byte\t"
      << (a.children ? 1 : 0) << '\n';
    for (auto [name, form] : a.attributes)
      s << "\t.uleb128\t" << name << "\n\t.uleb128\t" << form << '\n';
    s << "\t.byte\t0\n\t.byte\t0\n";
  }
  s << "\t.byte\t0\n";
}

// The label of the DIE of a variable's type.
std::string type_label(const std::string& type) { return ".Ldt_" + type; }

void write_ref(std::ostream& s, const std::string& label) {
  s << "\t.4byte\t" << label << "-.Ldebug_info0\n";
}

void write_string(std::ostream& s, const std::string& text) {
  s << "\t.asciz\t" << quoted(text) << '\n';
}

// The types of every variable: Int and Bool as numbers, String as text, every other class as a
// pointer to a structure of its name.
void write_types(std::ostream& s, const std::vector<std::string>& types) {
  s << ".Ldt_char:\n\t.uleb128\t" << base_type << '\n';
  write_string(s, "char");
  s << "\t.byte\t6\n\t.byte\t1\n";
  for (const std::string& type : types) {
    Kind kind = kind_of(type);
    if (kind == Kind::number) {
      s << type_label(type) << ":\n\t.uleb128\t" << base_type << '\n';
      write_string(s, type);
      s << "\t.byte\t" << (type == "Int" ? 5 : 2) << "\n\t.byte\t4\n";
    } else if (kind == Kind::string) {
      s << type_label(type) << ":\n\t.uleb128\t" << alias << '\n';
      write_string(s, type);
      write_ref(s, ".Ldt_char_pointer");
      s << ".Ldt_char_pointer:\n\t.uleb128\t" << pointer << "\n\t.byte\t4\n";
      write_ref(s, ".Ldt_char");
    } else {
      s << type_label(type) << ":\n\t.uleb128\t" << pointer << "\n\t.byte\t4\n";
      write_ref(s, type_label(type) + "_struct");
      s << type_label(type) << "_struct:\n\t.uleb128\t" << structure << '\n';
      write_string(s, type);
    }
  }
}

void write_bytes(std::ostream& s, const std::vector<int>& bytes) {
  s << "\t.byte\t";
  for (size_t i = 0; i < bytes.size(); ++i) s << (i > 0 ? ", " : "") << bytes[i];
  s << '\n';
}

void write_variable(std::ostream& s, int code, const Variable& v) {
  s << "\t.uleb128\t" << code << '\n';
  write_string(s, v.name);
  write_ref(s, type_label(v.type));
  std::vector<int> expr = location(v);
  s << "\t.uleb128\t" << expr.size() << '\n';
  write_bytes(s, expr);
}

// Whether the variable's home is the one the hold took it from.
bool same_home(const Variable& v, const Hold& h) {
  return v.in_register == h.home.in_register && v.reg == h.home.reg &&
         (v.in_register || v.offset == h.home.offset);
}

// The location lists of the variables whose place changes over their scope: the frame's own
// (formals, self, attributes) are where they are only from the end of the prologue to the start
// of the epilogue, which restores $fp and $s0; a variable that a loop holds in a register is
// there in the meantime. Written in .debug_loc, relative to the compile unit's first address.
class LocationLists {
 public:
  explicit LocationLists(std::string base) : base_(std::move(base)) {}

  // Writes the entry of variable v, in its place from symbol begin to end but where the body
  // holds it, with a reference to a new list for it.
  void write_variable(std::ostream& s, int code, const Variable& v, const Body& body, int begin,
                      int end) {
    int k = static_cast<int>(lists_.size());
    s << "\t.uleb128\t" << code << '\n';
    write_string(s, v.name);
    write_ref(s, type_label(v.type));
    s << "\t.4byte\t.Ldl" << k << '\n';
    std::vector<Entry> list;
    for (const Hold& h : holds_of(v, body, begin, end)) {
      if (begin < h.begin) list.push_back({begin, h.begin, location(v)});
      list.push_back({h.begin, h.end, {op_reg0 + h.reg}});
      begin = h.end;
    }
    if (begin < end) list.push_back({begin, end, location(v)});
    lists_.push_back(std::move(list));
  }

  // The holds of v's home within [begin, end), in the order of the code.
  static std::vector<Hold> holds_of(const Variable& v, const Body& body, int begin, int end) {
    std::vector<Hold> found;
    for (const Hold& h : body.holds)
      if (same_home(v, h) && begin <= h.begin && h.end <= end) found.push_back(h);
    return found;
  }

  void write_section(std::ostream& s) const {
    s << "\t.section\t.debug_loc,\"\",@progbits\n";
    for (size_t k = 0; k < lists_.size(); ++k) {
      s << ".Ldl" << k << ":\n";
      for (const Entry& e : lists_[k]) {
        s << "\t.4byte\t.Ldi" << e.begin << '-' << base_ << "\n\t.4byte\t.Ldi" << e.end << '-'
          << base_ << "\n\t.2byte\t" << e.expr.size() << '\n';
        write_bytes(s, e.expr);
      }
      s << "\t.4byte\t0\n\t.4byte\t0\n";
    }
  }

 private:
  struct Entry {
    int begin;
    int end;
    std::vector<int> expr;
  };
  std::string base_;
  std::vector<std::vector<Entry>> lists_;
};

// The attributes of the class, its ancestors' first.
std::vector<Attribute> attributes_of(const std::string& class_name) {
  std::vector<std::string> chain;
  for (std::string c = class_name; !c.empty();) {
    chain.push_back(c);
    auto parent = parents.find(c);
    c = parent == parents.end() ? "" : parent->second;
  }
  std::vector<Attribute> all;
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    auto own = own_attributes.find(*c);
    if (own != own_attributes.end()) all.insert(all.end(), own->second.begin(), own->second.end());
  }
  return all;
}

// The symbol where a binding's scope is taken to end: where the next binding or internal
// temporary takes its temporary or one below it (its own scope has surely ended there, and its
// word may hold something else), or else the body's end. The scope of a binding nested in
// another thus ends no later than the other's.
int scope_end(const Body& body, const Scope& scope) {
  for (const Marker& m : body.markers)
    if (m.symbol > scope.begin && m.temporary <= scope.temporary) return m.symbol;
  return body.epilogue;
}

void write_scope(std::ostream& s, const Body& body, int k, LocationLists& lists) {
  const Scope& scope = body.scopes[static_cast<size_t>(k)];
  int end = scope_end(body, scope);
  if (k > 0)
    s << "\t.uleb128\t" << block << "\n\t.4byte\t.Ldi" << scope.begin << "\n\t.4byte\t.Ldi" << end
      << '\n';
  for (const Variable& v : scope.variables) {
    if (k > 0 && !LocationLists::holds_of(v, body, scope.begin, end).empty())
      lists.write_variable(s, framed_variable, v, body, scope.begin, end);
    else
      write_variable(s, variable, v);
  }
  for (size_t child = 0; child < body.scopes.size(); ++child)
    if (body.scopes[child].parent == k) write_scope(s, body, static_cast<int>(child), lists);
  if (k > 0) s << "\t.byte\t0\n";
}

void write_subprogram(std::ostream& s, const Body& body, LocationLists& lists) {
  s << "\t.uleb128\t" << subprogram << '\n';
  write_string(s, body.name);
  s << "\t.byte\t" << body.file + 1 << "\n\t.2byte\t" << body.line << "\n\t.4byte\t" << body.label
    << "\n\t.4byte\t.Ldi" << body.end << '\n';
  for (const Variable& v : body.formals)
    lists.write_variable(s, framed_parameter, v, body, body.ready, body.epilogue);
  lists.write_variable(s, framed_variable, {"self", body.class_name, reg_s0, 0, true}, body,
                       body.ready, body.epilogue);
  for (const Attribute& a : attributes_of(body.class_name)) {
    Variable attribute = {a.name, resolved(a.type, body.class_name), reg_s0, 4 * (a.index + 3),
                          false};
    lists.write_variable(s, framed_variable, attribute, body, body.ready, body.epilogue);
  }
  write_scope(s, body, 0, lists);
  s << "\t.byte\t0\n";
}

// Every type a described body's variables have.
std::vector<std::string> types_used() {
  std::map<std::string, bool> seen;
  auto note = [&seen](const std::string& type) { seen[type] = true; };
  for (const Body& body : bodies) {
    if (!body.described) continue;
    note(body.class_name);
    for (const Variable& v : body.formals) note(v.type);
    for (const Attribute& a : attributes_of(body.class_name))
      note(resolved(a.type, body.class_name));
    for (const Scope& scope : body.scopes)
      for (const Variable& v : scope.variables) note(v.type);
  }
  std::vector<std::string> types;
  for (const auto& entry : seen) types.push_back(entry.first);
  return types;
}

}  // namespace

void begin_program() {
  bodies.clear();
  open_scopes.clear();
  open_holds.clear();
  files.clear();
  file_numbers.clear();
  parents.clear();
  own_attributes.clear();
  next_symbol = 0;
}

void class_parent(Symbol class_name, Symbol parent) {
  if (cgen_debug_info && parent != nullptr)
    parents[class_name->get_string()] = parent->get_string();
}

void attribute(Symbol class_name, Symbol name, Symbol type, int index) {
  if (cgen_debug_info)
    own_attributes[class_name->get_string()].push_back(
        {name->get_string(), type->get_string(), index});
}

void begin_body(std::ostream& s, Symbol class_name, Symbol method_name, Symbol file, int line,
                int temporaries) {
  if (!cgen_debug_info) return;
  Body body;
  body.class_name = class_name->get_string();
  body.label = body.class_name + (method_name != nullptr ? "." : "_init");
  if (method_name != nullptr) body.label += method_name->get_string();
  body.name = body.label;
  body.described = !is_basic_file(file->get_string()) && line > 0;
  body.file = body.described ? file_index(file->get_string()) : 0;
  body.line = line;
  body.frame_bytes = 4 * temporaries + 12;
  body.scopes.emplace_back();
  bodies.push_back(std::move(body));
  open_scopes.assign(1, 0);
  s << "\t.type\t" << bodies.back().label << ", @function\n\t.cfi_startproc\n";
  last_line = bodies.back().described ? line : 0;
  write_loc(s, last_line);
}

void formal(Symbol name, Symbol type, int word) {
  if (!describing()) return;
  Variable v = {name->get_string(), type->get_string(), reg_fp, 4 * word, false};
  bodies.back().formals.push_back(v);
}

void frame_allocated(std::ostream& s) {
  if (cgen_debug_info) s << "\t.cfi_def_cfa_offset\t" << bodies.back().frame_bytes << '\n';
}

void registers_saved(std::ostream& s) {
  if (!cgen_debug_info) return;
  bodies.back().ready = address_symbol(s);
  s << "\t.cfi_offset\t" << reg_fp << ", 0\n\t.cfi_offset\t" << reg_s0 << ", -4\n\t.cfi_offset\t"
    << reg_ra << ", -8\n";
  // The caller's $s1-$s6: in its frame words 0-5, at [frame address] + 4k.
  for (int k = 0; k < saved_registers; ++k)
    s << "\t.cfi_escape\t0x10, " << reg_s1 + k << ", 3, " << op_deref << ", " << op_plus_uconst
      << ", " << 4 * k << '\n';
}

void frame_pointer_set(std::ostream& s) {
  if (cgen_debug_info)
    s << "\t.cfi_def_cfa\t" << reg_fp << ", " << bodies.back().frame_bytes - 4 << '\n';
}

void body_code(std::ostream& s, int line) {
  if (!describing()) return;
  last_line = line;
  write_loc(s, line, " prologue_end");
}

void epilogue(std::ostream& s) {
  if (!cgen_debug_info) return;
  bodies.back().epilogue = address_symbol(s);
  s << "\t.cfi_def_cfa\t" << reg_sp << ", " << bodies.back().frame_bytes << '\n';
}

void end_body(std::ostream& s) {
  if (!cgen_debug_info) return;
  const std::string& label = bodies.back().label;
  s << "\t.cfi_endproc\n\t.size\t" << label << ", .-" << label << '\n';
  bodies.back().end = address_symbol(s);
}

void line(std::ostream& s, int line) {
  if (!describing() || line <= 0 || line == last_line) return;
  last_line = line;
  write_loc(s, line);
}

void after_call(std::ostream& s) {
  if (describing() && last_line > 0) write_loc(s, last_line);
}

void open_binding(std::ostream& s, Symbol name, Symbol type, int temporary, const char* reg) {
  if (!describing()) return;
  Body& body = bodies.back();
  Scope scope;
  scope.begin = address_symbol(s);
  scope.temporary = temporary;
  scope.parent = open_scopes.back();
  body.markers.push_back({scope.begin, temporary});
  std::string type_name = resolved(type->get_string(), body.class_name);
  bool in_register = reg != nullptr;
  int number = in_register ? register_number(reg) : reg_fp;
  scope.variables.push_back({name->get_string(), type_name, number, 4 * temporary, in_register});
  open_scopes.push_back(static_cast<int>(body.scopes.size()));
  body.scopes.push_back(std::move(scope));
}

void close_binding() {
  if (describing()) open_scopes.pop_back();
}

void temporary_taken(std::ostream& s, int temporary) {
  if (describing()) bodies.back().markers.push_back({address_symbol(s), temporary});
}

void hold_begin(std::ostream& s, const std::vector<HeldVariable>& held) {
  if (!describing()) return;
  int begin = address_symbol(s);
  for (const HeldVariable& v : held) {
    Variable home = v.home_register != nullptr
                        ? Variable{"", "", register_number(v.home_register), 0, true}
                        : Variable{"", "", reg_fp, 4 * v.home_word, false};
    open_holds.push_back({begin, -1, home, register_number(v.reg)});
  }
}

void hold_end(std::ostream& s) {
  if (!describing() || open_holds.empty()) return;
  int end = address_symbol(s);
  for (Hold& h : open_holds) {
    h.end = end;
    bodies.back().holds.push_back(h);
  }
  open_holds.clear();
}

size_t checkpoint() { return bodies.size(); }

void rewind(size_t point) { bodies.resize(point); }

std::string runtime_with_functions(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::string routine;  // the routine being written, or ""
  bool in_code = false, after_comment = false;
  auto end_routine = [&out, &routine]() {
    if (!routine.empty()) out += "\t.size\t" + routine + ", .-" + routine + "\n";
    routine.clear();
  };
  for_each_line(text, [&](std::string_view line) {
    LineParts parts = cut_line(line);
    bool section = parts.word == ".text" || parts.word == ".data" || parts.word == ".ktext" ||
                   parts.word == ".kdata" || parts.word == ".section";
    if (section) {
      end_routine();
      in_code = parts.word == ".text";
    }
    if (in_code && after_comment && !parts.label.empty()) {
      end_routine();
      routine = std::string(parts.label.substr(0, parts.label.size() - 1));
      out.append("\t.type\t").append(routine).append(", @function\n");
    }
    after_comment = line == "#" || (after_comment && parts.word == ".globl");
    out.append(line).push_back('\n');
  });
  end_routine();
  return out;
}

void write_files(std::ostream& s) {
  if (files.empty()) file_index("<basic class>");
  for (size_t k = 0; k < files.size(); ++k)
    s << "\t.file\t" << k + 1 << ' ' << quoted(files[k]) << '\n';
}

void write_sections(std::ostream& s, const std::string& comp_dir) {
  std::vector<const Body*> described;
  for (const Body& body : bodies)
    if (body.described) described.push_back(&body);
  if (described.empty()) return;
  write_abbreviations(s);
  s << "\t.section\t.debug_line,\"\",@progbits\n.Ldebug_line0:\n";
  s << "\t.section\t.debug_info,\"\",@progbits\n.Ldebug_info0:\n"
    << "\t.4byte\t.Ldinfo_end-.Ldinfo_start\n.Ldinfo_start:\n"
    << "\t.2byte\t4\n\t.4byte\t.Ldebug_abbrev0\n\t.byte\t4\n";
  s << "\t.uleb128\t" << cu << '\n';
  write_string(s, files.front());
  write_string(s, comp_dir);
  write_string(s, "vornc");
  s << "\t.byte\t12\n\t.4byte\t" << bodies.front().label << "\n\t.4byte\t.Ldi" << bodies.back().end
    << "\n\t.4byte\t.Ldebug_line0\n";
  write_types(s, types_used());
  LocationLists lists(bodies.front().label);
  for (const Body* body : described) write_subprogram(s, *body, lists);
  s << "\t.byte\t0\n.Ldinfo_end:\n";
  lists.write_section(s);
  s << "\t.text\n";
}

}  // namespace debug_info

}  // namespace vorn::cgen
