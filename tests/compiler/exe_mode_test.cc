// vornc --exe: the executable it writes runs under qemu-mipsel, and a failed compilation, assembly
// or link writes nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// A program that writes "hi\n". It is built into prog in the first test, and in the last test it
// is the good.vorn whose link is made to fail.
const char good_program[] =
    "class Main inherits IO { main() : Object { out_string(\"hi\\n\") }; };\n";
// Names a class Nowhere that the program never declares, so vornc rejects it before anything is
// assembled, and the test expects status 1.
const char bad_program[] = "class Main { main() : Object { new Nowhere }; };\n";

RunResult vornc(const std::vector<std::string>& args, const std::string& dir,
                const std::string& runtime = "") {
  // env drops any VORN_RUNTIME inherited from the caller and then sets it only when runtime is
  // non-empty, so vornc falls back to its own runtime unless the test chooses one.
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_RUNTIME"};
  if (!runtime.empty()) argv.push_back("VORN_RUNTIME=" + runtime);
  argv.push_back(program_path("vornc"));
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, dir);
}

// The permission bits of path.
mode_t permissions(const std::string& path) {
  struct stat info;
  // Masking with 07777 keeps the permission bits together with the setuid, setgid and sticky bits,
  // and drops the file type. A failed stat gives 0, so a missing file never equals a nonzero
  // expected mode.
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ExeMode, WritesAnExecutableThatRunsUnderQemu) {
  if (!fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  std::string dir = fresh_folder("exe_mode_good");
  write_file(dir + "/prog.vorn", good_program);
  RunResult made = vornc({"--exe", "prog.vorn"}, dir);
  EXPECT_EQ(0, made.status) << made.err;
  // A successful build writes nothing to either stream.
  EXPECT_EQ("", made.out + made.err);
  // Only the source and the executable remain, so the output is named after the source without
  // .vorn and no intermediate file is left in the folder.
  EXPECT_EQ(std::vector<std::string>({"prog", "prog.vorn"}), folder_entries(dir));
  // The umask can only be read by setting it, so it is set to 0 and then restored. With a mask of
  // 022, the expected mode is 0777 & ~022 = 0755.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(0777 & ~mask, permissions(dir + "/prog"));
  RunResult run = run_program({"/usr/bin/env", "qemu-mipsel", "./prog"}, dir);
  EXPECT_EQ("hi\n", run.out);
  EXPECT_EQ(0, run.status);
  // The fixed limit makes the figures exact: the run allocates 16 bytes and never collects.
  RunResult stats = run_program(
      {"/usr/bin/env", "VORN_HEAP_STATS=1", "VORN_HEAP_LIMIT=40000", "qemu-mipsel", "./prog"},
      dir);
  EXPECT_EQ("hi\n", stats.out);
  EXPECT_EQ("heap: 40000 bytes, allocated 16 bytes, collections 0\n", stats.err);
  write_file(dir + "/prog.vorn", "class Main inherits IO { main() : Object { abort() }; };\n");
  // -o prog overwrites the first executable, and -g is built here with an abort in main.
  EXPECT_EQ(0, vornc({"-g", "--exe", "-o", "prog", "prog.vorn"}, dir).status);
  RunResult aborted = run_program({"/usr/bin/env", "qemu-mipsel", "./prog"}, dir);
  EXPECT_EQ("", aborted.out);
  EXPECT_EQ("prog.vorn:1: abort() called from class Main\n    at Main.main (prog.vorn:1)\n",
            aborted.err);
  EXPECT_EQ(1, aborted.status);
  // "-o -" sends the executable to the standard output, which must begin with the ELF magic bytes.
  RunResult to_stdout = vornc({"--exe", "-o", "-", "prog.vorn"}, dir);
  EXPECT_EQ(0, to_stdout.status);
  EXPECT_EQ("\x7f" "ELF", to_stdout.out.substr(0, 4));
  // The shell redirects vornc's output to /dev/full, where every write fails with ENOSPC. The path
  // is single-quoted so the shell keeps it as one word.
  RunResult full = run_program(
      {"/bin/sh", "-c", "'" + program_path("vornc") + "' --exe -o - prog.vorn >/dev/full"}, dir);
  EXPECT_EQ(1, full.status);
  EXPECT_EQ("vornc: cannot write the standard output: No space left on device\n", full.err);
}

// Makes 20,000 Ints as garbage, 100 bytes a step of its loop.
const char garbage_program[] =
    "class Main inherits IO { main() : Object { let i : Int <- 0, s : Int <- 0 in {\n"
    "  while i < 5000 loop { s <- s + i * 2; i <- i + 1; } pool;\n"
    "  out_int(s); } }; };\n";

// An executable collects garbage unless it was built with --no-gc; one built with it that runs
// out of memory says, as vornc --run does, how to turn the collector on.
TEST(ExeMode, CollectsGarbageUnlessBuiltWithoutTheCollector) {
  if (!fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  std::string dir = fresh_folder("exe_mode_collector");
  write_file(dir + "/prog.vorn", garbage_program);
  const std::vector<std::string> run = {"/usr/bin/env", "VORN_HEAP_LIMIT=65536", "qemu-mipsel",
                                        "./prog"};
  ASSERT_EQ(0, vornc({"--exe", "prog.vorn"}, dir).status);
  RunResult collected = run_program(run, dir);
  // The loop adds 2*i for i from 0 to 4999, which gives 2 * (4999*5000/2) = 24995000.
  EXPECT_EQ("24995000", collected.out);
  EXPECT_EQ("", collected.err);
  EXPECT_EQ(0, collected.status);
  // This build overwrites prog, so the same run command with the same 65536-byte limit now runs
  // out of memory.
  ASSERT_EQ(0, vornc({"--no-gc", "--exe", "prog.vorn"}, dir).status);
  RunResult grown = run_program(run, dir);
  EXPECT_EQ("", grown.out);
  EXPECT_EQ("prog.vorn:2: runtime error: out of memory\n    at Main.main (prog.vorn:2)\n"
            "note: this program was built with --no-gc; without it, memory no longer reachable "
            "is reclaimed\n",
            grown.err);
  EXPECT_EQ(1, grown.status);
}

TEST(ExeMode, WritesNothingWhenTheProgramCannotBeBuilt) {
  if (!fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  std::string dir = fresh_folder("exe_mode_bad");
  write_file(dir + "/bad.vorn", bad_program);
  write_file(dir + "/good.vorn", good_program);
  std::string broken = dir + "/runtime";
  mkdir(broken.c_str(), 0777);
  // The real linux.s is copied, so only runtime.s is broken: it jumps to a label nowhere that is
  // never defined. The test expects the linker, not the assembler, to reject this.
  write_file(broken + "/linux.s", read_file(source_dir() + "/runtime/linux.s"));
  write_file(broken + "/runtime.s", "\t.text\n\tj\tnowhere\n");
  RunResult analyzer = vornc({"--exe", "-o", "prog", "bad.vorn"}, dir);
  EXPECT_EQ(1, analyzer.status);
  RunResult linker = vornc({"--exe", "-o", "prog", "good.vorn"}, dir, broken);
  EXPECT_EQ(1, linker.status);
  const std::string report = "vornc: internal error: mipsel-linux-gnu-ld rejected the program: ";
  EXPECT_EQ(report, linker.err.substr(0, report.size()));
  // Neither failure left a prog, or any other file, in the folder.
  EXPECT_EQ(std::vector<std::string>({"bad.vorn", "good.vorn", "runtime"}), folder_entries(dir));
}

}  // namespace
