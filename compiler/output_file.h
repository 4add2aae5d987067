// Writing vornc's output files without ever destroying a user's file.
//
// An OutputFile is opened before anything is written and committed once everything was written
// without error; until then nobody sees the new contents under the output's name. What the name
// OUT is on opening decides how it is written:
//   - "-": the standard output, written directly;
//   - a regular file, or nothing: a new file in OUT's folder, unnamed (O_TMPFILE) where the file
//     system allows it, otherwise a hidden ".vornc-XXXXXX" file of mode 0600; commit() gives it
//     OUT's name in one step (an earlier OUT is replaced whole, never left half-written);
//   - a symbolic link: the same for its final target, so the link stays a link;
//   - a device, a FIFO or a socket: opened and written directly, never replaced; so is one of
//     the process's own descriptors named through /proc (/dev/stdout, /dev/fd/N);
//   - a folder: refused.
// A pending file never outlives the process that made it: the unnamed one vanishes with its
// descriptor whatever ends the process; the named one is removed by discard(), by the destructor,
// at exit() and on SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ and SIGABRT (SIGKILL aside).
//
// Every failure is reported once on the error stream as "vornc: cannot write {OUT}: {reason}"
// ("the standard output" for "-"), and a closed pipe is such a failure (EPIPE), not a SIGPIPE.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace vorn::compiler {

// A buffered stream buffer over a file descriptor. It writes its contents when full and on
// flush, holding SIGPIPE back; after the first failed write it drops everything and fails every
// later output operation, so a stream over it turns bad.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(size_t capacity = 1 << 16);
  void attach(int fd);
  // The errno of the first failed write, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  bool drain();
  bool write_out(const char* data, size_t size);

  std::vector<char> buffer_;
  int fd_ = -1;
  int error_ = 0;
};

struct OutputOptions {
  mode_t permissions = 0666;  // 0777 for an executable; the umask applies either way
  bool unnamed = true;        // false: always a named pending file (file systems without O_TMPFILE)
};

class OutputFile {
 public:
  explicit OutputFile(OutputOptions options = OutputOptions());
  ~OutputFile();  // discards a pending output that was not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares `out` for writing as the header describes; false after a message.
  bool open(const std::string& out);
  // The descriptor the output goes to; -1 before open() and after commit() or discard().
  int fd() const { return fd_; }
  // A buffered stream over fd(). Mixing it with direct writes to fd() needs a flush between.
  std::ostream& stream() { return stream_; }
  // Appends everything that can be read from `from` (until end of file) after what the stream
  // holds; false after a failed read or write (the failure is reported by commit()).
  bool copy_from(int from);
  // Writes what the stream holds and gives the output its name; false after a message, and then
  // nothing was named and an earlier OUT is as it was.
  bool commit();
  // Drops a pending output: nothing is named, nothing is left.
  void discard();

 private:
  enum class Kind { none, standard_output, direct, unnamed, named };

  bool open_descriptor(int fd);
  bool open_pending(const std::string& target);
  bool open_named(const std::string& folder);
  bool link_unnamed();
  bool name_named();
  bool fail(int error);

  OutputOptions options_;
  Kind kind_ = Kind::none;
  int fd_ = -1;
  std::string out_;     // the name as given, for messages
  std::string target_;  // the name the pending file takes: OUT, or its links' final target
  std::string temp_;    // the named pending file
  int error_ = 0;       // the first failure of copy_from
  DescriptorBuffer buffer_;
  std::ostream stream_;
};

// Whether writing `out` would write one of `inputs`: the same file (device and inode) or, where
// one of them does not exist, the same name once links and folders are resolved. Reports
// "vornc: output file {out} is also an input file" and returns false when it would.
bool output_is_not_an_input(const std::string& out, const std::vector<std::string>& inputs);

// Flushes std::cout with SIGPIPE held back; false after "vornc: cannot write the standard
// output: {reason}".
bool flush_standard_output();

}  // namespace vorn::compiler
