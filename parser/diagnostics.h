// Compile-time reports. Every error the compiler finds in a source file is written by report(),
// in the form users of gcc and clang read:
//
//   {file}:{line}:{column}: {kind}: {message}
//   {the source line, or the part of it around the column}
//   {a caret under the offending bytes, '~' under the rest of them}
//   note: {note}                                  (one line per note)
//
// Columns count bytes from 1. The source line keeps its tabs, and the caret line repeats them,
// so that the caret stands under its bytes whatever the tab width; bytes that are neither
// printable ASCII, tabs nor valid UTF-8 show as <XX> (their value in hexadecimal), invisible
// characters as <U+XXXX>. A long line
// is cut around the column, each cut marked "...".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vorn::parser {

// A piece of a source line: `text` holds the line's bytes from its byte number `first` (0 for
// the start of the line) on, without the newline.
struct LineWindow {
  std::string text;
  long long first = 0;
  bool cut_before = false;  // bytes of the line come before `text`
  bool cut_after = false;   // bytes of the line come after `text`
};

struct Diagnostic {
  std::string file;
  int line = 0;
  long long column = 0;  // 1 or more
  std::string kind;      // "syntax error", "error"
  std::string message;
  LineWindow source;     // shown, with the caret line, unless its text is empty
  long long length = 1;  // the bytes to mark from `column` on; -1: to the end of the line
  std::vector<std::string> notes;
};

// Writes the report d, and hands it to the report observer when one is set.
void report(std::ostream& out, const Diagnostic& d);

// Sees every report that report() writes, as a record; a language server collects them so.
// None (nullptr) by default.
using ReportObserver = void (*)(const Diagnostic& d);
extern ReportObserver report_observer;

// Writes what follows a report's first line: the excerpt of `source` with its caret line under
// `length` bytes from `column` on (none when the window's text is empty), then one line
// "note: {note}" per note. The analyzer's reports, whose first line is their own, end so too.
void report_details(std::ostream& out, const LineWindow& source, long long column,
                    long long length, const std::vector<std::string>& notes);

// The part of the line that starts at `line_offset` in the file open as `fd` which a report at
// `column` shows: the whole line when it is short enough, else a window around the column. Reads
// with pread, leaving the file's position alone; the window is empty when the file cannot be
// read so (a pipe, for instance).
LineWindow read_line_window(int fd, long long line_offset, long long column);

// The two lines of an excerpt: the window as shown, and the caret line under the bytes from
// `column` on (`length` of them; a caret alone for 0 or 1; up to the end of the window for -1).
struct Excerpt {
  std::string line;
  std::string carets;
};
Excerpt excerpt_of(const LineWindow& window, long long column, long long length);

// The length of the valid UTF-8 sequence of more than one byte at s (n bytes available), or 0.
int utf8_sequence_length(const unsigned char* s, size_t n);

// The code point of the valid UTF-8 sequence of n bytes at s.
unsigned utf8_code_point(const unsigned char* s, int n);

// Whether a character beyond ASCII shows as nothing or as a blank (a byte order mark, a
// non-breaking or zero-width space): excerpts show it as <U+XXXX>.
bool is_invisible(unsigned code_point);

// "U+00E9".
std::string u_plus(unsigned code_point);

}  // namespace vorn::parser
