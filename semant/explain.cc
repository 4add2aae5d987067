// The analyzer's reports explained: see explain.h.
#include "semant/explain.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <unordered_map>

#include "driver/utilities.h"
#include "parser/diagnostics.h"
#include "semant/spelling.h"

using vorn::tree::elements_of;

namespace vorn::semant {

namespace {

using parser::LineWindow;
using parser::read_line_window;
using parser::report_details;
using tree::NodePlace;
using tree::SourcePlaces;
using tree::Spot;

// ---------------------------------------------------------------------------------------------
// The session: where explanations go, and the report lines read back as they pass.

// A stream buffer that passes every byte on to `target` at once and keeps the last whole line.
class LineEcho : public std::streambuf {
 public:
  // LineEcho owns nothing: `target` is the buffer it forwards to. It never sets a put area, so
  // each byte written through it reaches overflow or xsputn, and no byte is held back from the
  // target.
  explicit LineEcho(std::streambuf* target) : target_(target) {}
  // end() uses this to give std::cerr back the buffer it had before begin().
  std::streambuf* target() const { return target_; }
  // The most recent line ended by '\n', without the newline. Text written after the last newline
  // is not part of it yet. explanation_at reads this to recover the report that was just printed.
  const std::string& last_line() const { return last_line_; }

 protected:
  // With no put area, each single-character write lands here. An EOF argument is not a character:
  // it is neither kept nor forwarded, and not_eof turns it into a success. Otherwise the result is
  // the target's, so a failing target shows as eof.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    keep(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  // Every byte is recorded into the line before the run is forwarded. The count returned is the
  // target's, while the line has taken all `n` bytes either way.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) keep(s[i]);
    return target_->sputn(s, n);
  }
  // Forwards flushes, so std::flush or std::endl on std::cerr reach the real stream while the echo
  // is installed.
  int sync() override { return target_->pubsync(); }

 private:
  // Collects bytes into line_ until a newline. The newline moves the finished line into
  // last_line_. Example: "a.vorn:3: x\n" leaves last_line_ as "a.vorn:3: x" and line_ empty. A
  // bare "\n" makes last_line_ empty.
  void keep(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    // swap moves the line without copying it. The old last line lands in line_ and is discarded by
    // the clear.
    last_line_.swap(line_);
    line_.clear();
  }

  std::streambuf* target_;
  std::string line_;
  std::string last_line_;
};

// What an analysis that explains its reports keeps while it runs.
struct Running {
  // `reports` is the buffer std::cerr had when the analysis began; the echo forwards every report
  // to it.
  explicit Running(std::streambuf* reports) : echo(reports) {}

