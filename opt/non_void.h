// Variables known to hold an object: where a test has just found `not isvoid x`, a dispatch
// on x needs no void check.
//
// A loop whose predicate is `not isvoid x` (or an `if` that tests isvoid x) knows x is an
// object in its body (in the branch where the test says so) until the code assigns x. The
// knowledge follows the code's order: an assignment ends it for everything coded after it, and
// a loop forgets, at its entry, every variable assigned anywhere in it, since its body runs
// again after them. A variable is known by its binding, so a let inside that reuses the name
// is another variable.
#pragma once

#include <vector>

#include "cgen/cgen.h"

namespace vorn::opt {

struct KnownObject {
  Symbol name;
  VarBinding* binding;
};

// While it lives, the variable that `test` finds not void when its value is `when` is known to
// be an object (when test is such a test and the optimizer is on).
class NonVoidFact {
 public:
  NonVoidFact(Expression test, bool when, CgenEnvironment* env);
  ~NonVoidFact();
  NonVoidFact(const NonVoidFact&) = delete;
  NonVoidFact& operator=(const NonVoidFact&) = delete;

 private:
  std::vector<KnownObject> known_before_;
  size_t forgotten_before_ = 0;
  bool active_ = false;
};

// Whether e is a variable known to hold an object here.
bool known_non_void(Expression e, CgenEnvironment* env);

// An assignment to name is being coded: it is no longer known.
void forget_variable(Symbol name);

// A loop is being coded: forgets every variable it assigns.
void forget_assigned_in(Expression loop);

}  // namespace vorn::opt
