// End to end through a real client: headless Neovim, with editors/nvim's file type and start-up
// lines, opens a program with an error and receives its diagnostics, then asks hover,
// definition and completion (tests/editors/nvim_client.lua). Skipped without nvim, and in the
// sanitizer build, where it would only test Neovim again.
#include <gtest/gtest.h>

#include "tests/support/golden.h"

namespace vorn_test {
namespace {

const char* const program = R"(class Counter {
  count : Int;
  bump(by : Int) : Int { count <- count + by };
};

class Main inherits IO {
  c : Counter <- new Counter;
  main() : Object { out_int(c.bump(2) + missing) };
};
)";

TEST(NeovimClient, ShowsDiagnosticsHoverDefinitionAndCompletion) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the client is tested in the plain build";
#else
  if (!command_available("nvim")) GTEST_SKIP() << "nvim is not installed";
  std::string dir = fresh_folder("nvim_client");
  write_file(dir + "/counter.vorn", program);
  std::string out = dir + "/answers.txt";
  std::string script = source_dir() + "/tests/editors/nvim_client.lua";
  RunResult run = run_program(
      {"/usr/bin/env", "VORN_LSP=" + program_path("vorn-lsp"), "VORN_NVIM_OUT=" + out,
       "VORN_NVIM_FILE=" + dir + "/counter.vorn", "timeout", "60", "nvim", "--headless", "-u",
       "NONE", "-i", "NONE", "--cmd", "set rtp^=" + source_dir() + "/editors/nvim", "-c",
       "luafile " + script},
      dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(out),
            "filetype vorn\n"
            "diagnostic 7:40 Undeclared identifier missing. | note: a variable is declared before "
            "it is used: as an attribute ('missing : Type;'), a parameter, or with 'let missing "
            ": Type <- ... in ...'\n"
            "diagnostic 7:38 non-Int arguments: Int + Object | note: 'missing' is undeclared "
            "(reported above), so Object stands in for its type here\n"
            "hover ```vorn count : Int ```  in class Counter\n"
            "definition 2:2\n"
            "completion bump abort type_name copy\n");
#endif
}

}  // namespace
}  // namespace vorn_test
