// The protocol: framing, the life cycle, and every kind of bad input the server must survive
// with the protocol's error or an empty answer.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "lsp/json_rpc.h"
#include "lsp/positions.h"
#include "tests/lsp/session.h"
#include "tests/support/golden.h"

namespace vorn_test {
namespace {

using vorn::lsp::MessageReader;

// The error code of a response, or 0 for a result.
int error_code(const json& response) {
  // Any response without an "error" member counts as success and gives 0.
  return response.contains("error") ? response["error"]["code"].get<int>() : 0;
}

TEST(LspProtocol, AnswersBadMessagesWithTheirErrors) {
  struct Case {
    const char* body;
    int code;
  };
  // These are the JSON-RPC codes: -32700 for bytes that are not JSON, including a string holding
  // invalid UTF-8; -32600 for a batch array, a missing method, or an object as id; -32601 for an
  // unknown method; -32602 for params of the wrong shape.
  const Case cases[] = {
      {"{not json", -32700},
      {"[1, 2]", -32600},
      {R"({"jsonrpc":"2.0","id":7})", -32600},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})", -32600},
      {R"({"jsonrpc":"2.0","id":7,"method":"no/such/method"})", -32601},
      {R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{}})", -32602},
      {R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":[1]})", -32602},
      {"\"\xff\xfe\"", -32700},
  };
  LspSession session("lsp_bad_messages");
  for (const Case& c : cases) {
    session.send(c.body);
    // Every bad body must still get an answer, and messages().back() is the newest one.
    ASSERT_FALSE(session.messages().empty());
    EXPECT_EQ(error_code(session.messages().back()), c.code) << c.body;
  }
  // After all the bad messages the server keeps working. A position whose line is a string and
  // whose character is negative is answered with a result, not an error.
  session.write("p.vorn", "class Main { main() : Int { 1 }; };\n");
  EXPECT_EQ(error_code(session.request("textDocument/hover",
                                       json{{"textDocument", {{"uri", session.uri("p.vorn")}}},
                                            {"position", {{"line", "x"}, {"character", -5}}}})),
            0);
}

TEST(LspProtocol, FollowsTheLifeCycle) {
  std::vector<json> sent;
  // The Server is driven bare here, because LspSession initializes itself. The callback parses
  // each outgoing body.
  vorn::lsp::Server server([&sent](const std::string& body) { sent.push_back(json::parse(body)); });
  // -32002 is the LSP code for a request that comes before initialize.
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})");
  EXPECT_EQ(error_code(sent.back()), -32002);
  server.handle(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{}})");
  // With no encodings offered, the server settles on UTF-16.
  EXPECT_EQ(sent.back()["result"]["capabilities"]["positionEncoding"], "utf-16");
  server.handle(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})");
  EXPECT_TRUE(sent.back()["result"].is_null());
  // After shutdown, every request is refused with -32600 until exit comes.
  server.handle(R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{}})");
  EXPECT_EQ(error_code(sent.back()), -32600);
  EXPECT_FALSE(server.exited());
  // exit after shutdown ends with status 0.
  server.handle(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(server.exited());
  EXPECT_EQ(server.exit_status(), 0);
}

