// Lines of assembly cut into their parts: see asm_text.h.
#include "cgen/asm_text.h"

namespace vorn::cgen {
namespace {

// Where the blanks at `at` end in line.
size_t skip_blanks(std::string_view line, size_t at) {
  while (at < line.size() && is_operand_separator(line[at])) ++at;
  return at;
}

// Where the word at `at` (a run of anything but blanks and '#') ends in line.
size_t word_end(std::string_view line, size_t at) {
  while (at < line.size() && !is_operand_separator(line[at]) && line[at] != '#') ++at;
  return at;
}

bool takes_a_string(std::string_view directive) {
  return directive == ".ascii" || directive == ".asciiz";
}

// The operands of line from `at`, where its first word's blanks end: up to the comment, less the
// blanks before it.
Operands operands_from(std::string_view line, size_t at, size_t comment) {
  size_t end = comment;
  while (end > at && is_operand_separator(line[end - 1])) --end;
  return Operands(line.substr(at, end - at));
}

}  // namespace

size_t Operands::size() const {
  size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

std::string_view Operands::operator[](size_t i) const {
  for (auto it = begin(); it != end(); ++it, --i)
    if (i == 0) return *it;
  return {};
}

std::string_view Operands::back() const {
  size_t start = text_.size();
  while (start > 0 && !is_operand_separator(text_[start - 1])) --start;
  return text_.substr(start);
}

bool LineParts::is_instruction() const {
  if (word.empty() || word[0] == '.') return false;
  return operands.empty() || *operands.begin() != "=";
}

LineParts cut_line(std::string_view line) {
  LineParts cut;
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
  size_t comment = line.find('#', at);
  if (comment == std::string_view::npos) comment = line.size();
  cut.operands = operands_from(line, at, comment);
  cut.comment = line.substr(comment);
  return cut;
}

}  // namespace vorn::cgen
