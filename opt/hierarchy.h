// The closed class tree of the program: which method a dispatch reaches.
//
// The files of a program are compiled together, so no class is added later: a dispatch whose
// receiver's static type T admits one implementation of the method (no class below T redefines
// it) always reaches the implementation T inherits or defines, and becomes a direct call.
// Classes are numbered in preorder (cgen/cgen.h), so "below T" is the tag range (tag, max_child].
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "cgen/cgen.h"

namespace vorn::opt {

class Hierarchy {
 public:
  // Learns the tree and every class's own methods; forgets what it knew before.
  void build(CgenClassTable* classes);

  // The implementation that class `type` (a class name, not SELF_TYPE) runs for method, or null
  // when the class has no such method.
  MethodBinding* implementation(Symbol type, Symbol method);

  // The one implementation that every object whose class conforms to `type` runs for method, or
  // null when a class below type redefines it.
  MethodBinding* sole_implementation(Symbol type, Symbol method);

  // Whether the initializer of class `type` does anything: whether the class or an ancestor has
  // an attribute with an initializer. A new object of a class whose initializer does nothing is
  // its prototype's copy.
  bool initializes(Symbol type);

  // The method that class `type` defines itself under that name, or null.
  method_class* own_method(Symbol type, Symbol method);

  // The node of a class, or null.
  CgenNode* node(Symbol type);

 private:
  struct Definition {
    int tag;
    CgenNode* node;
    MethodBinding* binding;
  };
  CgenClassTable* classes_ = nullptr;
  // Every definition of a method name, by increasing tag.
  std::unordered_map<Symbol, std::vector<Definition>> definitions_;
  // implementation() answers, by class and method.
  std::unordered_map<CgenNode*, std::unordered_map<Symbol, MethodBinding*>> found_;
  // initializes() answers.
  std::unordered_map<CgenNode*, bool> initializes_;
  // The user classes' own methods, by class and name.
  std::unordered_map<CgenNode*, std::unordered_map<Symbol, method_class*>> methods_;

  bool has_own_initializer(CgenNode* nd);
  MethodBinding* own_definition(CgenNode* nd, Symbol method);
};

// The hierarchy of the program being generated.
Hierarchy& hierarchy();

}  // namespace vorn::opt
