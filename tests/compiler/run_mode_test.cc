// vornc --run around the program itself, on both engines: finding the engine's tools and the
// runtime, the settings read from the environment, tools that reject the code, integer constants
// no Int holds, an output that cannot be written, and signals that stop a run.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char hello_program[] =
    "class Main inherits IO { main() : Object { out_string(\"hi\\n\") }; };\n";

// Prints "started", then loops for ever.
const char endless_program[] =
    "class Main inherits IO { main() : Object { { out_string(\"started\\n\");\n"
    "  while true loop 0 pool; } }; };\n";

// Prints a line a great many times.
const char chatty_program[] =
    "class Main inherits IO { main() : Object { let i : Int <- 0 in\n"
    "  while i < 100000 loop { out_string(\"line\\n\"); i <- i + 1; } pool }; };\n";

// A fresh work folder holding prog.vorn with the given text.
std::string work_folder(const std::string& name, const std::string& program) {
  std::string dir = fresh_folder("run_mode_" + name);
  write_file(dir + "/prog.vorn", program);
  return dir;
}

// The command line of vornc ARGS with the VORN_ variables of the caller removed and `settings`
// (NAME=VALUE) added to the environment.
std::vector<std::string> vornc_command(const std::vector<std::string>& settings,
                                       const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/env",    "-u", "VORN_RUNTIME", "-u",
                                   "VORN_HEAP_LIMIT", "-u", "VORN_HEAP_STATS"};
  argv.insert(argv.end(), settings.begin(), settings.end());
  argv.push_back(program_path("vornc"));
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

RunResult vornc(const std::vector<std::string>& settings, const std::vector<std::string>& args,
                const std::string& dir) {
  return run_program(vornc_command(settings, args), dir);
}

bool engines_available() { return command_available("spim") && fast_engine_available(); }

// A folder whose programs are links to those of `names` found on the PATH: a PATH with only
// some of the tools.
std::string path_with(const std::string& dir, const std::vector<std::string>& names) {
  std::string bin = dir + "/bin";
  mkdir(bin.c_str(), 0777);
  for (const std::string& name : names) {
    RunResult where = run_program({"/bin/sh", "-c", "command -v " + name}, "/");
    std::string target = where.out.substr(0, where.out.find('\n'));
    EXPECT_EQ(0, symlink(target.c_str(), (bin + "/" + name).c_str())) << name;
  }
  return "PATH=" + bin;
}

// A runtime folder with the real layers and a runtime.s that no assembler accepts.
std::string broken_runtime(const std::string& dir) {
  std::string runtime = dir + "/broken_runtime";
  mkdir(runtime.c_str(), 0777);
  for (const char* layer : {"spim.s", "linux.s"})
    write_file(runtime + "/" + layer, read_file(source_dir() + "/runtime/" + layer));
  write_file(runtime + "/runtime.s", "\t.text\n\tbogus\t$t0\n");
  return "VORN_RUNTIME=" + runtime;
}

struct EnvironmentRow {
  std::vector<std::string> settings;
  bool spim;
  int status;
  std::string out;
  std::string err_prefix;  // what the error stream starts with
};

