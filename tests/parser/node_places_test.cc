// The places a parser given a table records for the nodes it builds (tree/source_places.h): the
// first and last token of each node, and the tokens of its name, operator or type, across lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/parser/parse_text.h"
#include "tree/source_places.h"

namespace {

using namespace vorn::parser;

using vorn::tree::NodePlace;
using vorn::tree::SourcePlaces;
using vorn::tree::Spot;

// "{line}:{column}+{length}", or "-" for an unknown spot.
std::string shown(const Spot& s) {
  if (!s.known()) return "-";
  return std::to_string(s.line) + ":" + std::to_string(s.column) + "+" + std::to_string(s.length);
}

// The four spots of a node's place, "first last name type".
std::string shown(const NodePlace* p) {
  if (p == nullptr) return "(none)";
  return shown(p->first) + " " + shown(p->last) + " " + shown(p->name) + " " + shown(p->type);
}

TEST(NodePlaces, RecordTheTokensOfEachNode) {
  const std::string source =
      "class Main inherits IO {\n"
      "  f(x : Int) : Int { x + g(1) };\n"
      "  g(y : Int) : Int { (new Main)@IO\n"
      "    .out_int(y) };\n"
      "};\n";
  SourcePlaces places;
  ProgramParser parser(&places);
  std::ostringstream errors;
  ASSERT_EQ(0, parse_text(parser, source, "p.vorn", errors)) << errors.str();
  Class_ main = static_cast<program_class*>(parser.program())->classes->nth(0);
  auto* f = static_cast<method_class*>(main->get_features()->nth(0));
  auto* sum = static_cast<plus_class*>(f->expr);
  auto* g = static_cast<method_class*>(main->get_features()->nth(1));
  auto* call = static_cast<static_dispatch_class*>(g->expr);
  struct Row {
    const char* node;
    tree_node* at;
    const char* place;  // first last name type
  };
  const Row rows[] = {
      {"class", main, "1:1+5 5:1+1 1:7+4 1:21+2"},
      {"method", f, "2:3+1 2:31+1 2:3+1 2:16+3"},
      {"formal", f->formals->nth(0), "2:5+1 2:9+3 2:5+1 2:9+3"},
      {"operation", sum, "2:22+1 2:29+1 2:24+1 -"},
      {"name", sum->left, "2:22+1 2:22+1 2:22+1 -"},
      {"call without receiver", sum->right, "2:26+1 2:29+1 2:26+1 -"},
      {"dispatch across lines", call, "3:23+3 4:15+1 4:6+7 3:33+2"},
      {"new", call->expr, "3:23+3 3:27+4 - 3:27+4"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.place, shown(places.find(row.at))) << row.node;
  EXPECT_EQ(nullptr, places.find(nullptr));
}

TEST(NodePlaces, AClassCopyFindsTheClassItWasCopiedFrom) {
  SourcePlaces places;
  ProgramParser parser(&places);
  std::ostringstream errors;
  parse_text(parser, "class A { };\n\nclass B inherits A { };\n", "p.vorn", errors);
  Class_ b = static_cast<program_class*>(parser.program())->classes->nth(1);
  Class_ copy = class_(b->get_name(), b->get_parent(), b->get_features(), b->get_filename());
  copy->set(b);
  EXPECT_EQ("3:1+5 3:22+1 3:7+1 3:18+1", shown(places.find_class(copy)));
}

}  // namespace
