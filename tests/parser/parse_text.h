// Parsing source text held in memory, for the parser tests and the parser's fuzz target: the
// scanner reads the text through its reader hook instead of from a file.
#pragma once

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "lexer/vorn-lex.h"
#include "parser/parser.h"

namespace parse_text_detail {

inline const char* next_byte = nullptr;
inline size_t bytes_left = 0;

// The scanner's reader: hands out the text in pieces of at most `max` bytes.
inline int read_text(char* buf, int max) {
  size_t n = std::min(bytes_left, static_cast<size_t>(max));
  std::memcpy(buf, next_byte, n);
  next_byte += n;
  bytes_left -= n;
  return static_cast<int>(n);
}

}  // namespace parse_text_detail

// Parses `text` as the file `name`, adding its classes to `parser`, with the scanner's trace off as
// every driver has it; returns the number of errors reported on `errors`.
inline int parse_text(vorn::parser::ProgramParser& parser, const std::string& text,
                      const char* name, std::ostream& errors) {
  yy_flex_debug = 0;
  fin = nullptr;  // no file to read the lines of reports from
  parse_text_detail::next_byte = text.data();
  parse_text_detail::bytes_left = text.size();
  vorn::lexer::set_reader(parse_text_detail::read_text);
  int error_count = parser.parse_file(name, errors);
  vorn::lexer::set_reader(nullptr);
  return error_count;
}
