// The Vorn parser: one function per grammar rule and per precedence level, highest level last.
//
// Tokens come from vorn_yylex with one token of lookahead, and a second one only where a name
// may start an assignment or a call. A rule function returns the tree it built, or nullptr after
// an error has been reported; the caller then returns nullptr too, up to the feature or class
// loop, which skips to a point where parsing can resume.
//
// The scanner counts lines in curr_lineno, and the constructor functions read curr_lineno for a
// node's line. The parser therefore keeps the scanner's count apart and sets curr_lineno to the
// line of the construct just before each constructor call.
//
// A syntax error says what was expected, in words ("';' after the method"), and the token found;
// the notes of the slips a call site knows of are given to its expect() as a list of Slips.
#include "parser/parser.h"

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "driver/handle_flags.h"
#include "lexer/vorn-lex.h"
#include "parser/syntax_errors.h"
#include "tree/source_places.h"

using vorn::tree::make_list;

namespace vorn::parser {

using lexer::reset_scanner;
using lexer::token_place;
using lexer::TokenPlace;

namespace {

using vorn::tree::NodePlace;
using vorn::tree::SourcePlaces;
using vorn::tree::Spot;

bool is_comparison(int code) { return code == '<' || code == LE || code == '='; }
bool is_additive(int code) { return code == '+' || code == '-'; }
bool is_multiplicative(int code) { return code == '*' || code == '/'; }

// The node of a binary operator.
Expression binary_node(int op, Expression left, Expression right) {
  switch (op) {
    case '+': return plus(left, right);
    case '-': return sub(left, right);
    case '*': return mul(left, right);
    case '/': return divide(left, right);
    case '<': return lt(left, right);
    case LE: return leq(left, right);
    default: return eq(left, right);
  }
}

// The elements of one list while it is parsed, kept on the parser's stack of pending elements:
// the lists inside its elements stack above them and are made and gone before it grows again.
// The list is made once whole, in the fixed shape: the first element alone, each later one
// appended as a one-element list (make_list, tree/tree.h). Leaving the scope drops the elements.
template <class Elem>
class Gathered {
 public:
  explicit Gathered(std::vector<tree_node*>& pending) : pending_(pending), start_(pending.size()) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;
  ~Gathered() { pending_.resize(start_); }

  void add(Elem e) { pending_.push_back(e); }
  bool empty() const { return pending_.size() == start_; }
  list_node<Elem>* list() const {
    return make_list<Elem>(pending_.begin() + static_cast<std::ptrdiff_t>(start_),
                           static_cast<int>(pending_.size() - start_),
                           [](tree_node* e) { return static_cast<Elem>(e); });
  }

 private:
  std::vector<tree_node*>& pending_;
  size_t start_;
};

// Sets a flag for as long as it lives, then gives the flag back its value.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag = value; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  ~FlagScope() { flag_ = saved_; }

 private:
  bool& flag_;
  bool saved_;
};

// Whether the decimal digits of an integer constant, leading zeros aside, stand for at most
// 2147483647.
bool fits_in_int(Symbol digits) {
  const char* text = digits->get_string();
  int length = digits->get_len();
  while (length > 1 && *text == '0') ++text, --length;
  return length < 10 || (length == 10 && std::strncmp(text, "2147483647", 10) <= 0);
}

std::vector<Diagnostic> oversized;

// Notes of slips that several call sites share.
const char one_expression[] =
    "one expression stands here; a block '{ a; b; }' makes one expression of several";
const char last_semicolon_too[] = "every feature ends with ';', the last one too";
const char initial_value[] =
    "assignment is written '<-', also for an initial value: 'x : Int <- 1'";
const char declaration[] = "a declaration is written 'name : Type'";
const char upper_case_type[] = "type names begin with an upper-case letter";
const char every_feature_ends[] = "every feature ends with ';'";
const char every_expression_ends[] = "in a block every expression ends with ';'";
const char body_without_semicolon[] = "a method's body is one expression, with no ';' after it";

// A slip whose note fits only in some cases, known at the call site: the note when it fits.
Slip when(bool fits, const char* note) { return Slip{fits ? any_token : no_token, nullptr, note}; }

// The place of a token, for the table of places.
Spot spot_of(const Token& token) {
  const TokenPlace& p = token.place;
  return Spot{p.line, static_cast<int>(p.column), static_cast<int>(p.length)};
}

class FileParser {
 public:
  FileParser(const char* filename, int source_fd, std::ostream& errors, SourcePlaces* places)
      : filename_(filename), source_fd_(source_fd), errors_(errors), places_(places) {}

  std::vector<Class_> parse_file();
  int error_count() const { return error_count_; }

 private:
  using Level = Expression (FileParser::*)();

  using Slips = std::initializer_list<Slip>;

  // Tokens.
  void lex(Token& token);
  void advance();
  int peek();
  bool at(int code) const { return current_->code == code; }
  bool accept(int code);
  bool expect(int code, const char* expected, Slips slips = {});
  bool expect_after(int code, const char* expected, Slips slips = {});
  Symbol expect_symbol(int code, const char* expected, Slips slips = {});
  Symbol expect_name(const char* expected);
  Symbol expect_type(const char* expected);
  Symbol take_symbol();
  void set_line(int line) { curr_lineno = line; }

