// A hash map from keys that are pointers or integers to data pointers, for the tables' indexes:
// open addressing in one array, keys compared with == as the scoped tables compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vorn::tables {

// Where a key's search begins in a table of 2^k slots, for mask 2^k - 1.
template <class K>
size_t home_slot(K key, size_t mask) {
  uint64_t bits;
  if constexpr (std::is_pointer_v<K>)
    bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
  else
    bits = static_cast<uint64_t>(key);
  return static_cast<size_t>((bits * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
}

// Nothing is ever removed; rebinding a key replaces its data. Null data cannot be bound: it marks
// a free slot.
template <class K, class D>
class FlatMap {
 public:
  FlatMap() = default;
  FlatMap(const FlatMap&) = delete;
  FlatMap& operator=(const FlatMap&) = delete;

  // The data bound to key, or null.
  D* find(K key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.data == nullptr) return nullptr;
      if (slot.key == key) return slot.data;
    }
  }

  // Binds key to data (not null), replacing an earlier binding of key.
  void bind(K key, D* data) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    for (size_t i = home(key);; i = (i + 1) & mask()) {
      Slot& slot = slots_[i];
      if (slot.data == nullptr) {
        slot = Slot{key, data};
        ++count_;
        return;
      }
      if (slot.key == key) {
        slot.data = data;
        return;
      }
    }
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    K key;
    D* data;  // null marks a free slot
  };

  size_t mask() const { return slots_.size() - 1; }
  size_t home(K key) const { return home_slot(key, mask()); }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{K(), nullptr});
    count_ = 0;
    for (const Slot& slot : old)
      if (slot.data != nullptr) bind(slot.key, slot.data);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace vorn::tables
