// Method and expression code of hand-built programs: the worked examples of frames, dispatch,
// arithmetic, let and new as exact lines, and larger methods against golden fragments.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "tests/cgen/cgen_test_support.h"

namespace {

using namespace cgen_test;

std::string prologue(int n) {
  return lines({"\taddiu\t$sp $sp -" + std::to_string(4 * n + 12),
                "\tsw\t$fp " + std::to_string(4 * n + 12) + "($sp)",
                "\tsw\t$s0 " + std::to_string(4 * n + 8) + "($sp)",
                "\tsw\t$ra " + std::to_string(4 * n + 4) + "($sp)", "\taddiu\t$fp $sp 4",
                "\tmove\t$s0 $a0"});
}

std::string epilogue(int n, int m) {
  return lines({"\tlw\t$fp " + std::to_string(4 * n + 12) + "($sp)",
                "\tlw\t$s0 " + std::to_string(4 * n + 8) + "($sp)",
                "\tlw\t$ra " + std::to_string(4 * n + 4) + "($sp)",
                "\taddiu\t$sp $sp " + std::to_string(4 * (n + m) + 12), "\tjr\t$ra\t"});
}

// The code of Main.main when its body is the expression that body builds; setup runs first
// in the child (flags, the label counter, constants interned in a chosen order).
std::string main_code(const std::function<void()>& setup, const std::function<Expression()>& body) {
  std::string assembly = generate([&] {
    setup();
    return main_returning(body);
  });
  return routine(assembly, "Main.main");
}

void no_setup() {}

// Interns the integer literals in the given order, so that "1" is int_const0 and so on.
void intern_ints(std::initializer_list<const char*> digits) {
  for (const char* d : digits) inttable.add_string(d);
}

// class Main inherits IO { f(x : Int) : Int { x + 1 }; main() : Object { f(1) }; } with the
// dispatch on line 12 and the label counter at 3.
Program method_and_call() {
  stringtable.add_string("test.vorn");
  CgenEnvironment::next_label = 3;
  Feature f = method(id("f"), formals({formal(id("x"), id("Int"))}), id("Int"),
                     plus(var("x"), int_lit("1")));
  curr_lineno = 12;
  Feature main = method0("main", "Object", self_call("f", {int_lit("1")}));
  return program_of({klass("Main", "IO", features({f, main}))});
}

TEST(MethodCode, MethodWithFormalAndOneTemporary) {
  std::string assembly = generate(method_and_call);
  EXPECT_EQ(lines({"Main.f:", "\taddiu\t$sp $sp -16", "\tsw\t$fp 16($sp)", "\tsw\t$s0 12($sp)",
                   "\tsw\t$ra 8($sp)", "\taddiu\t$fp $sp 4", "\tmove\t$s0 $a0",
                   "\tlw\t$s1 16($fp)", "\tla\t$a0 int_const0", "\tjal\tObject.copy",
                   "\tlw\t$t2 12($a0)", "\tlw\t$t1 12($s1)", "\tadd\t$t1 $t1 $t2",
                   "\tsw\t$t1 12($a0)", "\tlw\t$fp 16($sp)", "\tlw\t$s0 12($sp)",
                   "\tlw\t$ra 8($sp)", "\taddiu\t$sp $sp 20", "\tjr\t$ra\t"}),
            routine(assembly, "Main.f"));
}

TEST(MethodCode, DispatchOnSelfWithOneArgument) {
  std::string assembly = generate(method_and_call);
  EXPECT_EQ("Main.main:\n" + prologue(0) +
                lines({"\tla\t$a0 int_const0", "\tsw\t$a0 0($sp)", "\taddiu\t$sp $sp -4",
                       "\tmove\t$a0 $s0", "\tbne\t$a0 $zero label3", "\tla\t$a0 str_const0",
                       "\tli\t$t1 12", "\tjal\t_dispatch_abort", "label3:", "\tlw\t$t1 8($a0)",
                       "\tlw\t$t1 28($t1)", "\tjalr\t\t$t1"}) +
                epilogue(0, 0),
            routine(assembly, "Main.main"));
}

Expression one_plus_two() {
  Expression one = int_lit("1");
  return plus(one, int_lit("2"));
}

TEST(MethodCode, AdditionWithItsTemporaryInARegister) {
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$s1 int_const0", "\tla\t$a0 int_const1", "\tjal\tObject.copy",
                       "\tlw\t$t2 12($a0)", "\tlw\t$t1 12($s1)", "\tadd\t$t1 $t1 $t2",
                       "\tsw\t$t1 12($a0)"}) +
                epilogue(1, 0),
            main_code(no_setup, one_plus_two));
}

