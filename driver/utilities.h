// Text helpers shared by the token listing and the tree dumps: token names, listing lines,
// escaped strings, padding, and the fatal exit.
#pragma once

#include <iosfwd>

#include "lexer/vorn-lex.h"

// The name of a token code ("CLASS", "'('", "EOF"); "<Invalid Token>" for any other value.
const char* vorn_token_to_string(int token);

// Writes one listing line, "#{lineno} {name}" and the token's value, then flushes `out`.
void dump_vorn_token(std::ostream& out, int lineno, int token, YYSTYPE value);

// Writes the token's name and the value in vorn_yylval to the error stream, with no line end.
void print_vorn_token(int token);

// Writes text byte by byte with backslash escapes for quotes, backslashes and control bytes, and
// three-digit octal escapes for every other unprintable byte.
void print_escaped_string(std::ostream& out, const char* text);

// Returns n blanks (at most 80, none for n <= 0) from one shared text.
const char* pad(int n);

// Writes msg to the error stream as it is and exits with status 1.
[[noreturn]] void fatal_error(const char* msg);

// The C library declares its own `strdup` (which must not be given a null pointer), so ours lives
// in this namespace: call it as vorn::strdup. It returns a new heap copy of s, or nullptr for a
// null s.
namespace vorn {
char* strdup(const char* s);
}
