// The optimizer behind -O: whether the code being generated goes through it, and its internal
// checks.
//
// The optimized code is generated for the programs vornc runs (--run, --exe, and -S, which shows
// their assembly); the assembly of the default mode never changes. The optimizer's parts are
// hierarchy.h (which method a dispatch reaches in the closed class tree), calls.h (direct calls),
// non_void.h (receivers a test has found not void), unboxed.h (Int and Bool values computed in
// registers as machine words) and loop_registers.h (Int variables kept as words through a loop
// that makes no call). Objects keep their layout, and the collector stays exact: an unboxed
// value lives only in the registers $t1-$t8 and $a2 between two calls, or in $v1, $a3, $t9 and
// $s7 through such a loop, never in $s0-$s6, the registers the collector scans, and on the stack
// only as two words that are never references.
#pragma once

#include <string>

namespace vorn::opt {

// Whether the generator writes optimized code; set only around the generation of a program to
// run, when -O was given.
extern bool enabled;

// Records a failed internal check: the first one's text is kept, the generation goes on, and
// the compilation fails at its end.
void fail_check(const std::string& what);

// Whether an internal check failed since the last reset, and the first failure's text.
bool check_failed();
const std::string& check_failure();
void reset_checks();

// Checks that every routine the optimized program calls by name is defined in the whole text
// the engine runs (the runtime and the program); records a failure otherwise.
void check_calls_defined(const std::string& text);

}  // namespace vorn::opt
