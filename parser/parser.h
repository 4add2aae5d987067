// The Vorn parser: a hand-written recursive-descent parser over the scanner's tokens.
//
// It builds the syntax tree only through the constructor functions, so the tree is exactly the
// one the analyzer and the generator expect: every node carries the line of the first token of
// its construct, and every list has the fixed shape (the first element alone, each later one
// appended as a one-element list). Several files make one program; each file is parsed on its
// own, with the scanner reset before it, and each class carries its own file's name.
//
// Errors are reported through the report formatter of parser/diagnostics.h, at the line and
// column where the offending token begins: "{file}:{line}:{column}: syntax error: expected
// {what}, found {the token in words}", or, for a lexical ERROR token, "... error: {message}" at
// the place where its string, comment or character begins; then the source line, a caret line,
// and notes for common slips. After an error the parser resumes at the next feature of the
// class, or at the next class, so that one run reports every independent error.
#pragma once

#include <iosfwd>
#include <vector>

#include "parser/diagnostics.h"
#include "tree/vorn-tree.h"

namespace vorn::tree {
class SourcePlaces;
}

namespace vorn::parser {

// The deepest nesting of expressions that the parser accepts. Each parenthesis, prefix operator,
// nested expression and each operator of a chain such as a + b + c or a.f().g() counts as one
// level, so the tree's height stays within a small multiple of it and every recursive walk of
// the tree (dumps, analysis, code generation) stays far from the end of a default 8 MB stack,
// also under AddressSanitizer. Deeper input is reported as an error, "nesting too deep".
constexpr int max_nesting_depth = 1000;

// The reports of the integer constants above 2147483647, which no Int holds, of every file
// parsed so far, in the order written. Such a program parses, dumps and analyzes; code is not
// generated for it, since the assembler would keep only some of the constant's bits.
const std::vector<Diagnostic>& oversized_constants();

// Parses source files, one after the other, into one program.
class ProgramParser {
 public:
  // A parser that records the places of the nodes it builds in `places` (tree/source_places.h),
  // for reports that show them; none when `places` is nullptr, as is best when no report will.
  explicit ProgramParser(vorn::tree::SourcePlaces* places = nullptr) : places_(places) {}

  // Parses the source open as `fin`, calling it `filename` in reports and in its classes. The
  // scanner is reset and curr_lineno set to 1 first. Appends every class parsed to the program
  // and reports each error on `errors`; returns the number of errors reported. Reports read the
  // lines they show from `fin` again, without moving its position (none when `fin` is null or
  // cannot be read so).
  int parse_file(const char* filename, std::ostream& errors);

  // The program of every class parsed so far, built at the line of the first class; nullptr
  // after any error, since a broken program is never passed on.
  Program program();

 private:
  vorn::tree::SourcePlaces* places_;
  std::vector<Class_> classes_;  // every class parsed so far, in order
  int first_line_ = 0;
  int error_count_ = 0;
};

}  // namespace vorn::parser
