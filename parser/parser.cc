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
#include "parser/parser.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "lexer/vorn-lex.h"

namespace {

struct Token {
  int code = 0;           // the token code; 0 at the end of the file
  YYSTYPE value{};        // the scanner's value for it
  int line = 1;           // its line, as the token listing shows it
  bool reported = false;  // an error has been reported at this token
};

// The token as its listing line writes it, without the line number: "OBJECTID x", "';'".
std::string token_text(const Token& token) {
  std::ostringstream line;
  dump_vorn_token(line, token.line, token.code, token.value);
  std::string text = line.str();
  size_t name = text.find(' ') + 1;
  return text.substr(name, text.size() - name - 1);
}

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

// Lists grow in the fixed shape: the first element alone, each later one appended as a
// one-element list.
Features extend(Features list, Feature f) {
  return list == nullptr ? single_Features(f) : append_Features(list, single_Features(f));
}
Formals extend(Formals list, Formal f) {
  return list == nullptr ? single_Formals(f) : append_Formals(list, single_Formals(f));
}
Expressions extend(Expressions list, Expression e) {
  return list == nullptr ? single_Expressions(e) : append_Expressions(list, single_Expressions(e));
}
Cases extend(Cases list, Case c) {
  return list == nullptr ? single_Cases(c) : append_Cases(list, single_Cases(c));
}

// Whether the decimal digits of an integer constant, leading zeros aside, stand for at most
// 2147483647.
bool fits_in_int(Symbol digits) {
  const char* text = digits->get_string();
  int length = digits->get_len();
  while (length > 1 && *text == '0') ++text, --length;
  return length < 10 || (length == 10 && std::strncmp(text, "2147483647", 10) <= 0);
}

std::vector<OversizedConstant> oversized;

class FileParser {
 public:
  FileParser(const char* filename, std::ostream& errors) : filename_(filename), errors_(errors) {}

  std::vector<Class_> parse_file();
  int error_count() const { return error_count_; }

 private:
  using Level = Expression (FileParser::*)();

  // Tokens.
  Token lex();
  void advance();
  int peek();
  bool at(int code) const { return current_.code == code; }
  bool accept(int code);
  bool expect(int code);
  Symbol expect_symbol(int code);
  Symbol take_symbol();
  void set_line(int line) { curr_lineno = line; }

  // Errors and recovery.
  void report(int line, const std::string& message);
  void syntax_error();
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
  Expression parse_if();
  Expression parse_while();
  Expression parse_block();
  Expression parse_let();
  Expression parse_let_binding(int line);
  Expression parse_case();
  Case parse_branch();
  Expression parse_new();
  Expression parse_not();
  Expression parse_parenthesized();

