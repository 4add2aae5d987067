// Text helpers shared by the token listing and the tree dumps.
#pragma once

#include <iosfwd>

// Writes text byte by byte with backslash escapes for quotes, backslashes and control bytes, and
// three-digit octal escapes for every other unprintable byte.
void print_escaped_string(std::ostream& out, const char* text);

// Returns n blanks (at most 80, none for n <= 0) from one shared text.
const char* pad(int n);
