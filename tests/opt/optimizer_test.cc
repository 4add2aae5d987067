// vornc -O around the optimizer: the assembly of the default mode does not change, -S shows the
// optimized code, compile-time errors are reported as without -O, and a failed internal check of
// the optimizer stops vornc before anything runs or any file is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char hello_program[] =
    "class Main inherits IO { main() : Object { out_string(\"hi\\n\") }; };\n";

// VORN_RUNTIME is unset first so a value in the test's own environment never reaches vornc;
// settings, each a NAME=VALUE word, follow the unset, so a test can still give vornc a runtime of
// its own for that run.
RunResult vornc(const std::vector<std::string>& args, const std::string& dir,
                const std::vector<std::string>& settings = {}) {
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_RUNTIME"};
  argv.insert(argv.end(), settings.begin(), settings.end());
  argv.push_back(program_path("vornc"));
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, dir);
}

// Every example is compiled bare and with -g -t, each with and without -O, in the default mode
// that writes assembly; the two outputs must match byte for byte.
TEST(OptAssemblyMode, WritesTheSameAssemblyWithOrWithoutO) {
  std::string dir = source_dir() + "/examples";
  for (const std::string& name : list_cases(dir, ".vorn")) {
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{}, std::vector<std::string>{"-g", "-t"}}) {
      std::vector<std::string> plain = flags, optimized = flags;
      plain.insert(plain.end(), {"-o", "-", name + ".vorn"});
      optimized.insert(optimized.end(), {"-O", "-o", "-", name + ".vorn"});
      RunResult a = vornc(plain, dir), b = vornc(optimized, dir);
      ASSERT_EQ(0, a.status) << name << a.err;
      EXPECT_EQ(a.out, b.out) << name;
      EXPECT_EQ(a.status, b.status) << name;
    }
  }
}

// The plain assembly holds a call to Object.copy and the optimized one none, while the optimized
// one must call Main.twice and _new_int directly. Without -o, -O -S writes prog.s, which must
// equal what "-o -" printed.
TEST(OptShownMode, ShowsTheOptimizedCodeOnlyWithO) {
  std::string dir = fresh_folder("opt_shown");
  write_file(dir + "/prog.vorn",
             "class Main inherits IO {\n"
             "  twice(n : Int) : Int { n + n };\n"
             "  main() : Object { out_int(twice(4)) };\n"
             "};\n");
  RunResult plain = vornc({"-S", "-o", "-", "prog.vorn"}, dir);
  RunResult optimized = vornc({"-O", "-S", "-o", "-", "prog.vorn"}, dir);
  ASSERT_EQ(0, plain.status) << plain.err;
  ASSERT_EQ(0, optimized.status) << optimized.err;
  EXPECT_NE(std::string::npos, plain.out.find("\tjal\tObject.copy\n"));
  EXPECT_EQ(std::string::npos, optimized.out.find("\tjal\tObject.copy\n"));
  EXPECT_NE(std::string::npos, optimized.out.find("\tjal\tMain.twice\n"));
  EXPECT_NE(std::string::npos, optimized.out.find("\tjal\t_new_int\n"));
  RunResult written = vornc({"-O", "-S", "prog.vorn"}, dir);
  EXPECT_EQ(0, written.status) << written.err;
  EXPECT_EQ(optimized.out, read_file(dir + "/prog.s"));
}

// "x" + 1 is a type error, so each mode fails at compile time; after all three modes, with and
// without -O, the folder must hold only prog.vorn, so no mode leaves an output file behind.
TEST(OptRunMode, ReportsCompileTimeErrorsAsWithoutO) {
  std::string dir = fresh_folder("opt_compile_errors");
  write_file(dir + "/prog.vorn",
             "class Main inherits IO { main() : Object { out_int(\"x\" + 1) }; };\n");
  for (const char* mode : {"--run", "--exe", "-S"}) {
    RunResult plain = vornc({mode, "prog.vorn"}, dir);
    RunResult optimized = vornc({"-O", mode, "prog.vorn"}, dir);
    EXPECT_EQ(1, plain.status) << mode;
    EXPECT_EQ(plain.err, optimized.err) << mode;
    EXPECT_EQ(plain.status, optimized.status) << mode;
  }
  EXPECT_EQ(std::vector<std::string>{"prog.vorn"}, folder_entries(dir));
}

// A runtime folder whose runtime.s names _new_int otherwise: the plain code runs with it, but
// the optimized code calls _new_int, which the optimizer checks before anything runs.
std::string runtime_without_new_int(const std::string& dir) {
  // The runtime's .s files are copied and _new_int is renamed to _fresh_int in runtime.s only; \b
  // stops the match at a word's end, so a name such as _new_int_x is left as it is. The && chain
  // makes the command fail if any step fails.
  std::string runtime = dir + "/runtime";
  std::string made = "mkdir -p " + runtime + " && cp " + source_dir() + "/runtime/*.s " + runtime +
                     " && sed -i 's/_new_int\\b/_fresh_int/g' " + runtime + "/runtime.s";
  EXPECT_EQ(0, run_program({"/bin/sh", "-c", made}, dir).status);
  return runtime;
}

// The same program and runtime run fine without -O and print hi, so the failure under -O comes
// from the optimizer's check alone; under --run nothing is printed, and under --exe no prog joins
// the folder.
TEST(OptRunMode, StopsOnAFailedInternalCheckBeforeAnythingRuns) {
  if (!fast_engine_available()) GTEST_SKIP() << "qemu-mipsel or the MIPS binutils are missing";
  std::string dir = fresh_folder("opt_internal_error");
  write_file(dir + "/prog.vorn", hello_program);
  std::string setting = "VORN_RUNTIME=" + runtime_without_new_int(dir);
  const std::string message =
      "vornc: internal error: the optimized code calls _new_int, which nothing defines\n";
  RunResult plain = vornc({"--run", "prog.vorn"}, dir, {setting});
  EXPECT_EQ(0, plain.status) << plain.err;
  EXPECT_EQ("hi\n", plain.out);
  RunResult run = vornc({"-O", "--run", "prog.vorn"}, dir, {setting});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(message, run.err);
  RunResult exe = vornc({"-O", "--exe", "-o", "prog", "prog.vorn"}, dir, {setting});
  EXPECT_EQ(1, exe.status);
  EXPECT_EQ(message, exe.err);
  EXPECT_EQ((std::vector<std::string>{"prog.vorn", "runtime"}), folder_entries(dir));
}

}  // namespace
