// Programs far larger than the engines' default memory segments run end to end: much static data
// (long string constants), and thousands of classes. Each program is generated here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// n string constants of 1,000 bytes each (a letter repeated); the program prints the i-th
// letter of the i-th, which is 'A' + i modulo 26, and a newline.
std::string many_long_strings(int n) {
  std::string source = "class Main inherits IO { main() : Object { {\n";
  for (int i = 0; i < n; ++i)
    source += "  out_string(\"" + std::string(1000, static_cast<char>('A' + i % 26)) +
              "\".substr(" + std::to_string(i) + ", 1));\n";
  return source + "  out_string(\"\\n\"); } }; };\n";
}

std::string letters(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('A' + i % 26);
  return out + "\n";
}

// n classes in a tree four wide under IO, each with an attribute and a method of its own; Main
// calls the last class's method and an inherited one on it.
std::string many_classes(int n) {
  std::string source;
  for (int i = 0; i < n; ++i) {
    std::string id = std::to_string(i);
    std::string parent = i == 0 ? "IO" : "C" + std::to_string((i - 1) / 4);
    source += "class C" + id + " inherits " + parent + " { a" + id + " : Int <- " + id + "; m" +
              id + "() : Int { a" + id + " + 1 }; };\n";
  }
  std::string last = std::to_string(n - 1);
  return source + "class Main inherits IO { main() : Object { { out_int(new C" + last + ".m" +
         last + "()); out_string(\" \"); out_int(new C" + last +
         ".m0()); out_string(\"\\n\"); } }; };\n";
}

struct LargeProgram {
  std::string name;
  std::function<std::string()> source;
  std::string out;
  std::vector<std::vector<std::string>> runs;  // the flags of each run
};

TEST(LargePrograms, RunEndToEnd) {
  if (!command_available("spim") || !fast_engine_available())
    GTEST_SKIP() << "an engine is not installed";
  const std::vector<std::string> fast = {}, fast_without_collector = {"--no-gc"},
                                 spim = {"--spim"}, optimized = {"-O"};
  const LargeProgram programs[] = {
      {"strings", [] { return many_long_strings(200); }, letters(200), {fast, spim, optimized}},
      {"classes_1000", [] { return many_classes(1000); }, "1000 1\n", {spim}},
      {"classes_10000", [] { return many_classes(10000); }, "10000 1\n",
       {fast, fast_without_collector, optimized}},
  };
  std::string dir = fresh_folder("large_programs");
  for (const LargeProgram& program : programs) {
    write_file(dir + "/" + program.name + ".vorn", program.source());
    for (const std::vector<std::string>& flags : program.runs) {
      std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_HEAP_LIMIT",
                                       program_path("vornc")};
      argv.insert(argv.end(), flags.begin(), flags.end());
      argv.insert(argv.end(), {"--run", program.name + ".vorn"});
      SCOPED_TRACE(program.name + (flags.empty() ? "" : " " + flags[0]));
      RunResult result = run_program(argv, dir);
      EXPECT_EQ(program.out, result.out);
      EXPECT_EQ("", result.err);
      EXPECT_EQ(0, result.status);
    }
  }
}

}  // namespace
