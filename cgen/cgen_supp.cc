// Assembly emission: instructions, label references, data directives and string-constant bodies.
#include "cgen/cgen_supp.h"

#include <cstring>
#include <iostream>
#include <string>

#include "cgen/branch_reach.h"
#include "cgen/cgen.h"
#include "cgen/debug_info.h"
#include "cgen/line_marks.h"
#include "cgen/runtime_names.h"
#include "driver/handle_flags.h"

using vorn::cgen::emit_load_numbered;
using vorn::cgen::emit_numbered_label_def;

using vorn::cgen::AsmLine;
using vorn::cgen::Text;
namespace runtime_names = vorn::cgen::runtime_names;
namespace line_marks = vorn::cgen::line_marks;
namespace debug_info = vorn::cgen::debug_info;

namespace {

constexpr int word_size = 4;

// 1 while an .ascii directive is open in the string-constant writer.
int ascii = 0;

// Whether the register names a and b are the same text; they are short.
bool same_register(const char* a, const char* b) {
  if (a == b) return true;
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// "{opening}{a} {b} {c}\n", opening being "\t{mnemonic}\t" and the operands registers or other
// texts.
template <size_t N>
void emit_operands(const char (&opening)[N], Text a, Text b, Text c, std::ostream& s) {
  AsmLine(s, N + a.size + b.size + c.size + 3)
      .lit(opening).put(a).put(' ').put(b).put(' ').put(c).put('\n');
}

template <size_t N>
void emit_operands(const char (&opening)[N], Text a, Text b, std::ostream& s) {
  AsmLine(s, N + a.size + b.size + 2).lit(opening).put(a).put(' ').put(b).put('\n');
}

// "{opening}{a} {number}\n".
template <size_t N>
void emit_register_number(const char (&opening)[N], Text a, int number, std::ostream& s) {
  AsmLine(s, N + a.size + AsmLine::int_size + 2)
      .lit(opening).put(a).put(' ').number(number).put('\n');
}

// "{opening}{reg} {bytes}({base})\n": a load or a store of word `offset` of base, opening being
// "\tlw\t" or "\tsw\t".
void emit_memory(const char (&opening)[5], Text reg, int offset, Text base, std::ostream& s) {
  AsmLine(s, reg.size + base.size + AsmLine::int_size + 10)
      .lit(opening).put(reg).put(' ').number(offset * word_size).put('(').put(base).lit(")\n");
}

template <size_t N>
void emit_jal(const char (&routine)[N], std::ostream& s) {
  AsmLine(s, N + 6).lit("\tjal\t").lit(routine).put('\n');
}

// A call of a runtime routine that can stop the program with an error: a line mark follows it,
// so that the error names the place of the call.
template <size_t N>
void emit_marked_jal(const char (&routine)[N], std::ostream& s) {
  emit_jal(routine, s);
  line_marks::after_call(s);
  debug_info::after_call(s);
}

using vorn::cgen::reached_by_jump;

void emit_jump(int n, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 10).lit("\tj\tlabel").number(n).put('\n');
}

// The opposite branch over a jump to label n: "\t{opposite}\t{a} [{b} ]skip{k}", "\tj\tlabel{n}"
// and "skip{k}:".
void emit_branch_around_jump(Text opposite, Text a, const char* b, int n, std::ostream& s) {
  int k = vorn::cgen::next_skip_label();
  {
    Text second(b != nullptr ? b : "");
    AsmLine line(s, opposite.size + a.size + second.size + AsmLine::int_size + 12);
    line.put('\t').put(opposite).put('\t').put(a).put(' ');
    if (b != nullptr) line.put(second).put(' ');
    line.lit("skip").number(k).put('\n');
  }
  emit_jump(n, s);
  AsmLine(s, AsmLine::int_size + 6).lit("skip").number(k).lit(":\n");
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

// "{opening}{a} {b} label{n}": the conditional branches, b a register; opposite is the branch
// taken over a jump when label n is out of a branch's reach.
template <size_t N>
void emit_compare_branch(const char (&opening)[N], const char* opposite, const char* a,
                         const char* b, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump(opposite, a, b, n, s);
  Text x(a), y(b);
  AsmLine(s, N + x.size + y.size + AsmLine::int_size + 9)
      .lit(opening).put(x).put(' ').put(y).lit(" label").number(n).put('\n');
}

template <size_t N>
void emit_compare_imm_branch(const char (&opening)[N], const char* opposite, const char* reg,
                             int value, int n, std::ostream& s) {
  if (reached_by_jump(n))
    return emit_branch_around_jump(opposite, reg, std::to_string(value).c_str(), n, s);
  Text r(reg);
  AsmLine(s, N + r.size + 2 * AsmLine::int_size + 9)
      .lit(opening).put(r).put(' ').number(value).lit(" label").number(n).put('\n');
}

// "{class}{suffix}" with no line end.
void emit_class_label_ref(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size).put(c).put(x);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Instructions.

void emit_load(const char* dest, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_load_scratch(dest, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_load(dest, 0, scratch, s);
  }
  emit_memory("\tlw\t", dest, offset, base, s);
}

void emit_store(const char* src, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_scratch(src, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_store(src, 0, scratch, s);
  }
  emit_memory("\tsw\t", src, offset, base, s);
}

void emit_load_imm(const char* dest, int value, std::ostream& s) {
  emit_register_number("\tli\t", dest, value, s);
}

void emit_load_address(const char* dest, const char* label, std::ostream& s) {
  emit_operands("\tla\t", dest, label, s);
}

void emit_partial_load_address(const char* dest, std::ostream& s) {
  Text d(dest);
  AsmLine(s, d.size + 5).lit("\tla\t").put(d).put(' ');
}

void emit_load_bool(const char* dest, const BoolConst& b, std::ostream& s) {
  emit_load_numbered(dest, "bool_const", b.val, s);
}

void emit_load_string(const char* dest, StringEntry* str, std::ostream& s) {
  emit_load_numbered(dest, "str_const", str->get_index(), s);
}

void emit_load_int(const char* dest, IntEntry* i, std::ostream& s) {
  emit_load_numbered(dest, "int_const", i->get_index(), s);
}

void emit_move(const char* dest, const char* src, std::ostream& s) {
  if (!same_register(dest, src)) {
    emit_operands("\tmove\t", dest, src, s);
    return;
  }
  if (!cgen_debug) return;
  std::cerr << "    Omitting move from " << src << " to " << dest << "\n";
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + 9).lit("#\tmove\t").put(d).put(' ').put(r).put('\n');
}

void emit_neg(const char* dest, const char* src, std::ostream& s) {
  line_marks::before_trap(s);
  emit_operands("\tneg\t", dest, src, s);
}

void emit_add(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tadd\t", dest, src1, src2, s);
}

void emit_addu(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\taddu\t", dest, src1, src2, s);
}

void emit_sub(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tsub\t", dest, src1, src2, s);
}

void emit_mul(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tmul\t", dest, src1, src2, s);
}

void emit_div(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tdiv\t", dest, src1, src2, s);
}

void emit_binop(const char* op, const char* dest, const char* src1, const char* src2,
                std::ostream& s) {
  line_marks::before_trap(s);
  Text o(op), d(dest), a(src1), b(src2);
  AsmLine(s, o.size + d.size + a.size + b.size + 3)
      .put(o).put(d).put(' ').put(a).put(' ').put(b).put('\n');
}

void emit_addiu(const char* dest, const char* src, int imm, std::ostream& s) {
  if (!fits_16_bits(imm)) {
    const char* scratch = same_register(dest, src) ? far_scratch(dest, src) : dest;
    emit_load_imm(scratch, imm, s);
    return emit_addu(dest, src, scratch, s);
  }
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + AsmLine::int_size + 10)
      .lit("\taddiu\t").put(d).put(' ').put(r).put(' ').number(imm).put('\n');
}

