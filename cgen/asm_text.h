// Reading assembly text back: lines of SPIM's syntax cut into their parts, for every pass that
// reads the generated code or the runtime (the reach of branches, the GNU assembler's syntax,
// SPIM's segment sizes and checked divisions).
//
// Cutting a line allocates nothing: its parts are views of the line, and its operands are read
// one by one when asked for.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace vorn::cgen {

// Blanks, and the commas SPIM also accepts between operands.
inline bool is_operand_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The operands of a statement: the words after its first word up to a comment, separated by
// blanks or commas.
class Operands {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator(std::string_view text, size_t at) : text_(text), at_(at), end_(word_end(at)) {}
    std::string_view operator*() const { return text_.substr(at_, end_ - at_); }
    iterator& operator++() {
      at_ = end_;
      while (at_ < text_.size() && is_operand_separator(text_[at_])) ++at_;
      end_ = word_end(at_);
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    size_t word_end(size_t at) const {
      while (at < text_.size() && !is_operand_separator(text_[at])) ++at;
      return at;
    }

    std::string_view text_;
    size_t at_;
    size_t end_;
  };

  Operands() = default;
  // text runs from the first operand to the end of the last, or is empty.
  explicit Operands(std::string_view text) : text_(text) {}

  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }
  bool empty() const { return text_.empty(); }
  size_t size() const;
  // Operand i, or "" when there are no more than i.
  std::string_view operator[](size_t i) const;
  // The last operand, or "" when there is none.
  std::string_view back() const;

 private:
  std::string_view text_;
};

// One line: an optional label definition ("name:") at its start, then a statement: a directive
// (".word 5"), an instruction ("lw $t1 12($a0)"), a definition ("NAME = 12") or nothing; then an
// optional comment.
struct LineParts {
  std::string_view label;      // "name:", or empty
  std::string_view blanks;     // what separates the label (or the line's start) from the rest
  std::string_view statement;  // from the first word to the end of the line, comment included
  std::string_view word;       // the statement's first word: the mnemonic or directive
  Operands operands;           // none for a directive that takes a string
  std::string_view comment;    // from '#' on, or empty; none for a directive that takes a string

  bool is_instruction() const;  // not a directive, a definition, nor empty
};

// Cuts one line (without its newline).
LineParts cut_line(std::string_view line);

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

}  // namespace vorn::cgen
