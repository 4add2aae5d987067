// run_assembly [--spim] FILE.s: runs a hand-written program with the runtime, on the fast engine
// or in SPIM, as `vornc --run` runs a compiled one: the engine's layer and the runtime's shared
// part, then FILE.s. The runtime's tests and benchmarks run their assembly through it.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "compiler/child.h"
#include "compiler/native.h"
#include "compiler/program_text.h"
#include "compiler/spim.h"

using namespace vorn::compiler;

int main(int argc, char** argv) {
  bool spim = argc == 3 && std::string(argv[1]) == "--spim";
  if (argc != (spim ? 3 : 2)) {
    std::cerr << "usage: run_assembly [--spim] FILE.s\n";
    return 2;
  }
  std::string text;
  if (!runtime_text(spim ? spim_layer : linux_layer, text)) return 2;
  std::ifstream in(argv[argc - 1], std::ios::binary);
  std::ostringstream program;
  program << in.rdbuf();
  if (!in) {
    std::cerr << "run_assembly: cannot read " << argv[argc - 1] << '\n';
    return 2;
  }
  text += program.str();
  SignalForwarding forwarding;
  return spim ? run_in_spim(text, 268435456) : run_native(text);
}
