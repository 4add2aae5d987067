// The shape of the code that -O -S shows: which dispatches become direct calls, and which loops
// keep their Int variables in registers. Tables of small programs, each with the lines its
// Main.main must and must not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// A case compiles its classes followed by a Main whose main is main_body. Each present and absent
// entry is one whole assembly line without its newline: expect_shapes appends the newline before
// searching, so "\tjal\tA.f" does not match a line that only starts with it.
struct ShapeCase {
  const char* name;
  const char* classes;                  // the classes besides Main
  const char* main_body;                // the body of Main.main
  std::vector<std::string> present;     // lines Main.main holds
  std::vector<std::string> absent;      // lines it does not hold
};

// A defines f and g and B redefines only f, so f sent to an A may reach B.f and needs the dispatch
// table, while f sent to a B and g sent to either have one possible target.
const char animals[] =
    "class A { f() : Int { 1 }; g() : Int { 2 }; };\n"
    "class B inherits A { f() : Int { 3 }; };\n";

// next has no initializer, so next() on a new L can return void; the cases below use it to see
// which receivers keep the check that calls _dispatch_abort.
const char linked[] =
    "class L { v : Int <- 4; next : L; v() : Int { v }; next() : L { next }; };\n";

// A "jalr" through $t1 calls an address read at run time and a "jal" to a method calls it
// directly; "jal _dispatch_abort" in the code shows that a void check is still made.
const ShapeCase dispatches[] = {
    {"redefined_below_stays_dynamic", animals, "(new A).f()", {"\tjalr\t\t$t1"}, {"\tjal\tA.f"}},
    {"leaf_class_is_direct", animals, "(new B).f()", {"\tjal\tB.f"}, {"\tjalr\t\t$t1"}},
    {"inherited_and_never_redefined_is_direct", animals, "(new B).g()", {"\tjal\tA.g"}, {}},
    {"static_dispatch_is_direct", animals, "(new B)@A.f()", {"\tjal\tA.f"}, {"\tjalr\t\t$t1"}},
    {"new_receiver_needs_no_void_check", animals, "(new B).g()", {}, {"\tjal\t_dispatch_abort"}},
    {"variable_receiver_keeps_void_check", animals, "let b : B in b.g()",
     {"\tjal\tA.g", "\tjal\t_dispatch_abort"}, {}},
    {"basic_method_is_direct", "", "\"abc\".length()", {"\tjal\tString.length"}, {}},
    {"getter_is_inlined", "class N { v : Int <- 4; v() : Int { v }; };\n",
     "let n : N <- new N in n.v()", {"\tjal\t_dispatch_abort"}, {"\tjal\tN.v"}},
    {"tested_receiver_needs_no_void_check", linked,
     "let n : L <- new L in while not isvoid n loop n <- n.next() pool", {},
     {"\tjal\t_dispatch_abort"}},
    {"else_of_isvoid_needs_no_void_check", linked,
     "let n : L <- new L in if isvoid n then 0 else n.v() fi", {}, {"\tjal\t_dispatch_abort"}},
    {"receiver_assigned_after_the_test_keeps_its_check", linked,
     "let n : L <- new L in if not isvoid n then { n <- n.next(); n.v(); } else 0 fi",
     {"\tjal\t_dispatch_abort"}, {}},
    {"receiver_assigned_in_an_inner_loop_keeps_its_check", linked,
     "let n : L <- new L in while not isvoid n loop while 0 < n.v() loop n <- n.next() pool "
     "pool",
     {"\tjal\t_dispatch_abort"}, {}},
    {"empty_initializer_is_not_called", animals, "new B", {}, {"\tjal\tB_init"}},
    {"initializer_with_work_is_called", "class C { x : Int <- 1; };\n", "new C",
     {"\tjal\tC_init"}, {}},
};

