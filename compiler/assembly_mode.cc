// The default mode of vornc: analyze the program and write its assembly to the output file.
//
// The whole assembly is generated in memory first; only then is it written, to a temporary file
// beside the output file that is renamed over it. So nothing reaches the output file unless the
// compilation succeeded (the analyzer and the generator end the process on an error), and an
// earlier output file is never left half-written. With "-o -" the assembly goes to the standard
// output once it is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "compiler/compile.h"

namespace {

// The directory part of path, "." when it has none.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int cannot_write(const std::string& path, int error) {
  std::cerr << "vornc: cannot write " << path << ": " << std::strerror(error) << '\n';
  return 1;
}

// Replaces path by a file holding text, through a temporary file in the same directory.
// Returns the exit status: 0, or 1 after a message.
int replace_file(const std::string& path, const std::string& text) {
  std::string temp = directory_of(path) + "/.vornc-XXXXXX";
  int fd = mkstemp(&temp[0]);
  if (fd < 0) return cannot_write(path, errno);
  bool written = fchmod(fd, new_file_mode()) == 0 && write_all(fd, text.data(), text.size());
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temp.c_str(), path.c_str()) == 0) return 0;
  if (written) error = errno;
  unlink(temp.c_str());
  return cannot_write(path, error);
}

}  // namespace

int assembly_mode(Program program, const CompileOptions& options) {
  program->semant();
  if (!int_constants_fit(std::cerr)) return 1;
  std::ostringstream assembly;
  program->cgen(assembly);
  if (options.out_file != "-") return replace_file(options.out_file, assembly.str());
  std::cout << assembly.str();
  std::cout.flush();
  return std::cout ? 0 : 1;
}
