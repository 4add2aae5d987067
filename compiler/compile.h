// The vornc compile driver: its command line, the reading of the sources into one program, and
// the modes that run on the program.
//
// Every mode starts from the parsed program; each mode has its own handler, defined in its own
// file of this folder, so that each one can be built on its own.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tree/vorn-tree.h"

namespace vorn::tree {
class SourcePlaces;
}

namespace vorn::compiler {

enum class CompileMode {
  assembly,  // analyze, and write the assembly to the output file (no mode option)
  parse,     // --parse: print the plain dump
  semant,    // --semant: analyze, and print the typed dump
  run,       // --run: compile and run the program (in SPIM with --spim)
  exe,       // --exe: compile, assemble and link the program into a MIPS Linux executable
  debug,     // --debug: build the executable and debug it in gdb-multiarch under qemu-mipsel
  shown,     // -S: write the assembly of the program as --run and --exe build it
};

struct CompileOptions {
  CompileMode mode = CompileMode::assembly;
  std::string out_file;            // the assembly file or executable; "-": the standard output
  bool spim = false;               // --spim: run in SPIM rather than on the fast engine
  bool no_gc = false;              // --no-gc: --run and --exe without the collector
  bool no_debug_info = false;      // --no-debug-info: --run and --exe without gdb's information
  std::string debug_input;         // --debug-input: the debugged program's standard input
  std::vector<std::string> files;  // the sources, in command-line order
};

// Reads the command line into `options` and the -g -t -T -O flag globals; --run and --exe select
// the collector (cgen_Memmgr) unless --no-gc is given. Returns -1 when the compilation is to go
// on; otherwise the exit status: 0 after the usage text for -h or --help or the version line for
// --version, 1 after a message and the usage text on the error stream for a bad command line.
int read_command_line(int argc, char** argv, CompileOptions& options);

// The default output file: `file` with its extension (the last '.' of its last path component
// and what follows, unless that '.' starts the component) replaced by ".s".
std::string default_out_file(const std::string& file);

// The default executable of --exe: `file` without its extension.
std::string default_executable(const std::string& file);

// Parses the files, in order, into one program. Reports each file that cannot be opened as
// "vornc: cannot open {file}: {reason}" and every syntax error on `errors`; returns nullptr
// after any. The places of the nodes go into `places`, unless it is nullptr.
Program parse_sources(const std::vector<std::string>& files, std::ostream& errors,
                      vorn::tree::SourcePlaces* places = nullptr);

// Reports on `errors` each integer constant of the program above 2147483647, which no Int
// holds (the assembler would keep only some of its bits); false after any.
bool int_constants_fit(std::ostream& errors);

// Opens `out` ("-" for the standard output) as an OutputFile, lets `write` write the whole
// output to its stream and commits it. Returns the exit status: 0, or 1 after a message.
int write_output(const std::string& out, const std::function<void(std::ostream&)>& write);

// The mode handlers. Each takes a program that parsed without errors and returns the exit status.
int parse_mode(Program program, const CompileOptions& options);
int semant_mode(Program program, const CompileOptions& options);
int assembly_mode(Program program, const CompileOptions& options);
int run_mode(Program program, const CompileOptions& options);
int exe_mode(Program program, const CompileOptions& options);
int debug_mode(Program program, const CompileOptions& options);
int shown_mode(Program program, const CompileOptions& options);

// The whole vornc run; returns its exit status.
int vornc_main(int argc, char** argv);

}  // namespace vorn::compiler
