// The data section of small programs, byte for byte against golden files: constants and their
// order, class tags, the class tables, dispatch tables with redefinition, prototype objects with
// default attribute values, and the collector selection words. A golden data/name.s holds the
// program's own blocks whole and, for each block of the basic classes, a `#=` line that refers to
// tests/cgen/basic_classes.s, the blocks of the basic classes in the program only_main
// (tests/support/assembly_golden.h tells how).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/cgen/cgen_test_support.h"
#include "tests/support/assembly_golden.h"

namespace {

using namespace cgen_test;

std::string golden_path(const std::string& name) {
  return vorn_test::source_dir() + "/tests/cgen/data/" + name + ".s";
}

// class Main { main() : Object { self }; };
Program only_main() {
  return main_returning([] { return var("self"); });
}

// Main holds an attribute of every basic type, of a user class and of SELF_TYPE; a string
// literal "Main" and an integer literal 007 exist before the generator runs.
Program attributes_of_every_type() {
  Class_ point = klass("Point", "Object",
                       features({attribute("x", "Int"), attribute("y", "Int", int_lit("007"))}));
  Feature main = method0("main", "Object", str_lit("Main"));
  Class_ main_class = klass(
      "Main", "IO",
      features({attribute("i", "Int"), attribute("s", "String"), attribute("b", "Bool"),
                attribute("o", "Object"), attribute("io", "IO"),
                attribute("p", "Point", new_(id("Point"))), attribute("me", "SELF_TYPE"), main}));
  return program_of({point, main_class});
}

// A inherits IO and redefines out_string; B and C redefine A's methods and add their own; D is a
// second subclass of A; Main inherits C. A is written first, so the tags follow the source order.
Program deeper_hierarchy() {
  auto m = [](const char* name) { return method0(name, "Int", int_lit("1")); };
  Feature a_out = method(id("out_string"), formals({formal(id("x"), id("String"))}),
                         id("SELF_TYPE"), var("self"));
  Class_ a = klass("A", "IO", features({attribute("a", "Int"), m("f"), m("g"), a_out}));
  Class_ b = klass("B", "A", features({attribute("b", "String"), m("g"), m("h")}));
  Class_ c = klass("C", "B", features({m("f"), attribute("c", "Bool")}));
  Feature d_out = method(id("out_int"), formals({formal(id("x"), id("Int"))}), id("SELF_TYPE"),
                         var("self"));
  Class_ d = klass("D", "A", features({d_out}));
  Class_ main = klass("Main", "C", features({method0("main", "Object", var("self"))}));
  return program_of({a, b, c, d, main});
}

// String literals needing every kind of escape, written newest first among the constants.
Program string_literals() {
  return main_returning([] {
    return block(exprs({str_lit("tab\there"), str_lit("quote\" backslash\\ bell\a"),
                        str_lit("line\n"), str_lit("\xc8\x7f"), str_lit("")}));
  });
}

struct DataCase {
  const char* name;
  std::function<Program()> build;
};

TEST(DataSection, MatchesGoldenFiles) {
  const DataCase cases[] = {
      {"only_main", only_main},
      {"attributes_of_every_type", attributes_of_every_type},
      {"deeper_hierarchy", deeper_hierarchy},
      {"string_literals", string_literals},
  };
  std::string basic = vorn_test::expect_basic_classes(generate(only_main));
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = data_section(generate(c.build));
    vorn_test::expect_golden_text(golden_path(c.name), vorn_test::assembly_golden(data, basic));
  }
}

// The collector selection block for each flag setting.
std::string selection_block(int memmgr, int test) {
  std::string assembly = generate([memmgr, test] {
    cgen_Memmgr = memmgr;
    cgen_Memmgr_Test = test;
    return only_main();
  });
  std::size_t start = assembly.find("\t.globl\t_MemMgr_INITIALIZER\n");
  std::size_t stop = assembly.find("\t.word\t-1\n", start);
  return assembly.substr(start, stop - start);
}

TEST(DataSection, CollectorSelectionWords) {
  auto block = [](const char* init, const char* collect, const char* test) {
    return lines({"\t.globl\t_MemMgr_INITIALIZER", "_MemMgr_INITIALIZER:",
                  std::string("\t.word\t") + init, "\t.globl\t_MemMgr_COLLECTOR",
                  "_MemMgr_COLLECTOR:", std::string("\t.word\t") + collect,
                  "\t.globl\t_MemMgr_TEST", "_MemMgr_TEST:", std::string("\t.word\t") + test});
  };
  EXPECT_EQ(block("_NoGC_Init", "_NoGC_Collect", "0"), selection_block(0, 0));
  EXPECT_EQ(block("_GenGC_Init", "_GenGC_Collect", "0"), selection_block(1, 0));
  EXPECT_EQ(block("_GenGC_Init", "_GenGC_Collect", "1"), selection_block(1, 1));
  EXPECT_EQ(block("_NoGC_Init", "_NoGC_Collect", "1"), selection_block(0, 1));
  EXPECT_EQ(block("_ScnGC_Init", "_ScnGC_Collect", "0"), selection_block(2, 0));
}

