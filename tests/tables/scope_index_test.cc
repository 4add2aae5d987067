// The indexes kept beside the scoped symbol tables: a ScopeIndex answers as a probe of its scope,
// and find_through_ancestors as a look-up in a table of one scope per class, whatever the order
// of bindings and look-ups, including rebound keys, bindings to null and names no class binds.
#include "tables/scope_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tables/stringtab_functions.h"
#include "tables/symtab.h"

namespace {

Symbol name(int i) { return idtable.add_string(("scope_index_name" + std::to_string(i)).c_str()); }

// Through every size of its in-place array and past it into the hash index, with keys rebound
// and bound to null, a ScopeIndex answers as the probe of a one-scope table after every binding.
TEST(ScopeIndex, AnswersAsAProbeAtEverySize) {
  for (int distinct : {1, 3, 4, 5, 8, 9, 20}) {
    SCOPED_TRACE(distinct);
    ScopeIndex<Symbol, int> index;
    SymbolTable<Symbol, int> table;
    table.enterscope();
    std::vector<int> data(64);
    for (int b = 0; b < 2 * distinct + 3; b++) {
      Symbol key = name(b * 5 % (distinct + 1));
      int* value = b % 4 == 3 ? nullptr : &data[static_cast<size_t>(b)];
      index.bind(key, value);
      table.addid(key, value);
      for (int k = 0; k <= distinct + 1; k++) ASSERT_EQ(table.probe(name(k)), index.find(name(k)));
    }
  }
}

// A class: its table (a copy of its parent's with one scope of its own) and its indexes.
struct Node {
  Node* parent = nullptr;
  SymbolTable<Symbol, int> table;
  ScopeIndex<Symbol, int> own;
  ScopeIndex<Symbol, int> memo;
};

// Random trees of classes with random own bindings, some of them to null and some of them to a
// key bound before in the same scope; then look-ups of random names, bound or not, from random
// classes, in random order: the indexes answer as the tables do.
TEST(FindThroughAncestors, AnswersAsTheTableOfOneScopePerClass) {
  std::mt19937 random(20261215);
  int data[16];
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Node> nodes(200);
    for (size_t i = 0; i < nodes.size(); i++) {
      Node& nd = nodes[i];
      if (i > 0) {
        // a chain in some rounds, a bushy tree in others
        size_t parent = round % 2 == 0 ? i - 1 : random() % i;
        nd.parent = &nodes[parent];
        nd.table = nd.parent->table;
      }
      nd.table.enterscope();
      for (int b = static_cast<int>(random() % 4); b > 0; b--) {
        Symbol key = name(static_cast<int>(random() % 40));
        int* value = random() % 8 == 0 ? nullptr : &data[random() % 16];
        nd.table.addid(key, value);
        nd.own.bind(key, value);
        ASSERT_EQ(nd.table.probe(key), nd.own.find(key));
      }
    }
    for (int query = 0; query < 2000; query++) {
      Node* from = &nodes[random() % nodes.size()];
      Symbol key = name(static_cast<int>(random() % 50));
      int* found = find_through_ancestors<Symbol, int>(
          from, key, [](Node* n) -> auto& { return n->own; },
          [](Node* n) -> auto& { return n->memo; }, [](Node* n) { return n->parent; });
      ASSERT_EQ(from->table.lookup(key), found) << "query " << query;
    }
  }
}

// The class being built may still bind names after a look-up from it was remembered: its own
// bindings come first.
TEST(FindThroughAncestors, OwnBindingsMadeAfterALookUpWin) {
  int outer = 1, inner = 2;
  Node root, child;
  child.parent = &root;
  root.own.bind(name(0), &outer);
  auto look_up = [&](Symbol key) {
    return find_through_ancestors<Symbol, int>(
        &child, key, [](Node* n) -> auto& { return n->own; },
        [](Node* n) -> auto& { return n->memo; }, [](Node* n) { return n->parent; });
  };
  EXPECT_EQ(&outer, look_up(name(0)));
  EXPECT_EQ(nullptr, look_up(name(1)));
  child.own.bind(name(0), &inner);
  child.own.bind(name(1), &inner);
  EXPECT_EQ(&inner, look_up(name(0)));
  EXPECT_EQ(&inner, look_up(name(1)));
}

TEST(BoundNames, TellsTheNamesAdded) {
  BoundNames names;
  names.add(name(3));
  EXPECT_TRUE(names.contains(name(3)));
  EXPECT_FALSE(names.contains(name(4)));
  EXPECT_FALSE(names.contains(name(100000)));
}

}  // namespace
