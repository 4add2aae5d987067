// Permanent memory and the phases that give theirs back.
#include "tables/memory.h"

#include <gtest/gtest.h>

using vorn::tables::PhaseMemory;
using vorn::tables::make_permanent;

namespace {

using vorn::tables::make_permanent;
using vorn::tables::PhaseMemory;

// Memory made during a phase, nested phases included, is the phase's own: what was made before
// it, or in an outer phase, stays intact when it ends, and permanent memory serves again after.
TEST(PhaseMemory, GivesBackOnlyWhatWasMadeDuringIt) {
  long* before = make_permanent<long>(7);
  {
    PhaseMemory outer;
    long* kept = make_permanent<long>(1);
    {
      PhaseMemory inner;
      long sum = 0;
      for (long i = 0; i < 300000; i++) sum += *make_permanent<long>(i);
      EXPECT_EQ(300000L * 299999 / 2, sum);
    }
    long* later = make_permanent<long>(2);
    EXPECT_EQ(1, *kept);
    EXPECT_EQ(2, *later);
  }
  long* after = make_permanent<long>(9);
  EXPECT_EQ(7, *before);
  EXPECT_EQ(9, *after);
}

}  // namespace
