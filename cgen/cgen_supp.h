// Assembly emission: the one place where the generator's output text is formed.
//
// Every instruction, label reference and string-constant body the generator writes goes through
// a function here. Each emit_ function writes exactly one line (unless its comment says
// otherwise) to the stream it takes last: a tab after the mnemonic, one blank between operands,
// word offsets printed as byte offsets, numbers in decimal. Registers are passed by name ("$a0");
// two registers are the same register when their names are the same text.
//
// The lines are built with cgen/asm_output.h's AsmLine, straight into the generator's block
// buffer while it writes a program; the routines and labels of the runtime that they name are
// those of cgen/runtime_names.h.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "cgen/asm_output.h"
#include "tables/stringtab.h"

class BoolConst;

// Loads and stores; offset counts words and is printed as 4 * offset bytes. A byte offset that
// does not fit in 16 bits is added to the base in a register first (three lines): dest for a
// load (another scratch register when dest is the base), $t1 or $t2 for a store.
void emit_load(const char* dest, int offset, const char* base, std::ostream& s);
void emit_store(const char* src, int offset, const char* base, std::ostream& s);

void emit_load_imm(const char* dest, int value, std::ostream& s);
void emit_load_address(const char* dest, const char* label, std::ostream& s);
// Writes "\tla\t{dest} " without a line end; the caller writes a label and ends the line.
void emit_partial_load_address(const char* dest, std::ostream& s);
void emit_load_bool(const char* dest, const BoolConst& b, std::ostream& s);
void emit_load_string(const char* dest, StringEntry* str, std::ostream& s);
void emit_load_int(const char* dest, IntEntry* i, std::ostream& s);

// Writes the move, or nothing when dest and src are the same register; with cgen_debug set, an
// omitted move becomes a comment line and a trace line on the error stream.
void emit_move(const char* dest, const char* src, std::ostream& s);