  LineEcho echo;  // the standard error stream's buffer meanwhile
  // The expressions whose type stands in for one that an error left unknown, with the note that
  // says so to a report that follows from it.
  std::unordered_map<const tree_node*, std::string> stand_ins;
};

// Only pointers, so that nothing runs for it before main: a compilation that explains nothing
// runs no code of this module.
struct Session {
  // Set by explain_reports_to. While it is nullptr, place_of finds nothing, so every caret is
  // unknown.
  const SourcePlaces* places = nullptr;
  // Allocated by ExplainingAnalysis::begin and deleted by end; every explain_ function reaches it
  // only after explaining() has returned true.
  Running* running = nullptr;  // while an analysis explains its reports
};

// The one session that every explain_ function, explain_reports_to, begin and end share.
Session session;

// Both a sink and a running analysis are needed. Each explain_ function returns at once otherwise,
// which also keeps them from using a null session.running.
bool explaining() { return explanation_sink != nullptr && session.running != nullptr; }

// ---------------------------------------------------------------------------------------------
// Names.

std::string text(Symbol s) {
  // Built from pointer and length, so the text is exactly get_len() bytes and not read up to a
  // terminator.
  return std::string(s->get_string(), static_cast<size_t>(s->get_len()));
}

// A null symbol never counts as the name.
bool is(Symbol s, const char* name) { return s != nullptr && text(s) == name; }

std::string quoted(const std::string& name) { return "'" + name + "'"; }
std::string quoted(Symbol s) { return quoted(text(s)); }

// An empty name or one starting with '_' counts as internal; typed_variables leaves such
// attributes out of what it offers.
bool is_internal(const std::string& name) { return name.empty() || name[0] == '_'; }

std::string did_you_mean(const std::string& name) { return "did you mean " + quoted(name) + "?"; }

// Adds "did you mean ...?" for the candidate that `name` most likely misspells; false when none
// is near.
bool suggest(std::vector<std::string>& notes, const std::string& name,
             const std::vector<std::string>& candidates) {
  // closest_name gives an empty string when no candidate is near enough, which is how "none" is
  // read here.
  std::string near = closest_name(name, candidates);
  if (near.empty()) return false;
  notes.push_back(did_you_mean(near));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Places.

const NodePlace* place_of(tree_node* node) {
  // Class nodes are looked up with find_class and every other node with find. The result is
  // nullptr when no places were given or the node is null.
  if (session.places == nullptr || node == nullptr) return nullptr;
  if (auto* c = dynamic_cast<Class_>(node)) return session.places->find_class(c);
  return session.places->find(node);
}

// From the first token to the end of the last, or to the end of the line when they stand on
// different lines.
Spot span(const Spot& first, const Spot& last) {
  // Keeps the start of `first`. The length reaches to the end of `last` only when both are on one
  // line and both lengths are known. Example: first at column 3, last at column 10 with length 2,
  // same line: 10 + 2 - 3 = 9. Otherwise the length is -1.
  Spot s = first;
  bool one_line = last.line == first.line && first.length >= 0 && last.length >= 0;
  s.length = one_line ? last.column + last.length - first.column : -1;
  return s;
}

// A recorded name or type spot is used when asked for and known. Anything else falls back to the
// whole node, first token to last. A node with no place gives an unknown Spot.
Spot caret_of(tree_node* node, Part part) {
  const NodePlace* p = place_of(node);
  if (p == nullptr) return Spot{};
  if (part == Part::name && p->name.known()) return p->name;
  if (part == Part::type && p->type.known()) return p->type;
  return span(p->first, p->last);
}

// The explanation of the report just written at `node` of a class read from `file`, its caret
// under `part` of the node.
Explanation explanation_at(Symbol file, tree_node* node, Part part) {
  // Must be called right after the report was written to std::cerr with its newline, because the
  // message is taken from the echo's last line.
  Explanation e;
  e.file = text(file);
  e.line = node->get_line_number();
  std::string prefix = e.file + ":" + std::to_string(e.line) + ": ";
  const std::string& line = session.running->echo.last_line();
  bool prefixed = line.compare(0, prefix.size(), prefix) == 0;
  e.message = prefixed ? line.substr(prefix.size()) : line;
  e.caret = caret_of(node, part);
  return e;
}

// The report's file is that of the class being analyzed, not necessarily the file the node came
// from.
Explanation at(Environment* env, tree_node* node, Part part) {
  return explanation_at(env->self_class->get_filename(), node, part);
}

// For class reports, the file is the one the class node itself was read from.
Explanation at_class(InheritanceNode* nd, Part part) {
  return explanation_at(nd->get_filename(), nd, part);
}

// Hands the explanation on; a caret on another line than the report's says which line it shows.
void emit(Explanation& e) {
  bool elsewhere = e.caret.known() && e.caret.line != e.line;
  if (elsewhere)
    e.notes.insert(e.notes.begin(), "the part shown is on line " + std::to_string(e.caret.line));
  explanation_sink->take(e);
}

// Where `node` stands, said from a report in `file`: "line 3", or "line 3 of b.vorn".
std::string where(tree_node* node, Symbol node_file, const std::string& file) {
  // The file is named only when it differs from the report's `file`, compared by text.
  std::string line = "line " + std::to_string(node->get_line_number());
  return text(node_file) == file ? line : line + " of " + text(node_file);
}

// ---------------------------------------------------------------------------------------------
// What a class has: its ancestors, methods and attributes, read from the class nodes.

// The class and its ancestors, nearest first, up to Object.
std::vector<InheritanceNode*> lineage(InheritanceNode* cls) {
  // Walks parents from `cls`, nearest first, and stops at a null node or at one whose env is not
  // set. A class without an env is left out, together with everything above it.
  std::vector<InheritanceNode*> classes;
  for (InheritanceNode* nd = cls; nd != nullptr && nd->env != nullptr; nd = nd->get_parentnd())
    classes.push_back(nd);
  return classes;
}

// Compares names along the lineage, `cls` itself included, so a class named `ancestor` counts as
// inheriting it.
bool inherits(InheritanceNode* cls, const char* ancestor) {
  for (InheritanceNode* nd : lineage(cls))
    if (is(nd->get_name(), ancestor)) return true;
  return false;
}

// The method `name` defined by class `cls` itself, or nullptr.
method_class* own_method(InheritanceNode* cls, Symbol name) {
  // Looks only at the class's own features, not its ancestors'. The first method with that name in
  // feature order wins.
  for (Feature f : elements_of(cls->get_features())) {
    auto* m = dynamic_cast<method_class*>(f);
    if (m != nullptr && m->name == name) return m;
  }
  return nullptr;
}

attr_class* own_attribute(InheritanceNode* cls, Symbol name) {
  for (Feature f : elements_of(cls->get_features())) {
    auto* a = dynamic_cast<attr_class*>(f);
    if (a != nullptr && a->name == name) return a;
  }
  return nullptr;
}

// The class of `cls`'s lineage that defines `feature`, or nullptr.
InheritanceNode* owner_of(InheritanceNode* cls, Feature feature) {
  // Matches the feature by identity, nearest class first. The result is nullptr when no class of
  // the lineage holds that very feature node.
  for (InheritanceNode* nd : lineage(cls))
    for (Feature f : elements_of(nd->get_features()))
      if (f == feature) return nd;
  return nullptr;
}

// Nearest class first. A method redefined in a subclass appears once per class that defines it.
std::vector<std::string> method_names(InheritanceNode* cls) {
  std::vector<std::string> names;
  for (InheritanceNode* nd : lineage(cls))
    for (Feature f : elements_of(nd->get_features()))
      if (dynamic_cast<method_class*>(f) != nullptr) names.push_back(text(f->get_name()));
  return names;
}

// The variables visible in a method or attribute initializer of `env`'s class, with their
// declared types: the let and case variables (innermost first), the method's formals and the
// attributes.
std::vector<std::pair<Symbol, Symbol>> typed_variables(Environment* env, const Scope& scope) {
  // Reversing scope.locals puts the last-added binding first, so an inner let or case variable
  // comes before an outer one of the same name.
  std::vector<std::pair<Symbol, Symbol>> variables(scope.locals.rbegin(), scope.locals.rend());
  // Formals exist only when the scope is a method; an attribute initializer has none.
  if (auto* m = dynamic_cast<method_class*>(scope.feature))
    for (Formal f : elements_of(m->formals))
      variables.emplace_back(f->get_name(), f->get_type_decl());
  // Attributes of every class in the lineage, nearest first. method_elsewhere_note takes the first
  // match in this order, so a local wins over a formal, and a formal over an attribute.
  for (InheritanceNode* nd : lineage(env->self_class))
    for (Feature f : elements_of(nd->get_features()))
      if (auto* a = dynamic_cast<attr_class*>(f))
        if (!is_internal(text(a->name))) variables.emplace_back(a->name, a->type_decl);
  return variables;
}

// The names of the variables visible there, and self.
std::vector<std::string> visible_variables(Environment* env, const Scope& scope) {
  // "self" is always offered last, after every declared variable.
  std::vector<std::string> names;
  for (const auto& variable : typed_variables(env, scope)) names.push_back(text(variable.first));
  names.push_back("self");
  return names;
}

// Every class of the program, with SELF_TYPE when `with_self_type`.
std::vector<std::string> class_names(ClassTable* table, bool with_self_type) {
  // Every class in the table, basic ones included, in the table list's order.
  std::vector<std::string> names;
  for (List<InheritanceNode>* l = table->nodes; l != nullptr; l = l->tl())
    names.push_back(text(l->hd()->get_name()));
  if (with_self_type) names.push_back("SELF_TYPE");
  return names;
}

// The name of a basic class that a newcomer may write for it ("Integer" for Int).
const char* familiar_type(const std::string& name) {
  // Exact, case-sensitive matches only; a name not in the table gives nullptr.
  static const std::pair<const char*, const char*> familiar[] = {
      {"Integer", "Int"}, {"Number", "Int"},    {"Long", "Int"},    {"Boolean", "Bool"},
      {"Str", "String"},  {"Text", "String"},   {"Char", "String"}, {"Void", "Object"},
      {"Any", "Object"},  {"Unit", "Object"},
  };
  for (const auto& f : familiar)
    if (name == f.first) return f.second;
  return nullptr;
}

// "did you mean ...?" for a type name that is no class.
void suggest_type(std::vector<std::string>& notes, ClassTable* table, Symbol type,
                  bool with_self_type) {
  // The familiar table is consulted only when no class name is near, so at most one "did you mean"
  // is added.
  if (suggest(notes, text(type), class_names(table, with_self_type))) return;
  if (const char* basic = familiar_type(text(type))) notes.push_back(did_you_mean(basic));
}

// ---------------------------------------------------------------------------------------------
// Methods as a student reads them.

std::string signature(method_class* m) {
  // Example: f with formals x : Int and y : String, returning Int, gives "f(x : Int, y : String) :
  // Int". With no formals, the result is "f() : Int".
  std::string s = text(m->name) + "(";
  const char* separator = "";
  for (Formal f : elements_of(m->formals)) {
    s += separator + text(f->get_name()) + " : " + text(f->get_type_decl());
    separator = ", ";
  }
  return s + ") : " + text(m->return_type);
}

// What the formals of the basic methods with formals stand for: their names are internal.
const char* basic_formals(const std::string& method) {
  // Only these four basic methods get an explanation; any other name gives nullptr.
  if (method == "out_string") return "'arg' is the string to write";
  if (method == "out_int") return "'arg' is the Int to write";
  if (method == "concat") return "'arg' is the string to append";
  if (method == "substr")
    return "'arg' is the index of the first character (from 0), 'arg2' the number of characters";
  return nullptr;
}

// Where `method` is declared and how: "'f' is declared in class A (line 3) as 'f(x : Int) :
// Int'"; for a basic method, also what its formals stand for.
std::string declaration_note(InheritanceNode* owner, method_class* method,
                             const std::string& file) {
  // Three forms: no owner gives the bare signature; a basic class gives its signature and, where
  // known, its formals' meaning; a user class gives its name and where the method stands.
  std::string name = quoted(method->name);
  if (owner == nullptr) return name + " is declared as " + quoted(signature(method));
  if (owner->basicness == BasicClass) {
    std::string note = name + " is a method of the basic class " + text(owner->get_name()) +
                       ": " + quoted(signature(method));
    const char* formals = basic_formals(text(method->name));
    return formals == nullptr ? note : note + ", where " + formals;
  }
  return name + " is declared in class " + text(owner->get_name()) + " (" +
         where(method, owner->get_filename(), file) + ") as " + quoted(signature(method));
}

// ---------------------------------------------------------------------------------------------
// Types.

// The declared type and the found type, one above the other.
void side_by_side(std::vector<std::string>& notes, Symbol declared, Symbol found) {
  // The padding after "found type:" lines its value up under the declared one.
  notes.push_back("declared type: " + text(declared));
  notes.push_back("found type:    " + text(found));
  // Added only when SELF_TYPE was declared and something else was found, since that mismatch is
  // the one the two types alone leave unclear.
  if (is(declared, "SELF_TYPE") && !is(found, "SELF_TYPE"))
    notes.push_back("only expressions of type SELF_TYPE, such as 'self' and 'new SELF_TYPE', "
                    "conform to SELF_TYPE");
}

// Marks `e` as an expression whose type Object stands in after the error `what` ("'cuont' is
// undeclared").
void stand_in(Expression e, const std::string& what) {
  // Keyed by node pointer, so a later mark on the same expression replaces the earlier note.
  // follow_on attaches the note to reports about this expression.
  session.running->stand_ins[e] = what + " (reported above), so Object stands in for its type here";
}

// Marks the operation `e`, whose operator `op` was given operands of the wrong type, as one
// whose value counts as `value` ("an Int") all the same.
void stand_in_operation(Expression e, const std::string& op, const char* value) {
  // Example: op "+" and value "an Int" give "'+' was given an operand of the wrong type (reported
  // above); its value counts as an Int here".
  session.running->stand_ins[e] = "'" + op +
                                  "' was given an operand of the wrong type (reported above); " +
                                  "its value counts as " + value + " here";
}

bool is_stand_in(Expression e) { return session.running->stand_ins.count(e) != 0; }

// The note for a follow-on report about `e`, whose type stands in after an error.
void follow_on(std::vector<std::string>& notes, Expression e) {
  // An expression that was never marked adds no note.
  auto found = session.running->stand_ins.find(e);
  if (found != session.running->stand_ins.end()) notes.push_back(found->second);
}

// Anything but a dispatch gives "", which a caller quoting it shows as ''.
std::string call_name(Expression call) {
  if (auto* d = dynamic_cast<dispatch_class*>(call)) return text(d->name);
  if (auto* d = dynamic_cast<static_dispatch_class*>(call)) return text(d->name);
  return "";
}

// Whether `receiver` is self, written or implied by a call without receiver ("f(x)").
bool is_self(Expression receiver) {
  // Only an object expression whose name is self counts. Any other receiver does not, even one
  // whose type is SELF_TYPE.
  auto* object = dynamic_cast<object_class*>(receiver);
  return object != nullptr && is(object->name, "self");
}

// The expression whose value is the value of `e`: the last of a block, the body of a let.
Expression value_of(Expression e) {
  // Descends through nested blocks and lets. Example: a block whose last expression is a let with
  // body b gives b. An empty block is its own value.
  for (;;) {
    if (auto* b = dynamic_cast<block_class*>(e)) {
      if (b->body->len() == 0) return e;
      e = b->body->nth(b->body->len() - 1);
    } else if (auto* l = dynamic_cast<let_class*>(e)) {
      e = l->body;
    } else {
      return e;
    }
  }
}

// The caret of a value, or of the node that reports it when the value has no place.
Spot value_caret(tree_node* node, Expression value) {
  // Falls back to the reporting node's whole span when the value has no known place.
  Spot s = caret_of(value, Part::whole);
  return s.known() ? s : caret_of(node, Part::whole);
}

// ---------------------------------------------------------------------------------------------
// Calls.

std::vector<std::string> io_methods() { return {"out_string", "out_int", "in_string", "in_int"}; }

// Exact names only, so a misspelling such as "out_strin" is not an IO method here.
bool is_io_method(const std::string& name) {
  std::vector<std::string> methods = io_methods();
  return std::find(methods.begin(), methods.end(), name) != methods.end();
}

// The topmost user class of `cls`'s lineage: the one a parent IO would be given to.
InheritanceNode* topmost_user_class(InheritanceNode* cls) {
  // Lineage runs nearest first, so the last user class seen is the topmost. The result is nullptr
  // when no user class is in the lineage.
  InheritanceNode* top = nullptr;
  for (InheritanceNode* nd : lineage(cls))
    if (nd->basicness == UserClass) top = nd;
  return top;
}

// The notes for a method of IO called on a class that does not inherit IO.
void io_notes(std::vector<std::string>& notes, InheritanceNode* cls, const std::string& method,
              bool on_self) {
  std::string name = text(cls->get_name());
  notes.push_back("class " + name + " does not inherit IO, which defines " + method);
  InheritanceNode* top = topmost_user_class(cls);
  // Example: method out_string gives "'(new IO).out_string(...)'".
  std::string call = "'(new IO)." + method + "(...)'";
  if (top == nullptr) {
    notes.push_back("call it on an IO object, as in " + call);
    return;
  }
  std::string top_name = text(top->get_name());
  // Example: B inherits A, and A has no user parent. A call on a B, not on self, gives "to call
  // IO's methods on a B, declare 'class A inherits IO { ... }', which B inherits, or call it on an
  // IO object, …".
  std::string fix = "to call IO's methods " + std::string(on_self ? "on self" : "on a " + name) +
                    ", declare 'class " + top_name + " inherits IO { ... }'";
  if (top != cls) fix += ", which " + name + " inherits";
  notes.push_back(on_self ? fix : fix + ", or call it on an IO object, as in " + call);
}

// The classes outside `cls`'s lineage that define a method `name`, in program order.
std::vector<InheritanceNode*> other_classes_with(ClassTable* table, InheritanceNode* cls,
                                                 Symbol name) {
  // Each match is inserted at the front, so the result is in the reverse of table->nodes order.
  // missing_method_notes takes front(), which is the last match in that list.
  std::vector<InheritanceNode*> mine = lineage(cls);
  std::vector<InheritanceNode*> others;
  for (List<InheritanceNode>* l = table->nodes; l != nullptr; l = l->tl()) {
    InheritanceNode* nd = l->hd();
    bool in_lineage = std::find(mine.begin(), mine.end(), nd) != mine.end();
    if (!in_lineage && own_method(nd, name) != nullptr) others.insert(others.begin(), nd);
  }
  return others;
}

// The methods of a basic class, as the notes list them.
const char* basic_methods(const std::string& cls) {
  // Only these five basic classes are listed; any other class gives nullptr.
  if (cls == "Object") return "class Object has the methods abort(), type_name() and copy()";
  if (cls == "IO")
    return "class IO has the methods out_string(s), out_int(i), in_string() and in_int(), and "
           "those of Object";
  if (cls == "String")
    return "class String has the methods length(), concat(s) and substr(i, l), and those of "
           "Object";
  if (cls == "Int") return "class Int has only the methods of Object: abort(), type_name(), copy()";
  if (cls == "Bool")
    return "class Bool has only the methods of Object: abort(), type_name(), copy()";
  return nullptr;
}

// The note for a method `name` that class `other` defines: call it on an object of that class,
// one that a variable visible in `scope` holds if there is one.
std::string method_elsewhere_note(Environment* env, const Scope& scope, InheritanceNode* other,
                                  Symbol name) {
  // The default receiver creates an object. A visible variable declared with exactly that class is
  // used instead, the first one in typed_variables order.
  std::string receiver = "(new " + text(other->get_name()) + ")";
  for (const auto& variable : typed_variables(env, scope))
    if (variable.second == other->get_name()) {
      receiver = text(variable.first);
      break;
    }
  // Not null for the classes other_classes_with returns, since each of them defines the method
  // itself.
  method_class* method = own_method(other, name);
  std::string arguments = method->formals->len() == 0 ? "()" : "(...)";
  // Example: method area of class Shape, with a variable s : Shape in scope, gives "'area' is a
  // method of class Shape: call it on a Shape, as in 's.area()'".
  return quoted(name) + " is a method of class " + text(other->get_name()) + ": call it on a " +
         text(other->get_name()) + ", as in '" + receiver + "." + text(name) + arguments + "'";
}

// The notes for a method `name` that class `cls` does not have: a near name among its methods,
// or among IO's when the class does not inherit IO, then what the name is elsewhere.
void missing_method_notes(std::vector<std::string>& notes, Environment* env, const Scope& scope,
                          InheritanceNode* cls, Symbol name, bool on_self) {
  // The checks run in order, and the first that applies ends the notes. First comes a near method
  // of the class. Next comes a near IO method, when IO is not inherited; its name then stands for
  // what was meant. Then come the IO notes, an attribute of the same name, another class's method,
  // and last the basic class's method list.
  std::string meant = text(name);
  if (!is_io_method(meant)) {
    // Skipped for an exact IO name, so a class without IO is told about IO and not offered a near
    // method of its own.
    if (suggest(notes, meant, method_names(cls))) return;
    if (!inherits(cls, "IO") && suggest(notes, meant, io_methods()))
      meant = closest_name(meant, io_methods());
  }
  if (is_io_method(meant) && !inherits(cls, "IO")) {
    io_notes(notes, cls, meant, on_self);
    return;
  }
  for (InheritanceNode* nd : lineage(cls)) {
    // Attributes of basic classes are skipped; only user attributes get this note.
    if (own_attribute(nd, name) == nullptr || nd->basicness == BasicClass) continue;
    notes.push_back(on_self ? quoted(name) + " is an attribute: read it by its name alone, " +
                                  quoted(name)
                            : quoted(name) + " is an attribute of class " +
                                  text(nd->get_name()) +
                                  "; attributes are read only by name, in their class");
    return;
  }
  std::vector<InheritanceNode*> others = other_classes_with(env->class_table, cls, name);
  if (!others.empty()) {
    notes.push_back(method_elsewhere_note(env, scope, others.front(), name));
    return;
  }
  if (const char* methods = basic_methods(text(cls->get_name()))) notes.push_back(methods);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The session.

ExplanationSink* explanation_sink = nullptr;

// A null sink turns explanations off. A null `places` leaves them on without carets.
void explain_reports_to(ExplanationSink* sink, const tree::SourcePlaces* places) {
  explanation_sink = sink;
  session.places = places;
}

// From here on, every report written to std::cerr is both forwarded and recorded line by line.
// Each begin must be followed by end, which restores the buffer saved here.
void ExplainingAnalysis::begin() {
  session.running = new Running(std::cerr.rdbuf());
  std::cerr.rdbuf(&session.running->echo);
}

void ExplainingAnalysis::end() {
  // The original buffer is restored before the echo is deleted, so std::cerr never points at a
  // freed buffer.
  std::cerr.rdbuf(session.running->echo.target());
  delete session.running;
  session.running = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The printer.

long long ExplanationPrinter::line_offset(const std::string& file, int line) {
  auto found = line_starts_.find(file);
  if (found == line_starts_.end()) {
    // A file that cannot be opened keeps an empty entry. Every line of it then gives -1, and it is
    // not opened again.
    std::vector<long long>& starts = line_starts_[file];
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      starts.push_back(0);
      char buf[65536];
      long long offset = 0;
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0; offset += n)
        for (ssize_t i = 0; i < n; ++i)
          if (buf[i] == '\n') starts.push_back(offset + i + 1);
      close(fd);
    }
    // The entry was just created by operator[], so it is looked up again to get a valid iterator.
    found = line_starts_.find(file);
  }
  const std::vector<long long>& starts = found->second;
  if (line < 1 || static_cast<size_t>(line) > starts.size()) return -1;
  return starts[static_cast<size_t>(line) - 1];
}

void ExplanationPrinter::take(const Explanation& e) {
  // An unknown caret or an unknown line leaves the window empty; the notes are still printed.
  LineWindow source;
  const Spot& caret = e.caret;
  long long offset = caret.known() ? line_offset(e.file, caret.line) : -1;
  if (offset >= 0) {
    int fd = open(e.file.c_str(), O_RDONLY | O_CLOEXEC);
    source = read_line_window(fd, offset, caret.column);
    // The descriptor is handed on even when open failed, but is closed only when it was opened.
    if (fd >= 0) close(fd);
  }
  report_details(out_, source, caret.column, caret.length, e.notes);
}

// ---------------------------------------------------------------------------------------------
// Reports about classes.

void explain_class_defined_twice(InheritanceNode* nd, InheritanceNode* earlier) {
  // The caret goes under the second definition's name, and the note gives where the first one
  // stands.
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::name);
  e.notes.push_back("class " + text(nd->get_name()) + " is first defined on " +
                    where(earlier, earlier->get_filename(), e.file));
  emit(e);
}

void explain_basic_class_redefined(InheritanceNode* nd) {
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::name);
  // The list is fixed text, the same for whichever of these names was used.
  e.notes.push_back("Object, IO, Int, String, Bool and SELF_TYPE are names of the language; give "
                    "the class another name");
  emit(e);
}

