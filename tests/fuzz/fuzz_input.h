// Turning fuzz input into source files: a stream of tokens, and a cut into two files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each input byte picks one of a target's token texts (its low bits) and the separator after it
// (its high bit: a newline, else a blank).
template <size_t count>
std::string token_stream(const char* const (&texts)[count], const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += texts[data[i] % count];
    text += data[i] & 0x80 ? '\n' : ' ';
  }
  return text;
}

// The text as two files, cut at the place that `choice` (0 to 255) picks in proportion.
inline std::vector<std::string> cut_in_two(const std::string& text, uint8_t choice) {
  size_t cut = text.size() * choice / 256;
  return {text.substr(0, cut), text.substr(cut)};
}
