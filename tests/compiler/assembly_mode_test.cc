// vornc's default mode: where the assembly goes, and that a failed compilation writes nothing.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// A valid program that prints through out_string. describe() recognises it by content, and every
// test checks that prog.vorn still holds exactly this text afterwards, so an input that got
// overwritten shows up.
const char good_program[] = "class Main inherits IO { main() : Object { out_string(\"hi\") }; };\n";
// Refers to a class that no program defines, so vornc rejects it; the tests expect status 1 and no
// output written from it.
const char bad_program[] = "class Main { main() : Object { new Nowhere }; };\n";

// Each test passes its own name, so its folder_entries checks see only the files that test and its
// vornc runs made.
std::string work_folder(const std::string& name) { return fresh_folder("assembly_mode_" + name); }

// Runs the built vornc with args after its own path; relative names in args resolve against cwd.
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
  // rfind(text, 0) == 0 is a starts-with test: the assembly opens with its data section.
  EXPECT_EQ(0, to_stdout.out.rfind("\t.data\n", 0));
  RunResult to_file = vornc({"prog.vorn"}, dir);
  EXPECT_EQ(0, to_file.status);
  EXPECT_EQ("", to_file.out + to_file.err);
  // With no -o, the output goes to prog.vorn's name with the extension replaced, and it holds byte
  // for byte what "-o -" printed.
  EXPECT_EQ(to_stdout.out, read_file(dir + "/prog.s"));
  // Only the input and the output remain: no pending or temporary file is left beside them.
  EXPECT_EQ((std::vector<std::string>{"prog.s", "prog.vorn"}), folder_entries(dir));
}

// Where the address space is limited, the string tables' name region is smaller, or missing, and
// the types of the tree are kept another way: the dumps and the assembly stay the same.
TEST(AssemblyMode, LimitedAddressSpaceChangesNoOutput) {
#if defined(__SANITIZE_ADDRESS__)
  // Skipped under the sanitizer because its shadow memory cannot fit under these ulimit values.
  GTEST_SKIP() << "AddressSanitizer needs more address space than any limit leaves";
#else
  std::string program = source_dir() + "/examples/shapes.vorn";
  // Each mode runs once without a limit as the reference, then under each limit, and the output
  // must match the reference exactly.
  for (const char* mode : {"--semant", "-g"}) {
    RunResult free_run = vornc({mode, "-o", "-", program}, binary_dir());
    ASSERT_EQ(0, free_run.status) << free_run.err;
    for (const char* kib : {"800000", "200000"}) {  // a 32 MiB region; none
      // ulimit -v takes KiB and binds the shell's child; exec makes the status vornc's own rather
      // than the shell's. The paths are single-quoted for the shell.
      std::string command = std::string("ulimit -v ") + kib + " && exec '" +
                            program_path("vornc") + "' " + mode + " -o - '" + program + "'";
      RunResult limited = run_program({"/bin/sh", "-c", command}, binary_dir());
      EXPECT_EQ(0, limited.status) << mode << " " << kib << ": " << limited.err;
      // EXPECT_TRUE on == rather than EXPECT_EQ keeps a mismatch from printing both large dumps in
      // full.
      EXPECT_TRUE(limited.out == free_run.out) << mode << " " << kib;
    }
  }
#endif
}

