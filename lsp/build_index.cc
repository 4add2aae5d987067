// The index built from an analyzed tree: declarations first, then one walk of every feature that
// resolves each name through a stack of scopes.
#include "lsp/build_index.h"

#include <map>
#include <set>
#include <unordered_map>

#include "tree/tree.h"
#include "tree/vorn-tree.h"

namespace vorn::lsp {

namespace {

using tree::NodePlace;
using tree::Spot;

// A column far beyond any real line (1 << 30 = 1073741824). span_of uses it as the end byte of a
// token whose length is -1, one that runs past its line, so the span reaches to the end of that
// line.
constexpr int end_of_line = 1 << 30;

// A null symbol becomes the empty string, so a missing parent, type or filename compares as ""
// below; an empty parent is what ends the lineage and family climbs.
std::string text(Symbol s) { return s == nullptr ? std::string() : std::string(s->get_string()); }

// Turns a 1-based Spot into the 0-based Span that the index stores.
Span spot_span(const Spot& s) { return span_of(s.line, s.column, s.length); }

// From the first byte of `first` to the end of `last`.
Span between(const Spot& first, const Spot& last) {
  Span a = spot_span(first);
  Span b = spot_span(last);
  return Span{a.line, a.byte, b.end_line, b.end_byte};
}

// The basic classes' features, as their signatures read.
struct BasicMethod {
  // The formals are kept as the text that declare_features would build, such as "i : Int, l :
  // Int".
  const char* owner;
  const char* name;
  const char* formals;
  const char* type;
};

// Int and Bool have no entries, so calls on them resolve only to Object's methods.
const BasicMethod basic_methods[] = {
    {"Object", "abort", "", "Object"},
    {"Object", "type_name", "", "String"},
    {"Object", "copy", "", "SELF_TYPE"},
    {"IO", "out_string", "x : String", "SELF_TYPE"},
    {"IO", "out_int", "x : Int", "SELF_TYPE"},
    {"IO", "in_string", "", "String"},
    {"IO", "in_int", "", "Int"},
    {"String", "length", "", "Int"},
    {"String", "concat", "s : String", "String"},
    {"String", "substr", "i : Int, l : Int", "String"},
};

// Accumulates decls, uses, scopes and typed spans into one Index across passes. The maps must be
// complete before link_families runs, and before any walk fills the members_ and lineages_ caches.
class Builder {
 public:
  Builder(const tree::SourcePlaces& places, Index& index) : places_(places), index_(index) {}

  void build(Program program);

 private:
  // ---- Declarations.
  void add_basic_classes();
  // A decl's id is its position in index_.decls; uses, scopes and families refer to decls by this
  // id.
  int add_decl(Decl&& decl);
  void declare_class(Class_ c);
  void declare_features(Class_ c, int file);
  void link_families();
  int family_of(int method, std::set<int>& visiting);

  // ---- Uses.
  void walk_class(Class_ c);
  void walk_method(method_class* m, int file);
  void walk(Expression e);
  void walk_all(Expressions list);
  void walk_dispatch(Expression receiver, Symbol static_type, Symbol name, Expressions args,
                     const NodePlace* place);
  void walk_let(let_class* let, const NodePlace* place);
  void walk_case(typcase_class* c);

  void use_class(Symbol name, const Spot& spot);
  void use_variable(Symbol name, const Spot& spot);
  void use(int decl, const Spot& spot);
  int variable(const std::string& name);
  int method_in(const std::string& cls, const std::string& name);
  int file_of_class(Class_ c) const;
  const std::vector<std::string>& lineage(const std::string& cls);
  struct Members {
    std::unordered_map<std::string, int> attributes;
    std::unordered_map<std::string, int> methods;
  };
  const Members& members(const std::string& cls);

