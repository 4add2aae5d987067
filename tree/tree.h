// The root of every syntax tree node, and the immutable node lists.
//
// A list is an empty list, a one-element list or the concatenation of two lists. Lists are never
// changed after they are built, so sub-lists may be shared, and they are read by index: for i from
// 0 while i < len(), element nth(i).
#pragma once

#include <cstdlib>
#include <iostream>
#include <vector>

#include "driver/utilities.h"

class tree_node {
 public:
  int line_number;  // curr_lineno when the node was built

  tree_node();

  // A deep copy of this node; the new nodes take the current curr_lineno.
  virtual tree_node* copy() = 0;
  // Writes the plain text form of the node and everything below it, indented by n.
  virtual void dump(std::ostream& stream, int n) = 0;

  int get_line_number() const { return line_number; }
  // Takes other's line number and returns this node.
  tree_node* set(tree_node* other);
};

// Writes text as one line at depth n: the tag lines and list lines of the dumps.
void dump_tag(std::ostream& stream, int n, const char* text);

// Writes "#{line}" for node at depth n: the line-number line of the typed dump.
void dump_line(std::ostream& stream, int n, tree_node* node);

// Ends the process after an index lookup in a list found nothing.
[[noreturn]] void list_index_out_of_range();

template <class Elem>
class list_node : public tree_node {
 public:
  tree_node* copy() override { return copy_list(); }
  // A deep copy of the same shape: shared sub-lists are copied once per occurrence.
  virtual list_node<Elem>* copy_list() = 0;
  // The number of elements.
  virtual int len() = 0;
  // The element at index n, or null; sets len to the number of elements looked at, which is the
  // whole list's count when the index is out of range.
  virtual Elem nth_length(int n, int& len) = 0;

  // The element at index n; ends the process when there is none.
  Elem nth(int n) {
    int count = 0;
    Elem element = nth_length(n, count);
    if (element == nullptr) list_index_out_of_range();
    return element;
  }
};

template <class Elem>
class nil_node : public list_node<Elem> {
 public:
  list_node<Elem>* copy_list() override { return new nil_node<Elem>(); }
  int len() override { return 0; }
  Elem nth_length(int, int& len) override {
    len = 0;
    return nullptr;
  }
  void dump(std::ostream& stream, int n) override { dump_tag(stream, n, "(nil)"); }
};

template <class Elem>
class single_list_node : public list_node<Elem> {
 public:
  Elem element;

  explicit single_list_node(Elem e) : element(e) {}

  list_node<Elem>* copy_list() override {
    return new single_list_node<Elem>(static_cast<Elem>(element->copy()));
  }
  int len() override { return 1; }
  Elem nth_length(int n, int& len) override {
    len = 1;
    return n == 0 ? element : nullptr;
  }
  // A one-element list writes its element alone, at the list's own depth.
  void dump(std::ostream& stream, int n) override { element->dump(stream, n); }
};

template <class Elem>
class append_node : public list_node<Elem> {
 public:
  list_node<Elem>* front;
  list_node<Elem>* back;

  append_node(list_node<Elem>* l1, list_node<Elem>* l2)
      : front(l1), back(l2), count(l1->len() + l2->len()) {}

  list_node<Elem>* copy_list() override {
    list_node<Elem>* front_copy = front->copy_list();
    return new append_node<Elem>(front_copy, back->copy_list());
  }
  // Lists never change once built, so the count taken at construction stays exact.
  int len() override { return count; }
  // Same results as descending through front and back (len is n + 1 when found, the whole
  // count when not), but from a flat copy of the elements made on the first lookup, so that
  // walking a long list by index is linear and never recurses once per element.
  Elem nth_length(int n, int& len) override {
    if (n < 0 || n >= count) {
      len = count;
      return nullptr;
    }
    if (elements == nullptr) elements = flatten();
    len = n + 1;
    return (*elements)[n];
  }
  // Writes every element of the whole concatenation flat, one level deeper, between a "list"
  // line and an "(end_of_list)" line.
  void dump(std::ostream& stream, int n) override {
    int total = this->len();
    dump_tag(stream, n, "list");
    for (int i = 0; i < total; i++) this->nth(i)->dump(stream, n + 2);
    dump_tag(stream, n, "(end_of_list)");
  }

 private:
  int count;
  std::vector<Elem>* elements = nullptr;

  // The elements in order, gathered with an explicit stack instead of recursion.
  std::vector<Elem>* flatten() const {
    auto* out = new std::vector<Elem>();
    out->reserve(count);
    std::vector<list_node<Elem>*> pending{back, front};
    while (!pending.empty()) {
      list_node<Elem>* l = pending.back();
      pending.pop_back();
      if (auto* a = dynamic_cast<append_node<Elem>*>(l)) {
        pending.push_back(a->back);
        pending.push_back(a->front);
      } else if (auto* single = dynamic_cast<single_list_node<Elem>*>(l)) {
        out->push_back(single->element);
      }
    }
    return out;
  }
};
