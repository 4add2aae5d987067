// Compile-time reports: the report line, the source excerpt with its caret line, and the notes.
#include "parser/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ostream>

namespace vorn::parser {

namespace {

constexpr long long widest_window = 150;  // the most bytes of a line shown
constexpr long long kept_before = 60;     // bytes shown before the column in a cut line
constexpr long long kept_after = 40;      // bytes from the column on that a whole line must show

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// Reads up to `size` bytes at `offset` of fd into buf; returns how many were read.
size_t read_at(int fd, char* buf, size_t size, long long offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, buf + done, size - done, static_cast<off_t>(offset) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Drops the bytes at the window's edges that belong to a UTF-8 sequence the cuts split.
void trim_split_sequences(LineWindow& w) {
  std::string& t = w.text;
  if (w.cut_before) {
    size_t lead = 0;
    while (lead < 3 && lead < t.size() && is_continuation(static_cast<unsigned char>(t[lead])))
      ++lead;
    t.erase(0, lead);
    w.first += static_cast<long long>(lead);
  }
  if (!w.cut_after) return;
  for (size_t back = 1; back <= 3 && back <= t.size(); ++back) {
    auto c = static_cast<unsigned char>(t[t.size() - back]);
    if (is_continuation(c)) continue;
    size_t wanted = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    if (back < wanted) t.resize(t.size() - back);  // a lead byte whose sequence was cut
    return;
  }
}

// One shown character of a window: `size` bytes shown as `shown`, `width` columns wide.
struct Cell {
  size_t size;
  std::string shown;
  size_t width;
};

const char hex_digits[] = "0123456789ABCDEF";

// The cell at byte i of t. A UTF-8 sequence is one cell unless `caret` falls inside it.
Cell cell_at(const std::string& t, size_t i, size_t caret) {
  auto c = static_cast<unsigned char>(t[i]);
  if (c == '\t' || (c >= 0x20 && c < 0x7f)) return Cell{1, std::string(1, t[i]), 1};
  size_t n = static_cast<size_t>(
      utf8_sequence_length(reinterpret_cast<const unsigned char*>(t.data()) + i, t.size() - i));
  if (n > 0 && !(i < caret && caret < i + n)) {
    unsigned code_point =
        utf8_code_point(reinterpret_cast<const unsigned char*>(t.data()) + i, static_cast<int>(n));
    if (!is_invisible(code_point)) return Cell{n, t.substr(i, n), 1};
    std::string shown = "<" + u_plus(code_point) + ">";
    return Cell{n, shown, shown.size()};
  }
  return Cell{1, std::string{'<', hex_digits[c >> 4], hex_digits[c & 15], '>'}, 4};
}

}  // namespace

int utf8_sequence_length(const unsigned char* s, size_t n) {
  unsigned char c = s[0];
  int length = c < 0xc2 ? 0 : c <= 0xdf ? 2 : c <= 0xef ? 3 : c <= 0xf4 ? 4 : 0;
  if (length == 0 || n < static_cast<size_t>(length)) return 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (c == 0xe0) low = 0xa0;              // no overlong forms
  if (c == 0xed) high = 0x9f;             // no surrogates
  if (c == 0xf0) low = 0x90;
  if (c == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  if (s[1] < low || s[1] > high) return 0;
  for (int k = 2; k < length; ++k)
    if (!is_continuation(s[k])) return 0;
  return length;
}

unsigned utf8_code_point(const unsigned char* s, int n) {
  unsigned value = s[0] & (0x7fu >> n);
  for (int k = 1; k < n; ++k) value = (value << 6) | (s[k] & 0x3fu);
  return value;
}

bool is_invisible(unsigned c) {
  return c == 0xa0 || c == 0xad || (c >= 0x2000 && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) ||
         (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff;
}

std::string u_plus(unsigned code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", code_point);
  return text;
}

LineWindow read_line_window(int fd, long long line_offset, long long column) {
  LineWindow w;
  if (fd < 0 || line_offset < 0 || column < 1) return w;
  w.first = column - 1 + kept_after <= widest_window ? 0 : column - 1 - kept_before;
  w.text.resize(static_cast<size_t>(widest_window) + 1);
  w.text.resize(read_at(fd, &w.text[0], w.text.size(), line_offset + w.first));
  size_t newline = w.text.find('\n');
  if (newline != std::string::npos) {
    w.text.resize(newline);
    if (!w.text.empty() && w.text.back() == '\r') w.text.pop_back();
  } else if (w.text.size() > static_cast<size_t>(widest_window)) {
    w.text.resize(static_cast<size_t>(widest_window));
    w.cut_after = true;
  }
  w.cut_before = w.first > 0;
  trim_split_sequences(w);
  return w;
}

Excerpt excerpt_of(const LineWindow& window, long long column, long long length) {
  const std::string& t = window.text;
  auto start = static_cast<size_t>(
      std::clamp(column - 1 - window.first, 0LL, static_cast<long long>(t.size())));
  size_t marked = static_cast<size_t>(std::max(length, 1LL));
  size_t end = length < 0 || marked >= t.size() - start ? t.size() : start + marked;
  Excerpt e;
  if (window.cut_before) e.line = "...", e.carets = "   ";
  for (size_t i = 0; i < t.size();) {
    Cell cell = cell_at(t, i, start);
    e.line += cell.shown;
    if (i < start)
      e.carets += cell.shown == "\t" ? std::string("\t") : std::string(cell.width, ' ');
    else if (i == start)
      e.carets += '^' + std::string(cell.width - 1, '~');
    else if (i < end)
      e.carets += std::string(cell.width, '~');
    i += cell.size;
  }
  if (start >= t.size()) e.carets += '^';
  if (window.cut_after) e.line += "...";
  return e;
}

ReportObserver report_observer = nullptr;

void report(std::ostream& out, const Diagnostic& d) {
  if (report_observer != nullptr) report_observer(d);
  out << d.file << ':' << d.line << ':' << d.column << ": " << d.kind << ": " << d.message << '\n';
  report_details(out, d.source, d.column, d.length, d.notes);
}

void report_details(std::ostream& out, const LineWindow& source, long long column,
                    long long length, const std::vector<std::string>& notes) {
  if (!source.text.empty()) {
    Excerpt e = excerpt_of(source, column, length);
    out << e.line << '\n' << e.carets << '\n';
  }
  for (const std::string& note : notes) out << "note: " << note << '\n';
}

}  // namespace vorn::parser
