// The Vorn scanner, written by hand: the lexical rules with their five start conditions over a
// buffer layer that reads the input in blocks of at most 8192 bytes.
//
// Matching takes the longest match in the current start condition, the lowest rule number
// breaking ties, in one left-to-right pass: each start condition has one function with a switch
// on the first byte of the match, and each rule's action follows its match. The rules only see
// the buffer; whenever a match meets a NUL byte the buffer layer is consulted, to tell a NUL of
// the data from the end-of-buffer mark and to refill at the latter.
#include "lexer/vorn-lex.h"

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/handle_flags.h"
#include "tables/stringtab_functions.h"

YYSTYPE vorn_yylval;
vorn::lexer::ScannerPlaces vorn::lexer::scanner_places;
FILE* fin = nullptr;
FILE* yyin = nullptr;
FILE* yyout = nullptr;
char* yytext = nullptr;
int yyleng = 0;

using namespace vorn::lexer;

// ======================================================================================
// The buffer layer
// ======================================================================================

namespace {

constexpr int read_block = 8192;
constexpr int default_buffer_size = 16384;
// Bytes allocated after a buffer's end bytes, so that the matcher may read 16 bytes at a time
// from any position up to the end bytes.
constexpr int slack = 16;

// The bytes of a buffer with room for `size` data bytes.
size_t allocation_size(long long size) { return static_cast<size_t>(size) + 2 + slack; }

enum BufferStatus { buffer_new = 0, buffer_normal = 1, buffer_eof_pending = 2 };

// What the buffer layer found at a NUL byte that the matcher met.
enum class Consult {
  data_nul,  // a NUL byte of the input
  more,      // the end mark, and the refill brought more bytes
  last,      // the end of the input while a match is in progress: finish it from what is there
  end,       // the end of the input with no match in progress; the buffer is reset
};

yy_buffer_state* current_buffer = nullptr;
char* cursor = nullptr;  // where the next match starts
char hold_char = 0;      // the byte that yytext's terminator replaced

// Places for reports are kept in scanner_places as addresses in the buffer: the line start is
// noted as each newline is counted; a refill shifts both addresses along with the bytes.
uintptr_t& file_origin = scanner_places.file_origin;
uintptr_t& line_start = scanner_places.line_start;

uintptr_t address(const char* p) { return reinterpret_cast<uintptr_t>(p); }

// Where the string or block comment being scanned, or scanned last, opens: the place of its
// quote or "(*", noted as it opens.
TokenPlace opening{};

void note_opening(const char* p, int line) {
  opening = TokenPlace{line, static_cast<long long>(address(p) - line_start) + 1,
                       static_cast<long long>(line_start - file_origin), 0};
}

// The place of the opening, as a token of `length` bytes.
TokenPlace opening_place(long long length) {
  TokenPlace place = opening;
  place.length = length;
  return place;
}

// Places follow the bytes of a refill that moves the byte at `from` to `to`.
void shift_places(const char* from, const char* to) {
  uintptr_t shift = address(to) - address(from);
  file_origin += shift;
  line_start += shift;
}

// Places start afresh with a new file, on its line 1, at the cursor.
void restart_places() { file_origin = line_start = address(cursor); }

// Reads from `fin`; a failed read counts as the end of the file.
int read_fin(char* buf, int max) {
  if (fin == nullptr) return 0;
  for (;;) {
    ssize_t n = ::read(fileno(fin), buf, static_cast<size_t>(max));
    if (n >= 0) return static_cast<int>(n);
    if (errno != EINTR) return 0;
  }
}

ReadFunction read_input = read_fin;

bool is_end_mark(const char* p) { return p >= current_buffer->bytes + current_buffer->count; }

void write_end_bytes(yy_buffer_state* b) {
  b->bytes[b->count] = 0;
  b->bytes[b->count + 1] = 0;
}

// Doubles the capacity of b (or grows it by an eighth when doubling would overflow).
void grow_buffer(yy_buffer_state* b) {
  if (!b->owns_bytes) yy_fatal_error("fatal error - scanner input buffer overflow");
  long long doubled = 2LL * b->size;
  long long new_size = doubled <= 0x7ffffffdLL ? doubled : b->size + b->size / 8LL;
  if (new_size > 0x7ffffffdLL || new_size <= b->size)
    yy_fatal_error("fatal error - scanner input buffer overflow");
  char* bytes = static_cast<char*>(std::realloc(b->bytes, allocation_size(new_size)));
  if (bytes == nullptr) yy_fatal_error("fatal error - scanner input buffer overflow");
  b->bytes = bytes;
  b->size = static_cast<int>(new_size);
}

// Reads the next block of input behind the `moved` bytes at the start of b, growing b when no
// room is left; returns the number of bytes read.
int read_block_after(yy_buffer_state* b, int moved) {
  while (b->size - moved - 1 <= 0) grow_buffer(b);
  int room = b->size - moved - 1;
  int got = read_input(b->bytes + moved, room < read_block ? room : read_block);
  if (got < 0) yy_fatal_error("read() in flex scanner failed");
  return got;
}

// The matcher reached the end mark at p inside the match that starts at tok: moves the match to
// the start of the buffer and reads more behind it. tok and p follow the moved bytes.
Consult refill(char*& tok, char*& p) {
  yy_buffer_state* b = current_buffer;
  if (p > b->bytes + b->count + 1)
    yy_fatal_error("fatal flex scanner internal error--end of buffer missed");
  int moved = static_cast<int>(p - tok);
  std::memmove(b->bytes, tok, static_cast<size_t>(moved));
  int got = b->status == buffer_eof_pending ? 0 : read_block_after(b, moved);
  b->count = moved + got;
  write_end_bytes(b);
  shift_places(tok, b->bytes);
  tok = b->bytes;
  p = b->bytes + moved;
  if (got > 0) return Consult::more;
  if (moved > 0) {
    b->status = buffer_eof_pending;
    return Consult::last;
  }
  yyrestart(yyin);
  tok = p = cursor;
  return Consult::end;
}

// The matcher met a NUL byte at p inside the match that starts at tok: a NUL of the data, or the
// end mark, at which the buffer is refilled.
Consult consult(char*& tok, char*& p) {
  if (yy_flex_debug) std::fputs("--(end of buffer or a NUL)\n", stderr);
  yy_buffer_state* b = current_buffer;
  if (b->status == buffer_new) {
    b->input_file = yyin;
    b->status = buffer_normal;
  }
  if (!is_end_mark(p)) return Consult::data_nul;
  return refill(tok, p);
}

// Sets up the scanner on its first call, and whenever the current buffer has been deleted.
void ensure_buffer() {
  if (yyin == nullptr) yyin = stdin;
  if (yyout == nullptr) yyout = stdout;
  if (current_buffer != nullptr) return;
  current_buffer = yy_create_buffer(yyin, default_buffer_size);
  yy_load_buffer_state();
  restart_places();
}

}  // namespace

