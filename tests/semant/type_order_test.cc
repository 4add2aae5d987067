// Conformance (type_leq) and join (type_lub) over a small hierarchy, with SELF_TYPE, _no_type,
// the internal classes and names that are no class.
#include <gtest/gtest.h>

#include "tests/semant/semant_test_support.h"

using namespace semant_test;

namespace {

// Object <- P <- {A, B}, A <- C, and Main.
class TypeOrder : public testing::Test {
 protected:
  // The table is built once for the whole suite and is never freed. Every test reads it through
  // env_of, so no test may change it.
  static void SetUpTestSuite() {
    Analysis analysis = analyze({class_named("P", "Object"), class_named("A", "P"),
                                 class_named("B", "P"), class_named("C", "A"), minimal_main()});
    ASSERT_EQ("", analysis.err);
    table = analysis.table;
  }

  // probe finds the class's entry in the table. Its environment has that class as its self type,
  // so each row's first column decides what SELF_TYPE means for that row.
  static Environment* env_of(const char* cls) { return table->probe(id(cls))->env; }

  static ClassTable* table;
};

ClassTable* TypeOrder::table = nullptr;

// One conformance question, asked inside class self: does sub conform to sup?
struct LeqRow {
  const char* self;
  const char* sub;
  const char* sup;
  bool expected;
};

TEST_F(TypeOrder, ConformanceFollowsTheParentChainAndTheSelfTypeRules) {
  // For example, in C, SELF_TYPE conforms to A because it stands for C, and C's chain is C, A, P,
  // Object. In A it does not conform to C, which lies below A. An ordinary class such as C never
  // conforms to SELF_TYPE, and Undefined and _no_type conform in both directions.
  const LeqRow rows[] = {
      {"C", "SELF_TYPE", "C", true},         {"C", "SELF_TYPE", "A", true},
      {"C", "SELF_TYPE", "P", true},         {"C", "SELF_TYPE", "B", false},
      {"A", "SELF_TYPE", "C", false},        {"C", "C", "SELF_TYPE", false},
      {"C", "SELF_TYPE", "SELF_TYPE", true}, {"A", "A", "P", true},
      {"A", "P", "A", false},                {"A", "A", "B", false},
      {"A", "Int", "Object", true},          {"A", "Object", "Int", false},
      {"A", "Undefined", "Int", true},       {"A", "Int", "Undefined", true},
      {"A", "_no_type", "A", true},          {"A", "A", "_no_type", true},
      {"A", "_no_type", "SELF_TYPE", true},  {"A", "SELF_TYPE", "Undefined", true},
      {"A", "Object", "_no_class", true},    {"A", "_no_class", "Object", false},
      {"A", "_prim_slot", "_prim_slot", true}, {"A", "Int", "_prim_slot", false},
  };
  for (const LeqRow& row : rows) {
    // type_leq's result is compared with zero so that it can be checked against a bool.
    EXPECT_EQ(row.expected, env_of(row.self)->type_leq(id(row.sub), id(row.sup)) != 0)
        << "in " << row.self << ": " << row.sub << " <= " << row.sup;
  }
}

struct LubRow {
  const char* self;
  const char* a;
  const char* b;
  const char* expected;
};

TEST_F(TypeOrder, JoinWalksUpFromTheFirstArgument) {
  // For example, lub(C, B) walks up from C through C, A, P and stops at P, the first class that B
  // conforms to, while lub(C, A) stops at A itself. In class B, SELF_TYPE joined with B gives B,
  // and SELF_TYPE joined with itself stays SELF_TYPE.
  const LubRow rows[] = {
      {"B", "SELF_TYPE", "SELF_TYPE", "SELF_TYPE"},
      {"B", "SELF_TYPE", "P", "P"},
      {"B", "SELF_TYPE", "B", "B"},
      {"B", "B", "SELF_TYPE", "B"},
      {"B", "SELF_TYPE", "A", "P"},
      {"B", "Int", "String", "Object"},
      {"B", "_no_type", "A", "A"},
      {"B", "A", "_no_type", "A"},
      {"B", "Undefined", "C", "C"},
      {"B", "A", "B", "P"},
      {"B", "B", "A", "P"},
      {"B", "P", "A", "P"},
      {"B", "A", "P", "P"},
      {"B", "C", "B", "P"},
      {"B", "C", "A", "A"},
      {"B", "A", "A", "A"},
      {"B", "IO", "C", "Object"},
      {"B", "_prim_slot", "Int", "Object"},  // past the top of the chain: Object
  };
  for (const LubRow& row : rows) {
    EXPECT_EQ(id(row.expected), env_of(row.self)->type_lub(id(row.a), id(row.b)))
        << "in " << row.self << ": lub(" << row.a << ", " << row.b << ")";
  }
}

TEST_F(TypeOrder, ClassLookupKnowsTheInternalEntriesButNotNoType) {
  // A names the environment only so that get_self_type can be checked. The lookups below do not
  // depend on the current class.
  Environment* env = env_of("A");
  for (const char* name : {"_no_class", "SELF_TYPE", "_prim_slot", "Object", "C", "Main"})
    EXPECT_NE(nullptr, env->lookup_class(id(name))) << name;
  // Neither _no_type, Undefined, nor the method name main is a class entry, so lookup_class
  // returns null for each.
  for (const char* name : {"_no_type", "Undefined", "main"})
    EXPECT_EQ(nullptr, env->lookup_class(id(name))) << name;
  EXPECT_EQ(id("A"), env->get_self_type());
}

}  // namespace
