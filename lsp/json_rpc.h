// JSON-RPC framing of the Language Server Protocol: messages of a "Content-Length: N" header,
// an empty line and N bytes of JSON, read from and written to file descriptors.
#pragma once

#include <string>

namespace vorn::lsp {

// The largest message body read; a longer one is skipped with a log line.
constexpr size_t max_message_bytes = 64u << 20;

// Reads framed messages from a descriptor, through a buffer of its own.
class MessageReader {
 public:
  explicit MessageReader(int fd) : fd_(fd) {}

  enum class Result { message, bad_header, end };

  // The next message's body in `body`; bad_header after a header without a usable
  // Content-Length (the bytes up to the next header are skipped); end when the input closes.
  Result next(std::string& body);

  // Whether bytes of a message are waiting, in the buffer or on the descriptor.
  bool pending();

 private:
  // Reads more bytes into the buffer; false at the end of the input.
  bool fill();
  // The length that a header block gives, or -1.
  static long long content_length(const std::string& header);

  int fd_;
  std::string buffer_;
};

// Writes `body` framed to `fd`; false when it cannot be written whole.
bool write_message(int fd, const std::string& body);

}  // namespace vorn::lsp