void vorn::lexer::set_reader(ReadFunction reader) {
  read_input = reader != nullptr ? reader : read_fin;
}

yy_buffer_state* yy_create_buffer(FILE* file, int size) {
  auto* b = static_cast<yy_buffer_state*>(std::malloc(sizeof(yy_buffer_state)));
  if (b == nullptr) yy_fatal_error("out of dynamic memory in yy_create_buffer()");
  b->size = size;
  b->bytes = static_cast<char*>(std::calloc(allocation_size(size), 1));
  if (b->bytes == nullptr) yy_fatal_error("out of dynamic memory in yy_create_buffer()");
  b->owns_bytes = 1;
  yy_init_buffer(b, file);
  return b;
}

void yy_init_buffer(yy_buffer_state* b, FILE* file) {
  yy_flush_buffer(b);
  b->input_file = file;
  b->refill = 1;
  b->interactive = file != nullptr ? (isatty(fileno(file)) > 0 ? 1 : 0) : 0;
}

void yy_flush_buffer(yy_buffer_state* b) {
  if (b == nullptr) return;
  b->count = 0;
  write_end_bytes(b);
  b->position = b->bytes;
  b->at_line_start = 1;
  b->status = buffer_new;
  if (b == current_buffer) yy_load_buffer_state();
}

