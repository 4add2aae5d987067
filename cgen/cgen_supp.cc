// Assembly emission: instructions, label references, data directives and string-constant bodies.
#include "cgen/cgen_supp.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unordered_map>

#include "cgen/cgen.h"
#include "driver/handle_flags.h"

namespace {

constexpr int word_size = 4;

// 1 while an .ascii directive is open in the string-constant writer.
int ascii = 0;

bool same_register(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// "\t{mnemonic}\t" opens every instruction line.
std::ostream& instruction(const char* mnemonic, std::ostream& s) {
  return s << "\t" << mnemonic << "\t";
}

void emit_three_registers(const char* mnemonic, const char* dest, const char* src1,
                          const char* src2, std::ostream& s) {
  instruction(mnemonic, s) << dest << " " << src1 << " " << src2 << "\n";
}

void emit_jal(const char* routine, std::ostream& s) { instruction("jal", s) << routine << "\n"; }

// Labels reached with a jump, and the number of the next skip label.
std::set<int> long_branch_labels;
int skip_labels = 0;

bool reached_by_jump(int n) { return !long_branch_labels.empty() && long_branch_labels.count(n); }

void emit_jump(int n, std::ostream& s) {
  instruction("j", s);
  emit_label_ref(n, s);
  s << "\n";
}

// The opposite branch over a jump to label n: "\t{opposite}\t{a} [{b} ]skip{k}", "\tj\tlabel{n}"
// and "skip{k}:".
void emit_branch_around_jump(const char* opposite, const char* a, const char* b, int n,
                             std::ostream& s) {
  int k = skip_labels++;
  instruction(opposite, s) << a << " ";
  if (b != nullptr) s << b << " ";
  s << "skip" << k << "\n";
  emit_jump(n, s);
  s << "skip" << k << ":\n";
}

// "\t{mnemonic}\t{a} {b} label{n}": the two-operand conditional branches.
void emit_compare_branch(const char* mnemonic, const char* opposite, const char* a,
                         const char* b, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump(opposite, a, b, n, s);
  instruction(mnemonic, s) << a << " " << b << " ";
  emit_label_ref(n, s);
  s << "\n";
}

// Whether value fits the signed 16-bit immediate of an instruction: an offset of lw and sw, the
// immediate of addiu.
bool fits_16_bits(long long value) { return value >= -32768 && value <= 32767; }

// The register that takes base + offset for a load whose offset does not fit: dest itself,
// unless dest is the base.
const char* far_load_scratch(const char* dest, const char* base) {
  if (!same_register(dest, base)) return dest;
  return same_register(base, "$t2") ? "$t1" : "$t2";
}

// The register that takes base + offset for a store whose offset does not fit, or an immediate
// for addiu: $t1, or $t2 where $t1 is an operand. Generated code keeps no value in $t1 or $t2
// across a store or a change of $sp.
const char* far_scratch(const char* a, const char* b) {
  return same_register(a, "$t1") || same_register(b, "$t1") ? "$t2" : "$t1";
}

// scratch = base + bytes, for an access whose offset does not fit.
void emit_far_address(const char* scratch, int bytes, const char* base, std::ostream& s) {
  emit_load_imm(scratch, bytes, s);
  emit_addu(scratch, scratch, base, s);
}

void emit_compare_imm_branch(const char* mnemonic, const char* opposite, const char* reg,
                             int value, int n, std::ostream& s) {
  if (reached_by_jump(n))
    return emit_branch_around_jump(opposite, reg, std::to_string(value).c_str(), n, s);
  instruction(mnemonic, s) << reg << " " << value << " ";
  emit_label_ref(n, s);
  s << "\n";
}

}  // namespace

void emit_load(const char* dest, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_load_scratch(dest, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_load(dest, 0, scratch, s);
  }
  instruction("lw", s) << dest << " " << offset * word_size << "(" << base << ")\n";
}

void emit_store(const char* src, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_scratch(src, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_store(src, 0, scratch, s);
  }
  instruction("sw", s) << src << " " << offset * word_size << "(" << base << ")\n";
}

void emit_load_imm(const char* dest, int value, std::ostream& s) {
  instruction("li", s) << dest << " " << value << "\n";
}

void emit_load_address(const char* dest, const char* label, std::ostream& s) {
  instruction("la", s) << dest << " " << label << "\n";
}

void emit_partial_load_address(const char* dest, std::ostream& s) {
  instruction("la", s) << dest << " ";
}

void emit_load_bool(const char* dest, const BoolConst& b, std::ostream& s) {
  emit_partial_load_address(dest, s);
  b.code_ref(s);
  s << "\n";
}

void emit_load_string(const char* dest, StringEntry* str, std::ostream& s) {
  emit_partial_load_address(dest, s);
  str->code_ref(s);
  s << "\n";
}

void emit_load_int(const char* dest, IntEntry* i, std::ostream& s) {
  emit_partial_load_address(dest, s);
  i->code_ref(s);
  s << "\n";
}

void emit_move(const char* dest, const char* src, std::ostream& s) {
  if (!same_register(dest, src)) {
    instruction("move", s) << dest << " " << src << "\n";
    return;
  }
  if (!cgen_debug) return;
  std::cerr << "    Omitting move from " << src << " to " << dest << "\n";
  s << "#";
  instruction("move", s) << dest << " " << src << "\n";
}

void emit_neg(const char* dest, const char* src, std::ostream& s) {
  instruction("neg", s) << dest << " " << src << "\n";
}

void emit_add(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_three_registers("add", dest, src1, src2, s);
}

void emit_addu(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_three_registers("addu", dest, src1, src2, s);
}

void emit_sub(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_three_registers("sub", dest, src1, src2, s);
}

void emit_mul(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_three_registers("mul", dest, src1, src2, s);
}

void emit_div(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_three_registers("div", dest, src1, src2, s);
}

void emit_binop(const char* op, const char* dest, const char* src1, const char* src2,
                std::ostream& s) {
  s << op << dest << " " << src1 << " " << src2 << "\n";
}

void emit_addiu(const char* dest, const char* src, int imm, std::ostream& s) {
  if (!fits_16_bits(imm)) {
    const char* scratch = same_register(dest, src) ? far_scratch(dest, src) : dest;
    emit_load_imm(scratch, imm, s);
    return emit_addu(dest, src, scratch, s);
  }
  instruction("addiu", s) << dest << " " << src << " " << imm << "\n";
}

void emit_sll(const char* dest, const char* src, int amount, std::ostream& s) {
  instruction("sll", s) << dest << " " << src << " " << amount << "\n";
}

void emit_jalr(const char* reg, std::ostream& s) { instruction("jalr", s) << "\t" << reg << "\n"; }

void emit_return(std::ostream& s) { instruction("jr", s) << "$ra\t\n"; }

void emit_copy(std::ostream& s) { emit_jal(runtime_names::object_copy, s); }

void emit_gc_assign(std::ostream& s) { emit_jal(runtime_names::gc_assign, s); }

void emit_equality_test(std::ostream& s) { emit_jal(runtime_names::equality_test, s); }

void emit_case_abort(std::ostream& s) { emit_jal(runtime_names::case_abort, s); }

void emit_case_abort2(std::ostream& s) { emit_jal(runtime_names::case_abort2, s); }

void emit_dispatch_abort(std::ostream& s) { emit_jal(runtime_names::dispatch_abort, s); }

void emit_init(Symbol classname, std::ostream& s) {
  instruction("jal", s);
  emit_init_ref(classname, s);
  s << "\n";
}

void emit_label_def(int n, std::ostream& s) {
  emit_label_ref(n, s);
  s << ":\n";
}

void set_long_branch_labels(const std::set<int>& labels) { long_branch_labels = labels; }

void emit_beqz(const char* reg, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump("bnez", reg, nullptr, n, s);
  instruction("beqz", s) << reg << " ";
  emit_label_ref(n, s);
  s << "\n";
}

void emit_beq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("beq", "bne", a, b, n, s);
}

