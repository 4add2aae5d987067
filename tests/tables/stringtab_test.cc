// String tables: interning, sequence numbers, lookups, iteration, printing and the failures.
#include "tables/stringtab.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tables/stringtab_functions.h"

namespace {

// A table that shows its list, as the code generator's constant writers walk it.
class VisibleTable : public StringTable<IdEntry> {
 public:
  // Walks the protected `entries` list from its head along `tail`, adding each entry's text and
  // one blank. The first test expects "Other Main " after adding Main and then Other, which shows
  // that the list holds the newest entry first.
  std::string list_texts() const {
    std::string texts;
    for (List<IdEntry>* l = entries; l != nullptr; l = l->tail) texts += l->head->get_string() + std::string(" ");
    return texts;
  }
  // Exposes the protected `index`, the sequence number the next new entry will get. After two
  // distinct texts it is 2.
  int next_index() const { return index; }
};

TEST(StringTable, InternsEachTextOnce) {
  VisibleTable table;
  IdEntry* main1 = table.add_string("Main");
  IdEntry* other = table.add_string("Other");
  // Adding "Main" a second time must give back the first entry and make no new one, so `index`
  // stays at 2 and the list keeps two entries.
  IdEntry* main2 = table.add_string("Main");
  EXPECT_EQ(main1, main2);
  EXPECT_NE(main1, other);
  EXPECT_EQ(2, table.next_index());
  EXPECT_EQ("Other Main ", table.list_texts());
}

// Each row gives a text, a maxchars limit and the text that must be interned. The text is cut to
// at most maxchars bytes and ends at a NUL: "Object" with 3 gives "Obj", a limit of 0 or -2 gives
// the empty text, and "a\0b" with 3 gives "a".
TEST(StringTable, AddStringEdgeCases) {
  const struct {
    const char* text;
    int maxchars;
    const char* interned;
  } rows[] = {
      {"Object", 3, "Obj"}, {"Obj", 1000000, "Obj"}, {"Main", 100, "Main"}, {"Main", 4, "Main"},
      {"", 5, ""},          {"abc", 0, ""},          {"abc", -2, ""},       {"a\0b", 3, "a"},
  };
  StringTable<IdEntry> table;
  for (const auto& row : rows) {
    IdEntry* e = table.add_string(row.text, row.maxchars);
    EXPECT_STREQ(row.interned, e->get_string()) << row.text << " " << row.maxchars;
    // The stored length must equal strlen of the interned text, for example 3 for "Obj", and not
    // the limit or the length of the text passed in.
    EXPECT_EQ(static_cast<int>(std::strlen(row.interned)), e->get_len());
    EXPECT_EQ(e, table.lookup_string(row.interned));
  }
  // A cut text and the same text passed whole share one entry: "Object" cut to 3 is the entry for
  // "Obj", and "xyz" cut to 0 is the entry for "".
  EXPECT_EQ(table.add_string("Object", 3), table.add_string("Obj"));
  EXPECT_EQ(table.add_string(""), table.add_string("xyz", 0));
}

TEST(StringTable, IndexesFollowFirstInsertion) {
  StringTable<IdEntry> table;
  const char* texts[] = {"a", "b", "c", "a", "d", "b"};
  // A repeated text gets the index of its first insertion. "d" gets 3 and not 4 because the second
  // "a" made no entry.
  int expected[] = {0, 1, 2, 0, 3, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], table.add_string(texts[i])->get_index());
  std::string oldest_first;
  // first/more/next step through indexes upward, so this walk runs oldest first, which is the
  // reverse of the list order.
  for (int i = table.first(); table.more(i); i = table.next(i))
    oldest_first += table.lookup(i)->get_string();
  EXPECT_EQ("abcd", oldest_first);
}

TEST(StringTable, ManyEntriesKeepOrderIndexesAndLookups) {
  VisibleTable table;
  const int count = 20000;
  std::vector<IdEntry*> added;
  // With 20000 texts, the test checks that interning again, lookup by text, lookup by index and
  // the stored index all agree for every seventh entry.
  for (int i = 0; i < count; ++i) added.push_back(table.add_string(("n" + std::to_string(i)).c_str()));
  for (int i = 0; i < count; i += 7) {
    std::string text = "n" + std::to_string(i);
    EXPECT_EQ(added[i], table.add_string(text.c_str()));
    EXPECT_EQ(added[i], table.lookup_string(text.c_str()));
    EXPECT_EQ(added[i], table.lookup(i));
    EXPECT_EQ(i, added[i]->get_index());
  }
  EXPECT_EQ(count, table.next_index());
  std::string texts = table.list_texts();
  // The newest entry heads the list and the oldest ends it, so "n1 n0 " makes up the last 6
  // characters.
  EXPECT_EQ(0u, texts.find("n19999 n19998 "));
  EXPECT_EQ(texts.size() - 6, texts.rfind("n1 n0 "));
}

TEST(StringTable, AddIntSharesEntriesWithScannedText) {
  IntTable table;
  IntEntry* seven = table.add_int(7);
  // An int and its decimal text share one entry. "007" is a different text and gets its own entry.
  EXPECT_EQ(seven, table.add_string("7"));
  EXPECT_NE(seven, table.add_string("007"));
  // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
  // an int.
  EXPECT_STREQ("-2147483648", table.add_int(-2147483647 - 1)->get_string());
  EXPECT_STREQ("0", table.add_int(0)->get_string());
}

