// Golden files of generated assembly that refer to the shared golden of the basic classes.
#include "tests/support/assembly_golden.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/support/golden.h"

namespace vorn_test {
namespace {

// A block of assembly: the label it defines, or the section directive that opens it (".data"),
// and its lines, each with its line end.
struct Block {
  std::string name;
  std::string text;
};

// Words written in place of others: (from, to) pairs in the order they were found.
using Renaming = std::vector<std::pair<std::string, std::string>>;

// The start of a golden's line that refers to a block of the shared golden.
const std::string reference_mark = "#= ";

const char* const basic_classes[] = {"Object", "IO", "Int", "Bool", "String"};
const char* const class_label_suffixes[] = {"_dispTab", "_protObj", "_init"};

// The blocks of fixed labels that every program has, whatever its classes.
const char* const runtime_labels[] = {
    "_int_tag",     "_bool_tag",  "_string_tag", "_MemMgr_INITIALIZER", "_MemMgr_COLLECTOR",
    "_MemMgr_TEST", "heap_start", "bool_const0", "bool_const1"};

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether name is prefix followed by a decimal number, as "str_const12" is for "str_const".
bool is_numbered(const std::string& name, const std::string& prefix) {
  return name.size() > prefix.size() && starts_with(name, prefix) &&
         std::all_of(name.begin() + prefix.size(), name.end(), is_digit);
}

bool is_branch_label(const std::string& name) {
  return is_numbered(name, "label") || is_numbered(name, "skip");
}

// The lines of text, each with its line end (the last one without, when text lacks it).
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The name of the block that line opens: the section it switches to or the label it defines;
// empty when the line goes on with the current block.
std::string block_name(const std::string& line) {
  if (line == "\t.data\n" || line == "\t.text\n") return line.substr(1, line.size() - 2);
  bool defines_label = line.size() > 2 && !std::isspace(static_cast<unsigned char>(line[0])) &&
                       line.compare(line.size() - 2, 2, ":\n") == 0;
  if (!defines_label) return "";
  std::string label = line.substr(0, line.size() - 2);
  return is_branch_label(label) ? "" : label;
}

// Whether line, just above the definition of label, belongs to that label's block: the
// label's global declaration or the -1 word in front of a static object.
bool leads_to(const std::string& line, const std::string& label) {
  return line == "\t.word\t-1\n" || line == "\t.globl\t" + label + "\n";
}

// The last line of text, with its line end; empty when text is.
std::string last_line(const std::string& text) {
  if (text.empty()) return "";
  std::size_t end = text.rfind('\n', text.size() - 2);
  return end == std::string::npos ? text : text.substr(end + 1);
}

// Cuts assembly into its blocks, in order; lines before the first block form one without name.
std::vector<Block> cut_blocks(const std::string& assembly) {
  std::vector<Block> blocks(1);
  for (const std::string& line : split_lines(assembly)) {
    std::string name = block_name(line);
    if (!name.empty()) {
      Block next{name, ""};
      std::string above = last_line(blocks.back().text);
      if (leads_to(above, name)) {
        next.text = above;
        blocks.back().text.resize(blocks.back().text.size() - above.size());
      }
      blocks.push_back(next);
    }
    blocks.back().text += line;
  }
  if (blocks.front().text.empty()) blocks.erase(blocks.begin());
  return blocks;
}

// text without its first n lines.
std::string drop_lines(const std::string& text, std::size_t n) {
  std::vector<std::string> lines = split_lines(text);
  std::string rest;
  for (std::size_t i = n; i < lines.size(); i++) rest += lines[i];
  return rest;
}

// The lines of a constant that hold its value. A constant's block is its -1 word, its label, its
// tag, size and dispatch table, then its value: an integer's number, or the integer constant of
// a string's length and the string's characters.
std::string constant_value(const Block& block) {
  return drop_lines(block.text, is_numbered(block.name, "str_const") ? 6 : 5);
}

// The key under which the shared golden keeps a block: its name, except for a constant, whose
// number follows what the program interns: its kind and its value then.
std::string block_key(const Block& block) {
  if (is_numbered(block.name, "str_const")) return "str_const " + constant_value(block);
  if (is_numbered(block.name, "int_const")) return "int_const " + constant_value(block);
  return block.name;
}

// The characters of a string constant as its .ascii lines quote them, which is exact for the
// names that the basic classes need.
std::string string_text(const Block& block) {
  const std::string ascii = "\t.ascii\t\"";
  std::string text;
  for (const std::string& line : split_lines(constant_value(block)))
    if (starts_with(line, ascii)) text += line.substr(ascii.size(), line.size() - ascii.size() - 2);
  return text;
}

bool is_basic_class(const std::string& name) {
  return std::find(std::begin(basic_classes), std::end(basic_classes), name) !=
         std::end(basic_classes);
}

bool is_basic_class_label(const std::string& name) {
  for (const char* class_name : basic_classes)
    for (const char* suffix : class_label_suffixes)
      if (name == std::string(class_name) + suffix) return true;
  return false;
}

bool is_runtime_block(const std::string& name) {
  return name == ".data" || name == ".text" ||
         std::find(std::begin(runtime_labels), std::end(runtime_labels), name) !=
             std::end(runtime_labels);
}

// Whether block is the string constant of a basic class's name, of "<basic class>" (the file
// name of the basic classes) or of the empty string.
bool is_basic_string(const Block& block) {
  if (!is_numbered(block.name, "str_const")) return false;
  std::string text = string_text(block);
  return text.empty() || text == "<basic class>" || is_basic_class(text);
}

// Whether block belongs to the basic classes, the integer constants aside.
bool is_basic_block(const Block& block) {
  return is_runtime_block(block.name) || is_basic_class_label(block.name) || is_basic_string(block);
}

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
         c == '-';
}

// text cut into its words and the runs of other characters between them, in order.
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start < text.size();) {
    bool word = is_word_char(text[start]);
    std::size_t end = start;
    while (end < text.size() && is_word_char(text[end]) == word) end++;
    parts.push_back(text.substr(start, end - start));
    start = end;
  }
  return parts;
}