TEST(MethodCode, AdditionWithRegisterAllocationDisabled) {
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$a0 int_const0", "\tsw\t$a0 0($fp)", "\tla\t$a0 int_const1",
                       "\tjal\tObject.copy", "\tlw\t$t1 0($fp)", "\tlw\t$t2 12($a0)",
                       "\tlw\t$t1 12($t1)", "\tadd\t$t1 $t1 $t2", "\tsw\t$t1 12($a0)"}) +
                epilogue(1, 0),
            main_code([] { disable_reg_alloc = true; }, one_plus_two));
}

TEST(MethodCode, NestedArithmeticBindsTheInternalTemporaryTwice) {
  EXPECT_EQ("Main.main:\n" + prologue(2) +
                lines({"\tla\t$s2 int_const0", "\tla\t$a0 int_const1", "\tjal\tObject.copy",
                       "\tlw\t$t2 12($a0)", "\tlw\t$t1 12($s2)", "\tadd\t$t1 $t1 $t2",
                       "\tsw\t$t1 12($a0)", "\tmove\t$s1 $a0", "\tla\t$a0 int_const2",
                       "\tjal\tObject.copy", "\tlw\t$t2 12($a0)", "\tlw\t$t1 12($s1)",
                       "\tmul\t$t1 $t1 $t2", "\tsw\t$t1 12($a0)"}) +
                epilogue(2, 0),
            main_code([] { intern_ints({"1", "2", "3"}); },
                      [] { return mul(plus(int_lit("1"), int_lit("2")), int_lit("3")); }));
}

TEST(MethodCode, LetWithAndWithoutInitializer) {
  // let x : Int <- 1 in x, x in $s1: the body's value is moved from $s1.
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$s1 int_const0", "\tmove\t$a0 $s1"}) + epilogue(1, 0),
            main_code(no_setup, [] { return let(id("x"), id("Int"), int_lit("1"), var("x")); }));
  // let x : Int in x takes the constant 0; "0" is interned by the generator, after "5".
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$s1 int_const1", "\tmove\t$a0 $s1"}) + epilogue(1, 0),
            main_code([] { intern_ints({"5"}); },
                      [] { return let(id("x"), id("Int"), no_expr(), var("x")); }));
  // let y : Main in y starts void.
  EXPECT_EQ("Main.main:\n" + prologue(1) + lines({"\tmove\t$s1 $zero", "\tmove\t$a0 $s1"}) +
                epilogue(1, 0),
            main_code(no_setup, [] { return let(id("y"), id("Main"), no_expr(), var("y")); }));
  // let b : Bool in b and let s : String in s with the frame word instead of a register.
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$a0 bool_const0", "\tsw\t$a0 0($fp)", "\tlw\t$a0 0($fp)"}) +
                epilogue(1, 0),
            main_code([] { disable_reg_alloc = true; },
                      [] { return let(id("b"), id("Bool"), no_expr(), var("b")); }));
}