TEST(DataSection, ClassTagsFollowThePreorderOfInstallation) {
  std::string assembly = generate(only_main);
  EXPECT_EQ(lines({"class_objTab:", "\t.word\tObject_protObj", "\t.word\tObject_init",
                   "\t.word\tIO_protObj", "\t.word\tIO_init", "\t.word\tInt_protObj",
                   "\t.word\tInt_init", "\t.word\tBool_protObj", "\t.word\tBool_init",
                   "\t.word\tString_protObj", "\t.word\tString_init", "\t.word\tMain_protObj",
                   "\t.word\tMain_init"}),
            table(assembly, "class_objTab"));
  EXPECT_EQ(lines({"_int_tag:", "\t.word\t2", "_bool_tag:", "\t.word\t3", "_string_tag:",
                   "\t.word\t4"}),
            assembly.substr(assembly.find("_int_tag:\n"),
                            assembly.find("\t.globl\t_MemMgr_INITIALIZER") -
                                assembly.find("_int_tag:\n")));
}

// class A inherits IO { a : Int; f() : Int { 1 }; }; class B inherits A {}; a class without
// features keeps its parent's slots and attributes, and its initializer only calls A_init.
TEST(DataSection, ClassWithoutFeaturesHasItsParentsLayout) {
  std::string assembly = generate([] {
    Feature f = method0("f", "Int", int_lit("1"));
    Class_ a = klass("A", "IO", features({attribute("a", "Int"), f}));
    Class_ b = klass("B", "A", features({}));
    Class_ main = klass("Main", "Object", features({method0("main", "Object", var("self"))}));
    return program_of({a, b, main});
  });
  std::string slots = lines({"\t.word\tObject.abort", "\t.word\tObject.type_name",
                             "\t.word\tObject.copy", "\t.word\tIO.out_string",
                             "\t.word\tIO.out_int", "\t.word\tIO.in_string", "\t.word\tIO.in_int",
                             "\t.word\tA.f"});
  EXPECT_EQ("A_dispTab:\n" + slots, table(assembly, "A_dispTab"));
  // B's table is the last one: the -1 word of the first prototype object follows it.
  EXPECT_EQ("B_dispTab:\n" + slots + "\t.word\t-1\n", table(assembly, "B_dispTab"));
  // Tags: Object 0, IO 1, A 2, B 3; the attribute a defaults to "0", interned after "1".
  std::string prototype = lines({"\t.word\t-1", "B_protObj:", "\t.word\t3", "\t.word\t4",
                                 "\t.word\tB_dispTab", "\t.word\tint_const1"});
  EXPECT_NE(std::string::npos, assembly.find(prototype)) << data_section(assembly);
  EXPECT_EQ(lines({"B_init:", "\taddiu\t$sp $sp -12", "\tsw\t$fp 12($sp)", "\tsw\t$s0 8($sp)",
                   "\tsw\t$ra 4($sp)", "\taddiu\t$fp $sp 4", "\tmove\t$s0 $a0",
                   "\tjal\tA_init", "\tmove\t$a0 $s0", "\tlw\t$fp 12($sp)", "\tlw\t$s0 8($sp)",
                   "\tlw\t$ra 4($sp)", "\taddiu\t$sp $sp 12", "\tjr\t$ra\t"}),
            routine(assembly, "B_init"));
}

TEST(DataSection, RepeatedClassIsDroppedSilently) {
  vorn_test::RunResult r = run_isolated([] {
    Class_ first = klass("Main", "Object", features({method0("main", "Object", var("self"))}));
    Class_ second = klass("Main", "IO", features({method0("other", "Object", var("self"))}));
    program_of({first, second})->cgen(std::cout);
  });
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(lines({"Main_dispTab:", "\t.word\tObject.abort", "\t.word\tObject.type_name",
                   "\t.word\tObject.copy", "\t.word\tMain.main"}),
            table(r.out, "Main_dispTab"));
  EXPECT_EQ(std::string::npos, r.out.find("Main.other"));
}

TEST(DataSection, MissingParentFailsTheParentAssertion) {
  vorn_test::RunResult r = run_isolated([] {
    program_of({klass("Main", "Nowhere", features({}))})->cgen(std::cout);
  });
  EXPECT_NE(0, r.status);
  EXPECT_NE(std::string::npos, r.err.find("p != __null")) << r.err;
}

}  // namespace
