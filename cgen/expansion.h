// How many machine instructions a line of assembly can become: one table, by mnemonic, for every
// pass that must know how long the code is before it is assembled (the reach of branches, SPIM's
// text segment).
#pragma once

#include "cgen/asm_text.h"

namespace vorn::cgen {

// The most machine instructions that the instruction `line` (of SPIM's syntax) assembles to, in
// SPIM or in GNU as for any MIPS32 target: pseudo-instructions expanded, an immediate loaded
// first, a nop in every delay slot and after every load. Never fewer than it takes; an
// instruction line of the generated code has at least as many bytes.
int instruction_bound(const LineParts& line);

}  // namespace vorn::cgen