// A compilation that runs out of memory says so, with status 1, and leaves the output alone.
TEST(AssemblyMode, OutOfMemoryIsReportedAndWritesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than any limit leaves";
#else
  std::string dir = work_folder("out_of_memory");
  std::string program;
  // 3000 similar classes give a source large enough that compiling it cannot fit in the 6000 KiB
  // limit used below.
  for (int i = 0; i < 3000; ++i) {
    std::string n = std::to_string(i);
    program += "class C" + n + " { a" + n + " : Int <- " + n +
               "; f(x : Int) : Int { let y : Int <- x * 2 in { a" + n + " <- y + a" + n +
               "; if y < 10 then y else y - 1 fi; } }; };\n";
  }
  program += good_program;
  write_file(dir + "/big.vorn", program);
  write_file(dir + "/hello.vorn", good_program);
  // A stale big.s stands in for an earlier output: a compilation that fails must leave it as it
  // was.
  write_file(dir + "/big.s", "kept\n");
  auto limited = [&](const char* file) {
    // file is spliced in unquoted, so "-o - hello.vorn" reaches vornc as three words.
    std::string command = "ulimit -v 6000 && exec '" + program_path("vornc") + "' " + file;
    return run_program({"/bin/sh", "-c", command}, dir);
  };
  // If even the small program cannot compile under the limit, the limit is below what vornc needs
  // just to start here, so the test skips rather than fails.
  if (limited("-o - hello.vorn").status != 0) GTEST_SKIP() << "vornc needs more to start here";
  RunResult big = limited("big.vorn");
  EXPECT_EQ(1, big.status);
  EXPECT_EQ("vornc: out of memory\n", big.err);
  EXPECT_EQ("kept\n", read_file(dir + "/big.s"));
  // No partial output or pending file is left behind.
  EXPECT_EQ((std::vector<std::string>{"big.s", "big.vorn", "hello.vorn"}), folder_entries(dir));
#endif
}

TEST(AssemblyMode, WritesTheNamedFileWithOrdinaryPermissions) {
  std::string dir = work_folder("named");
  write_file(dir + "/prog.vorn", good_program);
  write_file(dir + "/old.s", "an earlier output\n");
  // Replacing an existing file through -o must still leave it readable by owner and group.
  RunResult r = vornc({"-o", "old.s", "prog.vorn"}, dir);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0, read_file(dir + "/old.s").rfind("\t.data\n", 0));
  struct stat info;
  ASSERT_EQ(0, stat((dir + "/old.s").c_str(), &info));
  EXPECT_NE(0u, info.st_mode & S_IRUSR);
  EXPECT_NE(0u, info.st_mode & S_IRGRP);
  EXPECT_EQ((std::vector<std::string>{"old.s", "prog.vorn"}), folder_entries(dir));
}

// /dev/stdout and /dev/fd/N name vornc's own descriptors: written directly, whatever they are
// open on (here a file of the test's), and never replaced.
TEST(AssemblyMode, WritesItsOwnDescriptorsDirectly) {
  std::string dir = work_folder("descriptors");
  write_file(dir + "/prog.vorn", good_program);
  std::string assembly = vornc({"-o", "-", "prog.vorn"}, dir).out;
  RunResult to_stdout = vornc({"-o", "/dev/stdout", "prog.vorn"}, dir);
  EXPECT_EQ(0, to_stdout.status);
  EXPECT_EQ(assembly, to_stdout.out);
  // /dev/fd/2 is vornc's standard error, which run_program captures separately, so the assembly
  // arrives in r.err.
  RunResult to_fd = vornc({"-o", "/dev/fd/2", "prog.vorn"}, dir);
  EXPECT_EQ(0, to_fd.status);
  EXPECT_EQ(assembly, to_fd.err);
  // Writing to a descriptor creates nothing in the folder.
  EXPECT_EQ((std::vector<std::string>{"prog.vorn"}), folder_entries(dir));
}

TEST(AssemblyMode, FailedCompilationLeavesTheOutputAlone) {
  std::string dir = work_folder("failed");
  write_file(dir + "/bad.vorn", bad_program);
  write_file(dir + "/keep.s", "an earlier output\n");
  // The named output, the default name (bad.s), and standard output are each tried, and none
  // receives anything.
  RunResult r = vornc({"-o", "keep.s", "bad.vorn"}, dir);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("an earlier output\n", read_file(dir + "/keep.s"));
  RunResult defaulted = vornc({"bad.vorn"}, dir);
  EXPECT_EQ(1, defaulted.status);
  RunResult to_stdout = vornc({"-o", "-", "bad.vorn"}, dir);
  EXPECT_EQ(1, to_stdout.status);
  EXPECT_EQ("", to_stdout.out);
  // bad.s from the defaulted run must not exist.
  EXPECT_EQ((std::vector<std::string>{"bad.vorn", "keep.s"}), folder_entries(dir));
}

