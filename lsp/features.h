// The language features of the server, each answering from the index of a document's program:
// hover, definition, references, document and workspace symbols, completion and rename. Every
// function takes positions already turned into bytes and gives its result as the protocol's JSON.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/index.h"
#include "lsp/positions.h"

namespace vorn::lsp {

using json = nlohmann::json;

// Turns the index's spans of any file of a program into the protocol's ranges and locations,
// reading each file's text once through `text_of`.
class Locator {
 public:
  Locator(std::function<std::string(const std::string&)> text_of, Encoding encoding)
      : text_of_(std::move(text_of)), encoding_(encoding) {}

  json range(const std::string& path, const Span& span);
  json location(const std::string& path, const Span& span);

 private:
  struct Text {
    std::string text;
    std::unique_ptr<LineMap> lines;
  };
  const LineMap& lines(const std::string& path);

  std::function<std::string(const std::string&)> text_of_;
  Encoding encoding_;
  std::map<std::string, Text> texts_;
};

// What a request is about: the index, the document's file in it and the byte place asked for.
struct At {
  const Index& index;
  int file;
  BytePlace place;
};

json hover(const At& at, Locator& locator);
json definition(const At& at, Locator& locator);
json references(const At& at, Locator& locator, bool include_declaration);
json document_symbols(const Index& index, int file, Locator& locator);
// The symbols of every index whose name contains `query` (ignoring case), each once.
json workspace_symbols(const std::vector<const Index*>& indexes, const std::string& query,
                       Locator& locator);
// Completion at `at`, where `line` is the text of the line up to the place.
json completion(const At& at, const std::string& line);

// The rename at `at` to `new_name`: the edit, or false with the reason in `refusal`.
bool rename(const At& at, const std::string& new_name, Locator& locator, json& edit,
            std::string& refusal);

}  // namespace vorn::lsp
