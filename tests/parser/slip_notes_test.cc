// The notes of syntax errors fit their error: a table of the slips beginners make, each with the
// place its first report names, the notes it must get (all of them, in order) and the notes that
// a token around it could suggest but that would mislead. A report of a token missing after an
// expression stands just after the expression, on its line, when the token found is on a later
// line. Slips without a source of their own are the fixtures of tests/parser/slips/.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::compiler;

using vorn_test::fresh_folder;
using vorn_test::read_file;
using vorn_test::source_dir;
using vorn_test::write_file;

// Notes shared by several rows. A row's notes are compared with whole report lines after the
// "note: " prefix, so each text must equal the parser's note character for character.
const char one_expression[] =
    "one expression stands here; a block '{ a; b; }' makes one expression of several";
const char no_return[] = "a method's value is its body's last expression; there is no 'return'";
const char every_expression_ends[] = "in a block every expression ends with ';'";
const char last_expression_too[] = "in a block every expression ends with ';', the last one too";
const char every_feature_ends[] = "every feature ends with ';'";
const char last_feature_too[] = "every feature ends with ';', the last one too";
const char body_without_semicolon[] = "a method's body is one expression, with no ';' after it";
const char own_fi[] = "each 'if' ends with its own 'fi', also an 'if' that follows 'else'";
const char no_elif[] = "there is no 'elif'; write 'else if ... fi', each 'if' with its own 'fi'";
const char fi_of_line_4[] =
    "the 'if' that begins on line 4 needs its 'fi': 'if a then b else c fi'";
const char fi_of_line_2[] =
    "the 'if' that begins on line 2 needs its 'fi': 'if a then b else c fi'";
const char pool_of_line_4[] =
    "the 'while' that begins on line 4 needs its 'pool': 'while a loop b pool'";

// One slip: its source, where its first report must stand, the notes it must get, and the notes it
// must not get.
struct SlipRow {
  const char* name;    // the fixture tests/parser/slips/{name}.vorn when `source` is null
  // The program text itself. When it is nullptr, the test reads the fixture named by `name`
  // instead.
  const char* source;
  const char* place;   // "{line}:{column}" of the first report
  // Compared with EXPECT_EQ against the whole list of reported notes, so an extra, missing or
  // reordered note fails the row.
  std::vector<std::string> notes;
  // Each of these must differ from every reported note. An empty list adds no check.
  std::vector<std::string> misleading;
};