void yyrestart(FILE* file) {
  if (current_buffer == nullptr) current_buffer = yy_create_buffer(yyin, default_buffer_size);
  yy_init_buffer(current_buffer, file);
  yy_load_buffer_state();
}

void yy_switch_to_buffer(yy_buffer_state* b) {
  if (b == current_buffer) return;
  if (current_buffer != nullptr) {
    *cursor = hold_char;
    current_buffer->position = cursor;
  }
  current_buffer = b;
  if (b != nullptr) yy_load_buffer_state();
}

void yy_load_buffer_state() {
  cursor = current_buffer->position;
  yyin = current_buffer->input_file;
  hold_char = *cursor;
}

void yy_delete_buffer(yy_buffer_state* b) {
  if (b == nullptr) return;
  if (b == current_buffer) current_buffer = nullptr;
  if (b->owns_bytes) std::free(b->bytes);
  std::free(b);
}

void yy_fatal_error(const char* msg) {
  std::fprintf(stderr, "%s\n", msg);
  std::exit(2);
}

// ======================================================================================
// Matching helpers
// ======================================================================================

namespace {

enum StartCondition { INITIAL = 0, COMMENT = 1, LINE_COMMENT = 2, STRING = 3, STRING_ERROR = 4 };

constexpr int keep_going = -1;  // an action that returns no token
constexpr int no_more = -2;     // no byte: the input has ended

constexpr int max_string_length = 1024;

int start_condition = INITIAL;
int comment_depth = 0;
char string_buf[max_string_length + 1];
char* string_buf_ptr = string_buf;
char bad_char_buf[2];

// The line of each rule in the trace, by rule number.
constexpr int trace_line[60] = {
    0,   102, 103, 104, 106, 107, 111, 117, 120, 126, 127, 132, 133, 134, 136,
    148, 149, 150, 151, 159, 160, 161, 162, 163, 165, 166, 167, 168, 171, 172,
    173, 174, 175, 176, 177, 178, 179, 181, 183, 186, 199, 202, 217, 236, 243,
    244, 245, 246, 248, 254, 260, 261, 267, 285, 290, 302, 303, 305, 307, 311};

// Byte classes of the runs, as bit flags. NUL belongs to none: the runs that take it in do so
// after the buffer layer has called it data.
enum ByteClass : unsigned char {
  blank = 1,         // [ \t\v\f\r]
  digit = 2,         // [0-9]
  word = 4,          // [A-Za-z0-9_]
  comment_text = 8,  // [^\n(*]
  line_text = 16,    // [^\n]
  string_text = 32,  // [^"\\\n]
  skipped_text = 64  // [^\\\n"]
};

struct ByteClasses {
  unsigned char of[256];
  constexpr ByteClasses() : of() {
    for (int c = 1; c < 256; ++c) {
      unsigned char k = 0;
      if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r') k |= blank;
      if (c >= '0' && c <= '9') k |= digit | word;
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') k |= word;
      if (c != '\n' && c != '(' && c != '*') k |= comment_text;
      if (c != '\n') k |= line_text;
      if (c != '"' && c != '\\' && c != '\n') k |= string_text | skipped_text;
      of[c] = k;
    }
  }
};

constexpr ByteClasses byte_classes;

inline bool in_class(char c, ByteClass k) {
  return (byte_classes.of[static_cast<unsigned char>(c)] & k) != 0;
}

// The end of the run of class-k bytes that starts at p. Sixteen bytes are classified at a time
// where the machine allows it; a run always ends at the latest at the buffer's end bytes, which
// belong to no class, and the buffer's slack covers the bytes read past them.
#ifdef __SSE2__
inline __m128i bytes_equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// The bytes of v from `low` to low + span, as unsigned values.
inline __m128i bytes_in_range(__m128i v, char low, char span) {
  __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(low));
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
}

// The bytes of v that are not NUL and not one of the three stop bytes.
inline __m128i bytes_other_than(__m128i v, char a, char b, char c) {
  __m128i stop = _mm_or_si128(_mm_or_si128(bytes_equal(v, a), bytes_equal(v, b)),
                              _mm_or_si128(bytes_equal(v, c), bytes_equal(v, 0)));
  return _mm_andnot_si128(stop, _mm_set1_epi8(-1));
}

