// The language features, over the index of a program.
#include "lsp/features.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace vorn::lsp {

namespace {

// The protocol's kinds of symbols and of completion items.
enum SymbolKind { symbol_class = 5, symbol_method = 6, symbol_field = 8, symbol_variable = 13 };
// The values are the protocol's completion item kinds, sent as plain numbers in each item's
// "kind".
enum ItemKind {
  item_method = 2,
  item_field = 5,
  item_variable = 6,
  item_class = 7,
  item_keyword = 14
};

// All lowercase: is_keyword lowers a name before comparing, and completion matches these against
// the typed prefix ignoring case.
const char* const keywords[] = {"case", "class",    "else",   "esac", "false", "fi",  "if",
                                "in",   "inherits", "isvoid", "let",  "loop",  "new", "not",
                                "of",   "pool",     "then",   "true", "while"};

// The cast keeps isalnum defined for bytes above 0x7f, which a plain char would pass as negative.
bool is_word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty prefix matches every name, so completion with no word typed yet offers everything that
// fits the position; "sel" matches both "self" and "SELF_TYPE".
bool starts_with_ignoring_case(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == lower(prefix);
}

// Basic declarations carry file -1, so path_of must only be given declarations that pass this test
// as false.
bool is_basic(const Decl& d) { return d.file < 0; }

const std::string& path_of(const Index& index, const Decl& d) { return index.files[d.file]; }

std::string code_block(const std::string& text) { return "```vorn\n" + text + "\n```"; }

// What hover says of a declaration: its signature and, for a feature, its class.
std::string describe(const Decl& d) {
  std::string text = code_block(signature_of(d));
  bool feature = d.kind == DeclKind::method || d.kind == DeclKind::attribute;
  // Only features name their class; classes and variables show their signature alone.
  if (feature) text += "\n\nin class " + d.owner + (is_basic(d) ? " (a basic class)" : "");
  return text;
}

json markdown(const std::string& value) { return json{{"kind", "markdown"}, {"value", value}}; }

// The use at the place asked for, or nullptr.
const Use* use_at(const At& at) {
  // Of the uses containing the place, one that starts exactly there wins; otherwise the last
  // containing use in index order. Because contains includes the end, a place between two adjacent
  // names falls in both, and the one that starts there is taken.
  const Use* best = nullptr;
  for (const Use& u : at.index.uses) {
    if (u.file != at.file || !contains(u.span, at.place.line, at.place.byte)) continue;
    bool starts_here = u.span.line == at.place.line && u.span.byte == at.place.byte;
    if (best == nullptr || starts_here) best = &u;
  }
  return best;
}

int symbol_kind(DeclKind kind) {
  switch (kind) {
    case DeclKind::class_:
      return symbol_class;
    case DeclKind::method:
      return symbol_method;
    case DeclKind::attribute:
      return symbol_field;
    // Formals, let bindings and case branches all become variables.
    default:
      return symbol_variable;
  }
}

// "range" covers the whole declaration and "selectionRange" only its name, so the client can
// highlight the name inside the outline entry.
json symbol(const Index& index, const Decl& d, Locator& locator) {
  const std::string& path = path_of(index, d);
  return json{{"name", d.name},
              {"detail", signature_of(d)},
              {"kind", symbol_kind(d.kind)},
              {"range", locator.range(path, d.whole)},
              {"selectionRange", locator.range(path, d.name_span)}};
}

json item(const std::string& label, int kind, const std::string& detail) {
  json i{{"label", label}, {"kind", kind}};
  // Keywords, "self" and "SELF_TYPE" pass an empty detail and get no "detail" field.
  if (!detail.empty()) i["detail"] = detail;
  return i;
}

// The class of the expression or name that ends at byte `end` of the cursor's line, before a '.':
// the class after '@', the type of an expression the index has there, or a variable's type.
std::string receiver_class(const At& at, const std::string& line, size_t end) {
  while (end > 0 && line[end - 1] == ' ') --end;
  // `word` steps back to the start of the name just before the '.', which may be empty for a
  // receiver such as "(a + b)." that ends in a bracket.
  size_t word = end;
  while (word > 0 && is_word_byte(line[word - 1])) --word;
  std::string name = line.substr(word, end - word);
  size_t before = word;
  while (before > 0 && line[before - 1] == ' ') --before;
  // "x@Foo." has '@' before "Foo", so the methods are Foo's, as in static dispatch.
  if (!name.empty() && before > 0 && line[before - 1] == '@') return name;
  // SELF_TYPE and "self" resolve to the class whose text encloses the cursor, or to "" outside any
  // class.
  int cls = at.index.class_at(at.file, at.place.line, at.place.byte);
  std::string self = cls >= 0 ? at.index.decls[cls].name : "";
  const Typed* best = nullptr;
  for (const Typed& t : at.index.typed) {
    bool ends_here = t.file == at.file && t.span.end_line == at.place.line &&
                     t.span.end_byte == static_cast<int>(end);
    // Of the typed expressions ending right at the receiver's end on this line, the one starting
    // latest is the shortest, so "a.b()." takes the type of "a.b()" rather than of a longer
    // enclosing expression ending there.
    if (ends_here && (best == nullptr || t.span.byte > best->span.byte)) best = &t;
  }
  if (best != nullptr) return best->type == "SELF_TYPE" ? self : best->type;
  if (name == "self") return self;
  // Only reached when no typed expression ends there, as in text typed since the last analysis:
  // the name is looked up as a local, then as an attribute of the class.
  for (int d : at.index.locals_at(at.file, at.place.line, at.place.byte))
    if (at.index.decls[d].name == name) return at.index.decls[d].type;
  for (int d : at.index.attributes_of(self))
    if (at.index.decls[d].name == name) return at.index.decls[d].type;
  // An unknown receiver gives "", and completion then offers nothing.
  return "";
}

// Whether the word being typed stands where a class name goes: after ':', '@', 'new' or
// 'inherits'.
bool in_type_position(const std::string& line, size_t word) {
  size_t end = word;
  while (end > 0 && line[end - 1] == ' ') --end;
  // "x : Fo" and "y@Fo" put the word in a type position.
  if (end > 0 && (line[end - 1] == ':' || line[end - 1] == '@')) return true;
  size_t start = end;
  while (start > 0 && is_word_byte(line[start - 1])) --start;
  // Lowered, so "NEW Fo" and "Inherits Fo" also count, matching keywords ignoring case.
  std::string previous = lower(line.substr(start, end - start));
  return previous == "new" || previous == "inherits";
}

void add_methods(const Index& index, const std::string& cls, const std::string& prefix,
                 json& items) {
  // methods_of lists the nearest definition of each name first, so an override's signature is
  // shown instead of the inherited one.
  for (int m : index.methods_of(cls)) {
    const Decl& d = index.decls[m];
    if (starts_with_ignoring_case(d.name, prefix))
      items.push_back(item(d.name, item_method, signature_of(d)));
  }
}

void add_classes(const Index& index, const std::string& prefix, json& items) {
  for (const Decl& d : index.decls)
    if (d.kind == DeclKind::class_ && starts_with_ignoring_case(d.name, prefix))
      items.push_back(item(d.name, item_class, signature_of(d)));
  // SELF_TYPE has no declaration, so it is offered without detail.
  if (starts_with_ignoring_case("SELF_TYPE", prefix))
    items.push_back(item("SELF_TYPE", item_class, ""));
}

// The names in scope at the cursor, the methods of its class, and the keywords.
void add_names_in_scope(const At& at, const std::string& prefix, json& items) {
  // Names already added are skipped: the first kind to offer a name wins, so a local hides an
  // attribute or method of the same name.
  std::set<std::string> seen;
  auto add = [&](const Decl& d, int kind) {
    if (starts_with_ignoring_case(d.name, prefix) && seen.insert(d.name).second)
      items.push_back(item(d.name, kind, signature_of(d)));
  };
  std::vector<int> locals = at.index.locals_at(at.file, at.place.line, at.place.byte);
  // Walked from the back, so of two locals with one name the one later in locals_at's list is
  // offered and the other dropped.
  for (auto it = locals.rbegin(); it != locals.rend(); ++it)
    add(at.index.decls[*it], item_variable);
  int cls = at.index.class_at(at.file, at.place.line, at.place.byte);
  // Attributes, methods and "self" are offered only inside a class; keywords are offered
  // everywhere.
  if (cls >= 0) {
    for (int a : at.index.attributes_of(at.index.decls[cls].name))
      add(at.index.decls[a], item_field);
    for (int m : at.index.methods_of(at.index.decls[cls].name)) add(at.index.decls[m], item_method);
    if (starts_with_ignoring_case("self", prefix)) items.push_back(item("self", item_variable, ""));
  }
  for (const char* k : keywords)
    if (starts_with_ignoring_case(k, prefix)) items.push_back(item(k, item_keyword, ""));
}

bool is_keyword(const std::string& name) {
  std::string l = lower(name);
  return std::any_of(std::begin(keywords), std::end(keywords),
                     [&l](const char* k) { return l == k; });
}

// Whether `name` can name what `d` declares: a type name for a class, an object name otherwise.
bool fits(const Decl& d, const std::string& name) {
  // Keywords are rejected in any case, so "If" can name nothing.
  if (name.empty() || is_keyword(name) || name == "self" || name == "SELF_TYPE") return false;
  if (!std::all_of(name.begin(), name.end(), is_word_byte)) return false;
  // A class name must start with an uppercase letter and any other name with a lowercase one; "_x"
  // or "2x" fits neither. Example: "Point" fits a class, "point" fits a method.
  bool upper = std::isupper(static_cast<unsigned char>(name[0])) != 0;
  bool lower_start = std::islower(static_cast<unsigned char>(name[0])) != 0;
  return d.kind == DeclKind::class_ ? upper : lower_start;
}

const char* kind_words(DeclKind kind) {
  switch (kind) {
    case DeclKind::class_:
      return "a class";
    case DeclKind::method:
      return "a method";
    case DeclKind::attribute:
      return "an attribute";
    default:
      return "a variable";
  }
}

// Why `d` may not be renamed, or empty when it may.
std::string refusal_for(const Index& index, const Decl& d) {
  if (is_basic(d) && d.kind == DeclKind::class_)
    return "'" + d.name + "' is a basic class and cannot be renamed";
  // Every basic declaration that is not a class is reported as a method of its basic class.
  if (is_basic(d))
    return "'" + d.name + "' is a method of the basic class " + d.owner + " and cannot be renamed";
  // `family` is the index of the root of an override chain: renaming a user method that overrides
  // a basic class's method would cut it off from that method, so it is refused.
  if (d.kind == DeclKind::method && d.family >= 0 && is_basic(index.decls[d.family])) {
    const Decl& root = index.decls[d.family];
    return "'" + d.name + "' redefines " + root.owner + "." + root.name +
           ", a method of a basic class, and cannot be renamed";
  }
  return "";
}

}  // namespace

