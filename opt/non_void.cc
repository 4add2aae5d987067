// Variables known to hold an object: see non_void.h.
#include "opt/non_void.h"

#include <algorithm>
#include <vector>

#include "opt/names.h"
#include "opt/optimizer.h"
#include "tree/vorn-tree.h"

namespace vorn::opt {

namespace {

std::vector<KnownObject> known;  // innermost last
std::vector<Symbol> forgotten;    // every name forgotten, in order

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

// Calls visit with the name of every assignment in e.
template <class Visit>
void each_assigned_name(Expression e, Visit& visit) {
  if (auto* a = dynamic_cast<assign_class*>(e)) visit(a->name);
  vorn::tree::for_each_subexpression(e, [&visit](Expression x) { each_assigned_name(x, visit); });
}

}  // namespace

NonVoidFact::NonVoidFact(Expression test, bool when, CgenEnvironment* env) {
  if (!enabled) return;
  object_class* object = tested_object(test, when);
  if (object == nullptr) return;
  known_before_ = known;
  forgotten_before_ = forgotten.size();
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
