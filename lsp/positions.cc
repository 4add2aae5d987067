// Documents and positions: line maps, UTF-16 and UTF-8 columns, file URIs.
#include "lsp/positions.h"

#include <algorithm>
#include <cctype>

#include "parser/diagnostics.h"

namespace vorn::lsp {

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The UTF-16 code units of the character whose UTF-8 sequence is `bytes` long.
int utf16_units(int bytes) { return bytes == 4 ? 2 : 1; }

// The length of the character at s[i] within n bytes: that of its valid UTF-8 sequence, else 1
// (a byte that starts no valid sequence counts alone).
int sequence_at(const std::string& s, size_t i, size_t n) {
  // A length of 0 or less marks an invalid sequence; counting it as one byte keeps the loops
  // advancing, and such a byte counts as one UTF-16 unit.
  int length =
      parser::utf8_sequence_length(reinterpret_cast<const unsigned char*>(s.data()) + i, n - i);
  return length > 0 ? length : 1;
}

// Returns -1 for any other character, so path_of_uri keeps a malformed escape as literal text.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '/' counts as unreserved so path separators survive; every other byte, including each byte of a
// non-ASCII character, is percent-encoded.
bool is_unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

// Only a reference to the text is kept, so the string must outlive the map and stay unchanged.
// starts_ holds 0 and the offset after each '\n': "a\nb\n" gives 0, 2, 4, which is three lines,
// the last of them empty.
LineMap::LineMap(const std::string& text) : text_(text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts_.push_back(i + 1);
}

std::string LineMap::line_text(int line) const {
  if (line < 0 || line >= line_count()) return std::string();
  size_t start = starts_[line];
  // The end excludes the '\n'; a trailing '\r' is also dropped, so CRLF lines give the same bytes.
  size_t end = line + 1 < line_count() ? starts_[line + 1] - 1 : text_.size();
  if (end > start && text_[end - 1] == '\r') --end;
  return text_.substr(start, end - start);
}

size_t LineMap::offset(BytePlace place) const {
  if (place.line < 0) return 0;
  if (place.line >= line_count()) return text_.size();
  // A byte past the line's end is clamped only to the text, so it can land in the next line.
  return std::min(starts_[place.line] + std::max(place.byte, 0), text_.size());
}

BytePlace LineMap::to_bytes(int line, int column, Encoding encoding) const {
  // A line before the start maps to the start of the text; a line past the end maps to the end of
  // the last line.
  if (line < 0) return BytePlace{0, 0};
  if (line >= line_count()) {
    int last = line_count() - 1;
    return BytePlace{last, static_cast<int>(line_text(last).size())};
  }
  std::string bytes = line_text(line);
  if (encoding == Encoding::utf8) {
    size_t b = std::min(static_cast<size_t>(std::max(column, 0)), bytes.size());
    while (b > 0 && b < bytes.size() && is_continuation(static_cast<unsigned char>(bytes[b]))) --b;
    return BytePlace{line, static_cast<int>(b)};
  }
  size_t b = 0;
  // Walks the characters, adding up their UTF-16 units, and stops before the one that would pass
  // the column. For "é𝄞x": column 2 gives é (units 1, b=2), then 𝄞 makes units 3 > 2, so the
  // result is byte 2, the start of the pair; column 3 gives byte 6.
  for (int units = 0; b < bytes.size();) {
    int length = sequence_at(bytes, b, bytes.size());
    units += utf16_units(length);
    if (units > column) break;
    b += length;
  }
  return BytePlace{line, static_cast<int>(b)};
}

// A character that straddles `end` is counted whole, because b advances by full sequences.
int LineMap::to_column(int line, int byte, Encoding encoding) const {
  std::string bytes = line_text(line);
  size_t end = std::min(static_cast<size_t>(std::max(byte, 0)), bytes.size());
  if (encoding == Encoding::utf8) return static_cast<int>(end);
  int units = 0;
  for (size_t b = 0; b < end;) {
    int length = sequence_at(bytes, b, bytes.size());
    units += utf16_units(length);
    b += length;
  }
  return units;
}

// A '%' is decoded only when two hex digits follow it, so "%2" or "%zz" is copied as written.
std::string path_of_uri(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return std::string();
  std::string path;
  for (size_t i = scheme.size(); i < uri.size(); ++i) {
    int high = i + 2 < uri.size() ? hex_value(uri[i + 1]) : -1;
    int low = i + 2 < uri.size() ? hex_value(uri[i + 2]) : -1;
    if (uri[i] == '%' && high >= 0 && low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

// Each byte that is not unreserved becomes '%' and two uppercase hex digits; a space becomes
// "%20".
std::string uri_of_path(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (is_unreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}

}  // namespace vorn::lsp
