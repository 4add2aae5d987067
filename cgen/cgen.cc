// Placeholder for the code generator: the generator's operations on the syntax tree, each of which
// only reports that the generator is missing and ends the process. The generator replaces this
// whole file with its real definitions.
#include <cstdlib>
#include <iostream>

#include "tree/vorn-tree.h"

namespace {

[[noreturn]] void generator_missing(const char* operation) {
  std::cerr << operation << ": the code generator is not built yet.\n";
  std::exit(1);
}

}  // namespace

void program_class::cgen(std::ostream&) { generator_missing("program_class::cgen"); }

void method_class::layout_feature(CgenNode*) { generator_missing("method_class::layout_feature"); }
void method_class::code_method(std::ostream&, CgenEnvClassLevel*) {
  generator_missing("method_class::code_method");
}
void attr_class::layout_feature(CgenNode*) { generator_missing("attr_class::layout_feature"); }
void attr_class::code_method(std::ostream&, CgenEnvClassLevel*) {
  generator_missing("attr_class::code_method");
}

CalcTemp* branch_class::calc_temps(CalcTemp*) { generator_missing("branch_class::calc_temps"); }
void branch_class::code(std::ostream&, CgenEnvironment*, int, const char*) {
  generator_missing("branch_class::code");
}

CalcTemp* assign_class::calc_temps(CalcTemp*) { generator_missing("assign_class::calc_temps"); }
const char* assign_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("assign_class::code");
}

CalcTemp* static_dispatch_class::calc_temps(CalcTemp*) {
  generator_missing("static_dispatch_class::calc_temps");
}
const char* static_dispatch_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("static_dispatch_class::code");
}

CalcTemp* dispatch_class::calc_temps(CalcTemp*) { generator_missing("dispatch_class::calc_temps"); }
const char* dispatch_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("dispatch_class::code");
}

CalcTemp* cond_class::calc_temps(CalcTemp*) { generator_missing("cond_class::calc_temps"); }
const char* cond_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("cond_class::code");
}

CalcTemp* loop_class::calc_temps(CalcTemp*) { generator_missing("loop_class::calc_temps"); }
const char* loop_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("loop_class::code");
}

CalcTemp* typcase_class::calc_temps(CalcTemp*) { generator_missing("typcase_class::calc_temps"); }
const char* typcase_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("typcase_class::code");
}

CalcTemp* block_class::calc_temps(CalcTemp*) { generator_missing("block_class::calc_temps"); }
const char* block_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("block_class::code");
}

CalcTemp* let_class::calc_temps(CalcTemp*) { generator_missing("let_class::calc_temps"); }
const char* let_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("let_class::code");
}

CalcTemp* plus_class::calc_temps(CalcTemp*) { generator_missing("plus_class::calc_temps"); }
const char* plus_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("plus_class::code");
}

CalcTemp* sub_class::calc_temps(CalcTemp*) { generator_missing("sub_class::calc_temps"); }
const char* sub_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("sub_class::code");
}

CalcTemp* mul_class::calc_temps(CalcTemp*) { generator_missing("mul_class::calc_temps"); }
const char* mul_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("mul_class::code");
}

CalcTemp* divide_class::calc_temps(CalcTemp*) { generator_missing("divide_class::calc_temps"); }
const char* divide_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("divide_class::code");
}

CalcTemp* neg_class::calc_temps(CalcTemp*) { generator_missing("neg_class::calc_temps"); }
const char* neg_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("neg_class::code");
}

CalcTemp* lt_class::calc_temps(CalcTemp*) { generator_missing("lt_class::calc_temps"); }
const char* lt_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("lt_class::code");
}

CalcTemp* eq_class::calc_temps(CalcTemp*) { generator_missing("eq_class::calc_temps"); }
const char* eq_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("eq_class::code");
}

CalcTemp* leq_class::calc_temps(CalcTemp*) { generator_missing("leq_class::calc_temps"); }
const char* leq_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("leq_class::code");
}

CalcTemp* comp_class::calc_temps(CalcTemp*) { generator_missing("comp_class::calc_temps"); }
const char* comp_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("comp_class::code");
}

CalcTemp* int_const_class::calc_temps(CalcTemp*) {
  generator_missing("int_const_class::calc_temps");
}
const char* int_const_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("int_const_class::code");
}

CalcTemp* bool_const_class::calc_temps(CalcTemp*) {
  generator_missing("bool_const_class::calc_temps");
}
const char* bool_const_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("bool_const_class::code");
}

CalcTemp* string_const_class::calc_temps(CalcTemp*) {
  generator_missing("string_const_class::calc_temps");
}
const char* string_const_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("string_const_class::code");
}

CalcTemp* new__class::calc_temps(CalcTemp*) { generator_missing("new__class::calc_temps"); }
const char* new__class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("new__class::code");
}

CalcTemp* isvoid_class::calc_temps(CalcTemp*) { generator_missing("isvoid_class::calc_temps"); }
const char* isvoid_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("isvoid_class::code");
}

CalcTemp* no_expr_class::calc_temps(CalcTemp*) { generator_missing("no_expr_class::calc_temps"); }
const char* no_expr_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("no_expr_class::code");
}

CalcTemp* object_class::calc_temps(CalcTemp*) { generator_missing("object_class::calc_temps"); }
const char* object_class::code(std::ostream&, CgenEnvironment*, const char*) {
  generator_missing("object_class::code");
}