void explain_undefined_parent(ClassTable* table, InheritanceNode* nd) {
  if (!explaining()) return;
  // The caret goes under the parent's name; SELF_TYPE is not offered, since it can never be a
  // parent.
  Explanation e = at_class(nd, Part::type);
  suggest_type(e.notes, table, nd->get_parent(), false);
  emit(e);
}

void explain_forbidden_parent(InheritanceNode* nd) {
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::type);
  // SELF_TYPE gets its own note; any other forbidden parent is shown with the attribute that could
  // keep it.
  if (is(nd->get_parent(), "SELF_TYPE"))
    e.notes.push_back("SELF_TYPE is the type of self, not a class of its own");
  else
    e.notes.push_back("Int, String and Bool cannot be inherited; a class can keep one in an "
                      "attribute instead, as in 'value : " + text(nd->get_parent()) + ";'");
  emit(e);
}

void explain_inheritance_cycle(ClassTable* table, InheritanceNode* nd) {
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::type);
  // The parents are followed until a class comes round again or a parent is not in the table.
  // Example: A inherits B and B inherits A gives "A inherits B, B inherits A".
  std::string chain;
  std::vector<InheritanceNode*> met;
  for (InheritanceNode* c = nd; c != nullptr && std::find(met.begin(), met.end(), c) == met.end();
       c = table->find_class(c->get_parent())) {
    met.push_back(c);
    chain += (chain.empty() ? "" : ", ") + text(c->get_name()) + " inherits " +
             text(c->get_parent());
  }
  e.notes.push_back("following the parents: " + chain + "; every chain of parents must end at "
                    "Object");
  emit(e);
}

