// Test support for the scanner: scanning texts in-process with the input cut into reads of
// chosen sizes, and comparing the listings.
#pragma once

#include <string>
#include <vector>

#include "lexer/vorn-lex.h"

namespace vorn_test {

// How the input is cut into reads: each read delivers at most `max_read` bytes (never more
// than the scanner asks for), or, when `seed` is nonzero, a random number from 1 to max_read.
struct ReadCuts {
  int max_read = 8192;
  unsigned seed = 0;
};

// Scans the texts as files in a row with the scanner's protocol (curr_lineno set to 1, then
// vorn_yylex until 0), starting from a reset scanner, its trace on the error stream on when
// `trace` is set. Returns the listing: "#file {n}" before each file and one listing line per
// token.
std::string scan_texts(const std::vector<std::string>& texts, ReadCuts cuts = ReadCuts(),
                       bool trace = false);

// A token of scan_tokens: its code, its place, and the bytes of the scanner's last match (none
// for the end of the input and the errors of a comment or string that it ends).
struct ScannedToken {
  int code;
  vorn::lexer::TokenPlace place;
  std::string match;
};

// Scans `text` as one file, like scan_texts, and returns every token with its place, the end of
// the input (code 0) last.
std::vector<ScannedToken> scan_tokens(const std::string& text, ReadCuts cuts = ReadCuts());

// The places of the tokens of `text`, "{line}:{column}+{length} " each.
std::string scan_places(const std::string& text, ReadCuts cuts = ReadCuts());

}  // namespace vorn_test
