// Fuzz target for the parser: random bytes, and random streams of tokens, parse without a
// crash, a hang or a sanitizer report, in one or two files. The outcome must be coherent: one
// report line per error counted, each naming its file; a program exactly when no error was
// reported; and a program that dumps completely.
//
// Input layout: byte 0 picks the form (even: the bytes are the text; odd: each byte picks a
// token, and the texts of the tokens are joined by blanks or newlines) and, from its bit 1, a
// cut into two files at the place byte 1 chooses; the rest is the input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/parser/parse_text.h"

namespace {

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

size_t count_lines(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Whether every report line starts with one of the file names and a colon.
bool reports_name_files(const std::string& reports, const std::vector<std::string>& names) {
  std::istringstream lines(reports);
  for (std::string line; std::getline(lines, line);) {
    bool named = false;
    for (const std::string& name : names) named = named || line.rfind(name + ":", 0) == 0;
    if (!named) return false;
  }
  return true;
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
  if (count_lines(reports.str()) != static_cast<size_t>(errors)) std::abort();
  if (!reports_name_files(reports.str(), names)) std::abort();
  if ((errors == 0) != (program != nullptr)) std::abort();
  if (program != nullptr) {
    std::ostringstream dump;
    program->dump(dump, 0);
  }
  return 0;
}