  const char* filename_;
  std::ostream& errors_;
  Token current_;
  Token next_;
  bool has_next_ = false;
  int scanner_line_ = 1;  // the scanner's own curr_lineno, kept while nodes are built
  int brace_depth_ = 0;   // '{' minus '}' consumed so far
  int nesting_ = 0;       // expression nesting within the current feature
  int error_count_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Tokens

// The next token from the scanner, with the scanner's line count restored around the call.
Token FileParser::lex() {
  curr_lineno = scanner_line_;
  Token token;
  token.code = vorn_yylex();
  token.value = vorn_yylval;
  scanner_line_ = curr_lineno;
  token.line = scanner_line_;
  return token;
}

// Consumes the current token; the end of the file is never consumed.
void FileParser::advance() {
  if (at(0)) return;
  if (at('{')) ++brace_depth_;
  if (at('}')) --brace_depth_;
  if (has_next_) {
    current_ = next_;
    has_next_ = false;
  } else {
    current_ = lex();
  }
}

// The code of the token after the current one.
int FileParser::peek() {
  if (!has_next_) {
    next_ = lex();
    has_next_ = true;
  }
  return next_.code;
}

// Consumes the current token when it is `code`.
bool FileParser::accept(int code) {
  if (!at(code)) return false;
  advance();
  return true;
}

// Consumes the current token when it is `code`, otherwise reports a syntax error at it.
bool FileParser::expect(int code) {
  if (accept(code)) return true;
  syntax_error();
  return false;
}

// Consumes a TYPEID or OBJECTID and returns its symbol; nullptr after a syntax error.
Symbol FileParser::expect_symbol(int code) {
  Symbol symbol = current_.value.symbol;
  return expect(code) ? symbol : nullptr;
}

// Consumes the current token, known to carry a symbol, and returns the symbol.
Symbol FileParser::take_symbol() {
  Symbol symbol = current_.value.symbol;
  advance();
  return symbol;
}

// ---------------------------------------------------------------------------------------------
// Errors and recovery

void FileParser::report(int line, const std::string& message) {
  errors_ << filename_ << ':' << line << ": " << message << '\n';
  ++error_count_;
}

void FileParser::syntax_error() {
  report(current_.line, "syntax error at or near " + token_text(current_));
  current_.reported = true;
}

// Enters one more level of expression nesting; reports and returns false beyond the limit.
bool FileParser::nest() {
  if (++nesting_ <= max_nesting_depth) return true;
  report(current_.line, "nesting too deep");
  return false;
}

// Skips the current token while recovering. A lexical error is still reported, once.
void FileParser::skip_token() {
  if (at(ERROR) && !current_.reported) syntax_error();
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
  current_ = lex();
  std::vector<Class_> classes;
  do {
    int base_depth = brace_depth_;
    Class_ c = parse_class();
    if (c != nullptr && expect(';'))
      classes.push_back(c);
    else
      skip_class(base_depth);
  } while (!at(0));
  return classes;
}

// class ::= CLASS TYPEID [ INHERITS TYPEID ] '{' { feature ';' } '}'
Class_ FileParser::parse_class() {
  int line = current_.line;
  if (!expect(CLASS)) return nullptr;
  Symbol name = expect_symbol(TYPEID);
  if (name == nullptr) return nullptr;
  Symbol parent = nullptr;
  if (accept(INHERITS) && (parent = expect_symbol(TYPEID)) == nullptr) return nullptr;
  if (!expect('{')) return nullptr;
  Features features = parse_features();
  if (features == nullptr || !expect('}')) return nullptr;
  if (parent == nullptr) parent = idtable.add_string("Object");
  Symbol filename = stringtable.add_string(filename_);
  set_line(line);
  return class_(name, parent, features, filename);
}

// The features of a class body, up to its closing '}': { feature ';' }. A broken feature is
// skipped; returns nullptr when the class cannot be closed (the error has been reported).
Features FileParser::parse_features() {
  Features features = nullptr;
  while (!at('}')) {
    int base_depth = brace_depth_;
    nesting_ = 0;
    Feature f = parse_feature();
    if (f != nullptr && expect(';')) {
      features = extend(features, f);
      continue;
    }
    skip_feature(base_depth);
    if (at(0) || at(CLASS)) return nullptr;
  }
  return features != nullptr ? features : nil_Features();
}

// feature ::= method | attribute
Feature FileParser::parse_feature() {
  if (!at(OBJECTID)) {
    syntax_error();
    return nullptr;
  }
  return peek() == '(' ? parse_method() : parse_attribute();
}

// method ::= OBJECTID '(' [ formal { ',' formal } ] ')' ':' TYPEID '{' expr '}'
Feature FileParser::parse_method() {
  int line = current_.line;
  Symbol name = take_symbol();
  if (!expect('(')) return nullptr;
  Formals formals = parse_formals();
  if (formals == nullptr || !expect(')') || !expect(':')) return nullptr;
  Symbol return_type = expect_symbol(TYPEID);
  if (return_type == nullptr || !expect('{')) return nullptr;
  Expression body = parse_expr();
  if (body == nullptr || !expect('}')) return nullptr;
  set_line(line);
  return method(name, formals, return_type, body);
}

// attribute ::= OBJECTID ':' TYPEID [ ASSIGN expr ]
Feature FileParser::parse_attribute() {
  int line = current_.line;
  Symbol name = take_symbol();
  if (!expect(':')) return nullptr;
  Symbol type = expect_symbol(TYPEID);
  if (type == nullptr) return nullptr;
  Expression init = parse_initializer(line);
  if (init == nullptr) return nullptr;
  set_line(line);
  return attr(name, type, init);
}

// formals ::= [ formal { ',' formal } ], up to the ')' that follows them.
Formals FileParser::parse_formals() {
  if (at(')')) return nil_Formals();
  Formals formals = nullptr;
  do {
    Formal f = parse_formal();
    if (f == nullptr) return nullptr;
    formals = extend(formals, f);
  } while (accept(','));
  return formals;
}

// formal ::= OBJECTID ':' TYPEID
Formal FileParser::parse_formal() {
  int line = current_.line;
  Symbol name = expect_symbol(OBJECTID);
  if (name == nullptr || !expect(':')) return nullptr;
  Symbol type = expect_symbol(TYPEID);
  if (type == nullptr) return nullptr;
  set_line(line);
  return formal(name, type);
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
  int line = current_.line;
  Expression left = parse_sum();
  if (left == nullptr || !is_comparison(current_.code)) return left;
  int op = current_.code;
  advance();
  Expression right = parse_sum();
  if (right == nullptr) return nullptr;
  if (is_comparison(current_.code)) {
    syntax_error();
    return nullptr;
  }
  set_line(line);
  return binary_node(op, left, right);
}

// operand { operator operand }, building left-associated nodes at the line of the first token.
Expression FileParser::parse_left_associative(Level operand, bool (*is_operator)(int)) {
  int line = current_.line;
  Expression left = (this->*operand)();
  int levels = 0;
  while (left != nullptr && is_operator(current_.code)) {
    int op = current_.code;
    advance();
    if (!nest()) return nullptr;
    ++levels;
    Expression right = (this->*operand)();
    if (right == nullptr) return nullptr;
    set_line(line);
    left = binary_node(op, left, right);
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
  int line = current_.line;
  int op = current_.code;
  advance();
  if (!nest()) return nullptr;
  Expression operand = parse_unary();
  unnest(1);
  if (operand == nullptr) return nullptr;
  set_line(line);
  return op == '~' ? neg(operand) : isvoid(operand);
}

// postfix ::= primary { dispatch }                                  levels 2 and 1, left
Expression FileParser::parse_postfix() {
  int line = current_.line;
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
  if (accept('@') && (static_type = expect_symbol(TYPEID)) == nullptr) return nullptr;
  if (!expect('.')) return nullptr;
  Symbol name = expect_symbol(OBJECTID);
  if (name == nullptr) return nullptr;
  Expressions args = parse_arguments();
  if (args == nullptr) return nullptr;
  set_line(line);
  if (static_type != nullptr) return static_dispatch(receiver, static_type, name, args);
  return dispatch(receiver, name, args);
}

// arguments ::= '(' [ expr { ',' expr } ] ')'
Expressions FileParser::parse_arguments() {
  if (!expect('(')) return nullptr;
  if (accept(')')) return nil_Expressions();
  Expressions args = nullptr;
  do {
    Expression e = parse_expr();
    if (e == nullptr) return nullptr;
    args = extend(args, e);
  } while (accept(','));
  return expect(')') ? args : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Primaries

// primary ::= assignment | call | OBJECTID | INT_CONST | STR_CONST | BOOL_CONST | if | while
//           | block | let | case | new | not | '(' expr ')'
Expression FileParser::parse_primary() {
  switch (current_.code) {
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
      syntax_error();
      return nullptr;
  }
}

// A primary that starts with a name: an assignment, a call without receiver, or the name.
Expression FileParser::parse_name() {
  int next = peek();
  if (next == ASSIGN) return parse_assign();
  if (next == '(') return parse_call();
  set_line(current_.line);
  return object(take_symbol());
}

// assignment ::= OBJECTID ASSIGN expr                               level 9, right-associative
Expression FileParser::parse_assign() {
  int line = current_.line;
  Symbol name = take_symbol();
  advance();
  Expression value = parse_expr();
  if (value == nullptr) return nullptr;
  set_line(line);
  return assign(name, value);
}

// call ::= OBJECTID arguments
// A call without receiver is a dispatch to self, the receiver taking the line of the name.
Expression FileParser::parse_call() {
  int line = current_.line;
  Symbol name = take_symbol();
  Expressions args = parse_arguments();
  if (args == nullptr) return nullptr;
  set_line(line);
  Expression self = object(idtable.add_string("self"));
  return dispatch(self, name, args);
}

// constant ::= INT_CONST | STR_CONST | BOOL_CONST
Expression FileParser::parse_constant() {
  Token token = current_;
  advance();
  set_line(token.line);
  if (token.code == INT_CONST) {
    if (!fits_in_int(token.value.symbol)) {
      const char* file = stringtable.add_string(filename_)->get_string();
      oversized.push_back(OversizedConstant{file, token.line, token.value.symbol});
    }
    return int_const(token.value.symbol);
  }
  if (token.code == STR_CONST) return string_const(token.value.symbol);
  return bool_const(token.value.boolean);
}

// if ::= IF expr THEN expr ELSE expr FI
Expression FileParser::parse_if() {
  int line = current_.line;
  advance();
  Expression predicate = parse_expr();
  if (predicate == nullptr || !expect(THEN)) return nullptr;
  Expression then_expr = parse_expr();
  if (then_expr == nullptr || !expect(ELSE)) return nullptr;
  Expression else_expr = parse_expr();
  if (else_expr == nullptr || !expect(FI)) return nullptr;
  set_line(line);
  return cond(predicate, then_expr, else_expr);
}

// while ::= WHILE expr LOOP expr POOL
Expression FileParser::parse_while() {
  int line = current_.line;
  advance();
  Expression predicate = parse_expr();
  if (predicate == nullptr || !expect(LOOP)) return nullptr;
  Expression body = parse_expr();
  if (body == nullptr || !expect(POOL)) return nullptr;
  set_line(line);
  return loop(predicate, body);
}

// block ::= '{' expr ';' { expr ';' } '}'
Expression FileParser::parse_block() {
  int line = current_.line;
  advance();
  Expressions body = nullptr;
  do {
    Expression e = parse_expr();
    if (e == nullptr || !expect(';')) return nullptr;
    body = extend(body, e);
  } while (!at('}'));
  advance();
  set_line(line);
  return block(body);
}

// let ::= LET binding { ',' binding } IN expr
Expression FileParser::parse_let() {
  int line = current_.line;
  advance();
  return parse_let_binding(line);
}

// binding ::= OBJECTID ':' TYPEID [ ASSIGN expr ]
// One let node per binding, at `line`; each later binding is a let node, at the line of its
// name, that is the body of the one before. The last one's body extends as far as it can.
Expression FileParser::parse_let_binding(int line) {
  Symbol name = expect_symbol(OBJECTID);
  if (name == nullptr || !expect(':')) return nullptr;
  Symbol type = expect_symbol(TYPEID);
  if (type == nullptr) return nullptr;
  Expression init = parse_initializer(line);
  if (init == nullptr) return nullptr;
  Expression body = nullptr;
  if (accept(',')) {
    if (!nest()) return nullptr;
    body = parse_let_binding(current_.line);
    unnest(1);
  } else if (expect(IN)) {
    body = parse_expr();
  }
  if (body == nullptr) return nullptr;
  set_line(line);
  return let(name, type, init, body);
}

// case ::= CASE expr OF branch ';' { branch ';' } ESAC
Expression FileParser::parse_case() {
  int line = current_.line;
  advance();
  Expression subject = parse_expr();
  if (subject == nullptr || !expect(OF)) return nullptr;
  Cases branches = nullptr;
  do {
    Case b = parse_branch();
    if (b == nullptr || !expect(';')) return nullptr;
    branches = extend(branches, b);
  } while (!at(ESAC));
  advance();
  set_line(line);
  return typcase(subject, branches);
}

// branch ::= OBJECTID ':' TYPEID DARROW expr
Case FileParser::parse_branch() {
  int line = current_.line;
  Symbol name = expect_symbol(OBJECTID);
  if (name == nullptr || !expect(':')) return nullptr;
  Symbol type = expect_symbol(TYPEID);
  if (type == nullptr || !expect(DARROW)) return nullptr;
  Expression body = parse_expr();
  if (body == nullptr) return nullptr;
  set_line(line);
  return branch(name, type, body);
}

// new ::= NEW TYPEID
Expression FileParser::parse_new() {
  int line = current_.line;
  advance();
  Symbol type = expect_symbol(TYPEID);
  if (type == nullptr) return nullptr;
  set_line(line);
  return new_(type);
}

// not ::= NOT expr                                                  level 8, prefix
Expression FileParser::parse_not() {
  int line = current_.line;
  advance();
  Expression operand = parse_expr();
  if (operand == nullptr) return nullptr;
  set_line(line);
  return comp(operand);
}

// parenthesized ::= '(' expr ')'
// Parentheses build no node: the result is the inner expression itself.
Expression FileParser::parse_parenthesized() {
  advance();
  Expression inner = parse_expr();
  if (inner == nullptr || !expect(')')) return nullptr;
  return inner;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The program

const std::vector<OversizedConstant>& oversized_constants() { return oversized; }

int ProgramParser::parse_file(const char* filename, std::ostream& errors) {
  vorn_lex_reset();
  curr_lineno = 1;
  FileParser parser(filename, errors);
  for (Class_ c : parser.parse_file()) {
    if (classes_ == nullptr) {
      classes_ = single_Classes(c);
      first_line_ = c->get_line_number();
    } else {
      classes_ = append_Classes(classes_, single_Classes(c));
    }
  }
  error_count_ += parser.error_count();
  return parser.error_count();
}

Program ProgramParser::program() {
  if (classes_ == nullptr || error_count_ > 0) return nullptr;
  curr_lineno = first_line_;
  return ::program(classes_);
}