TEST(AssemblyMode, ReportsAnOutputThatCannotBeWritten) {
  std::string dir = work_folder("unwritable");
  write_file(dir + "/prog.vorn", good_program);
  RunResult r = vornc({"-o", "missing/prog.s", "prog.vorn"}, dir);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("vornc: cannot write missing/prog.s: No such file or directory\n", r.err);
  // A folder named as the output must be refused with the system's own message.
  mkdir((dir + "/taken").c_str(), 0777);
  RunResult onto_folder = vornc({"-o", "taken", "prog.vorn"}, dir);
  EXPECT_EQ(1, onto_folder.status);
  EXPECT_EQ("vornc: cannot write taken: Is a directory\n", onto_folder.err);
  EXPECT_EQ((std::vector<std::string>{"prog.vorn", "taken"}), folder_entries(dir));
}

// What the name `path` designates, in words: "missing", "folder", "fifo", "device 1,3",
// "link to {text}: {what the link names}" ("link" for a link that a link names), or for a
// regular file "assembly" when it holds `assembly`, "the program" for good_program, or else its
// contents in quotes.
std::string describe(const std::string& path, const std::string& assembly, bool outer = true) {
  // lstat rather than stat, so a symbolic link is seen as a link and not as what it names.
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "missing";
  // A link reached through another link is not followed again. This ends the recursion for a link
  // to itself: the outer call follows once, and the inner one returns "link".
  if (S_ISLNK(info.st_mode) && !outer) return "link";
  if (S_ISLNK(info.st_mode)) {
    char text[4096];
    // readlink neither null-terminates nor signals truncation, so only the size it returns is
    // used; a failure gives an empty target.
    ssize_t size = readlink(path.c_str(), text, sizeof text);
    std::string target(text, size < 0 ? 0 : static_cast<size_t>(size));
    // A relative target resolves from the link's own folder: for d/sub/out.s pointing to
    // ../target.s, the lookup is d/sub/../target.s.
    std::string folder = path.substr(0, path.rfind('/'));
    return "link to " + target + ": " + describe(folder + "/" + target, assembly, false);
  }
  if (S_ISDIR(info.st_mode)) return "folder";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISCHR(info.st_mode))
    return "device " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
  std::string text = read_file(path);
  if (text == assembly) return "assembly";
  return text == good_program ? "the program" : "'" + text + "'";
}

// Reads what the pipe holds now.
std::string drain_pipe(int fd) {
  std::string text;
  char block[4096];
  // Stops when read returns 0 (every writer has closed) or -1 (the descriptor is non-blocking and
  // the pipe is empty), so it returns what is buffered now without waiting.
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) text.append(block, n);
  return text;
}

// One row per kind of thing OUT can be before vornc runs, with the expected status, error text and
// final state.
struct OutKindRow {
  const char* name;
  std::function<void(const std::string& dir)> make;  // makes OUT in the folder of prog.vorn
  std::vector<std::string> args;                     // vornc's arguments, run in that folder
  int status;
  std::string err;
  std::string out;     // the name OUT
  std::string became;  // what OUT is afterwards, as describe() says it
  std::vector<std::string> entries;  // the folder's entries afterwards: no file is left behind
};

void write_old(const std::string& path) { write_file(path, "old\n"); }
// The target is stored as given, so a relative target resolves from the link's folder. A failing
// symlink is not reported here; the describe check catches it instead.
void link_to(const std::string& target, const std::string& link) { symlink(target.c_str(), link.c_str()); }
// Creating device nodes with mknod needs privilege, so rows that make devices depend on this.
bool running_as_root() { return geteuid() == 0; }

