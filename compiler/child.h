// The programs vornc starts to assemble, link and run a compiled program: the assembler, the
// linker and the engines (qemu-mipsel, SPIM).
//
// A child process is started from an argument vector (no shell) and never outlives vornc: it gets
// SIGKILL when vornc dies (a parent-death signal), and while it runs, SIGINT, SIGTERM and SIGHUP
// that reach vornc are passed on to it. A run stopped by such a signal ends vornc with status
// 128 + the signal's number. The files a child works on are unnamed (compiler/file_descriptors.h);
// it reaches one through /dev/fd/N, a descriptor it is given.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace vorn::compiler {

struct ChildRun {
  std::vector<std::string> command;       // the program (looked up in PATH) and its arguments
  std::vector<std::pair<int, int>> files;  // {descriptor in the child, vornc's descriptor}
  bool capture = false;   // standard output and error into `output`
  bool no_input = false;  // standard input from /dev/null
  bool engine = false;   // runs a compiled program: writes no core file, dies on a closed pipe
  bool no_qemu_settings = false;  // the QEMU_ variables of vornc's environment do not reach it
  bool own_group = false;    // in a process group of its own: the terminal's signals miss it
  bool interactive = false;  // a debugger at the terminal, which gets the terminal's SIGINT and
                             // SIGQUIT itself: while it runs, vornc ignores SIGQUIT and passes
                             // SIGINT on to interrupt_to, if set (the engine it debugs, in a
                             // group of its own), so that Ctrl-C stops the program
  pid_t interrupt_to = 0;
};

struct ChildResult {
  int exec_error = 0;   // errno of a program that could not be started, else 0
  int wait_status = 0;  // as waitpid gives it
  std::string output;   // the start of what it wrote, when captured
};

// Runs the child to its end.
ChildResult run_child(const ChildRun& run);

// Starts a child that runs beside vornc (capture is not supported). Returns its pid, or -1 with
// exec_error set to the errno of a program that could not be started.
pid_t start_background(const ChildRun& run, int& exec_error);

// Whether the background child has ended; if so it is reaped and its wait status set.
bool background_ended(pid_t pid, int& wait_status);

// Ends the background child with SIGKILL, unless it has already ended, and reaps it.
void end_background(pid_t pid);

// While an object of this class lives, SIGINT, SIGTERM and SIGHUP are passed on to the running
// child instead of ending vornc (unless vornc ignores them), and SIGPIPE is ignored, so that a
// failed write is reported rather than fatal.
class SignalForwarding {
 public:
  SignalForwarding();
  ~SignalForwarding();
  SignalForwarding(const SignalForwarding&) = delete;
  SignalForwarding& operator=(const SignalForwarding&) = delete;
};

// The number of the signal that asked vornc to stop during the forwarding, or 0.
int stop_signal();

// vornc's exit status for a child's wait status: its exit status, or 128 + the signal that ended
// it. A signal other than the ones vornc passed on and SIGPIPE (a closed output) is reported on
// the error stream first, naming the program.
int status_of_child(const std::string& program, int wait_status);

// The path through which a child opens its descriptor fd.
std::string child_path(int fd);

}  // namespace vorn::compiler
