// Descriptors and the unnamed files that vornc works on: writing a whole text to a descriptor,
// keeping vornc's own descriptors out of the numbers it hands to the programs it starts, and the
// files without a name that hold the assembly, the object, the executable and SPIM's program.
//
// An unnamed file is made with memfd_create, else O_TMPFILE, else as a file unlinked at once, so
// none is left behind however vornc ends; a child process reaches one through a descriptor.
#pragma once

#include <cstddef>
#include <string>

namespace vorn::compiler {

// Writes size bytes from data to fd, resuming after interruptions; false on any write error.
bool write_all(int fd, const char* data, size_t size);

// Moves fd to a number above those that children get (3 to 9), closed on exec, and closes fd.
// Returns the new number, or -1 (also for an fd of -1).
int private_descriptor(int fd);

// A new unnamed file, open for reading and writing, closed on exec; -1 after a message naming
// what it was for.
int unnamed_file(const std::string& purpose);

// Writes text to fd from its start; false after a message naming what it was for.
bool write_unnamed(int fd, const std::string& text, const std::string& purpose);

// The whole contents of fd, read from its start; false on a read error.
bool read_unnamed(int fd, std::string& contents);

}  // namespace vorn::compiler