  // The maps are keyed by names as text, so two classes with the same name share one entry.
  const tree::SourcePlaces& places_;
  Index& index_;
  std::map<std::string, int> classes_;                           // user and basic class decls
  std::map<std::pair<std::string, std::string>, int> features_;  // (class, name) -> decl
  // Feature ids in declaration order; members() folds them down a lineage, so this order decides
  // nothing within a class, since each name appears once.
  std::unordered_map<std::string, std::vector<int>> own_features_;  // by class, each name once
  std::unordered_map<std::string, Members> members_;                 // found so far, by class
  // Searched from the back, so an inner let or case binding shadows an outer one or a formal of
  // the same name.
  std::vector<std::pair<std::string, int>> scope_;            // variables in scope, innermost last
  std::map<std::string, std::vector<std::string>> lineages_;  // found so far, by class
  // Set by walk_class; use() and the bindings tag what they record with file_.
  std::string class_;                                         // the class being walked
  int file_ = 0;                                              // its file
};

// Basic classes are added first, so a user class named Object or IO is skipped by declare_class.
// Families need every class's parent and every feature declared, and the walks need own_features_
// complete before members() caches anything.
void Builder::build(Program program) {
  add_basic_classes();
  auto* root = dynamic_cast<program_class*>(program);
  // A program that is not a program_class yields only the basic classes.
  if (root == nullptr) return;
  std::vector<Class_> classes = tree::elements_of(root->classes);
  for (Class_ c : classes) declare_class(c);
  for (Class_ c : classes) declare_features(c, file_of_class(c));
  link_families();
  for (Class_ c : classes) walk_class(c);
}

int Builder::add_decl(Decl&& decl) {
  index_.decls.push_back(std::move(decl));
  return static_cast<int>(index_.decls.size()) - 1;
}

// Object's parent is "", which ends every lineage and family climb.
void Builder::add_basic_classes() {
  const char* names[][2] = {{"Object", ""},
                            {"IO", "Object"},
                            {"Int", "Object"},
                            {"String", "Object"},
                            {"Bool", "Object"}};
  for (auto& n : names) {
    Decl d;
    d.name = n[0];
    d.type = n[1];
    classes_[n[0]] = add_decl(std::move(d));
  }
  for (const BasicMethod& m : basic_methods) {
    Decl d;
    d.kind = DeclKind::method;
    d.name = m.name;
    d.owner = m.owner;
    d.formals = m.formals;
    d.type = m.type;
    std::string owner = d.owner;
    std::string name = d.name;
    int id = add_decl(std::move(d));
    // Keyed by (owner, name). A user class that reuses a basic class's name therefore cannot
    // redeclare a basic method, though its new names are still added under that owner.
    features_[{owner, name}] = id;
    own_features_[owner].push_back(id);
  }
}

// A file name missing from the index counts as the first file.
int Builder::file_of_class(Class_ c) const {
  int file = index_.file_of(text(c->get_filename()));
  return file < 0 ? 0 : file;
}

// Declares class `c` unless a class of its name is declared already (the analyzer reports that).
void Builder::declare_class(Class_ c) {
  std::string name = text(c->get_name());
  // The first declaration of a name wins, and basic classes come first of all.
  if (classes_.count(name) != 0) return;
  const NodePlace* place = places_.find(c);
  Decl d;
  d.name = name;
  d.type = text(c->get_parent());
  d.file = file_of_class(c);
  // Without a recorded place, the decl keeps its default spans.
  if (place != nullptr) {
    d.name_span = spot_span(place->name);
    d.whole = between(place->first, place->last);
  }
  classes_[name] = add_decl(std::move(d));
}

// Declares the attributes and methods of class `c`, each name's first declaration only.
void Builder::declare_features(Class_ c, int file) {
  std::string owner = text(c->get_name());
  tree::for_each_element(c->get_features(), [&](Feature f) {
    Decl d;
    d.name = text(f->get_name());
    d.owner = owner;
    d.file = file;
    // Only methods and attributes are expected; any other feature keeps the default kind.
    if (auto* m = dynamic_cast<method_class*>(f)) {
      d.kind = DeclKind::method;
      d.type = text(m->get_return_type());
      std::string formals;
      // The formals are joined as "x : Int, y : String".
      tree::for_each_element(m->get_formals(), [&](Formal x) {
        if (!formals.empty()) formals += ", ";
        formals += text(x->get_name()) + " : " + text(x->get_type_decl());
      });
      d.formals = formals;
    } else if (auto* a = dynamic_cast<attr_class*>(f)) {
      d.kind = DeclKind::attribute;
      d.type = text(a->get_type_decl());
    }
    if (const NodePlace* place = places_.find(f)) {
      d.name_span = spot_span(place->name);
      d.whole = between(place->first, place->last);
    }
    // The decl is built before this check but dropped when its name is already declared in the
    // class, so only the first declaration keeps an id.
    if (features_.count({owner, d.name}) != 0) return;
    std::string name = d.name;
    int id = add_decl(std::move(d));
    features_[{owner, name}] = id;
    own_features_[owner].push_back(id);
  });
}

// The family of method decl `method`: that of the method of its name in the nearest ancestor
// that has one, else itself.
int Builder::family_of(int method, std::set<int>& visiting) {
  Decl& d = index_.decls[method];
  if (d.family >= 0) return d.family;
  d.family = method;
  if (!visiting.insert(method).second) return method;
  auto owner = classes_.find(d.owner);
  std::set<std::string> seen{d.owner};
  // The `seen` set ends the climb on an inheritance cycle, and an unknown parent ends it through
  // the empty string.
  for (std::string parent = owner == classes_.end() ? "" : index_.decls[owner->second].type;
       !parent.empty() && seen.insert(parent).second;) {
    auto found = features_.find({parent, d.name});
    if (found != features_.end()) {
      int family = family_of(found->second, visiting);
      index_.decls[method].family = family;
      return family;
    }
    auto cls = classes_.find(parent);
    parent = cls == classes_.end() ? "" : index_.decls[cls->second].type;
  }
  return method;
}

// Every method decl is linked, basic ones included, each root with its own `visiting` set.
void Builder::link_families() {
  for (size_t i = 0; i < index_.decls.size(); ++i) {
    if (index_.decls[i].kind != DeclKind::method) continue;
    std::set<int> visiting;
    family_of(static_cast<int>(i), visiting);
  }
}

// ---- Uses.

// Class `cls` and its ancestors, nearest first, each once (a cycle ends the chain).
const std::vector<std::string>& Builder::lineage(const std::string& cls) {
  // The result is cached per class; a class not in classes_ gets an empty chain. Example: C, B, A,
  // Object, then "" ends the chain.
  auto cached = lineages_.find(cls);
  if (cached != lineages_.end()) return cached->second;
  std::vector<std::string> chain;
  std::set<std::string> seen;
  for (auto c = classes_.find(cls); c != classes_.end() && seen.insert(c->first).second;
       c = classes_.find(index_.decls[c->second].type))
    chain.push_back(c->first);
  // std::map nodes do not move, so the returned reference stays valid while more lineages are
  // cached.
  return lineages_[cls] = chain;
}

void Builder::use(int decl, const Spot& spot) {
  // An unresolved name (-1) or a token without a known spot records nothing.
  if (decl < 0 || !spot.known()) return;
  index_.uses.push_back(Use{file_, spot_span(spot), decl});
}

void Builder::use_class(Symbol name, const Spot& spot) {
  auto found = classes_.find(text(name));
  if (found != classes_.end()) use(found->second, spot);
}

// The decl of variable `name` where the walk stands: a binding or formal, else an attribute of
// the class or an ancestor.
int Builder::variable(const std::string& name) {
  // Search the bindings and formals first, innermost first; only then the attributes visible in
  // class_, inherited ones included.
  for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
    if (it->first == name) return it->second;
  const Members& visible = members(class_);
  auto found = visible.attributes.find(name);
  return found == visible.attributes.end() ? -1 : found->second;
}

void Builder::use_variable(Symbol name, const Spot& spot) { use(variable(text(name)), spot); }

// The decl of the method `name` that a call on class `cls` finds.
int Builder::method_in(const std::string& cls, const std::string& name) {
  const Members& visible = members(cls);
  auto found = visible.methods.find(name);
  return found == visible.methods.end() ? -1 : found->second;
}

// The attributes and methods that class `cls` has, inherited ones included, found once.
const Builder::Members& Builder::members(const std::string& cls) {
  // Folding from the farthest ancestor to `cls` lets nearer classes overwrite names, so an
  // override in C replaces A's id for the same name. unordered_map keeps references valid across
  // inserts.
  auto cached = members_.find(cls);
  if (cached != members_.end()) return cached->second;
  Members visible;
  const std::vector<std::string>& chain = lineage(cls);
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    auto own = own_features_.find(*c);
    if (own == own_features_.end()) continue;
    for (int f : own->second) {
      const Decl& d = index_.decls[f];
      (d.kind == DeclKind::method ? visible.methods : visible.attributes)[d.name] = f;
    }
  }
  return members_[cls] = std::move(visible);
}

void Builder::walk_class(Class_ c) {
  class_ = text(c->get_name());
  file_ = file_of_class(c);
  const NodePlace* place = places_.find(c);
  auto own = classes_.find(class_);
  // A duplicate class, which declare_class ignored, shares the name. Requiring the same file and
  // the same line as the recorded decl keeps the duplicate's name from counting as a use of the
  // first class.
  bool declared_here = own != classes_.end() && index_.decls[own->second].file == file_ &&
                       place != nullptr &&
                       index_.decls[own->second].name_span.line == spot_span(place->name).line;
  if (place != nullptr) {
    if (declared_here) use(own->second, place->name);
    use_class(c->get_parent(), place->type);
  }
  tree::for_each_element(c->get_features(), [&](Feature f) {
    const NodePlace* fp = places_.find(f);
    if (auto* m = dynamic_cast<method_class*>(f)) {
      walk_method(m, file_);
      return;
    }
    auto* a = dynamic_cast<attr_class*>(f);
    if (a == nullptr) return;
    if (fp != nullptr) {
      // The same line check keeps a duplicate attribute's name from being recorded as a use of the
      // first declaration.
      auto decl = features_.find({class_, text(a->get_name())});
      if (decl != features_.end() &&
          index_.decls[decl->second].name_span.line == spot_span(fp->name).line)
        use(decl->second, fp->name);
      use_class(a->get_type_decl(), fp->type);
    }
    // The initializer is walked even when the attribute has no place.
    walk(a->init);
  });
}

// A method without a place is skipped whole, body included.
void Builder::walk_method(method_class* m, int file) {
  const NodePlace* place = places_.find(m);
  if (place == nullptr) return;
  auto decl = features_.find({class_, text(m->get_name())});
  if (decl != features_.end() &&
      index_.decls[decl->second].name_span.line == spot_span(place->name).line)
    use(decl->second, place->name);
  use_class(m->get_return_type(), place->type);
  Scope scope{file, between(place->first, place->last), {}};
  // Each formal gets a fresh decl, with no duplicate check, and its name is also recorded as a use
  // of that decl.
  tree::for_each_element(m->get_formals(), [&](Formal x) {
    Decl d;
    d.kind = DeclKind::formal;
    d.name = text(x->get_name());
    d.type = text(x->get_type_decl());
    d.owner = class_;
    d.file = file;
    const NodePlace* xp = places_.find(x);
    if (xp != nullptr) {
      d.name_span = spot_span(xp->name);
      d.whole = between(xp->first, xp->last);
    }
    std::string name = d.name;
    int id = add_decl(std::move(d));
    if (xp != nullptr) {
      use(id, xp->name);
      use_class(x->get_type_decl(), xp->type);
    }
    scope.decls.push_back(id);
    scope_.emplace_back(name, id);
  });
  // The method's scope covers the whole method and lists its formals.
  index_.scopes.push_back(scope);
  walk(m->expr);
  // At method level only formals are in scope_, because let and case pop their own entries.
  scope_.clear();
}

void Builder::walk_all(Expressions list) {
  tree::for_each_element(list, [&](Expression e) { walk(e); });
}

// The receiver and arguments are walked first. The class searched is the static type if one is
// given, else the type the analyzer gave the receiver, else the current class when that is
// SELF_TYPE or empty. Example: x.f() with x : B, and f defined only in A, an ancestor of B,
// resolves to A's f.
void Builder::walk_dispatch(Expression receiver, Symbol static_type, Symbol name, Expressions args,
                            const NodePlace* place) {
  walk(receiver);
  walk_all(args);
  if (place == nullptr) return;
  std::string cls = text(static_type);
  if (static_type != nullptr) use_class(static_type, place->type);
  if (cls.empty()) cls = receiver == nullptr ? "" : text(receiver->get_type());
  if (cls == "SELF_TYPE" || cls.empty()) cls = class_;
  use(method_in(cls, text(name)), place->name);
}

// Builds the decl of a let or case binding; it is the same construction that walk_method does
// inline for formals.
Decl binding(DeclKind kind, Symbol name, Symbol type, const std::string& owner, int file,
             const NodePlace* place) {
  Decl d;
  d.kind = kind;
  d.name = text(name);
  d.type = text(type);
  d.owner = owner;
  d.file = file;
  if (place != nullptr) {
    d.name_span = spot_span(place->name);
    d.whole = between(place->first, place->last);
  }
  return d;
}

// The initializer is walked before the binding is pushed, so a name in it refers to an outer
// declaration. The body is then walked with the new name in scope.
void Builder::walk_let(let_class* let, const NodePlace* place) {
  walk(let->init);
  int id = add_decl(binding(DeclKind::let, let->identifier, let->type_decl, class_, file_, place));
  if (place != nullptr) {
    use(id, place->name);
    use_class(let->type_decl, place->type);
    index_.scopes.push_back(Scope{file_, between(place->first, place->last), {id}});
  }
  scope_.emplace_back(text(let->identifier), id);
  walk(let->body);
  scope_.pop_back();
}

// Each branch gets its own binding, pushed only while that branch's expression is walked.
void Builder::walk_case(typcase_class* c) {
  walk(c->expr);
  tree::for_each_element(c->cases, [&](Case k) {
    const NodePlace* place = places_.find(k);
    int id = add_decl(
        binding(DeclKind::branch, k->get_name(), k->get_type_decl(), class_, file_, place));
    if (place != nullptr) {
      use(id, place->name);
      use_class(k->get_type_decl(), place->type);
      index_.scopes.push_back(Scope{file_, between(place->first, place->last), {id}});
    }
    scope_.emplace_back(text(k->get_name()), id);
    walk(k->get_expr());
    scope_.pop_back();
  });
}

// Records the type of `e` and the names it uses, then walks its subexpressions.
void Builder::walk(Expression e) {
  // The empty expression stands for an absent initializer or body and records nothing.
  if (e == nullptr || dynamic_cast<no_expr_class*>(e) != nullptr) return;
  const NodePlace* place = places_.find(e);
  // A type is recorded only for expressions the analyzer typed and whose place is known.
  if (place != nullptr && e->get_type() != nullptr)
    index_.typed.push_back(Typed{file_, between(place->first, place->last), text(e->get_type())});
  // An empty Spot makes use() record nothing.
  Spot name = place != nullptr ? place->name : Spot{};
  if (auto* x = dynamic_cast<object_class*>(e)) return use_variable(x->name, name);
  if (auto* x = dynamic_cast<assign_class*>(e)) {
    use_variable(x->name, name);
    return walk(x->expr);
  }
  if (auto* x = dynamic_cast<dispatch_class*>(e))
    return walk_dispatch(x->expr, nullptr, x->name, x->args, place);
  if (auto* x = dynamic_cast<static_dispatch_class*>(e))
    return walk_dispatch(x->expr, x->type_name, x->name, x->args, place);
  if (auto* x = dynamic_cast<new__class*>(e)) {
    if (place != nullptr) use_class(x->type_name, place->type);
    return;
  }
  if (auto* x = dynamic_cast<let_class*>(e)) return walk_let(x, place);
  if (auto* x = dynamic_cast<typcase_class*>(e)) return walk_case(x);
  // The remaining expression kinds record no names themselves; only their children are walked.
  tree::for_each_subexpression(e, [this](Expression x) { walk(x); });
}

}  // namespace

Span span_of(int line, long long column, long long length) {
  int l = line > 0 ? line - 1 : 0;
  int b = column > 0 ? static_cast<int>(column - 1) : 0;
  int end = length < 0 ? end_of_line : b + static_cast<int>(length > 0 ? length : 1);
  return Span{l, b, l, end};
}

// Appends to `index` rather than replacing it, so problems recorded earlier stay. Expression types
// come from the analyzer, so this is meant to run after semant.
void build_index(Program program, const tree::SourcePlaces& places, Index& index) {
  Builder builder(places, index);
  builder.build(program);
}

}  // namespace vorn::lsp
