// The lexer program: lists the tokens of each source file named on the command line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"

namespace {

// Writes the "#name" line and one listing line per token of the file open as `fin`.
void list_tokens(const char* name) {
  std::cout << "#name \"" << name << "\"\n";
  int token;
  while ((token = vorn_yylex()) != 0) dump_vorn_token(std::cout, curr_lineno, token, vorn_yylval);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);  // the listing goes through cout's own buffer
  handle_flags(argc, argv);
  for (int i = optind; i < argc; ++i) {
    fin = std::fopen(argv[i], "r");
    if (fin == nullptr) {
      std::cerr << "Could not open input file " << argv[i] << '\n';
      std::exit(1);
    }
    curr_lineno = 1;
    list_tokens(argv[i]);
    std::fclose(fin);
  }
  std::exit(0);
}
