// Debugging information: what gdb needs to debug a compiled program, written as directives of
// the GNU assembler into the code of an executable that vornc builds.
//
// When cgen_debug_info is set (vornc sets it only for the fast engine's executables; the
// assembly mode and SPIM never see these directives), the generator calls the functions below
// as it writes each method and initializer, and they add to the code:
//   - `.loc` directives, from which the assembler builds the line table: every instruction of a
//     body belongs to the Vorn line of the expression being coded (line 0, no line, for the
//     basic classes' initializers);
//   - `.type` and `.size`, so that each body is a function symbol (`Main.fib`, `Main_init`);
//   - call frame information (`.cfi_*`): the frame address is $fp + 4n + 8 once the prologue
//     has set $fp (n temporaries), and the caller's $fp, $s0 and $ra lie at 0, -4 and -8 from
//     it; the caller's $s1-$s6 lie in its own frame words 0-5, where it saves them around calls
//     (the Linux layer has the assembler put this in .debug_frame, which is not loaded);
//   - symbols (`.Ldi{k} = .`, which take no instruction) where a let or case binding or an
//     internal temporary takes its temporary, and where an optimized loop starts and stops
//     holding variables in registers. A symbol, like a label, keeps the assembler from filling
//     the delay slot of a branch that follows it with the instruction before it, so the symbols
//     stand only where a branch never follows: right before the code of an expression or a
//     store, where the prologue has saved the caller's registers, where the epilogue begins,
//     after a return, right before a loop's first label, and after the stores at its exit.
//     Where a scope ends, a branch may follow: a scope is taken to end where the next binding or
//     temporary takes the same temporary or one below it (or at the epilogue).
// write_sections then writes a DWARF 4 compile unit: a subprogram per body with its formals,
// self, self's attributes (these three with location lists that end at the epilogue, which
// restores $fp and $s0) and its bindings in nested lexical blocks, and their types. An Int or
// Bool variable is described by the location of its value word, so that gdb prints the number
// or true/false; a String by the address of its text (gdb prints the text); any other object as
// a pointer to a structure named after its declared class (gdb prints that class and the
// address, 0x0 for void; runtime/vorn-gdb.py, which vornc --debug loads, prints the object's
// own class, and "void"). A variable that optimized code holds in a register for a while
// (hold_begin, hold_end) gets a location list whose entry for that code names the register.
// Directives take no room in .text: the code is the same size with or without them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tables/stringtab.h"

namespace vorn::cgen {

// Whether the generator writes the debugging information.
extern bool cgen_debug_info;

namespace debug_info {

// Forgets the program generated before; called before the classes are laid out.
void begin_program();

// The class layout: each class's parent and its own attributes (index: the attribute's word
// offset from the object's fourth word).
void class_parent(Symbol class_name, Symbol parent);
void attribute(Symbol class_name, Symbol name, Symbol type, int index);

// Right after a body's label: a method of class_name (method_name) or, when method_name is
// null, its initializer, written at `line` of `file`, with `temporaries` frame words. Starts the
// function and its line.
void begin_body(std::ostream& s, Symbol class_name, Symbol method_name, Symbol file, int line,
                int temporaries);
// A formal of the body begun last, held in frame word `word` (from $fp).
void formal(Symbol name, Symbol type, int word);

// The prologue's steps: the frame allocated, the caller's registers saved, $fp set.
void frame_allocated(std::ostream& s);
void registers_saved(std::ostream& s);
void frame_pointer_set(std::ostream& s);
// The first instruction of the body's own code, at `line`.
void body_code(std::ostream& s, int line);
// Before the epilogue restores the caller's registers; after its return.
void epilogue(std::ostream& s);
void end_body(std::ostream& s);

// The code that follows is that of an expression at `line`.
void line(std::ostream& s, int line);
// Right after a call: the code that follows starts a row of the line table of its own, so that
// gdb, stepping over a line of a recursive method, knows the caller's frame when the callee
// returns into the middle of the same line.
void after_call(std::ostream& s);

// A let or case binding comes into scope, before the code that sets it: the temporary
// `temporary` of the frame, held in `reg` or, when reg is null, in that frame word.
// close_binding ends the innermost one (and writes nothing). temporary_taken records an internal
// temporary, before the code that sets it.
void open_binding(std::ostream& s, Symbol name, Symbol type, int temporary, const char* reg);
void close_binding();
void temporary_taken(std::ostream& s, int temporary);

// A variable that optimized code holds in a register for a while (see opt/loop_registers.h):
// its home (the register of its temporary, or null and its frame word) and the register.
struct HeldVariable {
  const char* home_register;
  int home_word;
  const char* reg;
};

// From here to hold_end, the variables are in their registers, not in their homes.
void hold_begin(std::ostream& s, const std::vector<HeldVariable>& held);
void hold_end(std::ostream& s);

// What a body recorded, to be dropped when the body is written again (see code_body in cgen.cc).
size_t checkpoint();
void rewind(size_t point);

// The runtime's text (its Linux layer and runtime.s) with each of its routines a function
// symbol of its size (`.type`, `.size`), so that gdb takes a routine's inner labels for places
// in it, not for functions of their own, and finds its prologue to unwind its frame. A routine
// is a label in the code that a comment line ("#") right above introduces (a `.globl` may stand
// between them), as every routine of the runtime is documented; it ends where the next routine
// or the code's section begins.
std::string runtime_with_functions(const std::string& text);

// The `.file` directives of the program generated last; they go before its code.
void write_files(std::ostream& s);
// The DWARF sections of the program generated last, with comp_dir the folder the file names
// are relative to; they go after its code.
void write_sections(std::ostream& s, const std::string& comp_dir);

}  // namespace debug_info

}  // namespace vorn::cgen
