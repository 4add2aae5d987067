// Near spellings of names: see spelling.h.
#include "semant/spelling.h"

#include <algorithm>

namespace vorn::semant {

int edit_distance(const std::string& a, const std::string& b) {
  size_t n = a.size(), m = b.size();
  // Three rows of the table: the distances of the prefixes of a of length i - 2, i - 1 and i.
  std::vector<int> before(m + 1), previous(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= m; ++j) {
      int replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, replace});
      // A swap of two neighbouring bytes costs one. For example, "ab" against "ba" gives 2 by
      // replacements, but before[0] + 1 = 1.
      bool swapped = i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1];
      if (swapped) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // Rotating the rows keeps the three prefix lengths in step; the array left in row is stale but
    // fully overwritten on the next pass, since row[0] and every j are rewritten.
    before.swap(previous);
    previous.swap(row);
  }
  return previous[m];
}

std::string closest_name(const std::string& name, const std::vector<std::string>& candidates) {
  // The limit is the length divided by three, rounded up: a 7-byte name gives 3, so best_distance
  // starts at 4.
  int limit = static_cast<int>((name.size() + 2) / 3);
  std::string best;
  int best_distance = limit + 1;
  for (const std::string& candidate : candidates) {
    if (candidate == name) continue;
    int shorter = static_cast<int>(std::min(name.size(), candidate.size()));
    int distance = edit_distance(name, candidate);
    // The strict `<` keeps the first of equally near candidates. Comparing against the shorter
    // length rejects "ab" for "cd" (distance 2, shorter 2).
    if (distance < best_distance && distance < shorter) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace vorn::semant
