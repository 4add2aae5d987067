// Frames, objects and dispatch tables whose byte offsets outgrow the 16-bit immediates of lw, sw
// and addiu, and bodies too long for the 16-bit offset of a branch: the assembly keeps its
// one-line forms up to the boundary and loads the offset into a register (or jumps) beyond it,
// and such programs run with the same output under every collector flag. The programs are
// generated here, from their sizes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/cgen/cgen_test_support.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// item(0) + item(1) + ... + item(count - 1).
std::string joined(int count, const std::function<std::string(int)>& item) {
  std::string text;
  for (int i = 0; i < count; i++) text += item(i);
  return text;
}

// The formals "a0 : Int, a1 : Int, ..." of a method of `count` formals.
std::string formal_list(int count) {
  return joined(count, [](int i) { return (i ? ", a" : "a") + std::to_string(i) + " : Int"; });
}

// The value at position i: chosen[i], else 0.
std::string value_at(const std::map<int, int>& chosen, int i) {
  auto found = chosen.find(i);
  return std::to_string(found == chosen.end() ? 0 : found->second);
}

// class Main with f(a0 ... a{formals-1}) : Int { a0 + a{formals-1} }, one temporary.
std::string formals_program(int formals) {
  return "class Main {\n  f(" + formal_list(formals) + ") : Int { a0 + a" +
         std::to_string(formals - 1) + " };\n  main() : Object { 0 };\n};\n";
}

// class Main with `attributes` attributes of type Main; the last one starts as self.
std::string attributes_program(int attributes) {
  return "class Main {\n" +
         joined(attributes - 1, [](int i) { return "  a" + std::to_string(i) + " : Main;\n"; }) + "  a" +
         std::to_string(attributes - 1) + " : Main <- self;\n  main() : Object { 0 };\n};\n";
}

// class Main inherits IO (7 inherited dispatch slots) with `methods` methods; main calls the last.
std::string methods_program(int methods) {
  return "class Main inherits IO {\n" +
         joined(methods, [](int i) { return "  m" + std::to_string(i) + "() : Int { 0 };\n"; }) +
         "  main() : Object { m" + std::to_string(methods - 1) + "() };\n};\n";
}

// vornc's assembly for program, compiled in a folder of its own named after folder.
std::string compile(const std::string& folder, const std::string& program,
                    const std::vector<std::string>& flags) {
  std::string dir = fresh_folder("large_offsets_" + test_name(folder));
  write_file(dir + "/prog.vorn", program);
  std::vector<std::string> argv = {program_path("vornc")};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {"-o", "-", "prog.vorn"});
  RunResult r = run_program(argv, dir);
  EXPECT_EQ(0, r.status) << r.err;
  return r.out;
}

// Main.f of formals_program: its first formal is loaded from (formals + 3) words above $fp, and
// its epilogue pops formals + 1 words and three more.
std::string method_f(const std::string& first_formal_load, const std::string& pop) {
  return "Main.f:\n\taddiu\t$sp $sp -16\n\tsw\t$fp 16($sp)\n\tsw\t$s0 12($sp)\n"
         "\tsw\t$ra 8($sp)\n\taddiu\t$fp $sp 4\n\tmove\t$s0 $a0\n" +
         first_formal_load +
         "\tlw\t$a0 16($fp)\n\tjal\tObject.copy\n\tlw\t$t2 12($a0)\n\tlw\t$t1 12($s1)\n"
         "\tadd\t$t1 $t1 $t2\n\tsw\t$t1 12($a0)\n\tlw\t$fp 16($sp)\n\tlw\t$s0 12($sp)\n"
         "\tlw\t$ra 8($sp)\n" +
         pop + "\tjr\t$ra\t\n";
}

// Main_init of attributes_program under -g: the store of self into the last attribute and the
// collector's notice of its address.
std::string main_init(const std::string& store, const std::string& notice) {
  return "Main_init:\n\taddiu\t$sp $sp -12\n\tsw\t$fp 12($sp)\n\tsw\t$s0 8($sp)\n"
         "\tsw\t$ra 4($sp)\n\taddiu\t$fp $sp 4\n\tmove\t$s0 $a0\n\tjal\tObject_init\n"
         "\tmove\t$a0 $s0\n" +
         store + notice +
         "\tjal\t_GenGC_Assign\n\tmove\t$a0 $s0\n\tlw\t$fp 12($sp)\n\tlw\t$s0 8($sp)\n"
         "\tlw\t$ra 4($sp)\n\taddiu\t$sp $sp 12\n\tjr\t$ra\t\n";
}

