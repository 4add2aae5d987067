// The three global string tables and the entry operations.
#include "tables/stringtab.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "driver/utilities.h"
#include "tables/stringtab_functions.h"

namespace {

// The symbols that PackedSymbol keeps by number, and their numbers.
std::vector<Symbol>& other_symbols() {
  // A function-local static is built on first use, so packing works whatever order the files'
  // globals are initialized in.
  static std::vector<Symbol> symbols;
  return symbols;
}

std::unordered_map<Symbol, uint32_t>& other_symbol_numbers() {
  static std::unordered_map<Symbol, uint32_t> numbers;
  return numbers;
}

// Texts of entries made outside a table.
vorn::tables::TableArena loose_texts;

}  // namespace

namespace vorn::tables {

uint32_t PackedSymbol::pack_other(Symbol s) {
  // emplace adds s with a placeholder only when absent, so a Symbol packed again keeps its first
  // number.
  auto [it, added] = other_symbol_numbers().emplace(s, 0);
  if (added) {
    // The number is the symbol's position in other_symbols with the top bit set: the first such
    // symbol gets 0x80000000.
    it->second = static_cast<uint32_t>(other_symbols().size()) | other;
    other_symbols().push_back(s);
  }
  return it->second;
}

// Clearing the top bit gives the position back: code 0x80000002 yields the third symbol.
Symbol PackedSymbol::unpack_other(uint32_t code) { return other_symbols()[code & ~other]; }

}  // namespace vorn::tables

Entry::Entry(const char* s, int l, int i)
    : Entry(static_cast<char*>(loose_texts.allocate(static_cast<size_t>(l) + 1, 1)), s, l, i) {}

Entry::Entry(char* storage, const char* s, int l, int i) : text(storage), length(l), index(i) {
  std::strncpy(text, s, l);
  // strncpy adds no NUL after copying l bytes, so the text is ended here.
  text[l] = '\0';
}

int Entry::equal_string(const char* s, int l) const {
  // Lengths are compared first, so a mere prefix of the text never matches.
  return l == length && std::strncmp(text, s, l) == 0 ? 1 : 0;
}

void Entry::print(std::ostream& s) const {
  s << "{" << text << ", " << length << ", " << index << "}\n";
}

std::ostream& operator<<(std::ostream& s, const Entry& e) { return s << e.get_string(); }

std::ostream& operator<<(std::ostream& s, Symbol e) { return s << *e; }

void dump_Symbol(std::ostream& s, int n, Symbol sym) { s << pad(n) << sym << std::endl; }

// Instantiated here, where stringtab_functions.h supplies the member definitions that other files
// link against.
template class StringTable<IdEntry>;
template class StringTable<StringEntry>;
template class StringTable<IntEntry>;

StringTable<IdEntry> idtable;
IntTable inttable;
StrTable stringtable;
