// The --semant mode of vornc: analyze the program and print its typed dump.
#include <iostream>

#include "compiler/compile.h"

int semant_mode(Program, const CompileOptions&) {
  std::cerr << "vornc: --semant is not built yet\n";
  return 1;
}