void explain_no_main_class(ClassTable* table) {
  if (!explaining()) return;
  // There is no node here: the message is the whole last report line, unstripped, and the caret
  // stays unknown, so emit adds no line note.
  Explanation e;
  e.message = session.running->echo.last_line();
  std::vector<std::string> user_classes;
  for (List<InheritanceNode>* l = table->nodes; l != nullptr; l = l->tl())
    if (l->hd()->basicness == UserClass) user_classes.push_back(text(l->hd()->get_name()));
  // Only user classes are candidates, e.g. a class named a letter or two away from "Main".
  std::string near = closest_name("Main", user_classes);
  if (!near.empty())
    e.notes.push_back("there is a class " + quoted(near) +
                      "; the class a program starts in is named 'Main'");
  e.notes.push_back("a program starts by calling the method main() of its class Main, as in "
                    "'class Main { main() : Object { ... }; };'");
  emit(e);
}

void explain_no_main_method(InheritanceNode* nd) {
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::name);
  std::vector<std::string> own;
  for (Feature f : elements_of(nd->get_features()))
    if (dynamic_cast<method_class*>(f) != nullptr) own.push_back(text(f->get_name()));
  std::string near = closest_name("main", own);
  // inherited is nullptr when the class has no env or no main is found through it.
  Symbol main_name = idtable.add_string("main");
  method_class* inherited = nd->env == nullptr ? nullptr : nd->env->method_lookup(main_name);
  // A near name among Main's own methods is preferred over saying that main is inherited.
  if (!near.empty())
    e.notes.push_back("there is a method " + quoted(near) +
                      "; the method a program starts in is named 'main'");
  else if (inherited != nullptr)
    e.notes.push_back("Main inherits main from class " +
                      text(owner_of(nd, inherited)->get_name()) +
                      ", but a program starts only in a main that Main defines itself");
  else
    e.notes.push_back("add the method the program starts in: 'main() : Object { ... };'");
  emit(e);
}

