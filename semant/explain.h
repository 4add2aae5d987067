// The analyzer's reports explained. A report keeps its one line, "{file}:{line}: {message}",
// exactly as the analyzer writes it; when explanations are asked for (vornc --run and --exe),
// each report is followed by what a student needs to act on it: the source line with a caret
// under the part the report is about, and notes ("did you mean 'count'?", the class that does
// not inherit IO, the declared and the found type side by side, the signature of the method
// called, where a follow-on report's Object comes from).
//
// This module alone computes the explanations, as structured records (place, message, notes)
// handed to a sink: vornc's sink writes them under the reports, through the formatter of every
// compile-time report (parser/diagnostics.h); another client, such as a language server, may
// collect them instead. The type rules call the explain_ functions right after their reports;
// those do nothing unless a sink is set, so the analysis that explains nothing is the same as
// ever. What is visible at a report (variables, methods, classes) is read from the tree and the
// class nodes, and from the public interface of the environment.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "semant/semant.h"
#include "tree/source_places.h"

namespace vorn::semant {

// One report and its explanation: the report's place and message as its line gives them, the
// part of the source it is about, and the notes.
struct Explanation {
  std::string file;  // empty for the one report without a place ("Class Main is not defined.")
  int line = 0;
  std::string message;
  tree::Spot caret;  // unknown when the source cannot be shown
  std::vector<std::string> notes;
};

// Receives the explanation of each report, right after the report's line was written.
class ExplanationSink {
 public:
  virtual ~ExplanationSink() = default;
  virtual void take(const Explanation& explanation) = 0;
};

// Writes each explanation under its report, as a syntax error's are written: the source line, a
// caret line under the part the report is about, then a "note: " line per note. The source line
// is read again from the report's file.
class ExplanationPrinter : public ExplanationSink {
 public:
  explicit ExplanationPrinter(std::ostream& out) : out_(out) {}
  void take(const Explanation& explanation) override;

 private:
  // The offset in `file` of the first byte of `line`, or -1 when the file cannot be read.
  long long line_offset(const std::string& file, int line);

  std::ostream& out_;
  std::map<std::string, std::vector<long long>> line_starts_;  // per file read so far
};

// Has every analysis that starts from now on explain its reports to `sink`, finding the places
// of nodes in `places` (filled by the parser); nullptr for `sink` stops it.
void explain_reports_to(ExplanationSink* sink, const tree::SourcePlaces* places);

// The sink that explain_reports_to set; nullptr while no explanations are wanted.
extern ExplanationSink* explanation_sink;

// While it lives, the analysis explains its reports, when a sink is set: the report lines written
// to the standard error stream are read back as they pass, for the explanations' messages. When
// none is set it does nothing, and no code of this module runs.
class ExplainingAnalysis {
 public:
  ExplainingAnalysis() : began_(explanation_sink != nullptr) {
    if (began_) begin();
  }
  ~ExplainingAnalysis() {
    if (began_) end();
  }
  ExplainingAnalysis(const ExplainingAnalysis&) = delete;
  ExplainingAnalysis& operator=(const ExplainingAnalysis&) = delete;

 private:
  void begin();
  void end();

