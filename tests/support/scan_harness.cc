// Test support for the scanner: in-process scanning of texts with chosen read sizes.
#include "tests/support/scan_harness.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"

namespace vorn_test {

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

}  // namespace

std::string scan_texts(const std::vector<std::string>& texts, ReadCuts cuts, bool trace) {
  std::ostringstream listing;
  source.cuts = cuts;
  source.random.seed(cuts.seed);
  yy_flex_debug = trace ? 1 : 0;
  vorn_lex_reset();
  vorn_lex_set_reader(read_from_source);
  for (size_t i = 0; i < texts.size(); ++i) {
    source.text = &texts[i];
    source.position = 0;
    curr_lineno = 1;
    listing << "#file " << i << "\n";
    int token;
    while ((token = vorn_yylex()) != 0) dump_vorn_token(listing, curr_lineno, token, vorn_yylval);
  }
  vorn_lex_set_reader(nullptr);
  yy_flex_debug = 0;
  return listing.str();
}

}  // namespace vorn_test
