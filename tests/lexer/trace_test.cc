// The scanner's debugging trace, against golden files: each trace/name.vorn (or the files in
// trace/inputs/ that trace/name.args names) is scanned in-process with yy_flex_debug set, and the trace lines,
// interleaved with the listing lines, must equal trace/name.trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::lexer;

using namespace vorn_test;

std::vector<std::string> files_of(const std::string& dir, const std::string& name) {
  return case_args(dir + "/" + name, {name + ".vorn"});
}

// Scans the files with the lexer program's protocol, the listing going to the error stream
// beside the trace; returns what the error stream received.
std::string trace_of(const std::string& dir, const std::vector<std::string>& files) {
  testing::internal::CaptureStderr();
  reset_scanner();
  yy_flex_debug = 1;
  for (const std::string& file : files) {
    fin = std::fopen((dir + "/" + file).c_str(), "r");
    if (fin == nullptr) break;
    curr_lineno = 1;
    std::cerr << "#name \"" << file << "\"\n";
    int token;
    while ((token = vorn_yylex()) != 0) dump_vorn_token(std::cerr, curr_lineno, token, vorn_yylval);
    std::fclose(fin);
    fin = nullptr;
  }
  yy_flex_debug = 0;
  return testing::internal::GetCapturedStderr();
}

TEST(ScannerTrace, EveryCaseTracesAsExpected) {
  std::string dir = source_dir() + "/tests/lexer/trace";
  std::vector<std::string> names = list_cases(dir, ".vorn");
  for (const std::string& name : list_cases(dir, ".args")) names.push_back(name);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    expect_golden_text(dir + "/" + name + ".trace", trace_of(dir, files_of(dir, name)));
  }
}

}  // namespace
