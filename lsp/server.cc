// The language server: life cycle, documents, diagnostics and the dispatch of requests.
#include "lsp/server.h"

#include <iostream>

#include "lsp/analysis.h"
#include "lsp/features.h"
#include "lsp/program_finder.h"

namespace vorn::lsp {

namespace {

// The protocol's error codes.
enum ErrorCode {
  // The codes that JSON-RPC and the protocol fix; they are sent as error.code.
  parse_error = -32700,
  invalid_request = -32600,
  method_not_found = -32601,
  invalid_params = -32602,
  server_not_initialized = -32002,
  request_failed = -32803,
};

// ---- Checked access to JSON values: the server never trusts a message's shape.

const json* member(const json& value, const char* key) {
  // Returns null both for a value that is not an object and for an absent key.
  if (!value.is_object()) return nullptr;
  auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

// Callers treat the empty result as missing, as in an empty method or URI.
std::string string_at(const json& value, const char* key) {
  const json* m = member(value, key);
  return m != nullptr && m->is_string() ? m->get<std::string>() : std::string();
}

// An integer member within the int range, or `otherwise`.
long long integer_at(const json& value, const char* key, long long otherwise) {
  // The result is clamped to ±2^30, so the later casts to int cannot overflow. Unsigned values are
  // read apart from signed ones: 5000000000 gives 1073741824.
  const json* m = member(value, key);
  if (m == nullptr || !m->is_number_integer()) return otherwise;
  if (m->is_number_unsigned())
    return static_cast<long long>(std::min<uint64_t>(m->get<uint64_t>(), 1u << 30));
  long long n = m->get<long long>();
  return std::max(-(1LL << 30), std::min(n, 1LL << 30));
}

// A missing member or one that is not an object gives a shared empty object, so chained object_at
// calls never meet null.
const json& object_at(const json& value, const char* key) {
  static const json none = json::object();
  const json* m = member(value, key);
  return m != nullptr && m->is_object() ? *m : none;
}

// Gives true only for a real boolean true.
bool bool_at(const json& value, const char* key) {
  const json* m = member(value, key);
  return m != nullptr && m->is_boolean() && m->get<bool>();
}

// Only a string or an integer is a valid id; null and fractional numbers are rejected.
bool is_valid_id(const json& id) { return id.is_string() || id.is_number_integer(); }

// Whether the client offers UTF-8 positions in general.positionEncodings.
bool offers_utf8(const json& params) {
  // Reads capabilities.general.positionEncodings; UTF-8 is chosen only when "utf-8" is listed.
  const json* encodings =
      member(object_at(object_at(params, "capabilities"), "general"), "positionEncodings");
  if (encodings == nullptr || !encodings->is_array()) return false;
  for (const json& e : *encodings)
    if (e.is_string() && e.get<std::string>() == "utf-8") return true;
  return false;
}

// Applies one change of didChange to `text`: a range replaced, or the whole text.
void apply_change(std::string& text, const json& change, Encoding encoding) {
  // A change that is not an object is ignored; one without a range replaces the whole text.
  if (!change.is_object()) return;
  std::string replacement = string_at(change, "text");
  const json* range = member(change, "range");
  if (range == nullptr || !range->is_object()) {
    text = replacement;
    return;
  }
  LineMap lines(text);
  const json& start = object_at(*range, "start");
  const json& end = object_at(*range, "end");
  // Both ends are clamped through to_bytes and offset, and a reversed range is swapped, so replace
  // always gets a valid span. Each change of a didChange applies to the text left by the one
  // before.
  size_t from =
      lines.offset(lines.to_bytes(static_cast<int>(integer_at(start, "line", 0)),
                                  static_cast<int>(integer_at(start, "character", 0)), encoding));
  size_t to =
      lines.offset(lines.to_bytes(static_cast<int>(integer_at(end, "line", 0)),
                                  static_cast<int>(integer_at(end, "character", 0)), encoding));
  if (to < from) std::swap(from, to);
  text.replace(from, to - from, replacement);
}

// Change kind 2 (incremental) matches the ranged edits that apply_change handles.
json capabilities(Encoding encoding) {
  return json{
      {"positionEncoding", encoding == Encoding::utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {".", "@"}}}},
      {"renameProvider", true},
  };
}

}  // namespace

// Invalid UTF-8 in a string is replaced instead of making dump throw.
std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Without an analyzer given, each analysis runs in a child process.
Server::Server(Send send, Analyze analyze) : send_(std::move(send)), analyze_(std::move(analyze)) {
  if (!analyze_)
    analyze_ = [](const std::vector<Source>& sources, Index& index) {
      return analyze_in_child(sources, index);
    };
}