  // Places, recorded only when the parser was given a table. The places of the nodes built at
  // every level of an expression, whose first token is their first operand's, come from that
  // operand, so that a parser that records nothing does no work for them.
  Spot here() const { return places_ != nullptr ? spot_of(*current_) : Spot{}; }
  template <class Node>
  Node placed(Node node, const Spot& first, const Spot& name = {}, const Spot& type = {});
  template <class Node>
  Node placed_from(Node node, tree_node* leading, const Spot& name = {}, const Spot& type = {});
  template <class Node>
  Node placed_token(Node node);

  // Errors and recovery.
  Diagnostic diagnostic_at(const TokenPlace& place, const char* kind, const std::string& message);
  void emit(const Diagnostic& d);
  void syntax_error(const std::string& expected, Slips slips = {}, bool expression = false,
                    bool after_previous = false);
  TokenPlace report_place(bool after_previous) const;
  void lexical_error();
  void cover(long long length);
  bool covered_by_report(const Token& token) const;
  void peek_unless_at_end();
  bool nest();
  void unnest(int levels) { nesting_ -= levels; }
  void skip_token();
  void skip_feature(int base_depth);
  void skip_class(int base_depth);

  // Classes and features.
  Class_ parse_class();
  Features parse_features();
  Feature parse_feature();
  Feature parse_method();
  Feature parse_attribute();
  Formals parse_formals();
  Formal parse_formal();
  Expression parse_initializer(int line);
  bool expect_feature_end(bool is_method);
  bool expect_block_semicolon();
  bool expect_body_end();
  bool expect_else();

  // What the tokens around an error show, for the notes that fit it.
  bool after_return() const;
  bool another_expression_follows();
  bool several_expressions();
  bool expect_closer(int code, const char* expected, int line, const char* form);

  // Expressions, by precedence level.
  Expression parse_expr();
  Expression parse_comparison();
  Expression parse_left_associative(Level operand, bool (*is_operator)(int));
  Expression parse_sum();
  Expression parse_product();
  Expression parse_unary();
  Expression parse_postfix();
  Expression parse_dispatch(Expression receiver, int line);
  Expressions parse_arguments();

  // Primaries.
  Expression parse_primary();
  Expression parse_name();
  Expression parse_assign();
  Expression parse_call();
  Expression parse_constant();
  Expression constant_node(const Token& token);
  Expression parse_if();
  Expression parse_while();
  Expression parse_block();
  Expression parse_let();
  Expression parse_let_binding(int line, const Spot& first);
  Expression parse_case();
  Case parse_branch();
  Expression parse_new();
  Expression parse_not();
  Expression parse_parenthesized();

