// Scanning alone: runs vorn_yylex over each file until it returns 0 (interning included, no
// listing) and reports the bytes, the tokens, the time and the rates on standard output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "driver/handle_flags.h"
#include "lexer/vorn-lex.h"

namespace {

// Scans the named file with the lexer program's protocol; returns its token count.
long scan_file(const char* name) {
  fin = std::fopen(name, "r");
  if (fin == nullptr) {
    std::cerr << "Could not open input file " << name << '\n';
    std::exit(1);
  }
  curr_lineno = 1;
  long tokens = 0;
  while (vorn_yylex() != 0) ++tokens;
  std::fclose(fin);
  return tokens;
}

long file_size(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  yy_flex_debug = 0;
  long bytes = 0, tokens = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 1; i < argc; ++i) tokens += scan_file(argv[i]);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int i = 1; i < argc; ++i) bytes += file_size(argv[i]);
  std::printf("bytes %ld tokens %ld seconds %.4f MB/s %.1f tokens/s %.0f\n", bytes, tokens,
              seconds, bytes / seconds / 1e6, tokens / seconds);
  return 0;
}
