// cmake --install: vornc, the scanner (as vorn-lex), the language server (vorn-lsp), the runtime
// and the guide land under the prefix, and the installed vornc runs programs with the runtime it
// finds beside itself, wherever the prefix is moved.
#include <stdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// The installed vornc --run (with --spim when spim is set) of examples/hello.vorn, with
// VORN_RUNTIME set to runtime when it is not empty.
RunResult run_hello(const std::string& prefix, bool spim, const std::string& runtime = "") {
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_RUNTIME"};
  if (!runtime.empty()) argv.push_back("VORN_RUNTIME=" + runtime);
  argv.push_back(prefix + "/bin/vornc");
  if (spim) argv.push_back("--spim");
  argv.insert(argv.end(), {"--run", "hello.vorn"});
  return run_program(argv, source_dir() + "/examples");
}

TEST(Install, PutsTheProgramsAndTheRuntimeUnderThePrefix) {
  if (!command_available("spim") || !fast_engine_available())
    GTEST_SKIP() << "an engine is not installed";
  std::string dir = fresh_folder("install");
  RunResult install =
      run_program({VORN_CMAKE_COMMAND, "--install", binary_dir(), "--prefix", dir + "/p"}, "/");
  ASSERT_EQ(0, install.status) << install.out << install.err;
  EXPECT_EQ(std::vector<std::string>({"vorn-lex", "vorn-lsp", "vornc"}),
            folder_entries(dir + "/p/bin"));
  EXPECT_EQ(std::vector<std::string>({"linux.s", "runtime.s", "spim.s", "vorn-gdb.py"}),
            folder_entries(dir + "/p/share/vorn"));
  EXPECT_EQ(read_file(source_dir() + "/docs/language.md"),
            read_file(dir + "/p/share/doc/vorn/language.md"));
  EXPECT_EQ(read_file(source_dir() + "/docs/debugging.md"),
            read_file(dir + "/p/share/doc/vorn/debugging.md"));
  RunResult tokens =
      run_program({dir + "/p/bin/vorn-lex", "hello.vorn"}, source_dir() + "/examples");
  EXPECT_EQ(0, tokens.status);
  const std::string first_tokens = "#name \"hello.vorn\"\n#2 CLASS\n";
  EXPECT_EQ(first_tokens, tokens.out.substr(0, first_tokens.size()));
  std::string moved = dir + "/moved";
  ASSERT_EQ(0, rename((dir + "/p").c_str(), moved.c_str()));
  for (bool spim : {false, true}) {
    SCOPED_TRACE(spim ? "in spim" : "on the fast engine");
    EXPECT_EQ("Hello, world.\n", run_hello(moved, spim).out);
  }
  // A broken installed runtime breaks the run: the source tree's runtime is not what it used.
  write_file(moved + "/share/vorn/runtime.s", "\t.text\n\tbogus\t$t0\n");
  RunResult broken = run_hello(moved, false);
  EXPECT_EQ(1, broken.status);
  EXPECT_EQ("", broken.out);
  RunResult chosen = run_hello(moved, false, source_dir() + "/runtime");
  EXPECT_EQ("Hello, world.\n", chosen.out);
}

}  // namespace
