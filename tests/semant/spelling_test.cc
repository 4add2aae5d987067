// Near spellings for "did you mean": the edit distance, and the one candidate suggested.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "semant/spelling.h"

namespace {

using vorn::semant::closest_name;
using vorn::semant::edit_distance;

TEST(Spelling, EditDistanceCountsSwapsAsOneEdit) {
  struct Row {
    const char* a;
    const char* b;
    int distance;
  };
  const Row rows[] = {
      {"", "", 0},           {"count", "count", 0},       {"cuont", "count", 1},
      {"out_strng", "out_string", 1}, {"lenght", "length", 1}, {"Main", "main", 1},
      {"kitten", "sitting", 3},       {"", "abc", 3},           {"ca", "abc", 3},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.distance, edit_distance(row.a, row.b)) << row.a << " / " << row.b;
    EXPECT_EQ(row.distance, edit_distance(row.b, row.a)) << row.b << " / " << row.a;
  }
}

TEST(Spelling, SuggestsOnlyANearNameOfItsLength) {
  struct Row {
    const char* name;
    std::vector<std::string> candidates;
    const char* suggested;
  };
  const Row rows[] = {
      {"cuont", {"x", "count", "counter"}, "count"},
      {"Strng", {"Main", "String", "Int"}, "String"},
      {"x", {"y", "z"}, ""},                // one letter for another is no misspelling
      {"count", {"count"}, ""},             // the name itself is not suggested
      {"foo", {"bar", "baz"}, ""},          // too far
      {"cat", {"bat", "cut"}, "bat"},       // of equally near ones, the first
      {"lenght", {"size", "length"}, "length"},
      {"increment", {"incr"}, ""},          // five edits for nine letters
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.suggested, closest_name(row.name, row.candidates)) << row.name;
}

}  // namespace