// Every kind of OUT is written the way its kind calls for, an input is never written, and no
// pending file is left in any case. The FIFO row reads the assembly from the FIFO.
TEST(AssemblyMode, WritesEachKindOfOutputItsOwnWay) {
  // The reference assembly comes from a folder of its own, so it does not depend on any row's
  // setup.
  std::string assembly = vornc({"-o", "-", "prog.vorn"}, [] {
    std::string dir = work_folder("kinds_reference");
    write_file(dir + "/prog.vorn", good_program);
    return dir;
  }()).out;
  ASSERT_EQ(0, assembly.rfind("\t.data\n", 0));
  // The message when OUT and an input are the same file. Rows that name OUT by another spelling
  // carry their own text instead.
  const std::string same_file = "vornc: output file out.s is also an input file\n";
  const OutKindRow rows[] = {
      {"regular", [](const std::string& d) { write_old(d + "/out.s"); }, {"-o", "out.s", "prog.vorn"},
       0, "", "out.s", "assembly", {"out.s", "prog.vorn"}},
      {"missing", [](const std::string&) {}, {"-o", "out.s", "prog.vorn"}, 0, "", "out.s",
       "assembly", {"out.s", "prog.vorn"}},
      {"default name", [](const std::string&) {}, {"prog.vorn"}, 0, "", "prog.s", "assembly",
       {"prog.s", "prog.vorn"}},
      {"link to a regular file",
       [](const std::string& d) { write_old(d + "/target.s"); link_to("target.s", d + "/out.s"); },
       {"-o", "out.s", "prog.vorn"}, 0, "", "out.s", "link to target.s: assembly",
       {"out.s", "prog.vorn", "target.s"}},
      {"dangling link", [](const std::string& d) { link_to("target.s", d + "/out.s"); },
       {"-o", "out.s", "prog.vorn"}, 0, "", "out.s", "link to target.s: assembly",
       {"out.s", "prog.vorn", "target.s"}},
      {"relative link in another folder",
       [](const std::string& d) {
         mkdir((d + "/sub").c_str(), 0777);
         link_to("../target.s", d + "/sub/out.s");
         write_old(d + "/target.s");
       },
       {"-o", "sub/out.s", "prog.vorn"}, 0, "", "sub/out.s", "link to ../target.s: assembly",
       {"prog.vorn", "sub", "target.s"}},
      {"fifo with a reader", [](const std::string& d) { mkfifo((d + "/out.s").c_str(), 0666); },
       {"-o", "out.s", "prog.vorn"}, 0, "", "out.s", "fifo", {"out.s", "prog.vorn"}},
      {"device", [](const std::string& d) { mknod((d + "/out.s").c_str(), S_IFCHR | 0666, makedev(1, 3)); },
       {"-o", "out.s", "prog.vorn"}, 0, "", "out.s", "device 1,3", {"out.s", "prog.vorn"}},
      {"full device",
       [](const std::string& d) { mknod((d + "/out.s").c_str(), S_IFCHR | 0666, makedev(1, 7)); },
       {"-o", "out.s", "prog.vorn"}, 1, "vornc: cannot write out.s: No space left on device\n",
       "out.s", "device 1,7", {"out.s", "prog.vorn"}},
      {"folder", [](const std::string& d) { mkdir((d + "/out.s").c_str(), 0777); },
       {"-o", "out.s", "prog.vorn"}, 1, "vornc: cannot write out.s: Is a directory\n", "out.s",
       "folder", {"out.s", "prog.vorn"}},
      {"link to a folder",
       [](const std::string& d) { mkdir((d + "/sub").c_str(), 0777); link_to("sub", d + "/out.s"); },
       {"-o", "out.s", "prog.vorn"}, 1, "vornc: cannot write out.s: Is a directory\n", "out.s",
       "link to sub: folder", {"out.s", "prog.vorn", "sub"}},
      {"link to itself", [](const std::string& d) { link_to("out.s", d + "/out.s"); },
       {"-o", "out.s", "prog.vorn"}, 1,
       "vornc: cannot write out.s: Too many levels of symbolic links\n", "out.s",
       "link to out.s: link", {"out.s", "prog.vorn"}},
      {"the input by another spelling", [](const std::string&) {},
       {"-o", "./prog.vorn", "prog.vorn"}, 1,
       "vornc: output file ./prog.vorn is also an input file\n", "prog.vorn", "the program",
       {"prog.vorn"}},
      {"a hard link to the input",
       [](const std::string& d) { link((d + "/prog.vorn").c_str(), (d + "/out.s").c_str()); },
       {"-o", "out.s", "prog.vorn"}, 1, same_file, "out.s", "the program", {"out.s", "prog.vorn"}},
      {"a symbolic link to the input", [](const std::string& d) { link_to("prog.vorn", d + "/out.s"); },
       {"-o", "out.s", "prog.vorn"}, 1, same_file, "out.s", "link to prog.vorn: the program",
       {"out.s", "prog.vorn"}},
      {"the second input",
       [](const std::string& d) { write_file(d + "/out.s", good_program); },
       {"-o", "out.s", "prog.vorn", "out.s"}, 1, same_file, "out.s", "the program",
       {"out.s", "prog.vorn"}},
      {"an input that does not exist", [](const std::string&) {}, {"-o", "out.s", "out.s"}, 1,
       same_file, "out.s", "missing", {"prog.vorn"}},
      {"the default name of an input named .s",
       [](const std::string& d) { write_file(d + "/prog.s", good_program); }, {"prog.s"}, 1,
       "vornc: output file prog.s is also an input file\n", "prog.s", "the program",
       {"prog.s", "prog.vorn"}},
  };
  // number gives each row a fresh folder, so what one row leaves cannot affect the next.
  int number = 0;
  for (const OutKindRow& row : rows) {
    SCOPED_TRACE(row.name);
    bool makes_a_device = std::string(row.name).find("device") != std::string::npos;
    // Without root, mknod would fail and the row would test nothing, so device rows are skipped.
    if (makes_a_device && !running_as_root()) continue;
    std::string dir = work_folder("kind_" + std::to_string(number++));
    write_file(dir + "/prog.vorn", good_program);
    row.make(dir);
    int reader = -1;
    // vornc's open of a FIFO for writing needs a reader to exist. The test opens the read end
    // first, non-blocking so its own open does not wait for a writer.
    if (describe(dir + "/" + row.out, assembly) == "fifo")
      reader = open((dir + "/" + row.out).c_str(), O_RDONLY | O_NONBLOCK);
    RunResult r = vornc(row.args, dir);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.err, r.err);
    // In every row, standard output stays empty: the assembly only ever goes to OUT.
    EXPECT_EQ("", r.out);
    // The input is never written, not even in the rows where OUT names it.
    EXPECT_EQ(good_program, read_file(dir + "/prog.vorn"));
    EXPECT_EQ(row.became, describe(dir + "/" + row.out, assembly));
    if (reader >= 0) {
      // Read after vornc has exited, so the pipe holds the whole assembly and read then returns 0.
      EXPECT_EQ(assembly, drain_pipe(reader));
      close(reader);
    }
    EXPECT_EQ(row.entries, folder_entries(dir));
  }
}

