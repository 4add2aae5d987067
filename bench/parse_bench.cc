// Parsing alone: parses each file named on the command line as vornc does (the scanner reset,
// then the parser reading the file), without a dump, `-r N` times (default 5), and writes one
// line per file on standard output: its size, the best and the median time of one parse, and
// the rate that the median gives. Stops with status 1 when a file does not parse cleanly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "driver/handle_flags.h"
#include "lexer/vorn-lex.h"
#include "parser/parser.h"

namespace {

using namespace vorn::parser;

// Parses the named file once; returns the seconds it took, or -1 when it has errors.
double parse_once(const char* name) {
  fin = std::fopen(name, "r");
  if (fin == nullptr) {
    std::cerr << "parse_bench: cannot open " << name << '\n';
    std::exit(1);
  }
  auto start = std::chrono::steady_clock::now();
  ProgramParser parser;
  int errors = parser.parse_file(name, std::cerr);
  Program program = parser.program();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fclose(fin);
  return errors == 0 && program != nullptr ? seconds : -1;
}

long file_size(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size;
}

// Parses the file `repeat` times and writes its line.
void bench_file(const char* name, int repeat) {
  std::vector<double> times;
  for (int i = 0; i < repeat; ++i) {
    double seconds = parse_once(name);
    if (seconds < 0) {
      std::cerr << "parse_bench: " << name << " does not parse cleanly\n";
      std::exit(1);
    }
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  long bytes = file_size(name);
  std::printf("%s bytes %ld best %.6f s median %.6f s MB/s %.1f\n", name, bytes, times.front(),
              median, bytes / median / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  yy_flex_debug = 0;
  int repeat = 5;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "-r") == 0) {
    repeat = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  for (int i = first; i < argc; ++i) bench_file(argv[i], repeat);
  return 0;
}
