// Generated programs run with the runtime on both engines (through the run_assembly helper) and
// print what the source means, with the same output and status under every collector and
// register setting; the examples do the same as executables written by `vornc --exe`.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/cgen/cgen_test_support.h"

namespace {

using namespace cgen_test;

// recv.name(args) where recv has the static type type.
Expression call(Expression recv, const char* type, const char* name,
                std::initializer_list<Expression> args) {
  // Wraps the receiver in a node carrying its static type, then builds a dynamic dispatch of name
  // with the given arguments.
  return dispatch(typed(recv, type), id(name), exprs(args));
}

// These print helpers dispatch on self, so they only work inside classes that inherit IO; every
// Main built below does.
Expression out_string(const char* text) { return self_call("out_string", {str_lit(text)}); }
Expression out_int(Expression e) { return self_call("out_int", {e}); }
Expression seq(std::initializer_list<Expression> es) { return block(exprs(es)); }
// Passing no_expr() as init leaves the variable at its default; the expected "10" from the sum
// loop depends on s starting at 0.
Expression let_in(const char* name, const char* type, Expression init, Expression body) {
  return let(id(name), id(type), init, body);
}
Feature method1(const char* name, const char* formal_name, const char* formal_type,
                const char* type, Expression body) {
  return method(id(name), formals({formal(id(formal_name), id(formal_type))}), id(type), body);
}

// Loops, recursion, arithmetic, comparisons and nested lets.
Program arithmetic_and_control() {
  // Recursive factorial; fact(10) gives the expected 3628800.
  Expression fact_body =
      cond(eq(var("n"), int_lit("0")), int_lit("1"),
           mul(var("n"), self_call("fact", {sub(var("n"), int_lit("1"))})));
  Feature fact = method1("fact", "n", "Int", "Int", fact_body);
  // Adds i into s while i < 5, so s = 0+1+2+3+4 = 10 and i ends at 5, the last line printed.
  Expression sum_loop =
      loop(lt(var("i"), int_lit("5")),
           seq({assign(id("s"), plus(var("s"), var("i"))),
                assign(id("i"), plus(var("i"), int_lit("1")))}));
  // The inner x is initialized from the outer x, so it is 5 + 1 = 6, and the body sees the inner
  // binding: 6.
  Expression shadowing =
      let_in("x", "Int", int_lit("5"), let_in("x", "Int", plus(var("x"), int_lit("1")), var("x")));
  // -7 / 2 must truncate toward zero to -3; 3 * (1 - 4) is -9; -3 - (-9) = 6, as expected.
  // Flooring division would give -4 and print 5.
  Expression arithmetic = sub(divide(neg(int_lit("7")), int_lit("2")),
                              mul(int_lit("3"), sub(int_lit("1"), int_lit("4"))));
  // Output order is sum, factorial, arithmetic, shadowing, "le" (3 <= 3), "not" (the complement of
  // 2 < 1 is true), then i.
  Expression body = let_in(
      "i", "Int", int_lit("0"),
      let_in("s", "Int", no_expr(),
             seq({sum_loop, out_int(var("s")), out_string("\n"),
                  out_int(self_call("fact", {int_lit("10")})), out_string("\n"),
                  out_int(arithmetic), out_string("\n"), out_int(shadowing), out_string("\n"),
                  cond(leq(int_lit("3"), int_lit("3")), out_string("le\n"), out_string("gt\n")),
                  cond(comp(lt(int_lit("2"), int_lit("1"))), out_string("not\n"),
                       out_string("so\n")),
                  out_int(var("i")), out_string("\n")})));
  return program_of(
      {klass("Main", "IO", features({fact, method0("main", "Object", body)}))});
}

// Overriding, static dispatch, SELF_TYPE, case, attributes, strings and equality.
Program objects_and_dispatch() {
  // n starts at 1; bump increments it and returns self, so calls chain; twin makes a fresh object
  // of the receiver's dynamic type with n back at 1.
  Class_ a = klass(
      "A", "IO",
      features({attribute("n", "Int", int_lit("1")), method0("name", "String", str_lit("A")),
                method0("bump", "SELF_TYPE",
                        seq({assign(id("n"), plus(var("n"), int_lit("1"))), var("self")})),
                method0("get", "Int", var("n")), method0("twin", "A", new_(id("SELF_TYPE")))}));
  // B overrides only name, so bump, get and twin come from A.
  Class_ b = klass("B", "A", features({method0("name", "String", str_lit("B"))}));
  // The case picks the most specific matching branch regardless of order: a B gives "is B", a new
  // A gives "is A", and 5 falls to "other".
  Expression describe_body = typcase(
      var("x"), cases({branch(id("o"), id("Object"), str_lit("other")),
                       branch(id("a"), id("A"), str_lit("is A")),
                       branch(id("b"), id("B"), str_lit("is B"))}));
  Feature describe = method1("describe", "x", "Object", "String", describe_body);
  auto show = [](Expression text) {
    return seq({self_call("out_string", {text}), out_string("\n")});
  };
  // "ab".concat("cd") is "abcd"; substr(1, 2) on it gives "bc".
  Expression concat = call(str_lit("ab"), "String", "concat", {str_lit("cd")});
  // The attribute a holds a B. Trace: name gives "B", static dispatch to A gives "A", two bumps
  // give 3, twin of a B is a B, and a fresh twin's get is 1. type_name gives "B". Two new objects
  // compare unequal, so a = new B prints "ne". An uninitialized A is void.
  Expression main_body = seq({
      show(call(var("a"), "A", "name", {})),
      show(static_dispatch(typed(var("a"), "A"), id("A"), id("name"), nil_Expressions())),
      out_int(call(call(call(var("a"), "A", "bump", {}), "A", "bump", {}), "A", "get", {})),
      out_string("\n"),
      show(call(call(var("a"), "A", "twin", {}), "A", "name", {})),
      out_int(call(call(var("a"), "A", "twin", {}), "A", "get", {})),
      out_string("\n"),
      show(self_call("describe", {var("a")})),
      show(self_call("describe", {new_(id("A"))})),
      show(self_call("describe", {int_lit("5")})),
      show(call(var("a"), "A", "type_name", {})),
      show(call(concat, "String", "substr", {int_lit("1"), int_lit("2")})),
      cond(eq(str_lit("x"), str_lit("x")), out_string("eq\n"), out_string("ne\n")),
      cond(eq(plus(int_lit("1"), int_lit("1")), int_lit("2")), out_string("eq\n"),
           out_string("ne\n")),
      cond(eq(var("a"), new_(id("B"))), out_string("eq\n"), out_string("ne\n")),
      cond(isvoid(var("a")), out_string("void\n"), out_string("set\n")),
      let_in("v", "A", no_expr(),
             cond(isvoid(var("v")), out_string("void\n"), out_string("set\n"))),
  });
  // a is declared A but initialized with a new B, so dynamic dispatch and typcase see B.
  Class_ main = klass("Main", "IO",
                      features({attribute("a", "A", new_(id("B"))), describe,
                                method0("main", "Object", main_body)}));
  return program_of({a, b, main});
}

// A list of 30 nodes built in a loop and summed recursively: every temporary and saved register
// must survive the collections that -g and -t cause.
Program list_under_collection() {
  // init stores the value and the link, then returns self so the loop can assign the result
  // straight to l.
  Expression init_body =
      seq({assign(id("v"), var("x")), assign(id("next"), var("m")), var("self")});
  Feature init = method(id("init"),
                        formals({formal(id("x"), id("Int")), formal(id("m"), id("Node"))}),
                        id("Node"), init_body);
  // Recursion ends at the node whose next is void; the list holds 0 to 29, so the sum is 435.
  Expression sum_body = cond(isvoid(var("next")), var("v"),
                             plus(var("v"), call(var("next"), "Node", "sum", {})));
  Class_ node = klass("Node", "Object",
                      features({attribute("v", "Int"), attribute("next", "Node"), init,
                                method0("sum", "Int", sum_body)}));
  // Each pass prepends a new node linked to the previous l. l starts void, so the first node built
  // ends the list.
  Expression build = loop(
      lt(var("i"), int_lit("30")),
      seq({assign(id("l"), call(new_(id("Node")), "Node", "init", {var("i"), var("l")})),
           assign(id("i"), plus(var("i"), int_lit("1")))}));
  Expression body = let_in(
      "l", "Node", no_expr(),
      seq({let_in("i", "Int", int_lit("0"), build), out_int(call(var("l"), "Node", "sum", {})),
           out_string("\n")}));
  return program_of({node, klass("Main", "IO", features({method0("main", "Object", body)}))});
}

// A dispatch on a void receiver stops the program with the file and line of the call.
Program dispatch_on_void() {
  Expression body = let_in("n", "Main", no_expr(), [] {
    curr_lineno = 4;
    return call(var("n"), "Main", "main", {});
  }());
  return program_of({klass("Main", "IO", features({method0("main", "Object", body)}))});
}

// A program builder plus the exact stdout, stderr and exit status it must produce under every flag
// set and on both engines.
struct RunCase {
  const char* name;
  std::function<Program()> build;
  const char* out;
  const char* err;
  int status;
};

// set_flags assigns the code generator's global option variables.
struct FlagCase {
  const char* name;
  std::function<void()> set_flags;
};

// Runs assembly with the runtime on the fast engine, or in SPIM.
vorn_test::RunResult run_assembly(const std::string& assembly, bool spim) {
  // Every call rewrites the same file, so each run executes the assembly just written.
  std::string path = vorn_test::binary_dir() + "/tests/cgen_run_test.s";
  vorn_test::write_file(path, assembly);
  std::vector<std::string> argv = {vorn_test::binary_dir() + "/tests/run_assembly"};
  if (spim) argv.push_back("--spim");
  argv.push_back(path);
  return vorn_test::run_program(argv, vorn_test::binary_dir());
}

TEST(Run, ProgramsPrintTheSameUnderEveryFlag) {
  // Each case runs on both engines, so the test is skipped unless both are present.
  if (!vorn_test::command_available("spim") || !vorn_test::fast_engine_available())
    GTEST_SKIP() << "an engine is not installed";
  const RunCase programs[] = {
      {"arithmetic_and_control", arithmetic_and_control,
       "10\n3628800\n6\n6\nle\nnot\n5\n", "", 0},
      {"objects_and_dispatch", objects_and_dispatch,
       "B\nA\n3\nB\n1\nis B\nis A\nother\nB\nbc\neq\neq\nne\nset\nvoid\n", "", 0},
      {"list_under_collection", list_under_collection, "435\n", "", 0},
      {"dispatch_on_void", dispatch_on_void, "",
       "test.vorn:4: runtime error: dispatch on void\n", 1},
  };
  // The labels name the command-line options that each lambda's assignments mirror.
  const FlagCase flags[] = {
      {"defaults", [] {}},
      {"-g", [] { cgen_Memmgr = 1; }},
      {"-g -t", [] { cgen_Memmgr = 1; cgen_Memmgr_Test = 1; }},
      {"-g -t -T", [] { cgen_Memmgr = 1; cgen_Memmgr_Test = 1; cgen_Memmgr_Debug = 1; }},
      {"no register allocation", [] { disable_reg_alloc = true; }},
  };
  for (const RunCase& p : programs) {
    for (const FlagCase& f : flags) {
      SCOPED_TRACE(std::string(p.name) + " with " + f.name);
      // Flags are set inside the callback before the program is built, so this generation sees
      // them.
      std::string assembly = generate([&] {
        f.set_flags();
        return p.build();
      });
      // The same assembly text runs on both engines, so any difference in the results comes from
      // the engine.
      for (bool spim : {false, true}) {
        SCOPED_TRACE(spim ? "in spim" : "on the fast engine");
        vorn_test::RunResult r = run_assembly(assembly, spim);
        EXPECT_EQ(p.out, r.out);
        EXPECT_EQ(p.err, r.err);
        EXPECT_EQ(p.status, r.status);
      }
    }
  }
}

}  // namespace

