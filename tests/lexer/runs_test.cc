// Runs of bytes of one kind (a name, an integer, blanks, comment text, string text) end exactly
// at the first byte outside their kind, whatever that byte's value and its place in the run:
// the scanner classifies many bytes at once, and this pins every byte value down against the
// lexical rules written out here on their own.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scan_harness.h"

namespace {

bool is_letter_or_digit(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct RunKind {
  const char* name;
  std::string prefix;     // puts the scanner where the run is matched
  char filler;            // a byte of the kind
  int trace_line;         // the line of the rule that matches the run
  bool (*belongs)(int c);  // the kind, for bytes other than NUL
};

const RunKind run_kinds[] = {
    {"name", "", 'a', 186, [](int c) { return is_letter_or_digit(c) || c == '_'; }},
    {"integer", "", '1', 151, [](int c) { return c >= '0' && c <= '9'; }},
    {"blanks", "x", ' ', 103,
     [](int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }},
    {"comment text", "(*", 'c', 132, [](int c) { return c != '\n' && c != '(' && c != '*'; }},
    {"line comment", "--", 'l', 106, [](int c) { return c != '\n'; }},
    {"string text", "\"", 's', 267, [](int c) { return c != '"' && c != '\\' && c != '\n'; }},
    {"skipped string text", std::string("\"\0", 2), 'k', 305,
     [](int c) { return c != '"' && c != '\\' && c != '\n'; }},
};

TEST(ScannerRuns, EndAtTheFirstByteOutsideTheirKind) {
  for (const RunKind& kind : run_kinds) {
    for (int c = 1; c < 256; ++c) {
      for (int before : {1, 2, 14, 15, 16, 17, 31, 32, 33}) {
        std::string head(static_cast<size_t>(before), kind.filler);
        std::string tail(20, kind.filler);
        std::string run = kind.belongs(c) ? head + static_cast<char>(c) + tail : head;
        std::string expected = "--accepting rule at line " + std::to_string(kind.trace_line) +
                               " (\"" + run + "\")\n";
        testing::internal::CaptureStderr();
        vorn_test::scan_texts({kind.prefix + head + static_cast<char>(c) + tail + "\n"},
                              vorn_test::ReadCuts(), true);
        std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find(expected), std::string::npos)
            << kind.name << ", byte " << c << " after " << before << " bytes";
      }
    }
  }
}

}  // namespace