TEST(StringTable, SameTextInTwoTablesGivesTwoSymbols) {
  StringTable<IdEntry> ids;
  StrTable strings;
  // Equal text in two different tables gives two distinct entries, so symbols from different
  // tables never compare equal.
  EXPECT_NE(static_cast<Symbol>(ids.add_string("Main")), static_cast<Symbol>(strings.add_string("Main")));
}

TEST(StringTable, PrintListsNewestFirst) {
  StringTable<IdEntry> empty;
  testing::internal::CaptureStderr();
  empty.print();
  // An empty table prints "[", a newline and "]" to stderr. With entries, each text and a blank
  // come before the "]", newest first.
  EXPECT_EQ("[\n]\n", testing::internal::GetCapturedStderr());
  StringTable<IdEntry> table;
  table.add_string("a");
  table.add_string("b");
  testing::internal::CaptureStderr();
  table.print();
  EXPECT_EQ("[\nb a ]\n", testing::internal::GetCapturedStderr());
}

TEST(Entry, PrintStreamsAndDump) {
  StringTable<IdEntry> table;
  for (const char* text : {"a", "b", "c"}) table.add_string(text);
  // "Main" is the fourth text added, so it has index 3 and length 4, which print() shows as
  // "{Main, 4, 3}".
  Symbol main = table.add_string("Main");
  std::ostringstream out;
  main->print(out);
  out << *main << '|' << main << '|';
  // dump_Symbol writes as many blanks as its second argument and then the text: 4 gives "
  // Main", and 0 gives no indent.
  dump_Symbol(out, 4, main);
  dump_Symbol(out, 0, main);
  EXPECT_EQ("{Main, 4, 3}\nMain|Main|    Main\nMain\n", out.str());
  // Copying a symbol gives back the same pointer.
  EXPECT_EQ(main, copy_Symbol(main));
}

TEST(Entry, EqualStringComparesLengthAndBytes) {
  Entry e("abc", 3, 0);
  EXPECT_EQ(1, e.equal_string("abc", 3));
  // equal_string reads only the given count of bytes from its argument, so "abcdef" with 3
  // matches. "ab" with 2 fails on length, and "ab" with 3 fails on the third byte.
  EXPECT_EQ(1, e.equal_string("abcdef", 3));
  EXPECT_EQ(0, e.equal_string("abd", 3));
  EXPECT_EQ(0, e.equal_string("ab", 2));
  EXPECT_EQ(0, e.equal_string("ab", 3));
}

// A packed symbol gives back exactly the Symbol stored, whether it is an entry of one of the
// tables (kept as an offset in the name region) or any other (kept by number), and two packed
// copies of one other Symbol agree.
TEST(PackedSymbol, HoldsEverySymbolExactly) {
  // These two entries belong to no table, so packing them takes the by-number path. `outside` is
  // listed twice to check that two packed copies of one symbol agree.
  Entry outside("outside", 7, 0);
  Entry elsewhere("elsewhere", 9, 0);
  // The list covers null, a 5000-byte name in idtable, and entries of inttable and stringtable, so
  // both paths and a large name are packed.
  const Symbol symbols[] = {nullptr,
                            idtable.add_string("Packed"),
                            idtable.add_string(std::string(5000, 'n').c_str()),
                            inttable.add_string("1234"),
                            stringtable.add_string("a packed string"),
                            &outside,
                            &elsewhere,
                            &outside};
  for (Symbol s : symbols) {
    vorn::tables::PackedSymbol packed(s);
    EXPECT_EQ(s, static_cast<Symbol>(packed));
    // A default-built packed symbol that is then assigned must also give back the exact symbol.
    vorn::tables::PackedSymbol assigned;
    assigned = s;
    EXPECT_EQ(s, static_cast<Symbol>(assigned));
    if (s != nullptr) {
      // The packed symbol's -> must reach the same entry, which is checked through its length.
      EXPECT_EQ(s->get_len(), packed->get_len());
    }
  }
}

TEST(StringTableDeathTest, LookupOfAMissingTextFails) {
  StringTable<IdEntry> table;
  table.add_string("there");
  // Looking up text that was never added ends the process with an assertion from
  // stringtab_functions.
  EXPECT_DEATH(table.lookup_string("missing"), "stringtab_functions.*0");
}

TEST(StringTableDeathTest, LookupOfAMissingIndexFails) {
  StringTable<IdEntry> table;
  table.add_string("there");
  // Index 1 is one past the only entry, index 0, and -1 is below it. Both must fail.
  EXPECT_DEATH(table.lookup(1), "stringtab_functions.*0");
  EXPECT_DEATH(table.lookup(-1), "stringtab_functions.*0");
}

TEST(StringTableDeathTest, NextPastTheEndFails) {
  StringTable<IdEntry> table;
  table.add_string("there");
  // next(0) gives 1 even though 1 is past the end, because more() is what stops a walk. Calling
  // next(1) breaks the i < index assertion.
  EXPECT_EQ(1, table.next(0));
  EXPECT_DEATH(table.next(1), "stringtab_functions.*i < index");
}

}  // namespace