// A loop's word registers are $v1, $a3, $t9 and $s7, in that order.
const ShapeCase loops[] = {
    {"counter_is_held", "", "let i : Int <- 0 in while i < 10 loop i <- i + 1 pool",
     {"\tlw\t$v1 12($s1)", "\tadd\t$v1 $v1 $t4"}, {"\tlw\t$t3 12($s1)"}},
    {"loop_that_calls_holds_nothing", "",
     "let i : Int <- 0 in while i < 10 loop { out_int(i); i <- i + 1; } pool", {},
     {"\tlw\t$v1 12($s1)"}},
    {"variable_read_as_an_object_is_not_held", "",
     "let i : Int <- 0, o : Object in while i < 10 loop { o <- i; i <- 1; } pool", {},
     {"\tlw\t$v1 12($s1)"}},
    {"assignment_whose_value_is_used_holds_nothing", "",
     "let i : Int <- 0 in while (i <- i + 1) < 10 loop 0 pool", {}, {"\tlw\t$v1 12($s1)"}},
    {"getters_keep_the_loop_free_of_calls", "class N { v : Int <- 4; v() : Int { v }; };\n",
     "let n : N <- new N, s : Int <- 0 in while s < 100 loop s <- s + n.v() pool",
     {"\tlw\t$v1 12($s2)"}, {"\tjal\tN.v"}},
    {"second_word_waits_on_the_stack_while_the_first_is_boxed", "",
     "let i : Int <- 0, s : Int <- 0 in while i < 10 loop { s <- s + i; i <- i + 1; } pool",
     {"\tori\t$t0 $a3 1", "\tandi\t$t0 $a3 1"}, {}},
    {"read_only_variable_is_held_and_not_boxed_back", "",
     "let i : Int <- 0, n : Int <- 10 in while i < n loop i <- i + 1 pool",
     {"\tble\t$a3 $v1 label1"}, {"\tori\t$t0 $a3 1"}},
};

// The lines of Main.main in the code that -O -S writes for the program.
std::string main_method(const ShapeCase& c) {
  std::string dir = fresh_folder(std::string("opt_shape_") + c.name);
  // Main inherits IO so that bodies such as the loop case's out_int(i) type-check.
  write_file(dir + "/prog.vorn", std::string(c.classes) + "class Main inherits IO { main() : " +
                                     "Object { " + c.main_body + " }; };\n");
  // "-o -" sends the assembly to standard output, where shown.out holds it.
  RunResult shown = run_program({program_path("vornc"), "-O", "-S", "-o", "-", "prog.vorn"}, dir);
  EXPECT_EQ(0, shown.status) << shown.err;
  // Searching with the leading newline finds the label only at the start of a line; the slice
  // keeps that newline, so its first line is the label.
  size_t start = shown.out.find("\nMain.main:\n");
  // With no label the slice is empty: every present line is reported missing and every absent line
  // passes.
  if (start == std::string::npos) return "";
  // The method ends at its first return through $ra; that line and what follows it are left out,
  // and with no return the slice runs to the end of the output.
  size_t end = shown.out.find("\n\tjr\t$ra", start);
  return shown.out.substr(start, end - start);
}

// Taking the array by reference lets both tables be passed without a count.
template <size_t N>
void expect_shapes(const ShapeCase (&cases)[N]) {
  for (const ShapeCase& c : cases) {
    std::string code = main_method(c);
    for (const std::string& line : c.present)
      EXPECT_NE(std::string::npos, code.find(line + "\n")) << c.name << ": " << line << "\n" << code;
    for (const std::string& line : c.absent)
      EXPECT_EQ(std::string::npos, code.find(line + "\n")) << c.name << ": " << line << "\n" << code;
  }
}

TEST(OptShape, CallsDirectlyWhereTheTreeAllowsIt) { expect_shapes(dispatches); }

TEST(OptShape, HoldsTheIntVariablesOfLoopsWithoutCallsInRegisters) { expect_shapes(loops); }

}  // namespace