// let x : Int <- 1 in let x : Int <- x + 1 in x: the inner initializer reads the outer x ($s1),
// while the inner x takes the next temporary ($s2) and _1 the one after it ($s3).
TEST(MethodCode, LetInitializerSeesTheVariableOutsideTheLet) {
  EXPECT_EQ("Main.main:\n" + prologue(3) +
                lines({"\tla\t$s1 int_const0", "\tmove\t$s3 $s1", "\tla\t$a0 int_const0",
                       "\tjal\tObject.copy", "\tlw\t$t2 12($a0)", "\tlw\t$t1 12($s3)",
                       "\tadd\t$t1 $t1 $t2", "\tsw\t$t1 12($a0)", "\tmove\t$s2 $a0",
                       "\tmove\t$a0 $s2"}) +
                epilogue(3, 0),
            main_code(no_setup, [] {
              Expression inner =
                  let(id("x"), id("Int"), plus(var("x"), int_lit("1")), var("x"));
              return let(id("x"), id("Int"), int_lit("1"), inner);
            }));
}

// The same shadowing through an attribute and a frame-held local: let a : Int <- a in a reads
// the attribute and stores into the local's frame word.
TEST(MethodCode, LetInitializerReadsTheShadowedAttribute) {
  std::string assembly = generate([] {
    disable_reg_alloc = true;
    Feature main = method0("main", "Object", let(id("a"), id("Int"), var("a"), var("a")));
    return program_of({klass("Main", "Object", features({attribute("a", "Int"), main}))});
  });
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tlw\t$a0 12($s0)", "\tsw\t$a0 0($fp)", "\tlw\t$a0 0($fp)"}) +
                epilogue(1, 0),
            routine(assembly, "Main.main"));
}

// new C counts one temporary; its register is saved around the initializer call unless
// register allocation is off.
TEST(MethodCode, NewOfANamedClass) {
  auto new_main = [] { return new_(id("Main")); };
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$a0 Main_protObj", "\tjal\tObject.copy", "\tjal\tMain_init"}) +
                epilogue(1, 0),
            main_code([] { disable_reg_alloc = true; }, new_main));
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$a0 Main_protObj", "\tjal\tObject.copy", "\tsw\t$s1 0($fp)",
                       "\tjal\tMain_init", "\tlw\t$s1 0($fp)"}) +
                epilogue(1, 0),
            main_code(no_setup, new_main));
}

// class Main { a : Int; b : Int; c : Int; main() : Object { c <- 5 }; } under the flags.
std::string attribute_store(int memmgr, int memmgr_debug) {
  std::string assembly = generate([memmgr, memmgr_debug] {
    cgen_Memmgr = memmgr;
    cgen_Memmgr_Debug = memmgr_debug;
    intern_ints({"5"});
    Feature main = method0("main", "Object", assign(id("c"), int_lit("5")));
    return program_of({klass("Main", "Object",
                             features({attribute("a", "Int"), attribute("b", "Int"),
                                       attribute("c", "Int"), main}))});
  });
  return routine(assembly, "Main.main");
}

TEST(MethodCode, AttributeStoresUnderTheCollectorFlags) {
  EXPECT_EQ("Main.main:\n" + prologue(0) +
                lines({"\tla\t$a0 int_const0", "\tsw\t$a0 20($s0)"}) + epilogue(0, 0),
            attribute_store(0, 0));
  EXPECT_EQ("Main.main:\n" + prologue(0) +
                lines({"\tla\t$a0 int_const0", "\tsw\t$a0 20($s0)", "\taddiu\t$a1 $s0 20",
                       "\tjal\t_GenGC_Assign"}) +
                epilogue(0, 0),
            attribute_store(1, 0));
  // -T checks self on entry, the stored value, and the result on exit.
  EXPECT_EQ("Main.main:\n" + prologue(0) +
                lines({"\tmove\t$a1 $s0", "\tjal\t_gc_check", "\tla\t$a0 int_const0",
                       "\tsw\t$a0 20($s0)", "\tmove\t$a1 $a0", "\tjal\t_gc_check",
                       "\tmove\t$a1 $a0", "\tjal\t_gc_check"}) +
                epilogue(0, 0),
            attribute_store(0, 1));
}