namespace {

// Every program under examples/, written as an executable by vornc --exe and run under
// qemu-mipsel, prints the same and ends the same with the collector (the default), with a
// collection at every allocation, without the collector, and with heap checks.
TEST(Run, ExamplesBehaveTheSameUnderEveryCollectorFlag) {
  // Executables are run through qemu-mipsel, so only the fast engine is required here.
  if (!vorn_test::fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  std::string examples = vorn_test::source_dir() + "/examples";
  // The empty set comes first because its result becomes the baseline the other sets are compared
  // with.
  const std::vector<std::vector<std::string>> flag_sets = {
      {}, {"-t"}, {"--no-gc"}, {"--no-gc", "-T"}};
  for (const std::string& name : vorn_test::list_cases(examples, ".vorn")) {
    // An example without an .in file runs with empty input.
    std::string input = vorn_test::file_exists(examples + "/" + name + ".in")
                            ? vorn_test::read_file(examples + "/" + name + ".in")
                            : "";
    vorn_test::RunResult first;
    for (const std::vector<std::string>& flags : flag_sets) {
      std::string shown;
      for (const std::string& f : flags) shown += " " + f;
      SCOPED_TRACE(name + shown);
      // Each example reuses one output path across flag sets; every compile overwrites it.
      std::string out = vorn_test::binary_dir() + "/tests/cgen_example_" + name;
      std::vector<std::string> argv = {vorn_test::program_path("vornc")};
      argv.insert(argv.end(), flags.begin(), flags.end());
      argv.insert(argv.end(), {"--exe", "-o", out, name + ".vorn"});
      // ASSERT ends the test if the compile fails, so an executable left from an earlier flag set
      // is never run and compared.
      ASSERT_EQ(0, vorn_test::run_program(argv, examples).status);
      vorn_test::RunResult r =
          vorn_test::run_program({"/usr/bin/env", "qemu-mipsel", out}, examples, input);
      EXPECT_EQ("", r.err);
      // The default run must exit 0 and print something, which keeps two runs that both print
      // nothing from counting as a match.
      if (flags.empty()) {
        first = r;
        EXPECT_EQ(0, r.status);
        EXPECT_NE("", r.out);
        continue;
      }
      EXPECT_EQ(first.out, r.out);
      EXPECT_EQ(first.status, r.status);
    }
  }
}

}  // namespace
