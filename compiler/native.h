// The fast engine: a compiled program as a static MIPS32 little-endian Linux executable, built
// with GNU binutils (Debian package binutils-mipsel-linux-gnu) and run under qemu-mipsel (Debian
// package qemu-user).
//
// The program's assembly, with the runtime's Linux layer and shared part before it, is turned
// into the GNU assembler's syntax in memory (compiler/gnu_syntax.h), assembled, and linked; the
// assembly, the object and the executable are unnamed files (compiler/file_descriptors.h).
#pragma once

#include <string>

namespace vorn::compiler {

// Assembles and links text (SPIM syntax: the Linux layer, the runtime, then the program) into an
// executable. Returns an unnamed file holding it, or -1 with `status` set to vornc's exit status
// after a message: the tools missing, the tools rejecting the code (an internal error), or a
// signal that stopped vornc.
int build_executable(const std::string& text, int& status);

// Builds the executable and runs it under qemu-mipsel with vornc's own standard streams and
// environment. Returns vornc's exit status: the program's, 128 + a signal that ended the run, or
// 1 after a message when it could not be built or run.
int run_native(const std::string& text);

}  // namespace vorn::compiler
