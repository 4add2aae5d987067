// Shared Int objects for small values: the optimized code boxes a value from -128 to 895 as a
// pointer into a table of constant Int objects in the data section, without allocating.
//
// Sharing is invisible to a program: no code writes into an existing Int (the optimized code
// never does, and the unoptimized code only writes into its fresh copies), equality compares Int
// values, copy makes a new object, and the collector leaves objects outside the heap alone (each
// one is preceded by -1 and well formed, as _gc_check wants a static object). The objects stand
// 32 bytes apart, so that the address of a value is a shift and an add.
#pragma once

#include <iosfwd>

namespace vorn::opt {

// Writes the table of shared Int objects (int_tag: the tag of Int).
void code_small_ints(std::ostream& s, int int_tag);

// Boxes the word in reg: a shared Int when the value has one, else a new Int from _new_int;
// the object in $a0. Takes the two labels it defines. Changes what _new_int changes.
void code_box(const char* reg, std::ostream& s, int shared_label, int done_label);

}  // namespace vorn::opt
