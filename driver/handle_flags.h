// Process-wide driver state: the current source position and the command-line flags.
#pragma once

extern int curr_lineno;            // current source line; every tree node takes it when built
extern const char* curr_filename;  // "<stdin>"; nothing changes it

extern int yy_flex_debug;  // the scanner's trace; starts at 1, handle_flags sets it to 0
extern int vorn_yydebug;
extern int lex_verbose;
extern int semant_debug;
extern int cgen_debug;
extern int cgen_optimize;
extern bool disable_reg_alloc;
extern int cgen_Memmgr;
extern int cgen_Memmgr_Test;
extern int cgen_Memmgr_Debug;
extern char* out_filename;

// Parses the flags "lpscvrOo:gtT" into the globals above (clearing the debugging flags and
// cgen_optimize first); returns only when they are valid, leaving optind at the first file
// argument. A bad flag writes the usage line and exits with status 1.
void handle_flags(int argc, char** argv);