void emit_bne(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("bne", "beq", a, b, n, s);
}

void emit_bleq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("ble", "bgt", a, b, n, s);
}

void emit_blt(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("blt", "bge", a, b, n, s);
}

void emit_blti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("blt", "bge", reg, value, n, s);
}

void emit_bgti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("bgt", "ble", reg, value, n, s);
}

void emit_branch(int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_jump(n, s);
  instruction("b", s);
  emit_label_ref(n, s);
  s << "\n";
}

void emit_push(const char* reg, std::ostream& s) {
  emit_store(reg, 0, "$sp", s);
  emit_addiu("$sp", "$sp", -word_size, s);
}

void emit_fetch_int(const char* dest, const char* obj, std::ostream& s) {
  emit_load(dest, 3, obj, s);
}

void emit_store_int(const char* src, const char* obj, std::ostream& s) {
  emit_store(src, 3, obj, s);
}

void emit_gc_check(const char* reg, std::ostream& s) {
  if (!same_register(reg, "$a1")) emit_move("$a1", reg, s);
  emit_jal(runtime_names::gc_check, s);
}

void emit_disptable_ref(Symbol classname, std::ostream& s) { s << classname << "_dispTab"; }

void emit_protobj_ref(Symbol classname, std::ostream& s) { s << classname << "_protObj"; }