const SlipRow rows[] = {
    {"missing_fi_before_semicolon_in_block",
     "class Main {\n  f(x : Int) : Int {\n    {\n      if x < 0 then 0 else 1;\n      x;\n"
     "    }\n  };\n};\n",
     "4:29", {fi_of_line_4}, {one_expression}},
    {"missing_fi_before_brace",
     "class Main {\n  f(x : Int) : Int { if x < 0 then 0 else 1 };\n};\n", "2:45",
     {fi_of_line_2}, {one_expression}},
    {"several_expressions_in_else",
     "class Main {\n  f(x : Int) : Int { if x < 0 then 0 else x; 1 fi };\n};\n", "2:44",
     {one_expression}, {fi_of_line_2}},
    {"several_expressions_in_then",
     "class Main {\n  f(x : Int) : Int { if x < 0 then x; 0 else 1 fi };\n};\n", "2:37",
     {one_expression}, {}},
    {"missing_pool_in_block",
     "class Main {\n  f(x : Int) : Object {\n    {\n      while 0 < x loop x <- x - 1;\n"
     "      x;\n    }\n  };\n};\n",
     "4:34", {pool_of_line_4}, {one_expression}},
    {"missing_semicolon_between_block_expressions",
     "class Main {\n  f(x : Int) : Int {\n    {\n      x <- 1\n      x <- 2;\n    }\n  };\n};\n",
     "4:13", {every_expression_ends}, {one_expression}},
    {"missing_semicolon_after_attribute",
     "class Main {\n  count : Int <- 0\n  main() : Object { count };\n};\n", "2:19",
     {every_feature_ends}, {}},
    {"return_name_as_body", "class Main {\n  f(x : Int) : Int { return x };\n};\n", "2:29",
     {no_return}, {one_expression}},
    {"semicolon_after_body",
     "class Main inherits IO {\n  main() : Object { out_string(\"a\"); };\n};\n", "2:36",
     {body_without_semicolon}, {one_expression}},
    {"missing_semicolon_after_class", "class A { }\nclass Main { main() : Object { 0 }; };\n",
     "1:12", {"every class ends with ';'"}, {}},
    {"fail_missing_semicolon_after_method", nullptr, "2:39", {every_feature_ends}, {}},
    {"fail_return_in_block", nullptr, "5:14", {no_return}, {every_expression_ends}},
    {"fail_return_as_body", nullptr, "2:24", {no_return}, {one_expression}},
    {"fail_several_expressions_as_body", nullptr, "2:36", {one_expression},
     {body_without_semicolon}},
    {"fail_missing_semicolon_between_calls", nullptr, "3:20", {one_expression}, {no_return}},
    {"fail_else_if_without_its_fi", nullptr, "5:14", {own_fi}, {one_expression}},
    {"fail_elif", nullptr, "4:5", {no_elif}, {one_expression}},
    {"fail_last_expression_of_block", nullptr, "5:22", {last_expression_too},
     {every_expression_ends}},
    {"fail_if_without_else", nullptr, "2:44", {"every 'if' has an 'else' branch"}, {}},
    {"fail_accented_name", nullptr, "2:11",
     {"outside strings and comments a program is written in ASCII"}, {}},
    {"fail_and_ampersands", nullptr, "2:42",
     {"there is no '&&' operator; for 'a && b' write 'if a then b else false fi'"}, {}},
    {"fail_and_word", nullptr, "2:44",
     {"there is no 'and' operator; for 'a and b' write 'if a then b else false fi'"}, {}},
    {"fail_arrow_in_branch", nullptr, "2:46",
     {"a branch is written 'name : Type => expression'"}, {}},
    {"fail_assign_to_expression", nullptr, "2:34",
     {"what stands before '<-' is the name of the variable or attribute assigned"},
     {one_expression}},
    {"fail_byte_order_mark", nullptr, "1:1",
     {"this is a byte order mark; save the file without one"}, {}},
    {"fail_call_without_parentheses", nullptr, "2:37",
     {"a method is called with parentheses, also without arguments: 'length()'",
      "an attribute is read by its name alone, within its class and subclasses"},
     {}},
    {"fail_capitalised_true", nullptr, "2:19",
     {"the boolean constants are written 'true' and 'false'"}, {}},
    {"fail_case_without_branches", nullptr, "2:38", {"a 'case' has at least one branch"}, {}},
    {"fail_colon_equals", nullptr, "2:32", {"assignment is written '<-', as in 'x <- 1'"}, {}},
    {"fail_comparison_chain", nullptr, "2:50",
     {"comparisons do not chain; add parentheses, as in '(a = b) = c'"}, {}},
    {"fail_curly_quotes", nullptr, "2:32",
     {"a string is enclosed in straight double quotes, as in \"text\"",
      "a string is enclosed in straight double quotes, as in \"text\""},
     {}},
    {"fail_double_equals", nullptr, "2:32", {"equality is written '='"}, {}},
    {"fail_equals_for_initial_value", nullptr, "2:15",
     {"assignment is written '<-', also for an initial value: 'x : Int <- 1'"},
     {every_feature_ends}},
    {"fail_equals_in_let", nullptr, "2:30",
     {"assignment is written '<-', also for an initial value: 'x : Int <- 1'"}, {}},
    {"fail_extends", nullptr, "1:12", {"a class names its parent with 'inherits'"}, {}},
    {"fail_greater_or_equal", nullptr, "2:37", {"there is no '>='; for 'a >= b' write 'b <= a'"},
     {}},
    {"fail_greater_than", nullptr, "2:37", {"there is no '>'; for 'a > b' write 'b < a'"}, {}},
    {"fail_last_branch_without_semicolon", nullptr, "2:51",
     {"every branch ends with ';', the last one too"}, {}},
    {"fail_lower_case_type", nullptr, "2:11", {"type names begin with an upper-case letter"}, {}},
    {"fail_method_without_type", nullptr, "2:10",
     {"a method's type follows its parameters, as in 'f() : Int { 1 }'"}, {}},
    {"fail_negation_bang", nullptr, "2:27", {"negation is written 'not'"}, {}},
    {"fail_new_with_parentheses", nullptr, "2:29",
     {"'new' takes no arguments: write 'new Main'"}, {}},
    {"fail_non_breaking_space", nullptr, "2:17",
     {"this character shows as a blank or as nothing; tokens are separated by plain spaces, "
      "tabs and line breaks"},
     {}},
    {"fail_not_equals", nullptr, "2:31", {"'a != b' is written 'not a = b'"}, {}},
    {"fail_or_bars", nullptr, "2:44",
     {"there is no '||' operator; for 'a || b' write 'if a then true else b fi'"}, {}},
    {"fail_or_word", nullptr, "2:47",
     {"there is no 'or' operator; for 'a or b' write 'if a then true else b fi'"}, {}},
    {"fail_percent", nullptr, "2:36",
     {"there is no '%' operator; for 'a % b' write 'a - a / b * b'"}, {}},
    {"fail_plus_equals", nullptr, "2:31",
     {"there is no '+=' operator; 'i += y' is written 'i <- i + y'"}, {}},
    {"fail_plus_plus", nullptr, "2:30",
     {"there is no '++' operator; 'i++' is written 'i <- i + 1'"}, {}},
    {"fail_single_quotes", nullptr, "2:32",
     {"a string is enclosed in double quotes, as in \"text\"",
      "a string is enclosed in double quotes, as in \"text\""},
     {}},
    {"fail_slash_comment", nullptr, "2:3",
     {"a comment begins with '--' and runs to the end of the line, or is enclosed in '(*' and "
      "'*)'"},
     {}},
    {"fail_type_before_attribute_name", nullptr, "2:3", {"a declaration is written 'name : Type'"},
     {}},
    {"fail_type_before_parameter_name", nullptr, "2:9", {"a declaration is written 'name : Type'"},
     {}},
    {"fail_type_before_variable_name", nullptr, "2:22", {"a declaration is written 'name : Type'"},
     {}},
    {"fail_unary_minus", nullptr, "3:26", {"unary minus is written '~'"}, {}},
    {"fail_underscore_name", nullptr, "2:8", {"a name begins with a letter"}, {}},
};