TEST(RunMode, ReportsWhatKeepsTheProgramFromRunning) {
  if (!engines_available()) GTEST_SKIP() << "an engine is not installed";
  std::string dir = work_folder("environment", hello_program);
  const std::string packages =
      " (install the Debian packages binutils-mipsel-linux-gnu and qemu-user, or run the "
      "program in SPIM with --spim)\n";
  const std::string bad_limit = "vornc: VORN_HEAP_LIMIT must be a number of bytes from 1 to ";
  const std::string no_qemu = path_with(dir, {"mipsel-linux-gnu-as", "mipsel-linux-gnu-ld", "spim"});
  const std::string broken = broken_runtime(dir);
  const EnvironmentRow rows[] = {
      {{}, false, 0, "hi\n", ""},
      {{}, true, 0, "hi\n", ""},
      {{"VORN_HEAP_STATS=1"}, false, 0, "hi\n", "heap: "},
      {{"VORN_HEAP_STATS=1"}, true, 0, "hi\n", "heap: "},
      {{"VORN_HEAP_STATS=0"}, false, 0, "hi\n", ""},
      {{"VORN_HEAP_LIMIT=65536"}, false, 0, "hi\n", ""},
      {{"VORN_HEAP_LIMIT=65536"}, true, 0, "hi\n", ""},
      // Too small for Main, whose copy the collector's semispaces of 0 bytes cannot hold.
      {{"VORN_HEAP_LIMIT=8"}, false, 1, "", "runtime error: out of memory\n"},
      {{"VORN_HEAP_LIMIT=1"}, true, 1, "", "runtime error: out of memory\n"},
      {{"QEMU_STRACE=1"}, false, 0, "hi\n", ""},  // qemu's own settings do not reach it
      {{"QEMU_CPU=no-such-cpu", "QEMU_STACK_SIZE=1"}, false, 0, "hi\n", ""},
      {{"PATH=/nonexistent"}, false, 1, "",
       "vornc: cannot run mipsel-linux-gnu-as: No such file or directory" + packages},
      {{no_qemu}, false, 1, "", "vornc: cannot run qemu-mipsel: No such file or directory" + packages},
      {{no_qemu}, true, 0, "hi\n", ""},
      {{"PATH=/nonexistent"}, true, 1, "",
       "vornc: cannot run spim: No such file or directory (install the Debian package spim)\n"},
      {{"VORN_RUNTIME=missing"}, false, 1, "",
       "vornc: cannot read the runtime missing/linux.s: No such file or directory (set "
       "VORN_RUNTIME to the runtime's folder)\n"},
      {{broken}, false, 1, "", "vornc: internal error: mipsel-linux-gnu-as rejected the program: "},
      {{broken}, true, 1, "", "vornc: spim stopped the program:\n"},
      {{"VORN_HEAP_LIMIT=12kB"}, false, 1, "", bad_limit + "268435456, not '12kB'\n"},
      {{"VORN_HEAP_LIMIT=268435457"}, true, 1, "", bad_limit + "268435456, not '268435457'\n"},
  };
  for (const EnvironmentRow& row : rows) {
    SCOPED_TRACE((row.settings.empty() ? "no settings" : row.settings[0]) +
                 (row.spim ? " in spim" : ""));
    std::vector<std::string> args = {"--run", "prog.vorn"};
    if (row.spim) args.insert(args.begin(), "--spim");
    RunResult result = vornc(row.settings, args, dir);
    EXPECT_EQ(row.status, result.status);
    EXPECT_EQ(row.out, result.out);
    EXPECT_EQ(row.err_prefix, result.err.substr(0, row.err_prefix.size()));
    if (row.err_prefix.empty()) {
      EXPECT_EQ("", result.err);
    }
  }
  EXPECT_EQ(std::vector<std::string>({"bin", "broken_runtime", "prog.vorn"}), folder_entries(dir));
}

