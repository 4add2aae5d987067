// The predefined names the optimizer recognises, interned as the analyzer and the generator
// intern them (tables/predefined_names.h gives each file a private set; the optimizer's files
// share this one).
#pragma once

#include "tables/stringtab.h"

namespace vorn::opt {

struct Names {
  Symbol self = nullptr;
  Symbol self_type = nullptr;
  Symbol int_type = nullptr;
  Symbol bool_type = nullptr;
};

// Interns the names; called before a program is optimized.
void learn_names();

// The names learnt last.
const Names& names();

}  // namespace vorn::opt
