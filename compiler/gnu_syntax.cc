// The GNU assembler's syntax for SPIM's: see gnu_syntax.h.
#include "compiler/gnu_syntax.h"

#include <cstdlib>

#include "cgen/asm_text.h"

namespace vorn::compiler {

using vorn::cgen::cut_line;
using vorn::cgen::for_each_line;
using vorn::cgen::LineParts;

namespace {

// Whether text is a decimal number outside what a signed 16-bit immediate holds.
bool is_wide_immediate(std::string_view text) {
  std::string number(text);
  if (number.empty() || number.find_first_not_of("-0123456789") != std::string::npos) return false;
  long long value = std::strtoll(number.c_str(), nullptr, 10);
  return value < -32768 || value > 32767;
}

// Whether the directive's operands are numbers (or labels).
bool takes_numbers(std::string_view directive) {
  return directive == ".word" || directive == ".half" || directive == ".byte";
}

// Appends an operand; a decimal number without its leading zeros.
void append_operand(std::string_view operand, std::string& out) {
  size_t digits = operand.size() > 1 && operand[0] == '-' ? 1 : 0;
  size_t first = digits;
  while (first + 1 < operand.size() && operand[first] == '0') ++first;
  bool decimal = operand.size() > digits &&
                 operand.find_first_not_of("0123456789", digits) == std::string_view::npos;
  if (!decimal || first == digits) {
    out.append(operand);
    return;
  }
  out.append(operand.substr(0, digits)).append(operand.substr(first));
}

// Appends a statement in the GNU assembler's syntax: the mnemonic or directive, a tab, the
// operands separated by ", ", and the comment, if any.
void append_statement(const LineParts& line, std::string& out) {
  std::string_view mnemonic = line.word;
  if (mnemonic == "addiu" && line.operands.size() == 3 && is_wide_immediate(line.operands[2]))
    mnemonic = "addu";
  out.append(mnemonic);
  const char* separator = "\t";
  for (std::string_view operand : line.operands) {
    out.append(separator);
    append_operand(operand, out);
    separator = ", ";
  }
  if (!line.comment.empty()) out.append("\t").append(line.comment);
}

// Appends one line in the GNU assembler's syntax.
void append_line(std::string_view text, std::string& out) {
  LineParts line = cut_line(text);
  if (!line.is_instruction() && !takes_numbers(line.word)) {
    out.append(text);
    return;
  }
  out.append(line.label).append(line.blanks);
  append_statement(line, out);
}

}  // namespace

std::string to_gnu_syntax(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for_each_line(text, [&out](std::string_view line) {
    append_line(line, out);
    out.push_back('\n');
  });
  return out;
}

}  // namespace vorn::compiler
