// String tables: interning, sequence numbers, lookups and printing.
#include "tables/stringtab.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tables/stringtab_functions.h"

namespace {

TEST(StringTable, InternsEachTextOnce) {
  StringTable<IdEntry> table;
  IdEntry* main1 = table.add_string("Main");
  IdEntry* other = table.add_string("Other");
  IdEntry* main2 = table.add_string("Main");
  EXPECT_EQ(main1, main2);
  EXPECT_NE(main1, other);
  EXPECT_EQ(0, main1->get_index());
  EXPECT_EQ(1, other->get_index());
  EXPECT_FALSE(table.more(2));
}

TEST(StringTable, AddStringTruncatesToMaxchars) {
  StringTable<IdEntry> table;
  IdEntry* obj = table.add_string("Object", 3);
  EXPECT_STREQ("Obj", obj->get_string());
  EXPECT_EQ(obj, table.add_string("Obj"));
  EXPECT_STREQ("Main", table.add_string("Main", 100)->get_string());
}

TEST(StringTable, PrintListsNewestFirst) {
  std::ostringstream out;
  StringTable<IdEntry> table;
  table.add_string("a");
  table.add_string("b");
  testing::internal::CaptureStderr();
  table.print();
  EXPECT_EQ("[\nb a ]\n", testing::internal::GetCapturedStderr());
}

}  // namespace
