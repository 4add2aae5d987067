// Text helpers shared by the token listing and the tree dumps.
#include "driver/utilities.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// pad returns a tail of this text, so it must hold exactly padding_length blanks.
const char padding[] =
    "                                                                                ";  // 80 blanks
constexpr int padding_length = 80;

// The name of a single-character token, or nullptr for any other byte.
const char* single_char_name(int c) {
  switch (c) {
    case '(': return "'('";
    case ')': return "')'";
    case '*': return "'*'";
    case '+': return "'+'";
    case ',': return "','";
    case '-': return "'-'";
    case '.': return "'.'";
    case '/': return "'/'";
    case ':': return "':'";
    case ';': return "';'";
    case '<': return "'<'";
    case '=': return "'='";
    case '@': return "'@'";
    case '{': return "'{'";
    case '}': return "'}'";
    case '~': return "'~'";
    default: return nullptr;
  }
}

// vorn_token_to_string indexes this table by token - CLASS, so the order must follow the token
// codes from CLASS to ERROR with no gaps: CLASS + 3 gives "IF".
const char* const named_tokens[] = {
    "CLASS", "ELSE",   "FI",        "IF",        "IN",         "INHERITS", "LET",
    "LOOP",  "POOL",   "THEN",      "WHILE",     "CASE",       "ESAC",     "OF",
    "DARROW", "NEW",   "ISVOID",    "STR_CONST", "INT_CONST",  "BOOL_CONST", "TYPEID",
    "OBJECTID", "ASSIGN", "NOT",    "LE",        "ERROR"};

bool is_symbol_token(int token) {
  return token == INT_CONST || token == TYPEID || token == OBJECTID;
}

// Only bytes 32 to 126 can be written as themselves; control bytes and bytes from 127 up get
// escapes.
bool is_printable(unsigned char c) { return c >= 32 && c <= 126; }

// The escape for a byte that print_escaped_string does not write as itself, or nullptr.
const char* named_escape(unsigned char c) {
  switch (c) {
    case '\\': return "\\\\";
    case '"': return "\\\"";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\b': return "\\b";
    case '\f': return "\\f";
    default: return nullptr;
  }
}

// Writes a backslash and the byte's value as three octal digits, then leaves the stream in
// decimal with a blank fill.
void write_octal_escape(std::ostream& out, unsigned char c) {
  // Each digit takes three bits, high bits first: byte 200 gives 200 >> 6 = 3, (200 >> 3) & 7 = 1
  // and 200 & 7 = 0, so "\310".
  char text[4] = {'\\', static_cast<char>('0' + (c >> 6)),
                  static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7))};
  out.write(text, 4);
  out.setf(std::ios::dec, std::ios::basefield);
  out.fill(' ');
}

// Writes " \"{text}\"" with the text escaped, the value part of a quoted listing line.
void write_quoted(std::ostream& out, const char* text) {
  out << " \"";
  print_escaped_string(out, text);
  out << '"';
}

}  // namespace

const char* vorn_token_to_string(int token) {
  if (token == 0) return "EOF";
  // Single-character tokens use their own byte as the token code, so they are checked before the
  // named range.
  if (const char* name = single_char_name(token)) return name;
  if (token >= CLASS && token <= ERROR) return named_tokens[token - CLASS];
  return "<Invalid Token>";
}

void dump_vorn_token(std::ostream& out, int lineno, int token, YYSTYPE value) {
  out << '#' << lineno << ' ' << vorn_token_to_string(token);
  if (token == STR_CONST) {
    write_quoted(out, value.symbol->get_string());
  } else if (is_symbol_token(token)) {
    out << ' ' << value.symbol->get_string();
  } else if (token == BOOL_CONST) {
    out << (value.boolean ? " true" : " false");
  } else if (token == ERROR) {
    // A NUL byte of the input becomes an ERROR whose one-byte text is empty, so it is written
    // explicitly as the escape of byte zero.
    if (value.error_msg[0] == 0)
      out << " \"\\000\"";
    else
      write_quoted(out, value.error_msg);
  }
  out << '\n';
  // Flushing each line lets the lexer program see a failed write at that line.
  out.flush();
}

void print_vorn_token(int token) {
  std::cerr << vorn_token_to_string(token);
  if (token == STR_CONST) {
    std::cerr << " = ";
    write_quoted(std::cerr, vorn_yylval.symbol->get_string());
  } else if (is_symbol_token(token)) {
    std::cerr << " = " << vorn_yylval.symbol->get_string();
  } else if (token == BOOL_CONST) {
    std::cerr << (vorn_yylval.boolean ? " = true" : " = false");
  } else if (token == ERROR) {
    std::cerr << " = ";
    // Unlike dump_vorn_token, the error text is escaped but not put in quotes.
    print_escaped_string(std::cerr, vorn_yylval.error_msg);
  }
}

void print_escaped_string(std::ostream& out, const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char* plain = p;
    while (is_printable(*p) && *p != '\\' && *p != '"') ++p;
    if (p != plain) out.write(reinterpret_cast<const char*>(plain), p - plain);
    // This check is needed because the run stops at the terminator as well as at bytes that need
    // escapes.
    if (*p == 0) break;
    if (const char* escape = named_escape(*p))
      out << escape;
    else
      write_octal_escape(out, *p);
    ++p;
  }
}

const char* pad(int n) {
  // Asking for more than 80 blanks still gives only 80.
  if (n > padding_length) return padding;
  if (n <= 0) return "";
  // pad(3) returns padding + 77, which is the last three blanks before the terminator.
  return padding + (padding_length - n);
}

void fatal_error(const char* msg) {
  // No line end is added, so msg must carry its own.
  std::cerr << msg;
  std::exit(1);
}

char* vorn::strdup(const char* s) {
  if (s == nullptr) return nullptr;
  size_t length = std::strlen(s);
  // The copy comes from new[], so the caller owns it and must release it with delete[].
  char* copy = new char[length + 1];
  std::memcpy(copy, s, length + 1);
  return copy;
}
