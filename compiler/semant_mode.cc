// The --semant mode of vornc: analyze the program and print its typed dump.
#include <iostream>

#include "compiler/compile.h"

// The analyzer itself ends the process with status 1, after its reports and the halt line, when
// it finds errors; otherwise every expression now carries its type.
int semant_mode(Program program, const CompileOptions&) {
  program->semant();
  return write_output("-", [program](std::ostream& s) { program->dump_with_types(s, 0); });
}
