// vornc --semant agrees with the assembly mode on what it refuses: the analyzer's reports first,
// then integer constants that no Int holds, each with the same message and status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

struct RefusalRow {
  const char* name;
  std::string program;
  std::string err_start;  // what the error stream starts with, in every mode
};

TEST(SemantMode, RefusesWhatTheAssemblyModeRefuses) {
  std::string dir = fresh_folder("semant_mode");
  const RefusalRow rows[] = {
      {"constants no Int holds",
       "class Main inherits IO { main() : Object { out_int(2147483647)\n.out_int(2147483648) "
       "}; };\n",
       "prog.vorn:2:10: error: integer constant 2147483648 does not fit in an Int (at most "
       "2147483647)\n.out_int(2147483648) }; };\n         ^~~~~~~~~~\n"},
      {"a type error and such a constant",
       "class Main inherits IO { main() : Object { out_int(\"x\")\n.out_int(4294967296) }; };\n",
       "prog.vorn:1: In call of method out_int, type String of parameter arg does not conform"},
  };
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(row.name);
    write_file(dir + "/prog.vorn", row.program);
    RunResult semant = run_program({program_path("vornc"), "--semant", "prog.vorn"}, dir);
    RunResult assembly = run_program({program_path("vornc"), "prog.vorn"}, dir);
    EXPECT_EQ(1, semant.status);
    EXPECT_EQ("", semant.out);
    EXPECT_EQ(row.err_start, semant.err.substr(0, row.err_start.size()));
    EXPECT_EQ(assembly.err, semant.err);
    EXPECT_EQ(assembly.status, semant.status);
  }
  EXPECT_EQ((std::vector<std::string>{"prog.vorn"}), folder_entries(dir));
}

}  // namespace
