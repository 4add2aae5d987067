// A second component with its own private set of predefined names, as the generator has beside
// the analyzer.
#include <vector>

#include "tables/predefined_names.h"

// Whether this component's names are still unset.
bool peer_names_unset() { return Object == nullptr && val == nullptr; }

// Initializes this component's names and returns them in interning order.
std::vector<Symbol> peer_predefined_symbols() {
  initialize_constants();
  std::vector<Symbol> symbols;
  for (const PredefinedName& name : predefined_names) symbols.push_back(*name.global);
  return symbols;
}
