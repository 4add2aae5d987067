// Line numbers and list shapes, which the plain dump does not show. Each fixture under lines/
// is parsed in this process and its typed dump, which shows every node's line, is compared with
// `name.typed`; a `name.args` lists the files of a program of several files. The list shapes
// are checked on the nodes themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/parser/parse_text.h"
#include "tests/support/golden.h"

using vorn::tree::flat_list_node;

namespace {

using namespace vorn::parser;

using namespace vorn_test;

std::string lines_dir() { return source_dir() + "/tests/parser/lines"; }

std::vector<std::string> case_files(const std::string& name) {
  return case_args(lines_dir() + "/" + name, {name + ".vorn"});
}

class ParserLines : public testing::TestWithParam<std::string> {};

TEST_P(ParserLines, TypedDumpShowsTheLines) {
  ProgramParser parser;
  std::ostringstream errors;
  for (const std::string& file : case_files(GetParam())) {
    std::string text = read_file(lines_dir() + "/" + file);
    parse_text(parser, text, file.c_str(), errors);
  }
  EXPECT_EQ("", errors.str());
  Program program = parser.program();
  ASSERT_NE(nullptr, program);
  std::ostringstream dump;
  program->dump_with_types(dump, 0);
  expect_golden_text(lines_dir() + "/" + GetParam() + ".typed", dump.str());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ParserLines, testing::ValuesIn(list_cases(lines_dir(), ".vorn")),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return test_name(info.param);
                         });

// Parses one file of text that must be free of errors.
program_class* parse_program(const std::string& text) {
  ProgramParser parser;
  std::ostringstream errors;
  EXPECT_EQ(0, parse_text(parser, text, "shape.vorn", errors)) << errors.str();
  return static_cast<program_class*>(parser.program());
}

// Whether `list` has the fixed shape for n elements: nil for none, a one-element list for one,
// otherwise the shape for n - 1 with a one-element list appended, or a flat list that is that
// shape to every reader (length, elements, plain dump).
template <class Elem>
bool has_fixed_shape(list_node<Elem>* list, int n) {
  if (n == 0) return dynamic_cast<nil_node<Elem>*>(list) != nullptr;
  if (n == 1) return dynamic_cast<single_list_node<Elem>*>(list) != nullptr;
  if (auto* append = dynamic_cast<append_node<Elem>*>(list))
    return has_fixed_shape(append->front, n - 1) && has_fixed_shape(append->back, 1);
  if (dynamic_cast<flat_list_node<Elem>*>(list) == nullptr || list->len() != n) return false;
  list_node<Elem>* appended = new single_list_node<Elem>(list->nth(0));
  for (int i = 1; i < n; ++i)
    appended = new append_node<Elem>(appended, new single_list_node<Elem>(list->nth(i)));
  std::ostringstream flat_dump, appended_dump;
  list->dump(flat_dump, 2);
  appended->dump(appended_dump, 2);
  return flat_dump.str() == appended_dump.str();
}

// n copies of `item`, each "#" replaced by the copy's number, joined by `separator`.
std::string repeat(const std::string& item, int n, const std::string& separator) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += separator;
    std::string copy = item;
    for (size_t at; (at = copy.find('#')) != std::string::npos;) copy.replace(at, 1, std::to_string(i));
    text += copy;
  }
  return text;
}

method_class* first_method(program_class* program) {
  auto* cls = static_cast<class__class*>(program->classes->nth(0));
  return static_cast<method_class*>(cls->features->nth(0));
}

TEST(ParserListShapes, EveryListHasTheFixedShape) {
  for (int n = 0; n <= 3; ++n) {
    SCOPED_TRACE("elements: " + std::to_string(n));
    program_class* features = parse_program("class A { " + repeat("a# : Int;", n, " ") + " };");
    EXPECT_TRUE(has_fixed_shape(static_cast<class__class*>(features->classes->nth(0))->features, n));
    program_class* formals =
        parse_program("class A { m(" + repeat("x# : Int", n, ", ") + ") : Int { 0 }; };");
    EXPECT_TRUE(has_fixed_shape(first_method(formals)->formals, n));
    program_class* call = parse_program("class A { m() : Object { f(" + repeat("#", n, ", ") + ") }; };");
    EXPECT_TRUE(has_fixed_shape(static_cast<dispatch_class*>(first_method(call)->expr)->args, n));
    if (n == 0) continue;
    program_class* classes = parse_program(repeat("class C# { };", n, " "));
    EXPECT_TRUE(has_fixed_shape(classes->classes, n));
    program_class* block = parse_program("class A { m() : Object { {" + repeat("#;", n, " ") + "} }; };");
    EXPECT_TRUE(has_fixed_shape(static_cast<block_class*>(first_method(block)->expr)->body, n));
    program_class* cases =
        parse_program("class A { m() : Object { case x of " + repeat("b# : Int => #;", n, " ") + " esac }; };");
    EXPECT_TRUE(has_fixed_shape(static_cast<typcase_class*>(first_method(cases)->expr)->cases, n));
  }
}

// Classes from several files make one list, in file order, each class with its own file name.
TEST(ParserListShapes, ClassesOfSeveralFilesMakeOneList) {
  ProgramParser parser;
  std::ostringstream errors;
  parse_text(parser, "class A { }; class B { };", "one.vorn", errors);
  parse_text(parser, "\n\nclass C { };", "two.vorn", errors);
  EXPECT_EQ("", errors.str());
  auto* program = static_cast<program_class*>(parser.program());
  ASSERT_TRUE(has_fixed_shape(program->classes, 3));
  EXPECT_EQ(1, program->get_line_number());
  const char* files[] = {"one.vorn", "one.vorn", "two.vorn"};
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    auto* cls = static_cast<class__class*>(program->classes->nth(i));
    EXPECT_STREQ(names[i], cls->name->get_string());
    EXPECT_STREQ(files[i], cls->filename->get_string());
  }
  EXPECT_EQ(3, program->classes->nth(2)->get_line_number());
}

TEST(ParserListShapes, NoProgramAfterAnError) {
  ProgramParser parser;
  std::ostringstream errors;
  EXPECT_EQ(1, parse_text(parser, "", "empty.vorn", errors));
  EXPECT_EQ(nullptr, parser.program());
  ProgramParser later_error;
  EXPECT_EQ(0, parse_text(later_error, "class A { };", "good.vorn", errors));
  EXPECT_NE(nullptr, later_error.program());
  EXPECT_EQ(1, parse_text(later_error, "class B { x };", "bad.vorn", errors));
  EXPECT_EQ(nullptr, later_error.program());
}

}  // namespace
