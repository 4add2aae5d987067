// The vornc command line: options, modes, output names, and what a user sees on bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "driver/handle_flags.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::compiler;

using namespace vorn_test;

// status is what read_command_line returns. The mode, output and file fields are checked only when
// it is -1.
struct CommandLineRow {
  std::vector<std::string> args;  // without the program name
  int status;                     // -1: compilation goes on
  CompileMode mode;
  std::string out_file;
  std::vector<std::string> files;
  int flags[4];  // cgen_Memmgr, cgen_Memmgr_Test, cgen_Memmgr_Debug, cgen_optimize
};

// Reads `args` as vornc's command line, with the flag globals cleared first.
int read_args(const std::vector<std::string>& args, CompileOptions& options) {
  // The flag globals outlive each call and read_command_line only sets them, so each row starts
  // from zero; rows expecting 0 would otherwise inherit an earlier row's flags.
  cgen_Memmgr = cgen_Memmgr_Test = cgen_Memmgr_Debug = cgen_optimize = 0;
  std::vector<std::string> words = {"vornc"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words' buffers, so words must outlive the call. &word[0] gives the writable
  // char* that a main-style signature takes, and the final nullptr follows the argv convention.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  // Help and error text are captured and thrown away; this test checks only the returned status
  // and the options.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = read_command_line(static_cast<int>(words.size()), argv.data(), options);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return status;
}

TEST(VorncCommandLine, ReadsOptionsModesAndFiles) {
  using M = CompileMode;
  // Rows cover a repeated mode (--run twice), grouped short flags (-gT), an attached -o value
  // (-o-), "--" ending options, help winning over files, and "--parse=yes" rejected as a bad
  // option.
  const CommandLineRow rows[] = {
      {{"a.vorn"}, -1, M::assembly, "a.s", {"a.vorn"}, {0, 0, 0, 0}},
      {{"--parse", "a.vorn", "b.vorn"}, -1, M::parse, "a.s", {"a.vorn", "b.vorn"}, {0, 0, 0, 0}},
      {{"a.vorn", "--semant"}, -1, M::semant, "a.s", {"a.vorn"}, {0, 0, 0, 0}},
      {{"--run", "--run", "x.vorn"}, -1, M::run, "x.s", {"x.vorn"}, {1, 0, 0, 0}},
      {{"-g", "-t", "-T", "-O", "a.vorn"}, -1, M::assembly, "a.s", {"a.vorn"}, {1, 1, 1, 1}},
      {{"-gT", "a.vorn"}, -1, M::assembly, "a.s", {"a.vorn"}, {1, 0, 1, 0}},
      {{"-o", "out.s", "a.vorn"}, -1, M::assembly, "out.s", {"a.vorn"}, {0, 0, 0, 0}},
      {{"-o-", "a.vorn"}, -1, M::assembly, "-", {"a.vorn"}, {0, 0, 0, 0}},
      {{"--", "-a.vorn"}, -1, M::assembly, "-a.s", {"-a.vorn"}, {0, 0, 0, 0}},
      {{"-h"}, 0, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"--help", "a.vorn"}, 0, M::assembly, "", {}, {0, 0, 0, 0}},
      {{}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"-x", "a.vorn"}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"--frobnicate", "a.vorn"}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"--parse=yes", "a.vorn"}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"a.vorn", "-o"}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"--parse", "--run", "a.vorn"}, 1, M::parse, "", {}, {0, 0, 0, 0}},
      {{"--exe", "dir/a.vorn"}, -1, M::exe, "dir/a", {"dir/a.vorn"}, {1, 0, 0, 0}},
      {{"--exe", "-o", "prog", "a.vorn"}, -1, M::exe, "prog", {"a.vorn"}, {1, 0, 0, 0}},
      {{"-g", "--spim", "--run", "a.vorn"}, -1, M::run, "a.s", {"a.vorn"}, {1, 0, 0, 0}},
      // --run and --exe collect garbage unless --no-gc says otherwise; -t and -T stay as given.
      {{"--run", "a.vorn"}, -1, M::run, "a.s", {"a.vorn"}, {1, 0, 0, 0}},
      {{"-t", "--exe", "a.vorn"}, -1, M::exe, "a", {"a.vorn"}, {1, 1, 0, 0}},
      {{"--no-gc", "--run", "a.vorn"}, -1, M::run, "a.s", {"a.vorn"}, {0, 0, 0, 0}},
      {{"--exe", "-tT", "--no-gc", "a.vorn"}, -1, M::exe, "a", {"a.vorn"}, {0, 1, 1, 0}},
      {{"--no-gc", "a.vorn"}, 1, M::assembly, "", {}, {0, 0, 0, 0}},
      {{"-g", "--no-gc", "--run", "a.vorn"}, 1, M::run, "", {}, {0, 0, 0, 0}},
  };
  for (const CommandLineRow& row : rows) {
    std::string line;
    for (const std::string& arg : row.args) line += arg + " ";
    SCOPED_TRACE("vornc " + line);
    CompileOptions options;
    EXPECT_EQ(row.status, read_args(row.args, options));
    // A row that ends the command line (help or error) has no options worth checking.
    if (row.status != -1) continue;
    EXPECT_EQ(row.mode, options.mode);
    EXPECT_EQ(row.out_file, options.out_file);
    EXPECT_EQ(row.files, options.files);
    // options.spim must be set exactly when --spim appears among the arguments.
    bool spim = std::find(row.args.begin(), row.args.end(), "--spim") != row.args.end();
    EXPECT_EQ(spim, options.spim);
    int flags[4] = {cgen_Memmgr, cgen_Memmgr_Test, cgen_Memmgr_Debug, cgen_optimize};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row.flags[i], flags[i]) << "flag " << i;
  }
}

