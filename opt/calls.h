// Direct calls: a dispatch that the closed class tree resolves (opt/hierarchy.h) calls its one
// implementation by name, without the dispatch table, and without the void check when the
// receiver cannot be void (self, a variable that a test has just found not void, a new object, a
// constant). The void check keeps its error and its place.
#pragma once

#include <iosfwd>

#include "cgen/cgen.h"

namespace vorn::opt {

// The code of receiver.method(args) (static_type: the class of receiver@T, or null for a
// dynamic dispatch) as a direct call, the result in $a0 (an inlined getter's in dest);
// null, writing nothing, when the dispatch may reach more than one implementation.
const char* code_direct_dispatch(Expression receiver, Symbol static_type, Symbol method,
                                 Expressions args, int line, std::ostream& s,
                                 CgenEnvironment* env, const char* dest);

// Whether receiver.method() (static_type as above) is an attribute getter that the direct call
// inlines: the receiver's code and a load, no call.
bool inlines_as_getter(Expression receiver, Symbol static_type, Symbol method,
                       CgenEnvironment* env);

}  // namespace vorn::opt
