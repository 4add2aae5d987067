// Fuzz target for the analyzer and the generator: whatever parses is analyzed, and whatever the
// analyzer accepts is generated as vornc --run generates it, optimized (-O) and with the
// debugging information, without a crash, a hang or a sanitizer report. The outcome must be
// coherent: errors end in the halt line, after at least one report, each report naming one of
// the files or being the one report without a position; a program without errors reports
// nothing and leaves every expression typed (in the typed dump, only the empty expressions show
// no type), and its generation trips none of the optimizer's internal checks.
//
// Input layout: byte 0 picks the form (0: the bytes are the text; 1: each byte picks a token;
// 2: the bytes steer a generator of programs that always parse, so that most inputs reach the
// analyzer) and, from its bit 2, a cut into two files at the place byte 1 chooses; the rest is
// the input. Seeds are source files behind two zero bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cgen/debug_info.h"
#include "compiler/program_text.h"
#include "driver/handle_flags.h"
#include "opt/optimizer.h"
#include "parser/parser.h"
#include "semant/semant.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/parser/parse_text.h"

namespace {

using namespace vorn::parser;

constexpr size_t header_size = 2;

// Token texts that random streams combine into classes and features, with the names the
// analyzer treats specially.
const char* const token_texts[] = {
    "class", "inherits", "Main", "A", "B", "IO", "Int", "String", "Bool", "Object", "SELF_TYPE",
    "x", "y", "self", "main", "f", "copy", "out_string", "type_name", "{", "}", "(", ")", ";",
    ":", ",", ".", "@", "<-", "=>", "+", "-", "*", "/", "~", "<", "<=", "=", "not", "isvoid",
    "new", "if", "then", "else", "fi", "while", "loop", "pool", "let", "in", "case", "of",
    "esac", "true", "false", "0", "42", "\"s\"", "x : Int", "x : A <- new A", "f(x : Int) : Int",
    "main() : Object", "class A inherits B", "class Main inherits IO", "self.f(x)", "e@A.f()",
    "let x : Int in", "case x of y : A =>", "{ x; }", "};",
};

// Reads the input one byte at a time; past its end every byte is 0.
class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  size_t pick(size_t n) {
    if (left_ == 0) return 0;
    --left_;
    return *data_++ % n;
  }
  bool done() const { return left_ == 0; }

 private:
  const uint8_t* data_;
  size_t left_;
};

// Writes a syntactically correct program chosen by the bytes: a few classes whose names,
// parents, features and expressions come from small pools, so that names meet often.
class ProgramWriter {
 public:
  explicit ProgramWriter(ByteSource& in) : in_(in) {}

  std::string program() {
    size_t classes = 1 + in_.pick(4);
    for (size_t i = 0; i < classes; ++i) write_class();
    return out_;
  }

 private:
  static constexpr int max_depth = 6;

  template <size_t N>
  const char* one_of(const char* const (&pool)[N]) {
    return pool[in_.pick(N)];
  }
  const char* type() {
    static const char* const types[] = {"Main", "A", "B", "C", "Object", "IO", "Int",
                                        "String", "Bool", "SELF_TYPE", "Undefined"};
    return one_of(types);
  }
  const char* name() {
    static const char* const names[] = {"x", "y", "z", "self", "a", "b"};
    return one_of(names);
  }
  const char* method_name() {
    static const char* const names[] = {"f", "g", "main", "copy", "type_name", "out_string",
                                        "out_int", "abort", "length", "concat", "substr"};
    return one_of(names);
  }

  // Mostly names that make a valid hierarchy, sometimes any type name.
  const char* class_name() {
    static const char* const names[] = {"Main", "A", "B", "C"};
    return in_.pick(8) == 0 ? type() : one_of(names);
  }
  const char* parent_name() {
    static const char* const names[] = {"A", "B", "C", "IO", "Object"};
    return in_.pick(8) == 0 ? type() : one_of(names);
  }

  void write_class() {
    out_ += std::string("class ") + class_name();
    if (in_.pick(2)) out_ += std::string(" inherits ") + parent_name();
    out_ += " {\n";
    size_t features = in_.pick(5);
    for (size_t i = 0; i < features; ++i) write_feature();
    out_ += "};\n";
  }

  void write_feature() {
    if (in_.pick(2)) {
      out_ += std::string("  ") + name() + " : " + type();
      if (in_.pick(2)) write_expr(" <- ", 0);
      out_ += ";\n";
      return;
    }
    out_ += std::string("  ") + method_name() + "(";
    size_t formals = in_.pick(3);
    for (size_t i = 0; i < formals; ++i)
      out_ += std::string(i ? ", " : "") + name() + " : " + type();
    out_ += std::string(") : ") + type() + " {";
    write_expr(" ", 0);
    out_ += " };\n";
  }

