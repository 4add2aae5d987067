// Fuzz target for the language server: a server, initialized, gets either a raw message stream
// (framed as a client frames it, or not) or a document followed by requests at positions the
// input chooses, and must answer without a crash, a hang or a sanitizer report, writing only
// JSON-RPC messages. The analysis runs in this process (the server's default runs it in a child,
// where a fault would only end the child), so that the index is built under the sanitizer too.
//
// Input layout: byte 0 picks the form. Even: the rest is the byte stream on the server's input.
// Odd: the rest is a document's text up to the first 0 byte, then requests of three bytes each
// (the request, a line, a column; at most 64), request 7 being a change of the text there.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lsp/analysis.h"
#include "lsp/json_rpc.h"
#include "lsp/server.h"

namespace {

using vorn::lsp::json;

const char* const methods[] = {
    "textDocument/hover",      "textDocument/definition", "textDocument/references",
    "textDocument/completion", "textDocument/rename",     "textDocument/documentSymbol",
    "workspace/symbol",
};

const std::string uri = "file:///fuzz/p.vorn";

// Every message the server sends must be JSON; the server itself never writes to stdout here.
void check(const std::string& body) {
  if (json::parse(body, nullptr, false).is_discarded()) std::abort();
}

vorn::lsp::Server make_server() {
  vorn::lsp::Server server(check, [](const std::vector<vorn::lsp::Source>& sources,
                                     vorn::lsp::Index& index) {
    std::string text = vorn::lsp::write_index(vorn::lsp::analyze_here(sources));
    return vorn::lsp::read_index(text, index);
  });
  server.handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})");
  return server;
}

void run_stream(vorn::lsp::Server& server, const uint8_t* data, size_t size) {
  int fd = memfd_create("lsp_fuzz", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return;
  }
  lseek(fd, 0, SEEK_SET);
  vorn::lsp::MessageReader reader(fd);
  std::string body;
  for (int messages = 0; messages < 64 && !server.exited(); ++messages) {
    auto result = reader.next(body);
    if (result == vorn::lsp::MessageReader::Result::end) break;
    if (result == vorn::lsp::MessageReader::Result::message) server.handle(body);
    server.idle();
  }
  close(fd);
}

std::string message(const std::string& method, const json& params, int id) {
  json m{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
  if (id >= 0) m["id"] = id;
  return vorn::lsp::dump(m);
}

void run_requests(vorn::lsp::Server& server, const uint8_t* data, size_t size) {
  size_t end = 0;
  while (end < size && data[end] != 0) ++end;
  std::string text(reinterpret_cast<const char*>(data), end);
  json item{{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}};
  server.handle(message("textDocument/didOpen", json{{"textDocument", item}}, -1));
  size_t last = std::min(size, end + 1 + 3 * 64);  // at most 64 requests: inputs stay fast
  for (size_t i = end + 1; i + 3 <= last; i += 3) {
    json position{{"line", data[i + 1] % 64}, {"character", data[i + 2] % 128}};
    json params{{"textDocument", {{"uri", uri}}}, {"position", position}, {"newName", "renamed"},
                {"query", ""}, {"context", {{"includeDeclaration", true}}}};
    if (data[i] % 8 == 7) {
      json range{{"start", position}, {"end", position}};
      json change{{"range", range}, {"text", std::string(1, static_cast<char>(data[i + 2]))}};
      server.handle(message("textDocument/didChange",
                            json{{"textDocument", {{"uri", uri}}},
                                 {"contentChanges", json::array({change})}},
                            -1));
      continue;
    }
    server.handle(message(methods[data[i] % 7], params, static_cast<int>(i)));
  }
  server.idle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vorn::lsp::Server server = make_server();
  if (data[0] % 2 == 0)
    run_stream(server, data + 1, size - 1);
  else
    run_requests(server, data + 1, size - 1);
  return 0;
}
