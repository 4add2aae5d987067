// The output file module on its own: the pending file of both kinds (unnamed, and named where a
// file system has no unnamed files), its permissions, copying into it, and its removal however
// the process ends.
#include "compiler/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn::compiler;

using namespace vorn_test;

mode_t umask_now() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t mode_of(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The entries of dir that are pending files.
std::vector<std::string> pending_entries(const std::string& dir) {
  std::vector<std::string> pending;
  for (const std::string& name : folder_entries(dir))
    if (name.rfind(".vornc-", 0) == 0) pending.push_back(name);
  return pending;
}

struct PendingRow {
  const char* name;
  OutputOptions options;
  bool visible;  // whether the pending file has a name in the folder before commit()
};

const PendingRow pending_rows[] = {
    {"unnamed file", {0666, true}, false},
    {"unnamed executable", {0777, true}, false},
    {"named file", {0666, false}, true},
    {"named executable", {0777, false}, true},
};

// The pending file is private until commit() gives it the output's name and its permissions;
// an earlier output is replaced whole.
TEST(OutputFile, NamesThePendingFileOnlyOnCommit) {
  std::string dir = fresh_folder("output_file_commit");
  std::string source = dir + "/source.txt";
  write_file(source, "copied\n");
  for (const PendingRow& row : pending_rows) {
    SCOPED_TRACE(row.name);
    write_file(dir + "/out", "old\n");
    OutputFile out(row.options);
    ASSERT_TRUE(out.open(dir + "/out"));
    out.stream() << "written\n";
    int from = open(source.c_str(), O_RDONLY);
    EXPECT_TRUE(out.copy_from(from));
    close(from);
    std::vector<std::string> pending = pending_entries(dir);
    ASSERT_EQ(row.visible ? 1u : 0u, pending.size());
    if (row.visible) {
      EXPECT_EQ(0600u, mode_of(dir + "/" + pending[0]));
    }
    EXPECT_EQ("old\n", read_file(dir + "/out"));
    EXPECT_TRUE(out.commit());
    EXPECT_EQ("written\ncopied\n", read_file(dir + "/out"));
    EXPECT_EQ(row.options.permissions & ~umask_now(), mode_of(dir + "/out"));
    EXPECT_EQ((std::vector<std::string>{"out", "source.txt"}), folder_entries(dir));
  }
}

TEST(OutputFile, DiscardsWhatWasNotCommitted) {
  std::string dir = fresh_folder("output_file_discard");
  for (const PendingRow& row : pending_rows) {
    SCOPED_TRACE(row.name);
    write_file(dir + "/out", "old\n");
    {
      OutputFile dropped(row.options);
      ASSERT_TRUE(dropped.open(dir + "/out"));
      dropped.stream() << "never seen\n" << std::flush;
    }
    OutputFile out(row.options);
    ASSERT_TRUE(out.open(dir + "/out"));
    out.stream() << "never seen either\n";
    out.discard();
    EXPECT_FALSE(out.commit());
    EXPECT_EQ("old\n", read_file(dir + "/out"));
    EXPECT_EQ((std::vector<std::string>{"out"}), folder_entries(dir));
  }
}

// How the child process that holds a pending file ends.
enum class Ending { signal, file_size_limit, exit, ignored_signal };

struct EndingRow {
  const char* name;
  bool unnamed;
  Ending ending;
  int signal;  // for Ending::signal and Ending::ignored_signal
  int status;  // the child's exit status, 128 + the signal's number when it ended by one
};

// Runs the child's part of a row: opens dir/out with some output pending, tells the parent on
// `ready`, then ends as the row says; waits for a byte on `go` before committing. Never returns.
[[noreturn]] void hold_pending_output(const EndingRow& row, const std::string& dir, int ready,
                                      int go) {
  if (row.ending == Ending::ignored_signal) signal(row.signal, SIG_IGN);
  if (row.ending == Ending::file_size_limit) {
    rlimit limit = {1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  OutputFile out({0666, row.unnamed});
  if (!out.open(dir + "/out")) _exit(100);
  out.stream() << std::string(4096, 'x') << std::flush;
  if (write(ready, "r", 1) != 1) _exit(101);
  if (row.ending == Ending::exit) std::exit(3);
  for (int i = 0; row.ending == Ending::file_size_limit && i < 64; i++)
    out.stream() << std::string(1 << 16, 'x') << std::flush;
  char byte;
  if (read(go, &byte, 1) != 1) _exit(102);
  _exit(out.commit() ? 0 : 104);
}

// A pending file is removed whatever ends the process, but for SIGKILL of a named one (which
// nothing can catch); a signal the process ignored stays ignored.
TEST(OutputFile, LeavesNoPendingFileWhenTheProcessEnds) {
  std::string dir = fresh_folder("output_file_endings");
  rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // SIGXFSZ would dump one
  const EndingRow rows[] = {
      {"unnamed, SIGINT", true, Ending::signal, SIGINT, 128 + SIGINT},
      {"unnamed, SIGTERM", true, Ending::signal, SIGTERM, 128 + SIGTERM},
      {"unnamed, SIGKILL", true, Ending::signal, SIGKILL, 128 + SIGKILL},
      {"unnamed, file size limit", true, Ending::file_size_limit, 0, 128 + SIGXFSZ},
      {"unnamed, exit", true, Ending::exit, 0, 3},
      {"named, SIGINT", false, Ending::signal, SIGINT, 128 + SIGINT},
      {"named, SIGTERM", false, Ending::signal, SIGTERM, 128 + SIGTERM},
      {"named, SIGHUP", false, Ending::signal, SIGHUP, 128 + SIGHUP},
      {"named, file size limit", false, Ending::file_size_limit, 0, 128 + SIGXFSZ},
      {"named, exit", false, Ending::exit, 0, 3},
      {"named, ignored SIGHUP", false, Ending::ignored_signal, SIGHUP, 0},
  };
  for (const EndingRow& row : rows) {
    SCOPED_TRACE(row.name);
    write_file(dir + "/out", "old\n");
    int ready[2], go[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(go));
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) hold_pending_output(row, dir, ready[1], go[0]);
    char byte;
    EXPECT_EQ(1, read(ready[0], &byte, 1));
    if (row.signal != 0) kill(pid, row.signal);
    EXPECT_EQ(1, write(go[1], "g", 1));
    EXPECT_EQ(row.status, wait_program(pid));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    EXPECT_EQ(row.status == 0 ? std::string(4096, 'x') : "old\n", read_file(dir + "/out"));
    EXPECT_EQ((std::vector<std::string>{"out"}), folder_entries(dir));
  }
}

}  // namespace
