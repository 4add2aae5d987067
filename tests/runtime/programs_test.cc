// Vorn programs compiled and run end to end by `vornc --run`, on both engines: the table that
// shows that they agree.
//
// The programs are the examples (examples/NAME.vorn) and the corpus in programs/; each one runs
// from its own folder with NAME.in (when present) on its standard input, and every run must
// give the golden NAME.out, NAME.err and NAME.status, on the fast engine with the collector (the
// default), with a collection at every allocation (-t), with heap checks (-T), without the
// collector (--no-gc) and optimized (-O, and -O -t -T), and in SPIM with and without the
// collector. Runs with --no-gc compare against NAME.nogc.out, .err and .status instead when
// NAME.nogc.status exists (programs that need the collector, or whose errors say more without
// it). Directives in a program's comments:
//   -- @heap_limit: 1048576        the heap limit in bytes (VORN_HEAP_LIMIT)
//   -- @modes: plain nogc spim     the runs, of those in all_modes() (default: all)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using vorn_test::file_exists;
using vorn_test::read_file;

struct Mode {
  std::string name;
  std::vector<std::string> flags;  // the collector flags, and --spim for SPIM
};

const std::vector<Mode>& all_modes() {
  static const std::vector<Mode> modes = {
      {"plain", {}},
      {"t", {"-t"}},
      {"tT", {"-t", "-T"}},
      {"nogc", {"--no-gc"}},
      {"nogc_T", {"--no-gc", "-T"}},
      {"O", {"-O"}},
      {"O_tT", {"-O", "-t", "-T"}},
      {"spim", {"--spim"}},
      {"spim_nogc", {"--spim", "--no-gc"}},
  };
  return modes;
}

struct ProgramRun {
  std::string dir;   // the program's folder
  std::string name;  // NAME of NAME.vorn
  Mode mode;
};

void PrintTo(const ProgramRun& run, std::ostream* os) {
  *os << run.name << " (" << run.mode.name << ")";
}

// The words after "-- @key:" in text; empty when the directive is absent.
std::vector<std::string> directive(const std::string& text, const std::string& key) {
  return vorn_test::directive_words(text, "-- @" + key + ":");
}

std::vector<Mode> modes_of(const std::string& text) {
  return vorn_test::chosen_by_name(all_modes(), directive(text, "modes"));
}

std::vector<ProgramRun> all_runs() {
  std::vector<ProgramRun> runs;
  for (const std::string& dir : {vorn_test::source_dir() + "/examples",
                                 vorn_test::source_dir() + "/tests/runtime/programs"}) {
    for (const std::string& name : vorn_test::list_cases(dir, ".vorn")) {
      std::string text = read_file(dir + "/" + name + ".vorn");
      for (const Mode& mode : modes_of(text)) runs.push_back({dir, name, mode});
    }
  }
  return runs;
}

bool collects(const Mode& mode) {
  for (const std::string& flag : mode.flags)
    if (flag == "--no-gc") return false;
  return true;
}

bool has_nogc_goldens(const ProgramRun& run) {
  return file_exists(run.dir + "/" + run.name + ".nogc.status");
}

// The goldens' base name of a run: NAME, or NAME.nogc for a run without the collector when the
// program has goldens of its own for such runs.
std::string golden_base(const ProgramRun& run) {
  std::string base = run.dir + "/" + run.name;
  return !collects(run.mode) && has_nogc_goldens(run) ? base + ".nogc" : base;
}

// In update mode each golden is written by one run: the plain one, and the --no-gc one for
// programs with goldens of their own without the collector. The other runs compare as usual.
bool writes_goldens(const ProgramRun& run) {
  return run.mode.name == "plain" || (run.mode.name == "nogc" && has_nogc_goldens(run));
}

// vornc FLAGS --run NAME.vorn, in an environment without the caller's VORN_ settings.
std::vector<std::string> command(const ProgramRun& run, const std::string& source) {
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_RUNTIME", "-u", "VORN_HEAP_LIMIT",
                                   "-u", "VORN_HEAP_STATS"};
  for (const std::string& limit : directive(source, "heap_limit"))
    argv.push_back("VORN_HEAP_LIMIT=" + limit);
  argv.push_back(vorn_test::program_path("vornc"));
  argv.insert(argv.end(), run.mode.flags.begin(), run.mode.flags.end());
  argv.insert(argv.end(), {"--run", run.name + ".vorn"});
  return argv;
}

class ProgramGolden : public testing::TestWithParam<ProgramRun> {};

bool in_spim(const Mode& mode) { return !mode.flags.empty() && mode.flags.front() == "--spim"; }

TEST_P(ProgramGolden, PrintsItsGoldenOutput) {
  const ProgramRun& run = GetParam();
  if (in_spim(run.mode) ? !vorn_test::command_available("spim") : !vorn_test::fast_engine_available())
    GTEST_SKIP() << "the engine is not installed";
  if (vorn_test::update_mode() && !writes_goldens(run))
    GTEST_SKIP() << "another run of this program writes its goldens";
  std::string base = run.dir + "/" + run.name;
  std::string input = file_exists(base + ".in") ? read_file(base + ".in") : std::string();
  vorn_test::RunResult result =
      vorn_test::run_program(command(run, read_file(base + ".vorn")), run.dir, input);
  vorn_test::expect_golden_run(golden_base(run), result);
}

std::string run_name(const testing::TestParamInfo<ProgramRun>& info) {
  return vorn_test::test_name(info.param.name + "_" + info.param.mode.name);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramGolden, testing::ValuesIn(all_runs()), run_name);

}  // namespace