void explain_main_with_arguments(InheritanceNode* nd) {
  if (!explaining()) return;
  Explanation e = at_class(nd, Part::name);
  method_class* main = own_method(nd, idtable.add_string("main"));
  // Moves the caret to main's name when that is known; otherwise it stays under the class name.
  if (main != nullptr && caret_of(main, Part::name).known()) e.caret = caret_of(main, Part::name);
  e.notes.push_back("main is called with no arguments; a program reads its input inside main, "
                    "with in_string() or in_int() of IO");
  emit(e);
}

// ---------------------------------------------------------------------------------------------
// Reports about features.

void explain_place(Environment* env, tree_node* node, Part part) {
  // Gives a caret and the report's message, with no notes.
  if (!explaining()) return;
  Explanation e = at(env, node, part);
  emit(e);
}

void explain_undefined_type(Environment* env, tree_node* node, Part part, Symbol type) {
  if (!explaining()) return;
  Explanation e = at(env, node, part);
  // SELF_TYPE is among the candidates, since it is a valid declared type in features.
  suggest_type(e.notes, env->class_table, type, true);
  emit(e);
}

void explain_method_defined_twice(Environment* env, method_class* method) {
  if (!explaining()) return;
  Explanation e = at(env, method, Part::name);
  // own_method finds the first definition in feature order; a note is given only when that is a
  // different node than the one reported.
  method_class* first = own_method(env->self_class, method->name);
  if (first != nullptr && first != method)
    e.notes.push_back("the first definition of " + quoted(method->name) + " is on " +
                      where(first, env->self_class->get_filename(), e.file));
  emit(e);
}

