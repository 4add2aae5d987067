// Helpers for the code generator tests: building analyzed trees by hand, running the generator
// in a fresh child process, cutting its output into sections and methods, and the code of
// generated programs once assembled.
//
// The string tables and the label counter are process-wide and never reset, so every test that
// generates code does it in a child forked from a test process that has interned nothing: each
// run then sees fresh tables, and constant and label numbers do not depend on test order.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cgen/cgen.h"
#include "compiler/file_descriptors.h"
#include "compiler/native.h"
#include "compiler/program_text.h"
#include "driver/handle_flags.h"
#include "tables/stringtab_functions.h"
#include "tests/support/golden.h"
#include "tree/vorn-tree.h"

namespace cgen_test {

// ---------------------------------------------------------------------------------------------
// Running the generator in isolation.

// Runs body in a child process with its standard output and error captured; the child ends with
// status 0 when body returns. body builds its tree and writes its results to std::cout.
inline vorn_test::RunResult run_isolated(const std::function<void()>& body) {
  char out_name[] = "/tmp/vorn_cgen_out_XXXXXX";
  char err_name[] = "/tmp/vorn_cgen_err_XXXXXX";
  int out_fd = mkstemp(out_name);
  int err_fd = mkstemp(err_name);
  std::fflush(nullptr);
  std::cout.flush();
  std::cerr.flush();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    body();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  vorn_test::RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = vorn_test::read_file(out_name);
  result.err = vorn_test::read_file(err_name);
  close(out_fd);
  close(err_fd);
  unlink(out_name);
  unlink(err_name);
  return result;
}

// The generator's whole output for the program that build returns.
inline std::string generate(const std::function<Program()>& build) {
  vorn_test::RunResult r = run_isolated([&build] { build()->cgen(std::cout); });
  if (r.status != 0) return "generator failed with status " + std::to_string(r.status) + "\n" + r.err;
  return r.out;
}

// ---------------------------------------------------------------------------------------------
// Cutting the output.

// The data section: everything before the switch to the text section.
inline std::string data_section(const std::string& assembly) {
  return assembly.substr(0, assembly.find("\t.text\n"));
}

// The lines of the block that starts at the line "{label}:" and ends with the first return
// after it; empty when there is no such label.
inline std::string routine(const std::string& assembly, const std::string& label) {
  std::string head = label + ":\n";
  std::size_t start = assembly.compare(0, head.size(), head) == 0 ? 0 : assembly.find("\n" + head);
  if (start == std::string::npos) return "";
  if (start != 0) start++;
  const std::string end = "\tjr\t$ra\t\n";
  std::size_t stop = assembly.find(end, start);
  return stop == std::string::npos ? assembly.substr(start)
                                   : assembly.substr(start, stop + end.size() - start);
}

// The lines from the line "{label}:" up to the next line that ends with a colon.
inline std::string table(const std::string& assembly, const std::string& label) {
  std::string head = "\n" + label + ":\n";
  std::size_t start = assembly.find(head);
  if (start == std::string::npos) return "";
  start++;
  std::size_t pos = start + head.size() - 1;
  while (pos < assembly.size()) {
    std::size_t eol = assembly.find('\n', pos);
    if (eol == std::string::npos) eol = assembly.size();
    if (eol > pos && assembly[eol - 1] == ':') break;
    pos = eol + 1;
  }
  return assembly.substr(start, pos - start);
}

// Joins lines, each followed by a newline.
inline std::string lines(std::initializer_list<std::string> ls) {
  std::string text;
  for (const std::string& l : ls) text += l + "\n";
  return text;
}

// The lines of `code` for which `dropped` is false, each followed by a newline.
inline std::string without_lines(const std::string& code,
                                 const std::function<bool(const std::string&)>& dropped) {
  std::string kept;
  std::istringstream in(code);
  for (std::string line; std::getline(in, line);)
    if (!dropped(line)) kept += line + "\n";
  return kept;
}

// ---------------------------------------------------------------------------------------------
// Building trees. Names go to idtable, integer literals to inttable, strings to stringtable,
// as the scanner interns them.

inline Symbol id(const char* text) { return idtable.add_string(text); }

inline Expression int_lit(const char* digits) { return int_const(inttable.add_string(digits)); }
inline Expression str_lit(const char* text) { return string_const(stringtable.add_string(text)); }
inline Expression var(const char* name) { return object(id(name)); }

// e with its static type recorded, as the analyzer would.
inline Expression typed(Expression e, const char* type) { return e->set_type(id(type)); }

inline Expressions exprs(std::initializer_list<Expression> es) {
  Expressions list = nil_Expressions();
  for (Expression e : es) list = append_Expressions(list, single_Expressions(e));
  return list;
}

inline Formals formals(std::initializer_list<Formal> fs) {
  Formals list = nil_Formals();
  for (Formal f : fs) list = append_Formals(list, single_Formals(f));
  return list;
}

inline Features features(std::initializer_list<Feature> fs) {
  Features list = nil_Features();
  for (Feature f : fs) list = append_Features(list, single_Features(f));
  return list;
}

inline Cases cases(std::initializer_list<Case> cs) {
  Cases list = nil_Cases();
  for (Case c : cs) list = append_Cases(list, single_Cases(c));
  return list;
}

inline Feature method0(const char* name, const char* type, Expression body) {
  return method(id(name), nil_Formals(), id(type), body);
}

inline Feature attribute(const char* name, const char* type, Expression init = no_expr()) {
  return attr(id(name), id(type), init);
}

// A dispatch on self, as the parser builds f(a, b); the receiver has type SELF_TYPE.
inline Expression self_call(const char* name, std::initializer_list<Expression> args) {
  return dispatch(typed(var("self"), "SELF_TYPE"), id(name), exprs(args));
}

// A class of file "test.vorn"; the file name is interned after the features, as the parser does.
inline Class_ klass(const char* name, const char* parent, Features fs) {
  return class_(id(name), id(parent), fs, stringtable.add_string("test.vorn"));
}

inline Program program_of(std::initializer_list<Class_> cs) {
  Classes list = nil_Classes();
  for (Class_ c : cs) list = append_Classes(list, single_Classes(c));
  return program(list);
}

// A program whose only class is Main with the one method main() : Object { body }.
inline Program main_returning(const std::function<Expression()>& body) {
  return program_of({klass("Main", "Object", features({method0("main", "Object", body())}))});
}

// ---------------------------------------------------------------------------------------------
// Generated programs once assembled.

// The bytes of the executable sections of an ELF32 little-endian file; empty when it is not one.
inline std::string code_sections(const std::string& elf) {
  auto half = [&elf](size_t at) {
    return static_cast<uint32_t>(uint8_t(elf[at]) | uint8_t(elf[at + 1]) << 8);
  };
  auto word = [&](size_t at) { return half(at) | half(at + 2) << 16; };
  if (elf.size() < 52 || elf.compare(0, 4, "\177ELF") != 0) return "";
  uint32_t table = word(32), entry_size = half(46), count = half(48);
  if (table + static_cast<size_t>(entry_size) * count > elf.size()) return "";
  std::string code;
  for (uint32_t i = 0; i < count; ++i) {
    size_t section = table + static_cast<size_t>(i) * entry_size;
    const uint32_t executable = 4;  // SHF_EXECINSTR
    if ((word(section + 8) & executable) == 0) continue;
    if (word(section + 16) + static_cast<size_t>(word(section + 20)) > elf.size()) return "";
    code += elf.substr(word(section + 16), word(section + 20));
  }
  return code;
}

// The code of the executable built from text with the runtime's Linux layer and shared part
// before it; empty when it cannot be built.
inline std::string linked_code(const std::string& text) {
  std::string whole;
  if (!vorn::compiler::runtime_text(vorn::compiler::linux_layer, whole)) return "";
  int status = 1;
  int executable = vorn::compiler::build_executable(whole + text, status);
  if (executable < 0) return "";
  std::string contents;
  bool read = vorn::compiler::read_unnamed(executable, contents);
  close(executable);
  return read ? code_sections(contents) : "";
}

// The sources of the programs that the examples, the benchmarks and the test folder `own`
// (under tests/cgen/) hold.
inline std::vector<std::string> sample_programs(const std::string& own) {
  std::vector<std::string> paths;
  for (const std::string& dir : {vorn_test::source_dir() + "/examples",
                                 vorn_test::source_dir() + "/bench/programs",
                                 vorn_test::source_dir() + "/tests/cgen/" + own})
    for (const std::string& name : vorn_test::list_cases(dir, ".vorn"))
      paths.push_back(dir + "/" + name + ".vorn");
  return paths;
}

}  // namespace cgen_test
