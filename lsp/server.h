// The Vorn language server: the protocol's life cycle (initialize, shutdown, exit), the open
// documents and their analysis, and the dispatch of requests to lsp/features.h. It sees one
// message body at a time and sends its messages through a function, so that tests drive it
// without a process; lsp/vorn-lsp.cc connects it to the standard input and output.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "lsp/index.h"
#include "lsp/positions.h"
#include "lsp/program_finder.h"

namespace vorn::lsp {

using json = nlohmann::json;

// An open document: its text, and the indexes of its program (the last one and the last that
// parsed, which answers while the text has a syntax error).
struct Document {
  std::string path;
  std::string text;
  bool dirty = true;  // changed since its last analysis
  // Often one index, shared.
  std::shared_ptr<const Index> index = std::make_shared<const Index>();
  std::shared_ptr<const Index> parsed = index;
  std::set<std::string> published;  // the URIs its last diagnostics went to
};

class Server {
 public:
  using Send = std::function<void(const std::string& body)>;
  // Analyzes a program into an index; false when it could not.
  using Analyze = std::function<bool(const std::vector<Source>& sources, Index& index)>;

  // A server that sends its messages with `send` and analyzes programs with `analyze`, in a
  // child process by default (lsp/analysis.h).
  explicit Server(Send send, Analyze analyze = nullptr);

  // Handles one message body: a request gets its response, a notification its effect; a body
  // that is no JSON-RPC message gets the protocol's error.
  void handle(const std::string& body);

  // Analyzes the documents changed since their last analysis and publishes their diagnostics;
  // the main loop calls it when no message is waiting.
  void idle();

  // Whether `exit` came, and the status it asks for.
  bool exited() const { return exited_; }
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  void handle_request(const json& id, const std::string& method, const json& params);
  void handle_notification(const std::string& method, const json& params);
  json initialize(const json& params);

  void open(const json& params);
  void change(const json& params);
  void close(const json& params);

  // The document of params.textDocument.uri, analyzed if it changed; nullptr if it is not open.
  Document* document(const json& params);
  void analyze(Document& doc);
  void publish(Document& doc);
  std::map<std::string, std::string> open_texts() const;
  // The text of a file of a program: its open document's, else the file's on disk.
  std::string text_of(const std::string& path) const;

  void respond(const json& id, const json& result);
  void respond_error(const json& id, int code, const std::string& message);
  void notify(const std::string& method, const json& params);

  Send send_;
  Analyze analyze_;
  std::map<std::string, Document> documents_;  // by URI
  Encoding encoding_ = Encoding::utf16;
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};

// Dumps `value` as JSON text; bytes that are not UTF-8 in its strings become U+FFFD.
std::string dump(const json& value);

}  // namespace vorn::lsp
