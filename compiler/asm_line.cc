// Lines of assembly cut into their parts: see asm_line.h.
#include "compiler/asm_line.h"

namespace vorn::compiler {
namespace {

// Blanks, and the commas SPIM also accepts between operands.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == ','; }

// Where the blanks at `at` end in line.
size_t skip_blanks(std::string_view line, size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

// Where the word at `at` (a run of anything but blanks and '#') ends in line.
size_t word_end(std::string_view line, size_t at) {
  while (at < line.size() && !is_blank(line[at]) && line[at] != '#') ++at;
  return at;
}

bool takes_a_string(std::string_view directive) {
  return directive == ".ascii" || directive == ".asciiz";
}

}  // namespace

bool AsmLine::is_instruction() const {
  if (word.empty() || word[0] == '.') return false;
  return operands.empty() || operands[0] != "=";
}

AsmLine cut_line(std::string_view line) {
  AsmLine cut;
  size_t label_end = word_end(line, 0);
  if (label_end == 0 || line[label_end - 1] != ':') label_end = 0;
  cut.label = line.substr(0, label_end);
  size_t start = skip_blanks(line, label_end);
  cut.blanks = line.substr(label_end, start - label_end);
  cut.statement = line.substr(start);
  size_t at = word_end(line, start);
  cut.word = line.substr(start, at - start);
  if (takes_a_string(cut.word)) return cut;
  at = skip_blanks(line, at);
  while (at < line.size() && line[at] != '#') {
    size_t end = word_end(line, at);
    cut.operands.push_back(line.substr(at, end - at));
    at = skip_blanks(line, end);
  }
  cut.comment = line.substr(at);
  return cut;
}

}  // namespace vorn::compiler
