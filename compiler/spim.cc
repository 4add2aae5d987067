// Running an assembly program in SPIM: the program file, the child process, the forwarding of
// its output and the reading of its exit.
//
// The program file is created with mkstemp and unlinked at once; SPIM reads it through
// /dev/fd/N, a descriptor it inherits. So no file is left behind, whatever ends the run.
#include "compiler/spim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "compiler/compile.h"

namespace {

// SPIM's banner: the lines it prints on standard output before the program runs.
const int banner_lines = 4;

// How much of SPIM's error stream is kept for the report of a failed run.
const size_t kept_error_bytes = 4096;

// The lowest descriptor number the run's own descriptors get, above 3, the stats descriptor.
const int first_private_fd = 10;

// The simulator's command line. -stext makes room for programs of more than 16K instructions,
// -ldata lets the heap grow to 512 MiB (the runtime stops earlier with "out of memory"), and
// -lstack lets the stack grow to 16 MiB. runtime/run.sh passes the same options.
std::vector<std::string> spim_command(const std::string& file, const SpimRun& run) {
  std::vector<std::string> argv = {"spim",   "-quiet",    "-noexception", "-stext",
                                   "16777216", "-ldata",  "536870912",    "-lstack",
                                   "16777216", "-file",   file};
  argv.insert(argv.end(), run.program_args.begin(), run.program_args.end());
  return argv;
}

// Moves fd to a number of at least first_private_fd; the copy is closed on exec when
// close_on_exec is set. Returns the new descriptor, or -1.
int move_high(int fd, bool close_on_exec) {
  if (fd < 0) return -1;
  int high = fcntl(fd, close_on_exec ? F_DUPFD_CLOEXEC : F_DUPFD, first_private_fd);
  close(fd);
  return high;
}

// Writes text to a new file in the temporary directory and unlinks it. Returns a descriptor
// of it that a child process inherits, or -1 after a message.
int make_program_file(const std::string& text) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/vornc-XXXXXX";
  int fd = mkstemp(&path[0]);
  if (fd < 0) {
    std::cerr << "vornc: cannot create a file in " << path.substr(0, path.rfind('/')) << ": "
              << std::strerror(errno) << '\n';
    return -1;
  }
  unlink(path.c_str());
  bool written = write_all(fd, text.data(), text.size());
  int error = errno;
  fd = move_high(fd, false);
  if (written && fd >= 0) return fd;
  std::cerr << "vornc: cannot write the program for spim: " << std::strerror(error) << '\n';
  if (fd >= 0) close(fd);
  return -1;
}

// The pipes between vornc and SPIM; each end is -1 when closed.
struct SpimPipes {
  int out_read = -1, out_write = -1;    // SPIM's standard output
  int err_read = -1, err_write = -1;    // SPIM's error stream
  int exec_read = -1, exec_write = -1;  // the errno of a failed exec, from the child
};

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void close_all(SpimPipes& p) {
  for (int* fd : {&p.out_read, &p.out_write, &p.err_read, &p.err_write, &p.exec_read,
                  &p.exec_write})
    close_fd(*fd);
}

// Opens one pipe with both ends above the reserved descriptors, closed on exec.
bool open_pipe(int& read_end, int& write_end) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  read_end = move_high(ends[0], true);
  write_end = move_high(ends[1], true);
  return read_end >= 0 && write_end >= 0;
}

bool open_pipes(SpimPipes& p) {
  return open_pipe(p.out_read, p.out_write) && open_pipe(p.err_read, p.err_write) &&
         open_pipe(p.exec_read, p.exec_write);
}