// Which bytes of the 16 at p belong to class k, one bit each.
inline unsigned class_bits(const char* p, ByteClass k) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i in;
  __m128i digits = bytes_in_range(v, '0', 9);
  switch (k) {
    case blank:  // ' ' and '\t' to '\r' but '\n'
      in = _mm_or_si128(bytes_equal(v, ' '),
                        _mm_andnot_si128(bytes_equal(v, '\n'), bytes_in_range(v, '\t', 4)));
      break;
    case digit:
      in = digits;
      break;
    case word: {
      __m128i letters = bytes_in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 25);
      in = _mm_or_si128(_mm_or_si128(letters, digits), bytes_equal(v, '_'));
      break;
    }
    case comment_text:
      in = bytes_other_than(v, '\n', '(', '*');
      break;
    case line_text:
      in = bytes_other_than(v, '\n', '\n', '\n');
      break;
    default:  // string_text, skipped_text
      in = bytes_other_than(v, '"', '\\', '\n');
  }
  return static_cast<unsigned>(_mm_movemask_epi8(in));
}

inline char* span(char* p, ByteClass k) {
  for (;; p += 16) {
    unsigned outside = ~class_bits(p, k) & 0xffff;
    if (outside != 0) return p + __builtin_ctz(outside);
  }
}
#else
inline char* span(char* p, ByteClass k) {
  while (in_class(*p, k)) ++p;
  return p;
}
#endif

// Ends the current match at p: yytext is [tok, p), NUL-terminated until the next match.
inline void end_match(char* tok, char* p) {
  yytext = tok;
  yyleng = static_cast<int>(p - tok);
  hold_char = *p;
  *p = 0;
  cursor = p;
}

// Starts the next match at the cursor, putting back the byte under yytext's terminator.
inline char* begin_match() {
  *cursor = hold_char;
  return cursor;
}

// Ends the match at p and writes the trace line of `rule`.
inline void accept(int rule, char* tok, char* p) {
  end_match(tok, p);
  if (yy_flex_debug)
    std::fprintf(stderr, "--accepting rule at line %d (\"%s\")\n", trace_line[rule], yytext);
}

// Counts the newline at p: the next line starts after it.
inline void count_line(const char* newline) {
  ++curr_lineno;
  line_start = address(newline) + 1;
}

inline int error(const char* msg) {
  vorn_yylval.error_msg = msg;
  return ERROR;
}

// Places for reports (see token_place).
constexpr int at_end = -1;      // token_condition of the end of the input
int token_condition = INITIAL;  // the start condition in which the last token was matched

long long column_at(const char* p) { return static_cast<long long>(address(p) - line_start) + 1; }

// The place of the `length` bytes at p, on the line being scanned.
TokenPlace place_at(const char* p, long long length) {
  long long column = column_at(p);
  return TokenPlace{curr_lineno, column, static_cast<long long>(line_start - file_origin), length};
}

// The byte at p that would extend the match starting at tok. At a NUL byte the buffer layer is
// consulted: a NUL of the data gives 0, the end of the input no_more; a refill moves tok and p.
int peek(char*& tok, char*& p) {
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c != 0) return c;
    Consult found = consult(tok, p);
    if (found == Consult::data_nul) return 0;
    if (found != Consult::more) return no_more;
  }
}

// The first byte of the next match (tok is at the cursor), as peek; at the end of the input the
// buffer is reset and the result is no_more.
int first_byte(char*& tok) {
  char* p = tok;
  int c = peek(tok, p);
  cursor = tok;
  return c;
}

// The part of `run` at a NUL byte: consults the buffer layer and goes on with the run while
// there are bytes of the class.
char* run_at_nul(char*& tok, char* p, ByteClass k, bool takes_nul) {
  for (;;) {
    Consult found = consult(tok, p);
    if (found == Consult::data_nul && takes_nul) {
      ++p;
    } else if (found != Consult::more) {
      return p;
    }
    p = span(p, k);
    if (*p != 0) return p;
  }
}

