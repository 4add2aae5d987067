// Variables known to hold an object: see non_void.h.
#include "opt/non_void.h"

#include <algorithm>
#include <vector>

#include "opt/names.h"
#include "opt/optimizer.h"
#include "tree/tree.h"

namespace vorn::opt {

namespace {

std::vector<KnownObject> known;        // innermost last
std::vector<Symbol> forgotten;   // every name forgotten, in order

// The variable that test, valued `when`, finds not void; null when it finds no such thing.
object_class* tested_object(Expression test, bool when) {
  while (auto* c = dynamic_cast<comp_class*>(test)) {
    test = c->operand;
    when = !when;
  }
  auto* v = dynamic_cast<isvoid_class*>(test);
  if (v == nullptr || when) return nullptr;
  auto* object = dynamic_cast<object_class*>(v->operand);
  return object != nullptr && object->name != names().self ? object : nullptr;
}

// The operands of a node of class Node with two of them (or one: operand).
template <class Node>
bool binary(Expression e, Expression& left, Expression& right) {
  auto* n = dynamic_cast<Node*>(e);
  if (n != nullptr) left = n->left, right = n->right;
  return n != nullptr;
}

template <class Node>
bool unary(Expression e, Expression& operand) {
  auto* n = dynamic_cast<Node*>(e);
  if (n != nullptr) operand = n->operand;
  return n != nullptr;
}

// Calls visit with the name of every assignment in e.
template <class Visit>
void each_assigned_name(Expression e, Visit& visit) {
  auto each = [&visit](Expression x) { each_assigned_name(x, visit); };
  Expression left, right, operand;
  if (auto* a = dynamic_cast<assign_class*>(e)) {
    visit(a->name);
    each(a->expr);
  } else if (auto* d = dynamic_cast<dispatch_class*>(e)) {
    each(d->expr);
    vorn::tree::for_each_element(d->args, each);
  } else if (auto* d = dynamic_cast<static_dispatch_class*>(e)) {
    each(d->expr);
    vorn::tree::for_each_element(d->args, each);
  } else if (auto* c = dynamic_cast<cond_class*>(e)) {
    each(c->predicate);
    each(c->then_expr);
    each(c->else_expr);
  } else if (auto* l = dynamic_cast<loop_class*>(e)) {
    each(l->predicate);
    each(l->body);
  } else if (auto* t = dynamic_cast<typcase_class*>(e)) {
    each(t->expr);
    vorn::tree::for_each_element(t->cases, [&each](Case c) { each(c->get_expr()); });
  } else if (auto* b = dynamic_cast<block_class*>(e)) {
    vorn::tree::for_each_element(b->body, each);
  } else if (auto* l = dynamic_cast<let_class*>(e)) {
    each(l->init);
    each(l->body);
  } else if (binary<plus_class>(e, left, right) || binary<sub_class>(e, left, right) ||
             binary<mul_class>(e, left, right) || binary<divide_class>(e, left, right) ||
             binary<lt_class>(e, left, right) || binary<leq_class>(e, left, right) ||
             binary<eq_class>(e, left, right)) {
    each(left);
    each(right);
  } else if (unary<neg_class>(e, operand) || unary<comp_class>(e, operand) ||
             unary<isvoid_class>(e, operand)) {
    each(operand);
  }
}

}  // namespace

NonVoidFact::NonVoidFact(Expression test, bool when, CgenEnvironment* env)
    : known_before_(known), forgotten_before_(forgotten.size()) {
  if (!enabled) return;
  object_class* object = tested_object(test, when);
  if (object == nullptr) return;
  known.push_back({object->name, env->lookup_var(object->name)});
  active_ = true;
}

// What was known before stays known, but for what was forgotten since.
NonVoidFact::~NonVoidFact() {
  if (!active_) return;
  std::vector<Symbol> since(forgotten.begin() + static_cast<std::ptrdiff_t>(forgotten_before_),
                            forgotten.end());
  known = std::move(known_before_);
  known.erase(std::remove_if(known.begin(), known.end(),
                             [&since](const KnownObject& k) {
                               return std::find(since.begin(), since.end(), k.name) !=
                                      since.end();
                             }),
              known.end());
}

bool known_non_void(Expression e, CgenEnvironment* env) {
  if (known.empty()) return false;
  auto* object = dynamic_cast<object_class*>(e);
  if (object == nullptr) return false;
  VarBinding* b = env->lookup_var(object->name);
  return std::any_of(known.begin(), known.end(), [&](const KnownObject& k) {
    return k.name == object->name && k.binding == b;
  });
}

void forget_variable(Symbol name) {
  if (known.empty()) return;
  known.erase(std::remove_if(known.begin(), known.end(),
                             [name](const KnownObject& k) { return k.name == name; }),
              known.end());
  forgotten.push_back(name);
}

void forget_assigned_in(Expression loop) {
  if (known.empty()) return;
  auto forget = [](Symbol name) { forget_variable(name); };
  each_assigned_name(loop, forget);
}

}  // namespace vorn::opt
