// Lines of assembly in SPIM's syntax, cut into their parts, for the passes that read the
// generated code and the runtime before an engine gets them.
#pragma once

#include <string_view>
#include <vector>

namespace vorn::compiler {

// One line: an optional label definition ("name:") at its start, then a statement: a directive
// (".word 5"), an instruction ("lw $t1 12($a0)"), a definition ("NAME = 12") or nothing; then an
// optional comment.
struct AsmLine {
  std::string_view label;       // "name:", or empty
  std::string_view blanks;      // what separates the label (or the line's start) from the rest
  std::string_view statement;   // from the first word to the end of the line, comment included
  std::string_view word;        // the statement's first word: the mnemonic or directive
  std::vector<std::string_view> operands;  // the words after it, up to a comment, separated
                                           // by blanks or commas
  std::string_view comment;     // from '#' on, or empty

  bool is_instruction() const;  // not a directive, a definition, nor empty
};

// Cuts one line (without its newline). The operands of a directive that takes a string are not
// cut: such a line's operands are left empty.
AsmLine cut_line(std::string_view line);

// Calls f(line) for each line of text, without its newline.
template <class F>
void for_each_line(std::string_view text, F f) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    f(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace vorn::compiler
