// Debugging compiled programs in gdb: batch sessions of gdb-multiarch against qemu-mipsel -g,
// checked by the lines gdb prints; the executables' code with and without the debugging
// information; and vornc --debug around gdb (its input, its faults, no process left behind).
//
// These tests mostly exercise gdb and qemu: they run in the plain build only.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
const bool under_sanitizers = true;
#else
const bool under_sanitizers = false;
#endif

// Why the tests of this file cannot run here, or "".
std::string missing_tools() {
  if (under_sanitizers) return "gdb sessions run in the plain build only";
  if (!fast_engine_available()) return "the fast engine is not installed";
  if (!command_available("gdb-multiarch")) return "gdb-multiarch is not installed";
  return "";
}

std::string fixture(const std::string& name) {
  return source_dir() + "/tests/debug/programs/" + name;
}

// A folder holding a copy of the fixture, so that the sources' names are relative to it.
std::string folder_with(const std::string& folder, const std::string& program) {
  std::string dir = fresh_folder(folder);
  write_file(dir + "/" + program, read_file(fixture(program)));
  return dir;
}

RunResult vornc(const std::vector<std::string>& args, const std::string& dir,
                const std::string& input = "") {
  std::vector<std::string> argv = {program_path("vornc")};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, dir, input);
}

// A local TCP port that was free a moment ago.
int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Runs the gdb commands in batch mode against the executable `program` of dir under
// qemu-mipsel -g, with `input` as the program's standard input; returns what gdb printed.
// The engine is ended when gdb is done.
std::string gdb_session(const std::string& dir, const std::string& program,
                        const std::string& commands, const std::string& input = "") {
  std::string port = std::to_string(free_port());
  write_file(dir + "/session.gdb", "set pagination off\ntarget remote 127.0.0.1:" + port + "\n" +
                                       commands);
  write_file(dir + "/input.txt", input);
  std::string input_path = dir + "/input.txt";
  FILE* in = std::fopen(input_path.c_str(), "r");
  FILE* out = std::fopen("/dev/null", "w");
  pid_t engine = start_program({"/usr/bin/env", "qemu-mipsel", "-g", port, "./" + program}, dir,
                               fileno(in), fileno(out), fileno(out));
  std::fclose(in);
  std::fclose(out);
  RunResult gdb = run_program(
      {"/usr/bin/env", "timeout", "60", "gdb-multiarch", "-q", "-batch", "-nx", "-x",
       "session.gdb", "./" + program},
      dir);
  kill(engine, SIGKILL);
  wait_program(engine);
  return gdb.out + gdb.err;
}

