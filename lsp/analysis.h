// The analysis of a program for the language server. The compiler's phases were made for one
// run: their tables and trees live until the process ends. So the server analyzes each version
// of a program in a child process: the child parses and analyzes the sources, builds the index
// (lsp/index.h) with every error report, sends it through a pipe as text and exits, and the
// server, whose memory holds only texts and indexes, answers from the last index.
#pragma once

#include <vector>

#include "lsp/index.h"
#include "lsp/program_finder.h"

namespace vorn::lsp {

// Parses and analyzes `sources` as one program in this process and returns the index: every
// lexical, syntax and semantic report as a problem, and, when the program parsed, its names and
// types. Changes the compiler's global tables: call it once per process.
Index analyze_here(const std::vector<Source>& sources);

// analyze_here in a child process; false (and a log line) when the child fails, takes longer
// than `timeout_ms` or sends no valid index.
bool analyze_in_child(const std::vector<Source>& sources, Index& index, int timeout_ms = 30000);

}  // namespace vorn::lsp
