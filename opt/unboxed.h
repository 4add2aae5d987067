// Unboxed Int and Bool: arithmetic and comparisons computed on machine words in registers.
//
// An Int expression made only of constants, variables, arithmetic and negation runs without a
// call, its intermediate values in $t3-$t8; any other Int expression is coded as the generator
// codes it and its value word loaded. An arithmetic result that leaves the expression is boxed
// by the runtime's _new_int, in place of the generator's copy of an operand; a comparison that
// decides an `if` or a `while` branches on the words and makes no Bool. Between the operands of
// an operation whose right operand may call, the left one stays boxed in its temporary, as the
// generator keeps it, so that no unboxed word lives across a call; a variable that a loop holds
// (loop_registers.h) is read from its register instead, as its loop makes no call.
#pragma once

#include <iosfwd>

#include "cgen/cgen.h"

namespace vorn::opt {

// The code of left op right (op: the mnemonic between tabs, as binop_int_code takes it), the
// new Int in $a0.
const char* code_arithmetic(const char* op, Expression left, Expression right, int line,
                            std::ostream& s, CgenEnvironment* env);

// The code of ~operand, the new Int in $a0.
const char* code_negation(Expression operand, int line, std::ostream& s, CgenEnvironment* env);

// The code of a comparison or a not (e: a lt, leq, eq or comp node), its Bool in $a0.
const char* code_condition_value(Expression e, std::ostream& s, CgenEnvironment* env);

// Evaluates the Bool expression e and branches to label n when its value is `when`.
void code_branch(Expression e, bool when, int n, std::ostream& s, CgenEnvironment* env);

// The parts that loops holding words in registers (loop_registers.h) build on.

// Codes the Int expression e unboxed, its word into dest.
void code_word_into(Expression e, const char* dest, std::ostream& s, CgenEnvironment* env);

// Boxes the word in reg: an Int in $a0, returned.
const char* code_boxed(const char* reg, std::ostream& s, CgenEnvironment* env);

// Whether the Int expression e runs unboxed without a call from word register depth k on;
// otherwise an operation whose right operand it is keeps its left operand in a temporary.
bool fits_word_registers(Expression e, int k);

// The operands of an arithmetic node, or of a comparison that compares words; false for any
// other node.
bool arithmetic_operands(Expression e, Expression& left, Expression& right);
bool comparison_operands(Expression e, Expression& left, Expression& right);

// Pushes the word in reg on the stack as two words that are never references (w | 1, w & 1),
// and pops one back into dest (returned). Change $t0 and $t0-$t1.
void push_word(const char* reg, std::ostream& s);
const char* pop_word(const char* dest, std::ostream& s);

}  // namespace vorn::opt
