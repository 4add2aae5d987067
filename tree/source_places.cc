// The table of the source places of tree nodes: see source_places.h.
#include "tree/source_places.h"

namespace vorn::tree {

// A null node records nothing. A repeat add overwrites the earlier place in place, so pointers
// already returned by find stay valid.
void SourcePlaces::add(const tree_node* node, const NodePlace& place) {
  if (node == nullptr) return;
  if (NodePlace* recorded = found_.find(node)) {
    *recorded = place;
  } else {
    places_.push_back(place);
    found_.bind(node, &places_.back());
  }
  // A class node is pushed on each add, so re-adding one lists it twice.
  if (auto* c = dynamic_cast<const Class__class*>(node)) classes_.push_back(const_cast<Class_>(c));
}

const NodePlace* SourcePlaces::find(const tree_node* node) const { return found_.find(node); }

// Falls back to a linear scan when c was not itself recorded. The first recorded class in add
// order with the same name, file and line wins.
const NodePlace* SourcePlaces::find_class(Class_ c) const {
  if (const NodePlace* own = find(c)) return own;
  for (Class_ recorded : classes_) {
    bool same = recorded->get_name() == c->get_name() &&
                recorded->get_filename() == c->get_filename() &&
                recorded->get_line_number() == c->get_line_number();
    if (same) return find(recorded);
  }
  return nullptr;
}

}  // namespace vorn::tree