TEST(MethodCode, AssignmentToARegisterLocalAndToAnAttribute) {
  // let x : Int in x <- 5: the value goes straight into $s1.
  EXPECT_EQ("Main.main:\n" + prologue(1) +
                lines({"\tla\t$s1 int_const0", "\tla\t$s1 int_const1", "\tmove\t$a0 $s1"}) +
                epilogue(1, 0),
            main_code([] { intern_ints({"0", "5"}); },
                      [] {
                        return let(id("x"), id("Int"), no_expr(),
                                   assign(id("x"), int_lit("5")));
                      }));
}

TEST(MethodCode, IsvoidMovesItsOperandAsideWhenTheTargetHoldsIt) {
  EXPECT_EQ("Main.main:\n" + prologue(0) +
                lines({"\tmove\t$a0 $s0", "\tmove\t$t1 $a0", "\tla\t$a0 bool_const1",
                       "\tbeqz\t$t1 label0", "\tla\t$a0 bool_const0", "label0:"}) +
                epilogue(0, 0),
            main_code(no_setup, [] { return isvoid(var("self")); }));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Golden fragments: each row's program is generated and the named routines are compared with
// tests/cgen/methods/{name}.s.

using namespace cgen_test;

struct FragmentCase {
  const char* name;
  std::function<Program()> build;
  std::initializer_list<const char*> labels;
};

Program in_main(const std::function<Expression()>& body, const char* parent = "Object") {
  return program_of({klass("Main", parent, features({method0("main", "Object", body())}))});
}

Program conditional() {
  return in_main([] {
    Expression one = int_lit("1");
    Expression pred = lt(one, int_lit("2"));
    Expression yes = str_lit("yes");
    return cond(pred, yes, str_lit("no"));
  });
}

// let i : Int <- 0 in while i < 10 loop i <- i + 1 pool
Program loop_counting() {
  return in_main([] {
    Expression pred = lt(var("i"), int_lit("10"));
    Expression step = assign(id("i"), plus(var("i"), int_lit("1")));
    return let(id("i"), id("Int"), int_lit("0"), loop(pred, step));
  });
}

// case self of o : Object => 1; m : Main => 2; i : IO => 3; esac, in Main inherits IO: the
// branches are tested Main, IO, Object.
Program case_of_three_branches() {
  return in_main(
      [] {
        curr_lineno = 7;
        Cases branches = cases({branch(id("o"), id("Object"), int_lit("1")),
                                branch(id("m"), id("Main"), int_lit("2")),
                                branch(id("i"), id("IO"), int_lit("3"))});
        return typcase(var("self"), branches);
      },
      "IO");
}

Program new_self_type() {
  return in_main([] { return new_(id("SELF_TYPE")); });
}

Program new_self_type_in_the_frame() {
  disable_reg_alloc = true;
  return new_self_type();
}

// 1 + (2 + (3 + (4 + (5 + (6 + (7 + f(8))))))): seven temporaries, the seventh in its frame
// word at 24($fp); the call saves and restores only $s1 to $s6.
Program seven_temporaries() {
  Expression e = self_call("f", {int_lit("8")});
  const char* digits[] = {"7", "6", "5", "4", "3", "2", "1"};
  for (const char* d : digits) e = plus(int_lit(d), e);
  Feature f = method(id("f"), formals({formal(id("n"), id("Int"))}), id("Int"), var("n"));
  Feature main = method0("main", "Object", e);
  return program_of({klass("Main", "Object", features({f, main}))});
}

// Comparisons, equality, complement and negation over a local and an attribute.
Program comparisons() {
  Feature main = method0("main", "Object", [] {
    Expression a = lt(var("n"), int_lit("2"));
    Expression b = leq(int_lit("3"), var("n"));
    Expression c = eq(var("n"), var("n"));
    Expression d = eq(var("self"), str_lit("s"));
    Expression e = comp(bool_const(1));
    Expression f = neg(var("n"));
    return let(id("k"), id("Int"), int_lit("4"), block(exprs({a, b, c, d, e, f, var("k")})));
  }());
  return program_of(
      {klass("Main", "Object", features({attribute("n", "Int", int_lit("9")), main}))});
}

// self@IO.out_int(x) with x a let variable held in $s1, which the call saves and restores.
Program static_dispatch_saving_registers() {
  return in_main(
      [] {
        Expression call = static_dispatch(typed(var("self"), "SELF_TYPE"), id("IO"),
                                          id("out_int"), exprs({var("x")}));
        return let(id("x"), id("Int"), int_lit("1"), call);
      },
      "IO");
}

// Initializers of attributes that need temporaries, under -g: the prologue clears the words.
Program initializers_with_collector() {
  cgen_Memmgr = 1;
  Expression one = int_lit("1");
  Feature a = attribute("a", "Int", plus(one, int_lit("2")));
  Feature b = attribute("b", "Main", new_(id("SELF_TYPE")));
  Feature c = attribute("c", "Bool");
  Feature main = method0("main", "Object", var("a"));
  return program_of({klass("Main", "Object", features({a, b, c, main}))});
}

// Formals are checked one by one under -T, the first one first.
Program formals_under_heap_checks() {
  cgen_Memmgr_Debug = 1;
  Feature f = method(id("f"), formals({formal(id("a"), id("Int")), formal(id("b"), id("Int"))}),
                     id("Int"), plus(var("a"), var("b")));
  Feature main = method0("main", "Object", var("self"));
  return program_of({klass("Main", "Object", features({f, main}))});
}

TEST(MethodFragments, MatchGoldenFiles) {
  const FragmentCase cases[] = {
      {"conditional", conditional, {"Main.main"}},
      {"loop_counting", loop_counting, {"Main.main"}},
      {"case_of_three_branches", case_of_three_branches, {"Main.main"}},
      {"new_self_type", new_self_type, {"Main.main"}},
      {"new_self_type_in_the_frame", new_self_type_in_the_frame, {"Main.main"}},
      {"seven_temporaries", seven_temporaries, {"Main.main"}},
      {"comparisons", comparisons, {"Main_init", "Main.main"}},
      {"static_dispatch_saving_registers", static_dispatch_saving_registers, {"Main.main"}},
      {"initializers_with_collector", initializers_with_collector, {"Main_init", "Main.main"}},
      {"formals_under_heap_checks", formals_under_heap_checks, {"Main.f"}},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string assembly = generate(c.build);
    std::string fragments;
    for (const char* label : c.labels) fragments += routine(assembly, label);
    vorn_test::expect_golden_text(
        vorn_test::source_dir() + "/tests/cgen/methods/" + c.name + ".s", fragments);
  }
}

}  // namespace

