// The report formatter: the excerpt of a source line and its caret line, whatever bytes the line
// holds, and the window of a long line that a report shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "parser/diagnostics.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::parser;

// column is 1-based and counts bytes of text. Per the rows below, length 0 gives a lone caret, a
// length past the line's end stops at it, and -1 marks from the column to the line's end.
struct ExcerptRow {
  std::string text;  // the whole line
  long long column;
  long long length;
  std::string line;    // as shown
  std::string carets;  // the caret line
};

TEST(Diagnostics, CaretStandsUnderItsBytes) {
  // The third row, at column 5, shows its two unprintable bytes as four-character <XX> markers, so
  // the caret follows 1 + 4 + 1 + 4 = 10 spaces. Tabs and spaces before the column are copied into
  // the caret line and other bytes become spaces, which keeps the caret aligned for any tab width;
  // a multi-byte sequence shown as itself takes one column.
  const ExcerptRow rows[] = {
      {"\tx <- 1;", 2, 1, "\tx <- 1;", "\t^"},
      {"  \t\tfoo \tbar", 10, 3, "  \t\tfoo \tbar", "  \t\t    \t^~~"},
      {std::string("a\0b\xff" "c", 5), 5, 1, "a<00>b<FF>c", "          ^"},
      {"\xc3\xa9 x", 4, 1, "\xc3\xa9 x", "  ^"},
      {"a\xc2\xa0" "b", 4, 1, "a<U+00A0>b", "         ^"},
      {"a\x01" "b", 2, 1, "a<01>b", " ^~~~"},
      {"\xc3\xa9", 2, 1, "<C3><A9>", "    ^~~~"},
      {"abc", 4, 0, "abc", "   ^"},
      {"abc", 2, 100, "abc", " ^~"},
      {"ab \"cd", 4, -1, "ab \"cd", "   ^~~"},
      {"\"a\tb\" x", 1, 5, "\"a\tb\" x", "^~~~~"},
      {"\xe2\x80\x9chi", 1, 1, "\xe2\x80\x9chi", "^"},
  };
  // Only text is set, so the window starts at the line's first byte and has no cuts.
  for (const ExcerptRow& row : rows) {
    LineWindow window;
    window.text = row.text;
    Excerpt e = excerpt_of(window, row.column, row.length);
    EXPECT_EQ(row.line, e.line) << row.text;
    EXPECT_EQ(row.carets, e.carets) << row.text;
  }
}

TEST(Diagnostics, CutsAreMarked) {
  // Column 12 is byte index 11 of the line, 1 past the window's first byte at 10; the three-dot
  // mark before the window adds 3, so the caret follows 4 spaces and stands under y.
  LineWindow window;
  window.text = "xyz";
  window.first = 10;
  window.cut_before = window.cut_after = true;
  Excerpt e = excerpt_of(window, 12, 1);
  EXPECT_EQ("...xyz...", e.line);
  EXPECT_EQ("    ^", e.carets);
}

// A report is the place line, then the excerpt and caret lines, then one note line per note.
TEST(Diagnostics, ReportShowsPlaceKindMessageExcerptAndNotes) {
  Diagnostic d;
  d.file = "p.vorn";
  d.line = 5;
  d.column = 5;
  d.kind = "syntax error";
  d.message = "expected ';' after the method, found name 'out_string'";
  d.source.text = "    out_string(\"done\")";
  d.length = 10;
  d.notes = {"first", "second"};
  std::ostringstream out;
  report(out, d);
  EXPECT_EQ(
      "p.vorn:5:5: syntax error: expected ';' after the method, found name 'out_string'\n"
      "    out_string(\"done\")\n"
      "    ^~~~~~~~~~\n"
      "note: first\nnote: second\n",
      out.str());
  d.source.text.clear();  // an empty line, or one that cannot be read: no excerpt
  d.notes.clear();
  std::ostringstream bare;
  report(bare, d);
  EXPECT_EQ("p.vorn:5:5: syntax error: expected ';' after the method, found name 'out_string'\n",
            bare.str());
}

// line_offset is where the line starts in the file; first is where the shown window starts in the
// line, both in bytes.
struct WindowRow {
  long long line_offset;
  long long column;
  std::string text;
  long long first;
  bool cut_before;
  bool cut_after;
};

TEST(Diagnostics, LongLinesShowAWindowAroundTheColumn) {
  std::string long_line = std::string(139, 'a') + "\xc3\xa9" + std::string(59, 'b') + "HERE" +
                          std::string(85, 'c') + "\xe2\x80\x9c" + std::string(112, 'd');
  std::string text = "first\nsecond line\r\n" + long_line + "\nlast";
  // "first\n" is 6 bytes and "second line\r\n" 13, so the long line starts at byte 19; the second
  // row expects the \r left out of the text.
  long long third = 19;
  char path[] = "/tmp/vorn_window_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  vorn_test::write_file(path, text);
  // The long line is 404 bytes and its windows here are at most 150. For column 203 the window
  // covers bytes 142 to 291, ending on the last byte of the three-byte sequence at 289; for
  // columns 201 and 202 it covers 141 to 288, 148 bytes. The last line starts at 19 + 404 + 1 =
  // 424.
  const WindowRow rows[] = {
      {0, 1, "first", 0, false, false},
      {6, 3, "second line", 0, false, false},
      {third, 1, long_line.substr(0, 150), 0, false, true},
      {third, 110, long_line.substr(0, 150), 0, false, true},
      {third, 201, long_line.substr(141, 148), 141, true, true},  // both cuts split a character
      {third, 202, long_line.substr(141, 148), 141, true, true},
      {third, 203, long_line.substr(142, 150), 142, true, true},  // ends with a whole character
      {third + static_cast<long long>(long_line.size()) + 1, 2, "last", 0, false, false},
  };
  for (const WindowRow& row : rows) {
    LineWindow w = read_line_window(fd, row.line_offset, row.column);
    EXPECT_EQ(row.text, w.text) << row.column;
    EXPECT_EQ(row.first, w.first) << row.column;
    EXPECT_EQ(row.cut_before, w.cut_before) << row.column;
    EXPECT_EQ(row.cut_after, w.cut_after) << row.column;
  }
  close(fd);
  std::remove(path);
}

// A pipe's read end and descriptor -1 both give empty text, which makes a report leave out its
// excerpt.
TEST(Diagnostics, UnreadableSourceShowsNoLine) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  EXPECT_EQ("", read_line_window(ends[0], 0, 1).text);
  EXPECT_EQ("", read_line_window(-1, 0, 1).text);
  close(ends[0]);
  close(ends[1]);
}

TEST(Diagnostics, Utf8SequencesAreValidatedWhole) {
  // 0 stands for anything that is not a whole multi-byte sequence: a single plain byte such as "a"
  // gives 0, and a sequence cut short, as in the row ending in "a", gives 0 rather than a partial
  // length.
  const std::pair<std::string, int> rows[] = {
      {"\xc3\xa9", 2},     {"\xe2\x80\x9c", 3}, {"\xf0\x9f\x98\x80", 4}, {"\xc3", 0},
      {"\xc0\xaf", 0},     {"\xe0\x80\xaf", 0}, {"\xed\xa0\x80", 0},     {"\xf4\x90\x80\x80", 0},
      {"\xe2\x80" "a", 0}, {"a", 0},            {"\xff", 0},
  };
  for (const auto& row : rows) {
    const auto* s = reinterpret_cast<const unsigned char*>(row.first.data());
    EXPECT_EQ(row.second, utf8_sequence_length(s, row.first.size())) << row.first;
  }
}

}  // namespace