TEST(LspProtocol, ChoosesUtf8WhenOffered) {
  // The client lists utf-8 first, and the server takes it. The '+' after "é" is then at byte
  // column 25; in UTF-16 it would be 24.
  LspSession session("lsp_utf8", json{{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
  session.write("p.vorn",
                "class Main {\n  main() : Object { \"\xC3\xA9\" + 1 };\n};\n");
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn").at(0).substr(0, 9), "1:25-1:26");
}

// Documents no program can be: each gets its reports, and requests on them answer.
TEST(LspProtocol, SurvivesBadDocuments) {
  std::string deep = "class Main { main() : Int { ";
  // 3000 open parentheses nest the expression deeply, and none of them is closed.
  for (int i = 0; i < 3000; ++i) deep += "(";
  const std::string texts[] = {
      "class Main { main() : Int { \"abc",
      "class Main { main() : Int { (* never closed",
      "class Main {\xff\xfe main() : Int { 1 }; };",
      deep,
      "",
  };
  for (const std::string& text : texts) {
    LspSession session("lsp_bad_documents");
    session.write("p.vorn", text);
    session.idle();
    // Every non-empty text must get at least one report; the empty text may get none.
    EXPECT_FALSE(session.diagnostics("p.vorn").empty() && !text.empty()) << text.substr(0, 40);
    for (int line : {0, 5, 1000000})
      EXPECT_EQ(error_code(session.at("textDocument/hover", "p.vorn", line, 1 << 30)), 0);
    EXPECT_EQ(error_code(session.at("textDocument/completion", "p.vorn", 0, 3)), 0);
  }
}

// A document of 10 MB is analyzed, and answers.
TEST(LspProtocol, SurvivesAHugeDocument) {
  std::string text = "class Main { main() : Int { 1 }; };\n";
  // Each filler line is 100 bytes long ("-- ", 96 x's, a newline) and is a line comment. The text
  // grows to at least 10 MiB (10485760 bytes) and still draws no report.
  std::string filler = "-- " + std::string(96, 'x') + "\n";
  while (text.size() < 10u << 20) text += filler;
  LspSession session("lsp_huge");
  session.write("p.vorn", text);
  session.idle();
  EXPECT_EQ(session.diagnostics("p.vorn"), std::vector<std::string>{});
  EXPECT_EQ(summary(session.at("textDocument/hover", "p.vorn", 0, 15)),
            "```vorn\nmain() : Int\n```\n\nin class Main @0:13-0:17");
}

// Reads the messages that `input` frames, from a file.
std::vector<std::string> read_messages(const std::string& input, int& bad_headers) {
  // The frames are written to a file and read through a raw descriptor, as the server reads its
  // input.
  std::string path = fresh_folder("lsp_frames") + "/input";
  write_file(path, input);
  int in = open(path.c_str(), O_RDONLY);
  MessageReader reader(in);
  std::vector<std::string> bodies;
  std::string body;
  bad_headers = 0;
  // A bad header is counted and reading goes on. Only end stops the loop.
  for (;;) {
    auto result = reader.next(body);
    if (result == MessageReader::Result::end) break;
    if (result == MessageReader::Result::bad_header) ++bad_headers;
    if (result == MessageReader::Result::message) bodies.push_back(body);
  }
  close(in);
  return bodies;
}

TEST(LspProtocol, ReadsFramesAndSkipsBadHeaders) {
  int bad = 0;
  // Header names match regardless of case, and an unknown header is skipped. "many" and "Nonsense"
  // are the 2 bad headers. The last frame promises 10 bytes but holds only 5, so it ends the input
  // instead of yielding a message.
  std::vector<std::string> bodies = read_messages(
      "Content-Length: 2\r\n\r\n{}"
      "Content-Type: x\r\ncontent-length: 3\r\n\r\n[1]"
      "Content-Length: many\r\n\r\n"
      "Nonsense\r\n\r\n"
      "Content-Length: 4\r\n\r\nnull"
      "Content-Length: 10\r\n\r\n{\"cut",
      bad);
  EXPECT_EQ(bodies, (std::vector<std::string>{"{}", "[1]", "null"}));
  EXPECT_EQ(bad, 2);
}

TEST(LspPositions, ConvertColumnsBothWays) {
  // "aé😀b": a (1 byte), é (2 bytes, 1 unit), 😀 (4 bytes, 2 units), b.
  std::string text = "x\na\xC3\xA9\xF0\x9F\x98\x80" "b\r\nlast";
  vorn::lsp::LineMap lines(text);
  struct Case {
    int line, column;
    vorn::lsp::Encoding encoding;
    int byte;
  };
  using vorn::lsp::Encoding;
  const Case cases[] = {
      {1, 0, Encoding::utf16, 0}, {1, 1, Encoding::utf16, 1}, {1, 2, Encoding::utf16, 3},
      {1, 3, Encoding::utf16, 3}, {1, 4, Encoding::utf16, 7}, {1, 5, Encoding::utf16, 8},
      {1, 99, Encoding::utf16, 8}, {1, 2, Encoding::utf8, 1}, {1, 3, Encoding::utf8, 3},
      {1, 5, Encoding::utf8, 3},   {1, 7, Encoding::utf8, 7}, {9, 0, Encoding::utf16, 4},
  };
  for (const Case& c : cases) {
    vorn::lsp::BytePlace place = lines.to_bytes(c.line, c.column, c.encoding);
    EXPECT_EQ(place.byte, c.byte) << c.line << ":" << c.column;
  }
  EXPECT_EQ(lines.to_column(1, 7, Encoding::utf16), 4);
  EXPECT_EQ(lines.to_column(1, 8, Encoding::utf16), 5);
  EXPECT_EQ(lines.line_text(1), "a\xC3\xA9\xF0\x9F\x98\x80" "b");
  // %20 and %C3%A9 decode to raw bytes, and a space encodes back as %20. A URI outside the file
  // scheme gives an empty path.
  EXPECT_EQ(vorn::lsp::path_of_uri("file:///a%20b/c%C3%A9.vorn"), "/a b/c\xC3\xA9.vorn");
  EXPECT_EQ(vorn::lsp::uri_of_path("/a b/c.vorn"), "file:///a%20b/c.vorn");
  EXPECT_EQ(vorn::lsp::path_of_uri("untitled:1"), "");
}

}  // namespace
}  // namespace vorn_test
