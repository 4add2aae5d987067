// Generated programs load on both engines: SPIM's assembler and, in the GNU assembler's syntax,
// GNU binutils accept every line, and every label resolves.
//
// In SPIM the runtime is stood in for by tests/cgen/runtime_stub.s, which defines every routine
// the output names as an immediate return and a __start that prints "loaded" and exits. The
// program and the stub are joined into one file and loaded with -noexception, so nothing of
// SPIM's own start-up code is involved. For the fast engine the program is assembled and linked
// with the runtime's Linux layer and shared part, as `vornc --run` does.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "compiler/native.h"
#include "compiler/program_text.h"
#include "tests/cgen/cgen_test_support.h"

namespace {

using namespace vorn::compiler;

using namespace cgen_test;

bool spim_available() { return vorn_test::command_available("spim"); }

// Loads assembly with the stub runtime; returns what SPIM printed on both streams after its
// banner, which is exactly "loaded\n" when the program assembled and linked.
std::string load_in_spim(const std::string& assembly) {
  std::string dir = vorn_test::binary_dir() + "/tests";
  // One file per process: ctest runs the tests of this file side by side.
  std::string path = dir + "/spim_load_test." + std::to_string(getpid()) + ".s";
  std::string stub = vorn_test::read_file(vorn_test::source_dir() + "/tests/cgen/runtime_stub.s");
  vorn_test::write_file(path, assembly + stub);
  vorn_test::RunResult r =
      vorn_test::run_program({"/usr/bin/spim", "-noexception", "-file", path}, dir);
  std::string out = r.out;
  std::size_t banner_end = out.find("copyright notice.\n");
  if (banner_end != std::string::npos) out = out.substr(banner_end + 18);
  std::remove(path.c_str());
  return out + r.err;
}

// Assembles and links assembly with the runtime for the fast engine; returns what vornc reports
// when it cannot, and "" when the executable was built.
std::string link_for_fast_engine(const std::string& assembly) {
  std::string text;
  testing::internal::CaptureStderr();
  int status = 1;
  int executable = runtime_text(linux_layer, text) ? build_executable(text + assembly, status) : -1;
  std::string report = testing::internal::GetCapturedStderr();
  if (executable < 0) return report.empty() ? "not built" : report;
  close(executable);
  return "";
}

bool any_engine_available() { return spim_available() || vorn_test::fast_engine_available(); }

// Checks that assembly loads on every engine that is installed.
void expect_loads(const std::string& assembly) {
  if (spim_available()) {
    EXPECT_EQ("loaded\n", load_in_spim(assembly));
  }
  if (vorn_test::fast_engine_available()) {
    EXPECT_EQ("", link_for_fast_engine(assembly));
  }
}

// One class per kind of expression, with strings, integers, case, let, loops and both
// dispatches, in a hierarchy of three user classes.
Program every_kind_of_expression() {
  Feature shape_area = method0("area", "Int", int_lit("0"));
  Class_ shape = klass("Shape", "IO", features({attribute("name", "String", str_lit("shape")),
                                                attribute("sides", "Int"), shape_area}));
  Expression side_times_side = mul(var("side"), var("side"));
  Class_ square = klass("Square", "Shape",
                        features({attribute("side", "Int", int_lit("3")),
                                  method0("area", "Int", side_times_side)}));
  Expression describe = typcase(
      var("s"), cases({branch(id("q"), id("Square"), str_lit("square")),
                       branch(id("o"), id("Object"), str_lit("other\t\"thing\"\n\\"))}));
  Expression counting = loop(lt(var("i"), int_lit("10")),
                             assign(id("i"), plus(var("i"), divide(int_lit("4"), int_lit("2")))));
  Expression checks = block(exprs({
      isvoid(var("s")), comp(leq(var("i"), neg(sub(int_lit("1"), var("i"))))),
      eq(var("s"), new_(id("Square"))), new_(id("SELF_TYPE")), bool_const(0),
      dispatch(typed(var("s"), "Shape"), id("area"), nil_Expressions()),
      static_dispatch(typed(var("s"), "Shape"), id("Shape"), id("area"), nil_Expressions()),
      self_call("out_string", {str_lit("\xc8\x7f\a")}), describe, counting}));
  Expression body = let(id("s"), id("Shape"), new_(id("Square")),
                        let(id("i"), id("Int"), no_expr(),
                            cond(isvoid(var("s")), var("self"), checks)));
  Class_ main = klass("Main", "IO", features({method0("main", "Object", body)}));
  return program_of({shape, square, main});
}

struct FlagCase {
  const char* name;
  std::function<void()> set_flags;
};

TEST(Spim, EveryKindOfExpressionLoadsUnderEveryFlag) {
  if (!any_engine_available()) GTEST_SKIP() << "no engine is installed";
  const FlagCase flags[] = {
      {"defaults", [] {}},
      {"-g", [] { cgen_Memmgr = 1; }},
      {"-g -t", [] { cgen_Memmgr = 1; cgen_Memmgr_Test = 1; }},
      {"-T", [] { cgen_Memmgr_Debug = 1; }},
      {"no register allocation", [] { disable_reg_alloc = true; }},
      {"debug comments", [] { cgen_debug = 1; }},
  };
  for (const FlagCase& f : flags) {
    SCOPED_TRACE(f.name);
    std::string assembly = generate([&f] {
      f.set_flags();
      return every_kind_of_expression();
    });
    ASSERT_NE(std::string::npos, assembly.find("Main.main:\n"));
    expect_loads(assembly);
  }
}

TEST(Spim, StubReportsWhatItCannotLoad) {
  if (!any_engine_available()) GTEST_SKIP() << "no engine is installed";
  for (const char* broken : {"\t.text\n\tla\t$a0 nowhere\n", "\t.text\n\tlw\t$a0 12(\n"}) {
    if (spim_available()) {
      EXPECT_NE("loaded\n", load_in_spim(broken));
    }
    if (vorn_test::fast_engine_available()) {
      EXPECT_NE("", link_for_fast_engine(broken));
    }
  }
}

}  // namespace