// Extends a match over the bytes of class k from p on; returns the end of the run. A NUL byte
// of the data ends the run unless `takes_nul`, in which case it is part of the run.
inline char* run(char*& tok, char* p, ByteClass k, bool takes_nul) {
  p = span(p, k);
  if (*p != 0) return p;
  return run_at_nul(tok, p, k, takes_nul);
}

// After a NUL byte has taken the match into a state that cannot grow, the matcher still looks
// at the byte after it, which is one more visit to the buffer layer when that byte is NUL too.
void look_past_nul(char*& tok, char*& p) { peek(tok, p); }

// Runs the end-of-input action of the current start condition.
int end_of_input() {
  if (yy_flex_debug) std::fprintf(stderr, "--EOF (start condition %d)\n", start_condition);
  switch (start_condition) {
    case COMMENT:
      start_condition = INITIAL;
      return error("EOF in comment");
    case STRING:
      start_condition = INITIAL;
      return error("EOF in string constant");
    case LINE_COMMENT:
      start_condition = INITIAL;
      return keep_going;
    default:
      token_condition = at_end;
      return 0;
  }
}

// ======================================================================================
// INITIAL: ordinary program text
// ======================================================================================

struct Keyword {
  const char* text;  // lower case
  int rule;
  int token;
};

// The keyword rules. `true` and `false` also need a lower-case first letter.
constexpr Keyword keywords[] = {
    {"case", 19, CASE},  {"class", 20, CLASS},    {"else", 21, ELSE},
    {"esac", 22, ESAC},  {"false", 23, BOOL_CONST}, {"fi", 24, FI},
    {"if", 25, IF},      {"in", 26, IN},          {"inherits", 27, INHERITS},
    {"isvoid", 28, ISVOID}, {"let", 29, LET},     {"loop", 30, LOOP},
    {"new", 31, NEW},    {"not", 32, NOT},        {"of", 33, OF},
    {"pool", 34, POOL},  {"then", 35, THEN},      {"true", 36, BOOL_CONST},
    {"while", 37, WHILE}};

constexpr int keyword_count = sizeof(keywords) / sizeof(keywords[0]);

// Up to eight bytes packed into one number, the first byte lowest; bytes of words are folded
// to lower case (which maps digits to themselves and '_' to DEL, neither of them a letter).
constexpr uint64_t pack_lower(const char* s, int len) {
  uint64_t packed = 0;
  for (int i = 0; i < len; ++i)
    packed |= static_cast<uint64_t>(static_cast<unsigned char>(s[i] | 0x20)) << (8 * i);
  return packed;
}

constexpr int text_length(const char* s) { return *s == 0 ? 0 : 1 + text_length(s + 1); }

struct PackedKeywords {
  uint64_t text[keyword_count];
  int length[keyword_count];
  constexpr PackedKeywords() : text(), length() {
    for (int i = 0; i < keyword_count; ++i) {
      length[i] = text_length(keywords[i].text);
      text[i] = pack_lower(keywords[i].text, length[i]);
    }
  }
};

constexpr PackedKeywords packed_keywords;

// For each letter from 'a' to 'z', the range of `keywords` (which are in alphabetical order)
// that begin with it: first[letter] up to first[letter + 1].
// lengths[letter] has bit n set when one of them is n bytes long.
struct KeywordsByInitial {
  int first[27];
  unsigned lengths[26];
  constexpr KeywordsByInitial() : first(), lengths() {
    int k = 0;
    for (int letter = 0; letter < 26; ++letter) {
      first[letter] = k;
      for (; k < keyword_count && keywords[k].text[0] - 'a' == letter; ++k)
        lengths[letter] |= 1u << text_length(keywords[k].text);
    }
    first[26] = k;
  }
};

constexpr KeywordsByInitial keywords_by_initial;

