// Editor columns of the bytes of a line: UTF-16 code units count a character of four bytes as
// two and others as one; a byte that starts no valid UTF-8 sequence (a cut, an overlong form, a
// surrogate) counts alone, so that every byte of a malformed line still has its own column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lsp/positions.h"

namespace {

using vorn::lsp::Encoding;
using vorn::lsp::LineMap;

struct Case {
  const char* what;
  std::string line;
  int byte;       // a byte of the line
  int utf16;      // its column in UTF-16 code units
  int back_byte;  // where that column leads back to
};

TEST(LineColumns, CountUtf16UnitsAndMalformedBytesAlone) {
  const Case cases[] = {
      {"ASCII", "abc", 2, 2, 2},
      {"two bytes, one unit", "\xC3\xA9x", 2, 1, 2},
      {"four bytes, two units", "\xF0\x9F\x98\x80x", 4, 2, 4},
      {"inside a sequence: its start", "\xF0\x9F\x98\x80x", 2, 2, 4},
      {"a cut sequence, byte by byte", "\xF0\x9F" "x", 2, 2, 2},
      {"an overlong form, byte by byte", "\xE0\x80\x80x", 3, 3, 3},
      {"a surrogate, byte by byte", "\xED\xA0\x80x", 3, 3, 3},
      {"past the end: the end", "ab", 9, 2, 2},
  };
  for (const Case& c : cases) {
    std::string text = c.line + "\nnext\n";
    LineMap lines(text);
    EXPECT_EQ(c.utf16, lines.to_column(0, c.byte, Encoding::utf16)) << c.what;
    EXPECT_EQ(c.back_byte, lines.to_bytes(0, c.utf16, Encoding::utf16).byte) << c.what;
    EXPECT_EQ(std::min<int>(c.byte, c.line.size()), lines.to_column(0, c.byte, Encoding::utf8))
        << c.what;
  }
}

}  // namespace
