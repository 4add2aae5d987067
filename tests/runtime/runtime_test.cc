// The runtime system, run on both engines on small hand-written programs.
//
// Each case in cases/ is the Main.main of a program whose data section and initializers are
// prelude.s (laid out as the code generator lays them out). A case runs once per memory-manager
// mode (no collector or the collector, each with and without collection at every allocation) on
// each engine (the fast engine and SPIM, through the run_assembly helper), and every run must
// give the same golden output: cases/NAME.out, .err and .status. Input comes from NAME.in; a case
// with inputs NAME.VARIANT.in runs once per variant against the goldens NAME.VARIANT.*.
// Directives in a case's comments:
//   #@ modes: nogc gc        the modes to run (default: all four)
//   #@ heap_limit: 65536     the heap limit in bytes (VORN_HEAP_LIMIT)
#include <dirent.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/golden.h"

namespace {

using vorn_test::read_file;

const std::string cases_dir() { return vorn_test::source_dir() + "/tests/runtime/cases"; }

struct Mode {
  std::string name;
  std::string init;
  std::string collect;
  std::string test;
};

const std::vector<Mode>& all_modes() {
  static const std::vector<Mode> modes = {
      {"nogc", "_NoGC_Init", "_NoGC_Collect", "0"},
      {"nogc_t", "_NoGC_Init", "_NoGC_Collect", "1"},
      {"gc", "_GenGC_Init", "_GenGC_Collect", "0"},
      {"gc_t", "_GenGC_Init", "_GenGC_Collect", "1"},
  };
  return modes;
}

struct RunCase {
  std::string fixture;  // the case file's name without ".s"
  std::string golden;   // the goldens' base name: fixture or fixture.variant
  Mode mode;
  bool spim;            // in SPIM rather than on the fast engine
};

void PrintTo(const RunCase& run, std::ostream* os) {
  *os << run.golden << " (" << run.mode.name << (run.spim ? ", spim)" : ")");
}

// The words after "#@ key:" in text; empty when the directive is absent.
std::vector<std::string> directive(const std::string& text, const std::string& key) {
  return vorn_test::directive_words(text, "#@ " + key + ":");
}

std::vector<Mode> modes_of(const std::string& text) {
  return vorn_test::chosen_by_name(all_modes(), directive(text, "modes"));
}

// The goldens' base names of a fixture: one per NAME.VARIANT.in, or the fixture's own.
std::vector<std::string> golden_bases(const std::string& fixture) {
  std::vector<std::string> bases;
  for (const std::string& in : vorn_test::list_cases(cases_dir(), ".in"))
    if (in.rfind(fixture + ".", 0) == 0) bases.push_back(in);
  if (bases.empty()) bases.push_back(fixture);
  return bases;
}

std::vector<RunCase> all_runs() {
  std::vector<RunCase> runs;
  for (const std::string& fixture : vorn_test::list_cases(cases_dir(), ".s")) {
    std::string text = read_file(cases_dir() + "/" + fixture + ".s");
    for (const std::string& golden : golden_bases(fixture))
      for (const Mode& mode : modes_of(text))
        for (bool spim : {false, true}) runs.push_back({fixture, golden, mode, spim});
  }
  return runs;
}

// Replaces the word after label in the prelude with value.
void set_word(std::string& prelude, const std::string& label, const std::string& value) {
  std::string marker = label + ":\n\t.word\t";
  std::size_t at = prelude.find(marker);
  ASSERT_NE(std::string::npos, at) << label;
  at += marker.size();
  prelude.replace(at, prelude.find('\n', at) - at, value);
}

// The whole program of a run: the prelude in the run's mode, then the case.
std::string program_text(const RunCase& run) {
  std::string prelude = read_file(vorn_test::source_dir() + "/tests/runtime/prelude.s");
  set_word(prelude, "_MemMgr_INITIALIZER", run.mode.init);
  set_word(prelude, "_MemMgr_COLLECTOR", run.mode.collect);
  set_word(prelude, "_MemMgr_TEST", run.mode.test);
  return prelude + read_file(cases_dir() + "/" + run.fixture + ".s");
}

// A scratch folder that is removed with its files when the object goes away.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/vorn_runtime_XXXXXX";
    path_ = mkdtemp(name) ? name : "/tmp";
  }
  ~TempDir() {
    for (const std::string& f : files_) std::remove((path_ + "/" + f).c_str());
    rmdir(path_.c_str());
  }
  std::string write(const std::string& name, const std::string& text) {
    vorn_test::write_file(path_ + "/" + name, text);
    files_.push_back(name);
    return name;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

class RuntimeGolden : public testing::TestWithParam<RunCase> {};

TEST_P(RuntimeGolden, MatchesGoldenOutput) {
  const RunCase& run = GetParam();
  if (run.spim ? !vorn_test::command_available("spim") : !vorn_test::fast_engine_available())
    GTEST_SKIP() << "the engine is not installed";
  std::string base = cases_dir() + "/" + run.golden;
  std::string input =
      vorn_test::file_exists(base + ".in") ? read_file(base + ".in") : std::string();
  TempDir dir;
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_HEAP_LIMIT", "-u",
                                   "VORN_HEAP_STATS"};
  for (const std::string& limit :
       directive(read_file(cases_dir() + "/" + run.fixture + ".s"), "heap_limit"))
    argv.push_back("VORN_HEAP_LIMIT=" + limit);
  argv.push_back(vorn_test::binary_dir() + "/tests/run_assembly");
  if (run.spim) argv.push_back("--spim");
  argv.push_back(dir.write(run.fixture + ".s", program_text(run)));
  vorn_test::RunResult result = vorn_test::run_program(argv, dir.path(), input);
  SCOPED_TRACE("mode " + run.mode.name + (run.spim ? " in spim" : ""));
  vorn_test::expect_golden_run(base, result);
}

std::string run_name(const testing::TestParamInfo<RunCase>& info) {
  return vorn_test::test_name(info.param.golden + "_" + info.param.mode.name +
                              (info.param.spim ? "_spim" : ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeGolden, testing::ValuesIn(all_runs()), run_name);

}  // namespace
