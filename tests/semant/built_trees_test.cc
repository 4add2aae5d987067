// Expression rules on trees that no source text produces but the constructor functions can build:
// empty blocks and cases, and values of the internal classes _no_class and _prim_slot. Each must
// get a type and clear reports, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "tests/semant/semant_test_support.h"

using namespace semant_test;

namespace {

struct Row {
  const char* what;
  Expression body;
  const char* reports;  // after the "test.vorn:9: " prefix of each line
  const char* type;     // recorded for body
};

TEST(BuiltTrees, GetATypeAndClearReports) {
  curr_lineno = 9;
  Symbol f = id("f");
  Symbol prim_slot = id("_prim_slot");
  Symbol no_class = id("_no_class");
  Expression prim_value = object(id("p"));
  const Row rows[] = {
      {"empty block", block(nil_Expressions()), "", "_no_type"},
      {"empty block as operand", plus(block(nil_Expressions()), int_lit("1")),
       "non-Int arguments: _no_type + Int", "Int"},
      {"case without branches", typcase(int_lit("1"), nil_Cases()), "", "_no_type"},
      {"dispatch on _prim_slot", dispatch(prim_value, f, nil_Expressions()),
       "Dispatch to undefined method f.", "Object"},
      {"dispatch on _no_class", dispatch(new_(no_class), f, nil_Expressions()),
       "Dispatch to undefined method f.", "Object"},
      {"static dispatch to _no_class",
       static_dispatch(object(id("self")), no_class, f, nil_Expressions()),
       "Static dispatch to undefined method f.", "Object"},
      {"static dispatch to _prim_slot",
       static_dispatch(new_(prim_slot), prim_slot, f, nil_Expressions()),
       "Static dispatch to undefined method f.", "Object"},
      {"join of _prim_slot", cond(bool_const(1), new_(prim_slot), int_lit("1")), "", "Object"},
  };
  for (const Row& row : rows) {
    Feature p = attr(id("p"), prim_slot, no_expr());
    Feature main_method = method(id("main"), nil_Formals(), id("Object"), row.body);
    Analysis analysis = analyze({class_named("Main", "Object", {p, main_method})});
    std::string expected =
        *row.reports == '\0' ? "" : "test.vorn:9: " + std::string(row.reports) + "\n";
    EXPECT_EQ(expected, analysis.err) << row.what;
    EXPECT_EQ(id(row.type), row.body->get_type()) << row.what;
  }
}

}  // namespace