void emit_neg(const char* dest, const char* src, std::ostream& s);
void emit_add(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_addu(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_sub(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_mul(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_div(const char* dest, const char* src1, const char* src2, std::ostream& s);
// op holds the mnemonic between tabs, for example "\tadd\t".
void emit_binop(const char* op, const char* dest, const char* src1, const char* src2,
                std::ostream& s);
// An immediate that does not fit in 16 bits is loaded into a register first and added with
// addu (two lines): into dest, or $t1 or $t2 when dest is src.
void emit_addiu(const char* dest, const char* src, int imm, std::ostream& s);
void emit_sll(const char* dest, const char* src, int amount, std::ostream& s);

void emit_jalr(const char* reg, std::ostream& s);
void emit_return(std::ostream& s);
void emit_copy(std::ostream& s);
void emit_gc_assign(std::ostream& s);
void emit_equality_test(std::ostream& s);
void emit_case_abort(std::ostream& s);
void emit_case_abort2(std::ostream& s);
void emit_dispatch_abort(std::ostream& s);
void emit_init(Symbol classname, std::ostream& s);

void emit_label_def(int n, std::ostream& s);
// The branches below write their one line while their label is within a branch's reach. A label
// set with vorn::cgen::set_long_branch_labels (cgen/branch_reach.h) is reached with a jump
// instead: "\tj\tlabel{n}" for emit_branch, and for the conditional branches the opposite branch
// over that jump, to a label of its own ("skip{k}").
void emit_beqz(const char* reg, int n, std::ostream& s);
void emit_beq(const char* a, const char* b, int n, std::ostream& s);
void emit_bne(const char* a, const char* b, int n, std::ostream& s);
void emit_bleq(const char* a, const char* b, int n, std::ostream& s);
void emit_blt(const char* a, const char* b, int n, std::ostream& s);
void emit_blti(const char* reg, int value, int n, std::ostream& s);
void emit_bgti(const char* reg, int value, int n, std::ostream& s);
void emit_branch(int n, std::ostream& s);

// Two lines: the store at 0($sp), then $sp lowered by one word.
void emit_push(const char* reg, std::ostream& s);
// Word 3 of an object: the raw value of an Int or a Bool.
void emit_fetch_int(const char* dest, const char* obj, std::ostream& s);
void emit_store_int(const char* src, const char* obj, std::ostream& s);
// Passes reg to the heap checker in $a1 (no move when reg is $a1 already).
void emit_gc_check(const char* reg, std::ostream& s);

namespace vorn::cgen {

// Whole lines that name a label of a class ("\tla\t{dest} {class}{suffix}", "\t.word\t{class}{suffix}",
// "{class}{suffix}:"), for suffix "_dispTab", "_protObj" or "_init".
void emit_load_class_label(const char* dest, Symbol classname, const char* suffix,
                           std::ostream& s);
void emit_word_class_label(Symbol classname, const char* suffix, std::ostream& s);
void emit_class_label_def(Symbol classname, const char* suffix, std::ostream& s);
// "{class}.{method}:".
void emit_method_label_def(Symbol classname, Symbol methodname, std::ostream& s);
// "\t.word\t{class}.{method}".
void emit_word_method_ref(Symbol classname, Symbol methodname, std::ostream& s);
// "\tjal\t{class}.{method}" and the line mark after the call: a direct call of the optimized
// code.
void emit_method_call(Symbol classname, Symbol methodname, std::ostream& s);
// A call of the runtime's _new_int (a new Int of the value in $a2, in $v0) and its line mark.
void emit_new_int(std::ostream& s);
// "\tsltiu\t{dest} {src} {imm}": dest = 1 when src < imm, unsigned, else 0.
void emit_sltiu(const char* dest, const char* src, int imm, std::ostream& s);
// "\tori\t{dest} {src} {imm}" and "\tandi\t{dest} {src} {imm}" (imm: 0 to 65535).
void emit_ori(const char* dest, const char* src, int imm, std::ostream& s);
void emit_andi(const char* dest, const char* src, int imm, std::ostream& s);
// "\t.word\t{prefix}{n}": a reference to a numbered constant.
template <size_t N>
void emit_word_numbered(const char (&prefix)[N], int n, std::ostream& s) {
  AsmLine(s, N + AsmLine::int_size + 8).lit("\t.word\t").lit(prefix).number(n).put('\n');
}
// "\tla\t{dest} {prefix}{n}".
template <size_t N>
void emit_load_numbered(const char* dest, const char (&prefix)[N], int n, std::ostream& s) {
  Text d(dest);
  AsmLine(s, d.size + N + AsmLine::int_size + 6)
      .lit("\tla\t").put(d).put(' ').lit(prefix).number(n).put('\n');
}
// "{prefix}{n}:".
template <size_t N>
void emit_numbered_label_def(const char (&prefix)[N], int n, std::ostream& s) {
  AsmLine(s, N + AsmLine::int_size + 2).lit(prefix).number(n).lit(":\n");
}

}  // namespace vorn::cgen

// Label references: the label text only, no line end.
void emit_disptable_ref(Symbol classname, std::ostream& s);
void emit_protobj_ref(Symbol classname, std::ostream& s);
void emit_init_ref(Symbol classname, std::ostream& s);
void emit_method_ref(Symbol classname, Symbol methodname, std::ostream& s);
void emit_label_ref(int n, std::ostream& s);

namespace vorn::cgen {

// Data directives of the data section, one line each.
void emit_word(int value, std::ostream& s);
void emit_word(const char* text, std::ostream& s);
// Writes "\t.word\t" without a line end; the caller writes a label and ends the line.
void emit_partial_word(std::ostream& s);
void emit_globl(const char* label, std::ostream& s);
void emit_label_line(const char* label, std::ostream& s);

}  // namespace vorn::cgen

// The body of a string constant: printable runs in .ascii directives, other bytes in .byte
// directives, then the terminating zero byte. Several lines.
void emit_string_constant(std::ostream& s, const char* text);
// Open an .ascii directive unless one is open / close it if one is open.
void ascii_mode(std::ostream& s);
void byte_mode(std::ostream& s);