void emit_sll(const char* dest, const char* src, int amount, std::ostream& s) {
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + AsmLine::int_size + 8)
      .lit("\tsll\t").put(d).put(' ').put(r).put(' ').number(amount).put('\n');
}

namespace {

// "{mnemonic}{dest} {src} {imm}", the mnemonic between tabs.
template <size_t N>
void emit_immediate(const char (&mnemonic)[N], const char* dest, const char* src, int imm,
                    std::ostream& s) {
  Text d(dest), r(src);
  AsmLine(s, N + d.size + r.size + AsmLine::int_size + 3)
      .lit(mnemonic).put(d).put(' ').put(r).put(' ').number(imm).put('\n');
}

}  // namespace

void vorn::cgen::emit_sltiu(const char* dest, const char* src, int imm, std::ostream& s) {
  emit_immediate("\tsltiu\t", dest, src, imm, s);
}

void vorn::cgen::emit_ori(const char* dest, const char* src, int imm, std::ostream& s) {
  emit_immediate("\tori\t", dest, src, imm, s);
}

void vorn::cgen::emit_andi(const char* dest, const char* src, int imm, std::ostream& s) {
  emit_immediate("\tandi\t", dest, src, imm, s);
}

void emit_jalr(const char* reg, std::ostream& s) {
  Text r(reg);
  AsmLine(s, r.size + 8).lit("\tjalr\t\t").put(r).put('\n');
  line_marks::after_call(s);
  debug_info::after_call(s);
}

