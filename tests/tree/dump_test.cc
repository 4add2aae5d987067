// The plain and typed dumps: a whole program byte for byte, and the corners of both formats.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver/handle_flags.h"
#include "tests/tree/tree_test_support.h"

using namespace tree_test;

namespace {

// class Main { s : String <- "say \"hi\""; main() : Int { 1 + 2 }; }, typed as the analyzer would.
Program typed_example_program() {
  // Each node takes the line current when it is made. So the attribute and its string are #2, the
  // method's parts are #3, and the class and program are #4.
  curr_lineno = 2;
  Expression str = string_const(str_text("say \"hi\""))->set_type(id("String"));
  Feature att = attr(id("s"), id("String"), str);
  curr_lineno = 3;
  Expression one = int_const(int_text("1"))->set_type(id("Int"));
  Expression two = int_const(int_text("2"))->set_type(id("Int"));
  Expression sum = plus(one, two)->set_type(id("Int"));
  Feature meth = method(id("main"), nil_Formals(), id("Int"), sum);
  curr_lineno = 4;
  Features features = append_Features(single_Features(att), single_Features(meth));
  Class_ cls = class_(id("Main"), id("Object"), features, str_text("ex.src"));
  return program(single_Classes(cls));
}

// The plain format indents two blanks per level. An append list shows as "list" … "(end_of_list)"
// and an empty formal list as "(nil)". The file name and string are written raw.
const char example_plain[] = R"(program
  class_
    Main
    Object
    list
      attr
        s
        String
        string_const
          say "hi"
      method
        main
        (nil)
        Int
        plus
          int_const
            1
          int_const
            2
    (end_of_list)
    ex.src
)";

// The typed format puts "#line" before each node and "_" before its name, follows each expression
// with ": type", quotes and escapes strings, and wraps lists in "(" and ")". Formals of an empty
// method list do not appear.
const char example_typed[] = R"(#4
_program
  #4
  _class
    Main
    Object
    "ex.src"
    (
    #2
    _attr
      s
      String
      #2
      _string
        "say \"hi\""
      : String
    #3
    _method
      main
      Int
      #3
      _plus
        #3
        _int
          1
        : Int
        #3
        _int
          2
        : Int
      : Int
    )
)";

TEST(Dump, WholeProgramInBothFormats) {
  Program prog = typed_example_program();
  EXPECT_EQ(example_plain, plain_dump(prog));
  EXPECT_EQ(example_typed, typed_dump(prog));
}

struct DumpRow {
  const char* name;
  std::function<tree_node*()> build;
  int depth;
  const char* plain;
  const char* typed;
};

// typed_dump is overloaded per phylum, so the node is cast to whichever of these three it is. Any
// other kind fails the row.
std::string typed_dump_of_any(tree_node* node, int n) {
  if (auto* e = dynamic_cast<Expression>(node)) return typed_dump(e, n);
  if (auto* f = dynamic_cast<Feature>(node)) return typed_dump(f, n);
  if (auto* c = dynamic_cast<Class_>(node)) return typed_dump(c, n);
  ADD_FAILURE() << "no typed dump for this node in these rows";
  return "";
}

const DumpRow dump_rows[] = {
    {"untyped expression ends with no type", [] { return no_expr(); }, 2, "  no_expr\n",
     "  #7\n  _no_expr\n  : _no_type\n"},
    {"negative depth is not indented", [] { return neg(object(id("x"))); }, -4,
     "neg\nobject\nx\n", "#7\n_neg\n#7\n_object\nx\n: _no_type\n: _no_type\n"},
    {"method with an empty formal list",
     [] { return method(id("f"), nil_Formals(), id("Int"), no_expr()); }, 0,
     "method\n  f\n  (nil)\n  Int\n  no_expr\n",
     "#7\n_method\n  f\n  Int\n  #7\n  _no_expr\n  : _no_type\n"},
    {"method with a concatenation of empty formal lists",
     [] {
       // Two empty lists appended give an empty "list"/"(end_of_list)" pair in the plain dump,
       // while the typed method dump leaves out formals just as it does for nil.
       return method(id("f"), append_Formals(nil_Formals(), nil_Formals()), id("Int"),
                     no_expr());
     },
     0, "method\n  f\n  list\n  (end_of_list)\n  Int\n  no_expr\n",
     "#7\n_method\n  f\n  Int\n  #7\n  _no_expr\n  : _no_type\n"},
    {"dispatch without arguments",
     [] { return dispatch(object(id("self")), id("f"), nil_Expressions()); }, 0,
     "dispatch\n  object\n    self\n  f\n  (nil)\n",
     "#7\n_dispatch\n  #7\n  _object\n    self\n  : _no_type\n  f\n  (\n  )\n: _no_type\n"},
    {"string with a newline", [] { return string_const(str_text("a\nb\t\\")); }, 0,
     "string_const\n  a\nb\t\\\n", "#7\n_string\n  \"a\\nb\\t\\\\\"\n: _no_type\n"},
    {"string with an unprintable byte", [] { return string_const(str_text("\x01\x7f")); }, 0,
     "string_const\n  \x01\x7f\n", "#7\n_string\n  \"\\001\\177\"\n: _no_type\n"},
    {"true written as its int", [] { return bool_const(1); }, 0, "bool_const\n  1\n",
     "#7\n_bool\n  1\n: _no_type\n"},
    {"bool of any other int written unchanged", [] { return bool_const(5); }, 0,
     "bool_const\n  5\n", "#7\n_bool\n  5\n: _no_type\n"},
    {"file name with a double quote",
     [] { return class_(id("A"), id("Object"), nil_Features(), str_text("a\"b.vorn")); }, 0,
     "class_\n  A\n  Object\n  (nil)\n  a\"b.vorn\n",
     "#7\n_class\n  A\n  Object\n  \"a\\\"b.vorn\"\n  (\n  )\n"},
};

TEST(Dump, CornersOfBothFormats) {
  for (const DumpRow& row : dump_rows) {
    SCOPED_TRACE(row.name);
    // The line is reset to 7 before each row so that every node built for the row shows "#7".
    curr_lineno = 7;
    tree_node* node = row.build();
    EXPECT_EQ(row.plain, plain_dump(node, row.depth));
    EXPECT_EQ(row.typed, typed_dump_of_any(node, row.depth));
  }
}

// Below depth 80 the shape of the tree no longer shows in the indentation.
TEST(Dump, DepthAboveEightyIsCutToEightyBlanks) {
  curr_lineno = 7;
  Expression node = neg(object(id("x")));
  const std::string pad80(80, ' ');
  const std::string expected = pad80 + "neg\n" + pad80 + "object\n" + pad80 + "x\n";
  // Depths 100 and 80 give the same output: every level, including the children that would be
  // deeper, gets exactly 80 blanks.
  EXPECT_EQ(expected, plain_dump(node, 100));
  EXPECT_EQ(expected, plain_dump(node, 80));
  EXPECT_EQ(pad80 + "#7\n" + pad80 + "_object\n" + pad80 + "x\n" + pad80 + ": _no_type\n",
            typed_dump(object(id("x")), 81));
}

}  // namespace
