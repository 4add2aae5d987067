// The Vorn scanner: token codes, the token value, and the scanner's entry points.
//
// Protocol for reading source files (the lexer program and the parser use the same one): for
// each file, open it as `fin`, set `curr_lineno` to 1, call `vorn_yylex` until it returns 0, then
// close `fin`. The scanner refills its buffer from `fin` on its own, so no byte of one file is
// left over for the next; only its start condition carries over from file to file.
//
// The buffer layer below the rules keeps the input in one growable buffer of reads of at most
// 8192 bytes; its operations (`yy_create_buffer` and the others) are declared at the end.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/handle_flags.h"
#include "tables/stringtab.h"

// Token codes. 0 is the end of the input, a single-character token is its own byte value.
constexpr int CLASS = 258;
constexpr int ELSE = 259;
constexpr int FI = 260;
constexpr int IF = 261;
constexpr int IN = 262;
constexpr int INHERITS = 263;
constexpr int LET = 264;
constexpr int LOOP = 265;
constexpr int POOL = 266;
constexpr int THEN = 267;
constexpr int WHILE = 268;
constexpr int CASE = 269;
constexpr int ESAC = 270;
constexpr int OF = 271;
constexpr int DARROW = 272;
constexpr int NEW = 273;
constexpr int ISVOID = 274;
constexpr int STR_CONST = 275;
constexpr int INT_CONST = 276;
constexpr int BOOL_CONST = 277;
constexpr int TYPEID = 278;
constexpr int OBJECTID = 279;
constexpr int ASSIGN = 280;
constexpr int NOT = 281;
constexpr int LE = 282;
constexpr int ERROR = 283;

// The value of a token: `symbol` for STR_CONST, INT_CONST, TYPEID and OBJECTID (entries of
// stringtable, inttable and idtable), `boolean` (0 or 1) for BOOL_CONST, `error_msg` for ERROR.
union YYSTYPE {
  Symbol symbol;
  int boolean;
  const char* error_msg;
};

// The value of the token that vorn_yylex returned last; untouched by tokens without a value.
// An ERROR for an invalid byte points at a buffer that the next invalid byte rewrites.
extern YYSTYPE vorn_yylval;

// The file being scanned. The scanner reads it with reads of at most 8192 bytes; a null `fin`
// reads as an empty file.
extern FILE* fin;

// Nonzero turns on the scanner's trace on the error stream. It starts at 1; every driver sets
// it to 0 before scanning.
extern int yy_flex_debug;

// The text and length of the last match, NUL-terminated until the next call of vorn_yylex.
extern char* yytext;
extern int yyleng;

// Returns the next token of the input and leaves its value in vorn_yylval; returns 0 at the
// end of the current file. Counts every newline in curr_lineno and interns identifiers and
// constants in idtable, inttable and stringtable.
int vorn_yylex();

namespace vorn::lexer {

// Puts the scanner back in its initial start condition and discards whatever its buffer still
// holds, so that an independent compilation starts afresh. Cheap; the tables are not touched.
void reset_scanner();

// Where a token stands in its file, for reports. Columns count bytes from 1.
struct TokenPlace {
  int line;               // the line of the token's first byte
  long long column;       // the column of its first byte
  long long line_offset;  // the offset in the file of the first byte of `line`
  long long length;       // its bytes on `line`; -1 when it runs on past the end of the line
};

// What the scanner keeps for token_place, which alone reads it: the addresses that the
// file's first byte and the first byte of the line being scanned would have in the buffer (a
// refill shifts them along with the bytes), and whether the last token stands where its match
// yytext does (not a string constant, not a lexical error of a string or a comment, not the end).
struct ScannerPlaces {
  uintptr_t file_origin = 0;
  uintptr_t line_start = 0;
  bool at_match = false;
};
extern ScannerPlaces scanner_places;

// token_place of a token that does not stand where its match does.
TokenPlace other_token_place();

// The place of the token that vorn_yylex returned last. A string constant, and the lexical
// error of a string or a comment, stand where the string or comment opens; the end of the input
// (token 0) is an empty token after the last byte. Lines are those of curr_lineno; offsets
// count from the last reset_scanner, so they are offsets in the file when the scanner was reset
// before it. store_token_place stores it into `place`, field by field: the parser does so for
// every token, and a place built whole on the stack and copied would cost the processor a
// stalled load each time (its stores of mixed sizes cannot be forwarded to the copy's wide loads).
inline void store_token_place(TokenPlace& place) {
  if (!scanner_places.at_match) {
    place = other_token_place();
    return;
  }
  uintptr_t start = scanner_places.line_start;
  place.line = curr_lineno;
  place.column = static_cast<long long>(reinterpret_cast<uintptr_t>(yytext) - start) + 1;
  place.line_offset = static_cast<long long>(start - scanner_places.file_origin);
  place.length = yyleng;
}

inline TokenPlace token_place() {
  TokenPlace place;
  store_token_place(place);
  return place;
}

// The function that fills the buffer: it stores at most `max` bytes at `buf` and returns their
// number, 0 at the end of the input. The default reads from `fin`; tests install others to cut
// the input into reads of chosen sizes. Passing nullptr restores the default.
using ReadFunction = int (*)(char* buf, int max);
void set_reader(ReadFunction reader);

}  // namespace vorn::lexer

// ---- The buffer layer's interface ----

// The buffer the scanner matches in: data bytes followed by two NUL end bytes.
struct yy_buffer_state {
  FILE* input_file;   // the file the buffer was set up for (bytes themselves come from `fin`)
  char* bytes;        // size + 2 bytes: the data, then the two end bytes
  char* position;     // where matching continues (saved while the buffer is not current)
  int size;           // capacity for data, not counting the end bytes
  int count;          // number of data bytes held
  int owns_bytes;     // 1 when the record allocated `bytes` and may enlarge them
  int interactive;    // whether input_file is a terminal; recorded only
  int at_line_start;  // set to 1 whenever the buffer is emptied
  int refill;         // 1: refilled from the input
  int status;         // 0 new, 1 normal, 2 end of input seen while a token was being matched
};

extern FILE* yyin;   // the file handle for new buffers; the standard input when unset
extern FILE* yyout;  // the standard output when unset; nothing writes to it

// Allocates a buffer of `size` data bytes for `file`.
yy_buffer_state* yy_create_buffer(FILE* file, int size);
// Empties b and sets it up for `file`.
void yy_init_buffer(yy_buffer_state* b, FILE* file);
// Empties b; reloads the scanner's position when b is the current buffer.
void yy_flush_buffer(yy_buffer_state* b);
// Sets the current buffer (created when missing) up for `file`.
void yyrestart(FILE* file);
// Makes b the current buffer, saving the old one's position and count.
void yy_switch_to_buffer(yy_buffer_state* b);
// Loads the scanner's position and count from the current buffer.
void yy_load_buffer_state();
// Frees b and, when it owns them, its bytes.
void yy_delete_buffer(yy_buffer_state* b);
// Writes msg and a newline to the error stream and exits with status 2.
[[noreturn]] void yy_fatal_error(const char* msg);
