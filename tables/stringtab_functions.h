// Member functions of StringTable: interning, lookup and iteration by sequence number.
#pragma once

#include <cassert>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tables/stringtab.h"

// Interns the first min(strlen(s), maxchars) characters of s and returns the entry; an existing
// entry with the same text is returned unchanged.
template <class Elem>
Elem* StringTable<Elem>::add_string(const char* s, int maxchars) {
  int len = static_cast<int>(std::strlen(s));
  if (len > maxchars) len = maxchars;
  for (List<Elem>* l = entries; l != nullptr; l = l->tail)
    if (l->head->equal_string(s, len)) return l->head;
  Elem* e = new Elem(s, len, index++);
  entries = new List<Elem>(e, entries);
  return e;
}

template <class Elem>
Elem* StringTable<Elem>::add_string(const char* s) {
  return add_string(s, 1000000);
}

// Interns the decimal text of i; each table type owns one 20-character buffer for it.
template <class Elem>
Elem* StringTable<Elem>::add_int(int i) {
  static char* buffer = nullptr;
  if (buffer == nullptr) buffer = new char[20];
  std::snprintf(buffer, 20, "%d", i);
  return add_string(buffer);
}

// The entry whose text is all of s; it must exist.
template <class Elem>
Elem* StringTable<Elem>::lookup_string(const char* s) {
  int len = static_cast<int>(std::strlen(s));
  for (List<Elem>* l = entries; l != nullptr; l = l->tail)
    if (l->head->equal_string(s, len)) return l->head;
  assert(0);
  return nullptr;
}

// The entry with sequence number i; it must exist.
template <class Elem>
Elem* StringTable<Elem>::lookup(int i) {
  for (List<Elem>* l = entries; l != nullptr; l = l->tail)
    if (l->head->get_index() == i) return l->head;
  assert(0);
  return nullptr;
}

template <class Elem>
int StringTable<Elem>::next(int i) {
  assert(i < index);
  return i + 1;
}

template <class Elem>
void StringTable<Elem>::print() {
  list_print(std::cerr, entries);
}
