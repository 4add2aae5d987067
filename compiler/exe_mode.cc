// The --exe mode of vornc: compile the program, assemble and link it with the runtime's Linux
// layer into a static MIPS32 little-endian Linux executable, and write that to the output file.
// It runs with `qemu-mipsel OUT`, or directly on MIPS Linux hardware; it reads VORN_HEAP_LIMIT
// and VORN_HEAP_STATS from its environment as `vornc --run` programs do.
#include <unistd.h>

#include <string>

#include "compiler/child.h"
#include "compiler/compile.h"
#include "compiler/native.h"
#include "compiler/output_file.h"
#include "compiler/program_text.h"

namespace vorn::compiler {

// The output is opened before the build, so that an output it cannot write stops vornc early;
// it is named only once the whole executable was written into it (compiler/output_file.h).
int exe_mode(Program program, const CompileOptions& options) {
  std::string text;
  if (!compile_for_engine(program, linux_layer, text, !options.no_debug_info)) return 1;
  OutputOptions executable_options;
  executable_options.permissions = 0777;
  OutputFile out(executable_options);
  if (!out.open(options.out_file)) return 1;
  SignalForwarding forwarding;
  int status;
  int executable = build_executable(text, status);
  if (executable < 0) return stop_signal() != 0 ? 128 + stop_signal() : status;
  out.copy_from(executable);
  close(executable);
  return out.commit() ? 0 : 1;
}

}  // namespace vorn::compiler
