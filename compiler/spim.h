// The reference engine: running a compiled program in the SPIM simulator (Debian package spim).
//
// SPIM runs as a child process (compiler/child.h) on one unnamed file holding the runtime's SPIM
// layer, its shared part and the program, with memory segments sized for that file (see
// runtime/spim.s). The program writes its standard output and error stream straight to vornc's,
// as descriptors 3 and 4, and reads vornc's standard input; SPIM's own output (its banner, and
// the message with which it stops a program it cannot run) is kept apart and never reaches the
// program's output.
#pragma once

#include <string>

namespace vorn::compiler {

// The sizes of SPIM's memory segments for a whole program file.
struct SpimSegments {
  unsigned long text = 0;        // -stext: every instruction, expanded (cgen/expansion.h)
  unsigned long data = 0;        // -sdata: the static data and the 64 KB before them
  unsigned long data_limit = 0;  // -ldata: the static data and the largest heap
};

// The segments for text (SPIM syntax) with a heap of at most heap_limit bytes.
SpimSegments spim_segments(const std::string& text, unsigned long heap_limit);

// The program with each three-register `div` made to stop on overflow, as on the fast engine:
// SPIM leaves the quotient of -2^31 by -1 undefined. x / -1 is computed as -x, which overflows
// exactly there.
std::string with_checked_divisions(const std::string& program);

// Runs text (SPIM syntax: the SPIM layer, the runtime, then the program) in SPIM. Returns
// vornc's exit status: the program's, 128 + a signal that ended the run, or 1 after a message
// when SPIM cannot be run or stops the program itself.
int run_in_spim(const std::string& text, unsigned long heap_limit);

}  // namespace vorn::compiler
