// The explanations of the analyzer's reports as a client other than vornc's printer gets them (a
// language server, say): one record per report, with the report's place and message as its line
// gives them, the part of the source it is about and the notes, while the report lines stay the
// only text the analysis writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile.h"
#include "semant/explain.h"
#include "semant/semant.h"
#include "tests/support/golden.h"
#include "tree/source_places.h"

namespace {

using namespace vorn::compiler;

using vorn::semant::Explanation;

class Collected : public vorn::semant::ExplanationSink {
 public:
  void take(const Explanation& e) override { all.push_back(e); }

  std::vector<Explanation> all;
};

int halted_with = 0;

// Analyzes the program of `source`, as file p.vorn, with its reports explained to `sink`;
// returns what the analysis wrote to the standard error stream.
std::string analyze_explained(const std::string& source, Collected& sink, std::string& file) {
  file = vorn_test::fresh_folder("explanations") + "/p.vorn";
  vorn_test::write_file(file, source);
  vorn::tree::SourcePlaces places;
  Program program = parse_sources({file}, std::cerr, &places);
  if (program == nullptr) return "does not parse";
  vorn::semant::explain_reports_to(&sink, &places);
  vorn::semant::SemantHaltHandler saved = vorn::semant::semant_halt_handler;
  vorn::semant::semant_halt_handler = [](int status) { halted_with = status; };
  testing::internal::CaptureStderr();
  program->semant();
  std::string err = testing::internal::GetCapturedStderr();
  vorn::semant::semant_halt_handler = saved;
  vorn::semant::explain_reports_to(nullptr, nullptr);
  return err;
}

TEST(Explanations, ASinkGetsOneRecordPerReportAndNothingElseIsWritten) {
  Collected sink;
  std::string file;
  std::string err = analyze_explained(
      "class Main {\n  count : Int;\n  main() : Object { cuont <- 1 };\n};\n", sink, file);
  EXPECT_EQ(file + ":3: Assignment to undeclared variable cuont.\n"
                   "Compilation halted due to static semantic errors.\n",
            err);
  EXPECT_EQ(1, halted_with);
  ASSERT_EQ(1u, sink.all.size());
  const Explanation& e = sink.all[0];
  EXPECT_EQ(file, e.file);
  EXPECT_EQ(3, e.line);
  EXPECT_EQ("Assignment to undeclared variable cuont.", e.message);
  EXPECT_EQ(3, e.caret.line);
  EXPECT_EQ(21, e.caret.column);
  EXPECT_EQ(5, e.caret.length);
  EXPECT_EQ(std::vector<std::string>{"did you mean 'count'?"}, e.notes);
}

TEST(Explanations, TheReportWithoutAPlaceHasNone) {
  Collected sink;
  std::string file;
  analyze_explained("class Mian { main() : Object { 0 }; };\n", sink, file);
  ASSERT_EQ(1u, sink.all.size());
  const Explanation& e = sink.all[0];
  EXPECT_EQ("", e.file);
  EXPECT_EQ("Class Main is not defined.", e.message);
  EXPECT_FALSE(e.caret.known());
  ASSERT_EQ(2u, e.notes.size());
  EXPECT_EQ("there is a class 'Mian'; the class a program starts in is named 'Main'", e.notes[0]);
}

}  // namespace
