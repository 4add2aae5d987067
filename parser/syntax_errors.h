// What the parser says about an error: tokens in the words a user writes, the messages of the
// scanner's lexical errors, and the notes for common slips that the tokens around an error show
// beyond doubt.
#pragma once

#include <string>
#include <vector>

#include "lexer/vorn-lex.h"
#include "parser/diagnostics.h"

namespace vorn::parser {

// A token as the parser keeps it.
struct Token {
  int code = 0;           // the token code; 0 at the end of the file
  YYSTYPE value{};        // the scanner's value; for an invalid character, error_msg is nullptr
  char byte = 0;          // the byte of an invalid character
  int line = 1;           // its line, as the token listing shows it
  lexer::TokenPlace place{};     // where it stands, for reports
  bool reported = false;  // an error has been reported at this token
};

// Makes `token` the one that vorn_yylex just returned (code) and left in vorn_yylval, at `line`;
// its `reported` is left to the caller.
inline void scan_token(Token& token, int code, int line) {
  token.code = code;
  token.value = vorn_yylval;
  token.line = line;
  lexer::store_token_place(token.place);
  token.byte = 0;
  if (code == ERROR && (token.value.error_msg[0] == 0 || token.value.error_msg[1] == 0)) {
    token.byte = token.value.error_msg[0];  // the scanner reuses the text of invalid characters
    token.value.error_msg = nullptr;
  }
}

// The token as a user names it: "name 'x'", "type 'Int'", "integer 42", "string \"a\"",
// "boolean true", "keyword 'fi'", "'<-'", "end of file".
std::string token_in_words(const Token& token);

// Whether `token` is the name `text`.
bool is_name(const Token& token, const char* text);

// Whether a token of this code can begin an expression.
bool begins_expression(int code);


// Whether `later` begins right where `earlier` ends, on the same line.
bool adjacent(const Token& earlier, const Token& later);

// A note given when a syntax error finds the token `found` (with the text `text`, for a name
// or a type; nullptr for any) where something else was expected; `found` may be any_token.
constexpr int any_token = -1;
constexpr int no_token = -2;  // a slip that no token matches
struct Slip {
  int found;
  const char* text;
  const char* note;
};

// Whether `found` is the token of the slip.
bool slip_matches(const Slip& slip, const Token& found);

// The tokens around a syntax error: the two consumed before it, the token found, the next one.
struct ErrorTokens {
  const Token& two_back;
  const Token& previous;
  const Token& found;
  const Token& next;
};

// Whether the token found is the '-' of "->", whose '>' is an invalid character.
bool is_arrow(const ErrorTokens& tokens);

// The notes for the common slips that `tokens` show, where an expression was expected or not.
std::vector<std::string> slip_notes(const ErrorTokens& tokens, bool expression_expected);

// The report of the lexical error tokens.found: its message, its notes, and how many bytes of
// the source line it marks (a character beyond ASCII, named as the UTF-8 character that the
// window `source` of its line holds, covers all its bytes, and "&&" or "||" both characters).
struct LexicalError {
  std::string message;
  std::vector<std::string> notes;
  long long length = 1;
};
LexicalError lexical_error(const ErrorTokens& tokens, const LineWindow& source);

}  // namespace vorn::parser
