// The table of how many machine instructions a line can become: see expansion.h.
#include "cgen/expansion.h"

#include <string_view>
#include <unordered_map>

namespace vorn::cgen {
namespace {

// An operand that the assembler must build in the scratch register $at first, two instructions
// more (lui and ori, or lui and addu) than the mnemonic's count.
enum class Loaded {
  never,    // the count holds whatever the operands
  address,  // a load or store whose address is a label, not offset(register)
  number,   // a number where the machine instruction takes a register
};

struct Expansion {
  std::string_view mnemonic;
  int instructions;  // with registers, 16-bit numbers, code labels and offset(register) addresses
  Loaded loaded;
};

// The mnemonics that the generator writes, and the runtime's branches on unsigned comparisons.
// A branch or a jump takes a nop in its delay slot and a load one after it; a comparing branch
// is a set-on-less-than and a branch, after an immediate of up to 32 bits; div checks its divisor
// for 0 and the overflowing -2147483648 / -1 on the way.
constexpr Expansion expansions[] = {
    {"move", 1, Loaded::never},   {"addu", 1, Loaded::number},  {"add", 1, Loaded::number},
    {"sub", 1, Loaded::number},   {"neg", 1, Loaded::never},    {"sll", 1, Loaded::never},
    {"addiu", 1, Loaded::never},  {"sw", 1, Loaded::address},   {"lw", 2, Loaded::address},
    {"la", 2, Loaded::never},     {"li", 2, Loaded::never},     {"mul", 3, Loaded::number},
    {"div", 12, Loaded::number},  {"jal", 2, Loaded::never},    {"jalr", 2, Loaded::never},
    {"jr", 2, Loaded::never},     {"j", 2, Loaded::never},      {"b", 2, Loaded::never},
    {"beqz", 2, Loaded::never},   {"bnez", 2, Loaded::never},   {"beq", 2, Loaded::number},
    {"bne", 2, Loaded::number},   {"blt", 5, Loaded::never},    {"ble", 5, Loaded::never},
    {"bgt", 5, Loaded::never},    {"bge", 5, Loaded::never},    {"bltu", 5, Loaded::never},
    {"bleu", 5, Loaded::never},   {"bgtu", 5, Loaded::never},   {"bgeu", 5, Loaded::never},
    {"sltiu", 1, Loaded::never},
};

// Any other instruction: a machine instruction, or a pseudo-instruction of a few, with a label
// address or a wide immediate built in $at (lui, ori or addu, the instruction, a nop).
constexpr int other_instructions = 4;

const Expansion* expansion_of(std::string_view mnemonic) {
  static const std::unordered_map<std::string_view, const Expansion*> by_mnemonic = [] {
    std::unordered_map<std::string_view, const Expansion*> map;
    for (const Expansion& e : expansions) map.emplace(e.mnemonic, &e);
    return map;
  }();
  auto found = by_mnemonic.find(mnemonic);
  return found == by_mnemonic.end() ? nullptr : found->second;
}

bool is_number(std::string_view operand) {
  return !operand.empty() && ((operand[0] >= '0' && operand[0] <= '9') || operand[0] == '-');
}

// Whether an address operand is offset(register), such as 12($fp) or -4($sp).
bool is_register_address(std::string_view address) {
  return is_number(address) && address.back() == ')' &&
         address.find("($") != std::string_view::npos;
}

bool has_number_operand(const Operands& operands) {
  for (std::string_view operand : operands)
    if (is_number(operand)) return true;
  return false;
}

// Whether the line has an operand of the kind that is built in $at first.
bool loads_an_operand(Loaded loaded, const Operands& operands) {
  switch (loaded) {
    case Loaded::address: return !is_register_address(operands[1]);
    case Loaded::number: return has_number_operand(operands);
    default: return false;
  }
}

}  // namespace

int instruction_bound(const LineParts& line) {
  const Expansion* e = expansion_of(line.word);
  if (e == nullptr) return other_instructions;
  return e->instructions + (loads_an_operand(e->loaded, line.operands) ? 2 : 0);
}

}  // namespace vorn::cgen
