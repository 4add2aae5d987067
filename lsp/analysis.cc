// The analysis of a program in a child process, and the child's own work.
#include "lsp/analysis.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "lexer/vorn-lex.h"
#include "lsp/build_index.h"
#include "lsp/child_heap.h"
#include "parser/diagnostics.h"
#include "parser/parser.h"
#include "semant/explain.h"
#include "semant/semant.h"

namespace vorn::lsp {

namespace {

// The index being built, for the report observer.
Index* collecting = nullptr;

// A stream buffer that drops everything: the reports reach the index as records instead.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c == EOF ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

int file_index(const std::string& file) {
  int found = collecting->file_of(file);
  return found >= 0 ? found : 0;
}

// A lexical or syntax error, or an integer constant too large, as a problem.
void take_report(const parser::Diagnostic& d) {
  std::string message = d.kind == "error" ? d.message : d.kind + ": " + d.message;
  collecting->problems.push_back(
      Problem{file_index(d.file), span_of(d.line, d.column, d.length), message});
}

// The analyzer's reports as problems: the report's message at the part it is about, or on its
// whole line when that is unknown; a report without a place goes on the first file's first line.
class ProblemCollector : public semant::ExplanationSink {
 public:
  void take(const semant::Explanation& e) override {
    Problem p;
    p.message = e.message;
    for (const std::string& note : e.notes) p.message += "\nnote: " + note;
    p.file = e.file.empty() ? 0 : file_index(e.file);
    if (e.caret.known())
      p.span = span_of(e.caret.line, e.caret.column, e.caret.length);
    else
      p.span = span_of(e.line > 0 ? e.line : 1, 1, -1);
    collecting->problems.push_back(p);
  }
};

void keep_going(int) {}

// Parses `source` into `parser` from an unnamed file holding its text; the scanner reads a
// descriptor, and reports read their source lines from it.
void parse_source(parser::ProgramParser& parser, const Source& source, std::ostream& errors) {
  int fd = memfd_create("vorn-lsp", MFD_CLOEXEC);
  if (fd < 0) return;
  size_t written = 0;
  while (written < source.text.size()) {
    ssize_t n = write(fd, source.text.data() + written, source.text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  fin = fdopen(fd, "r");
  if (fin == nullptr) {
    close(fd);
    return;
  }
  parser.parse_file(source.path.c_str(), errors);
  std::fclose(fin);
  fin = nullptr;
}

// Reads everything from `fd` until its end, waiting at most until `deadline`; false on a timeout.
bool read_until_end(int fd, std::string& text, std::chrono::steady_clock::time_point deadline) {
  char buf[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    text.append(buf, static_cast<size_t>(n));
  }
}

// The child's side: analyze, write the index to `fd`, end.
[[noreturn]] void run_child(const std::vector<Source>& sources, int fd) {
  child_heap_start();
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) dup2(null, STDOUT_FILENO);  // nothing but protocol messages on the output
  std::string text = write_index(analyze_here(sources));
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  _exit(written == text.size() ? 0 : 1);
}

}  // namespace

Index analyze_here(const std::vector<Source>& sources) {
  Index index;
  for (const Source& s : sources) index.files.push_back(s.path);
  collecting = &index;
  yy_flex_debug = 0;
  Discard discard;
  std::ostream errors(&discard);
  parser::report_observer = take_report;
  tree::SourcePlaces places;
  parser::ProgramParser parser(&places);
  for (const Source& s : sources) parse_source(parser, s, errors);
  parser::report_observer = nullptr;
  Program program = parser.program();
  if (program == nullptr) {
    collecting = nullptr;
    return index;
  }
  index.parsed = true;
  for (const parser::Diagnostic& d : parser::oversized_constants()) take_report(d);
  ProblemCollector collector;
  semant::semant_halt_handler = keep_going;
  semant::explain_reports_to(&collector, &places);
  std::streambuf* saved = std::cerr.rdbuf(&discard);
  program->semant();
  std::cerr.rdbuf(saved);
  semant::explain_reports_to(nullptr, nullptr);
  build_index(program, places, index);
  collecting = nullptr;
  return index;
}

bool analyze_in_child(const std::vector<Source>& sources, Index& index, int timeout_ms) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::cout.flush();
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    run_child(sources, fds[1]);
  }
  close(fds[1]);
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool ended = read_until_end(fds[0], text, deadline);
  close(fds[0]);
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  bool ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_index(text, index);
  if (!ok) std::cerr << "vorn-lsp: the analysis of " << sources.front().path << " failed\n";
  return ok;
}

}  // namespace vorn::lsp
