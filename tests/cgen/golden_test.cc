// vornc's assembly for the programs in tests/cgen/programs, byte for byte: each name.vorn is
// compiled with `vornc [ARGS] -o - name.vorn` from its own folder (ARGS from name.args when it
// exists), and the run is compared with name.out, name.err and name.status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

TEST(AssemblyGolden, ProgramsMatchTheirAssembly) {
  std::string dir = source_dir() + "/tests/cgen/programs";
  std::vector<std::string> cases = list_cases(dir, ".vorn");
  ASSERT_FALSE(cases.empty());
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    std::vector<std::string> argv = {program_path("vornc")};
    for (const std::string& arg : case_args(dir + "/" + name, {})) argv.push_back(arg);
    argv.insert(argv.end(), {"-o", "-", name + ".vorn"});
    expect_golden_run(dir + "/" + name, run_program(argv, dir));
  }
}

}  // namespace