struct BoundaryRow {
  const char* name;
  std::string program;
  std::vector<std::string> flags;
  std::string label;     // the routine compared
  std::string expected;  // the routine, or a run of its lines when `whole` is false
  bool whole;
};

TEST(LargeOffsets, OneLineFormsUpToTheBoundaryAndRegistersBeyond) {
  const std::string dispatch_head = "\tlw\t$t1 8($a0)\n";
  const BoundaryRow rows[] = {
      {"8187 formals", formals_program(8187), {}, "Main.f",
       method_f("\tlw\t$s1 32760($fp)\n", "\taddiu\t$sp $sp 32764\n"), true},
      {"8188 formals", formals_program(8188), {}, "Main.f",
       method_f("\tlw\t$s1 32764($fp)\n", "\tli\t$t1 32768\n\taddu\t$sp $sp $t1\n"), true},
      {"8189 formals", formals_program(8189), {}, "Main.f",
       method_f("\tli\t$s1 32768\n\taddu\t$s1 $s1 $fp\n\tlw\t$s1 0($s1)\n",
                "\tli\t$t1 32772\n\taddu\t$sp $sp $t1\n"),
       true},
      {"attribute 8188", attributes_program(8189), {"-g"}, "Main_init",
       main_init("\tsw\t$a0 32764($s0)\n", "\taddiu\t$a1 $s0 32764\n"), true},
      {"attribute 8189", attributes_program(8190), {"-g"}, "Main_init",
       main_init("\tli\t$t1 32768\n\taddu\t$t1 $t1 $s0\n\tsw\t$a0 0($t1)\n",
                 "\tli\t$a1 32768\n\taddu\t$a1 $s0 $a1\n"),
       true},
      {"dispatch slot 8191", methods_program(8185), {}, "Main.main",
       dispatch_head + "\tlw\t$t1 32764($t1)\n\tjalr\t\t$t1\n", false},
      {"dispatch slot 8192", methods_program(8186), {}, "Main.main",
       dispatch_head + "\tli\t$t2 32768\n\taddu\t$t2 $t2 $t1\n\tlw\t$t1 0($t2)\n\tjalr\t\t$t1\n",
       false},
  };
  for (const BoundaryRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string code = cgen_test::routine(compile(row.name, row.program, row.flags), row.label);
    if (row.whole) {
      EXPECT_EQ(row.expected, code);
    } else {
      EXPECT_NE(std::string::npos, code.find(row.expected)) << code;
    }
  }
}

// A conditional, a loop and a case whose parts each hold `calls` calls of out_string: about
// 14 machine instructions each, so 3,000 put their labels beyond a branch's 16-bit reach.
std::string branches_program(int calls) {
  auto block = [calls](const char* text) {
    return "{ " + joined(calls, [text](int) { return std::string("out_string(\"") + text + "\"); "; }) + "}";
  };
  return "class Main inherits IO {\n  n : Int;\n  main() : Object { {\n"
         "    if n = 0 then " + block("a") + " else out_string(\"else\") fi;\n"
         "    while n < 2 loop { n <- n + 1; " + block("b") + "; } pool;\n"
         "    case n of x : Int => " + block("c") + "; o : Object => out_string(\"o\"); esac;\n"
         "    out_string(\"\\n\");\n  } };\n};\n";
}

// Branches keep their one line while their labels are within reach; beyond, they jump.
TEST(LargeOffsets, BranchesBeyondReachJump) {
  std::string near = cgen_test::routine(compile("near branches", branches_program(1000), {}), "Main.main");
  std::string far = cgen_test::routine(compile("far branches", branches_program(3000), {}), "Main.main");
  EXPECT_EQ(std::string::npos, near.find("\tj\t"));
  EXPECT_NE(std::string::npos, near.find("\tbeqz\t$t1 label"));
  for (const char* jump : {"\tbnez\t$t1 skip", "\tbne\t$t1 $zero skip", "\tbge\t$t2 3 skip",
                           "\tble\t$t2 3 skip"})
    EXPECT_NE(std::string::npos, far.find(jump)) << jump;
  EXPECT_EQ(std::string::npos, far.find("\tbeqz\t$t1 label"));
}