void emit_init_ref(Symbol classname, std::ostream& s) { s << classname << "_init"; }

void emit_method_ref(Symbol classname, Symbol methodname, std::ostream& s) {
  s << classname << "." << methodname;
}

void emit_label_ref(int n, std::ostream& s) { s << "label" << n; }

void emit_word(int value, std::ostream& s) { s << "\t.word\t" << value << "\n"; }

void emit_word(const char* text, std::ostream& s) { s << "\t.word\t" << text << "\n"; }

void emit_partial_word(std::ostream& s) { s << "\t.word\t"; }

void emit_globl(const char* label, std::ostream& s) { s << "\t.globl\t" << label << "\n"; }

void emit_label_line(const char* label, std::ostream& s) { s << label << ":\n"; }

// ---------------------------------------------------------------------------------------------
// The reach of branches.

namespace {

// The most machine instructions one line of the given mnemonic assembles to, in SPIM or in GNU
// as for any MIPS32 target: pseudo-instructions expanded, an immediate loaded first, a nop in
// every delay slot and after every load. Each such line has at least as many bytes.
int instruction_bound(std::string_view mnemonic) {
  static const std::unordered_map<std::string_view, int> bounds = {
      {"move", 1}, {"addu", 1}, {"add", 1},  {"sub", 1},  {"neg", 1},  {"sll", 1},
      {"addiu", 1}, {"sw", 1},  {"lw", 2},   {"la", 2},   {"li", 2},   {"mul", 3},
      {"div", 12}, {"jal", 2},  {"jalr", 2}, {"jr", 2},   {"j", 2},    {"b", 2},
      {"beqz", 2}, {"bnez", 2}, {"beq", 2},  {"bne", 2},  {"blt", 5},  {"ble", 5},
      {"bgt", 5},  {"bge", 5}};
  auto found = bounds.find(mnemonic);
  return found == bounds.end() ? 4 : found->second;
}

// The n of "label{n}", or -1 when text is not such a label.
int label_number(std::string_view text) {
  if (text.size() <= 5 || text.substr(0, 5) != "label") return -1;
  int n = 0;
  for (char c : text.substr(5)) {
    if (c < '0' || c > '9' || n > 100000000) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::vector<int> far_branch_targets(std::string_view text) {
  std::vector<int> far;
  if (static_cast<long>(text.size()) <= max_branch_reach) return far;
  std::unordered_map<int, long> label_at;           // label number -> instruction count there
  std::vector<std::pair<long, int>> branches;        // instruction count, label number
  long count = 0;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      int n = label_number(line.substr(0, line.size() - 1));
      if (line.back() == ':' && n >= 0) label_at[n] = count;
      continue;
    }
    size_t tab = line.find('\t', 1);
    std::string_view mnemonic = line.substr(1, tab == std::string_view::npos ? line.npos : tab - 1);
    int target = label_number(line.substr(line.find_last_of(" \t") + 1));
    if (target >= 0 && !mnemonic.empty() && mnemonic[0] == 'b') branches.emplace_back(count, target);
    count += instruction_bound(mnemonic);
  }
  for (const auto& [at, n] : branches) {
    auto found = label_at.find(n);
    if (found != label_at.end() && std::labs(found->second - at) > max_branch_reach)
      far.push_back(n);
  }
  return far;
}

// ---------------------------------------------------------------------------------------------
// String constant bodies.

void ascii_mode(std::ostream& s) {
  if (ascii) return;
  s << "\t.ascii\t\"";
  ascii = 1;
}

void byte_mode(std::ostream& s) {
  if (!ascii) return;
  s << "\"\n";
  ascii = 0;
}

namespace {

bool is_plain_ascii(unsigned char c) { return c >= 32 && c <= 127; }

// Writes one byte of a string body in the mode it needs.
void emit_string_byte(std::ostream& s, unsigned char c) {
  switch (c) {
    case '\n':
      ascii_mode(s);
      s << "\\n";
      return;
    case '\t':
      ascii_mode(s);
      s << "\\t";
      return;
    case '"':
      ascii_mode(s);
      s << "\\\"";
      return;
    case '\\':
      byte_mode(s);
      s << "\t.byte\t92\n";
      return;
    default:
      break;
  }
  if (is_plain_ascii(c)) {
    ascii_mode(s);
    s << static_cast<char>(c);
    return;
  }
  byte_mode(s);
  s << "\t.byte\t" << static_cast<int>(c) << "\n";
}

}  // namespace

void emit_string_constant(std::ostream& s, const char* text) {
  ascii = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    emit_string_byte(s, *p);
  byte_mode(s);
  s << "\t.byte\t0\t\n";
}
