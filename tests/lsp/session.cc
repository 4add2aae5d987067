// The in-process language server session of the tests.
#include "tests/lsp/session.h"

#include "tests/support/golden.h"

namespace vorn_test {

LspSession::LspSession(const std::string& name, const json& capabilities)
    : folder_(fresh_folder(name)),
      server_([this](const std::string& body) { messages_.push_back(json::parse(body)); }) {
  // initialize goes first, because until it does the server refuses requests with -32002.
  request("initialize", json{{"capabilities", capabilities}});
  send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
}

std::string LspSession::uri(const std::string& name) const {
  return vorn::lsp::uri_of_path(folder_ + "/" + name);
}

// The file always goes to disk. didOpen is sent only when open is true, so a false leaves the
// server to find the file on disk alone.
void LspSession::write(const std::string& name, const std::string& text, bool open) {
  write_file(folder_ + "/" + name, text);
  if (!open) return;
  json item{{"uri", uri(name)}, {"languageId", "vorn"}, {"version", 1}, {"text", text}};
  send(vorn::lsp::dump(json{{"jsonrpc", "2.0"},
                            {"method", "textDocument/didOpen"},
                            {"params", {{"textDocument", item}}}}));
}

void LspSession::change(const std::string& name, const std::string& text) {
  // Sends the whole new text as a change with no range, always with version 2.
  json params{{"textDocument", {{"uri", uri(name)}, {"version", 2}}},
              {"contentChanges", json::array({json{{"text", text}}})}};
  send(json{{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", params}}.dump());
}

// handle() is called synchronously, and request() looks for its answer in messages_ right after
// this returns.
void LspSession::send(const std::string& body) { server_.handle(body); }

json LspSession::request(const std::string& method, const json& params) {
  int id = next_id_++;
  send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
  // The search runs from the newest message back. If no message carries the id, the result is a
  // null json.
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->contains("id") && (*it)["id"] == id) return *it;
  return json();
}

json LspSession::at(const std::string& method, const std::string& name, int line, int character,
                    const json& extra) {
  json params{{"textDocument", {{"uri", uri(name)}}},
              {"position", {{"line", line}, {"character", character}}}};
  // update() overwrites top-level keys, so extra can add newName or context alongside the
  // position.
  params.update(extra);
  return request(method, params);
}

std::string range_text(const json& range) {
  auto place = [](const json& p) {
    return std::to_string(p["line"].get<int>()) + ":" + std::to_string(p["character"].get<int>());
  };
  return place(range["start"]) + "-" + place(range["end"]);
}

std::vector<std::string> LspSession::diagnostics(const std::string& name) const {
  std::vector<std::string> found;
  for (const json& m : messages_) {
    // found is cleared at each publication for this file, so the latest one wins. A file that was
    // never published gives an empty list.
    if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
    if (m["params"]["uri"] != uri(name)) continue;
    found.clear();
    for (const json& d : m["params"]["diagnostics"])
      found.push_back(range_text(d["range"]) + " " + d["message"].get<std::string>());
  }
  return found;
}

namespace {

// The name is whatever follows the last '/' of the URI.
std::string file_name(const std::string& uri) { return uri.substr(uri.rfind('/') + 1); }

std::string location_text(const json& l) {
  return file_name(l["uri"]) + " " + range_text(l["range"]);
}

std::string symbols_text(const json& symbols) {
  std::string text;
  for (const json& s : symbols) {
    if (!text.empty()) text += " ";
    text += s["name"].get<std::string>();
    if (s.contains("children")) text += "[" + symbols_text(s["children"]) + "]";
  }
  return text;
}

std::string joined(const json& list, const std::function<std::string(const json&)>& show) {
  std::string text;
  for (const json& x : list) text += (text.empty() ? "" : ", ") + show(x);
  return text;
}

}  // namespace

// The checks run in order: an error first, then hover (contents), a single location (uri), a
// completion list (items), and a workspace edit (changes). Arrays of locations are told apart from
// symbols by their first element. An empty array falls through to symbols_text and yields "", and
// anything else is dumped.
std::string summary(const json& response) {
  if (response.contains("error"))
    return "error: " + response["error"]["message"].get<std::string>();
  const json& r = response["result"];
  if (r.is_null()) return "null";
  if (r.contains("contents"))
    return r["contents"]["value"].get<std::string>() + " @" + range_text(r["range"]);
  if (r.contains("uri")) return location_text(r);
  if (r.contains("items"))
    return joined(r["items"], [](const json& i) { return i["label"].get<std::string>(); });
  if (r.contains("changes")) {
    std::string text;
    for (auto& [uri, edits] : r["changes"].items())
      text += file_name(uri) + ": " +
              joined(edits,
                     [](const json& e) {
                       return range_text(e["range"]) + "=" + e["newText"].get<std::string>();
                     }) +
              "; ";
    return text;
  }
  if (r.is_array() && !r.empty() && r[0].contains("uri")) return joined(r, location_text);
  if (r.is_array()) return symbols_text(r);
  return r.dump();
}

}  // namespace vorn_test
