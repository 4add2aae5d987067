// The --exe mode of vornc: compile the program, assemble and link it with the runtime's Linux
// layer into a static MIPS32 little-endian Linux executable, and write that to the output file.
// It runs with `qemu-mipsel OUT`, or directly on MIPS Linux hardware; it reads VORN_HEAP_LIMIT
// and VORN_HEAP_STATS from its environment as `vornc --run` programs do.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "compiler/child.h"
#include "compiler/compile.h"
#include "compiler/native.h"
#include "compiler/program_text.h"

namespace {

// Writes the executable to out ("-": the standard output): through a temporary file beside it,
// renamed over it once whole, with the permissions of a new program (all, less the umask).
// Returns the exit status: 0, or 1 after a message.
int write_executable(const std::string& out, const std::string& bytes) {
  if (out == "-" && write_all(1, bytes.data(), bytes.size())) return 0;
  if (out == "-") {
    std::cerr << "vornc: cannot write the standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  size_t slash = out.rfind('/');
  std::string temp = (slash == std::string::npos ? "." : out.substr(0, slash)) + "/.vornc-XXXXXX";
  int fd = mkstemp(&temp[0]);
  mode_t mask = umask(0);
  umask(mask);
  bool written = fd >= 0 && fchmod(fd, 0777 & ~mask) == 0 &&
                 write_all(fd, bytes.data(), bytes.size());
  int error = errno;
  if (fd >= 0 && close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temp.c_str(), out.c_str()) == 0) return 0;
  if (written) error = errno;
  if (fd >= 0) unlink(temp.c_str());
  std::cerr << "vornc: cannot write " << out << ": " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int exe_mode(Program program, const CompileOptions& options) {
  std::string text;
  if (!compile_for_engine(program, linux_layer, text)) return 1;
  SignalForwarding forwarding;
  int status;
  int executable = build_executable(text, status);
  if (executable < 0) return stop_signal() != 0 ? 128 + stop_signal() : status;
  std::string bytes;
  bool read = read_unnamed(executable, bytes);
  close(executable);
  if (read) return write_executable(options.out_file, bytes);
  std::cerr << "vornc: cannot read the executable: " << std::strerror(errno) << '\n';
  return 1;
}