namespace {

// The assembly vornc writes for every program under examples/.
TEST(Spim, EveryExampleLoads) {
  if (!any_engine_available()) GTEST_SKIP() << "no engine is installed";
  std::string examples = vorn_test::source_dir() + "/examples";
  std::vector<std::string> names = vorn_test::list_cases(examples, ".vorn");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    vorn_test::RunResult r = vorn_test::run_program(
        {vorn_test::program_path("vornc"), "-o", "-", name + ".vorn"}, examples);
    ASSERT_EQ(0, r.status) << r.err;
    expect_loads(r.out);
  }
}

}  // namespace

namespace {

// Expressions nested nearly as deep as the parser accepts compile, and the result loads: the
// generator's recursion over expressions stays well inside the stack at that depth.
TEST(Spim, DeeplyNestedExpressionsCompileAndLoad) {
  if (!any_engine_available()) GTEST_SKIP() << "no engine is installed";
  std::string lets = "x";
  for (int i = 0; i < 990; i++) lets = "let x : Int <- " + std::to_string(i) + " in " + lets;
  std::string sums = "1";
  for (int i = 0; i < 400; i++) sums = "(1 + " + sums + ")";
  std::string source = "class Main {\n  f() : Object { " + lets + " };\n  main() : Object { " +
                       sums + " };\n};\n";
  std::string dir = vorn_test::binary_dir() + "/tests";
  vorn_test::write_file(dir + "/cgen_deep.vorn", source);
  vorn_test::RunResult r =
      vorn_test::run_program({vorn_test::program_path("vornc"), "-o", "-", "cgen_deep.vorn"}, dir);
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("\taddiu\t$sp $sp -3972\n"));  // 990 temporaries
  expect_loads(r.out);
}

}  // namespace