namespace {

using namespace cgen_test;

// ---------------------------------------------------------------------------------------------
// Counting temporaries, frame offsets of formals, labels, and the generator's own failures.

TEST(Temporaries, CountsOfTheCountingRules) {
  vorn_test::RunResult r = run_isolated([] {
    auto count = [](Expression body) {
      auto* m = static_cast<method_class*>(method(id("m"), nil_Formals(), id("Object"), body));
      std::cout << m->calc_temps() << "\n";
    };
    auto n = [] { return int_lit("1"); };
    count(plus(n(), n()));
    count(plus(plus(n(), n()), plus(n(), n())));
    count(plus(var("a"), plus(var("b"), plus(var("c"), var("d")))));
    count(let(id("x"), id("Int"), n(), let(id("y"), id("Int"), n(), plus(var("x"), var("y")))));
    count(new_(id("C")));
    count(block(exprs({plus(n(), n()), new_(id("C")), n()})));
    count(typcase(plus(n(), n()), cases({branch(id("a"), id("Int"), plus(n(), n())),
                                         branch(id("b"), id("C"), n())})));
    count(dispatch(plus(n(), n()), id("f"), exprs({let(id("x"), id("Int"), n(), n())})));
    count(cond(lt(n(), n()), eq(n(), plus(n(), n())), comp(leq(n(), n()))));
    count(loop(isvoid(n()), assign(id("x"), neg(mul(n(), divide(n(), sub(n(), n())))))));
    count(no_expr());
  });
  EXPECT_EQ("1\n2\n3\n3\n1\n1\n2\n1\n2\n3\n0\n", r.out);
}

// g(a : Int, b : Int) with no temporaries reads a at 16($fp) and b at 12($fp); f with two
// temporaries reads them at 24($fp) and 20($fp).
TEST(Temporaries, FormalsSitAboveTheSavedRegisters) {
  std::string assembly = generate([] {
    Formals ab = formals({formal(id("a"), id("Int")), formal(id("b"), id("Int"))});
    Feature g = method(id("g"), ab, id("Int"), block(exprs({var("a"), var("b")})));
    Expression inner = let(id("u"), id("Int"), var("b"), var("t"));
    Expression body = let(id("t"), id("Int"), var("a"), inner);
    Feature f = method(id("f"), ab, id("Int"), body);
    return program_of({klass("Main", "Object", features({g, f}))});
  });
  EXPECT_EQ("Main.g:\n" + prologue(0) + lines({"\tlw\t$a0 16($fp)", "\tlw\t$a0 12($fp)"}) +
                epilogue(0, 2),
            routine(assembly, "Main.g"));
  EXPECT_EQ("Main.f:\n" + prologue(2) +
                lines({"\tlw\t$s1 24($fp)", "\tlw\t$s2 20($fp)", "\tmove\t$a0 $s1"}) +
                epilogue(2, 2),
            routine(assembly, "Main.f"));
}

// class Main { x : Int; y : Int; f(x : Int) : Int { x }; g(x : Int) : Int { let x : Int <- y
// in x }; }: the formal hides the attribute x, the let variable hides both, and the let's
// initializer reads the attribute y straight into the variable's register.
TEST(Temporaries, FormalsHideAttributesAndLetsHideBoth) {
  std::string assembly = generate([] {
    Feature f = method(id("f"), formals({formal(id("x"), id("Int"))}), id("Int"), var("x"));
    Expression shadowing = let(id("x"), id("Int"), var("y"), var("x"));
    Feature g = method(id("g"), formals({formal(id("x"), id("Int"))}), id("Int"), shadowing);
    return program_of({klass(
        "Main", "Object", features({attribute("x", "Int"), attribute("y", "Int"), f, g}))});
  });
  EXPECT_EQ("Main.f:\n" + prologue(0) + lines({"\tlw\t$a0 12($fp)"}) + epilogue(0, 1),
            routine(assembly, "Main.f"));
  EXPECT_EQ("Main.g:\n" + prologue(1) + lines({"\tlw\t$s1 16($s0)", "\tmove\t$a0 $s1"}) +
                epilogue(1, 1),
            routine(assembly, "Main.g"));
}

TEST(Temporaries, LabelsKeepCountingAcrossMethods) {
  std::string assembly = generate([] {
    auto choice = [] { return cond(bool_const(1), var("self"), var("self")); };
    return program_of(
        {klass("Main", "Object", features({method0("f", "Object", choice()),
                                           method0("main", "Object", choice())}))});
  });
  EXPECT_NE(std::string::npos, routine(assembly, "Main.f").find("\tbeqz\t$t1 label0\n"));
  EXPECT_NE(std::string::npos, routine(assembly, "Main.main").find("\tbeqz\t$t1 label2\n"));
}

struct FailureCase {
  const char* name;
  std::function<Program()> build;
  int status;  // the exit status, or -1 for an assertion failure
  const char* message;
};

TEST(GeneratorFailures, StopWithTheirMessages) {
  auto in_main_body = [](std::function<Expression()> body) {
    return [body] { return main_returning(body); };
  };
  const FailureCase failures[] = {
      {"absent expression", in_main_body(no_expr), 1, "Reached code() of no_expr.\n"},
      {"assignment to self", in_main_body([] { return assign(id("self"), var("self")); }), 1,
       "Cannot assign to self."},
      {"unknown variable", in_main_body([] { return var("nowhere"); }), -1, "v"},
      {"unknown method", in_main_body([] { return self_call("nothing", {}); }), -1, "offset"},
      {"unknown class in a case", in_main_body([] {
         return typcase(var("self"), cases({branch(id("x"), id("Nowhere"), var("x"))}));
       }),
       -1, "tag"},
      {"unknown class in a static dispatch", in_main_body([] {
         return static_dispatch(typed(var("self"), "SELF_TYPE"), id("Nowhere"), id("f"),
                                nil_Expressions());
       }),
       -1, "table"},
  };
  for (const FailureCase& c : failures) {
    SCOPED_TRACE(c.name);
    vorn_test::RunResult r = run_isolated([&c] { c.build()->cgen(std::cout); });
    if (c.status >= 0) {
      EXPECT_EQ(c.status, r.status);
      EXPECT_EQ(c.message, r.err);
    } else {
      EXPECT_EQ(128 + SIGABRT, r.status);
      EXPECT_NE(std::string::npos, r.err.find(std::string("Assertion `") + c.message + "' failed"))
          << r.err;
    }
  }
}

// A body environment counted with one temporary refuses a second live local.
TEST(GeneratorFailures, MoreLocalsThanCounted) {
  vorn_test::RunResult r = run_isolated([] {
    auto* top = new CgenEnvTopLevel(nullptr, nullptr, nullptr, 0);
    VarBindings attributes;
    attributes.enterscope();
    auto* cls = new CgenEnvClassLevel(top, nullptr, attributes, id("Main"),
                                      stringtable.add_string("test.vorn"));
    CgenEnvironment env(cls, nil_Formals(), 1);
    env.add_local(id("a"));
    std::cout << env.lookup_var(id("a"))->offset << "\n" << std::flush;
    env.add_local(id("b"));
  });
  EXPECT_EQ("0\n", r.out);
  EXPECT_EQ(128 + SIGABRT, r.status);
  EXPECT_NE(std::string::npos, r.err.find("Assertion `next_temp < num_temps' failed")) << r.err;
}

// Every trace line of the generator for a small program that uses each traced operation.
TEST(Trace, DebugTraceMatchesGoldenFile) {
  vorn_test::RunResult r = run_isolated([] {
    cgen_debug = 1;
    Expression call = self_call("f", {var("a")});
    Expression stat = static_dispatch(typed(var("self"), "SELF_TYPE"), id("Main"), id("f"),
                                      exprs({int_lit("2")}));
    Expression sum = plus(call, stat);
    Expression kase = typcase(var("self"), cases({branch(id("o"), id("Object"), var("o")),
                                                  branch(id("m"), id("Main"), var("m"))}));
    Expression store = assign(id("a"), var("x"));
    Expression body = let(id("x"), id("Int"), sum, block(exprs({kase, store})));
    Feature f = method(id("f"), formals({formal(id("n"), id("Int"))}), id("Int"), var("n"));
    Feature main = method0("main", "Object", body);
    Feature a = attribute("a", "Int", int_lit("1"));
    program_of({klass("Main", "Object", features({a, f, main}))})->cgen(std::cout);
  });
  EXPECT_EQ(0, r.status);
  vorn_test::expect_golden_text(vorn_test::source_dir() + "/tests/cgen/methods/trace.err", r.err);
}

}  // namespace
