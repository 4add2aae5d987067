// The listing utilities: token names, listing lines, the error-stream token form, escaping,
// padding, the fatal exit and the null-safe string copy.
#include "driver/utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>

#include "tables/stringtab.h"

namespace {

// Each row pairs a token code with its expected name: single characters of the token set come back
// quoted, and named codes by their name, so 258 gives CLASS and 283 gives ERROR. Codes outside
// both, such as -1, 256, 257, 284, '>' and 'a', give "<Invalid Token>".
TEST(Utilities, TokenNames) {
  const struct {
    int token;
    const char* name;
  } rows[] = {
      {0, "EOF"},          {'(', "'('"},          {')', "')'"},        {'*', "'*'"},
      {'+', "'+'"},        {',', "','"},          {'-', "'-'"},        {'.', "'.'"},
      {'/', "'/'"},        {':', "':'"},          {';', "';'"},        {'<', "'<'"},
      {'=', "'='"},        {'@', "'@'"},          {'{', "'{'"},        {'}', "'}'"},
      {'~', "'~'"},        {CLASS, "CLASS"},      {ELSE, "ELSE"},      {FI, "FI"},
      {IF, "IF"},          {IN, "IN"},            {INHERITS, "INHERITS"}, {LET, "LET"},
      {LOOP, "LOOP"},      {POOL, "POOL"},        {THEN, "THEN"},      {WHILE, "WHILE"},
      {CASE, "CASE"},      {ESAC, "ESAC"},        {OF, "OF"},          {DARROW, "DARROW"},
      {NEW, "NEW"},        {ISVOID, "ISVOID"},    {STR_CONST, "STR_CONST"},
      {INT_CONST, "INT_CONST"}, {BOOL_CONST, "BOOL_CONST"}, {TYPEID, "TYPEID"},
      {OBJECTID, "OBJECTID"}, {ASSIGN, "ASSIGN"}, {NOT, "NOT"},       {LE, "LE"},
      {ERROR, "ERROR"},    {258, "CLASS"},        {283, "ERROR"},      {284, "<Invalid Token>"},
      {-1, "<Invalid Token>"}, {256, "<Invalid Token>"}, {257, "<Invalid Token>"},
      {'>', "<Invalid Token>"}, {'a', "<Invalid Token>"}, {1000, "<Invalid Token>"},
  };
  // The token code is streamed after a failure so that the failing row can be identified.
  for (const auto& row : rows) EXPECT_STREQ(row.name, vorn_token_to_string(row.token)) << row.token;
}

// Wraps text in a new Entry whose length is its strlen, as the listing of identifiers, integers
// and strings reads it.
YYSTYPE symbol_value(const char* text) {
  YYSTYPE value;
  value.symbol = new Entry(text, static_cast<int>(std::strlen(text)), 0);
  return value;
}

YYSTYPE boolean_value(int b) {
  YYSTYPE value;
  value.boolean = b;
  return value;
}

YYSTYPE error_value(const char* msg) {
  YYSTYPE value;
  value.error_msg = msg;
  return value;
}

// The listing line is "#lineno NAME", plus a value for tokens that carry one. Tokens without a
// value ignore the value they are given. Strings and error messages are quoted and escaped: byte
// 0xc8 becomes \310, and an empty error message prints "\000". BOOL_CONST prints true for any
// nonzero value, such as 7.
TEST(Utilities, ListingLines) {
  const struct {
    int lineno;
    int token;
    YYSTYPE value;
    const char* line;
  } rows[] = {
      {1, CLASS, error_value("ignored"), "#1 CLASS\n"},
      {2, '(', error_value("ignored"), "#2 '('\n"},
      {1, TYPEID, symbol_value("Main"), "#1 TYPEID Main\n"},
      {1, OBJECTID, symbol_value("out_string"), "#1 OBJECTID out_string\n"},
      {5, INT_CONST, symbol_value("007"), "#5 INT_CONST 007\n"},
      {4, STR_CONST, symbol_value("Hello, world.\n"), "#4 STR_CONST \"Hello, world.\\n\"\n"},
      {4, STR_CONST, symbol_value("q\"\\\x01\xc8"), "#4 STR_CONST \"q\\\"\\\\\\001\\310\"\n"},
      {5, BOOL_CONST, boolean_value(1), "#5 BOOL_CONST true\n"},
      {5, BOOL_CONST, boolean_value(0), "#5 BOOL_CONST false\n"},
      {5, BOOL_CONST, boolean_value(7), "#5 BOOL_CONST true\n"},
      {9, ERROR, error_value("Unmatched *)"), "#9 ERROR \"Unmatched *)\"\n"},
      {12, ERROR, error_value("\\"), "#12 ERROR \"\\\\\"\n"},
      {12, ERROR, error_value("\x01"), "#12 ERROR \"\\001\"\n"},
      {13, ERROR, error_value(""), "#13 ERROR \"\\000\"\n"},
      {13, ERROR, error_value("\x80"), "#13 ERROR \"\\200\"\n"},
      {0, 0, error_value("ignored"), "#0 EOF\n"},
      {3, 999, error_value("ignored"), "#3 <Invalid Token>\n"},
  };
  for (const auto& row : rows) {
    std::ostringstream out;
    // A fresh stream for each row keeps lines from earlier rows out of the comparison.
    dump_vorn_token(out, row.lineno, row.token, row.value);
    EXPECT_EQ(row.line, out.str()) << row.line;
  }
}

// The error-stream form is "NAME = value". Values are not quoted except for strings, and STR_CONST
// has two blanks after '='. Error messages are still escaped, so a lone quote shows as \".
TEST(Utilities, TokensOnTheErrorStream) {
  const struct {
    int token;
    YYSTYPE value;
    const char* text;
  } rows[] = {
      {CLASS, error_value("ignored"), "CLASS"},
      {';', error_value("ignored"), "';'"},
      {STR_CONST, symbol_value("a\nb"), "STR_CONST =  \"a\\nb\""},
      {INT_CONST, symbol_value("42"), "INT_CONST = 42"},
      {TYPEID, symbol_value("Main"), "TYPEID = Main"},
      {OBJECTID, symbol_value("x"), "OBJECTID = x"},
      {BOOL_CONST, boolean_value(1), "BOOL_CONST = true"},
      {BOOL_CONST, boolean_value(0), "BOOL_CONST = false"},
      {ERROR, error_value("EOF in comment"), "ERROR = EOF in comment"},
      {ERROR, error_value(""), "ERROR = "},
      {ERROR, error_value("\""), "ERROR = \\\""},
  };
  for (const auto& row : rows) {
    // print_vorn_token takes only the token, so its value comes from the global vorn_yylval and
    // must be set before the call.
    vorn_yylval = row.value;
    testing::internal::CaptureStderr();
    print_vorn_token(row.token);
    EXPECT_EQ(row.text, testing::internal::GetCapturedStderr());
  }
}

// Backslash and quote get a backslash, and \n \t \b \f keep their letter escapes. Other bytes
// below 0x20, and bytes from 0x7f up, become three octal digits: 0x0d gives \015, and 0xff gives
// \377. The row "a\x0d" "b" is split so that b is not read as part of the hex escape.
TEST(Utilities, EscapedStrings) {
  const struct {
    const char* text;
    const char* escaped;
  } rows[] = {
      {"", ""},
      {"plain text 0-9 ~!", "plain text 0-9 ~!"},
      {"\\", "\\\\"},
      {"\"", "\\\""},
      {"\n\t\b\f", "\\n\\t\\b\\f"},
      {"\x01\x07\x0b\x0d\x1f", "\\001\\007\\013\\015\\037"},
      {"\x7f\x80\xc8\xff", "\\177\\200\\310\\377"},
      {"a\x0d" "b", "a\\015b"},
  };
  for (const auto& row : rows) {
    std::ostringstream out;
    print_escaped_string(out, row.text);
    EXPECT_EQ(row.escaped, out.str()) << row.escaped;
  }
}

// The stream is set to hex with '*' fill before the call. Afterwards it is decimal with blank
// fill, so a width of 4 prints 255 as " 255" rather than "**ff".
TEST(Utilities, OctalEscapeLeavesTheStreamDecimalWithBlankFill) {
  std::ostringstream out;
  out << std::hex << std::setfill('*');
  print_escaped_string(out, "\x01");
  out << std::setw(4) << 255;
  EXPECT_EQ("\\001 255", out.str());
}

// pad(n) gives n blanks, clamped to the range 0 to 80. For example, -5 gives 0 blanks and 1000
// gives 80.
TEST(Utilities, Padding) {
  const struct {
    int n;
    size_t length;
  } rows[] = {{-5, 0}, {0, 0}, {1, 1}, {4, 4}, {79, 79}, {80, 80}, {81, 80}, {1000, 80}};
  for (const auto& row : rows) {
    const char* blanks = pad(row.n);
    EXPECT_EQ(std::string(row.length, ' '), blanks) << row.n;
  }
  // The pointer checks show that every result is a suffix of one 80-blank buffer: pad(4) starts 76
  // characters past pad(80).
  EXPECT_EQ(pad(80), pad(81));
  EXPECT_EQ(pad(80) + 76, pad(4));
}

// vorn::strdup returns new memory holding the same text. It maps null to null and keeps an empty
// string empty.
TEST(Utilities, StrdupCopiesAndKeepsNull) {
  const char* text = "copy me";
  char* copy = vorn::strdup(text);
  EXPECT_STREQ(text, copy);
  EXPECT_NE(text, copy);
  EXPECT_EQ(nullptr, vorn::strdup(nullptr));
  EXPECT_STREQ("", vorn::strdup(""));
}

// fatal_error must end the process with exit code 1. The pattern is anchored at both ends, so the
// message must appear unchanged, with no prefix.
TEST(UtilitiesDeathTest, FatalErrorWritesTheMessageAsItIs) {
  EXPECT_EXIT(fatal_error("out of luck"), testing::ExitedWithCode(1), "^out of luck$");
}

}  // namespace