// The keyword that the whole word [s, s + len) spells, or nullptr.
const Keyword* find_keyword(const char* s, int len) {
  if (len < 2 || len > 8) return nullptr;
  unsigned initial = static_cast<unsigned>((s[0] | 0x20) - 'a');
  if (initial >= 26) return nullptr;
  if ((keywords_by_initial.lengths[initial] & (1u << len)) == 0) return nullptr;
  int first = keywords_by_initial.first[initial], last = keywords_by_initial.first[initial + 1];
  uint64_t word = pack_lower(s, len);
  for (int i = first; i < last; ++i) {
    if (packed_keywords.text[i] != word || packed_keywords.length[i] != len) continue;
    const Keyword& k = keywords[i];
    if (k.token == BOOL_CONST && s[0] != k.text[0]) return nullptr;
    return &k;
  }
  return nullptr;
}

// Rules 19 to 39: a keyword, a type name or an object name.
int match_word(char* tok) {
  char* p = run(tok, tok + 1, word, false);
  const Keyword* k = find_keyword(tok, static_cast<int>(p - tok));
  if (k != nullptr) {
    accept(k->rule, tok, p);
    if (k->token == BOOL_CONST) vorn_yylval.boolean = k->rule == 36 ? 1 : 0;
    return k->token;
  }
  bool is_type = *tok >= 'A' && *tok <= 'Z';
  accept(is_type ? 38 : 39, tok, p);
  vorn_yylval.symbol = idtable.add_text(yytext, yyleng);  // add_string(yytext, yyleng)
  return is_type ? TYPEID : OBJECTID;
}

// Rule 18: an integer, interned as written.
int match_integer(char* tok) {
  char* p = run(tok, tok + 1, digit, false);
  accept(18, tok, p);
  vorn_yylval.symbol = inttable.add_text(yytext, yyleng);  // add_string(yytext, yyleng)
  return INT_CONST;
}

// Rule 59: an invalid byte becomes an ERROR whose text is that byte.
int match_bad_byte(char* tok, char* p) {
  accept(59, tok, p);
  bad_char_buf[0] = *tok;
  return error(bad_char_buf);
}

// A single-character token (rule 6) unless the next byte is `second`, which makes the two-byte
// match of rule `rule`. Returns the rule that matched.
int one_or_two(char*& tok, char*& p, char second, int rule) {
  p = tok + 1;
  if (peek(tok, p) != static_cast<unsigned char>(second)) return 6;
  ++p;
  return rule;
}

// Rules 6, 3, 7, 8, 15, 16 and 17: the punctuation that may start a two-byte token.
int match_operator(char* tok) {
  char* p;
  int rule = 6;
  switch (*tok) {
    case '-': rule = one_or_two(tok, p, '-', 3); break;
    case '(': rule = one_or_two(tok, p, '*', 7); break;
    case '*': rule = one_or_two(tok, p, ')', 8); break;
    case '=': rule = one_or_two(tok, p, '>', 15); break;
    default:  // '<'
      rule = one_or_two(tok, p, '=', 16);
      if (rule == 6 && *p == '-') rule = 17, ++p;
  }
  accept(rule, tok, p);
  switch (rule) {
    case 3: start_condition = LINE_COMMENT; return keep_going;
    case 7:
      ++comment_depth;
      start_condition = COMMENT;
      note_opening(yytext, curr_lineno);
      return keep_going;
    case 8: return error("Unmatched *)");
    case 15: return DARROW;
    case 16: return LE;
    case 17: return ASSIGN;
    default: return static_cast<unsigned char>(*tok);
  }
}

// Matches one rule of INITIAL at tok, whose first byte is c (0 for a NUL of the data).
int match_initial(char* tok, int c) {
  switch (c) {
    case '\n':
      accept(1, tok, tok + 1);
      count_line(tok);
      return keep_going;
    case ' ': case '\t': case '\v': case '\f': case '\r':
      accept(2, tok, run(tok, tok + 1, blank, false));
      return keep_going;
    case '-': case '(': case '*': case '=': case '<':
      return match_operator(tok);
    case ')': case '+': case ',': case '.': case '/': case ':': case ';': case '@': case '{':
    case '}': case '~':
      accept(6, tok, tok + 1);
      return c;
    case '"':
      accept(40, tok, tok + 1);
      note_opening(yytext, curr_lineno);
      string_buf_ptr = string_buf;
      start_condition = STRING;
      return keep_going;
    case 0: {
      char* p = tok + 1;
      look_past_nul(tok, p);
      return match_bad_byte(tok, tok + 1);
    }
    default:
      if (in_class(static_cast<char>(c), digit)) return match_integer(tok);
      if (in_class(static_cast<char>(c), word) && c != '_') return match_word(tok);
      return match_bad_byte(tok, tok + 1);
  }
}