// The text with what changes from run to run (addresses, process numbers) made constant.
std::string steady(const std::string& text) {
  static const std::regex address("0x[0-9a-f]+"), process("process [0-9]+");
  return std::regex_replace(std::regex_replace(text, address, "0x?"), process, "process ?");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Expects every expected line among the lines of output, in this order.
void expect_lines_in_order(const std::string& output, const std::vector<std::string>& expected) {
  std::vector<std::string> lines = lines_of(steady(output));
  size_t at = 0;
  for (const std::string& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    EXPECT_LT(at, lines.size()) << "missing, or out of order: " << line << "\nin:\n" << output;
    if (at == lines.size()) return;
    ++at;
  }
}

struct Session {
  const char* name;
  const char* program;
  const char* commands;  // RUNTIME stands for the runtime's folder
  std::vector<std::string> expected;  // lines gdb prints, in order, addresses as 0x?
  std::vector<std::string> flags = {};  // vornc's, before --exe
};

const Session sessions[] = {
    {"BreakByLineAndMethodAndBacktraceARecursion", "shapes.vorn",
     "break shapes.vorn:32\nbreak Main.fact\ncontinue\nbt\ncontinue\ncontinue\ncontinue\nbt\n"
     "delete 2\ncontinue\ninfo locals\nprint nothing\nprint shape\nprint title\n",
     {"Breakpoint 1 at 0x?: file shapes.vorn, line 32.",
      "Breakpoint 2 at 0x?: file shapes.vorn, line 19.",
      "Breakpoint 2, Main.fact (n=3) at shapes.vorn:19",
      "19\t    if n = 0 then 1 else n * fact(n - 1) fi",
      "#0  Main.fact (n=3) at shapes.vorn:19",
      "#1  0x? in Main.main () at shapes.vorn:30",
      "Breakpoint 2, Main.fact (n=0) at shapes.vorn:19",
      "#0  Main.fact (n=0) at shapes.vorn:19",
      "#1  0x? in Main.fact (n=1) at shapes.vorn:19",
      "#2  0x? in Main.fact (n=2) at shapes.vorn:19",
      "#3  0x? in Main.fact (n=3) at shapes.vorn:19",
      "#4  0x? in Main.main () at shapes.vorn:30",
      "Breakpoint 1, Main.main () at shapes.vorn:32",
      "ok = true",
      "f = 6",
      "count = 6",
      "done = false",
      "title = 0x? \"debug\"",
      "shape = 0x?",
      "nothing = 0x?",
      "$1 = (struct Shape *) 0x?",
      "$2 = (struct Shape *) 0x?",
      "$3 = (String) 0x? \"debug\""}},
    {"BacktraceThroughACaseAndADispatch", "shapes.vorn",
     "break Square.area\ncontinue\nbt\nprint side\nprint name\nprint self\nfinish\nup\n"
     "print count\n",
     {"Breakpoint 1, Square.area () at shapes.vorn:8",
      "#0  Square.area () at shapes.vorn:8",
      "#1  0x? in Main.measure (s=0x?) at shapes.vorn:24",
      "#2  0x? in Main.main () at shapes.vorn:32",
      "$1 = 3",
      "$2 = (String) 0x? \"shape\"",
      "$3 = (struct Square *) 0x?",
      "Main.measure (s=0x?) at shapes.vorn:24",
      "#1  0x? in Main.main () at shapes.vorn:32",
      "$4 = 6"}},
    {"NextStepAndFinishGoByVornLines", "shapes.vorn",
     "break Main.main\ncontinue\nnext\nnext\nstep\nstep\nstep\nfinish\nnext\nnext\nnext\nnext\n"
     "continue\n",
     {"Breakpoint 1, Main.main () at shapes.vorn:30",
      "31\t      count <- count + f;",
      "32\t      count <- count + measure(shape);",
      "Main.measure (s=0x?) at shapes.vorn:23",
      "24\t      q : Square => q.area();",
      "Square.area () at shapes.vorn:8",
      "Main.measure (s=0x?) at shapes.vorn:24",
      "23\t    case s of",
      "Main.main () at shapes.vorn:32",
      "33\t      out_string(title.concat(\" \").concat(in_string()));",
      "34\t      out_int(count);",
      "[Inferior 1 (process ?) exited normally]"}},
    {"WatchesAnAttribute", "shapes.vorn",
     "break shapes.vorn:31\ncontinue\nwatch count\ncontinue\n",
     {"Breakpoint 1, Main.main () at shapes.vorn:31", "Watchpoint 2: count", "Old value = 0",
      "New value = 6"}},
    {"PrintsObjectsByTheirClassWithTheRuntimesPrinter", "shapes.vorn",
     "source RUNTIME/vorn-gdb.py\nbreak Main.measure\ncontinue\ninfo args\nprint nothing\n"
     "print self\n",
     {"Breakpoint 1, Main.measure (s=Square at 0x?) at shapes.vorn:23", "s = Square at 0x?",
      "$1 = void", "$2 = Main at 0x?"}},
    {"StopsWhereARuntimeErrorHappens", "failing.vorn",
     "break _error_stop\ncontinue\nbt\nup\ninfo args\ncontinue\n",
     {"Breakpoint 1, 0x? in _error_stop ()",
      "#0  0x? in _error_stop ()",
      "#1  0x? in Main.depth (n=0) at failing.vorn:4",
      "#2  0x? in Main.depth (n=1) at failing.vorn:4",
      "#3  0x? in Main.depth (n=2) at failing.vorn:4",
      "#4  0x? in Main.main () at failing.vorn:6",
      "4\t    if n = 0 then nothing.depth(0) else depth(n - 1) fi",
      "n = 0",
      "[Inferior 1 (process ?) exited with code 01]"}},
    {"OptimizedCodeKeepsItsLinesAndFrames", "shapes.vorn",
     "break shapes.vorn:32\nbreak Main.fact\ncontinue\ncontinue\ncontinue\ncontinue\nbt\n"
     "delete 2\ncontinue\ninfo locals\nnext\n",
     {"Breakpoint 2, Main.fact (n=0) at shapes.vorn:19",
      "#0  Main.fact (n=0) at shapes.vorn:19",
      "#1  0x? in Main.fact (n=1) at shapes.vorn:19",
      "#3  0x? in Main.fact (n=3) at shapes.vorn:19",
      "#4  0x? in Main.main () at shapes.vorn:30",
      "Breakpoint 1, Main.main () at shapes.vorn:32",
      "f = 6",
      "count = 6",
      "33\t      out_string(title.concat(\" \").concat(in_string()));"},
     {"-O"}},
    // The loops keep i, total and n in registers; gdb finds them there, and in their homes
    // after the loops.
    {"OptimizedLoopsShowTheirVariablesFromRegisters", "loops.vorn",
     "break loops.vorn:15\nbreak loops.vorn:5\ncontinue\ncontinue\ninfo locals\ndelete 1\n"
     "continue\ncontinue\nprint n\ndelete 2\nbreak loops.vorn:7\ncontinue\nprint n\nup\n"
     "info locals\n",
     {"Breakpoint 1, Main.main () at loops.vorn:15", "total = 1", "i = 2",
      "Breakpoint 2, Main.countdown (n=20) at loops.vorn:5",
      "Breakpoint 2, Main.countdown (n=13) at loops.vorn:5", "$1 = 13", "$2 = -1",
      "total = 55", "i = 5"},
     {"-O"}},
};

class GdbSession : public testing::TestWithParam<Session> {};

TEST_P(GdbSession, PrintsTheExpectedLines) {
  std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const Session& session = GetParam();
  std::string dir = folder_with(std::string("gdb_") + session.name, session.program);
  std::string program = session.program;
  std::string executable = program.substr(0, program.find('.'));
  std::vector<std::string> arguments = session.flags;
  arguments.insert(arguments.end(), {"--exe", session.program});
  RunResult made = vornc(arguments, dir);
  ASSERT_EQ(0, made.status) << made.err;
  std::string commands = std::regex_replace(std::string(session.commands), std::regex("RUNTIME"),
                                            source_dir() + "/runtime");
  std::string output = gdb_session(dir, executable, commands, "word\n");
  expect_lines_in_order(output, session.expected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GdbSession, testing::ValuesIn(sessions),
                         [](const testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

// The bytes of the executable's code.
std::string code_of(const std::string& dir, const std::string& executable) {
  RunResult dumped =
      run_program({"/usr/bin/env", "mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text",
                   executable, executable + ".text"},
                  dir);
  EXPECT_EQ(0, dumped.status) << dumped.err;
  return read_file(dir + "/" + executable + ".text");
}

// The information is in sections that are not loaded: the code is the very same, optimized or
// not, and so are the output, the error text and the status.
TEST(DebugInfo, LeavesTheCodeAndTheRunAsTheyWere) {
  std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  for (const char* program : {"shapes.vorn", "failing.vorn"}) {
    for (const char* level : {"", "-O"}) {
      SCOPED_TRACE(std::string(program) + " " + level);
      std::string dir = folder_with("debug_info_code", program);
      std::vector<std::string> with = {level, "--exe", "-o", "with", program};
      std::vector<std::string> without = {level, "--exe", "--no-debug-info", "-o", "without",
                                          program};
      if (*level == '\0') with.erase(with.begin()), without.erase(without.begin());
      ASSERT_EQ(0, vornc(with, dir).status);
      ASSERT_EQ(0, vornc(without, dir).status);
      std::string code_with = code_of(dir, "with"), code_without = code_of(dir, "without");
      EXPECT_FALSE(code_with.empty());
      EXPECT_TRUE(code_with == code_without) << "the code differs";
      RunResult run_with = run_program({"/usr/bin/env", "qemu-mipsel", "./with"}, dir, "word\n");
      RunResult run_without =
          run_program({"/usr/bin/env", "qemu-mipsel", "./without"}, dir, "word\n");
      EXPECT_EQ(run_without.out, run_with.out);
      EXPECT_EQ(run_without.err, run_with.err);
      EXPECT_EQ(run_without.status, run_with.status);
      RunResult sections = run_program(
          {"/usr/bin/env", "mipsel-linux-gnu-readelf", "-S", "with", "without"}, dir);
      EXPECT_NE(std::string::npos, sections.out.find(".debug_line"));
      EXPECT_NE(std::string::npos, sections.out.find(".debug_frame"));
      EXPECT_EQ(std::string::npos, sections.out.find(".eh_frame"));
    }
  }
}

// Whether a process whose environment holds `entry` is alive.
bool process_with_environment(const std::string& entry) {
  DIR* proc = opendir("/proc");
  bool found = false;
  while (dirent* e = proc != nullptr ? readdir(proc) : nullptr) {
    std::string pid = e->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string environment = read_file("/proc/" + pid + "/environ");
    for (size_t at = 0; at < environment.size() && !found;) {
      size_t end = environment.find('\0', at);
      if (end == std::string::npos) end = environment.size();
      found = environment.compare(at, end - at, entry) == 0;
      at = end + 1;
    }
  }
  if (proc != nullptr) closedir(proc);
  return found;
}

// vornc --debug with gdb's commands on its standard input: stopped at the start of Main.main,
// the program reads the --debug-input file; quitting gdb while the program still runs ends the
// engine, and nothing is left behind.
TEST(DebugMode, OpensGdbStoppedAtMainAndLeavesNothingBehind) {
  std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string dir = folder_with("debug_mode", "shapes.vorn");
  write_file(dir + "/typed.txt", "typed\n");
  std::string tag = "VORN_DEBUG_TEST=" + std::to_string(getpid());
  std::vector<std::string> vornc_debug = {"/usr/bin/env", tag, program_path("vornc"), "--debug"};
  std::vector<std::string> argv = vornc_debug;
  argv.insert(argv.end(), {"--debug-input", "typed.txt", "shapes.vorn"});
  RunResult finished = run_program(argv, dir, "info locals\ncontinue\n");
  EXPECT_EQ(0, finished.status) << finished.err;
  expect_lines_in_order(finished.out + finished.err,
                        {"Temporary breakpoint 1, Main.main () at shapes.vorn:30",
                         "30\t    let f : Int <- fact(3), ok : Bool <- true in {",
                         "self = Main at 0x?", "count = 0", "shape = Square at 0x?",
                         "nothing = void", "debug typed15",
                         "[Inferior 1 (process ?) exited normally]"});
  argv = vornc_debug;
  argv.push_back("shapes.vorn");
  RunResult quit = run_program(argv, dir, "quit\n");
  EXPECT_EQ(0, quit.status) << quit.err;
  EXPECT_EQ(std::string::npos, quit.out.find("debug 15"));
  EXPECT_FALSE(process_with_environment(tag));
  EXPECT_EQ((std::vector<std::string>{"shapes.vorn", "typed.txt"}), folder_entries(dir));
}

TEST(DebugMode, StartsNoDebuggerWhenItCannot) {
  std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string dir = fresh_folder("debug_mode_faults");
  write_file(dir + "/bad.vorn", "class Main { main() : Object { new Nowhere }; };\n");
  RunResult bad = vornc({"--debug", "bad.vorn"}, dir);
  EXPECT_EQ(1, bad.status);
  EXPECT_EQ("", bad.out);
  EXPECT_EQ(0u, bad.err.find("bad.vorn:1: 'new' used with undefined class Nowhere.\n")) << bad.err;
  write_file(dir + "/good.vorn", "class Main { main() : Object { 0 }; };\n");
  RunResult no_gdb =
      run_program({"/usr/bin/env", "PATH=" + dir, program_path("vornc"), "--debug", "good.vorn"},
                  dir);
  EXPECT_EQ(1, no_gdb.status);
  EXPECT_EQ("vornc: cannot run gdb-multiarch: not found (install the Debian package "
            "gdb-multiarch)\n",
            no_gdb.err);
  RunResult no_input = vornc({"--debug", "--debug-input", "absent.txt", "good.vorn"}, dir);
  EXPECT_EQ(1, no_input.status);
  EXPECT_EQ("vornc: cannot open absent.txt: No such file or directory\n", no_input.err);
}

// A terminal for a program under test: the controlling terminal of the child it starts.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && (grantpt(master_) != 0 || unlockpt(master_) != 0)) master_ = -1;
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ready() const { return master_ >= 0; }

  // Starts argv in dir with the terminal as its controlling terminal and standard streams.
  pid_t start(const std::vector<std::string>& argv, const std::string& dir) {
    std::string slave = ptsname(master_);
    pid_t pid = fork();
    if (pid != 0) return pid;
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    for (int stream = 0; stream < 3; ++stream) dup2(fd, stream);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (chdir(dir.c_str()) == 0) execv(args[0], args.data());
    _exit(127);
  }

  void type(const std::string& text) {
    ssize_t written = write(master_, text.data(), text.size());
    EXPECT_EQ(static_cast<ssize_t>(text.size()), written);
  }

  // Reads what the terminal shows until it holds `text`, for at most 20 seconds; whether it did.
  bool wait_for(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shown_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char block[4096];
      ssize_t n = read(master_, block, sizeof block);
      if (n <= 0) return false;
      shown_.append(block, static_cast<size_t>(n));
    }
    shown_.erase(0, shown_.find(text) + text.size());
    return true;
  }

 private:
  int master_ = -1;
  std::string shown_;
};

// At the terminal, Ctrl-C stops a program that computes without end, in gdb, and quitting gdb
// then ends the engine.
TEST(DebugMode, CtrlCStopsTheProgramInGdb) {
  std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  Terminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no terminal can be opened";
  std::string dir = fresh_folder("debug_mode_interrupt");
  write_file(dir + "/loop.vorn",
             "class Main {\n  n : Int <- 0;\n"
             "  main() : Object { while true loop n <- n + 1 pool };\n};\n");
  std::string tag = "VORN_DEBUG_TEST=interrupt" + std::to_string(getpid());
  pid_t vornc_pid = terminal.start(
      {"/usr/bin/env", tag, "TERM=dumb", program_path("vornc"), "--debug", "loop.vorn"}, dir);
  struct Reaper {  // ends vornc, and with it gdb and the engine, when the test stops early
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      wait_program(pid);
    }
  } reaper{vornc_pid};
  ASSERT_TRUE(terminal.wait_for("Temporary breakpoint 1, Main.main () at loop.vorn:3"));
  ASSERT_TRUE(terminal.wait_for("(gdb) "));
  terminal.type("continue\n");
  ASSERT_TRUE(terminal.wait_for("Continuing."));
  // As a person would, some time after: gdb prints "Continuing." before it waits for the
  // program, and a Ctrl-C before that aborts the command instead ("Quit").
  std::this_thread::sleep_for(std::chrono::seconds(1));
  terminal.type("\x03");
  EXPECT_TRUE(terminal.wait_for("Program received signal SIGINT, Interrupt."));
  EXPECT_TRUE(terminal.wait_for("(gdb) "));
  terminal.type("quit\n");
  EXPECT_TRUE(terminal.wait_for("(y or n)"));
  terminal.type("y\n");
  EXPECT_EQ(0, wait_program(vornc_pid));
  reaper.pid = 0;
  EXPECT_FALSE(process_with_environment(tag));
}

}  // namespace
