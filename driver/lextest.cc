// The lexer program: lists the tokens of each source file named on the command line.
//
// A listing that cannot be written (a full device, a closed pipe) stops the program with
// "lexer: cannot write the standard output: {reason}" on the error stream and status 1.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"

namespace {

// Reports that the listing could not be written, with the reason errno gives, and exits with
// status 1.
[[noreturn]] void cannot_write(int error) {
  std::cerr << "lexer: cannot write the standard output: "
            << std::strerror(error != 0 ? error : EIO) << '\n';
  std::exit(1);
}

// Writes the "#name" line and one listing line per token of the file open as `fin`. Every line
// is flushed as it is written, so a failed write is seen at its line, with its errno.
void list_tokens(const char* name) {
  errno = 0;
  std::cout << "#name \"" << name << "\"\n";
  int token;
  while (std::cout && (token = vorn_yylex()) != 0)
    dump_vorn_token(std::cout, curr_lineno, token, vorn_yylval);
  if (!std::cout) cannot_write(errno);
}

// Exits with status, once the listing is all written; status 1 after a report when it is not.
[[noreturn]] void finish(int status) {
  errno = 0;
  std::cout.flush();
  if (!std::cout) cannot_write(errno);
  std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);  // the listing goes through cout's own buffer
  signal(SIGPIPE, SIG_IGN);          // a closed pipe is a failed write, reported as such
  handle_flags(argc, argv);
  for (int i = optind; i < argc; ++i) {
    fin = std::fopen(argv[i], "r");
    if (fin == nullptr) {
      std::cerr << "Could not open input file " << argv[i] << '\n';
      finish(1);
    }
    curr_lineno = 1;
    list_tokens(argv[i]);
    std::fclose(fin);
  }
  finish(0);
}
