// The three global string tables and the entry operations.
#include "tables/stringtab.h"

#include <cstring>
#include <ostream>

#include "driver/utilities.h"
#include "tables/stringtab_functions.h"

namespace {

// Room for the texts of entries, handed out in pieces; entries are never freed.
char* allocate_text(int size) {
  constexpr int chunk_size = 64 * 1024;
  static char* chunk = nullptr;
  static int left = 0;
  if (size > chunk_size / 8) return new char[size];
  if (size > left) {
    chunk = new char[chunk_size];
    left = chunk_size;
  }
  char* text = chunk;
  chunk += size;
  left -= size;
  return text;
}

}  // namespace

Entry::Entry(const char* s, int l, int i) : text(allocate_text(l + 1)), length(l), index(i) {
  std::strncpy(text, s, l);
  text[l] = '\0';
}

int Entry::equal_string(const char* s, int l) const {
  return l == length && std::strncmp(text, s, l) == 0 ? 1 : 0;
}

void Entry::print(std::ostream& s) const {
  s << "{" << text << ", " << length << ", " << index << "}\n";
}

std::ostream& operator<<(std::ostream& s, const Entry& e) { return s << e.get_string(); }

std::ostream& operator<<(std::ostream& s, Symbol e) { return s << *e; }

void dump_Symbol(std::ostream& s, int n, Symbol sym) { s << pad(n) << sym << "\n"; }

template class StringTable<IdEntry>;
template class StringTable<StringEntry>;
template class StringTable<IntEntry>;

StringTable<IdEntry> idtable;
IntTable inttable;
StrTable stringtable;