// Constants up to 2147483647 compile, leading zeros aside; larger ones are reported where they
// stand and stop both the run and the assembly output, since the assembler would keep only
// some of their bits.
TEST(RunMode, RejectsIntegerConstantsNoIntHolds) {
  if (!fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  std::string dir = work_folder(
      "int_range",
      "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + 007)"
      ".out_int(4294967297)\n.out_int(2147483648).out_int(00000000000000000000001) }; };\n");
  const std::string expected_err =
      "prog.vorn:1:94: error: integer constant 4294967297 does not fit in an Int (at most "
      "2147483647)\n"
      "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + 007)"
      ".out_int(4294967297)\n" +
      std::string(93, ' ') + "^~~~~~~~~~\n"
      "prog.vorn:2:10: error: integer constant 2147483648 does not fit in an Int (at most "
      "2147483647)\n"
      ".out_int(2147483648).out_int(00000000000000000000001) }; };\n"
      "         ^~~~~~~~~~\n";
  RunResult run = vornc({}, {"--run", "prog.vorn"}, dir);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(expected_err, run.err);
  RunResult assembly = vornc({}, {"prog.vorn"}, dir);
  EXPECT_EQ(1, assembly.status);
  EXPECT_EQ(expected_err, assembly.err);
  EXPECT_FALSE(file_exists(dir + "/prog.s"));
  write_file(dir + "/prog.vorn",
             "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + "
             "007).out_int(00000000000000000000001) }; };\n");
  RunResult fits = vornc({}, {"--run", "prog.vorn"}, dir);
  EXPECT_EQ(0, fits.status) << fits.err;
  EXPECT_EQ("71", fits.out);
}

// A runtime error goes to the error stream after all the output, on a line of its own: with both
// streams into one pipe (2>&1) they come in order, on both engines.
TEST(RunMode, WritesARuntimeErrorAfterTheOutput) {
  if (!engines_available()) GTEST_SKIP() << "an engine is not installed";
  std::string dir = work_folder(
      "error_order",
      "class Main inherits IO { main() : Object { {\n"
      "  out_string(\"first\\n\"); out_string(\"unfinished\"); abort(); } }; };\n");
  for (const char* engine : {"", "--spim "}) {
    SCOPED_TRACE(engine);
    std::vector<std::string> argv = vornc_command({}, {});
    std::string command = "'" + argv.back() + "' " + engine + "--run prog.vorn 2>&1";
    argv.back() = "/bin/sh";
    argv.insert(argv.end(), {"-c", command});
    RunResult run = run_program(argv, dir);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("first\nunfinished\nprog.vorn:2: abort() called from class Main\n"
              "    at Main.main (prog.vorn:2)\n",
              run.out);
    EXPECT_EQ("", run.err);
  }
}

// Makes 1,500 objects of 30 attributes as garbage while it keeps a list of 20 nodes.
const char garbage_program[] =
    "class Pad { a : Int; b : Int; c : Int; d : Int; e : Int; f : Int; g : Int; h : Int;\n"
    "  i : Int; j : Int; k : Int; l : Int; m : Int; n : Int; o : Int; p : Int; q : Int;\n"
    "  r : Int; s : Int; t : Int; u : Int; v : Int; w : Int; x : Int; y : Int; z : Int;\n"
    "  aa : Int; bb : Int; cc : Int; dd : Int; };\n"
    "class Node { next : Node; link(n : Node) : Node { { next <- n; self; } }; };\n"
    "class Main inherits IO { main() : Object { let i : Int <- 0, l : Node in {\n"
    "  while i < 1500 loop { if i < 20 then l <- new Node.link(l) else new Pad fi; i <- i + 1; }\n"
    "  pool; out_int(i); } }; };\n";

// The memory managers behave the same on both engines: the same heap size, bytes allocated and
// collections with the collector (the default; -g says the same), with a collection at every
// allocation, and without the collector.
TEST(RunMode, HeapFiguresAreTheSameOnBothEngines) {
  if (!engines_available()) GTEST_SKIP() << "an engine is not installed";
  std::string dir = work_folder("heap_figures", garbage_program);
  std::string by_default;
  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{}, {"-g"}, {"-t"}, {"--no-gc"}}) {
    SCOPED_TRACE(flags.empty() ? "no flags" : flags[0]);
    std::vector<std::string> args = flags;
    args.insert(args.end(), {"--run", "prog.vorn"});
    RunResult fast = vornc({"VORN_HEAP_STATS=1"}, args, dir);
    args.insert(args.begin(), "--spim");
    RunResult spim = vornc({"VORN_HEAP_STATS=1"}, args, dir);
    EXPECT_EQ(0, fast.status);
    EXPECT_EQ("1500", fast.out);
    EXPECT_EQ(fast.out, spim.out);
    EXPECT_EQ(fast.err, spim.err);
    EXPECT_EQ("heap: ", fast.err.substr(0, 6));
    bool collects = flags.empty() || flags[0] != "--no-gc";
    EXPECT_EQ(collects, fast.err.find(", collections 0\n") == std::string::npos) << fast.err;
    if (flags.empty()) by_default = fast.err;
    if (!flags.empty() && flags[0] == "-g") {
      EXPECT_EQ(by_default, fast.err);
    }
  }
}