  bool began_;
};

// The part of a node that a report's caret marks: the whole node, the name it declares, assigns
// or calls (or its operator), or the type it names (tree/source_places.h).
enum class Part { whole, name, type };

// What a node inside a method or an attribute sees beside its class's attributes: the feature,
// and the variables of the let and case bindings around it, outermost first.
struct Scope {
  Feature feature = nullptr;
  std::vector<std::pair<Symbol, Symbol>> locals;  // name and declared type
};

// Gives the scope of the node being checked; called only when a report is explained, so that
// a rule that passes it does no work for it otherwise.
using ScopeSource = Scope (*)();

// ---- Reports about classes, made by the class table at the class node `nd`.

[[gnu::cold]] void explain_class_defined_twice(InheritanceNode* nd, InheritanceNode* earlier);
[[gnu::cold]] void explain_basic_class_redefined(InheritanceNode* nd);
[[gnu::cold]] void explain_undefined_parent(ClassTable* table, InheritanceNode* nd);
[[gnu::cold]] void explain_forbidden_parent(InheritanceNode* nd);
[[gnu::cold]] void explain_inheritance_cycle(ClassTable* table, InheritanceNode* nd);
[[gnu::cold]] void explain_no_main_class(ClassTable* table);
[[gnu::cold]] void explain_no_main_method(InheritanceNode* nd);
[[gnu::cold]] void explain_main_with_arguments(InheritanceNode* nd);

// ---- Reports about features and expressions, made in the environment of their class.

// A report at `node` whose caret marks `part` of it, and nothing more to say.
[[gnu::cold]] void explain_place(Environment* env, tree_node* node, Part part);
// A name `type` that is no class, named by `part` of `node`.
[[gnu::cold]] void explain_undefined_type(Environment* env, tree_node* node, Part part,
                                          Symbol type);
[[gnu::cold]] void explain_method_defined_twice(Environment* env, method_class* method);
// A redefinition of the inherited `old` that changes its signature; the caret marks `part` of
// `at` (the method or one of its formals).
[[gnu::cold]] void explain_redefinition(Environment* env, method_class* old, tree_node* at,
                                        Part part);
[[gnu::cold]] void explain_attribute_defined_twice(Environment* env, attr_class* attribute);
[[gnu::cold]] void explain_inherited_attribute(Environment* env, attr_class* attribute);
// A value `value` of type `found` where `declared` was wanted, reported at `node`.
[[gnu::cold]] void explain_conformance(Environment* env, tree_node* node, Expression value,
                                       Symbol declared, Symbol found);
// A method body `body` whose type does not conform to the method's return type.
[[gnu::cold]] void explain_return_type(Environment* env, method_class* method, Expression body);

[[gnu::cold]] void explain_undeclared_identifier(Environment* env, object_class* node,
                                                 ScopeSource scope);
[[gnu::cold]] void explain_undeclared_assignment(Environment* env, assign_class* node,
                                                 ScopeSource scope);
[[gnu::cold]] void explain_new_undefined(Environment* env, new__class* node);
// A call of `name` on a receiver of class `cls` that finds no method; `static_type` is the class
// named after '@', if any.
[[gnu::cold]] void explain_undefined_method(Environment* env, Expression call, Expression receiver,
                                            InheritanceNode* cls, Symbol name, Symbol static_type,
                                            ScopeSource scope);
[[gnu::cold]] void explain_dispatch_on_undefined(Environment* env, Expression call,
                                                 Expression receiver, Symbol receiver_type);
// A static dispatch whose class after '@' (`part` of the call) fails: undefined, SELF_TYPE or
// not an ancestor of the receiver's type.
[[gnu::cold]] void explain_static_type(Environment* env, Expression call, Expression receiver,
                                       Part part, Symbol type_name);
// A call of `method` (found in class `cls`) with the wrong number of `actuals`.
[[gnu::cold]] void explain_argument_count(Environment* env, Expression call, InheritanceNode* cls,
                                          method_class* method, size_t actuals);
// Argument `index` of a call of `method` (found in class `cls`), of the wrong type.
[[gnu::cold]] void explain_argument_type(Environment* env, Expression call, InheritanceNode* cls,
                                         method_class* method, size_t index, Expression actual);
[[gnu::cold]] void explain_int_operands(Environment* env, Expression node, Expression left,
                                        Expression right, const char* op);
[[gnu::cold]] void explain_basic_comparison(Environment* env, Expression node, Expression left,
                                            Expression right);
// The operand of '~' or 'not' (`op`), which wants `wanted`.
[[gnu::cold]] void explain_operand(Environment* env, Expression node, Expression operand,
                                   const char* op, Symbol wanted);
// The condition of an 'if' or a 'while' (`construct`), not a Bool.
[[gnu::cold]] void explain_condition(Environment* env, Expression node, Expression predicate,
                                     const char* construct);
[[gnu::cold]] void explain_duplicate_branch(Environment* env, Case branch, Case earlier);

}  // namespace vorn::semant
