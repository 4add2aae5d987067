// The whole text an engine runs: the runtime's files, then the generated program.
//
// The runtime is three files in one folder: runtime.s, the part both engines share, and one layer
// per engine, spim.s and linux.s. The folder is the one VORN_RUNTIME names; else, for an
// installed vornc, {prefix}/share/vorn beside its {prefix}/bin; else the runtime/ folder of the
// source tree vornc was built from.
#pragma once

#include <string>

#include "tree/vorn-tree.h"

namespace vorn::compiler {

// The runtime's folder.
std::string runtime_folder();

// The engine's layers.
extern const char spim_layer[];   // "spim.s"
extern const char linux_layer[];  // "linux.s"

// Appends the runtime for the engine of `layer` to text: the layer, then runtime.s. False after
// a message when they cannot be read.
bool runtime_text(const char* layer, std::string& text);

// Analyzes and generates the program and puts the text the engine of `layer` runs into text:
// the layer, runtime.s, the table of the program's line marks (cgen/line_marks.h) right after
// the runtime's data, where the runtime looks for it, then the program. False after a message
// (the runtime unreadable) or the reports of the integer constants no Int holds. With
// debug_info, the fast engine's text carries the debugging information (cgen/debug_info.h).
// With -O, the program goes through the optimizer (opt/), and a failed internal check of the
// optimizer is reported as "vornc: internal error: ..." with a false result.
bool compile_for_engine(Program program, const char* layer, std::string& text,
                        bool debug_info = true);

// The code of the analyzed program as the engines run it (with its line marks, optimized with
// -O, with gdb's information when debug_info is set), without the runtime; its table of line
// marks is then the one write_line_table writes.
std::string program_code(Program program, bool debug_info = false);

}  // namespace vorn::compiler