void explain_redefinition(Environment* env, method_class* old, tree_node* at_node, Part part) {
  if (!explaining()) return;
  Explanation e = at(env, at_node, part);
  // The search starts at the parent, since `old` is the inherited method. When it is not found
  // there, the note says "an ancestor".
  InheritanceNode* owner = owner_of(env->self_class->get_parentnd(), old);
  std::string owner_name = owner == nullptr ? "an ancestor" : "class " + text(owner->get_name());
  e.notes.push_back("the inherited method, in " + owner_name + ", is " + quoted(signature(old)));
  e.notes.push_back("a method that redefines an inherited one keeps its parameter types and its "
                    "return type; only the parameters' names may change");
  emit(e);
}

void explain_attribute_defined_twice(Environment* env, attr_class* attribute) {
  if (!explaining()) return;
  Explanation e = at(env, attribute, Part::name);
  // As for methods, the first declaration in feature order is the one named.
  attr_class* first = own_attribute(env->self_class, attribute->name);
  if (first != nullptr && first != attribute)
    e.notes.push_back("the first declaration of " + quoted(attribute->name) + " is on " +
                      where(first, env->self_class->get_filename(), e.file));
  emit(e);
}

void explain_inherited_attribute(Environment* env, attr_class* attribute) {
  if (!explaining()) return;
  Explanation e = at(env, attribute, Part::name);
  // The nearest ancestor declaring the name is the one cited, and the search stops there.
  for (InheritanceNode* nd : lineage(env->self_class->get_parentnd())) {
    attr_class* theirs = own_attribute(nd, attribute->name);
    if (theirs == nullptr) continue;
    e.notes.push_back("class " + text(nd->get_name()) + " declares " + quoted(attribute->name) +
                      " (" + where(theirs, nd->get_filename(), e.file) +
                      "); a subclass has its ancestors' attributes without declaring them");
    break;
  }
  emit(e);
}

void explain_conformance(Environment* env, tree_node* node, Expression value, Symbol declared,
                         Symbol found) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::whole);
  // The caret moves from the whole node to the value that failed to conform, when that value has a
  // place.
  e.caret = value_caret(node, value);
  side_by_side(e.notes, declared, found);
  follow_on(e.notes, value);
  emit(e);
}

