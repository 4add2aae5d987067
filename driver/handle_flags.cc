// Process-wide driver state and the command-line flags.
#include "driver/handle_flags.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

// Every tree node takes this value when built, so the scanner must keep it current while it counts
// newlines.
int curr_lineno = 1;
const char* curr_filename = "<stdin>";

int yy_flex_debug = 1;
int vorn_yydebug = 0;
int lex_verbose = 0;
int semant_debug = 0;
int cgen_debug = 0;
int cgen_optimize = 0;
bool disable_reg_alloc = false;
int cgen_Memmgr = 0;
int cgen_Memmgr_Test = 0;
int cgen_Memmgr_Debug = 0;
char* out_filename = nullptr;

namespace {

void clear_debug_flags() {
  yy_flex_debug = 0;
  vorn_yydebug = 0;
  lex_verbose = 0;
  semant_debug = 0;
  cgen_debug = 0;
  cgen_optimize = 0;
  disable_reg_alloc = false;
}

// Acts on one result of getopt; returns false for a bad option.
bool take_option(int option) {
  switch (option) {
    // The debugging letters are still accepted, so they never count as bad options; each one only
    // prints a note.
    case 'l': case 'p': case 's': case 'c': case 'v': case 'r':
      std::cerr << "No debugging available\n";
      return true;
    case 'O': cgen_optimize = 1; return true;
    // getopt points optarg into the matching argv string, so out_filename stays valid for as long
    // as argv does.
    case 'o': out_filename = optarg; return true;
    case 'g': cgen_Memmgr = 1; return true;
    case 't': cgen_Memmgr_Test = 1; return true;
    case 'T': cgen_Memmgr_Debug = 1; return true;
    default: return false;  // '?' or ':'
  }
}

}  // namespace

void handle_flags(int argc, char** argv) {
  clear_debug_flags();
  bool bad_option = false;
  int option;
  // A bad option does not stop the loop, so every option is read and the usage line is printed
  // once, after all of them.
  while ((option = getopt(argc, argv, "lpscvrOo:gtT")) != -1)
    if (!take_option(option)) bad_option = true;
  if (!bad_option) return;
  std::cerr << "usage: " << argv[0] << " [-Ogt -o outname] [input-files]\n";
  std::exit(1);
}
