// The default mode of vornc: analyze the program and write its assembly to the output file.
//
// The assembly streams to the output file as it is generated (see compiler/output_file.h): to a
// pending file that takes the output's name only once the whole assembly was written, or
// straight to a device, a pipe or the standard output ("-o -"). Every error a user can cause is
// found before the first line is generated: the analyzer ends the process on an error, and
// integer constants are checked before generation, so a failed compilation writes nothing.
#include <iostream>

#include "compiler/compile.h"

namespace vorn::compiler {

int assembly_mode(Program program, const CompileOptions& options) {
  program->semant();
  if (!int_constants_fit(std::cerr)) return 1;
  return write_output(options.out_file, [program](std::ostream& s) { program->cgen(s); });
}

}  // namespace vorn::compiler
