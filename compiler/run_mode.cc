// The --run mode of vornc: compile the program and run it in SPIM with the runtime.
#include <iostream>

#include "compiler/compile.h"

int run_mode(Program, const CompileOptions&) {
  std::cerr << "vornc: --run is not built yet\n";
  return 1;
}
