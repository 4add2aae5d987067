// Builds the index of a parsed (and usually analyzed) program from its tree and the places the
// parser recorded: the declarations of every class and feature and of the basic classes, every
// name resolved as the analyzer resolves it (variables by scope, methods by the static type of
// the receiver or the class after '@'), every expression's type, and the scopes of bindings.
#pragma once

#include <string>
#include <vector>

#include "lsp/index.h"
#include "tree/source_places.h"
#include "tree/vorn-tree.h"

namespace vorn::lsp {

// Fills `index` (whose files are already set, by path as the classes name them) from `program`.
void build_index(Program program, const tree::SourcePlaces& places, Index& index);

// The span of a compiler place: a line from 1 and a column from 1 (bytes) of `length` bytes, or
// to the end of the line for -1.
Span span_of(int line, long long column, long long length);

}  // namespace vorn::lsp
