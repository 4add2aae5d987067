// A language server driven in process for the tests: a Server whose messages are kept, a folder
// of its own for the documents, and short summaries of the answers for tables of cases.
#pragma once

#include <string>
#include <vector>

#include "lsp/server.h"

namespace vorn_test {

using nlohmann::json;

class LspSession {
 public:
  // A server initialized with `capabilities` (the client's), over a fresh folder `name`.
  explicit LspSession(const std::string& name, const json& capabilities = json::object());

  // Writes `text` to file `name` of the folder; opens it in the server too when `open` (bytes
  // that are not UTF-8 reach the server as U+FFFD, as a client sends them).
  void write(const std::string& name, const std::string& text, bool open = true);
  // Replaces the whole text of the open document `name`.
  void change(const std::string& name, const std::string& text);
  // Sends a request and returns its response (the whole message).
  json request(const std::string& method, const json& params);
  // A request about a position of document `name`.
  json at(const std::string& method, const std::string& name, int line, int character,
          const json& extra = json::object());
  // Sends a raw body, as a client would.
  void send(const std::string& body);
  // Lets the server analyze what changed (the main loop does this when no message waits).
  void idle() { server_.idle(); }

  // The last diagnostics published for document `name`; each "L:C-L:C message".
  std::vector<std::string> diagnostics(const std::string& name) const;
  // Every message the server sent, in order.
  const std::vector<json>& messages() const { return messages_; }

  std::string uri(const std::string& name) const;
  std::string folder() const { return folder_; }
  vorn::lsp::Server& server() { return server_; }

 private:
  std::string folder_;
  std::vector<json> messages_;
  vorn::lsp::Server server_;
  int next_id_ = 1;
};

// A range as "L:C-L:C".
std::string range_text(const json& range);

// The answer to a request in a few words: a hover's text, locations as "file L:C-L:C", the
// labels of completion items, the symbols' names, a rename's edits, or "error: {message}".
std::string summary(const json& response);

}  // namespace vorn_test
