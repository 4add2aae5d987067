// Proof by difference: random well-typed programs (random_program.py) run with and without -O
// must give the same standard output, error stream and exit status, on the fast engine under
// -O and -O -t -T, and in SPIM under -O. tools/opt_difference.py runs thousands of seeds; this
// test keeps a fixed few in the suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// Seeds whose programs cover every construct of the generator: one runs to its end, the others
// end with in_int's number out of range, no matching case branch, arithmetic overflow, case on
// void, dispatch on void, division by zero, substr out of range and abort, in that order. All
// but the last have a loop whose Int variables -O keeps in registers, and all a dispatch on a
// variable that a test has found not void.
const int fast_seeds[] = {10, 53, 156, 25, 311, 145, 97, 36, 253};
const int spim_seeds[] = {53, 145};

struct Engine {
  const char* name;
  std::vector<std::string> plain;                   // the flags of the reference run
  std::vector<std::vector<std::string>> optimized;  // the flags of each optimized run
};

// Writes the program and input of seed into a fresh folder; returns the folder.
std::string random_program(int seed) {
  std::string dir = fresh_folder("opt_difference_" + std::to_string(seed));
  RunResult made = run_program({"/usr/bin/env", "python3",
                                source_dir() + "/tests/opt/random_program.py",
                                std::to_string(seed), dir},
                               dir);
  EXPECT_EQ(0, made.status) << made.err;
  return dir;
}

RunResult run_with(const std::vector<std::string>& flags, const std::string& dir) {
  std::vector<std::string> argv = {program_path("vornc")};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.push_back("--run");
  argv.push_back("prog.vorn");
  return run_program(argv, dir, read_file(dir + "/prog.in"));
}

std::string words(const std::vector<std::string>& flags) {
  std::string text;
  for (const std::string& flag : flags) text += (text.empty() ? "" : " ") + flag;
  return text;
}

void expect_same_runs(const Engine& engine, int seed) {
  std::string dir = random_program(seed);
  RunResult plain = run_with(engine.plain, dir);
  for (const auto& flags : engine.optimized) {
    RunResult optimized = run_with(flags, dir);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + engine.name + ", " + words(flags));
    EXPECT_EQ(plain.out, optimized.out);
    EXPECT_EQ(plain.err, optimized.err);
    EXPECT_EQ(plain.status, optimized.status);
  }
}

class OptDifferenceFast : public testing::TestWithParam<int> {};
class OptDifferenceSpim : public testing::TestWithParam<int> {};

TEST_P(OptDifferenceFast, RunsTheSame) {
  if (!fast_engine_available()) GTEST_SKIP() << "qemu-mipsel or the MIPS binutils are missing";
  expect_same_runs({"fast engine", {}, {{"-O"}, {"-O", "-t", "-T"}}}, GetParam());
}

TEST_P(OptDifferenceSpim, RunsTheSame) {
  if (!command_available("spim")) GTEST_SKIP() << "spim is missing";
  expect_same_runs({"SPIM", {"--spim"}, {{"-O", "--spim"}}}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, OptDifferenceFast, testing::ValuesIn(fast_seeds));
INSTANTIATE_TEST_SUITE_P(Seeds, OptDifferenceSpim, testing::ValuesIn(spim_seeds));

}  // namespace