// A valid program of `classes` classes of a few methods each, about 145 bytes of source and
// 2.3 KB of assembly per class.
std::string large_program(int classes) {
  std::string text;
  for (int i = 0; i < classes; i++) {
    std::string n = std::to_string(i);
    text += "class C" + n + " inherits IO {\n  a : Int <- " + n +
            ";\n  f(x : Int) : Int { if x < a then x + a * 2 else f(x - 1) fi };\n"
            "  g() : Object { out_int(f(a)) };\n};\n";
  }
  // Main creates a C1, so classes must be at least 2 for the program to be valid.
  return text + "class Main { main() : Object { (new C1).g() }; };\n";
}

// Whether process pid has a file of folder dir open other than `source`: its output, once it
// has opened one.
bool writes_in(pid_t pid, const std::string& dir, const std::string& source) {
  // Each entry of /proc/PID/fd is a link whose text is the absolute path of the open file. "." and
  // ".." fail readlink, leave an empty target, and never match.
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(fds.c_str());
  // The process has already ended, or its fd table cannot be read.
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    char text[4096];
    ssize_t size = readlink((fds + "/" + e->d_name).c_str(), text, sizeof text);
    std::string target(text, size < 0 ? 0 : static_cast<size_t>(size));
    // A prefix match, so dir has to be spelled as the kernel spells the path. The source file is
    // left out because vornc opens it to read.
    if (target.rfind(dir + "/", 0) == 0 && target != dir + "/" + source) found = true;
  }
  closedir(d);
  return found;
}

