// The default mode of vornc: analyze the program and write its assembly to the output file.
#include <iostream>

#include "compiler/compile.h"

int assembly_mode(Program, const CompileOptions&) {
  std::cerr << "vornc: assembly output is not built yet\n";
  return 1;
}