const LineMap& Locator::lines(const std::string& path) {
  // Each path's text is read through text_of_ once and its LineMap reused for later ranges.
  auto found = texts_.find(path);
  if (found != texts_.end()) return *found->second.lines;
  Text& t = texts_[path];
  // The text is stored in the map's node before the LineMap is built from it.
  t.text = text_of_(path);
  t.lines = std::make_unique<LineMap>(t.text);
  return *t.lines;
}

json Locator::range(const std::string& path, const Span& span) {
  const LineMap& map = lines(path);
  // Lines past the end of the current text are clamped to its last line, so spans from an index
  // built on older text still give a range inside the document.
  int last = map.line_count() - 1;
  int line = std::min(span.line, last);
  int end_line = std::min(span.end_line, last);
  return json{
      {"start", {{"line", line}, {"character", map.to_column(line, span.byte, encoding_)}}},
      {"end",
       {{"line", end_line}, {"character", map.to_column(end_line, span.end_byte, encoding_)}}}};
}

json Locator::location(const std::string& path, const Span& span) {
  return json{{"uri", uri_of_path(path)}, {"range", range(path, span)}};
}

json hover(const At& at, Locator& locator) {
  const std::string& path = at.index.files[at.file];
  // A name's declaration takes precedence over the type of the expression around it.
  if (const Use* u = use_at(at))
    return json{{"contents", markdown(describe(at.index.decls[u->decl]))},
                {"range", locator.range(path, u->span)}};
  const Typed* t = at.index.typed_at(at.file, at.place.line, at.place.byte);
  // Neither a name nor a typed expression here: the protocol's null result.
  if (t == nullptr) return nullptr;
  return json{{"contents", markdown(code_block(t->type) + "\n\nthe expression's static type")},
              {"range", locator.range(path, t->span)}};
}

