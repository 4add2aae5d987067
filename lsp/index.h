// The index of one analyzed program, from which the language server answers: every declaration
// (classes, attributes, methods, formals, let and case bindings, and the basic classes' methods),
// every use of a name resolved to its declaration, the static type of every expression by its
// range, the scopes that bind local names, and the program's error reports. A child process
// builds it (lsp/build_index.h) and sends it to the server in a compact form (write_index,
// read_index).
#pragma once

#include <string>
#include <vector>

namespace vorn::lsp {

// A range of a file in the compiler's terms, from 0: lines, and byte offsets within a line, the
// end excluded.
struct Span {
  int line = 0;
  int byte = 0;
  int end_line = 0;
  int end_byte = 0;
};

enum class DeclKind { class_, attribute, method, formal, let, branch };

struct Decl {
  DeclKind kind = DeclKind::class_;
  std::string name;
  std::string type;     // declared type; a method's return type; a class's parent
  std::string owner;    // the class of a feature, formal or binding
  std::string formals;  // a method's formals as written: "n : Int, m : Int"
  int file = -1;        // index in Index::files; -1 for the basic classes
  Span name_span;
  Span whole;
  int family = -1;  // methods: the decl of the topmost method it overrides (or itself)
};

// A name at `span` of file `file` that stands for decl `decl` (its declaration included).
struct Use {
  int file = 0;
  Span span;
  int decl = 0;
};

// An expression at `span` of file `file` and its static type.
struct Typed {
  int file = 0;
  Span span;
  std::string type;
};

// A part of file `file` where the variables `decls` are visible: a method with its formals, a
// let with its binding, a case branch with its own.
struct Scope {
  int file = 0;
  Span span;
  std::vector<int> decls;
};

// One error report: on file `file` (an index; -1 for the program's first file), at `span`.
struct Problem {
  int file = -1;
  Span span;
  std::string message;
};

struct Index {
  std::vector<std::string> files;  // the program's files, as paths
  std::vector<Decl> decls;
  std::vector<Use> uses;
  std::vector<Typed> typed;
  std::vector<Scope> scopes;
  std::vector<Problem> problems;
  bool parsed = false;  // false after a syntax or lexical error: only problems are known

  // The index of `path` in files, or -1.
  int file_of(const std::string& path) const;
  // The decl used or declared at byte place (line, byte) of `file`, or -1.
  int decl_at(int file, int line, int byte) const;
  // The smallest typed expression around (line, byte) of `file`, or nullptr.
  const Typed* typed_at(int file, int line, int byte) const;
  // The uses of decl `decl`; for a method, those of every method of its family.
  std::vector<const Use*> uses_of(int decl) const;
  // The class named `name`, or -1.
  int class_named(const std::string& name) const;
  // The methods of class `name`, inherited ones included, nearest definition of each name first.
  std::vector<int> methods_of(const std::string& name) const;
  // The attributes of class `name`, inherited ones included.
  std::vector<int> attributes_of(const std::string& name) const;
  // The class whose body contains (line, byte) of `file`, or -1.
  int class_at(int file, int line, int byte) const;
  // The variables visible at (line, byte) of `file` beside the attributes: formals and bindings.
  std::vector<int> locals_at(int file, int line, int byte) const;

  // The class `name` and its ancestors, nearest first, each once.
  std::vector<int> lineage(const std::string& name) const;
};

// Hover texts: "fib(n : Int) : Int", "class Node inherits Object", "n : Int".
std::string signature_of(const Decl& decl);

// The index in its compact form, and back; read_index returns false for bytes that are no index.
std::string write_index(const Index& index);
bool read_index(const std::string& text, Index& index);

// Whether (line, byte) lies within `span`, its end included (a cursor right after a name).
bool contains(const Span& span, int line, int byte);

}  // namespace vorn::lsp
