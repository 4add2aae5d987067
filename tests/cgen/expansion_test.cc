// The table of how many machine instructions a line can become never counts too few: every form
// of instruction that the generator or the runtime writes is assembled between two labels, by
// SPIM and by GNU as, and the distance between the labels is measured. The engines that are not
// installed are skipped.
#include "cgen/expansion.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/gnu_syntax.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::compiler;

using vorn::cgen::cut_line;
using vorn::cgen::instruction_bound;

// Instructions of SPIM's syntax in every form that the generated code and the runtime use; they
// branch to _target and address _data.
const char* const forms[] = {
    // Generated code.
    "\tlw\t$t1 8($a0)", "\tlw\t$a0 -32768($fp)", "\tsw\t$s1 32764($sp)", "\tli\t$t1 -12",
    "\tli\t$t1 2147483647", "\tli\t$t1 -2147483648", "\tla\t$t1 _data", "\tmove\t$a0 $s0",
    "\tneg\t$a0 $t1", "\tadd\t$t1 $t1 $t2", "\taddu\t$t1 $t1 $sp", "\tsub\t$t1 $t1 $t2",
    "\tmul\t$t1 $t1 $t2", "\tdiv\t$t1 $t1 $t2", "\taddiu\t$sp $sp -32768", "\tsll\t$t1 $t1 2",
    "\tjalr\t\t$t1", "\tjr\t$ra\t", "\tjal\t_target", "\tj\t_target", "\tb\t_target",
    "\tbeqz\t$t1 _target", "\tbnez\t$t1 _target", "\tbeq\t$t1 $zero _target",
    "\tbne\t$t1 $t2 _target", "\tblt\t$t1 $t2 _target", "\tble\t$t1 $t2 _target",
    "\tbgt\t$t1 $t2 _target", "\tbge\t$t1 $t2 _target", "\tblt\t$t2 4 _target",
    "\tbgt\t$t2 -2147483648 _target", "\tbge\t$t2 2147483647 _target", "\tble\t$t2 70000 _target",
    // The runtime, and SPIM's checked divisions.
    "\tsw\t$t1 _data", "\tlw\t$t0 _data", "\tlw\t$a0 _data($a0)", "\tbeq\t$t0 1 _target",
    "\tbne\t$t2 -1 _target", "\tbne\t$t2 100000 _target", "\tmul\t$t1 $v0 10",
    "\tmul\t$t1 $v0 100000", "\taddu\t$t0 $t0 100000", "\tsub\t$t0 $t0 70000",
    "\tbgtu\t$t7 214748364 _target", "\tbleu\t$s5 5 _target", "\tbltu\t$t1 $t2 _target",
    "\tbgeu\t$t1 $t2 _target", "\tbltz\t$t1 _target", "\tlbu\t$t0 0($a0)",
    "\tlbu\t$t0 _data($t1)", "\tsb\t$t0 _data", "\tsubu\t$sp $sp 8", "\tdivu\t$a0 $t1",
    "\tandi\t$t0 $t0 255", "\tslti\t$t0 $t1 5", "\tsrl\t$t0 $t0 2", "\tmflo\t$t0", "\tsyscall",
};
constexpr int form_count = sizeof forms / sizeof forms[0];

// A program that holds each form i between the labels _m{i} and _e{i} and, run in SPIM, prints
// the distance of each pair in bytes on its last line.
std::string measuring_program() {
  std::ostringstream p;
  p << "\t.text\n\t.globl\t__start\n__start:\n\tli\t$a0 10\n\tli\t$v0 11\n\tsyscall\n";
  for (int i = 0; i < form_count; ++i)
    p << "\tla\t$t0 _m" << i << "\n\tla\t$t1 _e" << i << "\n\tsubu\t$a0 $t1 $t0\n"
      << "\tli\t$v0 1\n\tsyscall\n\tli\t$a0 32\n\tli\t$v0 11\n\tsyscall\n";
  p << "\tli\t$v0 10\n\tsyscall\n";
  for (int i = 0; i < form_count; ++i) p << "_m" << i << ":\n" << forms[i] << "\n_e" << i << ":\n";
  p << "_target:\n\tjr\t$ra\n\t.data\n_data:\t.word\t0\n";
  return p.str();
}

// The bytes of each form in SPIM, from the last line that the program prints.
std::vector<long> sizes_in_spim(const std::string& dir) {
  vorn_test::write_file(dir + "/measure.s", measuring_program());
  vorn_test::RunResult r = vorn_test::run_program(
      {"/bin/sh", "-c", "spim -quiet -noexception -file measure.s"}, dir);
  std::istringstream last(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1));
  std::vector<long> sizes;
  for (long size; last >> size;) sizes.push_back(size);
  return sizes;
}

// The bytes of each form in GNU as, as vornc assembles the fast engine's code, from the
// addresses of the labels in the object's symbol table.
std::vector<long> sizes_in_gnu_as(const std::string& dir) {
  vorn_test::write_file(dir + "/measure.s", to_gnu_syntax(measuring_program()));
  vorn_test::RunResult r = vorn_test::run_program(
      {"/bin/sh", "-c",
       "mipsel-linux-gnu-as -march=mips32 -EL -non_shared -G 0 -o measure.o measure.s && "
       "mipsel-linux-gnu-nm measure.o"},
      dir);
  std::map<std::string, long> address;
  std::istringstream symbols(r.out);
  std::string value, kind, name;
  while (symbols >> value >> kind >> name) address[name] = std::stol(value, nullptr, 16);
  std::vector<long> sizes;
  for (int i = 0; i < form_count; ++i) {
    std::string n = std::to_string(i);
    if (address.count("_m" + n) && address.count("_e" + n))
      sizes.push_back(address["_e" + n] - address["_m" + n]);
  }
  return sizes;
}

void expect_within_bounds(const std::vector<long>& sizes, const char* engine) {
  ASSERT_EQ(static_cast<size_t>(form_count), sizes.size()) << engine << " measured nothing";
  for (int i = 0; i < form_count; ++i)
    EXPECT_LE(sizes[i], 4 * instruction_bound(cut_line(forms[i])))
        << engine << ": " << testing::PrintToString(forms[i]);
}

TEST(Expansion, NoFormTakesMoreInSpimThanItsBound) {
  if (!vorn_test::command_available("spim")) GTEST_SKIP() << "spim is not installed";
  expect_within_bounds(sizes_in_spim(vorn_test::fresh_folder("expansion_spim")), "spim");
}

TEST(Expansion, NoFormTakesMoreInGnuAsThanItsBound) {
  if (!vorn_test::fast_engine_available()) GTEST_SKIP() << "GNU binutils are not installed";
  expect_within_bounds(sizes_in_gnu_as(vorn_test::fresh_folder("expansion_gnu_as")), "GNU as");
}

}  // namespace
