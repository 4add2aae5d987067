// Text helpers shared by the token listing and the tree dumps.
#include "driver/utilities.h"

#include <iomanip>
#include <ostream>

namespace {
const char padding[] =
    "                                                                                ";  // 80 blanks
constexpr int padding_length = 80;
}  // namespace

void print_escaped_string(std::ostream& out, const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    switch (*p) {
      case '\\': out << "\\\\"; break;
      case '"': out << "\\\""; break;
      case '\n': out << "\\n"; break;
      case '\t': out << "\\t"; break;
      case '\b': out << "\\b"; break;
      case '\f': out << "\\f"; break;
      default:
        if (*p >= 32 && *p <= 126) {
          out << static_cast<char>(*p);
        } else {
          out << '\\' << std::oct << std::setfill('0') << std::setw(3) << static_cast<int>(*p)
              << std::dec << std::setfill(' ');
        }
    }
  }
}

const char* pad(int n) {
  if (n > padding_length) return padding;
  if (n <= 0) return "";
  return padding + (padding_length - n);
}
