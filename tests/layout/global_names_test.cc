// The library defines in the global namespace only the names that our documents fix: every other
// class, function and variable is in vorn::<folder> or local to its file, so that two modules can
// never define the same name (which the linker would silently merge into one definition).
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// The outermost name of a demangled symbol: "Entry" for "Entry::get_string() const", "pad" for
// "pad(int)", "emit_word_numbered" for "void emit_word_numbered<5ul>(char const (&) [5], ...)".
// Empty for what is not a name of ours: the standard library's, the compiler's, the global
// operators (found through their operands' types), the file-local ones.
std::string outermost_name(std::string symbol) {
  for (const char* prefix : {"typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ",
                             "construction vtable for ", "guard variable for ",
                             "non-virtual thunk to ", "virtual thunk to "}) {
    if (symbol.rfind(prefix, 0) == 0) symbol.erase(0, std::string(prefix).size());
  }
  if (symbol.find("(anonymous namespace)") != std::string::npos) return "";
  // A type spelled decltype(...) (a return type, a template argument) holds parentheses that are
  // no parameter list: leave it out.
  for (size_t at = symbol.find("decltype("); at != std::string::npos;
       at = symbol.find("decltype(", at)) {
    size_t end = at + 9;
    for (int open = 1; end < symbol.size() && open > 0; ++end)
      open += symbol[end] == '(' ? 1 : symbol[end] == ')' ? -1 : 0;
    symbol.erase(at, end - at);
  }
  std::string outside_templates;
  int depth = 0;
  for (char c : symbol) {
    if (c == '(' && depth == 0) break;  // the parameters
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      --depth;
    } else if (depth == 0) {
      outside_templates += c;
    }
  }
  // An operator's name ("operator new", "operator Entry*") ends the name before it.
  for (size_t op = outside_templates.find("operator"); op != std::string::npos;
       op = outside_templates.find("operator", op + 1)) {
    char before = op == 0 ? ' ' : outside_templates[op - 1];
    char after = op + 8 < outside_templates.size() ? outside_templates[op + 8] : ' ';
    if ((before == ' ' || before == ':') && !std::isalnum(static_cast<unsigned char>(after)) &&
        after != '_') {
      outside_templates.erase(op);
      break;
    }
  }
  std::string name = outside_templates.substr(outside_templates.rfind(' ') + 1);  // no return type
  name = name.substr(0, name.find("::"));
  name = name.substr(0, name.find('['));  // an ABI tag
  // nlohmann: the JSON library's header-only code, instantiated in the language server.
  if (name.empty() || name == "std" || name == "vorn" || name == "nlohmann" ||
      name.rfind("__", 0) == 0 ||
      name.rfind("_GLOBAL_", 0) == 0 || name.rfind("DW.ref", 0) == 0)
    return "";
  return name;
}

TEST(GlobalNames, OuterNameOfSymbols) {
  const std::pair<const char*, const char*> cases[] = {
      {"Entry::get_string() const", "Entry"},
      {"pad(int)", "pad"},
      {"void emit_word_numbered<5ul>(char const (&) [5], int, std::ostream&)",
       "emit_word_numbered"},
      {"vtable for list_node<Class__class*>", "list_node"},
      {"guard variable for vorn::tree::dump_tag(std::ostream&, int, char const*)::x", ""},
      {"vorn::cgen::emit_word(int, std::ostream&)", ""},
      {"(anonymous namespace)::run(char*&)", ""},
      {"operator<<(std::ostream&, Entry const&)", ""},
      {"tree_node::operator new(unsigned long)", "tree_node"},
      {"emit_operator_text(char const*)", "emit_operator_text"},
      {"vorn::tables::PackedSymbol::operator Entry*() const", ""},
      {"std::vector<Entry*, std::allocator<Entry*> >::_M_realloc_insert()", ""},
      {"curr_filename[abi:cxx11]", "curr_filename"},
      {"decltype(auto) std::less<void>::_S_cmp<char const* const&>(char const* const&)", ""},
      {"decltype(nullptr)& std::forward<decltype(nullptr)&>(decltype(nullptr)&)", ""},
      {"decltype(nullptr) pick_null<int>(int)", "pick_null"},
  };
  for (const auto& [symbol, name] : cases) EXPECT_EQ(name, outermost_name(symbol)) << symbol;
}

TEST(GlobalNames, OnlyTheFixedNamesAreGlobal) {
  if (!command_available("nm")) GTEST_SKIP() << "nm is not installed";
  std::set<std::string> allowed;
  std::istringstream list(read_file(source_dir() + "/tests/layout/global_names.txt"));
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') allowed.insert(line);

  RunResult nm = run_program({"/usr/bin/env", "nm", "-C", "-g", "--defined-only", VORN_LIBRARY},
                             binary_dir());
  ASSERT_EQ(0, nm.status) << nm.err;
  std::set<std::string> strays;
  std::istringstream symbols(nm.out);
  int defined = 0;
  for (std::string line; std::getline(symbols, line);) {
    // "{address} {kind} {symbol}" for a definition; archive member headers and blanks otherwise.
    size_t kind = line.find(' ') + 1;
    if (kind == 0 || kind + 2 >= line.size() || line[kind + 1] != ' ') continue;
    ++defined;
    std::string symbol = line.substr(kind + 2);
    std::string name = outermost_name(symbol);
    if (!name.empty() && allowed.count(name) == 0) strays.insert(name + "  (" + symbol + ")");
  }
  EXPECT_GT(defined, 1000) << "nm listed almost nothing:\n" << nm.out;
  std::string listed;
  for (const std::string& stray : strays) listed += "  " + stray + "\n";
  EXPECT_TRUE(strays.empty())
      << "global names that belong in a namespace (vorn::<folder>) or in their file:\n"
      << listed;
}

}  // namespace
