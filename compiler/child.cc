// The programs vornc starts: see child.h.
#include "compiler/child.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "compiler/file_descriptors.h"

namespace vorn::compiler {


namespace {

// How much of a child's captured output is kept.
const size_t kept_output_bytes = 8192;

// The signals passed on to the child.
const int forwarded_signals[] = {SIGINT, SIGTERM, SIGHUP};
const size_t forwarded_count = sizeof forwarded_signals / sizeof forwarded_signals[0];

volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t received_signal = 0;

// The dispositions in force before the forwarding began, restored after it and in each child.
struct sigaction saved_actions[forwarded_count];
struct sigaction saved_pipe_action;
bool forwarding = false;

// The handler of the forwarded signals: records the first and passes each on to the child.
void pass_on(int signal_number) {
  int saved_errno = errno;
  if (received_signal == 0) received_signal = signal_number;
  pid_t pid = child_pid;
  if (pid > 0) kill(pid, signal_number);
  errno = saved_errno;
}

// The set of the forwarded signals.
sigset_t forwarded_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : forwarded_signals) sigaddset(&set, signal_number);
  return set;
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// In the child: the dispositions vornc found, and the signal mask before the fork.
void restore_signals(const sigset_t& mask) {
  if (forwarding) {
    for (size_t i = 0; i < forwarded_count; ++i)
      sigaction(forwarded_signals[i], &saved_actions[i], nullptr);
    sigaction(SIGPIPE, &saved_pipe_action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// In the child: gives it each of vornc's descriptors under its own number, copying them all
// first, since a number the child needs may be one of vornc's.
void hand_files(const ChildRun& run, int capture_write) {
  std::vector<int> copies;
  for (const auto& file : run.files) copies.push_back(fcntl(file.second, F_DUPFD_CLOEXEC, 64));
  if (run.no_input) {
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
  }
  if (run.capture) {
    dup2(capture_write, 1);
    dup2(capture_write, 2);
  }
  for (size_t i = 0; i < copies.size(); ++i) dup2(copies[i], run.files[i].first);
}

// In the child: removes from its environment the variables by which a user tunes qemu
// (QEMU_STRACE, QEMU_CPU, QEMU_STACK_SIZE...), so that a run does not depend on them.
void drop_qemu_settings() {
  std::vector<std::string> names;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "QEMU_", 5) == 0)
      names.emplace_back(*entry, std::strcspn(*entry, "="));
  for (const std::string& name : names) unsetenv(name.c_str());
}

// In the child: sets it up and executes the program; on failure sends errno to the parent.
[[noreturn]] void exec_child(const ChildRun& run, pid_t parent, const sigset_t& mask,
                             int capture_write, int error_write) {
  restore_signals(mask);
  if (run.interactive) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
  }
  if (run.own_group) setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  if (run.engine) {
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  hand_files(run, capture_write);
  std::vector<char*> argv;
  for (const std::string& arg : run.command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  if (run.no_qemu_settings) drop_qemu_settings();
  execvp(argv[0], argv.data());
  int error = errno;
  ssize_t ignored = write(error_write, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Reads the errno of a failed exec from the child, or 0 once it runs (the pipe closes on exec).
int exec_error(int& error_read) {
  int error = 0;
  ssize_t n;
  do {
    n = read(error_read, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close_fd(error_read);
  return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Reads fd to its end, keeping its start in kept.
void drain(int& fd, std::string& kept) {
  char block[8192];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size_t room = kept_output_bytes - std::min(kept.size(), kept_output_bytes);
    kept.append(block, std::min(room, static_cast<size_t>(n)));
  }
  close_fd(fd);
}

// Waits for the child to end; returns its wait status. The child is reaped only once signals
// are no longer passed on to it, so that its number cannot have gone to another process.
int wait_for(pid_t pid) {
  siginfo_t info;
  while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  child_pid = 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 0;
  return status;
}

// Opens a pipe with both ends private to vornc; false on failure.
bool open_pipe(int& read_end, int& write_end) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  read_end = private_descriptor(ends[0]);
  write_end = private_descriptor(ends[1]);
  return read_end >= 0 && write_end >= 0;
}

// Forks the child with the forwarded signals held back until its pid is known. Returns the pid,
// or -1.
pid_t start_child(const ChildRun& run, int capture_write, int error_write) {
  sigset_t forwarded = forwarded_set(), mask;
  sigprocmask(SIG_BLOCK, &forwarded, &mask);
  pid_t parent = getpid();
  std::cout.flush();
  pid_t pid = fork();
  if (pid == 0) exec_child(run, parent, mask, capture_write, error_write);
  if (pid > 0) child_pid = pid;
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  return pid;
}

volatile sig_atomic_t interrupted_pid = 0;

// The handler of SIGINT while a debugger runs: interrupts the program it debugs.
void interrupt_engine(int) {
  int saved_errno = errno;
  pid_t pid = interrupted_pid;
  if (pid > 0) kill(pid, SIGINT);
  errno = saved_errno;
}

// While a debugger at the terminal runs: SIGINT and SIGQUIT, which the terminal sends to vornc
// as well, do not end vornc; SIGQUIT is ignored, as a shell's system() does, and SIGINT is passed
// on to the engine, which the terminal's signals miss (qemu-mipsel stops the program and tells
// gdb, as gdb's own interrupt alone cannot while the program computes).
class DebuggerSignals {
 public:
  DebuggerSignals(bool wanted, pid_t interrupt_to) : wanted_(wanted) {
    if (!wanted_) return;
    interrupted_pid = interrupt_to;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction interrupt = {};
    interrupt.sa_handler = interrupt_engine;
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = SA_RESTART;
    sigaction(SIGINT, interrupt_to > 0 ? &interrupt : &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~DebuggerSignals() {
    if (!wanted_) return;
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
    interrupted_pid = 0;
  }
  DebuggerSignals(const DebuggerSignals&) = delete;
  DebuggerSignals& operator=(const DebuggerSignals&) = delete;

 private:
  bool wanted_;
  struct sigaction saved_int_;
  struct sigaction saved_quit_;
};

}  // namespace

ChildResult run_child(const ChildRun& run) {
  DebuggerSignals terminal(run.interactive, run.interrupt_to);
  ChildResult result;
  if (received_signal != 0) {  // asked to stop before it started: as if it had been stopped
    result.wait_status = received_signal;
    return result;
  }
  int capture_read = -1, capture_write = -1, error_read = -1, error_write = -1;
  bool piped = open_pipe(error_read, error_write) &&
               (!run.capture || open_pipe(capture_read, capture_write));
  pid_t pid = piped ? start_child(run, capture_write, error_write) : -1;
  int start_error = errno;
  close_fd(capture_write);
  close_fd(error_write);
  if (pid < 0) {
    result.exec_error = start_error;
  } else {
    result.exec_error = exec_error(error_read);
    if (capture_read >= 0) drain(capture_read, result.output);
    result.wait_status = wait_for(pid);
  }
  close_fd(capture_read);
  close_fd(error_read);
  return result;
}

pid_t start_background(const ChildRun& run, int& exec_error_number) {
  int error_read = -1, error_write = -1;
  exec_error_number = 0;
  if (!open_pipe(error_read, error_write)) {
    exec_error_number = errno;
    return -1;
  }
  sigset_t forwarded = forwarded_set(), mask;
  sigprocmask(SIG_BLOCK, &forwarded, &mask);
  pid_t parent = getpid();
  std::cout.flush();
  pid_t pid = fork();
  if (pid == 0) exec_child(run, parent, mask, -1, error_write);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  int start_error = errno;
  close_fd(error_write);
  if (pid < 0) {
    exec_error_number = start_error;
    close_fd(error_read);
    return -1;
  }
  exec_error_number = exec_error(error_read);
  if (exec_error_number == 0) return pid;
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

bool background_ended(pid_t pid, int& wait_status) {
  pid_t done;
  while ((done = waitpid(pid, &wait_status, WNOHANG)) < 0 && errno == EINTR) {
  }
  return done == pid;
}

void end_background(pid_t pid) {
  int status;
  if (background_ended(pid, status)) return;
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

SignalForwarding::SignalForwarding() {
  struct sigaction action = {};
  action.sa_handler = pass_on;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < forwarded_count; ++i) {
    sigaction(forwarded_signals[i], nullptr, &saved_actions[i]);
    if (saved_actions[i].sa_handler != SIG_IGN)
      sigaction(forwarded_signals[i], &action, nullptr);
  }
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved_pipe_action);
  forwarding = true;
}

SignalForwarding::~SignalForwarding() {
  for (size_t i = 0; i < forwarded_count; ++i)
    sigaction(forwarded_signals[i], &saved_actions[i], nullptr);
  sigaction(SIGPIPE, &saved_pipe_action, nullptr);
  forwarding = false;
}

int stop_signal() { return received_signal; }

int status_of_child(const std::string& program, int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  int signal_number = WTERMSIG(wait_status);
  if (signal_number != received_signal && signal_number != SIGPIPE)
    std::cerr << "vornc: " << program << " was stopped by signal " << signal_number << " ("
              << strsignal(signal_number) << ")\n";
  return 128 + signal_number;
}

std::string child_path(int fd) { return "/dev/fd/" + std::to_string(fd); }

}  // namespace vorn::compiler
