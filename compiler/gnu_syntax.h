// The GNU assembler's syntax for assembly written in SPIM's, as the code generator and the runtime
// write it.
//
// The two syntaxes differ in what the generated code and the runtime use only here:
//   - operands are separated by blanks for SPIM and by commas for the GNU assembler;
//   - `addiu` takes a 16-bit immediate in both, but where SPIM refuses a larger one the GNU
//     assembler silently keeps its low 16 bits: such an `addiu` becomes `addu`, which the GNU
//     assembler expands with the whole value;
//   - SPIM reads a number with leading zeros as decimal (an integer constant keeps the zeros of
//     its source: `.word 010` is ten), the GNU assembler as octal: the zeros are dropped from
//     the numbers of instructions and of `.word`, `.half` and `.byte`.
// Everything else is the same text: labels (dots included), directives, string constants and
// their escapes, `NAME = value` definitions, comments, and the pseudo-instructions (li, la, move,
// neg, mul, div, blt, ble, bgt, beqz, b and the unsigned branches) with the same meaning. SPIM
// executes without branch delay slots; the GNU assembler, in its default mode, fills every delay
// slot, so the code behaves the same.
#pragma once

#include <string>

namespace vorn::compiler {

// The GNU assembler's text for `text`, line for line.
std::string to_gnu_syntax(const std::string& text);

}  // namespace vorn::compiler
