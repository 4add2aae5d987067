// The table of the source places of tree nodes: see source_places.h.
#include "tree/source_places.h"

namespace vorn::tree {

void SourcePlaces::add(const tree_node* node, const NodePlace& place) {
  places_[node] = place;
  if (auto* c = dynamic_cast<const Class__class*>(node)) classes_.push_back(const_cast<Class_>(c));
}

const NodePlace* SourcePlaces::find(const tree_node* node) const {
  auto found = places_.find(node);
  return found == places_.end() ? nullptr : &found->second;
}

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
