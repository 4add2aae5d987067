// Diagnostics as the text changes, and how the server finds a document's program.
#include <gtest/gtest.h>

#include "tests/lsp/session.h"

namespace vorn_test {
namespace {

using Lines = std::vector<std::string>;

const char* const good = "class Main inherits IO {\n  main() : Object { out_int(1) };\n};\n";

// diagnostics() returns only the newest publishDiagnostics for the file, so each change is
// followed by idle() before reading. The last step changes back to good, and the server must then
// publish an empty list rather than leave the old reports standing.
TEST(LspDiagnostics, ShowTheCompilersReportsAndClearWhenFixed) {
  LspSession session("lsp_diagnostics");
  session.write("p.vorn", good);
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"), Lines{});
  session.change("p.vorn", "class Main inherits IO {\n  main() : Object { x <- -5 };\n};\n");
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"),
            (Lines{"1:25-1:26 syntax error: expected an expression, found '-'"}));
  // 'y' is at column 28, just after "out_int(". Two reports share that range, in this order: the
  // undeclared name first, then the call check, where Object stands in for y's type.
  session.change("p.vorn", "class Main inherits IO {\n  main() : Object { out_int(y) };\n};\n");
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"),
            (Lines{"1:28-1:29 Undeclared identifier y.\nnote: a variable is declared before it is "
                   "used: as an attribute ('y : Type;'), a parameter, or with 'let y : Type <- "
                   "... in ...'",
                   "1:28-1:29 In call of method out_int, type Object of parameter arg does not "
                   "conform to declared type Int.\nnote: declared type: Int\nnote: found type:    "
                   "Object\nnote: 'out_int' is a method of the basic class IO: 'out_int(arg : "
                   "Int) : SELF_TYPE', where 'arg' is the Int to write\nnote: 'y' is undeclared "
                   "(reported above), so Object stands in for its type here"}));
  session.change("p.vorn", good);
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"), Lines{});
}

// A report of each kind: lexical, a type error with notes, one without a place, and a report on
// a line with non-ASCII text, whose columns count UTF-16 code units.
TEST(LspDiagnostics, KeepEachKindOfReport) {
  // Each case is one whole document and every report expected for it, in the order the server
  // publishes them.
  struct Case {
    const char* text;
    Lines expected;
  };
  // In the third case the report without a place spans 0:0-0:11, the 11 characters of the only
  // line. In the fourth case é counts as 1 unit and the emoji as 2, so '+' is at 26 and 'z' at 28,
  // where bytes would give 29 and 31. The report on z still comes first.
  const Case cases[] = {
      {"class Main {\n  main() : Object { \"abc };\n};\n",
       {"1:20-1:21 unterminated string constant"}},
      {"class Main {\n  main() : Object { 1 + \"a\" };\n};\n",
       {"1:22-1:23 non-Int arguments: Int + String\nnote: strings are joined with concat, as "
        "in 'a.concat(b)'\nnote: an Int does not turn into a String; write the parts one after "
        "the other, as in 'out_int(1).out_string(\"a\")'"}},
      {"class A {};\n",
       {"0:0-0:11 Class Main is not defined.\nnote: a program starts by calling the method "
        "main() of its class Main, as in 'class Main { main() : Object { ... }; };'"}},
      {"class Main {\n  main() : Object { \"\xC3\xA9\xF0\x9F\x98\x80\" + z };\n};\n",
       {"1:28-1:29 Undeclared identifier z.\nnote: a variable is declared before it is used: "
        "as an attribute ('z : Type;'), a parameter, or with 'let z : Type <- ... in ...'",
        "1:26-1:27 non-Int arguments: String + Object\nnote: strings are joined with concat, "
        "as in '\"\\303\\251\\360\\237\\230\\200\".concat(z)'\nnote: 'z' is undeclared "
        "(reported above), so Object stands in for its type here"}},
  };
  // A fresh session for each case keeps one document's reports from mixing with another's.
  for (const Case& c : cases) {
    LspSession session("lsp_kinds");
    session.write("p.vorn", c.text);
    session.idle();
    EXPECT_EQ(session.diagnostics("p.vorn"), c.expected) << c.text;
  }
}

