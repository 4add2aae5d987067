// The index of an analyzed program: its queries and its text form.
#include "lsp/index.h"

#include <algorithm>
#include <climits>
#include <set>

namespace vorn::lsp {

namespace {

// Strict order of two places by line, then byte.
bool before(int line_a, int byte_a, int line_b, int byte_b) {
  return line_a < line_b || (line_a == line_b && byte_a < byte_b);
}

// Whether span a lies within span b.
bool within(const Span& a, const Span& b) {
  // Bounds are inclusive, so equal spans lie within each other.
  return !before(a.line, a.byte, b.line, b.byte) &&
         !before(b.end_line, b.end_byte, a.end_line, a.end_byte);
}

// ---- The text form, compact: numbers as variable-length words (seven bits to a byte, the low
// bits first; the sign in the lowest bit), strings as their length and their bytes, and a
// span's end line as its distance from its first line.

class Writer {
 public:
  explicit Writer(size_t expected) { out_.reserve(expected); }

  void number(long long n) {
    // Zigzag form: the sign moves to the lowest bit, so small negatives stay short. Example: -1
    // becomes 1, one byte; 300 becomes 600, written as bytes 0xD8 then 0x04.
    unsigned long long z =
        (static_cast<unsigned long long>(n) << 1) ^ static_cast<unsigned long long>(n >> 63);
    while (z >= 0x80) {
      out_ += static_cast<char>((z & 0x7f) | 0x80);
      z >>= 7;
    }
    out_ += static_cast<char>(z);
  }
  void text(const std::string& s) {
    number(static_cast<long long>(s.size()));
    out_ += s;
  }
  // The end line is stored as its distance from the first line, usually 0, so it takes a single
  // byte.
  void span(const Span& s) {
    number(s.line);
    number(s.byte);
    number(static_cast<long long>(s.end_line) - s.line);
    number(s.end_byte);
  }
  // Moves the text out, leaving the writer empty.
  std::string result() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  bool number(int& n) {
    long long value = 0;
    // Values outside int are refused rather than cut.
    if (!wide_number(value) || value < INT_MIN || value > INT_MAX) return false;
    n = static_cast<int>(value);
    return true;
  }
  bool count(size_t& n) {
    int value = 0;
    // Every item takes at least one byte, so a count above the bytes left is corrupt and fails
    // here before read_all resizes a vector to it.
    if (!number(value) || value < 0 || static_cast<size_t>(value) > text_.size() - at_)
      return false;
    n = static_cast<size_t>(value);
    return true;
  }
  bool text(std::string& s) {
    size_t length = 0;
    if (!count(length)) return false;
    // count has already bounded `length` by the bytes left, so the assign takes exactly that many.
    s.assign(text_, at_, length);
    at_ += length;
    return true;
  }
  bool span(Span& s) {
    long long lines = 0;
    // The line distance is read wide and the sum checked, because adding it to the first line
    // could leave int.
    if (!number(s.line) || !number(s.byte) || !wide_number(lines) || !number(s.end_byte))
      return false;
    long long end_line = s.line + lines;
    if (end_line < INT_MIN || end_line > INT_MAX) return false;
    s.end_line = static_cast<int>(end_line);
    return true;
  }
  bool done() const { return at_ == text_.size(); }

 private:
  // A number of at most 64 bits.
  bool wide_number(long long& n) {
    unsigned long long z = 0;
    // At most ten bytes; a number whose tenth byte still has its high bit set fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ == text_.size()) return false;
      unsigned char byte = static_cast<unsigned char>(text_[at_++]);
      z |= static_cast<unsigned long long>(byte & 0x7f) << shift;
      if (byte < 0x80) {
        // Undoes the zigzag: z 1 gives 0 xor -1 = -1, z 600 gives 300.
        n = static_cast<long long>(z >> 1) ^ -static_cast<long long>(z & 1);
        return true;
      }
    }
    return false;
  }

