// The -S mode of vornc: write the assembly of the program as --run and --exe build it, optimized
// with -O, without the runtime: the way to read what the optimizer made of a program. The text
// is generated whole before the output file is opened, so a failed internal check leaves no file.
#include <iostream>
#include <string>

#include "compiler/compile.h"
#include "compiler/program_text.h"
#include "opt/optimizer.h"

namespace vorn::compiler {

int shown_mode(Program program, const CompileOptions& options) {
  program->semant();
  if (!int_constants_fit(std::cerr)) return 1;
  std::string code = program_code(program);
  if (opt::check_failed()) {
    std::cerr << "vornc: internal error: " << opt::check_failure() << '\n';
    return 1;
  }
  return write_output(options.out_file, [&code](std::ostream& s) { s << code; });
}

}  // namespace vorn::compiler