// The parse throws no exception: bad JSON gives a parse error with a null id. A message without a
// method, such as a client's response, gets invalid_request.
void Server::handle(const std::string& body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) return respond_error(nullptr, parse_error, "the message is no JSON");
  const json* id = member(message, "id");
  std::string method = string_at(message, "method");
  if (!message.is_object() || method.empty()) {
    json reply_id = id != nullptr && is_valid_id(*id) ? *id : json(nullptr);
    return respond_error(reply_id, invalid_request, "the message is no request or notification");
  }
  const json& params = object_at(message, "params");
  // A message without an id is a notification; an id that is neither string nor integer gets an
  // error with a null id.
  if (id == nullptr) return handle_notification(method, params);
  if (!is_valid_id(*id))
    return respond_error(nullptr, invalid_request, "the id is no number or string");
  handle_request(*id, method, params);
}

// initialize is accepted again even after shutdown, and it sets the encoding anew each time.
json Server::initialize(const json& params) {
  initialized_ = true;
  encoding_ = offers_utf8(params) ? Encoding::utf8 : Encoding::utf16;
  return json{{"capabilities", capabilities(encoding_)},
              {"serverInfo", {{"name", "vorn-lsp"}, {"version", "0.1.0"}}}};
}

void Server::handle_request(const json& id, const std::string& method, const json& params) {
  if (method == "initialize") return respond(id, initialize(params));
  if (!initialized_) return respond_error(id, server_not_initialized, "initialize comes first");
  if (shut_down_) return respond_error(id, invalid_request, "the server is shut down");
  if (method == "shutdown") {
    shut_down_ = true;
    return respond(id, nullptr);
  }
  // Dirty documents are analyzed here but not published; each one contributes its last index that
  // parsed.
  if (method == "workspace/symbol") {
    std::vector<const Index*> indexes;
    for (auto& [uri, doc] : documents_) {
      if (doc.dirty) analyze(doc);
      indexes.push_back(doc.parsed.get());
    }
    Locator locator([this](const std::string& p) { return text_of(p); }, encoding_);
    return respond(id, workspace_symbols(indexes, string_at(params, "query"), locator));
  }
  static const std::set<std::string> on_documents = {
      "textDocument/hover",          "textDocument/definition", "textDocument/references",
      "textDocument/documentSymbol", "textDocument/completion", "textDocument/rename"};
  if (on_documents.count(method) == 0)
    return respond_error(id, method_not_found, "unknown method " + method);
  // document() analyzes and publishes a dirty document before answering.
  Document* doc = document(params);
  if (doc == nullptr) return respond_error(id, invalid_params, "the document is not open");
  // Answers come from the last analysis that parsed, so features keep working while the text has a
  // syntax error.
  const Index& index = *doc->parsed;
  int file = index.file_of(doc->path);
  Locator locator([this](const std::string& p) { return text_of(p); }, encoding_);
  // A file index below 0 means the document is not among the index's files: list requests then get
  // an empty array, the others null.
  bool empty = file < 0;
  if (method == "textDocument/documentSymbol")
    return respond(id, empty ? json::array() : document_symbols(index, file, locator));
  LineMap lines(doc->text);
  const json& position = object_at(params, "position");
  BytePlace place =
      lines.to_bytes(static_cast<int>(integer_at(position, "line", 0)),
                     static_cast<int>(integer_at(position, "character", 0)), encoding_);
  At at{index, file, place};
  if (method == "textDocument/references") {
    bool declaration = bool_at(object_at(params, "context"), "includeDeclaration");
    return respond(id, empty ? json::array() : references(at, locator, declaration));
  }
  if (empty) return respond(id, nullptr);
  if (method == "textDocument/hover") return respond(id, hover(at, locator));
  if (method == "textDocument/definition") return respond(id, definition(at, locator));
  // Completion gets the line's text up to the cursor, such as "x." after a trigger.
  if (method == "textDocument/completion")
    return respond(id, completion(at, lines.line_text(place.line).substr(0, place.byte)));
  // The only method left here is rename; a refusal becomes a request_failed error with its reason.
  json edit;
  std::string refusal;
  if (!rename(at, string_at(params, "newName"), locator, edit, refusal))
    return respond_error(id, request_failed, refusal);
  respond(id, edit);
}

void Server::handle_notification(const std::string& method, const json& params) {
  // exit is honored in any state; the server only records it in exited_.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Other notifications that come before initialize or after shutdown are dropped.
  if (!initialized_ || shut_down_) return;
  if (method == "textDocument/didOpen") return open(params);
  if (method == "textDocument/didChange") return change(params);
  if (method == "textDocument/didClose") return close(params);
}