// A folder of exercises, each with its own Main, shows no clash between them; the files of a
// program split over a folder resolve across it, and its reports go to the file they are about.
TEST(LspDiagnostics, FindTheProgramOfADocument) {
  // Both files define Main and the same folder holds them both, yet neither file gets a report.
  LspSession exercises("lsp_exercises");
  exercises.write("one.vorn", good);
  exercises.write("two.vorn", good);
  exercises.idle();
  EXPECT_EQ(exercises.diagnostics("one.vorn"), Lines{});
  EXPECT_EQ(exercises.diagnostics("two.vorn"), Lines{});

  LspSession split("lsp_split");
  // Passing false writes list.vorn only to disk, with no didOpen. The server must still find it in
  // the folder to resolve List, and it publishes that file's report under list.vorn.
  split.write("list.vorn", "class List {\n  head() : Int { 1 + \"x\" };\n};\n", false);
  split.write("main.vorn",
              "class Main inherits IO {\n  l : List <- new List;\n"
              "  main() : Object { out_int(l.head()) };\n};\n");
  split.idle();
  EXPECT_EQ(split.diagnostics("main.vorn"), Lines{});
  EXPECT_EQ(split.diagnostics("list.vorn"),
            (Lines{"1:19-1:20 non-Int arguments: Int + String\nnote: strings are joined with "
                   "concat, as in 'a.concat(b)'\nnote: an Int does not turn into a String; "
                   "write the parts one after the other, as in 'out_int(1).out_string(\"x\")'"}));
  EXPECT_EQ(summary(split.at("textDocument/definition", "main.vorn", 2, 30)), "list.vorn 1:2-1:6");
}

// Unsaved text wins over the file on disk.
TEST(LspDiagnostics, AnalyzeTheEditorsText) {
  // The disk holds good, which inherits IO, while the editor's text drops "inherits IO". The
  // undefined out_int report can only come from the unsaved text.
  LspSession session("lsp_unsaved");
  session.write("p.vorn", good);
  session.change("p.vorn", "class Main {\n  main() : Object { out_int(1) };\n};\n");
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"),
            (Lines{"1:20-1:27 Dispatch to undefined method out_int.\nnote: class Main does not "
                   "inherit IO, which defines out_int\nnote: to call IO's methods on self, "
                   "declare 'class Main inherits IO { ... }'"}));
}

// Changes of ranges, counted in UTF-16 code units on a line with characters beyond ASCII.
TEST(LspDiagnostics, ApplyIncrementalChanges) {
  LspSession session("lsp_incremental");
  session.write("p.vorn",
                "class Main inherits IO {\n  main() : Object { "
                "out_string(\"\xF0\x9F\x98\x80\").out_int(1) };\n};\n");
  // Sends a single range change in UTF-16 units, always with version 2, and then waits for the new
  // diagnostics.
  auto replace = [&session](int line, int from, int to, const std::string& text) {
    json range{{"start", {{"line", line}, {"character", from}}},
               {"end", {{"line", line}, {"character", to}}}};
    json params{{"textDocument", {{"uri", session.uri("p.vorn")}, {"version", 2}}},
                {"contentChanges", json::array({json{{"range", range}, {"text", text}}})}};
    session.send(
        json{{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", params}}.dump());
    session.idle();
  };
  replace(1, 45, 46, "true");  // the 1 of out_int(1), after the two units of the emoji
  EXPECT_EQ(session.diagnostics("p.vorn"),
            (Lines{"1:45-1:49 In call of method out_int, type Bool of parameter arg does not "
                   "conform to declared type Int.\nnote: declared type: Int\nnote: found type:    "
                   "Bool\nnote: 'out_int' is a method of the basic class IO: 'out_int(arg : Int) "
                   ": SELF_TYPE', where 'arg' is the Int to write"}));
  replace(1, 45, 49, "2");
  EXPECT_EQ(session.diagnostics("p.vorn"), Lines{});
}

}  // namespace
}  // namespace vorn_test
