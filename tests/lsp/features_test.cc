// The language features through the protocol, on one program: a table of requests at chosen
// places and the answers in a few words (tests/lsp/session.h).
#include <gtest/gtest.h>

#include "tests/lsp/session.h"

namespace vorn_test {
namespace {

// Line 21 (from 0) holds non-ASCII text before the names asked about: its columns count UTF-16
// code units.
const char* const program = R"(class Node inherits IO {
  value : Int;
  next : Node;
  init(v : Int, n : Node) : Node {
    { value <- v; next <- n; self; }
  };
  sum() : Int {
    if isvoid next then value else value + next.sum() fi
  };
};

class Big inherits Node {
  sum() : Int { 1 + self@Node.sum() };
};

class Main inherits IO {
  fib(n : Int) : Int { if n < 2 then n else fib(n - 1) + fib(n - 2) fi };
  main() : Object {
    let list : Node <- (new Big).init(1, new Node) in {
      out_int(list.sum());
      case list of x : Node => x.sum(); o : Object => 0; esac;
      out_string("héllo 😀").out_int(fib(10));
    }
  };
};
)";

// A request at a 0-based line and UTF-16 character of program, and the summary() text expected for
// its answer.
struct Case {
  const char* what;
  const char* method;
  int line;
  int character;
  const char* expected;
};

const Case cases[] = {
    {"hover on a formal", "textDocument/hover", 16, 26, "```vorn\nn : Int\n``` @16:26-16:27"},
    {"hover on a method", "textDocument/hover", 16, 58,
     "```vorn\nfib(n : Int) : Int\n```\n\nin class Main @16:57-16:60"},
    {"hover on a class", "textDocument/hover", 11, 7,
     "```vorn\nclass Big inherits Node\n``` @11:6-11:9"},
    {"hover on a basic method", "textDocument/hover", 19, 8,
     "```vorn\nout_int(x : Int) : SELF_TYPE\n```\n\nin class IO (a basic class) @19:6-19:13"},
    {"hover on an expression", "textDocument/hover", 16, 30,
     "```vorn\nInt\n```\n\nthe expression's static type @16:30-16:31"},
    {"hover on nothing", "textDocument/hover", 9, 0, "null"},
    {"hover after UTF-16 pairs", "textDocument/hover", 21, 38,
     "```vorn\nfib(n : Int) : Int\n```\n\nin class Main @21:37-21:40"},
    {"definition of an attribute", "textDocument/definition", 7, 24, "nodes.vorn 1:2-1:7"},
    {"definition of a method by the receiver's type", "textDocument/definition", 19, 20,
     "nodes.vorn 6:2-6:5"},
    {"definition of a static dispatch", "textDocument/definition", 12, 32, "nodes.vorn 6:2-6:5"},
    {"definition of the class after @", "textDocument/definition", 12, 27, "nodes.vorn 0:6-0:10"},
    {"definition of a class after new", "textDocument/definition", 18, 29, "nodes.vorn 11:6-11:9"},
    {"definition of a case binding", "textDocument/definition", 20, 31, "nodes.vorn 20:19-20:20"},
    {"definition of a let binding", "textDocument/definition", 20, 11, "nodes.vorn 18:8-18:12"},
    {"definition of a basic method", "textDocument/definition", 19, 6, "null"},
    {"definition after UTF-16 pairs", "textDocument/definition", 21, 38, "nodes.vorn 16:2-16:5"},
    {"references of a method and its overrides", "textDocument/references", 6, 3,
     "nodes.vorn 6:2-6:5, nodes.vorn 7:48-7:51, nodes.vorn 12:2-12:5, "
     "nodes.vorn 12:30-12:33, nodes.vorn 19:19-19:22, nodes.vorn 20:33-20:36"},
    {"references of a class", "textDocument/references", 0, 7,
     "nodes.vorn 0:6-0:10, nodes.vorn 2:9-2:13, nodes.vorn 3:28-3:32, "
     "nodes.vorn 3:20-3:24, nodes.vorn 11:19-11:23, nodes.vorn 12:25-12:29, "
     "nodes.vorn 18:45-18:49, nodes.vorn 18:15-18:19, nodes.vorn 20:23-20:27"},
    {"symbols of the document", "textDocument/documentSymbol", 0, 0,
     "Node[value next init sum] Big[sum] Main[fib main]"},
    {"completion after a dot", "textDocument/completion", 19, 19,
     "init, sum, out_string, out_int, in_string, in_int, abort, type_name, copy"},
    {"completion in scope", "textDocument/completion", 16, 27, "n, new, not"},
    {"rename of a method and its overrides", "textDocument/rename", 7, 48,
     "nodes.vorn: 6:2-6:5=total, 7:48-7:51=total, 12:2-12:5=total, 12:30-12:33=total, "
     "19:19-19:22=total, 20:33-20:36=total; "},
    {"rename of a formal", "textDocument/rename", 16, 6,
     "nodes.vorn: 16:6-16:7=total, 16:26-16:27=total, 16:37-16:38=total, "
     "16:48-16:49=total, 16:61-16:62=total; "},
    {"rename of a basic method", "textDocument/rename", 19, 6,
     "error: 'out_int' is a method of the basic class IO and cannot be renamed"},
    {"rename of a basic class", "textDocument/rename", 0, 22,
     "error: 'IO' is a basic class and cannot be renamed"},
    {"rename to a keyword", "textDocument/rename", 16, 3, "error: 'while' cannot name a method"},
};

// All requests go to one session over the same unchanged document, so the cases do not depend on
// one another's order.
TEST(LspFeatures, AnswersEachRequest) {
  LspSession session("lsp_features");
  session.write("nodes.vorn", program);
  for (const Case& c : cases) {
    // References need a context; with includeDeclaration the declaration itself leads the list
    // (6:2-6:5). Rename needs newName, and only the keyword case asks for "while".
    json extra = json::object();
    if (std::string(c.method) == "textDocument/references")
      extra = {{"context", {{"includeDeclaration", true}}}};
    if (std::string(c.method) == "textDocument/rename")
      extra = {{"newName", std::string(c.what) == "rename to a keyword" ? "while" : "total"}};
    // at() merges extra into the textDocument and position params.
    json response = session.at(c.method, "nodes.vorn", c.line, c.character, extra);
    EXPECT_EQ(summary(response), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace vorn_test
