// The table of the source places of tree nodes: see source_places.h.
#include "tree/source_places.h"

namespace vorn::tree {

size_t SourcePlaces::slot_of(const tree_node* node) const {
  // Fibonacci hashing of the address without its alignment bits, then linear probing.
  size_t mask = slots_.size() - 1;
  uint64_t address = reinterpret_cast<uintptr_t>(node) >> 3;
  size_t i = static_cast<size_t>(address * UINT64_C(0x9E3779B97F4A7C15) >> 32) & mask;
  while (slots_[i].node != nullptr && slots_[i].node != node) i = (i + 1) & mask;
  return i;
}

void SourcePlaces::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  for (const Slot& s : old)
    if (s.node != nullptr) slots_[slot_of(s.node)] = s;
}

void SourcePlaces::add(const tree_node* node, const NodePlace& place) {
  if (node == nullptr) return;
  if ((places_.size() + 1) * 2 > slots_.size()) grow();
  Slot& slot = slots_[slot_of(node)];
  if (slot.node == node) {
    places_[slot.place] = place;
  } else {
    slot = Slot{node, static_cast<uint32_t>(places_.size())};
    places_.push_back(place);
  }
  if (auto* c = dynamic_cast<const Class__class*>(node)) classes_.push_back(const_cast<Class_>(c));
}

const NodePlace* SourcePlaces::find(const tree_node* node) const {
  if (slots_.empty() || node == nullptr) return nullptr;
  const Slot& slot = slots_[slot_of(node)];
  return slot.node == node ? &places_[slot.place] : nullptr;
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
