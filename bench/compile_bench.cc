// The phases of one compilation, timed apart: parsing, analysis and code generation of the files
// named on the command line, as vornc compiles them, in one process.
//
// The assembly streams through a buffer of this program's own to a file descriptor (by default
// /dev/null, opened for writing; `-o FILE` writes FILE), so the figures show what the generator
// costs without an in-memory copy of its output. One line on standard output:
//
//   parse S semant S cgen S total S source B assembly B peak_kib K after_parse_kib K
//   after_semant_kib K parse_cpu S semant_cpu S cgen_cpu S total_cpu S
//
// wall-clock times in seconds, sizes in bytes, the peak resident memory of the whole process in
// KiB, the resident memory after each of the first two phases, and the processor time (user and
// system) of each phase, which a loaded machine disturbs less than the wall clock. With `-a` it
// stops after the analysis and prints "parse S semant S" only (for counting the analysis's
// instructions under callgrind). Ends with status 1 when the program does not parse or analyze
// cleanly.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/file_descriptors.h"
#include "driver/handle_flags.h"
#include "semant/semant.h"

namespace {

using namespace vorn::compiler;

// A stream buffer that writes to a file descriptor in blocks of 1 MiB and counts the bytes.
class FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd) : fd_(fd), block_(1 << 20) { setp(block_.data(), block_.data() + block_.size()); }
  ~FdBuffer() override { sync(); }

  long long bytes() const { return written_ + (pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    size_t n = static_cast<size_t>(pptr() - pbase());
    if (n != 0 && !vorn::compiler::write_all(fd_, pbase(), n)) return -1;
    written_ += static_cast<long long>(n);
    setp(block_.data(), block_.data() + block_.size());
    return 0;
  }

 private:
  int fd_;
  std::vector<char> block_;
  long long written_ = 0;
};

// The processor time this process has taken so far, in seconds.
double processor_seconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A point in time on the wall clock and on this process's processor clock.
struct Moment {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = processor_seconds();
};

double seconds_since(const Moment& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count();
}

double processor_seconds_since(const Moment& start) { return processor_seconds() - start.cpu; }

long peak_kib() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The resident memory now, in KiB.
long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long source_bytes(const std::vector<std::string>& files) {
  long long total = 0;
  for (const std::string& f : files) {
    struct stat info;
    if (stat(f.c_str(), &info) == 0) total += info.st_size;
  }
  return total;
}

void halt_without_exit(int) {
  std::cerr << "compile_bench: the program has semantic errors\n";
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  yy_flex_debug = 0;
  const char* out = "/dev/null";
  bool analysis_only = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
      out = argv[++i];
    else if (std::strcmp(argv[i], "-a") == 0)
      analysis_only = true;
    else
      files.push_back(argv[i]);
  }
  if (files.empty()) {
    std::cerr << "usage: compile_bench [-a] [-o OUT] FILE...\n";
    return 1;
  }
  vorn::semant::semant_halt_handler = halt_without_exit;

  Moment start;
  Program program = parse_sources(files, std::cerr);
  if (program == nullptr) return 1;
  double parse = seconds_since(start), parse_cpu = processor_seconds_since(start);
  long after_parse = resident_kib();

  Moment semant_start;
  program->semant();
  double semant = seconds_since(semant_start), semant_cpu = processor_seconds_since(semant_start);
  long after_semant = resident_kib();
  if (analysis_only) {
    std::printf("parse %.4f semant %.4f\n", parse, semant);
    return 0;
  }

  int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::cerr << "compile_bench: cannot open " << out << "\n";
    return 1;
  }
  long long assembly = 0;
  Moment cgen_start;
  {
    FdBuffer buffer(fd);
    std::ostream stream(&buffer);
    program->cgen(stream);
    stream.flush();
    assembly = buffer.bytes();
  }
  double cgen = seconds_since(cgen_start), cgen_cpu = processor_seconds_since(cgen_start);
  close(fd);
  double total = seconds_since(start), total_cpu = processor_seconds_since(start);

  std::printf("parse %.4f semant %.4f cgen %.4f total %.4f source %lld assembly %lld peak_kib %ld "
              "after_parse_kib %ld after_semant_kib %ld parse_cpu %.4f semant_cpu %.4f "
              "cgen_cpu %.4f total_cpu %.4f\n",
              parse, semant, cgen, total, source_bytes(files), assembly, peak_kib(), after_parse,
              after_semant, parse_cpu, semant_cpu, cgen_cpu, total_cpu);
  return 0;
}
