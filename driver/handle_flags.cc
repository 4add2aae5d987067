// Process-wide driver state and the command-line flags.
#include "driver/handle_flags.h"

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