// A program whose output cannot be written stops with a message on the error stream; one whose
// reader went away ends quietly, as other programs do, with the status of SIGPIPE.
TEST(RunMode, ReportsAnOutputItCannotWriteAndStopsQuietlyOnAClosedPipe) {
  if (!engines_available()) GTEST_SKIP() << "an engine is not installed";
  std::string dir = work_folder("output", chatty_program);
  for (const char* engine : {"", "--spim "}) {
    SCOPED_TRACE(std::string("engine ") + engine);
    std::string vornc_run = "'" + program_path("vornc") + "' " + engine + "--run prog.vorn";
    RunResult full = run_program({"/bin/sh", "-c", vornc_run + " >/dev/full"}, dir);
    EXPECT_EQ(1, full.status);
    EXPECT_EQ("runtime error: cannot write the output\n", full.err);
    RunResult piped = run_program(
        {"/bin/bash", "-c", vornc_run + " | head -n 1; echo \"${PIPESTATUS[0]}\""}, dir);
    EXPECT_EQ("line\n141\n", piped.out);
    EXPECT_EQ("", piped.err);
  }
}

// A vornc started with its own TMPDIR, stdout a pipe; the test reads from it.
struct StartedRun {
  pid_t pid = -1;
  int out = -1;
};

StartedRun start_vornc(const std::vector<std::string>& argv, const std::string& dir,
                       const std::string& tmpdir) {
  int ends[2];
  EXPECT_EQ(0, pipe(ends));
  StartedRun run;
  run.pid = fork();
  if (run.pid == 0) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
    dup2(ends[1], 1);
    close(ends[0]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(ends[1]);
  run.out = ends[0];
  return run;
}

// Reads from fd until a newline arrives; returns what was read.
std::string read_line(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1) {
    line += c;
    if (c == '\n') break;
  }
  return line;
}

// The processes whose parent is pid.
std::vector<pid_t> children_of(pid_t pid) {
  std::vector<pid_t> children;
  for (const std::string& entry : folder_entries("/proc")) {
    if (entry.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + entry + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) continue;
    int ppid = 0;
    char state;
    if (std::sscanf(text.c_str() + close_paren + 1, " %c %d", &state, &ppid) == 2 && ppid == pid)
      children.push_back(std::stoi(entry));
  }
  return children;
}

// Whether process pid ends within a minute; the test process is their subreaper, so an engine
// left behind by vornc is its child and is reaped here. One that does not end is killed.
bool ends_soon(pid_t pid) {
  for (int i = 0; i < 600; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid || (kill(pid, 0) != 0 && errno == ESRCH))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

TEST(RunMode, StopsWithItsEngineWhenVorncAloneIsSignalled) {
  if (!engines_available()) GTEST_SKIP() << "an engine is not installed";
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::string dir = work_folder("signals", endless_program);
  std::string tmpdir = fresh_folder("run_mode_signals_tmp");
  for (bool spim : {false, true}) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
      SCOPED_TRACE(std::string(strsignal(signal_number)) + (spim ? " in spim" : ""));
      std::vector<std::string> args = {"--run", "prog.vorn"};
      if (spim) args.insert(args.begin(), "--spim");
      StartedRun run = start_vornc(vornc_command({}, args), dir, tmpdir);
      EXPECT_EQ("started\n", read_line(run.out));
      std::vector<pid_t> engines = children_of(run.pid);
      EXPECT_EQ(1u, engines.size());
      kill(run.pid, signal_number);
      int status;
      ASSERT_EQ(run.pid, waitpid(run.pid, &status, 0));
      if (signal_number == SIGKILL) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal_number);
      }
      for (pid_t engine : engines) EXPECT_TRUE(ends_soon(engine)) << "engine " << engine;
      close(run.out);
      EXPECT_EQ(std::vector<std::string>(), folder_entries(tmpdir));
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