json definition(const At& at, Locator& locator) {
  const Use* u = use_at(at);
  if (u == nullptr) return nullptr;
  const Decl& d = at.index.decls[u->decl];
  // Basic declarations have no place in any file to go to.
  if (is_basic(d)) return nullptr;
  return locator.location(path_of(at.index, d), d.name_span);
}

json references(const At& at, Locator& locator, bool include_declaration) {
  json found = json::array();
  const Use* u = use_at(at);
  if (u == nullptr) return found;
  // For a method this includes the uses of every method of its family, so a call resolved to an
  // override and one resolved to the overridden method are both listed.
  for (const Use* r : at.index.uses_of(u->decl)) {
    const Decl& d = at.index.decls[r->decl];
    // A declaration's name is recorded as a use of itself; it is recognised by starting where its
    // declaration's name starts, and for a family each member's own declaration is recognised this
    // way.
    bool is_declaration = !is_basic(d) && r->file == d.file && r->span.line == d.name_span.line &&
                          r->span.byte == d.name_span.byte;
    if (is_declaration && !include_declaration) continue;
    found.push_back(locator.location(at.index.files[r->file], r->span));
  }
  return found;
}

json document_symbols(const Index& index, int file, Locator& locator) {
  json classes = json::array();
  for (const Decl& c : index.decls) {
    // Only classes of this file, each with the features of this file owned by it, nested as
    // children.
    if (c.kind != DeclKind::class_ || c.file != file) continue;
    json children = json::array();
    for (const Decl& f : index.decls) {
      bool feature = f.kind == DeclKind::method || f.kind == DeclKind::attribute;
      if (feature && f.file == file && f.owner == c.name)
        children.push_back(symbol(index, f, locator));
    }
    json s = symbol(index, c, locator);
    s["children"] = children;
    classes.push_back(s);
  }
  return classes;
}

