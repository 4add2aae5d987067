// Running an assembly program in the SPIM simulator, as vornc --run does.
//
// SPIM runs as a child process started from an argument vector (no shell), on a private,
// already unlinked file that holds the runtime followed by the program. The program's standard
// input is the caller's own; its output is forwarded unbuffered without SPIM's banner; SPIM's
// error stream is kept to tell a failed run from a finished one.
#pragma once

#include <string>
#include <vector>

struct SpimRun {
  std::string assembly;                   // the whole program: the runtime, then the code
  std::vector<std::string> program_args;  // the arguments the runtime reads (heap limit, stats)
  bool heap_stats = false;                // give the runtime the caller's error stream as fd 3
};

// Runs the program in SPIM and returns vornc's exit status: 0 when the program ended normally,
// 1 after a runtime error, and 1 after a message on the error stream when SPIM cannot be run,
// stops the program itself (an assembler error, the stack outgrowing its limit) or is killed.
int run_in_spim(const SpimRun& run);
