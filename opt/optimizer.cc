// The optimizer's switch and internal checks: see optimizer.h.
#include "opt/optimizer.h"

#include <string_view>

#include "cgen/runtime_names.h"

namespace vorn::opt {

bool enabled = false;

namespace {

std::string first_failure;
bool failed = false;

// The routines the optimized code calls by name besides those of the dispatch tables.
const char* const called_routines[] = {vorn::cgen::runtime_names::new_int};

// Whether text defines label: a line that starts with "label:".
bool defines(const std::string& text, std::string_view label) {
  std::string line_start = "\n" + std::string(label) + ":";
  return text.compare(0, line_start.size() - 1, line_start, 1) == 0 ||
         text.find(line_start) != std::string::npos;
}

}  // namespace

void fail_check(const std::string& what) {
  if (failed) return;
  failed = true;
  first_failure = what;
}

bool check_failed() { return failed; }

const std::string& check_failure() { return first_failure; }

void reset_checks() {
  failed = false;
  first_failure.clear();
}

void check_calls_defined(const std::string& text) {
  for (const char* routine : called_routines)
    if (!defines(text, routine))
      fail_check(std::string("the optimized code calls ") + routine + ", which nothing defines");
}

}  // namespace vorn::opt
