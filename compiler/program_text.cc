// The whole text an engine runs: see program_text.h.
#include "compiler/program_text.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cgen/debug_info.h"
#include "cgen/line_marks.h"
#include "compiler/compile.h"
#include "compiler/spim.h"
#include "driver/handle_flags.h"
#include "opt/optimizer.h"

namespace vorn::compiler {

const char spim_layer[] = "spim.s";
const char linux_layer[] = "linux.s";

namespace {

// The folder of the running vornc, or "" when it cannot be found.
std::string own_folder() {
  char path[PATH_MAX];
  // readlink does not end the path with a NUL, so one byte is kept free and the length n builds
  // the string; n <= 0 means failure.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

// Appends the runtime file `name` to text; false after a message.
bool read_runtime(const std::string& name, std::string& text) {
  std::string file = runtime_folder() + "/" + name;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  if (in) contents << in.rdbuf();
  if (in && !in.bad()) {
    text += contents.str();
    // Ensures a final newline so that the next file appended starts on a line of its own.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return true;
  }
  std::cerr << "vornc: cannot read the runtime " << file << ": " << std::strerror(errno)
            << " (set VORN_RUNTIME to the runtime's folder)\n";
  return false;
}

// The working folder, to which the source files' names are relative; "." when it cannot be found.
std::string current_folder() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? path : ".";
}

}  // namespace

std::string runtime_folder() {
  // Looked up in this order: a non-empty VORN_RUNTIME, then {own folder}/../share/vorn when
  // runtime.s exists there (e.g. /usr/bin/vornc gives /usr/bin/../share/vorn), then the built-in
  // VORN_RUNTIME_DIR.
  const char* chosen = std::getenv("VORN_RUNTIME");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  std::string installed = own_folder() + "/../share/vorn";
  if (std::ifstream(installed + "/runtime.s")) return installed;
  return VORN_RUNTIME_DIR;
}

bool runtime_text(const char* layer, std::string& text) {
  // The && stops at the first unreadable file, so runtime.s is not read when the layer fails.
  return read_runtime(layer, text) && read_runtime("runtime.s", text);
}

std::string program_code(Program program, bool debug_info) {
  std::ostringstream code;
  // These global switches only hold during cgen and are reset afterwards, so later code generation
  // starts without them.
  cgen::cgen_line_marks = true;
  cgen::cgen_debug_info = debug_info;
  opt::enabled = cgen_optimize != 0;
  // Clears earlier check results, so check_failed afterwards reflects this generation only.
  opt::reset_checks();
  program->cgen(code);
  opt::enabled = false;
  cgen::cgen_debug_info = false;
  cgen::cgen_line_marks = false;
  return code.str();
}

bool compile_for_engine(Program program, const char* layer, std::string& text,
                        bool debug_info) {
  if (!runtime_text(layer, text)) return false;
  program->semant();
  if (!int_constants_fit(std::cerr)) return false;
  // Compares by contents, not by pointer, so any string equal to "linux.s" selects debugging
  // information.
  bool described = debug_info && layer == std::string(linux_layer);
  if (described) text = cgen::debug_info::runtime_with_functions(text);
  std::string code = program_code(program, described);
  std::ostringstream lines;
  // Written after program_code, whose cgen call fills the line marks this table holds.
  cgen::line_marks::write_line_table(lines);
  if (described) cgen::debug_info::write_files(lines);
  text += lines.str();
  text += layer == std::string(spim_layer) ? with_checked_divisions(code) : code;
  if (described) {
    std::ostringstream sections;
    cgen::debug_info::write_sections(sections, current_folder());
    text += sections.str();
  }
  // Runs over the whole text, runtime included, so calls into the runtime also count as defined.
  if (cgen_optimize != 0) opt::check_calls_defined(text);
  if (!opt::check_failed()) return true;
  std::cerr << "vornc: internal error: " << opt::check_failure() << '\n';
  return false;
}

}  // namespace vorn::compiler
