// Placeholder for the semantic analyzer: the analyzer's operations on the syntax tree, each of
// which only reports that the analyzer is missing and ends the process. The analyzer replaces this
// whole file with its real definitions.
#include <cstdlib>
#include <iostream>

#include "tree/vorn-tree.h"

namespace {

[[noreturn]] void analyzer_missing(const char* operation) {
  std::cerr << operation << ": the semantic analyzer is not built yet.\n";
  std::exit(1);
}

}  // namespace

void program_class::semant() { analyzer_missing("program_class::semant"); }

void method_class::tc(Environment*) { analyzer_missing("method_class::tc"); }
void method_class::add_to_table(Environment*) { analyzer_missing("method_class::add_to_table"); }
void attr_class::tc(Environment*) { analyzer_missing("attr_class::tc"); }
void attr_class::add_to_table(Environment*) { analyzer_missing("attr_class::add_to_table"); }
void formal_class::install_formal(Environment*) {
  analyzer_missing("formal_class::install_formal");
}

Symbol assign_class::tc(Environment*) { analyzer_missing("assign_class::tc"); }
Symbol static_dispatch_class::tc(Environment*) { analyzer_missing("static_dispatch_class::tc"); }
Symbol dispatch_class::tc(Environment*) { analyzer_missing("dispatch_class::tc"); }
Symbol cond_class::tc(Environment*) { analyzer_missing("cond_class::tc"); }
Symbol loop_class::tc(Environment*) { analyzer_missing("loop_class::tc"); }
Symbol typcase_class::tc(Environment*) { analyzer_missing("typcase_class::tc"); }
Symbol block_class::tc(Environment*) { analyzer_missing("block_class::tc"); }
Symbol let_class::tc(Environment*) { analyzer_missing("let_class::tc"); }
Symbol plus_class::tc(Environment*) { analyzer_missing("plus_class::tc"); }
Symbol sub_class::tc(Environment*) { analyzer_missing("sub_class::tc"); }
Symbol mul_class::tc(Environment*) { analyzer_missing("mul_class::tc"); }
Symbol divide_class::tc(Environment*) { analyzer_missing("divide_class::tc"); }
Symbol neg_class::tc(Environment*) { analyzer_missing("neg_class::tc"); }
Symbol lt_class::tc(Environment*) { analyzer_missing("lt_class::tc"); }
Symbol eq_class::tc(Environment*) { analyzer_missing("eq_class::tc"); }
Symbol leq_class::tc(Environment*) { analyzer_missing("leq_class::tc"); }
Symbol comp_class::tc(Environment*) { analyzer_missing("comp_class::tc"); }
Symbol int_const_class::tc(Environment*) { analyzer_missing("int_const_class::tc"); }
Symbol bool_const_class::tc(Environment*) { analyzer_missing("bool_const_class::tc"); }
Symbol string_const_class::tc(Environment*) { analyzer_missing("string_const_class::tc"); }
Symbol new__class::tc(Environment*) { analyzer_missing("new__class::tc"); }
Symbol isvoid_class::tc(Environment*) { analyzer_missing("isvoid_class::tc"); }
Symbol no_expr_class::tc(Environment*) { analyzer_missing("no_expr_class::tc"); }
Symbol object_class::tc(Environment*) { analyzer_missing("object_class::tc"); }
