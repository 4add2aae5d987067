// Code generation time for generated programs of many classes.
//
// A program of N classes is built with the tree constructors, typed by hand where the generator
// reads types (dispatch receivers): classes C0 to C{N-1} form a tree four wide under IO, each
// with two attributes (one initialized), a method overriding its parent's, and a method whose
// body mixes arithmetic, let, if, a loop, a case over its ancestors, both dispatches and new.
// Each iteration generates the whole assembly of a fresh copy of the program into a counting
// stream.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cgen/cgen.h"
#include "driver/handle_flags.h"
#include "tables/stringtab_functions.h"
#include "tree/vorn-tree.h"

namespace {

constexpr int iterations = 3;

// A stream buffer that only counts the bytes written to it.
class CountingBuffer : public std::streambuf {
 public:
  long long bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) bytes++;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
};

Symbol id(const std::string& text) {
  return idtable.add_string(text.c_str(), static_cast<int>(text.size()));
}
Expression int_lit(int value) { return int_const(inttable.add_int(value)); }
Expression var(const char* name) { return object(id(name)); }
Expression typed(Expression e, Symbol type) { return e->set_type(type); }

std::string class_name(int i) { return "C" + std::to_string(i); }
std::string parent_name(int i) { return i == 0 ? "IO" : class_name((i - 1) / 4); }

Expressions exprs2(Expression a, Expression b) {
  return append_Expressions(single_Expressions(a), single_Expressions(b));
}

// The body of work(n : Int) : Int in class i (i > 0, so the parent defines step).
Expression work_body(int i) {
  Symbol self_type = id("SELF_TYPE");
  Expression call = dispatch(typed(var("self"), self_type), id("step"),
                             single_Expressions(plus(var("n"), int_lit(i % 97))));
  Expression parent_call = static_dispatch(typed(var("self"), self_type), id(parent_name(i)),
                                           id("step"), single_Expressions(var("n")));
  Cases branches = append_Cases(
      single_Cases(branch(id("c"), id(class_name(i)), mul(var("n"), int_lit(2)))),
      single_Cases(branch(id("o"), id("Object"), int_lit(0))));
  Expression kase = typcase(new_(id(class_name(i))), branches);
  Expression counting = loop(lt(var("k"), var("n")), assign(id("k"), plus(var("k"), int_lit(1))));
  Expression test = cond(leq(var("a"), int_lit(i)), call, sub(kase, var("a")));
  Expression inner = block(exprs2(counting, block(exprs2(parent_call, test))));
  return let(id("k"), id("Int"), int_lit(0), inner);
}

Class_ numbered_class(int i, Symbol file) {
  Feature a = attr(id("a"), id("Int"), int_lit(i));
  Feature b = attr(id("b" + std::to_string(i)), id(class_name(i)), no_expr());
  Formals n = single_Formals(formal(id("n"), id("Int")));
  Feature step = method(id("step"), n, id("Int"), plus(var("n"), var("a")));
  Feature work = method(id("work"), n, id("Int"), work_body(i));
  Features fs = append_Features(append_Features(single_Features(a), single_Features(b)),
                                append_Features(single_Features(step), single_Features(work)));
  if (i == 0) fs = append_Features(single_Features(a), single_Features(step));
  return class_(id(class_name(i)), id(parent_name(i)), fs, file);
}

Program program_of_classes(int n) {
  Symbol file = stringtable.add_string("bench.vorn");
  Classes classes = nil_Classes();
  for (int i = 0; i < n; i++)
    classes = append_Classes(classes, single_Classes(numbered_class(i, file)));
  Feature main = method(id("main"), nil_Formals(), id("Object"), new_(id("C0")));
  Class_ main_class = class_(id("Main"), id("Object"), single_Features(main), file);
  return program(append_Classes(classes, single_Classes(main_class)));
}

// The programs are built before timing starts (one per iteration: the generator leaves its
// class nodes behind in each tree's classes), so only code generation is timed.
void generate_classes(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<Program> programs;
  for (int i = 0; i < iterations; i++) programs.push_back(program_of_classes(n));
  CountingBuffer buffer;
  std::ostream out(&buffer);
  std::size_t next = 0;
  for (auto _ : state) programs[next++]->cgen(out);
  state.counters["bytes_per_run"] =
      benchmark::Counter(static_cast<double>(buffer.bytes) / state.iterations());
}

BENCHMARK(generate_classes)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iterations);

}  // namespace

BENCHMARK_MAIN();