  // Writes prefix and then an expression; deeper than max_depth only names and constants.
  void write_expr(const char* prefix, int depth) {
    out_ += prefix;
    size_t form = depth >= max_depth ? in_.pick(4) : in_.pick(22);
    switch (form) {
      case 0: out_ += name(); return;
      case 1: out_ += std::to_string(in_.pick(3)); return;
      case 2: out_ += "\"s\""; return;
      case 3: out_ += in_.pick(2) ? "true" : "false"; return;
      case 4: out_ += std::string("new ") + type(); return;
      case 5: out_ += std::string(name()) + " <-"; return write_expr(" ", depth + 1);
      case 6: return write_call(depth, false);
      case 7: return write_call(depth, true);
      case 8:
        write_expr("if ", depth + 1);
        write_expr(" then ", depth + 1);
        write_expr(" else ", depth + 1);
        out_ += " fi";
        return;
      case 9:
        write_expr("while ", depth + 1);
        write_expr(" loop ", depth + 1);
        out_ += " pool";
        return;
      case 10:
        write_expr("{ ", depth + 1);
        write_expr("; ", depth + 1);
        out_ += "; }";
        return;
      case 11:
        out_ += std::string("let ") + name() + " : " + type();
        if (in_.pick(2)) write_expr(" <- ", depth + 1);
        return write_expr(" in ", depth + 1);
      case 12: return write_case(depth);
      case 13: return write_expr("isvoid ", depth + 1);
      case 14: return write_expr("~", depth + 1);
      case 15: return write_expr("not ", depth + 1);
      default: return write_binary(depth, form - 16);
    }
  }

  void write_binary(int depth, size_t op) {
    static const char* const ops[] = {" + ", " - ", " * ", " / ", " < ", " <= ", " = "};
    write_expr("(", depth + 1);
    write_expr(ops[(op + in_.pick(2)) % 7], depth + 1);
    out_ += ")";
  }

  void write_call(int depth, bool is_static) {
    write_expr("(", depth + 1);
    out_ += ")";
    if (is_static) out_ += std::string("@") + type();
    out_ += std::string(".") + method_name() + "(";
    size_t args = in_.pick(3);
    for (size_t i = 0; i < args; ++i) write_expr(i ? ", " : "", depth + 1);
    out_ += ")";
  }

  void write_case(int depth) {
    write_expr("case ", depth + 1);
    out_ += " of";
    size_t branches = 1 + in_.pick(3);
    for (size_t i = 0; i < branches; ++i) {
      out_ += std::string(" ") + name() + " : " + type();
      write_expr(" => ", depth + 1);
      out_ += ";";
    }
    out_ += " esac";
  }

  ByteSource& in_;
  std::string out_;
};

const char halt_line[] = "Compilation halted due to static semantic errors.";
const char no_main_line[] = "Class Main is not defined.";

bool halted = false;

// How many inputs reached the analyzer, and how many of those were refused; written when the
// process ends, so that a run shows how deep the inputs went.
struct AnalyzedCount {
  long analyzed = 0;
  long refused = 0;
  long generated = 0;
  ~AnalyzedCount() {
    std::fprintf(stderr, "semant_fuzz: %ld programs analyzed, %ld with errors, %ld generated\n",
                 analyzed, refused, generated);
  }
} counts;

// Counts the halt instead of ending the process, so that one process analyzes many programs.
void note_halt(int status) {
  if (status != 1) std::abort();
  halted = true;
}

// Whether every line before the last is a report naming one of the files (or the one report
// without a position), and the last line is the halt line.
bool reports_are_coherent(const std::string& reports, const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  std::istringstream text(reports);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  if (lines.size() < 2 || lines.back() != halt_line) return false;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    bool named = lines[i] == no_main_line;
    for (const std::string& name : names) named = named || lines[i].rfind(name + ":", 0) == 0;
    if (!named) return false;
  }
  return true;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Analyzes program with the error stream captured; returns what the analyzer wrote there.
std::string analyze(Program program) {
  std::ostringstream reports;
  std::streambuf* saved = std::cerr.rdbuf(reports.rdbuf());
  halted = false;
  program->semant();
  std::cerr.rdbuf(saved);
  return reports.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < header_size) return 0;
  const uint8_t* input = data + header_size;
  size_t length = size - header_size;
  std::string text;
  if (data[0] % 3 == 0) {
    text.assign(reinterpret_cast<const char*>(input), length);
  } else if (data[0] % 3 == 1) {
    text = token_stream(token_texts, input, length);
  } else {
    ByteSource bytes(input, length);
    text = ProgramWriter(bytes).program();
  }
  std::vector<std::string> files = {text};
  if (data[0] & 4) files = cut_in_two(text, data[1]);
  const std::vector<std::string> names = {"one.vorn", "two.vorn"};
  ProgramParser parser;
  std::ostringstream syntax_errors;
  for (size_t i = 0; i < files.size(); ++i)
    parse_text(parser, files[i], names[i].c_str(), syntax_errors);
  Program program = parser.program();
  if (program == nullptr) return 0;

  vorn::semant::semant_halt_handler = note_halt;
  std::string reports = analyze(program);
  counts.analyzed++;
  if (halted) {
    counts.refused++;
    if (!reports_are_coherent(reports, names)) std::abort();
    return 0;
  }
  if (!reports.empty()) std::abort();
  std::ostringstream dump;
  program->dump_with_types(dump, 0);
  if (count_of(dump.str(), ": _no_type\n") != count_of(dump.str(), "_no_expr\n")) std::abort();
  if (!vorn::parser::oversized_constants().empty()) return 0;
  counts.generated++;
  cgen_optimize = 1;
  vorn::compiler::program_code(program, true);
  cgen_optimize = 0;
  std::ostringstream sections;
  vorn::cgen::debug_info::write_sections(sections, "/");
  if (vorn::opt::check_failed()) std::abort();
  return 0;
}
