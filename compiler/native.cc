// The fast engine: building the executable with GNU binutils and running it under qemu-mipsel.
#include "compiler/native.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "compiler/child.h"
#include "compiler/file_descriptors.h"
#include "compiler/gnu_syntax.h"

namespace vorn::compiler {


namespace {

const char assembler[] = "mipsel-linux-gnu-as";
const char linker[] = "mipsel-linux-gnu-ld";
const char emulator[] = "qemu-mipsel";

// The descriptors through which a tool reads its input and writes its output.
const int tool_input = 3;
const int tool_output = 4;

int cannot_run(const std::string& program, int error) {
  std::cerr << "vornc: cannot run " << program << ": " << std::strerror(error)
            << " (install the Debian packages binutils-mipsel-linux-gnu and qemu-user, or run "
               "the program in SPIM with --spim)\n";
  return 1;
}

// A tool's first message in its output: the first line that is not a heading (those end with
// ':', as "{file}: Assembler messages:" does), without the path of the file it read.
std::string first_message(const std::string& output) {
  std::istringstream lines(output);
  std::string prefix = child_path(tool_input) + ":";
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.back() == ':') continue;
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    return line;
  }
  return output.empty() ? "no message" : output;
}

// Runs a tool that reads the unnamed file `input` and writes the unnamed file `output`. Returns
// 0, or vornc's exit status after a message.
int run_tool(const std::vector<std::string>& command, int input, int output) {
  ChildRun run;
  run.command = command;
  run.files = {{tool_input, input}, {tool_output, output}};
  run.capture = true;
  run.no_input = true;
  ChildResult result = run_child(run);
  if (result.exec_error != 0) return cannot_run(command[0], result.exec_error);
  if (!WIFEXITED(result.wait_status)) return status_of_child(command[0], result.wait_status);
  if (WEXITSTATUS(result.wait_status) == 0) return 0;
  std::cerr << "vornc: internal error: " << command[0]
            << " rejected the program: " << first_message(result.output) << '\n';
  return 1;
}

// Assembles the GNU-syntax assembly in the unnamed file `source` into `object`.
int assemble(int source, int object) {
  return run_tool({assembler, "-march=mips32", "-EL", "-non_shared", "-G", "0", "-o",
                   child_path(tool_output), child_path(tool_input)},
                  source, object);
}

// Links `object` into the static executable `executable`.
int link(int object, int executable) {
  return run_tool({linker, "-static", "-e", "__start", "-o", child_path(tool_output),
                   child_path(tool_input)},
                  object, executable);
}

void close_all(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

}  // namespace

int build_executable(const std::string& text, int& status) {
  status = 1;
  int source = unnamed_file("the assembly");
  int object = source < 0 ? -1 : unnamed_file("the object file");
  int executable = object < 0 ? -1 : unnamed_file("the executable");
  if (executable >= 0 && write_unnamed(source, to_gnu_syntax(text), "the assembly")) {
    status = assemble(source, object);
    if (status == 0) status = link(object, executable);
    if (status == 0 && fchmod(executable, 0700) != 0) status = 1;
  }
  close_all({source, object});
  if (status == 0) return executable;
  close_all({executable});
  return -1;
}

int run_native(const std::string& text) {
  int status;
  int executable = build_executable(text, status);
  if (executable < 0) return status;
  ChildRun run;
  run.command = {emulator, child_path(tool_input)};
  run.files = {{tool_input, executable}};
  run.engine = true;
  run.no_qemu_settings = true;
  ChildResult result = run_child(run);
  close(executable);
  if (result.exec_error != 0) return cannot_run(emulator, result.exec_error);
  return status_of_child(emulator, result.wait_status);
}

}  // namespace vorn::compiler
