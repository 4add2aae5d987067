// Int variables held in registers through a loop: see loop_registers.h.
#include "opt/loop_registers.h"

#include <algorithm>
#include <vector>

#include "cgen/debug_info.h"
#include "driver/handle_flags.h"
#include "opt/calls.h"
#include "opt/names.h"
#include "opt/optimizer.h"
#include "opt/unboxed.h"
#include "tree/tree.h"

namespace vorn::opt {

namespace {

namespace debug_info = vorn::cgen::debug_info;
using vorn::tree::elements_of;
using vorn::tree::for_each_element;

// The registers that hold words, in the order they are given out.
const char* const held_registers[] = {"$v1", "$a3", "$t9", "$s7"};
constexpr int held_register_count = 4;

struct Held {
  VarBinding* binding;
  const char* reg;
  bool assigned;
};

// What the loop being coded holds.
std::vector<Held> held;

bool contains(const std::vector<Symbol>& names, Symbol name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the variable may be held: a local or a formal (not self, not an attribute).
bool holdable(VarBinding* b) {
  return b != nullptr && dynamic_cast<LocalBinding*>(b) != nullptr;
}

// One walk over a loop, given the names it may hold: whether it runs without a call if it holds
// them, which of them it reads as numbers, which it assigns, and which it uses in a way that a
// word cannot serve (read as an object, or assigned where the assignment's value is used). With
// no names given, every holdable variable from outside the loop is taken as one.
class Scan {
 public:
  Scan(CgenEnvironment* env, const std::vector<Symbol>* allowed) : env_(env), allowed_(allowed) {}

  bool call_free = true;
  std::vector<Symbol> read_as_int, assigned, disqualified;

  void loop(loop_class* l) {
    test(l->predicate);
    discard(l->body);
  }

 private:
  CgenEnvironment* env_;
  const std::vector<Symbol>* allowed_;
  std::vector<Symbol> inner_;  // the names bound inside the loop, innermost last

  static void add(std::vector<Symbol>& names, Symbol name) {
    if (!contains(names, name)) names.push_back(name);
  }

  bool bound_inside(Symbol name) { return contains(inner_, name); }

  // Whether the name, where it stands, is a variable from outside the loop that may be held.
  bool candidate(Symbol name) {
    if (bound_inside(name)) return false;
    if (allowed_ != nullptr) return contains(*allowed_, name);
    return holdable(env_->lookup_var(name));
  }

  // A let: its initializer for its value, then its body by walk, with its name bound.
  void let(let_class* l, void (Scan::*walk)(Expression)) {
    value(l->init);
    inner_.push_back(l->identifier);
    (this->*walk)(l->body);
    inner_.pop_back();
  }

  // An if: its test, then both branches by walk.
  void branches(cond_class* c, void (Scan::*walk)(Expression)) {
    test(c->predicate);
    (this->*walk)(c->then_expr);
    (this->*walk)(c->else_expr);
  }

  // e coded for its value, a boxed object.
  void value(Expression e) {
    if (auto* v = dynamic_cast<object_class*>(e)) {
      if (candidate(v->name)) add(disqualified, v->name);
    } else if (auto* a = dynamic_cast<assign_class*>(e)) {
      if (candidate(a->name)) add(disqualified, a->name);
      // An attribute store checks the heap (-T), which calls.
      if (cgen_Memmgr_Debug == 1 && !bound_inside(a->name) &&
          dynamic_cast<AttributeBinding*>(env_->lookup_var(a->name)) != nullptr)
        call_free = false;
      value(a->expr);
    } else if (auto* d = dynamic_cast<dispatch_class*>(e)) {
      if (!inlines_as_getter(d->expr, nullptr, d->name, env_)) call_free = false;
      value(d->expr);
    } else if (auto* d = dynamic_cast<static_dispatch_class*>(e)) {
      if (!inlines_as_getter(d->expr, d->type_name, d->name, env_)) call_free = false;
      value(d->expr);
    } else if (auto* c = dynamic_cast<cond_class*>(e)) {
      branches(c, &Scan::value);
    } else if (auto* l = dynamic_cast<loop_class*>(e)) {
      loop(l);
    } else if (auto* b = dynamic_cast<block_class*>(e)) {
      std::vector<Expression> body = elements_of(b->body);
      for (size_t k = 0; k + 1 < body.size(); k++) discard(body[k]);
      if (!body.empty()) value(body.back());
    } else if (auto* l = dynamic_cast<let_class*>(e)) {
      let(l, &Scan::value);
    } else if (auto* v = dynamic_cast<isvoid_class*>(e)) {
      value(v->operand);
    } else if (dynamic_cast<lt_class*>(e) != nullptr || dynamic_cast<leq_class*>(e) != nullptr ||
               dynamic_cast<comp_class*>(e) != nullptr || dynamic_cast<eq_class*>(e) != nullptr) {
      // A comparison's value is one of the two Bool constants.
      test(e);
    } else if (dynamic_cast<int_const_class*>(e) == nullptr &&
               dynamic_cast<string_const_class*>(e) == nullptr &&
               dynamic_cast<bool_const_class*>(e) == nullptr &&
               dynamic_cast<no_expr_class*>(e) == nullptr) {
      // Arithmetic (which boxes its result), new, case.
      call_free = false;
    }
  }

  // e coded for its effect only.
  void discard(Expression e) {
    if (auto* a = dynamic_cast<assign_class*>(e); a != nullptr && candidate(a->name)) {
      add(assigned, a->name);
      word(a->expr, 0);
    } else if (auto* b = dynamic_cast<block_class*>(e)) {
      for_each_element(b->body, [this](Expression x) { discard(x); });
    } else if (auto* l = dynamic_cast<let_class*>(e)) {
      let(l, &Scan::discard);
    } else if (auto* c = dynamic_cast<cond_class*>(e)) {
      branches(c, &Scan::discard);
    } else {
      value(e);
    }
  }

  // The Int expression e coded unboxed from word register depth k on, as code_word does.
  void word(Expression e, int k) {
    Expression left, right;
    if (auto* v = dynamic_cast<object_class*>(e); v != nullptr && candidate(v->name)) {
      if (e->get_type() == names().int_type) add(read_as_int, v->name);
      else add(disqualified, v->name);
    } else if (arithmetic_operands(e, left, right)) {
      operands(left, right, k);
    } else if (auto* n = dynamic_cast<neg_class*>(e)) {
      word(n->operand, k);
    } else if (dynamic_cast<int_const_class*>(e) == nullptr) {
      value(e);
    }
  }

  // The operands of an operation coded unboxed at depth k: when the right one does not fit the
  // registers, the left one waits in a temporary, boxed, unless the loop holds it.
  void operands(Expression left, Expression right, int k) {
    if (fits_word_registers(right, k + 1)) {
      word(left, k);
      word(right, k + 1);
      return;
    }
    auto* v = dynamic_cast<object_class*>(left);
    if (v != nullptr && candidate(v->name))
      word(left, k);
    else
      value(left);
    word(right, k);
  }

  // e coded as the test of a branch, as code_test does.
  void test(Expression e) {
    Expression left, right;
    if (comparison_operands(e, left, right)) {
      operands(left, right, 0);
    } else if (auto* v = dynamic_cast<isvoid_class*>(e)) {
      value(v->operand);
    } else if (auto* c = dynamic_cast<comp_class*>(e)) {
      test(c->operand);
    } else if (auto* eq = dynamic_cast<eq_class*>(e)) {
      // Objects compared by the runtime's equality_test, which takes registers.
      call_free = false;
      value(eq->left);
      value(eq->right);
    } else if (dynamic_cast<bool_const_class*>(e) == nullptr) {
      value(e);
    }
  }
};

// The names the loop holds, assigned ones first, each with whether the loop assigns it; none
// when the loop does not qualify.
std::vector<std::pair<Symbol, bool>> names_to_hold(loop_class* loop, CgenEnvironment* env) {
  Scan first(env, nullptr);
  first.loop(loop);
  std::vector<Symbol> names;
  for (bool assigned : {true, false})
    for (Symbol name : first.read_as_int)
      if (contains(first.assigned, name) == assigned && !contains(first.disqualified, name) &&
          names.size() < held_register_count)
        names.push_back(name);
  // Each walk either confirms the names or drops some, so this ends.
  while (!names.empty()) {
    Scan check(env, &names);
    check.loop(loop);
    std::vector<Symbol> kept;
    for (Symbol name : names)
      if (!contains(check.disqualified, name)) kept.push_back(name);
    if (kept.size() < names.size()) {
      names = kept;
      continue;
    }
    std::vector<std::pair<Symbol, bool>> held_names;
    if (check.call_free)
      for (Symbol name : names) held_names.push_back({name, contains(check.assigned, name)});
    return held_names;
  }
  return {};
}

}  // namespace

LoopRegisters::LoopRegisters(loop_class* loop, std::ostream& s, CgenEnvironment* env) {
  if (!enabled || !held.empty()) return;
  std::vector<debug_info::HeldVariable> described;
  for (auto [name, assigned] : names_to_hold(loop, env)) {
    VarBinding* b = env->lookup_var(name);
    const char* reg = held_registers[held.size()];
    emit_fetch_int(reg, b->code_ref(reg, s), s);
    held.push_back({b, reg, assigned});
    described.push_back({b->get_register(), b->offset, reg});
  }
  holding_ = !held.empty();
  if (holding_) debug_info::hold_begin(s, described);
}

void LoopRegisters::release(std::ostream& s, CgenEnvironment* env) {
  if (!holding_) return;
  std::vector<Held> boxed;
  for (const Held& h : held)
    if (h.assigned) boxed.push_back(h);
  held.clear();
  holding_ = false;
  // Boxing may call _new_int, which takes the registers: every word but the first waits on the
  // stack in the meantime, in two words that are never references (w | 1, and w & 1).
  if (!boxed.empty()) {
    // $a0 may hold a word the loop left there; the collector would read it as a reference.
    emit_move("$a0", "$zero", s);
    for (size_t k = 1; k < boxed.size(); k++) push_word(boxed[k].reg, s);
    boxed[0].binding->code_update(code_boxed(boxed[0].reg, s, env), s);
    for (size_t k = boxed.size() - 1; k >= 1; k--)
      boxed[k].binding->code_update(code_boxed(pop_word("$t3", s), s, env), s);
  }
  debug_info::hold_end(s);
}

const char* held_register(Symbol name, CgenEnvironment* env) {
  if (held.empty()) return nullptr;
  VarBinding* b = env->lookup_var(name);
  for (const Held& h : held)
    if (h.binding == b) return h.reg;
  return nullptr;
}

const char* code_held_assignment(Symbol name, Expression expr, std::ostream& s,
                                 CgenEnvironment* env) {
  const char* reg = held_register(name, env);
  if (reg == nullptr) return nullptr;
  code_word_into(expr, reg, s, env);
  return reg;
}

}  // namespace vorn::opt