  // Refers to the caller's string, which must outlive the reader.
  const std::string& text_;
  size_t at_ = 0;
};

void write_decl(Writer& w, const Decl& d) {
  // The field order here must match read_decl's, or every later record misreads.
  w.number(static_cast<int>(d.kind));
  w.text(d.name);
  w.text(d.type);
  w.text(d.owner);
  w.text(d.formals);
  w.number(d.file);
  w.span(d.name_span);
  w.span(d.whole);
  w.number(d.family);
}

bool read_decl(Reader& r, Decl& d) {
  int kind = 0;
  // Only kinds from 0 up to DeclKind::branch's value are accepted.
  if (!r.number(kind) || kind < 0 || kind > static_cast<int>(DeclKind::branch)) return false;
  d.kind = static_cast<DeclKind>(kind);
  return r.text(d.name) && r.text(d.type) && r.text(d.owner) && r.text(d.formals) &&
         r.number(d.file) && r.span(d.name_span) && r.span(d.whole) && r.number(d.family);
}

// Reads a count, then that many records with `read`.
template <class T, class Read>
bool read_all(Reader& r, std::vector<T>& items, Read read) {
  size_t n = 0;
  if (!r.count(n)) return false;
  // On failure the vector stays partly filled; read_index clears the whole index then.
  items.resize(n);
  for (T& item : items)
    if (!read(r, item)) return false;
  return true;
}

bool valid_file(const Index& index, int file, bool may_be_none) {
  // -1 is allowed only where `may_be_none`: basic declarations and problems may have no file.
  return (may_be_none && file == -1) ||
         (file >= 0 && static_cast<size_t>(file) < index.files.size());
}

// Whether every reference between the records points at a record.
bool consistent(const Index& index) {
  // Checked once after reading so the queries can index decls and files by the stored numbers
  // without checking each time.
  int decls = static_cast<int>(index.decls.size());
  for (const Decl& d : index.decls)
    if (!valid_file(index, d.file, true) || d.family < -1 || d.family >= decls) return false;
  for (const Use& u : index.uses)
    if (!valid_file(index, u.file, false) || u.decl < 0 || u.decl >= decls) return false;
  for (const Typed& t : index.typed)
    if (!valid_file(index, t.file, false)) return false;
  for (const Scope& s : index.scopes) {
    if (!valid_file(index, s.file, false)) return false;
    for (int d : s.decls)
      if (d < 0 || d >= decls) return false;
  }
  for (const Problem& p : index.problems)
    if (!valid_file(index, p.file, true)) return false;
  return true;
}

}  // namespace

bool contains(const Span& span, int line, int byte) {
  // Both ends count, so a place exactly at a span's end is inside it.
  return !before(line, byte, span.line, span.byte) &&
         !before(span.end_line, span.end_byte, line, byte);
}

int Index::file_of(const std::string& path) const {
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i] == path) return static_cast<int>(i);
  return -1;
}

int Index::decl_at(int file, int line, int byte) const {
  const Use* best = nullptr;
  for (const Use& u : uses) {
    if (u.file != file || !contains(u.span, line, byte)) continue;
    bool starts_here = u.span.line == line && u.span.byte == byte;
    if (best == nullptr || starts_here) best = &u;  // of two adjacent names, the one that starts
  }
  return best == nullptr ? -1 : best->decl;
}

const Typed* Index::typed_at(int file, int line, int byte) const {
  const Typed* best = nullptr;
  for (const Typed& t : typed) {
    if (t.file != file || !contains(t.span, line, byte)) continue;
    // A span within the best so far replaces it, so the innermost expression wins: in "a + b" with
    // the place on b, the span of "b" is taken.
    if (best == nullptr || within(t.span, best->span)) best = &t;
  }
  return best;
}

std::vector<const Use*> Index::uses_of(int decl) const {
  std::vector<const Use*> found;
  if (decl < 0 || static_cast<size_t>(decl) >= decls.size()) return found;
  // Only methods are matched by family; an attribute, variable or class matches only its own
  // declaration, and a family of -1 matches none.
  int family = decls[decl].kind == DeclKind::method ? decls[decl].family : -1;
  for (const Use& u : uses) {
    bool same = u.decl == decl || (family >= 0 && decls[u.decl].family == family);
    if (same) found.push_back(&u);
  }
  return found;
}

