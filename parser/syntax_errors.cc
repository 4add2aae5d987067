// Tokens in words, the messages of lexical errors, and the notes for common slips.
#include "parser/syntax_errors.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "driver/utilities.h"

namespace vorn::parser {

using lexer::TokenPlace;

// Matches only an OBJECTID whose text equals `text` exactly; the lengths are compared first, so a
// name "andy" does not match "and", and the byte comparison is bounded by the length of `text`.
bool is_name(const Token& token, const char* text) {
  return token.code == OBJECTID && static_cast<size_t>(token.value.symbol->get_len()) ==
                                       std::strlen(text) &&
         std::strncmp(token.value.symbol->get_string(), text, std::strlen(text)) == 0;
}

// The tokens that can start an expression, prefix '~' and '(' among them; '-' is not one, so a
// leading minus is not taken as the start of an expression.
bool begins_expression(int code) {
  switch (code) {
    case OBJECTID: case INT_CONST: case STR_CONST: case BOOL_CONST: case IF: case WHILE: case '{':
    case LET: case CASE: case NEW: case NOT: case ISVOID: case '~': case '(':
      return true;
    default:
      return false;
  }
}

namespace {

// The longest a name, integer or string appears in a message; anything longer is cut and marked
// with "...".
constexpr size_t longest_shown = 32;  // the most bytes of a name or constant that a message shows

// A 40-byte name becomes its first 32 bytes followed by "...", 35 bytes in all; text of 32 bytes
// or fewer is returned unchanged.
std::string shortened(const std::string& text) {
  return text.size() <= longest_shown ? text : text.substr(0, longest_shown) + "...";
}

// Takes exactly get_len() bytes of the symbol, so the text does not depend on a terminating null.
std::string symbol_text(const Token& token) {
  Symbol s = token.value.symbol;
  return std::string(s->get_string(), static_cast<size_t>(s->get_len()));
}

// The spelling of a keyword or of a token of punctuation, or nullptr.
const char* spelling(int code) {
  // Keywords give their word and the three operators of two characters give their symbols; a
  // single-character token has no entry here, since its code is the character itself.
  switch (code) {
    case CLASS: return "class";
    case ELSE: return "else";
    case FI: return "fi";
    case IF: return "if";
    case IN: return "in";
    case INHERITS: return "inherits";
    case LET: return "let";
    case LOOP: return "loop";
    case POOL: return "pool";
    case THEN: return "then";
    case WHILE: return "while";
    case CASE: return "case";
    case ESAC: return "esac";
    case OF: return "of";
    case NEW: return "new";
    case ISVOID: return "isvoid";
    case NOT: return "not";
    case DARROW: return "=>";
    case ASSIGN: return "<-";
    case LE: return "<=";
    default: return nullptr;
  }
}

// The three operators that have a spelling are excluded, so a report shows them in quotes without
// the word "keyword".
bool is_keyword(int code) {
  return spelling(code) != nullptr && code != DARROW && code != ASSIGN && code != LE;
}

// Whether a token of this code can end an expression.
bool ends_expression(int code) {
  // TYPEID counts because "new T" ends with the type; fi, pool and esac close their constructs.
  switch (code) {
    case OBJECTID: case TYPEID: case INT_CONST: case STR_CONST: case BOOL_CONST: case ')':
    case '}': case FI: case POOL: case ESAC:
      return true;
    default:
      return false;
  }
}

// Lowers ASCII letters only; bytes beyond ASCII pass through unchanged.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Falls back to "x" when the token before the operator is not a name, as in "(a) += 1".
std::string name_or_x(const Token& name) {
  return name.code == OBJECTID ? symbol_text(name) : "x";
}

// The note for "x op= y": "there is no '+=' operator; 'x += y' is written 'x <- x + y'".
std::string update_note(const std::string& x, char op) {
  // For x "n" and op '+', the result is "there is no '+=' operator; 'n += y' is written 'n <- n +
  // y'".
  std::string op_equals = std::string(1, op) + "=";
  return "there is no '" + op_equals + "' operator; '" + x + " " + op_equals + " y' is written '" +
         x + " <- " + x + " " + op + " y'";
}

bool is_arithmetic(int code) { return code == '+' || code == '-' || code == '*' || code == '/'; }

// Notes for operators borrowed from other languages, where an expression was expected.
void operator_slips(const ErrorTokens& t, std::vector<std::string>& notes) {
  const Token& found = t.found;
  if (found.code == '-') notes.push_back("unary minus is written '~'");
  // Each pair note below applies only when the two tokens touch, so "= =" with a space gets no
  // note.
  bool joined = adjacent(t.previous, found);
  if (found.code == '=' && t.previous.code == '=' && joined)
    notes.push_back("equality is written '='");
  // In "n += 1", two_back is n, previous is '+' and found is '='.
  if (found.code == '=' && is_arithmetic(t.previous.code) && joined)
    notes.push_back(update_note(name_or_x(t.two_back), static_cast<char>(t.previous.code)));
  if (found.code == '+' && t.previous.code == '+' && joined)
    notes.push_back("there is no '++' operator; '" + name_or_x(t.two_back) + "++' is written '" +
                    name_or_x(t.two_back) + " <- " + name_or_x(t.two_back) + " + 1'");
  // A capitalized "True" scans as a TYPEID; it is compared in lower case, so "TRUE" also gets the
  // note.
  bool boolean_type = found.code == TYPEID && (lower(symbol_text(found)) == "true" ||
                                               lower(symbol_text(found)) == "false");
  if (boolean_type)
    notes.push_back("the boolean constants are written 'true' and 'false'");
}

// The notes and marked lengths of the scanner's fixed messages; a report says the message itself
// in lower case.
struct ScannerMessage {
  const char* scanner;
  const char* note;
  long long length;  // the bytes marked: the "*)" or "(*", or the opening quote alone
};

// Matched against the scanner's message by exact string; a length of 2 marks the whole "*)" or
// "(*", while 1 marks only the opening quote.
const ScannerMessage scanner_messages[] = {
    {"Unmatched *)", nullptr, 2},
    {"EOF in comment", "comments nest: each '(*' needs its own '*)', also inside a comment", 2},
    {"String constant too long", "a string constant holds at most 1024 characters", 1},
    {"Unterminated string constant",
     "a string ends on the line where it begins; write '\\n' for a line break", 1},
    {"backslash at end of file", nullptr, 1},
    {"String contains escaped null character.", nullptr, 1},
    {"String contains null character.", nullptr, 1},
    {"EOF in string constant", nullptr, 1},
};

const char outside_ascii[] = "outside strings and comments a program is written in ASCII";

// The note for a character beyond ASCII outside strings and comments.
const char* non_ascii_note(unsigned c) {
  if (c == 0x201c || c == 0x201d || c == 0x201e)
    return "a string is enclosed in straight double quotes, as in \"text\"";
  if (c == 0x2018 || c == 0x2019) return "a string is enclosed in double quotes, as in \"text\"";
  if (c == 0xfeff) return "this is a byte order mark; save the file without one";
  if (is_invisible(c))
    return "this character shows as a blank or as nothing; tokens are separated by plain spaces, "
           "tabs and line breaks";
  return outside_ascii;
}

// The invalid character at `error` read from the source window as a UTF-8 character beyond
// ASCII; false when the window does not hold one there.
bool read_non_ascii(const Token& error, const LineWindow& source, LexicalError& report) {
  // The column is 1-based, so it is made 0-based and shifted by the window's start; a column of 10
  // with first equal to 4 gives index 5.
  long long at = error.place.column - 1 - source.first;
  if (at < 0 || at >= static_cast<long long>(source.text.size())) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(source.text.data()) + at;
  // The byte there must be the token's own byte; otherwise the window is not showing this
  // character and the caller falls back to the single byte.
  if (*s != static_cast<unsigned char>(error.byte)) return false;
  int n = utf8_sequence_length(s, source.text.size() - static_cast<size_t>(at));
  // A zero length means no valid UTF-8 sequence starts here.
  if (n == 0) return false;
  unsigned c = utf8_code_point(s, n);
  std::string character(reinterpret_cast<const char*>(s), static_cast<size_t>(n));
  // An invisible character is named only by its U+ code, because quoting it would show nothing.
  report.message = is_invisible(c) ? "invalid character " + u_plus(c)
                                   : "invalid character '" + character + "' (" + u_plus(c) + ")";
  report.notes.push_back(non_ascii_note(c));
  report.length = n;
  return true;
}

// The notes for an invalid ASCII character, given the tokens around it.
void ascii_notes(const ErrorTokens& t, LexicalError& report) {
  // Notes are added independently, so one character can collect several, as '&' followed by '&'
  // gets both its note and a longer mark.
  char c = t.found.byte;
  bool next_joined = adjacent(t.found, t.next);
  bool then_equals = t.next.code == '=' && next_joined;
  std::vector<std::string>& notes = report.notes;
  // The next token is the same invalid byte written directly after, as in "&&".
  bool doubled = t.next.code == ERROR && t.next.byte == c && next_joined;
  if (c == '!') notes.push_back(then_equals ? "'a != b' is written 'not a = b'"
                                            : "negation is written 'not'");
  if (c == '&') notes.push_back("there is no '&&' operator; for 'a && b' write "
                                "'if a then b else false fi'");
  if (c == '|') notes.push_back("there is no '||' operator; for 'a || b' write "
                                "'if a then true else b fi'");
  // Marks both bytes of "&&" or "||".
  if ((c == '&' || c == '|') && doubled) report.length = 2;
  // A '>' that directly follows '-' forms "->", which is noted elsewhere, so it gets no comparison
  // note here.
  bool arrow = t.previous.code == '-' && adjacent(t.previous, t.found);
  if (c == '>' && !arrow)
    notes.push_back(then_equals ? "there is no '>='; for 'a >= b' write 'b <= a'"
                                : "there is no '>'; for 'a > b' write 'b < a'");
  if (c == '\'') notes.push_back("a string is enclosed in double quotes, as in \"text\"");
  if (c == '_' && (t.next.code == OBJECTID || t.next.code == TYPEID) && next_joined)
    notes.push_back("a name begins with a letter");
  if (c == '%') notes.push_back("there is no '%' operator; for 'a % b' write 'a - a / b * b'");
}

// The report of the ERROR of an invalid character.
LexicalError invalid_character(const ErrorTokens& t, const LineWindow& source) {
  // A byte of 0x80 or above is tried first as a whole UTF-8 character; if it cannot be read, the
  // single byte is shown escaped and given the ASCII note.
  LexicalError report;
  auto byte = static_cast<unsigned char>(t.found.byte);
  if (byte >= 0x80 && read_non_ascii(t.found, source, report)) return report;
  std::ostringstream shown;
  // A zero byte is written out directly, since as a C string "\0" would print as nothing.
  if (byte == 0)
    shown << "\\000";
  else
    print_escaped_string(shown, std::string(1, t.found.byte).c_str());
  report.message = "invalid character '" + shown.str() + "'";
  if (byte >= 0x80) report.notes.push_back(outside_ascii);
  ascii_notes(t, report);
  return report;
}

}  // namespace

// A null message means the scanner found an invalid character. Any other message is shown in lower
// case and marked with one byte, unless the table gives a different length and a note. A message
// not in the table keeps these defaults, and the loop does not stop at the first match.
LexicalError lexical_error(const ErrorTokens& tokens, const LineWindow& source) {
  if (tokens.found.value.error_msg == nullptr) return invalid_character(tokens, source);
  LexicalError report{lower(tokens.found.value.error_msg), {}, 1};
  for (const ScannerMessage& m : scanner_messages) {
    if (std::strcmp(m.scanner, tokens.found.value.error_msg) != 0) continue;
    report.length = m.length;
    if (m.note != nullptr) report.notes.push_back(m.note);
  }
  return report;
}

// Code 0 is the end of input, and a single-character token's code is the character itself, so '{'
// is described as "'{'".
std::string token_in_words(const Token& token) {
  switch (token.code) {
    case 0: return "end of file";
    case OBJECTID: return "name '" + shortened(symbol_text(token)) + "'";
    case TYPEID: return "type '" + shortened(symbol_text(token)) + "'";
    case INT_CONST: return "integer " + shortened(symbol_text(token));
    case BOOL_CONST: return token.value.boolean ? "boolean true" : "boolean false";
    case STR_CONST: {
      std::ostringstream text;
      print_escaped_string(text, shortened(symbol_text(token)).c_str());
      return "string \"" + text.str() + "\"";
    }
    case ERROR: return "an invalid token";
    default: break;
  }
  if (const char* word = spelling(token.code))
    return (is_keyword(token.code) ? "keyword '" : "'") + std::string(word) + "'";
  return std::string("'") + static_cast<char>(token.code) + "'";
}

// any_token matches every token; otherwise the codes must agree, and the text is compared only
// when the slip names one.
bool slip_matches(const Slip& slip, const Token& found) {
  if (slip.found == any_token) return true;
  if (slip.found != found.code) return false;
  return slip.text == nullptr || symbol_text(found) == slip.text;
}

// True only on the same line with a known length and no gap; a token at column 5 of length 2 is
// adjacent to one starting at column 7.
bool adjacent(const Token& earlier, const Token& later) {
  const TokenPlace& a = earlier.place;
  return a.line == later.place.line && a.length >= 0 && a.column + a.length == later.place.column;
}

// Recognizes "->": a '-' followed directly by the scanner's invalid character '>'.
bool is_arrow(const ErrorTokens& t) {
  return t.found.code == '-' && t.next.code == ERROR && t.next.value.error_msg == nullptr &&
         t.next.byte == '>' && adjacent(t.found, t.next);
}

// Operator notes apply only where an expression was expected; the others are checked wherever the
// error falls.
std::vector<std::string> slip_notes(const ErrorTokens& t, bool expression_expected) {
  std::vector<std::string> notes;
  const Token& found = t.found;
  if (expression_expected) operator_slips(t, notes);
  // "and" and "or" scan as names, so they are noted only after a token that can end an expression,
  // as in "a and b".
  if ((is_name(found, "and") || is_name(found, "or")) && ends_expression(t.previous.code))
    notes.push_back(
        is_name(found, "and")
            ? "there is no 'and' operator; for 'a and b' write 'if a then b else false fi'"
            : "there is no 'or' operator; for 'a or b' write 'if a then true else b fi'");
  if (is_name(t.previous, "return") && begins_expression(found.code))
    notes.push_back("a method's value is its body's last expression; there is no 'return'");
  // Detects ":=" directly after a name and shows that name in the corrected form.
  if (found.code == ':' && t.next.code == '=' && adjacent(found, t.next) &&
      t.previous.code == OBJECTID)
    notes.push_back("assignment is written '<-', as in '" + symbol_text(t.previous) + " <- 1'");
  if (found.code == '/' && (t.next.code == '/' || t.next.code == '*') && adjacent(found, t.next))
    notes.push_back("a comment begins with '--' and runs to the end of the line, or is enclosed "
                    "in '(*' and '*)'");
  if (found.code == ASSIGN)
    notes.push_back("what stands before '<-' is the name of the variable or attribute assigned");
  // Detects "new T(" and suggests the form without arguments.
  if (found.code == '(' && t.previous.code == TYPEID && t.two_back.code == NEW)
    notes.push_back("'new' takes no arguments: write 'new " + symbol_text(t.previous) + "'");
  return notes;
}

}  // namespace vorn::parser