TEST(VorncCommandLine, DefaultExecutableDropsTheExtension) {
  // Only a final extension is dropped: a dot in a folder name ("dir.d/noext") or a leading dot
  // (".hidden") is not one, and "x." loses just the dot.
  const std::pair<const char*, const char*> rows[] = {
      {"a.vorn", "a"}, {"dir/prog.vorn", "dir/prog"}, {"dir.d/noext", "dir.d/noext"},
      {"a.b.vorn", "a.b"}, {".hidden", ".hidden"}, {"x.", "x"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.second, default_executable(row.first)) << row.first;
}

TEST(VorncCommandLine, DefaultOutputReplacesTheExtension) {
  // The final extension is replaced by .s, or .s is appended when there is none; "x." becomes
  // "x.s".
  const std::pair<const char*, const char*> rows[] = {
      {"a.vorn", "a.s"},          {"dir/prog.vorn", "dir/prog.s"}, {"noext", "noext.s"},
      {"dir.d/noext", "dir.d/noext.s"}, {"a.b.vorn", "a.b.s"},   {".hidden", ".hidden.s"},
      {"dir/.hidden", "dir/.hidden.s"}, {"x.", "x.s"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.second, default_out_file(row.first)) << row.first;
}

// One run of the built vornc in examples/, checked on status, the start of stdout and the exact
// stderr.
struct RunRow {
  std::vector<std::string> args;
  int status;
  std::string out_prefix;  // what standard output starts with
  std::string err;         // the whole error stream, or its start when it ends in "..."
};

TEST(VorncCommandLine, ReportsWhatTheUserDidWrong) {
  const std::string usage =
      "usage: vornc [-g] [-t] [-T] [-O] [-o OUT] [--spim] [--no-gc] [--no-debug-info]\n"
      "             [--debug-input FILE] [--parse | --semant | --run | --exe | --debug | -S]\n"
      "             FILE...\n";
  // -h adds a description after the usage while --help checks only the usage prefix. Option errors
  // end with the usage; file errors do not.
  const RunRow rows[] = {
      {{"-h"}, 0, usage + "Compiles the Vorn program", ""},
      {{"--help"}, 0, usage, ""},
      {{}, 1, "", "vornc: no input files\n" + usage},
      {{"-q", "hello.vorn"}, 1, "", "vornc: bad option '-q'\n" + usage},
      {{"--frobnicate", "hello.vorn"}, 1, "", "vornc: bad option '--frobnicate'\n" + usage},
      {{"hello.vorn", "-o"}, 1, "", "vornc: option -o needs a file name\n" + usage},
      {{"--semant", "--run", "hello.vorn"}, 1, "",
       "vornc: choose at most one of --parse, --semant, --run, --exe, --debug and -S\n" + usage},
      {{"--exe", "--run", "hello.vorn"}, 1, "",
       "vornc: choose at most one of --parse, --semant, --run, --exe, --debug and -S\n" + usage},
      {{"--spim", "hello.vorn"}, 1, "", "vornc: --spim goes with --run\n" + usage},
      {{"--debug", "--exe", "hello.vorn"}, 1, "",
       "vornc: choose at most one of --parse, --semant, --run, --exe, --debug and -S\n" + usage},
      {{"--debug-input", "in.txt", "--run", "hello.vorn"}, 1, "",
       "vornc: --debug-input goes with --debug\n" + usage},
      {{"hello.vorn", "--debug-input"}, 1, "",
       "vornc: option --debug-input needs a file name\n" + usage},
      {{"--no-debug-info", "--debug", "hello.vorn"}, 1, "",
       "vornc: --no-debug-info goes with --run and --exe\n" + usage},
      {{"--spim", "--exe", "hello.vorn"}, 1, "", "vornc: --spim goes with --run\n" + usage},
      {{"--no-gc", "hello.vorn"}, 1, "", "vornc: --no-gc goes with --run and --exe\n" + usage},
      {{"--no-gc", "--semant", "hello.vorn"}, 1, "",
       "vornc: --no-gc goes with --run and --exe\n" + usage},
      {{"--run", "--no-gc", "-g", "hello.vorn"}, 1, "",
       "vornc: -g and --no-gc exclude each other\n" + usage},
      {{"--parse", "missing.vorn"}, 1, "",
       "vornc: cannot open missing.vorn: No such file or directory\n"},
      {{"--parse", "."}, 1, "", "vornc: cannot open .: Is a directory\n"},
      {{"--version", "hello.vorn"}, 0, "vornc ", ""},
      {{"--parse", "hello.vorn"}, 0, "program\n", ""},
      {{"--semant", "hello.vorn"}, 0, "#2\n_program\n", ""},
      {{"--run", "hello.vorn"}, 0, "Hello, world.\n", ""},
      {{"--spim", "--run", "hello.vorn"}, 0, "Hello, world.\n", ""},
      {{"--no-gc", "--spim", "--run", "hello.vorn"}, 0, "Hello, world.\n", ""},
  };
  std::string examples = source_dir() + "/examples";
  for (const RunRow& row : rows) {
    std::vector<std::string> argv = {program_path("vornc")};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    SCOPED_TRACE(row.args.empty() ? "no arguments" : row.args[0]);
    RunResult result = run_program(argv, examples);
    EXPECT_EQ(row.status, result.status);
    // substr clips to the output's length, so output shorter than the prefix compares unequal.
    EXPECT_EQ(row.out_prefix, result.out.substr(0, row.out_prefix.size()));
    // With no expected prefix, standard output must be wholly empty, not merely start with "".
    if (row.out_prefix.empty()) {
      EXPECT_EQ("", result.out);
    }
    EXPECT_EQ(row.err, result.err);
  }
}

// Whether text is "vornc {major}.{minor}.{patch}", then optionally " (commit {12 hex digits})"
// or " (commit {12 hex digits}-dirty)", then a newline.
bool is_version_line(const std::string& text) {
  std::istringstream in(text);
  std::string name, version, rest;
  in >> name >> version;
  // rest keeps the leading space, so a commit part reads " (commit ...)" and a bare version leaves
  // only what precedes the newline, which is empty.
  std::getline(in, rest);
  int dots = 0;
  for (char c : version) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  // For example "1.2.3" passes with two dots, while "1.2" and "1.2.3a" fail.
  if (name != "vornc" || dots != 2 || text.back() != '\n') return false;
  if (rest.empty()) return true;
  if (rest.rfind(" (commit ", 0) != 0 || rest.back() != ')') return false;
  // Drops the 9 characters of " (commit " and the closing ')': " (commit 0123456789ab)" has 22
  // characters and yields the 12-character hash.
  std::string commit = rest.substr(9, rest.size() - 10);
  // An 18-character commit ending in "-dirty" is cut back to its 12 hex digits before the check.
  if (commit.size() == 18 && commit.compare(12, 6, "-dirty") == 0) commit.resize(12);
  return commit.size() == 12 && commit.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// --version names the version, and the commit when vornc was built from a checkout.
TEST(VorncCommandLine, VersionNamesTheCommitOfACheckout) {
  RunResult result = run_program({program_path("vornc"), "--version"}, source_dir());
  EXPECT_EQ(0, result.status);
  EXPECT_TRUE(is_version_line(result.out)) << result.out;
  // A commit is expected only when .git exists and git can be run, since both are needed to learn
  // the commit.
  bool checkout = file_exists(source_dir() + "/.git") &&
                  std::system("git --version >/dev/null 2>&1") == 0;
  EXPECT_EQ(checkout, result.out.find("(commit ") != std::string::npos) << result.out;
}

// Outside a checkout (a source archive) the version header names no commit.
TEST(VorncCommandLine, VersionOfASourceArchiveHasNoCommit) {
  // mkdtemp replaces the XXXXXX in place and creates an empty folder, which has no .git.
  char dir[] = "/tmp/vorn_archive_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  std::string header = std::string(dir) + "/vorn_version.h";
  // Runs the version script in cmake's script mode (-P) with that empty folder as the source, as a
  // source archive would be.
  RunResult result = run_program({VORN_CMAKE_COMMAND, "-DSOURCE_DIR=" + std::string(dir),
                                  "-DOUT=" + header, "-DVERSION=1.2.3", "-P",
                                  source_dir() + "/tools/version.cmake"},
                                 dir);
  EXPECT_EQ(0, result.status) << result.err;
  // Without a checkout, the commit macro is defined but empty.
  EXPECT_EQ("#define VORN_VERSION \"1.2.3\"\n#define VORN_COMMIT \"\"\n", read_file(header));
  std::remove(header.c_str());
  // rmdir succeeds only on an empty folder, so the header is removed first.
  rmdir(dir);
}

// Every example program parses cleanly: later phases build on them.
TEST(VorncCommandLine, ExamplesParse) {
  std::string examples = source_dir() + "/examples";
  for (const std::string& name : list_cases(examples, ".vorn")) {
    SCOPED_TRACE(name);
    RunResult result = run_program({program_path("vornc"), "--parse", name + ".vorn"}, examples);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    // "program\n" is 8 characters, the start of the parse dump for every example.
    EXPECT_EQ("program\n", result.out.substr(0, 8));
  }
}

}  // namespace
