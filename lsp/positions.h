// Documents and positions for the language server: the lines of a text, the conversion between
// the editor's positions (a line and a column in UTF-16 code units, or in bytes when the client
// chose UTF-8) and the compiler's (a line from 1 and a byte column from 1), and file URIs.
#pragma once

#include <string>
#include <vector>

namespace vorn::lsp {

enum class Encoding { utf16, utf8 };

// A place in a text: a line from 0 and a byte offset within it from 0.
struct BytePlace {
  int line = 0;
  int byte = 0;
};

// The lines of one text, found once, answering position conversions in either direction.
class LineMap {
 public:
  explicit LineMap(const std::string& text);

  int line_count() const { return static_cast<int>(starts_.size()); }
  // The bytes of line `line` (from 0) without its line end; empty past the last line.
  std::string line_text(int line) const;
  // The byte offset in the text of `place`, clamped to the text.
  size_t offset(BytePlace place) const;

  // The byte place of an editor position; a line or column past the end is clamped to it, and
  // a column inside a UTF-16 pair or a UTF-8 sequence moves to its start.
  BytePlace to_bytes(int line, int column, Encoding encoding) const;
  // The editor column of byte `byte` of line `line`, clamped to the line.
  int to_column(int line, int byte, Encoding encoding) const;

 private:
  const std::string& text_;
  std::vector<size_t> starts_;
};

// The path of a file: URI ("file:///a%20b/c.vorn" -> "/a b/c.vorn"); empty for another scheme.
std::string path_of_uri(const std::string& uri);
// The file: URI of an absolute path.
std::string uri_of_path(const std::string& path);

}  // namespace vorn::lsp