  const char* filename_;
  int source_fd_;  // the source file, read again for the lines that reports show; -1: none
  std::ostream& errors_;
  SourcePlaces* places_;  // where the nodes built are recorded; nullptr: nowhere
  // The current token, the next one (after a peek) and the last two consumed (for the notes of
  // slips): four places that advance() passes round, so that no token is copied.
  Token tokens_[4];
  Token* current_ = &tokens_[0];
  Token* next_ = &tokens_[1];
  Token* previous_ = &tokens_[2];
  Token* two_back_ = &tokens_[3];
  TokenPlace covered_{};  // the bytes that the last report covers
  bool has_next_ = false;
  int scanner_line_ = 1;  // the scanner's own curr_lineno, kept while nodes are built
  int brace_depth_ = 0;   // '{' minus '}' consumed so far
  bool in_block_ = false;  // the innermost '{' open is a block's, not a method body's
  int nesting_ = 0;       // expression nesting within the current feature
  int error_count_ = 0;
  std::vector<tree_node*> pending_;  // the elements of the lists being parsed (Gathered)
};

// ---------------------------------------------------------------------------------------------
// Tokens

// Reads the next token from the scanner into `token`, with the scanner's line count restored
// around the call. An invalid character that the report of one before it covers (the rest of a
// UTF-8 character, the second '&' of "&&") counts as reported.
void FileParser::lex(Token& token) {
  curr_lineno = scanner_line_;
  int code = vorn_yylex();
  scanner_line_ = curr_lineno;
  scan_token(token, code, scanner_line_);
  token.reported = covered_by_report(token);
}

// Consumes the current token; the end of the file is never consumed.
void FileParser::advance() {
  if (at(0)) return;
  if (at('{')) ++brace_depth_;
  if (at('}')) --brace_depth_;
  Token* freed = two_back_;
  two_back_ = previous_;
  previous_ = current_;
  if (has_next_) {
    current_ = next_;
    next_ = freed;
    has_next_ = false;
  } else {
    current_ = freed;
    lex(*current_);
  }
}

// The code of the token after the current one.
int FileParser::peek() {
  if (!has_next_) {
    lex(*next_);
    has_next_ = true;
  }
  return next_->code;
}

// Consumes the current token when it is `code`.
bool FileParser::accept(int code) {
  if (!at(code)) return false;
  advance();
  return true;
}

// Consumes the current token when it is `code`, otherwise reports a syntax error at it: that
// `expected` was expected, with the notes of the `slips` that the token found matches.
bool FileParser::expect(int code, const char* expected, Slips slips) {
  if (accept(code)) return true;
  syntax_error(expected, slips);
  return false;
}

// expect() for a token that follows a construct just parsed (an expression, a feature, a class).
// When the token found stands on a later line, the report stands right after the construct's
// last token, where the expected token is missing, rather than at the token found.
bool FileParser::expect_after(int code, const char* expected, Slips slips) {
  if (accept(code)) return true;
  syntax_error(expected, slips, false, true);
  return false;
}

// Records the places of `node`: its first token `first`, its last token (the one consumed last)
// and the tokens of its name and its type. Returns the node.
template <class Node>
Node FileParser::placed(Node node, const Spot& first, const Spot& name, const Spot& type) {
  if (places_ != nullptr) places_->add(node, NodePlace{first, spot_of(*previous_), name, type});
  return node;
}

// placed() for a node whose first token is that of the node `leading`, recorded before it.
template <class Node>
Node FileParser::placed_from(Node node, tree_node* leading, const Spot& name, const Spot& type) {
  if (places_ == nullptr) return node;
  const NodePlace* lead = places_->find(leading);
  return placed(node, lead != nullptr ? lead->first : Spot{}, name, type);
}

// placed() for a node of one token, the one consumed last, which is also its name.
template <class Node>
Node FileParser::placed_token(Node node) {
  if (places_ == nullptr) return node;
  Spot token = spot_of(*previous_);
  return placed(node, token, token);
}

// Consumes a TYPEID or OBJECTID and returns its symbol; nullptr after a syntax error.
Symbol FileParser::expect_symbol(int code, const char* expected, Slips slips) {
  Symbol symbol = current_->value.symbol;
  return expect(code, expected, slips) ? symbol : nullptr;
}

// Consumes the OBJECTID that names a feature, parameter, variable or branch.
Symbol FileParser::expect_name(const char* expected) {
  if (at(TYPEID) && peek() == OBJECTID)
    return expect_symbol(OBJECTID, expected, {{TYPEID, nullptr, declaration}});
  return expect_symbol(OBJECTID, expected,
                       {{TYPEID, nullptr, "names of objects begin with a lower-case letter"}});
}

// Consumes a TYPEID.
Symbol FileParser::expect_type(const char* expected) {
  return expect_symbol(TYPEID, expected, {{OBJECTID, nullptr, upper_case_type}});
}

// Consumes the current token, known to carry a symbol, and returns the symbol.
Symbol FileParser::take_symbol() {
  Symbol symbol = current_->value.symbol;
  advance();
  return symbol;
}

// ---------------------------------------------------------------------------------------------
// Errors and recovery

// A report at `place`, with the source line around it.
Diagnostic FileParser::diagnostic_at(const TokenPlace& place, const char* kind,
                                     const std::string& message) {
  Diagnostic d;
  d.file = filename_;
  d.line = place.line;
  d.column = place.column;
  d.kind = kind;
  d.message = message;
  d.source = read_line_window(source_fd_, place.line_offset, place.column);
  d.length = place.length;
  return d;
}

void FileParser::emit(const Diagnostic& d) {
  report(errors_, d);
  ++error_count_;
}

// Reads the token after the current one, for the notes, unless the file has ended.
void FileParser::peek_unless_at_end() {
  if (!at(0)) peek();
}

// Reports a syntax error at the current token: `expected` was expected. The notes are those of
// the `slips` the token matches and those of the common slips around it (`expression`: an
// expression was expected). A lexical error token is reported as such instead.
void FileParser::syntax_error(const std::string& expected, Slips slips, bool expression,
                              bool after_previous) {
  if (at(ERROR)) return lexical_error();
  peek_unless_at_end();
  std::vector<std::string> notes;
  for (const Slip& slip : slips) {
    if (!slip_matches(slip, *current_)) continue;
    notes.push_back(slip.note);
    if (slip.text != nullptr) after_previous = false;  // a misused word: the report points at it
  }
  Diagnostic d = diagnostic_at(report_place(after_previous), "syntax error",
                               "expected " + expected + ", found " + token_in_words(*current_));
  d.notes = notes;
  ErrorTokens tokens{*two_back_, *previous_, *current_, has_next_ ? *next_ : *current_};
  std::vector<std::string> common = slip_notes(tokens, expression);
  d.notes.insert(d.notes.end(), common.begin(), common.end());
  bool arrow = is_arrow(tokens);  // "->": the report covers the '>' too
  if (arrow) d.length = 2;
  emit(d);
  current_->reported = true;
  if (arrow) cover(2);
}

// Where a syntax error is reported: at the current token or, `after_previous`, when that token
// stands on a later line than the token before it, right after that token, on its line.
TokenPlace FileParser::report_place(bool after_previous) const {
  const TokenPlace& before = previous_->place;
  bool on_later_line = current_->place.line > before.line;
  if (!after_previous || !on_later_line || before.length < 0) return current_->place;
  TokenPlace after = before;
  after.column += before.length;
  after.length = 1;
  return after;
}

// Reports the lexical error token at hand, once: where its string, comment or character begins.
void FileParser::lexical_error() {
  if (current_->reported) return;
  peek_unless_at_end();
  ErrorTokens tokens{*two_back_, *previous_, *current_, has_next_ ? *next_ : *current_};
  Diagnostic d = diagnostic_at(current_->place, "error", "");
  LexicalError error = parser::lexical_error(tokens, d.source);
  d.message = error.message;
  d.length = error.length;
  d.notes = error.notes;
  emit(d);
  current_->reported = true;
  cover(error.length);
}

// Records that the last report covers `length` bytes from the current token on: invalid
// characters among them are not reported again.
void FileParser::cover(long long length) {
  covered_ = current_->place;
  covered_.length = length;
  if (has_next_ && covered_by_report(*next_)) next_->reported = true;
}

// Whether `token` is an invalid character within the bytes of the last lexical error's report.
bool FileParser::covered_by_report(const Token& token) const {
  if (token.code != ERROR || token.value.error_msg != nullptr) return false;
  return token.place.line == covered_.line && token.place.column > covered_.column &&
         token.place.column < covered_.column + covered_.length;
}

// Enters one more level of expression nesting; reports and returns false beyond the limit.
bool FileParser::nest() {
  if (++nesting_ <= max_nesting_depth) return true;
  emit(diagnostic_at(current_->place, "error",
                     "nesting too deep: expressions nest at most " +
                         std::to_string(max_nesting_depth) + " levels deep"));
  return false;
}

// Skips the current token while recovering. A lexical error is still reported, once.
void FileParser::skip_token() {
  if (at(ERROR)) lexical_error();
  advance();
}

// Skips the rest of a broken feature: through the ';' that ends it (the first one outside the
// braces opened since the feature began), or up to the '}' that closes the class, a CLASS or
// the end of the file.
void FileParser::skip_feature(int base_depth) {
  for (;;) {
    if (at(0) || at(CLASS)) return;
    bool outside_braces = brace_depth_ <= base_depth;
    if (outside_braces && at('}')) return;
    if (outside_braces && at(';')) return advance();
    skip_token();
  }
}

// Skips the rest of a broken class: through the ';' that follows it outside its braces, or up
// to the next CLASS or the end of the file.
void FileParser::skip_class(int base_depth) {
  for (;;) {
    if (at(0) || at(CLASS)) return;
    if (at(';') && brace_depth_ <= base_depth) return advance();
    skip_token();
  }
}

// ---------------------------------------------------------------------------------------------
// Classes and features

// file ::= class ';' { class ';' }
// Returns the classes parsed without error, in source order.
std::vector<Class_> FileParser::parse_file() {
  lex(*current_);
  std::vector<Class_> classes;
  do {
    int base_depth = brace_depth_;
    Class_ c = parse_class();
    if (c != nullptr &&
        expect_after(';', "';' after the class", {{CLASS, nullptr, "every class ends with ';'"}}))
      classes.push_back(c);
    else
      skip_class(base_depth);
  } while (!at(0));
  return classes;
}

// class ::= CLASS TYPEID [ INHERITS TYPEID ] '{' { feature ';' } '}'
Class_ FileParser::parse_class() {
  int line = current_->line;
  Spot first = here();
  if (!expect(CLASS, "a class")) return nullptr;
  Spot name_spot = here();
  Symbol name = expect_type("a type name after 'class'");
  if (name == nullptr) return nullptr;
  Symbol parent = nullptr;
  Spot parent_spot;
  if (accept(INHERITS)) {
    parent_spot = here();
    parent = expect_type("a type name after 'inherits'");
    if (parent == nullptr) return nullptr;
  }
  if (!expect('{', "'{' to open the class",
              {{OBJECTID, "extends", "a class names its parent with 'inherits'"}}))
    return nullptr;
  Features features = parse_features();
  if (features == nullptr || !expect('}', "'}' to close the class")) return nullptr;
  if (parent == nullptr) parent = idtable.add_string("Object");
  Symbol filename = stringtable.add_string(filename_);
  set_line(line);
  return placed(class_(name, parent, features, filename), first, name_spot, parent_spot);
}

// The features of a class body, up to its closing '}': { feature ';' }. A broken feature is
// skipped; returns nullptr when the class cannot be closed (the error has been reported).
Features FileParser::parse_features() {
  Gathered<Feature> features(pending_);
  while (!at('}')) {
    int base_depth = brace_depth_;
    nesting_ = 0;
    bool is_method = at(OBJECTID) && peek() == '(';
    Feature f = parse_feature();
    if (f != nullptr && expect_feature_end(is_method)) {
      features.add(f);
      continue;
    }
    skip_feature(base_depth);
    if (at(0) || at(CLASS)) return nullptr;
  }
  return features.list();
}

// Whether the token before the one found is the name 'return', whose own note says it all.
bool FileParser::after_return() const { return is_name(*previous_, "return"); }

// Whether the token found starts another expression where one stands: a ';' with an expression
// after it, or a name (the start of a call).
bool FileParser::another_expression_follows() {
  if (at(';')) return peek() != 0 && begins_expression(next_->code);
  return at(OBJECTID);
}

// The slip of several expressions where one stands. After a '}' the token found more likely
// follows a block whose closing brace is missing, and after 'return' the note on 'return' fits.
bool FileParser::several_expressions() {
  return another_expression_follows() && previous_->code != '}' && !after_return();
}

// Consumes the keyword `code` that closes an 'if' or a 'while' begun on `line`, or else reports
// it missing, right after the branch or body before it. The note is the one that fits: several
// expressions where one stands, or the closing keyword missing, shown in the whole `form` of the
// construct. Where the innermost '{' open is a block's, the token found more likely ends the
// block's expression than it begins a second expression of the branch.
bool FileParser::expect_closer(int code, const char* expected, int line, const char* form) {
  if (accept(code)) return true;
  bool several = several_expressions() && !in_block_;
  const char* opener = code == FI ? "if" : "while";
  const char* closer = code == FI ? "fi" : "pool";
  std::string missing = "the '" + std::string(opener) + "' that begins on line " +
                        std::to_string(line) + " needs its '" + closer + "': '" + form + "'";
  syntax_error(expected, {when(several, one_expression), when(!several, missing.c_str())}, false,
               true);
  return false;
}

// The ';' after a method or an attribute. A name followed by '(' or ':' begins the next feature.
bool FileParser::expect_feature_end(bool is_method) {
  if (accept(';')) return true;
  bool next_feature = at(OBJECTID) && (peek() == '(' || peek() == ':');
  Slip next_feature_slip = when(next_feature, every_feature_ends);
  if (is_method)
    return expect_after(';', "';' after the method",
                        {{'}', nullptr, last_semicolon_too}, next_feature_slip});
  return expect_after(';', "';' after the attribute",
                      {{'}', nullptr, last_semicolon_too}, {'=', nullptr, initial_value},
                       next_feature_slip});
}

// feature ::= method | attribute
Feature FileParser::parse_feature() {
  if (!at(OBJECTID)) {
    const char* note = at(TYPEID) && peek() == OBJECTID
                           ? declaration
                           : "names of methods and attributes begin with a lower-case letter";
    syntax_error("a feature, or '}' to close the class", {{TYPEID, nullptr, note}});
    return nullptr;
  }
  return peek() == '(' ? parse_method() : parse_attribute();
}

// method ::= OBJECTID '(' [ formal { ',' formal } ] ')' ':' TYPEID '{' expr '}'
Feature FileParser::parse_method() {
  int line = current_->line;
  Spot first = here();
  Symbol name = take_symbol();
  if (!expect('(', "'(' after the method's name")) return nullptr;
  Formals formals = parse_formals();
  if (formals == nullptr || !expect(')', "',' or ')' after the parameter")) return nullptr;
  const char* typed = "a method's type follows its parameters, as in 'f() : Int { 1 }'";
  if (!expect(':', "':' and the method's type after its parameters", {{'{', nullptr, typed}}))
    return nullptr;
  Spot type_spot = here();
  Symbol return_type = expect_type("a type name after ':'");
  if (return_type == nullptr || !expect('{', "'{' to open the method's body")) return nullptr;
  FlagScope in_body(in_block_, false);
  Expression body = parse_expr();
  if (body == nullptr || !expect_body_end()) return nullptr;
  set_line(line);
  return placed(method(name, formals, return_type, body), first, first, type_spot);
}

// attribute ::= OBJECTID ':' TYPEID [ ASSIGN expr ]
Feature FileParser::parse_attribute() {
  int line = current_->line;
  Spot first = here();
  Symbol name = take_symbol();
  if (!expect(':', "':' or '(' after the feature's name", {{TYPEID, nullptr, declaration}}))
    return nullptr;
  Spot type_spot = here();
  Symbol type = expect_type("a type name after ':'");
  if (type == nullptr) return nullptr;
  Expression init = parse_initializer(line);
  if (init == nullptr) return nullptr;
  set_line(line);
  return placed(attr(name, type, init), first, first, type_spot);
}

// formals ::= [ formal { ',' formal } ], up to the ')' that follows them.
Formals FileParser::parse_formals() {
  if (at(')')) return nil_Formals();
  Gathered<Formal> formals(pending_);
  do {
    Formal f = parse_formal();
    if (f == nullptr) return nullptr;
    formals.add(f);
  } while (accept(','));
  return formals.list();
}

// formal ::= OBJECTID ':' TYPEID
Formal FileParser::parse_formal() {
  int line = current_->line;
  Spot first = here();
  Symbol name = expect_name("a parameter's name");
  if (name == nullptr ||
      !expect(':', "':' after the parameter's name", {{TYPEID, nullptr, declaration}}))
    return nullptr;
  Spot type_spot = here();
  Symbol type = expect_type("a type name after ':'");
  if (type == nullptr) return nullptr;
  set_line(line);
  return placed(formal(name, type), first, first, type_spot);
}

// initializer ::= [ ASSIGN expr ]
// Without one, the absent expression, at the line of the construct that holds it.
Expression FileParser::parse_initializer(int line) {
  if (accept(ASSIGN)) return parse_expr();
  set_line(line);
  return no_expr();
}

// ---------------------------------------------------------------------------------------------
// Expressions, lowest precedence first. Assignment (level 9), 'not' (level 8) and 'let' stand
// where a primary may and extend as far to the right as they can, so they are primaries here.

// expr ::= comparison
Expression FileParser::parse_expr() {
  if (!nest()) return nullptr;
  Expression e = parse_comparison();
  unnest(1);
  return e;
}

// comparison ::= sum [ ( '<' | LE | '=' ) sum ]                     level 7, non-associative
Expression FileParser::parse_comparison() {
  int line = current_->line;
  Expression left = parse_sum();
  if (left == nullptr || !is_comparison(current_->code)) return left;
  int op = current_->code;
  Spot op_spot = here();
  advance();
  Expression right = parse_sum();
  if (right == nullptr) return nullptr;
  if (is_comparison(current_->code)) {
    const char* chain = "comparisons do not chain; add parentheses, as in '(a = b) = c'";
    syntax_error("the end of the comparison", {{any_token, nullptr, chain}});
    return nullptr;
  }
  set_line(line);
  return placed_from(binary_node(op, left, right), left, op_spot);
}

// operand { operator operand }, building left-associated nodes at the line of the first token.
Expression FileParser::parse_left_associative(Level operand, bool (*is_operator)(int)) {
  int line = current_->line;
  Expression left = (this->*operand)();
  int levels = 0;
  while (left != nullptr && is_operator(current_->code)) {
    int op = current_->code;
    Spot op_spot = here();
    advance();
    if (!nest()) return nullptr;
    ++levels;
    Expression right = (this->*operand)();
    if (right == nullptr) return nullptr;
    set_line(line);
    left = placed_from(binary_node(op, left, right), left, op_spot);
  }
  unnest(levels);
  return left;
}

// sum ::= product { ( '+' | '-' ) product }                         level 6, left-associative
Expression FileParser::parse_sum() {
  return parse_left_associative(&FileParser::parse_product, is_additive);
}

// product ::= unary { ( '*' | '/' ) unary }                         level 5, left-associative
Expression FileParser::parse_product() {
  return parse_left_associative(&FileParser::parse_unary, is_multiplicative);
}

// unary ::= ISVOID unary | '~' unary | postfix                      levels 4 and 3, prefix
// The two prefix operators take the same operands, so they nest in either order.
Expression FileParser::parse_unary() {
  if (!at(ISVOID) && !at('~')) return parse_postfix();
  int line = current_->line;
  Spot first = here();
  int op = current_->code;
  advance();
  if (!nest()) return nullptr;
  Expression operand = parse_unary();
  unnest(1);
  if (operand == nullptr) return nullptr;
  set_line(line);
  return placed(op == '~' ? neg(operand) : isvoid(operand), first, first);
}

// postfix ::= primary { dispatch }                                  levels 2 and 1, left
Expression FileParser::parse_postfix() {
  int line = current_->line;
  Expression receiver = parse_primary();
  int levels = 0;
  while (receiver != nullptr && (at('.') || at('@'))) {
    if (!nest()) return nullptr;
    ++levels;
    receiver = parse_dispatch(receiver, line);
  }
  unnest(levels);
  return receiver;
}

// dispatch ::= [ '@' TYPEID ] '.' OBJECTID arguments
// The call of a method on `receiver`, whose first token is on `line`.
Expression FileParser::parse_dispatch(Expression receiver, int line) {
  Symbol static_type = nullptr;
  Spot type_spot;
  if (accept('@')) {
    type_spot = here();
    static_type = expect_type("a type name after '@'");
    if (static_type == nullptr) return nullptr;
  }
  if (!expect('.', "'.' after the type of a static dispatch")) return nullptr;
  Spot name_spot = here();
  Symbol name = expect_symbol(OBJECTID, "a method's name after '.'",
                              {{TYPEID, nullptr, "method names begin with a lower-case letter"}});
  if (name == nullptr) return nullptr;
  if (!at('(')) {
    std::string call = "a method is called with parentheses, also without arguments: '" +
                       std::string(name->get_string()) + "()'";
    const char* attribute =
        "an attribute is read by its name alone, within its class and subclasses";
    syntax_error("'(' after the method's name",
                 {{any_token, nullptr, call.c_str()}, {any_token, nullptr, attribute}});
    return nullptr;
  }
  Expressions args = parse_arguments();
  if (args == nullptr) return nullptr;
  set_line(line);
  if (static_type != nullptr)
    return placed_from(static_dispatch(receiver, static_type, name, args), receiver, name_spot,
                       type_spot);
  return placed_from(dispatch(receiver, name, args), receiver, name_spot);
}

// arguments ::= '(' [ expr { ',' expr } ] ')'
Expressions FileParser::parse_arguments() {
  if (!expect('(', "'(' after the method's name")) return nullptr;
  if (accept(')')) return nil_Expressions();
  Gathered<Expression> args(pending_);
  do {
    Expression e = parse_expr();
    if (e == nullptr) return nullptr;
    args.add(e);
  } while (accept(','));
  return expect_after(')', "',' or ')' after the argument") ? args.list() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Primaries

// primary ::= assignment | call | OBJECTID | INT_CONST | STR_CONST | BOOL_CONST | if | while
//           | block | let | case | new | not | '(' expr ')'
Expression FileParser::parse_primary() {
  switch (current_->code) {
    case OBJECTID: return parse_name();
    case INT_CONST: case STR_CONST: case BOOL_CONST: return parse_constant();
    case IF: return parse_if();
    case WHILE: return parse_while();
    case '{': return parse_block();
    case LET: return parse_let();
    case CASE: return parse_case();
    case NEW: return parse_new();
    case NOT: return parse_not();
    case '(': return parse_parenthesized();
    default:
      syntax_error("an expression", {}, true);
      return nullptr;
  }
}

// A primary that starts with a name: an assignment, a call without receiver, or the name.
Expression FileParser::parse_name() {
  int next = peek();
  if (next == ASSIGN) return parse_assign();
  if (next == '(') return parse_call();
  set_line(current_->line);
  return placed_token(object(take_symbol()));
}

// assignment ::= OBJECTID ASSIGN expr                               level 9, right-associative
Expression FileParser::parse_assign() {
  int line = current_->line;
  Spot first = here();
  Symbol name = take_symbol();
  advance();
  Expression value = parse_expr();
  if (value == nullptr) return nullptr;
  set_line(line);
  return placed(assign(name, value), first, first);
}

// call ::= OBJECTID arguments
// A call without receiver is a dispatch to self, the receiver taking the line of the name.
Expression FileParser::parse_call() {
  int line = current_->line;
  Spot first = here();
  Symbol name = take_symbol();
  Expressions args = parse_arguments();
  if (args == nullptr) return nullptr;
  set_line(line);
  Expression self = object(idtable.add_string("self"));
  return placed(dispatch(self, name, args), first, first);
}

// constant ::= INT_CONST | STR_CONST | BOOL_CONST
Expression FileParser::parse_constant() {
  const Token& token = *current_;  // kept, as the previous token, by advance()
  advance();
  set_line(token.line);
  return placed_token(constant_node(token));
}

// The node of the constant `token`; an integer constant that no Int holds is reported.
Expression FileParser::constant_node(const Token& token) {
  if (token.code == INT_CONST) {
    if (!fits_in_int(token.value.symbol)) {
      std::string digits = token.value.symbol->get_string();
      oversized.push_back(diagnostic_at(
          token.place, "error",
          "integer constant " + digits + " does not fit in an Int (at most 2147483647)"));
    }
    return int_const(token.value.symbol);
  }
  if (token.code == STR_CONST) return string_const(token.value.symbol);
  return bool_const(token.value.boolean);
}

// if ::= IF expr THEN expr ELSE expr FI
Expression FileParser::parse_if() {
  int line = current_->line;
  Spot first = here();
  advance();
  Expression predicate = parse_expr();
  if (predicate == nullptr || !expect_after(THEN, "'then' after the condition")) return nullptr;
  Expression then_expr = parse_expr();
  if (then_expr == nullptr || !expect_else()) return nullptr;
  bool else_if = at(IF);
  Expression else_expr = parse_expr();
  if (else_expr == nullptr) return nullptr;
  const char* own_fi = "each 'if' ends with its own 'fi', also an 'if' that follows 'else'";
  const char* expected = "'fi' to close the 'if'";
  bool closed = else_if ? expect_after(FI, expected, {{any_token, nullptr, own_fi}})
                        : expect_closer(FI, expected, line, "if a then b else c fi");
  if (!closed) return nullptr;
  set_line(line);
  return placed(cond(predicate, then_expr, else_expr), first);
}

// The 'else' after the 'then' branch of an 'if'.
bool FileParser::expect_else() {
  if (accept(ELSE)) return true;
  const char* no_elif = "there is no 'elif'; write 'else if ... fi', each 'if' with its own 'fi'";
  return expect_after(ELSE, "'else' after the 'then' branch",
                      {{FI, nullptr, "every 'if' has an 'else' branch"},
                       {OBJECTID, "elif", no_elif},
                       when(at(';') && several_expressions(), one_expression)});
}

// while ::= WHILE expr LOOP expr POOL
Expression FileParser::parse_while() {
  int line = current_->line;
  Spot first = here();
  advance();
  Expression predicate = parse_expr();
  if (predicate == nullptr || !expect_after(LOOP, "'loop' after the condition")) return nullptr;
  Expression body = parse_expr();
  if (body == nullptr ||
      !expect_closer(POOL, "'pool' to close the loop", line, "while a loop b pool"))
    return nullptr;
  set_line(line);
  return placed(loop(predicate, body), first);
}

// block ::= '{' expr ';' { expr ';' } '}'
Expression FileParser::parse_block() {
  int line = current_->line;
  Spot first = here();
  advance();
  FlagScope in_block(in_block_, true);
  Gathered<Expression> body(pending_);
  do {
    Expression e = parse_expr();
    if (e == nullptr || !expect_block_semicolon()) return nullptr;
    body.add(e);
  } while (!at('}'));
  advance();
  set_line(line);
  return placed(block(body.list()), first);
}

// The ';' after an expression of a block. Another expression in its place shows it missing,
// unless the expression before it is the name 'return', which has its own note.
bool FileParser::expect_block_semicolon() {
  if (accept(';')) return true;
  const char* last_too = "in a block every expression ends with ';', the last one too";
  bool missing = begins_expression(current_->code) && !after_return();
  return expect_after(';', "';' after the expression",
                      {{'}', nullptr, last_too}, when(missing, every_expression_ends)});
}

// The '}' after a method's body. A ';' before it, or another expression, shows the slip of
// several expressions where one stands.
bool FileParser::expect_body_end() {
  if (accept('}')) return true;
  bool semicolon_alone = at(';') && peek() == '}';
  syntax_error("'}' to close the method's body",
               {when(several_expressions(), one_expression),
                when(semicolon_alone, body_without_semicolon)},
               false, true);
  return false;
}

// let ::= LET binding { ',' binding } IN expr
Expression FileParser::parse_let() {
  int line = current_->line;
  Spot first = here();
  advance();
  return parse_let_binding(line, first);
}

// binding ::= OBJECTID ':' TYPEID [ ASSIGN expr ]
// One let node per binding, at `line`, its first token `first`; each later binding is a let
// node, at the line of its name, that is the body of the one before. The last one's body extends
// as far as it can.
Expression FileParser::parse_let_binding(int line, const Spot& first) {
  Spot name_spot = here();
  Symbol name = expect_name("a variable's name");
  if (name == nullptr ||
      !expect(':', "':' after the variable's name", {{TYPEID, nullptr, declaration}}))
    return nullptr;
  Spot type_spot = here();
  Symbol type = expect_type("a type name after ':'");
  if (type == nullptr) return nullptr;
  Expression init = parse_initializer(line);
  if (init == nullptr) return nullptr;
  Expression body = nullptr;
  if (accept(',')) {
    if (!nest()) return nullptr;
    body = parse_let_binding(current_->line, here());
    unnest(1);
  } else if (expect_after(IN, "'in' or ',' after the variable", {{'=', nullptr, initial_value}})) {
    body = parse_expr();
  }
  if (body == nullptr) return nullptr;
  set_line(line);
  return placed(let(name, type, init, body), first, name_spot, type_spot);
}

// case ::= CASE expr OF branch ';' { branch ';' } ESAC
Expression FileParser::parse_case() {
  int line = current_->line;
  Spot first = here();
  advance();
  Expression subject = parse_expr();
  if (subject == nullptr || !expect_after(OF, "'of' after the expression of the 'case'"))
    return nullptr;
  Gathered<Case> branches(pending_);
  do {
    Case b = parse_branch();
    const char* last_too = "every branch ends with ';', the last one too";
    if (b == nullptr || !expect_after(';', "';' after the branch", {{ESAC, nullptr, last_too}}))
      return nullptr;
    branches.add(b);
  } while (!at(ESAC));
  advance();
  set_line(line);
  return placed(typcase(subject, branches.list()), first);
}

// branch ::= OBJECTID ':' TYPEID DARROW expr
Case FileParser::parse_branch() {
  int line = current_->line;
  Spot first = here();
  if (at(ESAC)) {
    syntax_error("a branch 'name : Type => expression'",
                 {{ESAC, nullptr, "a 'case' has at least one branch"}});
    return nullptr;
  }
  Symbol name = expect_name("a branch 'name : Type => expression'");
  if (name == nullptr ||
      !expect(':', "':' after the branch's name", {{TYPEID, nullptr, declaration}}))
    return nullptr;
  Spot type_spot = here();
  Symbol type = expect_type("a type name after ':'");
  const char* arrow = "a branch is written 'name : Type => expression'";
  if (type == nullptr || !expect(DARROW, "'=>' after the branch's type", {{'-', nullptr, arrow}}))
    return nullptr;
  Expression body = parse_expr();
  if (body == nullptr) return nullptr;
  set_line(line);
  return placed(branch(name, type, body), first, first, type_spot);
}

// new ::= NEW TYPEID
Expression FileParser::parse_new() {
  int line = current_->line;
  Spot first = here();
  advance();
  Spot type_spot = here();
  Symbol type = expect_type("a type name after 'new'");
  if (type == nullptr) return nullptr;
  set_line(line);
  return placed(new_(type), first, Spot{}, type_spot);
}

// not ::= NOT expr                                                  level 8, prefix
Expression FileParser::parse_not() {
  int line = current_->line;
  Spot first = here();
  advance();
  Expression operand = parse_expr();
  if (operand == nullptr) return nullptr;
  set_line(line);
  return placed(comp(operand), first, first);
}

// parenthesized ::= '(' expr ')'
// Parentheses build no node: the result is the inner expression itself.
Expression FileParser::parse_parenthesized() {
  advance();
  Expression inner = parse_expr();
  if (inner == nullptr || !expect_after(')', "')' to close '('")) return nullptr;
  return inner;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The program

const std::vector<Diagnostic>& oversized_constants() { return oversized; }

int ProgramParser::parse_file(const char* filename, std::ostream& errors) {
  reset_scanner();
  curr_lineno = 1;
  FileParser parser(filename, fin != nullptr ? fileno(fin) : -1, errors, places_);
  for (Class_ c : parser.parse_file()) {
    if (classes_.empty()) first_line_ = c->get_line_number();
    classes_.push_back(c);
  }
  error_count_ += parser.error_count();
  return parser.error_count();
}

Program ProgramParser::program() {
  if (classes_.empty() || error_count_ > 0) return nullptr;
  curr_lineno = first_line_;
  return ::program(make_list<Class_>(classes_.begin(), static_cast<int>(classes_.size())));
}

}  // namespace vorn::parser
