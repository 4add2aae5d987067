// Shared test support: running the built programs and comparing their output with golden files.
//
// A golden case is a source fixture `name.vorn` beside `name.out` (standard output), `name.err`
// (error stream) and `name.status` (exit status). A missing `.out` or `.err` means empty, a
// missing `.status` means 0. With VORN_UPDATE_GOLDEN=1 in the environment the expectations are
// rewritten from the actual results instead of compared; review the diff before committing.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vorn_test {

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal number when killed by a signal
};

// Root of the source tree and of the build tree.
std::string source_dir();
std::string binary_dir();

// The built program `name` (for example "lexer" or "vornc") in the build tree.
std::string program_path(const std::string& name);

// Runs argv (argv[0] is a path) in directory cwd with `input` on standard input; captures both
// output streams and the exit status. Never throws; a program that cannot start gives status 127.
RunResult run_program(const std::vector<std::string>& argv, const std::string& cwd,
                      const std::string& input = "");

// Whether the program `name` is found on the PATH.
bool command_available(const std::string& name);

// Whether the tools of the fast engine (qemu-mipsel and the MIPS binutils) are installed.
bool fast_engine_available();

// Starts argv (argv[0] is a path) in directory cwd with the descriptors in, out and err as its
// standard input, output and error stream, and, when file_size_limit >= 0, that limit in bytes
// on the files it writes (RLIMIT_FSIZE). Returns its pid; a program that cannot start ends with
// status 127.
pid_t start_program(const std::vector<std::string>& argv, const std::string& cwd, int in, int out,
                    int err, long file_size_limit = -1);
// Waits for the program pid; returns its exit status, or 128 + the number of the signal that
// ended it, or -1 when there is no such child.
int wait_program(pid_t pid);

// A standard output that refuses every write, and the reason that a failed write gives.
struct FailingOutput {
  const char* name;    // "full device" (/dev/full) or "closed pipe" (a pipe whose reader is gone)
  std::string reason;  // "No space left on device" or "Broken pipe"
};
// Both kinds.
std::vector<FailingOutput> failing_outputs();
// A descriptor for a new output of that kind, or -1.
int open_failing_output(const FailingOutput& output);
// Runs argv (argv[0] is a path) in dir with out as its standard output and an empty input; its
// exit status and its error stream.
RunResult run_writing_to(const std::vector<std::string>& argv, int out, const std::string& dir);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);

// A fresh, empty folder under the build tree's tests/ folder, named after `name` and the running
// test (or test suite), so that tests run side by side never share one; returns its path.
std::string fresh_folder(const std::string& name);
// Empties the folder `dir`, making it when missing; returns `dir`.
std::string emptied_folder(const std::string& dir);
// The sorted names of the entries of dir, without "." and "..".
std::vector<std::string> folder_entries(const std::string& dir);

// The words of the case file base + ".args" (file names and options of a case's command line),
// or `absent` when the case has no such file.
std::vector<std::string> case_args(const std::string& base, std::vector<std::string> absent);

// The words that follow `marker` (for example "-- @modes:") up to the end of its line in text,
// split at blanks; empty when text does not hold the marker. Fixtures steer their runs so.
std::vector<std::string> directive_words(const std::string& text, const std::string& marker);

// The members of `all` (records with a `name`) that `names` lists, in the order of `all`; all of
// them when `names` is empty. Fixtures choose the modes they run in so.
template <class Named>
std::vector<Named> chosen_by_name(const std::vector<Named>& all,
                                  const std::vector<std::string>& names) {
  if (names.empty()) return all;
  std::vector<Named> chosen;
  for (const Named& member : all)
    for (const std::string& name : names)
      if (member.name == name) chosen.push_back(member);
  return chosen;
}

// Sorted names of the files in dir whose names end in suffix, without the suffix.
std::vector<std::string> list_cases(const std::string& dir, const std::string& suffix);

// A gtest-safe name for a case (letters, digits and underscores).
std::string test_name(const std::string& case_name);

bool update_mode();

// Expects `actual` to equal the contents of path (an absent file counts as empty). In update
// mode writes `actual` there instead, removing the file when `actual` is empty.
void expect_golden_text(const std::string& path, const std::string& actual);

// Checks a run against base + ".out", ".err" and ".status" as described above.
void expect_golden_run(const std::string& base, const RunResult& result);

}  // namespace vorn_test
