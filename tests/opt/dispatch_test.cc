// Which dispatches -O turns into direct calls, read from the code that -O -S shows: a table of
// small programs, each with the lines its Main.main must and must not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

struct DispatchCase {
  const char* name;
  const char* classes;                  // the classes besides Main
  const char* main_body;                // the body of Main.main
  std::vector<std::string> present;     // lines Main.main holds
  std::vector<std::string> absent;      // lines it does not hold
};

const char animals[] =
    "class A { f() : Int { 1 }; g() : Int { 2 }; };\n"
    "class B inherits A { f() : Int { 3 }; };\n";

const DispatchCase cases[] = {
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
    {"empty_initializer_is_not_called", animals, "new B", {}, {"\tjal\tB_init"}},
    {"initializer_with_work_is_called", "class C { x : Int <- 1; };\n", "new C",
     {"\tjal\tC_init"}, {}},
};

// The lines of Main.main in the code that -O -S writes for the program.
std::string main_method(const DispatchCase& c) {
  std::string dir = fresh_folder(std::string("opt_dispatch_") + c.name);
  write_file(dir + "/prog.vorn", std::string(c.classes) +
                                     "class Main { main() : Object { " + c.main_body + " }; };\n");
  RunResult shown = run_program({program_path("vornc"), "-O", "-S", "-o", "-", "prog.vorn"}, dir);
  EXPECT_EQ(0, shown.status) << shown.err;
  size_t start = shown.out.find("\nMain.main:\n");
  if (start == std::string::npos) return "";
  size_t end = shown.out.find("\n\tjr\t$ra", start);
  return shown.out.substr(start, end - start);
}

TEST(OptDispatch, CallsDirectlyWhereTheTreeAllowsIt) {
  for (const DispatchCase& c : cases) {
    std::string code = main_method(c);
    for (const std::string& line : c.present)
      EXPECT_NE(std::string::npos, code.find(line + "\n")) << c.name << ": " << line << "\n" << code;
    for (const std::string& line : c.absent)
      EXPECT_EQ(std::string::npos, code.find(line + "\n")) << c.name << ": " << line << "\n" << code;
  }
}

}  // namespace
