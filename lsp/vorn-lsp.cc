// vorn-lsp: the Vorn language server over the standard input and output (lsp/server.h).
#include <csignal>
#include <iostream>

#include "lsp/json_rpc.h"
#include "lsp/server.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  vorn::lsp::Server server([](const std::string& body) { vorn::lsp::write_message(1, body); });
  vorn::lsp::MessageReader reader(0);
  std::string body;
  while (!server.exited()) {
    if (!reader.pending()) server.idle();
    auto result = reader.next(body);
    if (result == vorn::lsp::MessageReader::Result::end) break;
    if (result == vorn::lsp::MessageReader::Result::bad_header) {
      std::cerr << "vorn-lsp: a message without a valid Content-Length header was skipped\n";
      continue;
    }
    server.handle(body);
  }
  return server.exited() ? server.exit_status() : 0;
}
