// Unboxed Int and Bool: see unboxed.h.
#include "opt/unboxed.h"

#include <cstdlib>

#include "cgen/line_marks.h"
#include "opt/names.h"
#include "opt/small_ints.h"

namespace vorn::opt {

namespace {

namespace line_marks = vorn::cgen::line_marks;

// The registers of unboxed intermediate values, by depth.
const char* const word_registers[] = {"$t3", "$t4", "$t5", "$t6", "$t7", "$t8"};
constexpr int word_register_count = 6;

// The registers an expression takes unboxed without a call; more than word_register_count when
// it calls, allocates or assigns.
int registers_needed(Expression e);

int pair_needed(Expression left, Expression right) {
  int a = registers_needed(left);
  int b = registers_needed(right);
  return std::max(a, b + 1);
}

int registers_needed(Expression e) {
  if (dynamic_cast<int_const_class*>(e) != nullptr) return 1;
  if (auto* v = dynamic_cast<object_class*>(e)) return v->get_type() == names().int_type ? 1 : 99;
  if (auto* n = dynamic_cast<neg_class*>(e)) return registers_needed(n->operand);
  if (auto* a = dynamic_cast<plus_class*>(e)) return pair_needed(a->left, a->right);
  if (auto* a = dynamic_cast<sub_class*>(e)) return pair_needed(a->left, a->right);
  if (auto* a = dynamic_cast<mul_class*>(e)) return pair_needed(a->left, a->right);
  if (auto* a = dynamic_cast<divide_class*>(e)) return pair_needed(a->left, a->right);
  return 99;
}

// Whether e runs without a call in the word registers from depth k on.
bool fits_registers(Expression e, int k) {
  return registers_needed(e) <= word_register_count - k;
}

// The operands and mnemonic of an arithmetic node; false for any other node.
bool arithmetic_parts(Expression e, Expression& left, Expression& right, const char*& op) {
  if (auto* a = dynamic_cast<plus_class*>(e)) return left = a->left, right = a->right, op = "\tadd\t";
  if (auto* a = dynamic_cast<sub_class*>(e)) return left = a->left, right = a->right, op = "\tsub\t";
  if (auto* a = dynamic_cast<mul_class*>(e)) return left = a->left, right = a->right, op = "\tmul\t";
  if (auto* a = dynamic_cast<divide_class*>(e))
    return left = a->left, right = a->right, op = "\tdiv\t";
  return false;
}

const char* code_word(Expression e, int k, std::ostream& s, CgenEnvironment* env);

// left op right into the register of depth k; both operands unboxed. When right may call, left
// stays boxed in a temporary while right runs.
const char* code_word_operation(const char* op, Expression left, Expression right, int line,
                                int k, std::ostream& s, CgenEnvironment* env) {
  const char* dest = word_registers[k];
  if (fits_registers(right, k + 1)) {
    const char* a = code_word(left, k, s, env);
    const char* b = code_word(right, k + 1, s, env);
    line_marks::LineScope here(line);
    emit_binop(op, dest, a, b, s);
    return dest;
  }
  Symbol t = vorn::cgen::code_left_operand(left, s, env);
  const char* b = code_word(right, k, s, env);
  const char* boxed = env->lookup_var(t)->code_ref("$t1", s);
  emit_fetch_int("$t2", boxed, s);
  env->remove_local();
  line_marks::LineScope here(line);
  emit_binop(op, dest, "$t2", b, s);
  return dest;
}

// Codes the Int expression e and leaves its value word in the register of depth k (k > 0 only
// when e fits the registers from k on); returns that register.
const char* code_word(Expression e, int k, std::ostream& s, CgenEnvironment* env) {
  const char* dest = word_registers[k];
  if (auto* c = dynamic_cast<int_const_class*>(e)) {
    emit_load_imm(dest, static_cast<int>(std::strtol(c->literal->get_string(), nullptr, 10)), s);
    return dest;
  }
  Expression left, right;
  const char* op;
  if (arithmetic_parts(e, left, right, op))
    return code_word_operation(op, left, right, e->get_line_number(), k, s, env);
  if (auto* n = dynamic_cast<neg_class*>(e)) {
    const char* r = code_word(n->operand, k, s, env);
    line_marks::LineScope here(e->get_line_number());
    emit_neg(dest, r, s);
    return dest;
  }
  const char* boxed = e->code(s, env, dest);
  emit_fetch_int(dest, boxed, s);
  return dest;
}

// An Int of the word in reg, in $a0.
const char* code_box(const char* reg, std::ostream& s, CgenEnvironment* env) {
  int shared = env->label();
  vorn::opt::code_box(reg, s, shared, env->label());
  return "$a0";
}

// What a Bool expression's branch tests: two words (cmp: "lt", "le" or "eq", b null for a word
// that is nonzero when true) with the sense inverted or not.
struct Test {
  const char* cmp;
  const char* a;
  const char* b;
  bool inverted;
};

// Whether both operands of an equality are Ints or both Bools: then it compares their words.
bool compares_words(eq_class* e) {
  Symbol l = e->left->get_type();
  Symbol r = e->right->get_type();
  const Names& n = names();
  return l == r && (l == n.int_type || l == n.bool_type);
}

// Codes the two word operands of a comparison into registers.
Test code_word_pair(const char* cmp, Expression left, Expression right, std::ostream& s,
                    CgenEnvironment* env) {
  if (fits_registers(right, 1)) {
    const char* a = code_word(left, 0, s, env);
    const char* b = code_word(right, 1, s, env);
    return {cmp, a, b, false};
  }
  Symbol t = vorn::cgen::code_left_operand(left, s, env);
  const char* b = code_word(right, 0, s, env);
  const char* boxed = env->lookup_var(t)->code_ref("$t1", s);
  emit_fetch_int("$t2", boxed, s);
  env->remove_local();
  return {cmp, "$t2", b, false};
}

// Evaluates a Bool expression up to its test.
Test code_test(Expression e, std::ostream& s, CgenEnvironment* env) {
  if (auto* c = dynamic_cast<lt_class*>(e)) return code_word_pair("lt", c->left, c->right, s, env);
  if (auto* c = dynamic_cast<leq_class*>(e))
    return code_word_pair("le", c->left, c->right, s, env);
  if (auto* c = dynamic_cast<eq_class*>(e); c != nullptr && compares_words(c))
    return code_word_pair("eq", c->left, c->right, s, env);
  if (auto* c = dynamic_cast<isvoid_class*>(e)) {
    const char* r = c->operand->code(s, env, "$a0");
    return {nullptr, r, nullptr, true};
  }
  if (auto* c = dynamic_cast<comp_class*>(e)) {
    Test inner = code_test(c->operand, s, env);
    inner.inverted = !inner.inverted;
    return inner;
  }
  const char* boxed = e->code(s, env, "$a0");
  emit_fetch_int("$t1", boxed, s);
  return {nullptr, "$t1", nullptr, false};
}

// Branches to label n when the test's outcome is `when`.
void emit_test_branch(const Test& t, bool when, int n, std::ostream& s) {
  bool taken_when_true = when != t.inverted;
  std::string cmp = t.cmp == nullptr ? "nz" : t.cmp;
  if (cmp == "nz") {
    if (taken_when_true)
      emit_bne(t.a, "$zero", n, s);
    else
      emit_beqz(t.a, n, s);
  } else if (cmp == "lt") {
    if (taken_when_true)
      emit_blt(t.a, t.b, n, s);
    else
      emit_bleq(t.b, t.a, n, s);
  } else if (cmp == "le") {
    if (taken_when_true)
      emit_bleq(t.a, t.b, n, s);
    else
      emit_blt(t.b, t.a, n, s);
  } else if (taken_when_true) {
    emit_beq(t.a, t.b, n, s);
  } else {
    emit_bne(t.a, t.b, n, s);
  }
}

}  // namespace

// The box takes the operation's line, as the copy of the unoptimized code does.
const char* code_arithmetic(const char* op, Expression left, Expression right, int line,
                            std::ostream& s, CgenEnvironment* env) {
  const char* word = code_word_operation(op, left, right, line, 0, s, env);
  line_marks::LineScope here(line);
  return code_box(word, s, env);
}

const char* code_negation(Expression operand, int line, std::ostream& s, CgenEnvironment* env) {
  const char* r = code_word(operand, 0, s, env);
  line_marks::LineScope here(line);
  emit_neg(word_registers[0], r, s);
  return code_box(word_registers[0], s, env);
}

const char* code_condition_value(Expression e, std::ostream& s, CgenEnvironment* env) {
  if (auto* c = dynamic_cast<eq_class*>(e); c != nullptr && !compares_words(c)) return nullptr;
  int l = env->label();
  Test t = code_test(e, s, env);
  emit_load_bool("$a0", truebool, s);
  emit_test_branch(t, true, l, s);
  emit_load_bool("$a0", falsebool, s);
  emit_label_def(l, s);
  return "$a0";
}

void code_branch(Expression e, bool when, int n, std::ostream& s, CgenEnvironment* env) {
  if (auto* c = dynamic_cast<bool_const_class*>(e)) {
    if ((c->value != 0) == when) emit_branch(n, s);
    return;
  }
  emit_test_branch(code_test(e, s, env), when, n, s);
}

}  // namespace vorn::opt
