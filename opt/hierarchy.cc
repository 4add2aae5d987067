// The closed class tree of the program: see hierarchy.h.
#include "opt/hierarchy.h"

#include <algorithm>

#include "opt/names.h"

namespace vorn::opt {

// One hierarchy is shared by all callers; build must run before any query, since node() reads
// classes_, which is null until then.
Hierarchy& hierarchy() {
  static Hierarchy the_hierarchy;
  return the_hierarchy;
}

void Hierarchy::build(CgenClassTable* classes) {
  learn_names();
  classes_ = classes;
  // The caches are keyed by node pointers and answers from an earlier program, so a rebuild must
  // empty them before relearning.
  definitions_.clear();
  found_.clear();
  initializes_.clear();
  methods_.clear();
  for (List<CgenNode>* l = classes->nodes; l != nullptr; l = l->tl()) {
    CgenNode* nd = l->hd();
    for (const auto& entry : nd->own_dispatch)
      definitions_[entry.second->method_name].push_back({nd->tag, nd, entry.second});
    for (Feature f : vorn::tree::elements_of(nd->features))
      if (auto* m = dynamic_cast<method_class*>(f)) methods_[nd][m->name] = m;
  }
  // Sorting each list by tag lets own_definition and sole_implementation binary-search it instead
  // of scanning every definition.
  for (auto& entry : definitions_)
    std::sort(entry.second.begin(), entry.second.end(),
              [](const Definition& a, const Definition& b) { return a.tag < b.tag; });
}

CgenNode* Hierarchy::node(Symbol type) { return classes_->probe(type); }

// The binding of method among nd's own methods, or null.
MethodBinding* Hierarchy::own_definition(CgenNode* nd, Symbol method) {
  auto found = definitions_.find(method);
  if (found == definitions_.end()) return nullptr;
  const std::vector<Definition>& list = found->second;
  // The search finds the first definition whose tag is not below nd's; for tags [2,5,9], tag 5
  // finds its own entry, while tag 6 lands on 9 and yields null.
  auto at = std::lower_bound(list.begin(), list.end(), nd->tag,
                             [](const Definition& d, int tag) { return d.tag < tag; });
  return at != list.end() && at->tag == nd->tag ? at->binding : nullptr;
}

// Walks up from the class to the nearest class that defines the method, remembering the answer
// for every class on the way.
MethodBinding* Hierarchy::implementation(Symbol type, Symbol method) {
  std::vector<CgenNode*> path;
  MethodBinding* binding = nullptr;
  for (CgenNode* nd = node(type); nd != nullptr; nd = nd->parentnd) {
    auto known = found_[nd].find(method);
    if (known != found_[nd].end()) {
      binding = known->second;
      break;
    }
    // Only classes without a cached answer are collected, so each one is cached with the answer
    // found above it.
    path.push_back(nd);
    binding = own_definition(nd, method);
    if (binding != nullptr) break;
  }
  // A null answer is cached too, so a later query for a method no ancestor defines stops at the
  // first cached class.
  for (CgenNode* nd : path) found_[nd][method] = binding;
  return binding;
}

MethodBinding* Hierarchy::sole_implementation(Symbol type, Symbol method) {
  CgenNode* nd = node(type);
  if (nd == nullptr) return nullptr;
  auto found = definitions_.find(method);
  if (found != definitions_.end()) {
    const std::vector<Definition>& list = found->second;
    // Preorder numbering puts every descendant's tag in (tag, max_child]. For a class with tag 4
    // and max_child 7, a definition at 6 means a subclass redefines the method, so the result is
    // null; one at 9 lies outside and is ignored.
    auto below = std::upper_bound(list.begin(), list.end(), nd->tag,
                                  [](int tag, const Definition& d) { return tag < d.tag; });
    if (below != list.end() && below->tag <= nd->max_child) return nullptr;
  }
  return implementation(type, method);
}

}  // namespace vorn::opt

namespace vorn::opt {

bool Hierarchy::has_own_initializer(CgenNode* nd) {
  // An attribute whose paired value is non-null counts as having an initializer.
  for (const auto& attribute : nd->own_attributes_in_order)
    if (attribute.second != nullptr) return true;
  return false;
}

// Walks up to the first class whose answer is known or that has an initializer of its own.
bool Hierarchy::initializes(Symbol type) {
  std::vector<CgenNode*> path;
  bool answer = false;
  for (CgenNode* nd = node(type); nd != nullptr; nd = nd->parentnd) {
    auto known = initializes_.find(nd);
    if (known != initializes_.end()) {
      answer = known->second;
      break;
    }
    path.push_back(nd);
    if (has_own_initializer(nd)) {
      answer = true;
      break;
    }
  }
  // If B has its own initializer and C is below it, asking about C caches true for both C and B,
  // and A above them is never visited.
  for (CgenNode* nd : path) initializes_[nd] = answer;
  return answer;
}

// Only methods the class writes itself are found, never inherited ones.
method_class* Hierarchy::own_method(Symbol type, Symbol method) {
  CgenNode* nd = node(type);
  if (nd == nullptr) return nullptr;
  auto in_class = methods_.find(nd);
  if (in_class == methods_.end()) return nullptr;
  auto found = in_class->second.find(method);
  return found == in_class->second.end() ? nullptr : found->second;
}

}  // namespace vorn::opt