// The integer constants that text names.
std::set<std::string> integer_constants_named(const std::string& text) {
  std::set<std::string> names;
  for (const std::string& piece : pieces(text))
    if (is_numbered(piece, "int_const")) names.insert(piece);
  return names;
}

// text with every word that renaming names written as it says.
std::string renamed(const std::string& text, const Renaming& renaming) {
  std::string result;
  for (const std::string& piece : pieces(text)) {
    auto pair = std::find_if(renaming.begin(), renaming.end(),
                             [&piece](const auto& p) { return p.first == piece; });
    result += pair == renaming.end() ? piece : pair->second;
  }
  return result;
}

// Finds how to write words of `from` differently so that it reads `to`. Returns false when no
// such renaming exists: the texts differ in more than words, or a word would have to become two
// different words, or stay in one place and change in another.
bool find_renaming(const std::string& from, const std::string& to, Renaming& renaming) {
  std::vector<std::string> old_parts = pieces(from), new_parts = pieces(to);
  if (old_parts.size() != new_parts.size()) return false;
  for (std::size_t i = 0; i < old_parts.size(); i++) {
    const std::string& old_part = old_parts[i];
    const std::string& new_part = new_parts[i];
    bool known = std::any_of(renaming.begin(), renaming.end(),
                             [&old_part](const auto& p) { return p.first == old_part; });
    if (old_part == new_part || known) continue;
    if (!is_word_char(old_part[0]) || !is_word_char(new_part[0])) return false;
    renaming.emplace_back(old_part, new_part);
  }
  return renamed(from, renaming) == to;
}

// What a program's golden holds for block: the line that refers to the shared block of the same
// key, or the block's own text when the shared golden has no block it can be written from.
std::string golden_block(const Block& block, const std::map<std::string, Block>& shared) {
  auto found = shared.find(block_key(block));
  Renaming renaming;
  if (found == shared.end() || !find_renaming(found->second.text, block.text, renaming))
    return block.text;
  std::string line = reference_mark + found->second.name;
  for (const auto& pair : renaming) line += " " + pair.first + "=" + pair.second;
  return line + "\n";
}

// The block that a golden's line "#= LABEL FROM=TO ..." stands for: the shared block LABEL
// renamed as the pairs say; the line itself when the shared golden has no block LABEL.
std::string referred_block(const std::string& line, const std::map<std::string, Block>& shared) {
  std::istringstream words(line.substr(reference_mark.size()));
  std::string label;
  words >> label;
  auto found = shared.find(label);
  if (found == shared.end()) return line;
  Renaming renaming;
  for (std::string pair; words >> pair;) {
    std::size_t equals = pair.find('=');
    renaming.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
  }
  return renamed(found->second.text, renaming);
}

}  // namespace

std::string basic_classes_path() { return source_dir() + "/tests/cgen/basic_classes.s"; }

std::string basic_class_blocks(const std::string& only_main) {
  std::vector<Block> blocks = cut_blocks(only_main);
  std::set<std::string> named;
  for (const Block& block : blocks)
    if (is_basic_block(block)) named.merge(integer_constants_named(block.text));
  std::string text;
  for (const Block& block : blocks)
    if (is_basic_block(block) || named.count(block.name) != 0) text += block.text;
  return text;
}

std::string assembly_golden(const std::string& assembly, const std::string& basic) {
  std::map<std::string, Block> shared;
  for (const Block& block : cut_blocks(basic)) shared[block_key(block)] = block;
  std::string golden;
  for (const Block& block : cut_blocks(assembly)) golden += golden_block(block, shared);
  return golden;
}

std::string assembly_of_golden(const std::string& golden, const std::string& basic) {
  std::map<std::string, Block> shared;
  for (const Block& block : cut_blocks(basic)) shared[block.name] = block;
  std::string assembly;
  for (const std::string& line : split_lines(golden))
    assembly += starts_with(line, reference_mark) ? referred_block(line, shared) : line;
  return assembly;
}

std::string expect_basic_classes(const std::string& only_main) {
  std::string basic = basic_class_blocks(only_main);
  expect_golden_text(basic_classes_path(), basic);
  return basic;
}

}  // namespace vorn_test
