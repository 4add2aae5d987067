// Analysis time of generated programs: many classes in a tree of subclasses, a long inheritance
// chain, and one class with many methods. The trees are built once with the constructor functions
// and analyzed again in every iteration (each analysis builds its own class table and
// environments; the tree only gets its types recorded again). Parsing is not measured.
//
// Run: build with -DVORN_BENCH=ON, then build/bench/semant_bench. The Complexity lines give the
// fitted growth in the number of classes or methods.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "semant/semant.h"
#include "tables/stringtab_functions.h"
#include "tests/tree/tree_test_support.h"

namespace {

using tree_test::list_of;

// Interns text once; later calls find it here (the generated programs repeat their names often).
Symbol id(const std::string& text) {
  static std::unordered_map<std::string, Symbol> interned;
  auto found = interned.find(text);
  if (found != interned.end()) return found->second;
  return interned[text] = idtable.add_string(text.c_str());
}
Expression int_lit(int i) { return int_const(inttable.add_string(std::to_string(i).c_str())); }

Expressions args(std::vector<Expression> actuals) { return list_of(actuals); }

std::string class_name(int i) { return "C" + std::to_string(i); }

// f(x : Int) : Int { x + 1 }: redefined with the same signature in every class.
Feature shared_method() {
  Expression body = plus(object(id("x")), int_lit(1));
  return method(id("f"), list_of<Formal>({formal(id("x"), id("Int"))}), id("Int"), body);
}

// The features of class i:
//   a{i} : Int <- i;  s{i} : String <- "s";
//   m{i}(x : Int, y : C{i}) : Int {
//     let t : Int <- x + a{i} in if t < 10 then t * 2 else y.m{i}(t - 1, y) + f(t) fi };
//   n{i}() : SELF_TYPE { { s{i} <- s{i}.concat("t"); case s{i} of o : Object => self; esac; } };
//   f(x : Int) : Int { x + 1 };
std::vector<Feature> class_features(int i) {
  std::string n = std::to_string(i);
  Symbol t = id("t"), a = id("a" + n), s = id("s" + n), m = id("m" + n);
  Expression recurse =
      dispatch(object(id("y")), m, args({sub(object(t), int_lit(1)), object(id("y"))}));
  Expression own = dispatch(object(id("self")), id("f"), args({object(t)}));
  Expression test =
      cond(lt(object(t), int_lit(10)), mul(object(t), int_lit(2)), plus(recurse, own));
  Expression body_m = let(t, id("Int"), plus(object(id("x")), object(a)), test);
  Formals formals_m =
      list_of<Formal>({formal(id("x"), id("Int")), formal(id("y"), id(class_name(i)))});
  Expression text = string_const(stringtable.add_string("t"));
  Expression concat_s = dispatch(object(s), id("concat"), args({text}));
  Case only = branch(id("o"), id("Object"), object(id("self")));
  Expression self_case = typcase(object(s), list_of<Case>({only}));
  Expression body_n = block(args({assign(s, concat_s), self_case}));
  return {attr(a, id("Int"), int_lit(i)),
          attr(s, id("String"), string_const(stringtable.add_string("s"))),
          method(m, formals_m, id("Int"), body_m),
          method(id("n" + n), nil_Formals(), id("SELF_TYPE"), body_n),
          shared_method()};
}

// class Main { features; main() : Object { body }; }
Class_ main_class(Expression body, std::vector<Feature> features = {}) {
  features.push_back(method(id("main"), nil_Formals(), id("Object"), body));
  return class_(id("Main"), id("Object"), list_of(features), stringtable.add_string("bench.vorn"));
}

// count classes, class i inheriting from class parent_of(i), plus Main.
template <class ParentOf>
Program class_program(int count, ParentOf parent_of) {
  std::vector<Class_> classes;
  for (int i = 0; i < count; i++) {
    Symbol parent = i == 0 ? id("Object") : id(class_name(parent_of(i)));
    classes.push_back(class_(id(class_name(i)), parent, list_of(class_features(i)),
                             stringtable.add_string("bench.vorn")));
  }
  Expression call = dispatch(new_(id(class_name(count - 1))), id("f"), args({int_lit(1)}));
  classes.push_back(main_class(call));
  return program(list_of(classes));
}

// One class Main with count methods k{i}(x : Int) : Int { k{i-1}(x) + 1 } and main.
Program method_program(int count) {
  std::vector<Feature> methods;
  for (int i = 0; i < count; i++) {
    Expression body = i == 0 ? static_cast<Expression>(object(id("x")))
                             : plus(dispatch(object(id("self")), id("k" + std::to_string(i - 1)),
                                             args({object(id("x"))})),
                                    int_lit(1));
    methods.push_back(method(id("k" + std::to_string(i)),
                             list_of<Formal>({formal(id("x"), id("Int"))}), id("Int"), body));
  }
  Expression call = dispatch(object(id("self")), id("k" + std::to_string(count - 1)),
                             args({int_lit(1)}));
  std::vector<Class_> classes{main_class(call, methods)};
  return program(list_of(classes));
}

void run_analysis(benchmark::State& state, Program prog) {
  for (auto _ : state) prog->semant();
  state.SetComplexityN(state.range(0));
}

// Classes in a tree where each class has up to four subclasses (depth log4 n).
void BM_ClassTree(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  run_analysis(state, class_program(n, [](int i) { return (i - 1) / 4; }));
}

// Classes in one inheritance chain (depth n).
void BM_ClassChain(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  run_analysis(state, class_program(n, [](int i) { return i - 1; }));
}

// One class with n methods, each calling the previous one.
void BM_Methods(benchmark::State& state) {
  run_analysis(state, method_program(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ClassTree)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ClassChain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_Methods)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