// Passes over blanks and newlines from p on, counting the lines. Without the trace this is
// all that rules 1 and 2 do, so their matches need not be made one by one.
inline char* skip_blanks_and_newlines(char* p) {
  for (;;) {
    if (*p == '\n') {
      count_line(p);
      ++p;
    } else if (in_class(*p, blank)) {
      p = in_class(p[1], blank) ? span(p + 2, blank) : p + 1;
    } else {
      return p;
    }
  }
}

int scan_initial() {
  for (;;) {
    char* tok = begin_match();
    if (!yy_flex_debug) tok = skip_blanks_and_newlines(tok);
    int c = static_cast<unsigned char>(*tok);
    if (c == 0) c = first_byte(tok);
    if (c == no_more) return end_of_input();
    int token = match_initial(tok, c);
    if (token != keep_going || start_condition != INITIAL) return token;
  }
}

// ======================================================================================
// COMMENT and LINE_COMMENT
// ======================================================================================

// Rules 9 to 14: nested block comments.
int match_comment(char* tok, int c) {
  char* p = tok + 1;
  switch (c) {
    case '\n':
      accept(14, tok, p);
      count_line(tok);
      break;
    case '(':
      if (peek(tok, p) != '*') return accept(12, tok, p), keep_going;
      accept(9, tok, p + 1);
      ++comment_depth;
      break;
    case '*':
      if (peek(tok, p) != ')') return accept(13, tok, p), keep_going;
      accept(10, tok, p + 1);
      if (--comment_depth == 0) start_condition = INITIAL;
      break;
    default:
      accept(11, tok, run(tok, p, comment_text, true));
  }
  return keep_going;
}

// Rules 4 and 5: the rest of a line comment.
int match_line_comment(char* tok, int c) {
  if (c == '\n') {
    accept(5, tok, tok + 1);
    count_line(tok);
    start_condition = INITIAL;
  } else {
    accept(4, tok, run(tok, tok + 1, line_text, true));
  }
  return keep_going;
}

// ======================================================================================
// STRING and STRING_ERROR
// ======================================================================================

int string_length() { return static_cast<int>(string_buf_ptr - string_buf); }

int string_too_long() {
  start_condition = STRING_ERROR;
  return error("String constant too long");
}

// Rules 44 to 47, 50 and 51: one byte of an escape, unless the constant is already too long.
int append_escaped(char byte) {
  if (string_length() > max_string_length) return string_too_long();
  *string_buf_ptr++ = byte;
  return keep_going;
}

// Rule 41: the closing quote.
int close_string() {
  start_condition = INITIAL;
  if (string_length() > max_string_length) return error("String constant too long");
  *string_buf_ptr = 0;
  // add_string(string_buf, max_string_length + 1), whose text holds no NUL
  vorn_yylval.symbol = stringtable.add_text(string_buf, string_length());
  return STR_CONST;
}

// Rules 43 to 51: a backslash and what follows it.
int match_escape(char* tok) {
  char* p = tok + 1;
  int c = peek(tok, p);
  if (c == no_more) {
    accept(43, tok, p);
    start_condition = INITIAL;
    return error("backslash at end of file");
  }
  ++p;
  if (c == 0) {
    look_past_nul(tok, p);
    accept(48, tok, p);
    start_condition = STRING_ERROR;
    return error("String contains escaped null character.");
  }
  switch (c) {
    case 'n': accept(44, tok, p); return append_escaped('\n');
    case 't': accept(45, tok, p); return append_escaped('\t');
    case 'b': accept(46, tok, p); return append_escaped('\b');
    case 'f': accept(47, tok, p); return append_escaped('\f');
    case '\n': accept(51, tok, p); count_line(p - 1); return append_escaped('\n');
    default: accept(50, tok, p); return append_escaped(static_cast<char>(c));
  }
}