void explain_return_type(Environment* env, method_class* method, Expression body) {
  if (!explaining()) return;
  // The caret points at the last expression of a block or let body, while the found type is the
  // type of the whole body.
  Expression value = value_of(body);
  Explanation e = at(env, method, Part::whole);
  e.caret = value_caret(method, value);
  side_by_side(e.notes, method->return_type, body->get_type());
  if (value != body)
    e.notes.push_back("a method's value is the value of the last expression of its body");
  follow_on(e.notes, value);
  emit(e);
}

// ---------------------------------------------------------------------------------------------
// Reports about expressions.

namespace {

// The note for a variable that no scope declares.
std::string declare_note(const std::string& name) {
  return "a variable is declared before it is used: as an attribute ('" + name +
         " : Type;'), a parameter, or with 'let " + name + " : Type <- ... in ...'";
}

}  // namespace

void explain_undeclared_identifier(Environment* env, object_class* node, ScopeSource scope) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::name);
  std::string name = text(node->name);
  // The name is marked first, so later reports about expressions using it get the follow-on note.
  stand_in(node, quoted(name) + " is undeclared");
  bool is_method = false;
  // Methods of any class in the lineage count, so writing a method's name without parentheses is
  // caught.
  for (InheritanceNode* nd : lineage(env->self_class))
    is_method = is_method || own_method(nd, node->name) != nullptr;
  // scope() is called only here, after explaining() has passed, so the scope is built only when it
  // is needed.
  bool near = suggest(e.notes, name, visible_variables(env, scope()));
  if (!near && is_method)
    e.notes.push_back(quoted(name) + " is a method: call it with parentheses, '" + name + "()'");
  if (!near && !is_method) e.notes.push_back(declare_note(name));
  emit(e);
}

void explain_undeclared_assignment(Environment* env, assign_class* node, ScopeSource scope) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::name);
  std::string name = text(node->name);
  if (!suggest(e.notes, name, visible_variables(env, scope())))
    e.notes.push_back(declare_note(name));
  emit(e);
}

void explain_new_undefined(Environment* env, new__class* node) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::type);
  // Marks the new expression, so reports about what it is used in point back here.
  stand_in(node, "'new " + text(node->type_name) + "' names no class");
  suggest_type(e.notes, env->class_table, node->type_name, true);
  emit(e);
}

void explain_undefined_method(Environment* env, Expression call, Expression receiver,
                              InheritanceNode* cls, Symbol name, Symbol static_type,
                              ScopeSource scope) {
  if (!explaining()) return;
  Explanation e = at(env, call, Part::name);
  // Marks the call before the notes, so a report about the call's value cites this one.
  stand_in(call, "the call of " + quoted(name) + " found no method");
  bool on_self = is_self(receiver);
  std::string cls_name = text(cls->get_name());
  // After '@', the lookup class is the one named; with a receiver other than self, the receiver's
  // class is said.
  if (static_type != nullptr)
    e.notes.push_back("the method is looked up in class " + cls_name + ", named after '@'");
  else if (!on_self)
    e.notes.push_back("the receiver is of class " + cls_name);
  if (is_stand_in(receiver))
    follow_on(e.notes, receiver);  // its class says nothing of what was meant
  else
    missing_method_notes(e.notes, env, scope(), cls, name, on_self);
  emit(e);
}

void explain_dispatch_on_undefined(Environment* env, Expression call, Expression receiver,
                                   Symbol receiver_type) {
  if (!explaining()) return;
  Explanation e = at(env, call, Part::whole);
  // The caret goes under the receiver when it has a place, since that is where the unknown type
  // comes from.
  e.caret = value_caret(call, receiver);
  stand_in(call, "the call of " + quoted(call_name(call)) + " has a receiver of no class");
  e.notes.push_back("the receiver's type " + text(receiver_type) +
                    " is no class (reported where it is declared)");
  suggest_type(e.notes, env->class_table, receiver_type, false);
  emit(e);
}

void explain_static_type(Environment* env, Expression call, Expression receiver, Part part,
                         Symbol type_name) {
  if (!explaining()) return;
  Explanation e = at(env, call, part);
  stand_in(call, "the call of " + quoted(call_name(call)) + " failed");
  // A name that is no class gets a spelling suggestion. A class that exists but does not fit gets
  // the rule for '@' and the receiver's type.
  if (env->lookup_class(type_name) == nullptr) {
    suggest_type(e.notes, env->class_table, type_name, false);
  } else {
    Symbol receiver_type = receiver->get_type();
    e.notes.push_back("after '@' comes the receiver's class or one of its ancestors; the "
                      "receiver is of type " + text(receiver_type));
  }
  emit(e);
}

void explain_argument_count(Environment* env, Expression call, InheritanceNode* cls,
                            method_class* method, size_t actuals) {
  if (!explaining()) return;
  Explanation e = at(env, call, Part::name);
  // Example: a method with one formal, called with three arguments, gives "it takes 1 argument;
  // this call passes 3", after the note on where it is declared.
  e.notes.push_back(declaration_note(owner_of(cls, method), method, e.file));
  int formals = method->formals->len();
  e.notes.push_back("it takes " + std::to_string(formals) +
                    (formals == 1 ? " argument" : " arguments") + "; this call passes " +
                    std::to_string(actuals));
  emit(e);
}

namespace {

// Notes for a basic method given an argument of another basic type.
void basic_argument_hint(std::vector<std::string>& notes, const std::string& method,
                         Symbol actual) {
  // Only these three mix-ups of basic types get a hint; any other pair adds nothing.
  if (method == "out_string" && is(actual, "Int"))
    notes.push_back("an Int is written with out_int, as in 'out_int(n)'");
  if (method == "out_int" && is(actual, "String"))
    notes.push_back("a String is written with out_string, as in 'out_string(s)'");
  if (method == "concat" && is(actual, "Int"))
    notes.push_back("an Int does not turn into a String; write the parts one after the other, "
                    "as in 'out_string(\"n = \").out_int(n)'");
}

}  // namespace