// ---------------------------------------------------------------------------------------------
// Runs.

// Compiles and runs prog.vorn of dir with `vornc FLAGS --run`. Every run of this file goes
// through here, so that it can be made to run on each engine.
RunResult run_vorn(const std::vector<std::string>& flags, const std::string& dir) {
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_RUNTIME", "-u", "VORN_HEAP_LIMIT",
                                   "-u", "VORN_HEAP_STATS", program_path("vornc")};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {"--run", "prog.vorn"});
  return run_program(argv, dir);
}

// Runs program on the fast engine under every collector flag set, with the collector (the
// default) and without it, and in SPIM with and without it; each run must print out and end
// normally.
void expect_runs_under_every_flag(const std::string& name, const std::string& program,
                                  const std::string& out) {
  if (!fast_engine_available() || !command_available("spim"))
    GTEST_SKIP() << "an engine is not installed";
  std::string dir = fresh_folder("large_offsets_run_" + test_name(name));
  write_file(dir + "/prog.vorn", program);
  const std::vector<std::vector<std::string>> flag_sets = {
      {}, {"-t"}, {"-t", "-T"}, {"--no-gc"}, {"--no-gc", "-T"}, {"--spim"}, {"--spim", "--no-gc"}};
  for (const std::vector<std::string>& flags : flag_sets) {
    std::string shown = name;
    for (const std::string& flag : flags) shown += " " + flag;
    SCOPED_TRACE(shown);
    RunResult r = run_vorn(flags, dir);
    EXPECT_TRUE(out == r.out) << "output starts with: " << r.out.substr(0, 200);
    EXPECT_EQ("", r.err.substr(0, 500));
    EXPECT_EQ(0, r.status);
  }
}

// Each program prints digits read from both sides of a boundary, with few allocations: a
// collection at every allocation scans the whole stack, which a call of 10,000 arguments fills.

// The first 1,812 formals lie beyond 16-bit offsets from $fp.
TEST(LargeOffsets, MethodOfTenThousandFormalsRuns) {
  const std::map<int, int> arguments = {{0, 1}, {1811, 2}, {1812, 3}, {9999, 4}};
  expect_runs_under_every_flag(
      "10,000 formals",
      "class Main inherits IO {\n  f(" + formal_list(10000) +
          ") : Int { ((a0 * 10 + a1811) * 10 + a1812) * 10 + a9999 };\n"
          "  main() : Object { out_int(f(" +
          joined(10000, [&](int i) { return (i ? ", " : "") + value_at(arguments, i); }) +
          ")) };\n};\n",
      "1234");
}

// Attributes from index 8,189 on lie beyond 16-bit offsets from self.
TEST(LargeOffsets, ClassOfTenThousandAttributesRuns) {
  const std::map<int, int> attributes = {{0, 1}, {8188, 2}, {8189, 3}, {9999, 4}};
  expect_runs_under_every_flag(
      "10,000 attributes",
      "class Main inherits IO {\n" + joined(10000, [&](int i) {
        return "  a" + std::to_string(i) + " : Int <- " + value_at(attributes, i) + ";\n";
      }) + "  main() : Object { { a8189 <- a8189 + 1;\n"
           "    out_int(((a0 * 10 + a8188) * 10 + a8189) * 10 + a9999); } };\n};\n",
      "1244");
}

// Dispatch slots from 8,192 on (method 8,185 and beyond, after IO's 7) lie beyond 16-bit
// offsets in the dispatch table.
TEST(LargeOffsets, DispatchTableOfEightThousandSlotsRuns) {
  const std::map<int, int> results = {{8184, 1}, {8185, 2}};
  expect_runs_under_every_flag(
      "8,190 methods",
      "class Main inherits IO {\n" + joined(8190, [&](int i) {
        return "  m" + std::to_string(i) + "() : Int { " + value_at(results, i) + " };\n";
      }) + "  main() : Object { out_int(m8184() * 10 + self@Main.m8185()) };\n};\n",
      "12");
}

TEST(LargeOffsets, BodiesBeyondTheReachOfABranchRun) {
  expect_runs_under_every_flag(
      "bodies beyond a branch's reach", branches_program(3000),
      std::string(3000, 'a') + std::string(6000, 'b') + std::string(3000, 'c') + "\n");
}

}  // namespace
