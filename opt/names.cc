// The predefined names of the optimizer: see names.h.
#include "opt/names.h"

#include "tables/predefined_names.h"

namespace vorn::opt {

namespace {
Names learnt;
}  // namespace

void learn_names() {
  initialize_constants();
  learnt.self = self;
  learnt.self_type = SELF_TYPE;
  learnt.int_type = Int;
  learnt.bool_type = Bool;
}

const Names& names() { return learnt; }

}  // namespace vorn::opt