void explain_argument_type(Environment* env, Expression call, InheritanceNode* cls,
                           method_class* method, size_t index, Expression actual) {
  if (!explaining()) return;
  Explanation e = at(env, call, Part::name);
  e.caret = value_caret(call, actual);
  // `index` is zero-based, counting the formals in order.
  Formal formal = method->formals->nth(static_cast<int>(index));
  side_by_side(e.notes, formal->get_type_decl(), actual->get_type());
  e.notes.push_back(declaration_note(owner_of(cls, method), method, e.file));
  if (!is_stand_in(actual)) basic_argument_hint(e.notes, text(method->name), actual->get_type());
  follow_on(e.notes, actual);
  emit(e);
}

namespace {

// An operand as the notes show it: a constant or a name as written, anything else as `otherwise`.
std::string shown(Expression e, const char* otherwise) {
  // Names and integer constants are shown as written. A string is escaped and put in double
  // quotes. Anything else is shown as `otherwise`.
  if (auto* name = dynamic_cast<object_class*>(e)) return text(name->name);
  if (auto* number = dynamic_cast<int_const_class*>(e)) return text(number->literal);
  auto* string = dynamic_cast<string_const_class*>(e);
  if (string == nullptr) return otherwise;
  std::ostringstream written;
  print_escaped_string(written, text(string->literal).c_str());
  return "\"" + written.str() + "\"";
}

// A String and an Int written one after the other: "out_string(\"x is \").out_int(x)".
std::string written_one_after_the_other(Expression left, Expression right) {
  // An Int part is written with out_int, anything else with out_string. Example: a string constant
  // "x is " and an Int variable x give out_string("x is ").out_int(x).
  auto part = [](Expression e) {
    bool is_int = is(e->get_type(), "Int");
    return (is_int ? "out_int(" : "out_string(") + shown(e, is_int ? "n" : "s") + ")";
  };
  return part(left) + "." + part(right);
}

}  // namespace

void explain_int_operands(Environment* env, Expression node, Expression left, Expression right,
                          const char* op) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::name);
  std::string o(op);
  // `op` comes padded with one character on each side; both are dropped.
  o = o.substr(1, o.size() - 2);  // " + " gives "+"
  // "<" and "<=" yield a Bool, every other operator here an Int.
  stand_in_operation(node, o, o[0] == '<' ? "a Bool" : "an Int");
  bool strings = is(left->get_type(), "String") || is(right->get_type(), "String");
  bool one_int = is(left->get_type(), "Int") || is(right->get_type(), "Int");
  // Example: "a" + "b", both Strings, gives the note "strings are joined with concat, as in
  // '"a".concat("b")'". With an Int on one side, the else-if branch also shows how to write both
  // parts.
  if (strings && o == "+" && !one_int) {
    e.notes.push_back("strings are joined with concat, as in '" + shown(left, "a") + ".concat(" +
                      shown(right, "b") + ")'");
  } else if (strings && o == "+") {
    e.notes.push_back("strings are joined with concat, as in 'a.concat(b)'");
    e.notes.push_back("an Int does not turn into a String; write the parts one after the "
                      "other, as in '" + written_one_after_the_other(left, right) + "'");
  } else if (strings && (o == "<" || o == "<=")) {
    // A String compared with '<' or '<=' gets the '=' and length() alternatives; any other
    // operator on a String gets the list of String methods.
    e.notes.push_back("'" + o + "' compares Ints; Strings are compared with '=', their lengths "
                      "with 'a.length() < b.length()'");
  } else if (strings) {
    e.notes.push_back("'" + o + "' works on Ints; a String has concat ('a.concat(b)'), substr "
                      "and length");
  }
  follow_on(e.notes, left);
  follow_on(e.notes, right);
  emit(e);
}

void explain_basic_comparison(Environment* env, Expression node, Expression left,
                              Expression right) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::name);
  // Names both sides' types, since '=' fails only when one side's basic type differs from the
  // other's.
  e.notes.push_back("'=' compares an Int only with an Int, a String only with a String and a Bool "
                    "only with a Bool; here the left side is of type " +
                    text(left->get_type()) + ", the right side of type " +
                    text(right->get_type()));
  follow_on(e.notes, left);
  follow_on(e.notes, right);
  emit(e);
}

void explain_operand(Environment* env, Expression node, Expression operand, const char* op,
                     Symbol wanted) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::whole);
  e.caret = value_caret(node, operand);
  Symbol found = operand->get_type();
  // The operation's value counts as the wanted type, so uses of it do not report again.
  stand_in_operation(node, op, is(wanted, "Int") ? "an Int" : "a Bool");
  // Only a Bool given to an Int operator, or the reverse, gets a hint about the other negation.
  if (is(wanted, "Int") && is(found, "Bool")) e.notes.push_back("a Bool is negated with 'not'");
  if (is(wanted, "Bool") && is(found, "Int"))
    e.notes.push_back("an Int is negated with '~'; '" + std::string(op) + "' takes a Bool");
  follow_on(e.notes, operand);
  emit(e);
}

void explain_condition(Environment* env, Expression node, Expression predicate,
                       const char* construct) {
  if (!explaining()) return;
  Explanation e = at(env, node, Part::whole);
  // The caret goes under the condition; `construct` names the if or while in the note.
  e.caret = value_caret(node, predicate);
  e.notes.push_back("the condition of " + std::string(construct) + " is of type " +
                    text(predicate->get_type()) + "; it must be a Bool, such as 'x = 0' or "
                    "'x < 10'");
  follow_on(e.notes, predicate);
  emit(e);
}

void explain_duplicate_branch(Environment* env, Case branch, Case earlier) {
  if (!explaining()) return;
  // The caret goes under the later branch's type, and the note gives where the earlier one of that
  // type stands.
  Explanation e = at(env, branch, Part::type);
  e.notes.push_back("the first branch of type " + text(earlier->get_type_decl()) + " is on " +
                    where(earlier, env->self_class->get_filename(), e.file) +
                    "; a value of that type always takes it");
  emit(e);
}

}  // namespace vorn::semant