int Index::class_named(const std::string& name) const {
  for (size_t i = 0; i < decls.size(); ++i)
    if (decls[i].kind == DeclKind::class_ && decls[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<int> Index::lineage(const std::string& name) const {
  std::vector<int> chain;
  std::set<int> seen;
  // Follows each class's parent name (kept in `type`) upward; the seen set stops a cycle such as A
  // inherits B inherits A after [A, B], and an unknown parent ends the chain.
  for (int c = class_named(name); c >= 0 && seen.insert(c).second; c = class_named(decls[c].type))
    chain.push_back(c);
  return chain;
}

std::vector<int> Index::methods_of(const std::string& name) const {
  std::vector<int> found;
  std::set<std::string> names;
  for (int c : lineage(name))
    for (size_t i = 0; i < decls.size(); ++i) {
      const Decl& d = decls[i];
      bool own = d.kind == DeclKind::method && d.owner == decls[c].name;
      // Classes come nearest first, so of methods sharing a name only the nearest definition is
      // kept, hiding what it overrides.
      if (own && names.insert(d.name).second) found.push_back(static_cast<int>(i));
    }
  return found;
}

std::vector<int> Index::attributes_of(const std::string& name) const {
  std::vector<int> found;
  // Unlike methods_of, no name is dropped: every attribute of the class and its ancestors is
  // listed, the class's own first.
  for (int c : lineage(name))
    for (size_t i = 0; i < decls.size(); ++i)
      if (decls[i].kind == DeclKind::attribute && decls[i].owner == decls[c].name)
        found.push_back(static_cast<int>(i));
  return found;
}

int Index::class_at(int file, int line, int byte) const {
  for (size_t i = 0; i < decls.size(); ++i) {
    const Decl& d = decls[i];
    // The first class in index order whose whole declaration contains the place.
    if (d.kind == DeclKind::class_ && d.file == file && contains(d.whole, line, byte))
      return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> Index::locals_at(int file, int line, int byte) const {
  std::vector<int> found;
  for (const Scope& s : scopes)
    if (s.file == file && contains(s.span, line, byte))
      found.insert(found.end(), s.decls.begin(), s.decls.end());
  return found;
}

std::string signature_of(const Decl& decl) {
  switch (decl.kind) {
    case DeclKind::class_:
      // A class's `type` holds its parent's name; empty means no inherits clause.
      return decl.type.empty() ? "class " + decl.name
                               : "class " + decl.name + " inherits " + decl.type;
    case DeclKind::method:
      return decl.name + "(" + decl.formals + ") : " + decl.type;
    default:
      return decl.name + " : " + decl.type;
  }
}

std::string write_index(const Index& index) {
  // An estimate of the bytes per record to reserve once; the text may still grow past it.
  Writer w(64 + 48 * index.decls.size() + 10 * index.uses.size() + 16 * index.typed.size() +
           12 * index.scopes.size());
  // Written in the order read_index reads: the flag, then files, decls, uses, typed expressions,
  // scopes and problems, each list led by its count.
  w.number(index.parsed ? 1 : 0);
  w.number(static_cast<long long>(index.files.size()));
  for (const std::string& f : index.files) w.text(f);
  w.number(static_cast<long long>(index.decls.size()));
  for (const Decl& d : index.decls) write_decl(w, d);
  w.number(static_cast<long long>(index.uses.size()));
  for (const Use& u : index.uses) {
    w.number(u.file);
    w.span(u.span);
    w.number(u.decl);
  }
  w.number(static_cast<long long>(index.typed.size()));
  for (const Typed& t : index.typed) {
    w.number(t.file);
    w.span(t.span);
    w.text(t.type);
  }
  w.number(static_cast<long long>(index.scopes.size()));
  for (const Scope& s : index.scopes) {
    w.number(s.file);
    w.span(s.span);
    w.number(static_cast<long long>(s.decls.size()));
    for (int d : s.decls) w.number(d);
  }
  w.number(static_cast<long long>(index.problems.size()));
  for (const Problem& p : index.problems) {
    w.number(p.file);
    w.span(p.span);
    w.text(p.message);
  }
  return w.result();
}

bool read_index(const std::string& text, Index& index) {
  Reader r(text);
  int parsed = 0;
  // Cleared first, so nothing of an earlier index survives in the result.
  index = Index();
  bool ok = r.number(parsed) &&
            read_all(r, index.files, [](Reader& r, std::string& f) { return r.text(f); }) &&
            read_all(r, index.decls, read_decl) &&
            read_all(r, index.uses,
                     [](Reader& r, Use& u) {
                       return r.number(u.file) && r.span(u.span) && r.number(u.decl);
                     }) &&
            read_all(r, index.typed,
                     [](Reader& r, Typed& t) {
                       return r.number(t.file) && r.span(t.span) && r.text(t.type);
                     }) &&
            read_all(r, index.scopes,
                     [](Reader& r, Scope& s) {
                       return r.number(s.file) && r.span(s.span) &&
                              read_all(r, s.decls, [](Reader& r, int& d) { return r.number(d); });
                     }) &&
            read_all(r, index.problems,
                     [](Reader& r, Problem& p) {
                       return r.number(p.file) && r.span(p.span) && r.text(p.message);
                     }) &&
            r.done();
  index.parsed = parsed != 0;
  if (ok && consistent(index)) return true;
  // On any failure the index is left empty, never half read.
  index = Index();
  return false;
}

}  // namespace vorn::lsp
