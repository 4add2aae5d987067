// The vornc program: compiles Vorn source files (see compiler/compile.h).
#include "compiler/compile.h"

int main(int argc, char** argv) { return vorn::compiler::vornc_main(argc, argv); }
