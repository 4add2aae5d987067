// Line marks: where the code of a program that vornc runs comes from in its source.
//
// For `vornc --run` and `--exe` (and only then: cgen_line_marks is false otherwise, and the
// generator's output does not change), the generator puts a label of its own at every place of
// the code that a runtime error can name: after every call (the return address a frame keeps)
// and before every instruction that can trap (add, sub, div, neg). write_line_table then writes a
// table that the runtime reads when the program stops with an error, to name the place and print
// a backtrace. Labels take no instruction, so a run without an error costs exactly what it did.
//
// The table is data, in this order (every address a label, every text NUL-terminated):
//
//   word  vorn::cgen::runtime_names::line_table_magic
//   word  B, the number of bodies, then M, the number of marks
//   word  the end of the program's code (the label line_marks::end_program writes)
//   word  the bodies: B records, in the order of their code, of five words each:
//           the body's label, the mark where the prologue sets $fp (the body's first mark),
//           its number of temporaries, its name ("Main.fact", "Main.<init>"), its file
//   word  the marks: M records, in the order of their addresses, of two words each:
//           the address, the source line
//
// Every address of the program's code from a body's first mark to the next body belongs to
// the line of the last mark at or before it; the frame of a body with n temporaries keeps its
// return address at 4n($fp) and the caller's $fp at 4(n + 2)($fp). The runtime finds the table
// right after its own data, where the text vornc assembles puts it (compiler/program_text.cc).
#pragma once

#include <cstddef>
#include <iosfwd>

#include "tables/stringtab.h"

namespace vorn::cgen {

// Whether the generator writes line marks and keeps their table.
extern bool cgen_line_marks;

namespace line_marks {

// The source line of the expression being coded: the marks written while an object lives take
// its line; the line before it is restored when it goes.
class LineScope {
 public:
  explicit LineScope(int line);
  ~LineScope();
  LineScope(const LineScope&) = delete;
  LineScope& operator=(const LineScope&) = delete;

 private:
  int saved_;
};

// Forgets the marks of the program generated before.
void begin_program();

// Starts the record of a body: a method of class_name (method_name) or, when method_name is
// null, its initializer; file and line are those of the method or the class; temporaries is n
// of its frame. The body's line is the line of marks outside every LineScope.
void begin_body(Symbol class_name, Symbol method_name, Symbol file, int line, int temporaries);

// In a prologue, just before $fp is set: the body's first mark.
void frame_ready(std::ostream& s);
// Right after a call.
void after_call(std::ostream& s);
// Right before an instruction that can trap.
void before_trap(std::ostream& s);

// What a body wrote, to be dropped when the body is written again (see code_body in cgen.cc).
struct Checkpoint {
  size_t bodies;
  size_t marks;
};
Checkpoint checkpoint();
void rewind(const Checkpoint& point);

// After the last body: the label of the end of the program's code.
void end_program(std::ostream& s);

// Writes the table of the program generated last.
void write_line_table(std::ostream& s);

}  // namespace line_marks

}  // namespace vorn::cgen
