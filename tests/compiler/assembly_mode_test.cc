// vornc's default mode: where the assembly goes, and that a failed compilation writes nothing.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char good_program[] = "class Main inherits IO { main() : Object { out_string(\"hi\") }; };\n";
const char bad_program[] = "class Main { main() : Object { new Nowhere }; };\n";

// A fresh, empty work folder under the build tree.
std::string work_folder(const std::string& name) {
  std::string dir = binary_dir() + "/tests/assembly_mode_" + name;
  run_program({"/bin/rm", "-rf", dir}, "/");
  mkdir(dir.c_str(), 0777);
  return dir;
}

RunResult vornc(const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> argv = {program_path("vornc")};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, cwd);
}

TEST(AssemblyMode, WritesTheFirstFileWithItsExtensionReplaced) {
  std::string dir = work_folder("default");
  write_file(dir + "/prog.vorn", good_program);
  RunResult to_stdout = vornc({"-o", "-", "prog.vorn"}, dir);
  ASSERT_EQ(0, to_stdout.status) << to_stdout.err;
  EXPECT_EQ(0, to_stdout.out.rfind("\t.data\n", 0));
  RunResult to_file = vornc({"prog.vorn"}, dir);
  EXPECT_EQ(0, to_file.status);
  EXPECT_EQ("", to_file.out + to_file.err);
  EXPECT_EQ(to_stdout.out, read_file(dir + "/prog.s"));
  EXPECT_EQ((std::vector<std::string>{"prog.s", "prog.vorn"}), folder_entries(dir));
}

TEST(AssemblyMode, WritesTheNamedFileWithOrdinaryPermissions) {
  std::string dir = work_folder("named");
  write_file(dir + "/prog.vorn", good_program);
  write_file(dir + "/old.s", "an earlier output\n");
  RunResult r = vornc({"-o", "old.s", "prog.vorn"}, dir);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0, read_file(dir + "/old.s").rfind("\t.data\n", 0));
  struct stat info;
  ASSERT_EQ(0, stat((dir + "/old.s").c_str(), &info));
  EXPECT_NE(0u, info.st_mode & S_IRUSR);
  EXPECT_NE(0u, info.st_mode & S_IRGRP);
  EXPECT_EQ((std::vector<std::string>{"old.s", "prog.vorn"}), folder_entries(dir));
}

TEST(AssemblyMode, FailedCompilationLeavesTheOutputAlone) {
  std::string dir = work_folder("failed");
  write_file(dir + "/bad.vorn", bad_program);
  write_file(dir + "/keep.s", "an earlier output\n");
  RunResult r = vornc({"-o", "keep.s", "bad.vorn"}, dir);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("an earlier output\n", read_file(dir + "/keep.s"));
  RunResult defaulted = vornc({"bad.vorn"}, dir);
  EXPECT_EQ(1, defaulted.status);
  RunResult to_stdout = vornc({"-o", "-", "bad.vorn"}, dir);
  EXPECT_EQ(1, to_stdout.status);
  EXPECT_EQ("", to_stdout.out);
  EXPECT_EQ((std::vector<std::string>{"bad.vorn", "keep.s"}), folder_entries(dir));
}

TEST(AssemblyMode, ReportsAnOutputThatCannotBeWritten) {
  std::string dir = work_folder("unwritable");
  write_file(dir + "/prog.vorn", good_program);
  RunResult r = vornc({"-o", "missing/prog.s", "prog.vorn"}, dir);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("vornc: cannot write missing/prog.s: No such file or directory\n", r.err);
  mkdir((dir + "/taken").c_str(), 0777);
  RunResult onto_folder = vornc({"-o", "taken", "prog.vorn"}, dir);
  EXPECT_EQ(1, onto_folder.status);
  EXPECT_EQ("vornc: cannot write taken: Is a directory\n", onto_folder.err);
  EXPECT_EQ((std::vector<std::string>{"prog.vorn", "taken"}), folder_entries(dir));
}

}  // namespace
