// Predefined names: interning order, the texts behind the globals, and two private sets that end up
// holding the same Symbols.
#include "tables/predefined_names.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tables/stringtab_functions.h"

// Defined in predefined_names_peer.cc, a separate component whose predefined globals are its own,
// so the tests can compare two sets.
bool peer_names_unset();
std::vector<Symbol> peer_predefined_symbols();

namespace {

// One expected global: the address of the Symbol variable that initialize_constants fills, and the
// text it must intern.
struct NameRow {
  Symbol* global;
  const char* text;
};

// Every global with the text it must hold, in the order in which they are interned.
const NameRow expected_names[] = {
    {&arg, "arg"},
    {&arg2, "arg2"},
    {&Bool, "Bool"},
    {&concat, "concat"},
    {&vorn_abort, "abort"},
    {&copy, "copy"},
    {&Int, "Int"},
    {&in_int, "in_int"},
    {&in_string, "in_string"},
    {&IO, "IO"},
    {&isProto, "isProto"},
    {&length, "length"},
    {&Main, "Main"},
    {&main_meth, "main"},
    {&No_class, "_no_class"},
    {&No_type, "_no_type"},
    {&Object, "Object"},
    {&out_int, "out_int"},
    {&out_string, "out_string"},
    {&prim_slot, "_prim_slot"},
    {&self, "self"},
    {&SELF_TYPE, "SELF_TYPE"},
    {&Str, "String"},
    {&str_field, "_str_field"},
    {&substr, "substr"},
    {&type_name, "type_name"},
    {&val, "_val"},
};

// Collects the text of every idtable entry, walked from first() by next() while more() holds.
std::set<std::string> interned_texts() {
  std::set<std::string> texts;
  for (int i = idtable.first(); idtable.more(i); i = idtable.next(i))
    texts.insert(idtable.lookup(i)->get_string());
  return texts;
}

TEST(PredefinedNames, InternsNewTextsInTableOrderAndReusesExistingOnes) {
  Symbol scanned_main = idtable.add_string("Main");
  std::set<std::string> before = interned_texts();
  // Counts up until more() fails, giving the index the first newly interned text will take.
  int first_new = 0;
  while (idtable.more(first_new)) first_new++;

  initialize_constants();

  int next = first_new;
  for (const NameRow& row : expected_names) {
    SCOPED_TRACE(row.text);
    ASSERT_NE(nullptr, *row.global);
    EXPECT_STREQ(row.text, (*row.global)->get_string());
    // Texts already interned, such as "Main" above, get no new entry and so do not advance the
    // expected index.
    if (before.count(row.text) != 0) continue;
    ASSERT_TRUE(idtable.more(next));
    EXPECT_EQ(*row.global, idtable.lookup(next++));
  }
  // Initialization interns nothing beyond the names it lacked.
  EXPECT_FALSE(idtable.more(next));
  EXPECT_EQ(scanned_main, Main);
}

TEST(PredefinedNames, EachComponentHasItsOwnSetHoldingTheSameSymbols) {
  initialize_constants();
  // Initializing this component's names leaves the peer's still null.
  EXPECT_TRUE(peer_names_unset());
  std::vector<Symbol> peer = peer_predefined_symbols();
  ASSERT_EQ(std::size(expected_names), peer.size());
  for (size_t i = 0; i < peer.size(); i++) EXPECT_EQ(*expected_names[i].global, peer[i]);
}

TEST(PredefinedNames, RepeatedInitializationStoresTheSameSymbols) {
  initialize_constants();
  Symbol first_self = self;
  // count becomes the table's size; a second initialization must add no entry past it.
  int count = 0;
  while (idtable.more(count)) count++;
  initialize_constants();
  EXPECT_EQ(first_self, self);
  EXPECT_FALSE(idtable.more(count));
}

}  // namespace
