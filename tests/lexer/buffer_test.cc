// The scanner's input buffer: the tokens of a text and their places do not depend on how it is
// cut into reads, on where the refills fall, or on how large its tokens are; NUL bytes are data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"
#include "tests/support/golden.h"
#include "tests/support/scan_harness.h"

namespace {

using namespace vorn::lexer;

using vorn_test::ReadCuts;
using vorn_test::scan_texts;
using vorn_test::scan_places;
using vorn_test::scan_tokens;
using vorn_test::ScannedToken;

// A text of about `size` bytes that uses every start condition, with NUL and high bytes.
std::string mixed_text(size_t size) {
  const std::string piece =
      "class Main inherits IO { x : Int <- 007; s : String <- \"a\\tb\\\nc\"; -- line \x80\n"
      "(* nested (* comment \0 *) ( * *) main() : Object { if x <= 3 then out_string(\"q\") "
      "else 0 fi }; \"bad \0 string\" y \xff _z };\n";
  std::string text;
  while (text.size() < size) text += piece;
  // Cutting the last repetition leaves exactly `size` bytes, so mixed_text(8192) and
  // mixed_text(16384) end partway through a piece, wherever that happens to fall.
  text.resize(size);
  return text;
}

// The read cuts that every text is scanned with.
std::vector<ReadCuts> all_cuts() {
  std::vector<ReadCuts> cuts;
  // The first eight cuts pair a fixed maximum read with seed 0, from single bytes up to one byte
  // short of 4096 and 8192; the five after them pair a maximum of 8192 or 16 with a nonzero seed.
  for (int size : {1, 2, 3, 7, 64, 1000, 4095, 8191}) cuts.push_back(ReadCuts{size, 0});
  for (unsigned seed : {1u, 2u, 3u}) cuts.push_back(ReadCuts{8192, seed});
  for (unsigned seed : {4u, 5u}) cuts.push_back(ReadCuts{16, seed});
  return cuts;
}

struct TextCase {
  const char* name;
  std::string text;
};

std::vector<TextCase> texts_across_refills() {
  // The cases sit at and past 8192 and 16384 bytes, hold single tokens of 20000 bytes or more, and
  // include the empty text and one made only of NUL bytes.
  return {
      {"mixed text over 16384 bytes", mixed_text(50000)},
      {"exactly 8192 bytes", mixed_text(8192)},
      {"exactly 16384 bytes", mixed_text(16384)},
      {"comment run longer than the buffer",
       "a (*" + std::string(40000, 'c') + "*) b\n-- " + std::string(20000, 'l') + "\nz"},
      {"string longer than the buffer", "\"" + std::string(20000, 's') + "\" after"},
      {"identifier longer than the buffer", "x " + std::string(33000, 'i') + " y"},
      {"whitespace run across refills", "a" + std::string(17000, ' ') + "b"},
      {"NUL first and last", std::string("\0a \"\0\" b\0", 9)},
      {"NUL bytes only", std::string(9000, '\0')},
      {"token at the very end", "class Main"},
      {"empty", ""},
  };
}

TEST(ScannerBuffer, TokensDoNotDependOnReadSizes) {
  for (const TextCase& c : texts_across_refills()) {
    SCOPED_TRACE(c.name);
    // The listing scanned with the harness's default reads is the reference; every cut must
    // reproduce it byte for byte, so a split token or a shifted line number shows up as a
    // difference.
    std::string whole = scan_texts({c.text});
    for (const ReadCuts& cuts : all_cuts())
      EXPECT_EQ(whole, scan_texts({c.text}, cuts)) << "max_read " << cuts.max_read << " seed "
                                                    << cuts.seed;
  }
}

TEST(ScannerBuffer, FilesInARowDoNotDependOnReadSizes) {
  std::vector<std::string> files = {"a \"b\0", mixed_text(9000), "(* open", "x", "\"\\"};
  // The literal's \0 ends the copy into the string, so the NUL is appended here, and the first
  // file ends in an open string whose last byte is a NUL.
  files[0].push_back('\0');
  std::string whole = scan_texts(files);
  for (const ReadCuts& cuts : all_cuts()) EXPECT_EQ(whole, scan_texts(files, cuts));
}

TEST(ScannerBuffer, LongTokensComeBackWhole) {
  std::string name(33000, 'i');
  std::string listing = scan_texts({"x " + name + " y"});
  EXPECT_EQ("#file 0\n#1 OBJECTID x\n#1 OBJECTID " + name + "\n#1 OBJECTID y\n", listing);
  // A 20000-byte string constant yields a single ERROR token, and scanning resumes after its
  // closing quote with "after".
  EXPECT_EQ("#file 0\n#1 ERROR \"String constant too long\"\n#1 OBJECTID after\n",
            scan_texts({"\"" + std::string(20000, 's') + "\" after"}));
}

TEST(ScannerBuffer, NulBytesAreData) {
  // Outside a string each NUL is an ERROR token of its own, printed as \000; inside a string it
  // gives the string's own error instead.
  EXPECT_EQ("#file 0\n#1 ERROR \"\\000\"\n#1 OBJECTID a\n#1 ERROR \"\\000\"\n",
            scan_texts({std::string("\0a\0", 3)}));
  EXPECT_EQ("#file 0\n#1 OBJECTID a\n#1 ERROR \"String contains null character.\"\n",
            scan_texts({std::string("a\"\0", 3)}));
}

// The same texts read from real files through `fin`, with the scanner's own reads.
TEST(ScannerBuffer, FilesReadThroughFinGiveTheSameTokens) {
  // yy_flex_debug set to 0 keeps the flex scanner from writing its debug trace, so only the tokens
  // reach the listing.
  yy_flex_debug = 0;
  for (const TextCase& c : texts_across_refills()) {
    SCOPED_TRACE(c.name);
    char path[] = "/tmp/vorn_buffer_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    vorn_test::write_file(path, c.text);
    reset_scanner();
    fin = std::fopen(path, "r");
    curr_lineno = 1;
    std::ostringstream listing;
    listing << "#file 0\n";
    int token;
    while ((token = vorn_yylex()) != 0) dump_vorn_token(listing, curr_lineno, token, vorn_yylval);
    std::fclose(fin);
    // fin is cleared so that it does not keep pointing at the closed stream.
    fin = nullptr;
    std::remove(path);
    EXPECT_EQ(scan_texts({c.text}), listing.str());
  }
}

TEST(ScannerPlaces, AreWhereTokensBegin) {
  // Each token's place is written line:column+N, and the last entry is the end of input with N 0.
  // In the first row the tab before x counts as one column (2:2), and "<-" stands at 2:4 with 2.
  // Tokens that run onto a later line show -1.
  const std::pair<std::string, std::string> rows[] = {
      {"class A\n\tx <- 1;", "1:1+5 1:7+1 2:2+1 2:4+2 2:7+1 2:8+1 2:9+0 "},
      {"x \"ab\" y", "1:1+1 1:3+4 1:8+1 1:9+0 "},
      {"a \"b\\\nc\" d", "1:1+1 1:3+-1 2:4+1 2:5+0 "},
      {"\"ab\ncd", "1:1+-1 2:1+2 2:3+0 "},
      {"\"ab", "1:1+3 1:4+0 "},
      {"x (* a\n(* b *)\n", "1:1+1 1:3+-1 3:1+0 "},
      {"  *) (*", "1:3+2 1:6+2 1:8+0 "},
      {std::string("\"a\0b\" z", 7), "1:1+3 1:7+1 1:8+0 "},
      {"a\r\nb\n\n", "1:1+1 2:1+1 4:1+0 "},
      {"", "1:1+0 "},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.second, scan_places(row.first)) << row.first;
}

TEST(ScannerPlaces, DoNotDependOnReadSizes) {
  for (const TextCase& c : texts_across_refills()) {
    SCOPED_TRACE(c.name);
    std::string whole = scan_places(c.text);
    for (const ReadCuts& cuts : all_cuts())
      EXPECT_EQ(whole, scan_places(c.text, cuts)) << "max_read " << cuts.max_read;
  }
}

// Whether `place` names a line of `text`: its offset starts line number place.line.
bool names_its_line(const std::string& text, const TokenPlace& place) {
  // line_offset is the byte where the token's line starts: it must be 0 or come just after a
  // newline, and exactly line - 1 newlines may lie before it.
  auto offset = static_cast<size_t>(place.line_offset);
  if (offset > text.size() || (offset > 0 && text[offset - 1] != '\n')) return false;
  return std::count(text.begin(), text.begin() + place.line_offset, '\n') == place.line - 1;
}

// Every token stands where its bytes are: the match itself, or, for a string constant and the
// errors of strings and comments, the opening quote or "(*".
TEST(ScannerPlaces, PointAtTheTokensBytes) {
  for (const TextCase& c : texts_across_refills()) {
    SCOPED_TRACE(c.name);
    for (const ScannedToken& t : scan_tokens(c.text, ReadCuts{7, 0})) {
      ASSERT_TRUE(names_its_line(c.text, t.place)) << t.place.line << " " << t.place.line_offset;
      // Columns count from 1, so a line_offset of 8 and a column of 2 give byte 9.
      size_t at = static_cast<size_t>(t.place.line_offset + t.place.column - 1);
      // std::min keeps substr in range for the end-of-input token, which can stand just past the
      // text.
      std::string there = c.text.substr(std::min(at, c.text.size()), t.match.size());
      bool opens = c.text.compare(at, 1, "\"") == 0 || c.text.compare(at, 2, "(*") == 0;
      // A nonzero token whose bytes differ from its match must start at an opening quote or "(*";
      // the end token, code 0, must match exactly.
      EXPECT_TRUE(there == t.match || (t.code != 0 && opens)) << "token " << t.code << " at " << at;
    }
  }
}

TEST(ScannerBuffer, NullFinReadsAsAnEmptyFile) {
  yy_flex_debug = 0;
  reset_scanner();
  fin = nullptr;
  // A null fin must give end of input (0) on the first call, with no read attempted.
  EXPECT_EQ(0, vorn_yylex());
}

// Returning -1 from every read makes the scanner's first refill fail.
int failing_reader(char*, int) { return -1; }

TEST(ScannerBufferDeathTest, FailedReadIsFatal) {
  // EXPECT_EXIT runs the block in a child process, which must exit with status 2 and print the
  // flex read failure message.
  EXPECT_EXIT(
      {
        yy_flex_debug = 0;
        reset_scanner();
        set_reader(failing_reader);
        vorn_yylex();
      },
      testing::ExitedWithCode(2), "read\\(\\) in flex scanner failed");
}

}  // namespace
