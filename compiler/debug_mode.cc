// The --debug mode of vornc: compile the program with its debugging information, start it under
// `qemu-mipsel -g PORT` on a free local port, and open gdb-multiarch on it, stopped at the start
// of Main.main, with the runtime's printer of objects (runtime/vorn-gdb.py) loaded.
//
// The executable is an unnamed file that both qemu and gdb open through /dev/fd/3; the source
// files are found because their names in the debugging information are relative to vornc's
// folder, which is gdb's too. gdb owns the terminal: the program's standard input is the file of
// --debug-input or else empty, its output goes to the terminal. The engine runs in a process
// group of its own, so that the terminal's signals miss it; vornc passes Ctrl-C's SIGINT on to
// it, which stops the program in gdb. It is ended when gdb ends, and dies with vornc
// (compiler/child.h).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "compiler/child.h"
#include "compiler/compile.h"
#include "compiler/native.h"
#include "compiler/program_text.h"

namespace vorn::compiler {

namespace {

const char debugger[] = "gdb-multiarch";
const char emulator[] = "qemu-mipsel";

// gdb's printer for the program's objects, in the runtime's folder (runtime/vorn-gdb.py).
const char printers_file[] = "vorn-gdb.py";

// The descriptor through which qemu and gdb open the executable.
const int executable_fd = 3;

// How long the engine may take to listen for the debugger.
const std::chrono::seconds listen_timeout(10);

// Whether `program` is an executable file in a folder of PATH.
bool in_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string file = (folder.empty() ? "." : folder) + "/" + program;
    if (access(file.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A local TCP port that was free a moment ago, or 0.
int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// Whether a socket listens on the TCP port, as a table of /proc/net lists them.
bool listed_as_listening(const char* table, int port) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    size_t colon = local.rfind(':');
    if (colon == std::string::npos || state != "0A") continue;  // 0A: LISTEN
    if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port) return true;
  }
  return false;
}

// Waits until the engine listens on the port; false when it ended or took too long.
bool engine_listens(pid_t engine, int port) {
  auto deadline = std::chrono::steady_clock::now() + listen_timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (listed_as_listening("/proc/net/tcp", port) || listed_as_listening("/proc/net/tcp6", port))
      return true;
    int status;
    if (background_ended(engine, status)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Opens the program's standard input: the file of --debug-input, or /dev/null. -1 after a
// message.
int open_input(const CompileOptions& options) {
  const std::string& file = options.debug_input.empty() ? "/dev/null" : options.debug_input;
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    std::cerr << "vornc: cannot open " << file << ": " << std::strerror(errno) << '\n';
  return fd;
}

// Starts the engine on the executable, waiting for the debugger on the port. Returns its pid,
// or -1 after a message.
pid_t start_engine(int executable, int input, int port) {
  ChildRun run;
  run.command = {emulator, "-g", std::to_string(port), child_path(executable_fd)};
  run.files = {{0, input}, {executable_fd, executable}};
  run.engine = true;
  run.no_qemu_settings = true;
  run.own_group = true;
  int error;
  pid_t engine = start_background(run, error);
  if (engine < 0) {
    std::cerr << "vornc: cannot run " << emulator << ": " << std::strerror(error)
              << " (install the Debian package qemu-user)\n";
    return -1;
  }
  if (engine_listens(engine, port)) return engine;
  std::cerr << "vornc: " << emulator << " could not wait for the debugger on port " << port
            << '\n';
  end_background(engine);
  return -1;
}

// Runs gdb on the executable, connected to the engine, to its end. Returns vornc's exit status.
int run_debugger(int executable, int port, pid_t engine) {
  ChildRun run;
  run.command = {debugger, "-q"};
  std::string printers = runtime_folder() + "/" + printers_file;
  if (access(printers.c_str(), R_OK) == 0)
    run.command.insert(run.command.end(), {"-ex", "source " + printers});
  run.command.insert(run.command.end(),
                     {"-ex", "target remote 127.0.0.1:" + std::to_string(port), "-ex",
                      "tbreak Main.main", "-ex", "continue", child_path(executable_fd)});
  run.files = {{executable_fd, executable}};
  run.interactive = true;
  run.interrupt_to = engine;
  ChildResult result = run_child(run);
  if (result.exec_error != 0) {
    std::cerr << "vornc: cannot run " << debugger << ": " << std::strerror(result.exec_error)
              << " (install the Debian package gdb-multiarch)\n";
    return 1;
  }
  return status_of_child(debugger, result.wait_status);
}

// Serves the debugging session of the built executable; returns vornc's exit status.
int debug_executable(int executable, const CompileOptions& options) {
  int input = open_input(options);
  if (input < 0) return 1;
  int port = free_port();
  pid_t engine = port == 0 ? -1 : start_engine(executable, input, port);
  close(input);
  if (port == 0) std::cerr << "vornc: no free local port for the debugger\n";
  if (engine < 0) return 1;
  int status = run_debugger(executable, port, engine);
  end_background(engine);
  return status;
}

}  // namespace

// The tools are looked for before the build, so that a missing debugger stops vornc early.
int debug_mode(Program program, const CompileOptions& options) {
  if (!in_path(debugger)) {
    std::cerr << "vornc: cannot run " << debugger
              << ": not found (install the Debian package gdb-multiarch)\n";
    return 1;
  }
  std::string text;
  if (!compile_for_engine(program, linux_layer, text, true)) return 1;
  int status;
  int executable = build_executable(text, status);
  if (executable < 0) return status;
  status = debug_executable(executable, options);
  close(executable);
  return status;
}

}  // namespace vorn::compiler
