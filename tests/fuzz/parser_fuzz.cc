// Fuzz target for the parser: random bytes, and random streams of tokens, parse without a
// crash, a hang or a sanitizer report, in one or two files. The outcome must be coherent: one
// report per error counted, each naming its file and followed only by its notes (the text is
// parsed from memory, so reports show no source line); a program exactly when no error was
// reported; and a program that dumps completely. The excerpt of the text's first line, at the
// column that byte 1 chooses, has exactly one caret.
//
// Input layout: byte 0 picks the form (even: the bytes are the text; odd: each byte picks a
// token, and the texts of the tokens are joined by blanks or newlines) and, from its bit 1, a
// cut into two files at the place byte 1 chooses; the rest is the input.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "parser/diagnostics.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/parser/parse_text.h"

namespace {

using namespace vorn::parser;

constexpr size_t header_size = 2;

// Token texts, chosen so that random streams often form valid constructs and, less often,
// every kind of lexical error.
const char* const token_texts[] = {
    "class", "inherits", "Main", "A", "IO", "Int", "SELF_TYPE", "x", "y", "self", "f",
    "out_string", "{", "}", "(", ")", ";", ":", ",", ".", "@", "<-", "=>", "+", "-", "*", "/",
    "~", "<", "<=", "=", "not", "isvoid", "new", "if", "then", "else", "fi", "while", "loop",
    "pool", "let", "in", "case", "of", "esac", "true", "false", "0", "42", "\"s\"",
    "\"a\\nb\"", "--c\n", "(* c *)", "#", "*)", "\"open\n", "(* open", "\"\\", "\x01", "{ x; }",
    "f()", "x : Int", "x : Int <- 1", "a.f(x)", "e@A.f()", "let x : Int in", "case x of y : A =>",
};

// The number of reports: lines that start with one of the file names and a colon. -1 when a
// line is neither such a line nor a note.
int count_reports(const std::string& reports, const std::vector<std::string>& names) {
  std::istringstream lines(reports);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    bool named = false;
    for (const std::string& name : names) named = named || line.rfind(name + ":", 0) == 0;
    if (!named && line.rfind("note: ", 0) != 0) return -1;
    count += named;
  }
  return count;
}

// The excerpt of the first line of text read through a file, at `column`, marks one place.
void check_excerpt(const std::string& text, long long column) {
  int fd = memfd_create("excerpt", 0);
  if (fd < 0) return;
  if (write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
    Excerpt e = excerpt_of(read_line_window(fd, 0, column), column, column % 7 - 1);
    if (std::count(e.carets.begin(), e.carets.end(), '^') != 1) std::abort();
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < header_size) return 0;
  const uint8_t* input = data + header_size;
  size_t length = size - header_size;
  std::string text = data[0] % 2 == 0 ? std::string(reinterpret_cast<const char*>(input), length)
                                       : token_stream(token_texts, input, length);
  std::vector<std::string> files = {text};
  if (data[0] & 2) files = cut_in_two(text, data[1]);
  const std::vector<std::string> names = {"one.vorn", "two.vorn"};
  ProgramParser parser;
  std::ostringstream reports;
  int errors = 0;
  for (size_t i = 0; i < files.size(); ++i)
    errors += parse_text(parser, files[i], names[i].c_str(), reports);
  Program program = parser.program();
  if (count_reports(reports.str(), names) != errors) std::abort();
  check_excerpt(text, 1 + data[1] * 3);
  if ((errors == 0) != (program != nullptr)) std::abort();
  if (program != nullptr) {
    std::ostringstream dump;
    program->dump(dump, 0);
  }
  return 0;
}