// Rule 52: a run of ordinary string bytes.
int match_string_text(char* tok) {
  char* p = run(tok, tok + 1, string_text, false);
  accept(52, tok, p);
  if (string_length() + yyleng > max_string_length + 1) {
    string_buf_ptr = string_buf;
    return string_too_long();
  }
  std::memcpy(string_buf_ptr, yytext, static_cast<size_t>(yyleng));
  string_buf_ptr += yyleng;
  return keep_going;
}

// Rules 41 to 52: the inside of a string constant.
int match_string(char* tok, int c) {
  switch (c) {
    case '"':
      accept(41, tok, tok + 1);
      return close_string();
    case '\n':
      accept(42, tok, tok + 1);
      count_line(tok);
      start_condition = INITIAL;
      return error("Unterminated string constant");
    case '\\':
      return match_escape(tok);
    case 0: {
      char* p = tok + 1;
      look_past_nul(tok, p);
      accept(49, tok, tok + 1);
      start_condition = STRING_ERROR;
      return error("String contains null character.");
    }
    default:
      return match_string_text(tok);
  }
}

// Rules 55, 56 and 58: a backslash while the rest of a broken constant is skipped.
void skip_escape(char* tok) {
  char* p = tok + 1;
  int c = peek(tok, p);
  if (c == no_more) return accept(58, tok, p);
  ++p;
  if (c == 0) look_past_nul(tok, p);
  if (c == '\n') {
    accept(56, tok, p);
    return count_line(p - 1);
  }
  accept(55, tok, p);
}

// Rules 53 to 58: skipping the rest of a broken string constant.
int match_string_error(char* tok, int c) {
  switch (c) {
    case '"':
      accept(53, tok, tok + 1);
      start_condition = INITIAL;
      break;
    case '\n':
      accept(54, tok, tok + 1);
      count_line(tok);
      start_condition = INITIAL;
      break;
    case '\\':
      skip_escape(tok);
      break;
    default:
      accept(57, tok, run(tok, tok + 1, skipped_text, true));
  }
  return keep_going;
}

// ======================================================================================
// The scanner
// ======================================================================================

using MatchFunction = int (*)(char* tok, int c);

// Matches rules of a start condition other than INITIAL until an action returns a token or
// changes the start condition, or the input ends.
int scan_condition(MatchFunction match) {
  int condition = start_condition;
  for (;;) {
    char* tok = begin_match();
    int c = static_cast<unsigned char>(*tok);
    if (c == 0) c = first_byte(tok);
    if (c == no_more) return end_of_input();
    int token = match(tok, c);
    if (token != keep_going || start_condition != condition) return token;
  }
}

int scan() {
  switch (start_condition) {
    case INITIAL: return scan_initial();
    case COMMENT: return scan_condition(match_comment);
    case LINE_COMMENT: return scan_condition(match_line_comment);
    case STRING: return scan_condition(match_string);
    default: return scan_condition(match_string_error);
  }
}

}  // namespace

int vorn_yylex() {
  ensure_buffer();
  comment_depth = 0;
  for (;;) {
    token_condition = start_condition;
    int token = scan();
    if (token == keep_going) continue;
    scanner_places.at_match =
        token_condition != STRING && token_condition != COMMENT && token_condition != at_end;
    return token;
  }
}

void vorn::lexer::reset_scanner() {
  start_condition = INITIAL;
  token_condition = at_end;
  scanner_places.at_match = false;
  if (current_buffer == nullptr) return;
  yy_flush_buffer(current_buffer);
  restart_places();
}

TokenPlace vorn::lexer::other_token_place() {
  if (token_condition == STRING || token_condition == COMMENT) {
    TokenPlace place = opening_place(0);
    bool one_line = curr_lineno == place.line;
    return opening_place(one_line ? column_at(cursor) - place.column : -1);
  }
  if (token_condition == at_end) return place_at(cursor, 0);
  return place_at(yytext, yyleng);
}
