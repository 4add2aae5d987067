// The hash map of the tables' indexes: binding, rebinding and growing past its first size.
#include "tables/flat_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorn::tables::FlatMap;

TEST(FlatMap, BindsReplacesAndGrowsPastItsFirstSize) {
  FlatMap<int, int> map;
  std::vector<int> data(1000);
  EXPECT_EQ(nullptr, map.find(3));
  for (int i = 0; i < 1000; i++) map.bind(i * 7919, &data[i]);
  map.bind(7919, &data[999]);
  EXPECT_EQ(1000u, map.size());
  for (int i = 2; i < 1000; i++) ASSERT_EQ(&data[i], map.find(i * 7919)) << i;
  EXPECT_EQ(&data[999], map.find(7919));
  EXPECT_EQ(nullptr, map.find(5));
}

}  // namespace
