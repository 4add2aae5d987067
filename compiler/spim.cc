// Running a compiled program in SPIM: the segment sizes, the program file, and the reading of
// SPIM's own output.
#include "compiler/spim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cgen/asm_text.h"
#include "cgen/expansion.h"
#include "compiler/child.h"
#include "compiler/file_descriptors.h"

namespace vorn::compiler {

using vorn::cgen::cut_line;
using vorn::cgen::for_each_line;
using vorn::cgen::instruction_bound;
using vorn::cgen::LineParts;

namespace {

// SPIM's banner: the lines it prints on its standard output before the program runs.
const int banner_lines = 4;

// The descriptors SPIM gets: the program's standard output and error stream (runtime/spim.s
// writes stream N to descriptor N + 2), and the program file.
const int program_output = 3;
const int program_errors = 4;
const int program_file = 5;

// Where SPIM's static data start in its data segment, and room to spare on top of every size.
const unsigned long data_start = 65536;
const unsigned long slack = 65536;

// The bytes one data directive takes at most (alignment padding included).
unsigned long data_bytes(const LineParts& line) {
  std::string_view word = line.word;
  if (word == ".ascii" || word == ".asciiz") return line.statement.size() + 1;
  if (word == ".space" && !line.operands.empty())
    return std::strtoul(std::string(line.operands[0]).c_str(), nullptr, 10);
  if (word == ".align" && !line.operands.empty())
    return (1ul << std::min(8ul, std::strtoul(std::string(line.operands[0]).c_str(), nullptr, 10)));
  unsigned long size = word == ".word" ? 4 : word == ".half" ? 2 : word == ".byte" ? 1 : 0;
  return size * line.operands.size() + (size > 1 ? size : 0);
}

// The SPIM command line for the program file.
std::vector<std::string> spim_command(const SpimSegments& segments) {
  return {"spim",   "-quiet", "-noexception", "-stext",     std::to_string(segments.text),
          "-sdata", std::to_string(segments.data), "-ldata", std::to_string(segments.data_limit),
          "-file",  child_path(program_file)};
}

// SPIM's own output less its banner.
std::string after_banner(const std::string& output) {
  size_t at = 0;
  for (int i = 0; i < banner_lines && at != std::string::npos; ++i) {
    at = output.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? std::string() : output.substr(at);
}

// vornc's exit status for a SPIM run that ended with status `status` and SPIM's own output.
// SPIM ends with status 0 and a message when it stops the program itself.
int run_status(int status, const std::string& spim_output) {
  std::string message = after_banner(spim_output);
  if (status == 0 && message.empty()) return 0;
  if (status == 0) std::cerr << "vornc: spim stopped the program:\n";
  std::cerr << message;
  if (!message.empty() && message.back() != '\n') std::cerr << '\n';
  return status == 0 ? 1 : status;
}

// The lines that stand for "\tdiv\t{rd} {rs} {rt}", numbered n.
std::string checked_division(const LineParts& line, int n) {
  std::string rd(line.operands[0]), rs(line.operands[1]), rt(line.operands[2]);
  std::string any = "_spim_div" + std::to_string(n), done = any + "_done";
  return "\tbne\t" + rt + " -1 " + any + "\n\tneg\t" + rd + " " + rs + "\n\tb\t" + done + "\n" +
         any + ":\n\tdiv\t" + rd + " " + rs + " " + rt + "\n" + done + ":\n";
}

}  // namespace

SpimSegments spim_segments(const std::string& text, unsigned long heap_limit) {
  unsigned long instructions = 0, data = 0;  // instructions at the most they can become
  bool in_text = true;
  for_each_line(text, [&](std::string_view text_line) {
    LineParts line = cut_line(text_line);
    if (line.word == ".text" || line.word == ".ktext") in_text = true;
    if (line.word == ".data" || line.word == ".kdata") in_text = false;
    if (line.is_instruction()) instructions += instruction_bound(line);
    if (!in_text) data += data_bytes(line);
  });
  SpimSegments segments;
  segments.text = instructions * 4 + slack;
  segments.data = data_start + data + slack;
  segments.data_limit = segments.data + heap_limit + slack;
  return segments;
}

std::string with_checked_divisions(const std::string& program) {
  std::string out;
  out.reserve(program.size());
  int n = 0;
  for_each_line(program, [&](std::string_view text_line) {
    LineParts line = cut_line(text_line);
    if (line.word == "div" && line.operands.size() == 3 && line.label.empty())
      out += checked_division(line, n++);
    else
      out.append(text_line).push_back('\n');
  });
  return out;
}

int run_in_spim(const std::string& text, unsigned long heap_limit) {
  int file = unnamed_file("the program for spim");
  if (file < 0 || !write_unnamed(file, text, "the program for spim")) {
    if (file >= 0) close(file);
    return 1;
  }
  ChildRun run;
  run.command = spim_command(spim_segments(text, heap_limit));
  run.files = {{program_output, 1}, {program_errors, 2}, {program_file, file}};
  run.capture = true;
  run.engine = true;
  ChildResult result = run_child(run);
  close(file);
  if (result.exec_error != 0) {
    std::cerr << "vornc: cannot run spim: " << std::strerror(result.exec_error)
              << " (install the Debian package spim)\n";
    return 1;
  }
  if (!WIFEXITED(result.wait_status)) return status_of_child("spim", result.wait_status);
  return run_status(WEXITSTATUS(result.wait_status), result.output);
}

}  // namespace vorn::compiler
