// The --semant mode of vornc: analyze the program and print its typed dump.
#include <iostream>

#include "compiler/compile.h"

namespace vorn::compiler {

// The analyzer itself ends the process with status 1, after its reports and the halt line, when
// it finds errors; otherwise every expression now carries its type. Integer constants that no
// Int holds are refused next, as the modes that generate code refuse them.
int semant_mode(Program program, const CompileOptions&) {
  program->semant();
  if (!int_constants_fit(std::cerr)) return 1;
  return write_output("-", [program](std::ostream& s) { program->dump_with_types(s, 0); });
}

}  // namespace vorn::compiler