// Waits until pid writes in dir, then sends it `signal`. False when pid ended first.
bool signal_mid_write(pid_t pid, const std::string& dir, int signal) {
  for (;;) {
    // Polls every 500 µs, so the signal lands after the output is open but, with a large program,
    // before the write finishes.
    if (writes_in(pid, dir, "prog.vorn")) return kill(pid, signal) == 0;
    int status;
    // A nonzero result means the child has ended or cannot be waited for. Either way no signal was
    // sent mid-write.
    if (waitpid(pid, &status, WNOHANG) != 0) return false;
    usleep(500);
  }
}

// One way vornc is made to end: either a signal sent to it, or a file-size limit that makes the
// kernel raise SIGXFSZ.
struct SignalRow {
  const char* name;
  int signal;            // sent once the output is open; 0: none
  long file_size_limit;  // RLIMIT_FSIZE of vornc; -1: none
  int status;
};

// However vornc ends while it writes a large assembly, the earlier output stays whole and no
// pending file is left beside it.
TEST(AssemblyMode, LeavesNoFileBehindWhenEndedMidWrite) {
  std::string dir = work_folder("signals");
  rlimit no_core = {0, 0};
  // SIGXFSZ's default action dumps core, and a core file would show up in the folder_entries
  // check.
  setrlimit(RLIMIT_CORE, &no_core);  // SIGXFSZ would dump one
  // 6000 classes at about 2.3 KB each make roughly 13.8 MB of assembly. That is far past the 1 MiB
  // limit below, and long enough to write that the poll can catch it.
  write_file(dir + "/prog.vorn", large_program(6000));
  const SignalRow rows[] = {
      {"SIGINT", SIGINT, -1, 128 + SIGINT},    {"SIGTERM", SIGTERM, -1, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, -1, 128 + SIGHUP},    {"SIGKILL", SIGKILL, -1, 128 + SIGKILL},
      {"SIGXFSZ", 0, 1 << 20, 128 + SIGXFSZ},
  };
  for (const SignalRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Restored before each row, so each row checks its own run against the same earlier output.
    write_file(dir + "/out.s", "an earlier output\n");
    // /dev/null stands in for vornc's streams, so nothing it prints needs reading while the test
    // waits on it.
    int none = open("/dev/null", O_RDWR);
    pid_t pid = start_program({program_path("vornc"), "-o", "out.s", "prog.vorn"}, dir, none,
                              none, none, row.file_size_limit);
    close(none);
    if (row.signal != 0) {
      EXPECT_TRUE(signal_mid_write(pid, dir, row.signal));
    }
    EXPECT_EQ(row.status, wait_program(pid));
    EXPECT_EQ("an earlier output\n", read_file(dir + "/out.s"));
    // Neither the signal nor the limit may leave a partial or pending file beside out.s.
    EXPECT_EQ((std::vector<std::string>{"out.s", "prog.vorn"}), folder_entries(dir));
  }
}

}  // namespace
