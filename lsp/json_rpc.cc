// JSON-RPC framing over descriptors.
#include "lsp/json_rpc.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <iostream>

namespace vorn::lsp {

namespace {

// Lowercases byte by byte, so "Content-Length" and "content-length" both match the header name.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Makes one read of up to 64 KiB per call and retries only a read cut short by a signal; a closed
// input (0) and an error both return false, so callers treat either as the end.
bool MessageReader::fill() {
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

bool MessageReader::pending() {
  if (!buffer_.empty()) return true;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// Each CRLF-separated line needs a colon or the whole header gives -1; lines of other names are
// skipped, and if Content-Length appears twice the last one wins.
long long MessageReader::content_length(const std::string& header) {
  long long length = -1;
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find("\r\n", at);
    if (end == std::string::npos) end = header.size();
    std::string line = header.substr(at, end - at);
    at = end + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return -1;
    if (lower(line.substr(0, colon)) != "content-length") continue;
    size_t digit = line.find_first_not_of(' ', colon + 1);
    // Spaces may come only before the digits, so a trailing space rejects the header; the limit of
    // 12 digits keeps length * 10 far from overflowing a long long.
    if (digit == std::string::npos || line.size() - digit > 12) return -1;
    length = 0;
    for (size_t i = digit; i < line.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
      length = length * 10 + (line[i] - '0');
    }
  }
  return length;
}

MessageReader::Result MessageReader::next(std::string& body) {
  size_t end;
  while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
    // The last 3 bytes are kept because a "\r\n\r\n" may be split across two reads.
    if (buffer_.size() > 65536) {  // no header ends: drop all but a possible start of one
      buffer_.erase(0, buffer_.size() - 3);
      return Result::bad_header;
    }
    if (!fill()) return Result::end;
  }
  long long length = content_length(buffer_.substr(0, end));
  buffer_.erase(0, end + 4);
  if (length < 0) return Result::bad_header;
  // The oversized body is read and thrown away, so the next header starts where the reader expects
  // it.
  if (static_cast<size_t>(length) > max_message_bytes) {
    std::cerr << "vorn-lsp: skipping a message of " << length << " bytes\n";
    for (size_t left = static_cast<size_t>(length); left > 0;) {
      if (buffer_.empty() && !fill()) return Result::end;
      size_t taken = std::min(left, buffer_.size());
      buffer_.erase(0, taken);
      left -= taken;
    }
    return Result::bad_header;
  }
  // Reads until the whole body is buffered; bytes past it stay in buffer_ for the next call.
  while (buffer_.size() < static_cast<size_t>(length))
    if (!fill()) return Result::end;
  body = buffer_.substr(0, static_cast<size_t>(length));
  buffer_.erase(0, static_cast<size_t>(length));
  return Result::message;
}

// A partial write continues from where it stopped; a write interrupted by a signal is retried.
bool write_message(int fd, const std::string& body) {
  std::string text = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace vorn::lsp
