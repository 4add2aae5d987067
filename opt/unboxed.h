// Unboxed Int and Bool: arithmetic and comparisons computed on machine words in registers.
//
// An Int expression made only of constants, variables, arithmetic and negation runs without a
// call, its intermediate values in $t3-$t8; any other Int expression is coded as the generator
// codes it and its value word loaded. An arithmetic result that leaves the expression is boxed
// by the runtime's _new_int, in place of the generator's copy of an operand; a comparison that
// decides an `if` or a `while` branches on the words and makes no Bool. Between the operands of
// an operation whose right operand calls, the left one stays boxed in its temporary, as the
// generator keeps it, so that no unboxed word lives across a call.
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

}  // namespace vorn::opt
