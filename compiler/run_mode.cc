// The --run mode of vornc: compile the program and run it with the runtime, on the fast engine
// (compiler/native.h) or, with --spim, in SPIM (compiler/spim.h).
//
// Two variables of the environment reach the program's runtime, which reads them itself:
// VORN_HEAP_LIMIT (the most bytes the heap may take), checked here first, and VORN_HEAP_STATS
// (when set and not "0", the heap figures are written to the error stream at the end of the run).
#include <cstdlib>
#include <iostream>
#include <string>

#include "compiler/child.h"
#include "compiler/compile.h"
#include "compiler/native.h"
#include "compiler/program_text.h"
#include "compiler/spim.h"

namespace vorn::compiler {

namespace {

// The largest heap limit, and the runtime's default.
const unsigned long max_heap_limit = 268435456;

// The value of an environment variable; empty when it is not set.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool is_heap_limit(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long bytes = std::stoul(text);
  return bytes > 0 && bytes <= max_heap_limit;
}

// The heap limit the runtime will read from the environment; false after a message when
// VORN_HEAP_LIMIT holds something else than a limit.
bool read_heap_limit(unsigned long& limit) {
  std::string text = environment("VORN_HEAP_LIMIT");
  limit = max_heap_limit;
  if (text.empty()) return true;
  if (!is_heap_limit(text)) {
    std::cerr << "vornc: VORN_HEAP_LIMIT must be a number of bytes from 1 to " << max_heap_limit
              << ", not '" << text << "'\n";
    return false;
  }
  limit = std::stoul(text);
  return true;
}

}  // namespace

int run_mode(Program program, const CompileOptions& options) {
  unsigned long heap_limit;
  if (!read_heap_limit(heap_limit)) return 1;
  std::string text;
  if (!compile_for_engine(program, options.spim ? spim_layer : linux_layer, text,
                          !options.no_debug_info))
    return 1;
  SignalForwarding forwarding;
  int status = options.spim ? run_in_spim(text, heap_limit) : run_native(text);
  return stop_signal() != 0 ? 128 + stop_signal() : status;
}

}  // namespace vorn::compiler