void emit_return(std::ostream& s) { AsmLine(s, 9).lit("\tjr\t$ra\t\n"); }

void emit_copy(std::ostream& s) { emit_marked_jal(runtime_names::object_copy, s); }

void emit_gc_assign(std::ostream& s) { emit_jal(runtime_names::gc_assign, s); }

void emit_equality_test(std::ostream& s) { emit_jal(runtime_names::equality_test, s); }

void emit_case_abort(std::ostream& s) { emit_marked_jal(runtime_names::case_abort, s); }

void emit_case_abort2(std::ostream& s) { emit_marked_jal(runtime_names::case_abort2, s); }

void emit_dispatch_abort(std::ostream& s) { emit_marked_jal(runtime_names::dispatch_abort, s); }

void emit_init(Symbol classname, std::ostream& s) {
  Text c(classname);
  AsmLine(s, c.size + 11).lit("\tjal\t").put(c).lit("_init\n");
  line_marks::after_call(s);
  debug_info::after_call(s);
}

void emit_label_def(int n, std::ostream& s) { emit_numbered_label_def("label", n, s); }

void emit_beqz(const char* reg, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump("bnez", reg, nullptr, n, s);
  Text r(reg);
  AsmLine(s, r.size + AsmLine::int_size + 14)
      .lit("\tbeqz\t").put(r).lit(" label").number(n).put('\n');
}

void emit_beq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tbeq\t", "bne", a, b, n, s);
}

void emit_bne(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tbne\t", "beq", a, b, n, s);
}

void emit_bleq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tble\t", "bgt", a, b, n, s);
}

void emit_blt(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tblt\t", "bge", a, b, n, s);
}

void emit_blti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("\tblt\t", "bge", reg, value, n, s);
}

void emit_bgti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("\tbgt\t", "ble", reg, value, n, s);
}

void emit_branch(int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_jump(n, s);
  AsmLine(s, AsmLine::int_size + 10).lit("\tb\tlabel").number(n).put('\n');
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
  emit_marked_jal(runtime_names::gc_check, s);
}

// ---------------------------------------------------------------------------------------------
// Label references and whole lines naming labels.

void emit_disptable_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_dispTab", s);
}

void emit_protobj_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_protObj", s);
}

void emit_init_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_init", s);
}

void emit_method_ref(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 1).put(c).put('.').put(m);
}

void emit_label_ref(int n, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 5).lit("label").number(n);
}

