// Int variables held in registers through a loop that makes no call.
//
// A `while` loop whose predicate and body run without a call (no dispatch but an inlined
// getter, no `new`, no `case`, no box made and no object compared) keeps the Int locals and
// formals from outside it that it reads only as numbers (operands of arithmetic and comparisons,
// the value of an assignment to one of them) as machine words in $v1, $a3, $t9 and $s7: loaded
// at the entry, updated by each assignment without a box, and boxed back into their homes at the
// exit. Nothing runs between the entry and the exit that could collect, so the collector never
// sees these words; the registers are ones it never scans and that the loop's own code never
// takes. The outermost loop that qualifies holds its variables; the loops inside it use them.
//
// The debugging information follows: a held variable's location list names its register for
// the time the loop holds it (cgen/debug_info.h).
#pragma once

#include <iosfwd>

#include "cgen/cgen.h"

namespace vorn::opt {

class LoopRegisters {
 public:
  // At the loop's entry: decides which variables the loop holds and loads their words.
  LoopRegisters(loop_class* loop, std::ostream& s, CgenEnvironment* env);
  // At the loop's exit: boxes the assigned ones back into their homes; the loop holds nothing
  // after.
  void release(std::ostream& s, CgenEnvironment* env);

 private:
  bool holding_ = false;
};

// The register that holds the variable `name` (as env sees it) as a word in the loop being
// coded, or null.
const char* held_register(Symbol name, CgenEnvironment* env);

// Under a holding loop, the code of `name <- expr` when the loop holds name: the word computed
// into its register, which is returned; null, writing nothing, otherwise.
const char* code_held_assignment(Symbol name, Expression expr, std::ostream& s,
                                 CgenEnvironment* env);

}  // namespace vorn::opt