// In the child: connects the standard streams (and fd 3 to the caller's error stream when the
// heap figures are asked for) and executes SPIM. On failure sends errno to the parent.
[[noreturn]] void exec_spim(const std::vector<std::string>& command, const SpimPipes& p,
                            bool heap_stats) {
  if (heap_stats) dup2(2, 3);
  dup2(p.out_write, 1);
  dup2(p.err_write, 2);
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  int error = errno;
  ssize_t ignored = write(p.exec_write, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// The errno of the child's failed exec, or 0 once SPIM runs (the pipe closes on exec).
int exec_error(SpimPipes& p) {
  close_fd(p.exec_write);
  int error = 0;
  ssize_t n;
  do {
    n = read(p.exec_read, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close_fd(p.exec_read);
  return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Passes SPIM's standard output on, less the banner lines.
class OutputForwarder {
 public:
  // Forwards one block as it came; output that cannot be written is dropped.
  void forward(const char* data, size_t size) {
    while (newlines_seen_ < banner_lines && size > 0) {
      if (*data == '\n') ++newlines_seen_;
      ++data;
      --size;
    }
    if (size > 0 && !write_all(1, data, size)) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  int newlines_seen_ = 0;
  bool failed_ = false;
};

// Reads what is ready on fd: forwards it (forwarder set) or keeps its start in kept. Closes fd
// at end of file.
void drain(int& fd, OutputForwarder* forwarder, std::string& kept) {
  char block[8192];
  ssize_t n = read(fd, block, sizeof block);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    close_fd(fd);
    return;
  }
  if (forwarder != nullptr) {
    forwarder->forward(block, static_cast<size_t>(n));
    return;
  }
  size_t room = kept_error_bytes - std::min(kept.size(), kept_error_bytes);
  kept.append(block, std::min(room, static_cast<size_t>(n)));
}

// Forwards SPIM's output and keeps its error stream until SPIM closes both.
void pump(SpimPipes& p, OutputForwarder& forwarder, std::string& errors) {
  std::string unused;
  while (p.out_read >= 0 || p.err_read >= 0) {
    pollfd fds[2] = {{p.out_read, POLLIN, 0}, {p.err_read, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) drain(p.out_read, &forwarder, unused);
    if (fds[1].revents != 0) drain(p.err_read, nullptr, errors);
  }
}

// Waits for the child; returns its wait status, or -1.
int wait_for(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

// vornc's exit status for SPIM's wait status and error stream. SPIM ends with status 0 and a
// message when it stops the program itself; the runtime ends with 0 or 1.
int run_status(int wait_status, const std::string& errors) {
  if (wait_status == -1 || !WIFEXITED(wait_status)) {
    std::cerr << errors << "vornc: spim was stopped";
    if (wait_status != -1 && WIFSIGNALED(wait_status))
      std::cerr << " by signal " << WTERMSIG(wait_status);
    std::cerr << '\n';
    return 1;
  }
  int status = WEXITSTATUS(wait_status);
  if (status == 0 && errors.empty()) return 0;
  if (status == 0) {
    std::cerr << "vornc: spim stopped the program:\n" << errors;
    if (errors.back() != '\n') std::cerr << '\n';
    return 1;
  }
  std::cerr << errors;
  return 1;
}

// Starts SPIM on the program file and runs it to its end; returns vornc's exit status.
int run_child(const std::vector<std::string>& command, SpimPipes& p, bool heap_stats) {
  std::cout.flush();
  pid_t pid = fork();
  if (pid < 0) {
    std::cerr << "vornc: cannot start spim: " << std::strerror(errno) << '\n';
    return 1;
  }
  if (pid == 0) exec_spim(command, p, heap_stats);
  close_fd(p.out_write);
  close_fd(p.err_write);
  int error = exec_error(p);
  OutputForwarder forwarder;
  std::string errors;
  pump(p, forwarder, errors);
  int wait_status = wait_for(pid);
  if (error == 0) return run_status(wait_status, errors);
  std::cerr << "vornc: cannot run spim: " << std::strerror(error)
            << " (install the Debian package spim)\n";
  return 1;
}

}  // namespace

int run_in_spim(const SpimRun& run) {
  int file = make_program_file(run.assembly);
  if (file < 0) return 1;
  SpimPipes pipes;
  int status = 1;
  if (open_pipes(pipes))
    status = run_child(spim_command("/dev/fd/" + std::to_string(file), run), pipes,
                       run.heap_stats);
  else
    std::cerr << "vornc: cannot open a pipe: " << std::strerror(errno) << '\n';
  close_all(pipes);
  close(file);
  return status;
}