void vorn::cgen::emit_load_class_label(const char* dest, Symbol classname, const char* suffix,
                           std::ostream& s) {
  Text d(dest), c(classname), x(suffix);
  AsmLine(s, d.size + c.size + x.size + 6)
      .lit("\tla\t").put(d).put(' ').put(c).put(x).put('\n');
}

void vorn::cgen::emit_word_class_label(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size + 8).lit("\t.word\t").put(c).put(x).put('\n');
}

void vorn::cgen::emit_class_label_def(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size + 2).put(c).put(x).lit(":\n");
}

void vorn::cgen::emit_method_label_def(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 3).put(c).put('.').put(m).lit(":\n");
}

void vorn::cgen::emit_word_method_ref(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 9).lit("\t.word\t").put(c).put('.').put(m).put('\n');
}

void vorn::cgen::emit_method_call(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 7).lit("\tjal\t").put(c).put('.').put(m).put('\n');
  line_marks::after_call(s);
}

void vorn::cgen::emit_new_int(std::ostream& s) { emit_marked_jal(runtime_names::new_int, s); }

// ---------------------------------------------------------------------------------------------
// Data directives.

void vorn::cgen::emit_word(int value, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 8).lit("\t.word\t").number(value).put('\n');
}

void vorn::cgen::emit_word(const char* text, std::ostream& s) {
  Text t(text);
  AsmLine(s, t.size + 8).lit("\t.word\t").put(t).put('\n');
}

void vorn::cgen::emit_partial_word(std::ostream& s) { AsmLine(s, 7).lit("\t.word\t"); }

void vorn::cgen::emit_globl(const char* label, std::ostream& s) {
  Text l(label);
  AsmLine(s, l.size + 9).lit("\t.globl\t").put(l).put('\n');
}

void vorn::cgen::emit_label_line(const char* label, std::ostream& s) {
  Text l(label);
  AsmLine(s, l.size + 2).put(l).lit(":\n");
}

// ---------------------------------------------------------------------------------------------
// String constant bodies.

void ascii_mode(std::ostream& s) {
  if (ascii) return;
  AsmLine(s, 9).lit("\t.ascii\t\"");
  ascii = 1;
}

void byte_mode(std::ostream& s) {
  if (!ascii) return;
  AsmLine(s, 2).lit("\"\n");
  ascii = 0;
}

namespace {

// Whether byte c of a string goes into an .ascii directive as it is.
bool is_unescaped_ascii(unsigned char c) { return c >= 32 && c <= 127 && c != '"' && c != '\\'; }

// The escape that stands for c in an .ascii directive, or null when c has none there.
const char* ascii_escape(unsigned char c) {
  switch (c) {
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '"': return "\\\"";
    default: return nullptr;
  }
}

// Writes the run of unescaped bytes that starts at p into the open .ascii directive, in one
// piece; returns where the run ends.
const unsigned char* write_unescaped_run(const unsigned char* p, std::ostream& s) {
  const unsigned char* end = p;
  while (is_unescaped_ascii(*end)) ++end;
  size_t length = static_cast<size_t>(end - p);
  AsmLine(s, length).put(reinterpret_cast<const char*>(p), length);
  return end;
}

// Writes byte c of a string, other than an unescaped one, in the mode it needs.
void write_string_byte(unsigned char c, std::ostream& s) {
  if (const char* escape = ascii_escape(c)) {
    ascii_mode(s);
    AsmLine(s, 2).put(escape, 2);
    return;
  }
  byte_mode(s);
  AsmLine(s, AsmLine::int_size + 8).lit("\t.byte\t").number(c).put('\n');
}

}  // namespace

void emit_string_constant(std::ostream& s, const char* text) {
  ascii = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    if (!is_unescaped_ascii(*p)) {
      write_string_byte(*p++, s);
      continue;
    }
    ascii_mode(s);
    p = write_unescaped_run(p, s);
  }
  byte_mode(s);
  AsmLine(s, 10).lit("\t.byte\t0\t\n");
}
