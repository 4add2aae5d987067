// Line marks and their table: see line_marks.h.
#include "cgen/line_marks.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "cgen/asm_output.h"
#include "cgen/cgen_supp.h"
#include "cgen/runtime_names.h"

namespace vorn::cgen {

bool cgen_line_marks = false;

namespace line_marks {

namespace {

// One record per body, in the order begin_body is called; first_mark is the number the next mark
// will get, so the body's first mark is the one frame_ready writes in its prologue.
struct Body {
  Symbol class_name;
  Symbol method_name;  // null for the initializer
  int file;            // index in files
  size_t first_mark;
  int temporaries;
};

std::vector<Body> bodies;
std::vector<int> mark_lines;  // by mark number
std::vector<Symbol> files;
std::unordered_map<Symbol, int> file_numbers;  // index in files, by file
// The line that new marks take: begin_body sets it, and each LineScope saves it and restores it
// when it goes.
int current_line = 0;

int file_index(Symbol file) {
  // emplace inserts only a file not seen before, giving it the next index; a repeated file keeps
  // its first index, so files a, b, a get 0, 1, 0.
  auto found = file_numbers.emplace(file, static_cast<int>(files.size()));
  if (found.second) files.push_back(file);
  return found.first->second;
}

// Writes the label of a new mark of the current line.
void mark(std::ostream& s) {
  // The label's number is the index the line is pushed at, so _lm{k} and mark_lines[k] describe
  // the same mark.
  emit_numbered_label_def("_lm", static_cast<int>(mark_lines.size()), s);
  mark_lines.push_back(current_line);
}

// The table's words of one body.
void write_body(int k, const Body& body, std::ostream& s) {
  if (body.method_name != nullptr)
    emit_word_method_ref(body.class_name, body.method_name, s);
  else
    emit_word_class_label(body.class_name, "_init", s);
  // Five words per body, in the order the runtime reads them; _lb{k} and _lf{file} are the labels
  // write_line_table puts on the name and file strings.
  emit_word_numbered("_lm", static_cast<int>(body.first_mark), s);
  emit_word(body.temporaries, s);
  emit_word_numbered("_lb", k, s);
  emit_word_numbered("_lf", body.file, s);
}

// The name a backtrace shows for a body.
std::string body_name(const Body& body) {
  std::string name = body.class_name->get_string();
  return name + "." + (body.method_name != nullptr ? body.method_name->get_string() : "<init>");
}

}  // namespace

LineScope::LineScope(int line) : saved_(current_line) { current_line = line; }

LineScope::~LineScope() { current_line = saved_; }

void begin_program() {
  bodies.clear();
  mark_lines.clear();
  files.clear();
  file_numbers.clear();
}

void begin_body(Symbol class_name, Symbol method_name, Symbol file, int line, int temporaries) {
  if (!cgen_line_marks) return;
  // mark_lines.size() here is the number frame_ready's mark will get.
  bodies.push_back({class_name, method_name, file_index(file), mark_lines.size(), temporaries});
  current_line = line;
}

void frame_ready(std::ostream& s) {
  if (cgen_line_marks) mark(s);
}

void after_call(std::ostream& s) {
  if (cgen_line_marks) mark(s);
}

void before_trap(std::ostream& s) {
  if (cgen_line_marks) mark(s);
}

Checkpoint checkpoint() { return {bodies.size(), mark_lines.size()}; }

// Truncates both tables to their sizes at the checkpoint; files and current_line are not rolled
// back.
void rewind(const Checkpoint& point) {
  bodies.resize(point.bodies);
  mark_lines.resize(point.marks);
}

void end_program(std::ostream& s) {
  if (cgen_line_marks) emit_label_line("_lend", s);
}

void write_line_table(std::ostream& s) {
  vorn::cgen::AsmLine(s, 17).lit("\t.data\n\t.align\t2\n");
  emit_word(vorn::cgen::runtime_names::line_table_magic, s);
  // The header's counts and end address, before the B body records and the M mark records.
  emit_word(static_cast<int>(bodies.size()), s);
  emit_word(static_cast<int>(mark_lines.size()), s);
  emit_word("_lend", s);
  for (size_t k = 0; k < bodies.size(); ++k) write_body(static_cast<int>(k), bodies[k], s);
  for (size_t k = 0; k < mark_lines.size(); ++k) {
    emit_word_numbered("_lm", static_cast<int>(k), s);
    emit_word(mark_lines[k], s);
  }
  // The name and file strings come after the records, each under the label the records point to.
  for (size_t k = 0; k < bodies.size(); ++k) {
    emit_numbered_label_def("_lb", static_cast<int>(k), s);
    emit_string_constant(s, body_name(bodies[k]).c_str());
  }
  for (size_t k = 0; k < files.size(); ++k) {
    emit_numbered_label_def("_lf", static_cast<int>(k), s);
    emit_string_constant(s, files[k]->get_string());
  }
}

}  // namespace line_marks

}  // namespace vorn::cgen
