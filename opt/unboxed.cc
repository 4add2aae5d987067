// Unboxed Int and Bool: see unboxed.h.
#include "opt/unboxed.h"

#include <cstdlib>

#include "cgen/line_marks.h"
#include "opt/loop_registers.h"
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

// The register of a variable that the loop being coded holds as a word, or null.
const char* held_operand(Expression e, CgenEnvironment* env) {
  auto* v = dynamic_cast<object_class*>(e);
  return v != nullptr ? held_register(v->name, env) : nullptr;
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

// The words of left and right in registers, a and b (right coded at depth k + 1 when it fits,
// else at depth k). When right may call, left stays boxed in a temporary while right runs,
// unless the loop holds it in a register.
void code_word_operands(Expression left, Expression right, int k, const char*& a,
                        const char*& b, std::ostream& s, CgenEnvironment* env) {
  if (fits_word_registers(right, k + 1)) {
    a = code_word(left, k, s, env);
    b = code_word(right, k + 1, s, env);
    return;
  }
  if ((a = held_operand(left, env)) != nullptr) {
    b = code_word(right, k, s, env);
    return;
  }
  Symbol t = vorn::cgen::code_left_operand(left, s, env);
  b = code_word(right, k, s, env);
  const char* boxed = env->lookup_var(t)->code_ref("$t1", s);
  emit_fetch_int("$t2", boxed, s);
  env->remove_local();
  a = "$t2";
}

// left op right into the register of depth k; both operands unboxed.
const char* code_word_operation(const char* op, Expression left, Expression right, int line,
                                int k, std::ostream& s, CgenEnvironment* env) {
  const char* dest = word_registers[k];
  const char *a, *b;
  code_word_operands(left, right, k, a, b, s, env);
  line_marks::LineScope here(line);
  emit_binop(op, dest, a, b, s);
  return dest;
}

// Codes the Int expression e and leaves its value word in the register of depth k (k > 0 only
// when e fits the registers from k on); returns that register.
const char* code_word(Expression e, int k, std::ostream& s, CgenEnvironment* env) {
  const char* dest = word_registers[k];
  if (const char* held = held_operand(e, env)) return held;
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

// The operands and comparison ("lt", "le" or "eq") of a node that compares words; null for any
// other node.
const char* comparison_parts(Expression e, Expression& left, Expression& right) {
  if (auto* c = dynamic_cast<lt_class*>(e)) return left = c->left, right = c->right, "lt";
  if (auto* c = dynamic_cast<leq_class*>(e)) return left = c->left, right = c->right, "le";
  if (auto* c = dynamic_cast<eq_class*>(e); c != nullptr && compares_words(c))
    return left = c->left, right = c->right, "eq";
  return nullptr;
}

// Evaluates a Bool expression up to its test.
Test code_test(Expression e, std::ostream& s, CgenEnvironment* env) {
  Expression left, right;
  if (const char* cmp = comparison_parts(e, left, right)) {
    Test t{cmp, nullptr, nullptr, false};
    code_word_operands(left, right, 0, t.a, t.b, s, env);
    return t;
  }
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

void code_word_into(Expression e, const char* dest, std::ostream& s, CgenEnvironment* env) {
  Expression left, right;
  const char* op;
  if (arithmetic_parts(e, left, right, op)) {
    const char *a, *b;
    code_word_operands(left, right, 0, a, b, s, env);
    line_marks::LineScope here(e->get_line_number());
    emit_binop(op, dest, a, b, s);
    return;
  }
  emit_move(dest, code_word(e, 0, s, env), s);
}

const char* code_boxed(const char* reg, std::ostream& s, CgenEnvironment* env) {
  int shared = env->label();
  code_box(reg, s, shared, env->label());
  return "$a0";
}

bool fits_word_registers(Expression e, int k) {
  return registers_needed(e) <= word_register_count - k;
}

bool arithmetic_operands(Expression e, Expression& left, Expression& right) {
  const char* op;
  return arithmetic_parts(e, left, right, op);
}

bool comparison_operands(Expression e, Expression& left, Expression& right) {
  return comparison_parts(e, left, right) != nullptr;
}

void push_word(const char* reg, std::ostream& s) {
  vorn::cgen::emit_ori("$t0", reg, 1, s);
  emit_store("$t0", 0, "$sp", s);
  vorn::cgen::emit_andi("$t0", reg, 1, s);
  emit_store("$t0", -1, "$sp", s);
  emit_addiu("$sp", "$sp", -8, s);
}

const char* pop_word(const char* dest, std::ostream& s) {
  emit_load("$t0", 2, "$sp", s);
  emit_load("$t1", 1, "$sp", s);
  emit_addu(dest, "$t0", "$t1", s);
  emit_addiu(dest, dest, -1, s);
  emit_addiu("$sp", "$sp", 8, s);
  return dest;
}

// The box takes the operation's line, as the copy of the unoptimized code does.
const char* code_arithmetic(const char* op, Expression left, Expression right, int line,
                            std::ostream& s, CgenEnvironment* env) {
  const char* word = code_word_operation(op, left, right, line, 0, s, env);
  line_marks::LineScope here(line);
  return code_boxed(word, s, env);
}

const char* code_negation(Expression operand, int line, std::ostream& s, CgenEnvironment* env) {
  const char* r = code_word(operand, 0, s, env);
  line_marks::LineScope here(line);
  emit_neg(word_registers[0], r, s);
  return code_boxed(word_registers[0], s, env);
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
