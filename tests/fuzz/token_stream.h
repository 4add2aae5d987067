// Fuzz input as a stream of tokens: each input byte picks one of a target's token texts (its low
// bits) and the separator after it (its high bit: a newline, else a blank).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

template <size_t count>
std::string token_stream(const char* const (&texts)[count], const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += texts[data[i] % count];
    text += data[i] & 0x80 ? '\n' : ' ';
  }
  return text;
}
