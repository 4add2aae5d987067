// Descriptors and unnamed files: see file_descriptors.h.
#include "compiler/file_descriptors.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace vorn::compiler {
namespace {

// The lowest number of the descriptors vornc opens for itself, above those it hands to children.
const int first_private_fd = 10;

// The folder for unnamed files where memory-backed ones cannot be had: $TMPDIR, else /tmp.
std::string temporary_folder() {
  // An empty TMPDIR counts as unset, so the fallback is /tmp.
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace

bool write_all(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    // A short write resumes at `done`; an interrupted one is retried, and a zero-byte write counts
    // as failure so the loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int private_descriptor(int fd) {
  if (fd < 0) return -1;
  // F_DUPFD_CLOEXEC takes the lowest free number at or above 10; the old fd is closed even when
  // this fails, so the caller never keeps it.
  int high = fcntl(fd, F_DUPFD_CLOEXEC, first_private_fd);
  close(fd);
  return high;
}

int unnamed_file(const std::string& purpose) {
  int fd = memfd_create("vornc", MFD_CLOEXEC);
  std::string dir = temporary_folder();
  // Falls back to an O_TMPFILE file in the temporary folder when memfd_create fails.
  if (fd < 0) fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string path = dir + "/vornc-XXXXXX";
    fd = mkostemp(&path[0], O_CLOEXEC);
    // Unlinking at once leaves the file reachable only through fd.
    if (fd >= 0) unlink(path.c_str());
  }
  fd = private_descriptor(fd);
  if (fd < 0)
    std::cerr << "vornc: cannot create a file for " << purpose << ": " << std::strerror(errno)
              << '\n';
  return fd;
}

bool write_unnamed(int fd, const std::string& text, const std::string& purpose) {
  // Rewinding and truncating let a shorter text replace a longer one with no old bytes left after
  // it.
  if (lseek(fd, 0, SEEK_SET) == 0 && ftruncate(fd, 0) == 0 &&
      write_all(fd, text.data(), text.size()))
    return true;
  std::cerr << "vornc: cannot write " << purpose << ": " << std::strerror(errno) << '\n';
  return false;
}

bool read_unnamed(int fd, std::string& contents) {
  contents.clear();
  char block[65536];
  off_t at = 0;
  for (;;) {
    // pread reads at an explicit offset without moving the descriptor's own, so no seek is needed
    // after writing.
    ssize_t n = pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    contents.append(block, static_cast<size_t>(n));
    at += n;
  }
}

}  // namespace vorn::compiler
