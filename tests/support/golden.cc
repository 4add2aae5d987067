// Shared test support: running the built programs and comparing with golden files.
#include "tests/support/golden.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace vorn_test {

// Both macros must be defined when this file is compiled; they are not defined here.
std::string source_dir() { return VORN_SOURCE_DIR; }
std::string binary_dir() { return VORN_BINARY_DIR; }
std::string program_path(const std::string& name) { return binary_dir() + "/" + name; }

// The file is read in binary mode so that golden comparisons see every byte. A file that cannot be
// opened yields an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file is truncated before writing, and a failed write is not reported.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string fresh_folder(const std::string& name) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::string owner;
  // A test that is running gives "Suite.Name". SetUpTestSuite has no current test, so the suite
  // name is used there. Outside both, the owner stays empty and no suffix is added.
  if (const testing::TestInfo* test = unit.current_test_info()) {
    owner = std::string(test->test_suite_name()) + "." + test->name();
  } else if (const testing::TestSuite* suite = unit.current_test_suite()) {
    owner = suite->name();
  }
  // Parameterized tests put '/' in their names, which would otherwise create nested folders. For
  // example, suite "P/S" and test "c" give tests/name-P_S.c.
  std::replace(owner.begin(), owner.end(), '/', '_');
  return emptied_folder(binary_dir() + "/tests/" + name + (owner.empty() ? "" : "-" + owner));
}

std::string emptied_folder(const std::string& dir) {
  // rm -rf runs as a child process from "/". mkdir's result is ignored, and the umask still
  // applies to 0777.
  run_program({"/bin/rm", "-rf", dir}, "/");
  mkdir(dir.c_str(), 0777);
  return dir;
}

std::vector<std::string> folder_entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  // The names are sorted so that results do not depend on the order readdir returns them in.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> directive_words(const std::string& text, const std::string& marker) {
  std::vector<std::string> words;
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return words;
  at += marker.size();
  // Only the first occurrence of marker is used. If it sits on the last line without a newline,
  // find returns npos and substr takes the rest of the text. For example, "-- @modes: fast slow\n"
  // gives {"fast", "slow"}.
  std::istringstream line(text.substr(at, text.find('\n', at) - at));
  for (std::string word; line >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> case_args(const std::string& base, std::vector<std::string> absent) {
  // An existing but empty .args file gives an empty list, not absent.
  if (!file_exists(base + ".args")) return absent;
  std::vector<std::string> words;
  std::istringstream text(read_file(base + ".args"));
  for (std::string word; text >> word;) words.push_back(word);
  return words;
}

namespace {

// A scratch file that is removed when the object goes away.
class TempFile {
 public:
  TempFile() {
    // mkstemp fills in the XXXXXX of name in place, so path_ is copied only after the call.
    char name[] = "/tmp/vorn_test_XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

pid_t start_program(const std::vector<std::string>& argv, const std::string& cwd, int in, int out,
                    int err, long file_size_limit) {
  // Flushing every stdio stream before fork keeps buffered output from being written a second time
  // by the child.
  std::fflush(nullptr);
  pid_t pid = fork();
  // The parent returns here, and so does a failed fork, which returns -1.
  if (pid != 0) return pid;
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (file_size_limit >= 0) {
    rlimit limit = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (chdir(cwd.c_str()) != 0) _exit(127);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // execv does not search PATH, so argv[0] must be a path. _exit keeps the child from running the
  // parent's exit handlers.
  execv(args[0], args.data());
  _exit(127);
}

int wait_program(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  // For example, a program killed by signal 11 gives 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<FailingOutput> failing_outputs() {
  return {{"full device", "No space left on device"}, {"closed pipe", "Broken pipe"}};
}

int open_failing_output(const FailingOutput& output) {
  // Any reason other than the full device gives a pipe whose read end is already closed. A write
  // to it raises SIGPIPE, or fails with EPIPE when that signal is ignored.
  if (output.reason == "No space left on device") return open("/dev/full", O_WRONLY);
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  return ends[1];
}

RunResult run_writing_to(const std::vector<std::string>& argv, int out, const std::string& dir) {
  // The error stream goes to dir/err.txt, which is read back and removed afterwards. Standard
  // input is /dev/null, and out stays open for the caller to close.
  std::string err_path = dir + "/err.txt";
  int in = open("/dev/null", O_RDONLY);
  int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  RunResult result;
  result.status = wait_program(start_program(argv, dir, in, out, err));
  close(in);
  close(err);
  result.err = read_file(err_path);
  unlink(err_path.c_str());
  return result;
}

RunResult run_program(const std::vector<std::string>& argv, const std::string& cwd,
                      const std::string& input) {
  TempFile in, out, err;
  write_file(in.path(), input);
  // A separate read-only descriptor on the input file gives the child its own offset, starting at
  // byte 0.
  int input_fd = open(in.path().c_str(), O_RDONLY);
  RunResult result;
  result.status = wait_program(start_program(argv, cwd, input_fd, out.fd(), err.fd()));
  close(input_fd);
  // When the child could not be waited for, out and err stay empty.
  if (result.status < 0) return result;
  result.out = read_file(out.path());
  result.err = read_file(err.path());
  return result;
}

bool command_available(const std::string& name) {
  // status is 0 only when the shell's command -v finds name.
  return run_program({"/bin/sh", "-c", "command -v " + name}, "/").status == 0;
}

bool fast_engine_available() {
  return command_available("qemu-mipsel") && command_available("mipsel-linux-gnu-as") &&
         command_available("mipsel-linux-gnu-ld");
}

std::vector<std::string> list_cases(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // A name that is only the suffix is skipped. For example, with ".vorn", "a.vorn" gives "a" but
    // ".vorn" gives nothing.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name.substr(0, name.size() - suffix.size()));
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string test_name(const std::string& case_name) {
  std::string name = case_name;
  // For example, "while-loop.v2" becomes "while_loop_v2".
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

bool update_mode() {
  const char* v = std::getenv("VORN_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

void expect_golden_text(const std::string& path, const std::string& actual) {
  if (update_mode()) {
    // An empty result removes the golden instead of writing it, matching the rule that an absent
    // file reads as empty.
    if (actual.empty())
      std::remove(path.c_str());
    else
      write_file(path, actual);
    return;
  }
  std::string expected = file_exists(path) ? read_file(path) : "";
  EXPECT_EQ(expected, actual) << "golden file: " << path;
}

void expect_golden_run(const std::string& base, const RunResult& result) {
  expect_golden_text(base + ".out", result.out);
  expect_golden_text(base + ".err", result.err);
  // Status 0 gives an empty text, so no .status file is kept. Status 1 gives "1\n".
  expect_golden_text(base + ".status", result.status == 0 ? "" : std::to_string(result.status) + "\n");
}

}  // namespace vorn_test
