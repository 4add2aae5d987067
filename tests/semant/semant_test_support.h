// Helpers for the analyzer tests: building programs with the constructor functions and running
// the class table on them with the error stream captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/handle_flags.h"
#include "semant/semant.h"
#include "tests/tree/tree_test_support.h"

namespace semant_test {

using tree_test::id;
using tree_test::list_of;
using tree_test::int_text;
using tree_test::str_text;

inline Class_ class_named(const std::string& name, const std::string& parent,
                          const std::vector<Feature>& features = {},
                          const char* file = "test.vorn") {
  return class_(id(name.c_str()), id(parent.c_str()), list_of(features), str_text(file));
}

inline Expression int_lit(const char* digits) { return int_const(int_text(digits)); }

// class Main { main() : Object { 0 }; }
inline Class_ minimal_main() {
  return class_named("Main", "Object", {method(id("main"), nil_Formals(), id("Object"),
                                               int_lit("0"))});
}

// The analyzer's predefined names are set by its own entry: analyzing a correct program sets
// them, so that the tests may then build class tables directly.
inline void initialize_analyzer() { program(single_Classes(minimal_main()))->semant(); }

struct Analysis {
  ClassTable* table;
  std::string err;  // everything written to the standard error stream
};

// Runs the class table on classes and captures what it reports.
inline Analysis analyze(const std::vector<Class_>& classes) {
  initialize_analyzer();
  testing::internal::CaptureStderr();
  ClassTable* table = new ClassTable(list_of(classes));
  return {table, testing::internal::GetCapturedStderr()};
}

}  // namespace semant_test
