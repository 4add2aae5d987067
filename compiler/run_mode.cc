// The --run mode of vornc: compile the program and run it in SPIM with the runtime.
//
// The runtime is the file named by the environment variable VORN_RUNTIME, or else the source
// tree's runtime/runtime.s, whose path is fixed when vornc is built. Two more variables reach
// the runtime: VORN_HEAP_LIMIT (the most bytes the heap may take) and VORN_HEAP_STATS (when set
// and not "0", the runtime writes its heap figures to the error stream at the end of the run).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "compiler/compile.h"
#include "compiler/spim.h"

namespace {

// The largest heap limit, and the runtime's default: half of SPIM's data segment.
const unsigned long max_heap_limit = 268435456;

// The value of an environment variable; empty when it is not set.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string runtime_file() {
  std::string file = environment("VORN_RUNTIME");
  return file.empty() ? std::string(VORN_RUNTIME_FILE) : file;
}

// Reads the runtime into text; false after a message.
bool read_runtime(std::string& text) {
  std::string file = runtime_file();
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  if (in) contents << in.rdbuf();
  if (in && !in.bad()) {
    text = contents.str();
    if (!text.empty() && text.back() != '\n') text += '\n';
    return true;
  }
  std::cerr << "vornc: cannot read the runtime " << file << ": " << std::strerror(errno)
            << " (set VORN_RUNTIME to its file)\n";
  return false;
}

bool is_heap_limit(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long bytes = std::stoul(text);
  return bytes > 0 && bytes <= max_heap_limit;
}

// The runtime's arguments from the environment; false after a message.
bool runtime_arguments(SpimRun& run) {
  std::string limit = environment("VORN_HEAP_LIMIT");
  if (!limit.empty() && !is_heap_limit(limit)) {
    std::cerr << "vornc: VORN_HEAP_LIMIT must be a number of bytes from 1 to " << max_heap_limit
              << ", not '" << limit << "'\n";
    return false;
  }
  if (!limit.empty()) run.program_args.push_back(limit);
  std::string stats = environment("VORN_HEAP_STATS");
  run.heap_stats = !stats.empty() && stats != "0";
  if (run.heap_stats) run.program_args.push_back("stats");
  return true;
}

}  // namespace

int run_mode(Program program, const CompileOptions&) {
  SpimRun run;
  if (!runtime_arguments(run) || !read_runtime(run.assembly)) return 1;
  program->semant();
  if (!int_constants_fit(std::cerr)) return 1;
  std::ostringstream code;
  program->cgen(code);
  run.assembly += code.str();
  return run_in_spim(run);
}