// URIs of other schemes are ignored. Opening again replaces the text, and analysis waits until a
// request or idle().
void Server::open(const json& params) {
  const json& item = object_at(params, "textDocument");
  std::string uri = string_at(item, "uri");
  std::string path = path_of_uri(uri);
  if (path.empty()) return;
  Document& doc = documents_[uri];
  doc.path = path;
  doc.text = string_at(item, "text");
  doc.dirty = true;
}

// A change for a document that is not open is ignored.
void Server::change(const json& params) {
  auto found = documents_.find(string_at(object_at(params, "textDocument"), "uri"));
  const json* changes = member(params, "contentChanges");
  if (found == documents_.end() || changes == nullptr || !changes->is_array()) return;
  for (const json& c : *changes) apply_change(found->second.text, c, encoding_);
  found->second.dirty = true;
  // Marks dirty every document whose latest index includes the changed file, so each program that
  // shares it is analyzed again.
  for (auto& [uri, other] : documents_)  // the documents whose program holds the changed one
    if (other.index->file_of(found->second.path) >= 0) other.dirty = true;
}

// Clears the diagnostics on every URI this document published, since they would otherwise stay in
// the editor.
void Server::close(const json& params) {
  auto found = documents_.find(string_at(object_at(params, "textDocument"), "uri"));
  if (found == documents_.end()) return;
  for (const std::string& uri : found->second.published)
    notify("textDocument/publishDiagnostics", json{{"uri", uri}, {"diagnostics", json::array()}});
  documents_.erase(found);
}

Document* Server::document(const json& params) {
  auto found = documents_.find(string_at(object_at(params, "textDocument"), "uri"));
  if (found == documents_.end()) return nullptr;
  if (found->second.dirty) {
    analyze(found->second);
    publish(found->second);
  }
  return &found->second;
}

// Keyed by path, as program_of expects.
std::map<std::string, std::string> Server::open_texts() const {
  std::map<std::string, std::string> texts;
  for (const auto& [uri, doc] : documents_) texts[doc.path] = doc.text;
  return texts;
}

// The open text wins over the file on disk; the search is linear over the open documents.
std::string Server::text_of(const std::string& path) const {
  for (const auto& [uri, doc] : documents_)
    if (doc.path == path) return doc.text;
  return file_text(path);
}

// dirty is cleared first, so a failed analysis is not retried before the next change. On failure
// both earlier indexes stay; parsed moves only to an index that parsed.
void Server::analyze(Document& doc) {
  doc.dirty = false;
  auto index = std::make_shared<Index>();
  if (!analyze_(program_of(doc.path, open_texts()), *index)) return;
  doc.index = std::move(index);
  if (doc.index->parsed) doc.parsed = doc.index;
}

// Every file of the program gets a list, even an empty one, which clears its old diagnostics. A
// problem with file -1 goes to the first file, and URIs published before but now outside the
// program get empty lists.
void Server::publish(Document& doc) {
  std::map<std::string, json> by_uri;
  for (const std::string& file : doc.index->files) by_uri[uri_of_path(file)] = json::array();
  Locator locator([this](const std::string& p) { return text_of(p); }, encoding_);
  for (const Problem& p : doc.index->problems) {
    const std::string& path = doc.index->files[p.file < 0 ? 0 : p.file];
    by_uri[uri_of_path(path)].push_back(json{{"range", locator.range(path, p.span)},
                                             {"severity", 1},
                                             {"source", "vorn"},
                                             {"message", p.message}});
  }
  for (const std::string& uri : doc.published)
    if (by_uri.count(uri) == 0) by_uri[uri] = json::array();
  doc.published.clear();
  for (auto& [uri, diagnostics] : by_uri) {
    // published keeps only the URIs whose lists are not empty, so close() later clears just those.
    if (!diagnostics.empty()) doc.published.insert(uri);
    notify("textDocument/publishDiagnostics", json{{"uri", uri}, {"diagnostics", diagnostics}});
  }
}

// Analyzes and publishes each dirty document in turn.
void Server::idle() {
  for (auto& [uri, doc] : documents_) {
    if (!doc.dirty) continue;
    analyze(doc);
    publish(doc);
  }
}

// Every reply carries the request's id, including a null one.
void Server::respond(const json& id, const json& result) {
  send_(dump(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}));
}

void Server::respond_error(const json& id, int code, const std::string& message) {
  send_(dump(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}));
}

void Server::notify(const std::string& method, const json& params) {
  send_(dump(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
}

}  // namespace vorn::lsp
