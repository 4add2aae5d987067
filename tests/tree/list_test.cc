// Node lists: length and indexing over every shape, the plain list dump, deep copies, and the
// out-of-range exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/handle_flags.h"
#include "tests/tree/tree_test_support.h"

using vorn::tree::ListKind;
using vorn::tree::elements_of;
using vorn::tree::make_list;

using namespace tree_test;

namespace {

class ListTest : public testing::Test {
 protected:
  // Three distinct expressions. The list tests compare pointers, so they check identity as well as
  // content.
  Expression a = object(id("a"));
  Expression b = object(id("b"));
  Expression c = object(id("c"));
};

// Lists of the same elements in the same order, whatever their shape, index alike.
TEST_F(ListTest, AllShapesIndexTheirElementsInOrder) {
  struct ShapeRow {
    const char* name;
    Expressions list;
  };
  const ShapeRow rows[] = {
      {"singles appended", append_Expressions(single_Expressions(a), single_Expressions(b))},
      {"appended to empty",
       append_Expressions(append_Expressions(nil_Expressions(), single_Expressions(a)),
                          single_Expressions(b))},
      {"nested on the right",
       append_Expressions(single_Expressions(a),
                          append_Expressions(nil_Expressions(),
                                             append_Expressions(single_Expressions(b),
                                                                nil_Expressions())))},
  };
  for (const ShapeRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The length counts elements, not list nodes, so nil parts and nesting add nothing.
    EXPECT_EQ(2, row.list->len());
    EXPECT_EQ(a, row.list->nth(0));
    EXPECT_EQ(b, row.list->nth(1));
    // Nested appends and nil parts dump as one "list" line, the elements one level deeper, and a
    // single "(end_of_list)".
    EXPECT_EQ("list\n  object\n    a\n  object\n    b\n(end_of_list)\n", plain_dump(row.list));
  }
}

TEST_F(ListTest, NthLengthCountsTheWholeListWhenNotFound) {
  Expressions list = append_Expressions(append_Expressions(single_Expressions(a), nil_Expressions()),
                                        append_Expressions(single_Expressions(b),
                                                           single_Expressions(c)));
  int count = -1;
  // On a miss nth_length gives null and sets count to the whole length, 3, whether the index is
  // past the end or negative.
  EXPECT_EQ(nullptr, list->nth_length(3, count));
  EXPECT_EQ(3, count);
  EXPECT_EQ(nullptr, list->nth_length(-1, count));
  EXPECT_EQ(3, count);
  EXPECT_EQ(c, list->nth_length(2, count));
}

// A left-deep list as long as a big generated block: indexing and dumping it must neither
// recurse once per element nor take quadratic time.
TEST_F(ListTest, LongAppendChainIndexesAndDumpsEveryElement) {
  // 200000 appends onto a nil start give a left-deep chain. Walking it with one recursion per
  // element would risk the stack, and each of the 200000 nth calls must stay cheap.
  const int count = 200000;
  Expressions list = nil_Expressions();
  for (int i = 0; i < count; i++) list = append_Expressions(list, single_Expressions(i % 2 ? b : a));
  ASSERT_EQ(count, list->len());
  for (int i = 0; i < count; i++) ASSERT_EQ(i % 2 ? b : a, list->nth(i));
  std::string dump = plain_dump(list);
  // The nil at the start of the chain must not show as "(nil)" inside the flattened dump.
  EXPECT_EQ(std::string::npos, dump.find("(nil)"));
  const std::string head = "list\n  object\n    a\n  object\n    b\n";
  EXPECT_EQ(head, dump.substr(0, head.size()));
}

TEST_F(ListTest, EmptyListsDumpAsNilOrAsBareListLines) {
  Cases empty = nil_Cases();
  Cases empty_pair = append_Cases(nil_Cases(), nil_Cases());
  EXPECT_EQ(0, empty->len());
  EXPECT_EQ(0, empty_pair->len());
  // A nil list dumps as "(nil)" at the given depth. Two nils appended dump as an empty
  // "list"/"(end_of_list)" pair at that depth.
  EXPECT_EQ("    (nil)\n", plain_dump(empty, 4));
  EXPECT_EQ("  list\n  (end_of_list)\n", plain_dump(empty_pair, 2));
}

TEST_F(ListTest, SingleListDumpsAsItsElementAlone) {
  // A one-element list writes no list line, only its element at the same depth.
  EXPECT_EQ(plain_dump(a, 6), plain_dump(single_Expressions(a), 6));
}

TEST_F(ListTest, NestedAppendsDumpFlatOneLevelDeeper) {
  Expressions list = append_Expressions(append_Expressions(single_Expressions(a),
                                                           single_Expressions(b)),
                                        single_Expressions(c));
  // At depth 1 the list line has one blank and the elements two more, 3, with their children at 5.
  EXPECT_EQ(
      " list\n   object\n     a\n   object\n     b\n   object\n     c\n (end_of_list)\n",
      plain_dump(list, 1));
}

TEST_F(ListTest, ListAppendedToItselfYieldsItsElementsTwice) {
  Formals l = append_Formals(single_Formals(formal(id("x"), id("Int"))),
                             single_Formals(formal(id("y"), id("Bool"))));
  // Appending a list to itself shares one subtree on both sides, so nth reaches each of l's
  // elements twice: indexes 0 and 2 give x, and 1 and 3 give y.
  Formals twice = append_Formals(l, l);
  ASSERT_EQ(4, twice->len());
  for (int i = 0; i < 4; i++) EXPECT_EQ(l->nth(i % 2), twice->nth(i));

  // copy_list copies each side separately, so the copy's front and back are distinct nodes and its
  // elements 0 and 2 are different objects, although both come from x.
  auto* copy = static_cast<append_node<Formal>*>(twice->copy_list());
  EXPECT_NE(copy->front, copy->back);
  EXPECT_NE(l, copy->front);
  for (int i = 0; i < 4; i++) {
    EXPECT_NE(twice->nth(i), copy->nth(i));
    EXPECT_EQ(twice->nth(i)->get_name(), copy->nth(i)->get_name());
  }
  EXPECT_NE(copy->nth(0), copy->nth(2));
  EXPECT_EQ(plain_dump(twice), plain_dump(copy));
}

// Every node of a copy is new and takes the line current at copying time.
TEST_F(ListTest, CopyRebuildsEveryListNodeAtTheCurrentLine) {
  curr_lineno = 3;
  Expressions list = append_Expressions(nil_Expressions(), single_Expressions(a));
  curr_lineno = 17;
  auto* copy = static_cast<append_node<Expression>*>(list->copy());
  auto* original = static_cast<append_node<Expression>*>(list);
  EXPECT_NE(original->front, copy->front);
  EXPECT_NE(original->back, copy->back);
  EXPECT_EQ(17, copy->get_line_number());
  EXPECT_EQ(17, copy->front->get_line_number());
  EXPECT_EQ(17, copy->back->get_line_number());
  EXPECT_EQ(17, copy->nth(0)->get_line_number());
  // Copying leaves the original's line and elements unchanged.
  EXPECT_EQ(3, list->get_line_number());
  EXPECT_EQ(a, list->nth(0));
}

// The list a parser makes of its elements at once: nil, one-element, or flat, which reads and
// dumps as the same elements appended one by one.
TEST_F(ListTest, MadeListsReadAsTheFixedShape) {
  // The rows are empty, one element, two elements, and four elements with a repeat.
  const std::vector<std::vector<Expression>> rows = {{}, {a}, {a, b}, {a, b, c, a}};
  for (const std::vector<Expression>& elements : rows) {
    SCOPED_TRACE(elements.size());
    Expressions made = make_list<Expression>(elements.begin(), static_cast<int>(elements.size()));
    Expressions appended = list_of(elements);
    // For two or more elements, list_of gives an append chain where make_list gives a flat list.
    // For zero or one element both give the same kind.
    EXPECT_EQ(appended->kind == ListKind::append ? ListKind::flat : appended->kind, made->kind);
    ASSERT_EQ(appended->len(), made->len());
    for (int i = 0; i < made->len(); i++) EXPECT_EQ(elements[i], made->nth(i));
    // Lookups before, at both ends and past the list must give the same results. Counts are
    // compared only for misses, where they hold the length.
    for (int n : {-1, 0, made->len() - 1, made->len()}) {
      int made_count = -1, appended_count = -1;
      EXPECT_EQ(appended->nth_length(n, appended_count), made->nth_length(n, made_count));
      if (n < 0 || n >= made->len()) {
        EXPECT_EQ(appended_count, made_count);
      }
    }
    EXPECT_EQ(plain_dump(appended, 3), plain_dump(made, 3));
    EXPECT_EQ(elements, elements_of(made));
  }
}

// A flat list inside concatenations, on either side, walks and dumps as one flat list.
TEST_F(ListTest, FlatListsInsideAppendsReadInOrder) {
  Expression pair[] = {a, b};
  Expressions flat = make_list<Expression>(pair, 2);
  // (c ++ flat) ++ flat uses the same flat list twice. Its two elements must be read in place each
  // time, giving c a b a b.
  Expressions list = append_Expressions(append_Expressions(single_Expressions(c), flat), flat);
  EXPECT_EQ(5, list->len());
  EXPECT_EQ((std::vector<Expression>{c, a, b, a, b}), elements_of(list));
  EXPECT_EQ(b, list->nth(4));
  EXPECT_EQ(plain_dump(list_of<Expression>({c, a, b, a, b})), plain_dump(list));
}

// A flat list's copy is a new flat list of the elements' copies, at the current line.
TEST_F(ListTest, FlatListCopiesEveryElementAtTheCurrentLine) {
  curr_lineno = 4;
  Expression three[] = {a, b, c};
  Expressions flat = make_list<Expression>(three, 3);
  curr_lineno = 21;
  Expressions copy = flat->copy_list();
  EXPECT_NE(flat, copy);
  EXPECT_EQ(ListKind::flat, copy->kind);
  EXPECT_EQ(21, copy->get_line_number());
  EXPECT_EQ(4, flat->get_line_number());
  ASSERT_EQ(3, copy->len());
  for (int i = 0; i < 3; i++) {
    EXPECT_NE(flat->nth(i), copy->nth(i));
    EXPECT_EQ(21, copy->nth(i)->get_line_number());
  }
  EXPECT_EQ(plain_dump(flat), plain_dump(copy));
  // The original flat list still holds the array's first element after the copy.
  EXPECT_EQ(three[0], flat->nth(0));
}

using ListDeathTest = ListTest;

// Writes exactly the out-of-range message and exits with status 1.
TEST_F(ListDeathTest, NthOutOfRangeExits) {
  Expressions two = append_Expressions(single_Expressions(a), single_Expressions(b));
  Expression pair[] = {a, b};
  Expressions flat = make_list<Expression>(pair, 2);
  const std::string message = "error: outside the range of the list\n";
  // The four shapes are nil, single, append and flat. Each must reject both -1 and its own length.
  for (Expressions list : {nil_Expressions(), single_Expressions(a), two, flat}) {
    SCOPED_TRACE(list->len());
    // The child must write exactly this message to stderr and exit with status 1.
    EXPECT_EXIT(list->nth(-1), testing::ExitedWithCode(1), testing::Eq(message));
    EXPECT_EXIT(list->nth(list->len()), testing::ExitedWithCode(1), testing::Eq(message));
  }
}

}  // namespace