// The reports of parsing `source`: the place of the first one and every note, in order.
struct Reports {
  // "{line}:{column}" taken from the first line that starts with the file path and a colon. It
  // stays empty when no such line appears, which fails any row's place check.
  std::string first_place;
  // The text after "note: " of each note line, in the order the lines were reported.
  std::vector<std::string> notes;
};

// The source is read from a file, as vornc reads it: the notes on characters beyond ASCII read
// them from the source line.
Reports parse_reports(const std::string& source) {
  // Every call writes the same name, p.vorn, into the folder given for "slip_notes". The parsing
  // below recognizes reports by this exact path at the start of a line.
  std::string file = fresh_folder("slip_notes") + "/p.vorn";
  write_file(file, source);
  std::ostringstream errors;
  // The error count that parse_sources returns is not used. Rows check only the place of the first
  // report and the notes, both read back from the text written to `errors`.
  parse_sources({file}, errors);
  Reports reports;
  std::istringstream lines(errors.str());
  for (std::string line; std::getline(lines, line);) {
    // Only lines beginning with "note: " count as notes. substr(6) drops exactly that
    // six-character prefix.
    if (line.rfind("note: ", 0) == 0) reports.notes.push_back(line.substr(6));
    // Only the first line that starts with "{file}:" sets the place. Later reports find
    // first_place already filled and leave it alone.
    bool first_report = reports.first_place.empty() && line.rfind(file + ":", 0) == 0;
    if (first_report)
      reports.first_place = line.substr(file.size() + 1, line.find(": ") - file.size() - 1);
  }
  // Both fields keep their defaults when nothing was reported: an empty place and no notes.
  return reports;
}

// All rows run inside this one test, one after another, so a failing row does not stop the rows
// after it.
TEST(SlipNotes, EachSlipGetsTheNotesThatFitItAndNoOther) {
  for (const SlipRow& row : rows) {
    // Names the row in every failure message, since the rows share one test.
    SCOPED_TRACE(row.name);
    std::string fixture = source_dir() + "/tests/parser/slips/" + row.name + ".vorn";
    // An inline source takes precedence. The fixture file is read only for rows whose source is
    // nullptr.
    std::string source = row.source != nullptr ? std::string(row.source) : read_file(fixture);
    Reports reports = parse_reports(source);
    // A plain string comparison, so "2:9" and "2:09" differ.
    EXPECT_EQ(row.place, reports.first_place);
    // Requires exactly the listed notes, in order. For fail_curly_quotes that means the same note
    // twice.
    EXPECT_EQ(row.notes, reports.notes);
    // Checks each misleading note against every reported note. A failure then names the misleading
    // note that appeared, beyond what the exact comparison above shows.
    for (const std::string& wrong : row.misleading)
      for (const std::string& note : reports.notes) EXPECT_NE(wrong, note);
  }
}

}  // namespace
