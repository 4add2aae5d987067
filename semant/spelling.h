// Near spellings of names, for the "did you mean" notes of the analyzer's reports: the edit
// distance of two names and the one candidate, among those visible, that a misspelt name most
// likely meant.
#pragma once

#include <string>
#include <vector>

namespace vorn::semant {

// The number of edits that turn `a` into `b`: a byte inserted, deleted or replaced, or two
// neighbouring bytes swapped, each counting one (the optimal string alignment distance).
int edit_distance(const std::string& a, const std::string& b);

// The candidate that `name` most likely misspells: the nearest one within a third of the name's
// length (rounded up), and fewer edits than either length, so that a short name does not
// suggest a different short name. Candidates equal to `name` are skipped; of equally near
// ones the first listed wins. Empty when none is near enough.
std::string closest_name(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace vorn::semant
