// Test support for the scanner: in-process scanning of texts with chosen read sizes.
#include "tests/support/scan_harness.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"

namespace vorn_test {

using namespace vorn::lexer;

namespace {

// The input being served to the scanner, and how it is cut.
struct Source {
  const std::string* text = nullptr;
  size_t position = 0;
  ReadCuts cuts;
  std::mt19937 random;
};

Source source;

int read_from_source(char* buf, int max) {
  size_t left = source.text->size() - source.position;
  int size = std::min(max, source.cuts.max_read);
  if (source.cuts.seed != 0) size = std::uniform_int_distribution<int>(1, size)(source.random);
  size = static_cast<int>(std::min(left, static_cast<size_t>(size)));
  std::copy_n(source.text->data() + source.position, size, buf);
  source.position += static_cast<size_t>(size);
  return size;
}

// Resets the scanner and makes it read from `source`, cut as `cuts` says.
void begin_scan(ReadCuts cuts, bool trace) {
  source.cuts = cuts;
  source.random.seed(cuts.seed);
  yy_flex_debug = trace ? 1 : 0;
  reset_scanner();
  set_reader(read_from_source);
}

// Serves `text` as the next file, from its first line.
void serve(const std::string& text) {
  source.text = &text;
  source.position = 0;
  curr_lineno = 1;
}

// Whether the token just returned was matched, so that yytext holds it: the end of the input,
// and the errors it ends a comment or a string with, match nothing.
bool matched(int token) {
  if (token == 0) return false;
  if (token != ERROR) return true;
  const char* message = vorn_yylval.error_msg;
  return std::strcmp(message, "EOF in comment") != 0 &&
         std::strcmp(message, "EOF in string constant") != 0;
}

void end_scan() {
  set_reader(nullptr);
  yy_flex_debug = 0;
}

}  // namespace

std::string scan_texts(const std::vector<std::string>& texts, ReadCuts cuts, bool trace) {
  std::ostringstream listing;
  begin_scan(cuts, trace);
  for (size_t i = 0; i < texts.size(); ++i) {
    serve(texts[i]);
    listing << "#file " << i << "\n";
    int token;
    while ((token = vorn_yylex()) != 0) dump_vorn_token(listing, curr_lineno, token, vorn_yylval);
  }
  end_scan();
  return listing.str();
}

std::vector<ScannedToken> scan_tokens(const std::string& text, ReadCuts cuts) {
  std::vector<ScannedToken> tokens;
  begin_scan(cuts, false);
  serve(text);
  int token;
  do {
    token = vorn_yylex();
    std::string match = matched(token) ? std::string(yytext, static_cast<size_t>(yyleng)) : "";
    tokens.push_back(ScannedToken{token, token_place(), match});
  } while (token != 0);
  end_scan();
  return tokens;
}

std::string scan_places(const std::string& text, ReadCuts cuts) {
  std::string places;
  for (const ScannedToken& t : scan_tokens(text, cuts))
    places += std::to_string(t.place.line) + ":" + std::to_string(t.place.column) + "+" +
              std::to_string(t.place.length) + " ";
  return places;
}

}  // namespace vorn_test