json workspace_symbols(const std::vector<const Index*>& indexes, const std::string& query,
                       Locator& locator) {
  json found = json::array();
  std::set<std::string> seen;
  std::string wanted = lower(query);
  for (const Index* index : indexes)
    for (const Decl& d : index->decls) {
      bool listed =
          d.kind == DeclKind::class_ || d.kind == DeclKind::method || d.kind == DeclKind::attribute;
      // An empty query lowers to "" and finds every listed name.
      if (!listed || is_basic(d) || lower(d.name).find(wanted) == std::string::npos) continue;
      const std::string& path = path_of(*index, d);
      // The same declaration seen in several programs' indexes has the same path, line, owner and
      // name, so it is listed once.
      std::string key =
          path + ":" + std::to_string(d.name_span.line) + ":" + d.owner + "." + d.name;
      if (!seen.insert(key).second) continue;
      json s{{"name", d.name},
             {"kind", symbol_kind(d.kind)},
             {"location", locator.location(path, d.name_span)}};
      if (d.kind != DeclKind::class_) s["containerName"] = d.owner;
      found.push_back(s);
    }
  return found;
}

json completion(const At& at, const std::string& line) {
  json items = json::array();
  // Example: line "x.fo" gives word 2 and prefix "fo", `before` stops at 2 with '.' at byte 1, and
  // receiver_class gets 1, the byte of the '.'.
  size_t word = line.size();
  while (word > 0 && is_word_byte(line[word - 1])) --word;
  std::string prefix = line.substr(word);
  size_t before = word;
  while (before > 0 && line[before - 1] == ' ') --before;
  if (before > 0 && line[before - 1] == '.') {
    std::string cls = receiver_class(at, line, before - 1);
    if (!cls.empty()) add_methods(at.index, cls, prefix, items);
  } else if (in_type_position(line, word)) {
    add_classes(at.index, prefix, items);
  } else {
    add_names_in_scope(at, prefix, items);
  }
  // Every matching item is sent, so the client may filter further typing itself without asking
  // again.
  return json{{"isIncomplete", false}, {"items", items}};
}

bool rename(const At& at, const std::string& new_name, Locator& locator, json& edit,
            std::string& refusal) {
  const Use* u = use_at(at);
  if (u == nullptr) {
    refusal = "there is no name to rename here";
    return false;
  }
  const Decl& d = at.index.decls[u->decl];
  // A refused declaration is reported before the new name is checked, so that reason wins.
  refusal = refusal_for(at.index, d);
  if (refusal.empty() && !fits(d, new_name))
    refusal = "'" + new_name + "' cannot name " + kind_words(d.kind);
  if (!refusal.empty()) return false;
  json changes = json::object();
  // One edit for each use, grouped by file URI; the declarations' names are among the uses, so
  // they are renamed too, along with every method of the family.
  for (const Use* r : at.index.uses_of(u->decl)) {
    std::string uri = uri_of_path(at.index.files[r->file]);
    if (!changes.contains(uri)) changes[uri] = json::array();
    changes[uri].push_back(
        json{{"range", locator.range(at.index.files[r->file], r->span)}, {"newText", new_name}});
  }
  edit = json{{"changes", changes}};
  return true;
}

}  // namespace vorn::lsp
