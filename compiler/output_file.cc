// Writing vornc's output files: the stream buffer over a descriptor, the pending file and its
// naming, the clean-up of a named pending file, and the check that the output is no input.
#include "compiler/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "compiler/file_descriptors.h"

namespace vorn::compiler {


namespace {

// The signals on which a named pending file is removed before the process ends.
const int cleanup_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ, SIGABRT};
constexpr int cleanup_signal_count = sizeof cleanup_signals / sizeof cleanup_signals[0];

// The most symbolic links followed from an output name to its final target, as the kernel does.
constexpr int max_links = 40;

const int pipe_signal[] = {SIGPIPE};

// Blocks a set of signals for its lifetime; signals that arrive meanwhile are delivered after.
class BlockedSignals {
 public:
  template <class Signals>
  explicit BlockedSignals(const Signals& signals) {
    sigemptyset(&set_);
    for (int s : signals) sigaddset(&set_, s);
    sigprocmask(SIG_BLOCK, &set_, &previous_);
  }
  ~BlockedSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 protected:
  sigset_t set_;
  sigset_t previous_;
};

// Holds SIGPIPE back while writing: a write to a closed pipe then fails with EPIPE, and the
// SIGPIPE it raised is taken back instead of ending the process. Keeps errno.
class SigpipeHeld : public BlockedSignals {
 public:
  SigpipeHeld() : BlockedSignals(pipe_signal) {}
  ~SigpipeHeld() {
    int saved = errno;
    sigset_t pending;
    if (!sigismember(&previous_, SIGPIPE) && sigpending(&pending) == 0 &&
        sigismember(&pending, SIGPIPE)) {
      timespec now = {0, 0};
      sigtimedwait(&set_, nullptr, &now);
    }
    errno = saved;
  }
};

void report_cannot_write(const std::string& out, int error) {
  std::cerr << "vornc: cannot write " << (out == "-" ? "the standard output" : out) << ": "
            << std::strerror(error) << '\n';
}

// ---------------------------------------------------------------------------------------------
// The named pending file's clean-up. Its name is recorded while the cleanup signals are blocked,
// so the handler never sees it half-written; the handler only calls async-signal-safe functions.

char pending_name[PATH_MAX];
volatile sig_atomic_t pending_named = 0;
struct sigaction previous_actions[cleanup_signal_count];
bool handler_installed[cleanup_signal_count];

void remove_pending_name() {
  if (pending_named == 0) return;
  unlink(pending_name);
  pending_named = 0;
}

// Removes the pending file, then gives the signal back to the action it had before: by default
// the process ends by it, as it would have without the pending file.
void on_cleanup_signal(int signal) {
  int saved = errno;
  remove_pending_name();
  for (int i = 0; i < cleanup_signal_count; i++)
    if (cleanup_signals[i] == signal && handler_installed[i])
      sigaction(signal, &previous_actions[i], nullptr);
  raise(signal);
  errno = saved;
}

// Records path as the pending file and installs the handler on every cleanup signal that is not
// ignored. The caller blocks the cleanup signals.
void hold_pending_name(const std::string& path) {
  static bool removed_at_exit = false;
  if (!removed_at_exit) removed_at_exit = std::atexit(remove_pending_name) == 0;
  std::memcpy(pending_name, path.c_str(), path.size() + 1);
  pending_named = 1;
  struct sigaction action = {};
  action.sa_handler = on_cleanup_signal;
  action.sa_flags = SA_RESTART;
  sigfillset(&action.sa_mask);
  for (int i = 0; i < cleanup_signal_count; i++) {
    sigaction(cleanup_signals[i], nullptr, &previous_actions[i]);
    handler_installed[i] = previous_actions[i].sa_handler != SIG_IGN;
    if (handler_installed[i]) sigaction(cleanup_signals[i], &action, nullptr);
  }
}

// Forgets the pending file and restores the actions the handler replaced. The caller blocks the
// cleanup signals.
void release_pending_name() {
  pending_named = 0;
  for (int i = 0; i < cleanup_signal_count; i++) {
    if (handler_installed[i]) sigaction(cleanup_signals[i], &previous_actions[i], nullptr);
    handler_installed[i] = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Names.

// The folder part of path, "." when it has none.
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a name finally designates once its symbolic links are followed.
struct FinalName {
  std::string path;  // the name of the final target (the name itself when it is no link)
  bool exists = false;
  struct stat info = {};
  int descriptor = -1;  // the process's own descriptor that a link of /proc names, or -1
};

// The descriptor that link names when it is one of this process's /proc/{pid}/fd entries (as
// /dev/stdout and /dev/fd/N are, through their folders), or -1. Such a link's text is no name
// to follow: it may read "pipe:[4711]", and a file reopened by it would not share the
// descriptor's offset.
int own_descriptor_link(const std::string& link) {
  char folder[PATH_MAX];
  if (realpath(folder_of(link).c_str(), folder) == nullptr) return -1;
  if (std::string(folder) != "/proc/" + std::to_string(getpid()) + "/fd") return -1;
  std::string number = last_component(link);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(number.c_str());
}

// Follows path through its symbolic links; a link's relative text is read from the link's own
// folder. Stops at a link to one of the process's own descriptors. False with errno set when a
// name cannot be examined or the links go on too long.
bool follow_links(const std::string& path, FinalName& final) {
  final.path = path;
  for (int links = 0; links <= max_links; links++) {
    if (lstat(final.path.c_str(), &final.info) != 0) {
      final.exists = false;
      return errno == ENOENT;
    }
    final.exists = true;
    if (!S_ISLNK(final.info.st_mode)) return true;
    final.descriptor = own_descriptor_link(final.path);
    if (final.descriptor >= 0) return true;
    char text[PATH_MAX];
    ssize_t size = readlink(final.path.c_str(), text, sizeof text);
    if (size < 0) return false;
    std::string target(text, static_cast<size_t>(size));
    final.path = target[0] == '/' ? target : folder_of(final.path) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// The absolute name of path with every link resolved, also when path does not exist: then its
// links are followed by hand and its folder is resolved.
std::string resolved_name(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  FinalName final;
  std::string name = follow_links(path, final) ? final.path : path;
  if (realpath(folder_of(name).c_str(), resolved) == nullptr) return name;
  std::string folder = resolved;
  return (folder == "/" ? "" : folder) + "/" + last_component(name);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return resolved_name(a) == resolved_name(b);
}

// A name for a temporary link in folder that is unlikely to exist: ".vornc-" and twelve hex
// digits from the process, the clock and a counter.
std::string fresh_name(const std::string& folder) {
  static unsigned counter = 0;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mix = (static_cast<unsigned long>(getpid()) << 20) ^
                      static_cast<unsigned long>(now.tv_nsec) ^ (++counter * 2654435761u);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%012lx", mix & 0xffffffffffffUL);
  return folder + "/.vornc-" + suffix;
}

// Links source under a fresh name in target's folder and renames that link over target. Returns
// 0 or the errno of the failure, after which no new name is left.
int link_over(const std::string& source, const std::string& target) {
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string temp = fresh_name(folder_of(target));
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (rename(temp.c_str(), target.c_str()) == 0) return 0;
    int error = errno;
    unlink(temp.c_str());
    return error;
  }
  return EEXIST;
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether open(O_TMPFILE) failed because the file system or the kernel lacks it.
bool unnamed_files_unsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

mode_t current_umask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Gives a pipe the largest buffer a process may ask for without privileges (1 MiB, where it holds
// 64 KiB by default), unless it has one as large: the assembly then goes out in a quarter of
// the writes, and vornc and the reader wake each other far less often.
void widen_pipe(int fd) {
  constexpr int wide = 1 << 20;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  int size = fcntl(fd, F_GETPIPE_SZ);
  if (size >= 0 && size < wide) fcntl(fd, F_SETPIPE_SZ, wide);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DescriptorBuffer.

DescriptorBuffer::DescriptorBuffer(size_t capacity) : buffer_(capacity) { attach(-1); }

void DescriptorBuffer::attach(int fd) {
  fd_ = fd;
  if (fd >= 0) widen_pipe(fd);
  error_ = 0;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorBuffer::write_out(const char* data, size_t size) {
  if (error_ != 0) return false;
  SigpipeHeld held;
  errno = 0;
  if (fd_ >= 0 && write_all(fd_, data, size)) return true;
  error_ = fd_ < 0 ? EBADF : errno != 0 ? errno : EIO;
  return false;
}

// Writes what the buffer holds and empties it.
bool DescriptorBuffer::drain() {
  char* start = pbase();
  size_t size = static_cast<size_t>(pptr() - start);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return size == 0 || write_out(start, size);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize size) {
  if (error_ != 0) return 0;
  if (size > epptr() - pptr()) {
    if (!drain()) return 0;
    if (size >= epptr() - pptr()) return write_out(data, static_cast<size_t>(size)) ? size : 0;
  }
  std::memcpy(pptr(), data, static_cast<size_t>(size));
  pbump(static_cast<int>(size));
  return size;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

// ---------------------------------------------------------------------------------------------
// OutputFile.

OutputFile::OutputFile(OutputOptions options) : options_(options), stream_(&buffer_) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& out) {
  discard();
  out_ = out;
  error_ = 0;
  stream_.clear();
  if (out == "-") {
    kind_ = Kind::standard_output;
    fd_ = 1;
    buffer_.attach(fd_);
    return true;
  }
  FinalName final;
  if (!follow_links(out, final)) return fail(errno);
  if (final.descriptor >= 0) return open_descriptor(final.descriptor);
  if (final.exists && S_ISDIR(final.info.st_mode)) return fail(EISDIR);
  if (!final.exists || S_ISREG(final.info.st_mode)) return open_pending(final.path);
  int fd = ::open(final.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  kind_ = Kind::direct;
  fd_ = fd;
  buffer_.attach(fd_);
  return true;
}

// Writes directly to a copy of the process's own descriptor fd (OUT named it through /proc).
bool OutputFile::open_descriptor(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return fail(errno);
  kind_ = Kind::direct;
  fd_ = copy;
  buffer_.attach(fd_);
  return true;
}

// A new file in target's folder: unnamed when the file system allows it and the descriptor can
// be linked through /proc, otherwise named.
bool OutputFile::open_pending(const std::string& target) {
  target_ = target;
  std::string folder = folder_of(target);
  if (options_.unnamed) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, options_.permissions);
    int error = errno;
    struct stat info;
    if (fd >= 0 && stat(descriptor_path(fd).c_str(), &info) == 0) {
      kind_ = Kind::unnamed;
      fd_ = fd;
      buffer_.attach(fd_);
      return true;
    }
    if (fd >= 0)
      close(fd);
    else if (!unnamed_files_unsupported(error))
      return fail(error);
  }
  return open_named(folder);
}

// A hidden file of mode 0600 in folder, removed by the cleanup handler until it is named.
bool OutputFile::open_named(const std::string& folder) {
  std::string temp = folder + "/.vornc-XXXXXX";
  if (temp.size() >= sizeof pending_name) return fail(ENAMETOOLONG);
  if (pending_named != 0) return fail(EBUSY);
  BlockedSignals held(cleanup_signals);
  int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) return fail(errno);
  hold_pending_name(temp);
  temp_ = temp;
  kind_ = Kind::named;
  fd_ = fd;
  buffer_.attach(fd_);
  return true;
}

bool OutputFile::copy_from(int from) {
  char block[1 << 16];
  for (;;) {
    ssize_t size = read(from, block, sizeof block);
    if (size < 0 && errno == EINTR) continue;
    if (size < 0 && error_ == 0) error_ = errno;
    if (size <= 0) return size == 0;
    if (buffer_.sputn(block, size) != size) return false;
  }
}

bool OutputFile::commit() {
  if (kind_ == Kind::none) return false;
  stream_.flush();
  int error = buffer_.error() != 0 ? buffer_.error() : error_;
  if (error != 0) return fail(error);
  if (kind_ == Kind::unnamed) return link_unnamed();
  if (kind_ == Kind::named) return name_named();
  int fd = fd_;
  fd_ = -1;
  if (kind_ == Kind::direct && close(fd) != 0) return fail(errno);
  kind_ = Kind::none;
  return true;
}

// Gives the unnamed file the target's name: a link where the name is free, otherwise a link
// under a fresh name in the same folder renamed over the target, so that the target is
// replaced in one step. Signals wait until the names are settled.
bool OutputFile::link_unnamed() {
  std::string source = descriptor_path(fd_);
  int error = 0;
  {
    BlockedSignals held(cleanup_signals);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0)
      error = errno == EEXIST ? link_over(source, target_) : errno;
  }
  if (error != 0) return fail(error);
  close(fd_);
  fd_ = -1;
  kind_ = Kind::none;
  return true;
}

// Gives the named file its final permissions and renames it over the target.
bool OutputFile::name_named() {
  if (fchmod(fd_, options_.permissions & ~current_umask()) != 0) return fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return fail(errno);
  BlockedSignals held(cleanup_signals);
  if (rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  release_pending_name();
  kind_ = Kind::none;
  return true;
}

void OutputFile::discard() {
  if (kind_ == Kind::named) {
    BlockedSignals held(cleanup_signals);
    unlink(temp_.c_str());
    release_pending_name();
  }
  if (fd_ >= 0 && kind_ != Kind::standard_output) close(fd_);
  fd_ = -1;
  kind_ = Kind::none;
  buffer_.attach(-1);
}

// Reports the failure, drops the pending output and returns false.
bool OutputFile::fail(int error) {
  report_cannot_write(out_, error);
  discard();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Checks.

bool output_is_not_an_input(const std::string& out, const std::vector<std::string>& inputs) {
  if (out == "-") return true;
  for (const std::string& input : inputs) {
    if (!same_file(out, input)) continue;
    std::cerr << "vornc: output file " << out << " is also an input file\n";
    return false;
  }
  return true;
}

bool flush_standard_output() {
  SigpipeHeld held;
  errno = 0;
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  report_cannot_write("-", errno != 0 ? errno : EIO);
  return false;
}

}  // namespace vorn::compiler
