// Shared Int objects for small values: see small_ints.h.
#include "opt/small_ints.h"

#include "cgen/cgen.h"

namespace vorn::opt {

namespace {

constexpr int smallest = -128;
constexpr int count = 1024;
constexpr int stride_shift = 5;  // 32 bytes per object
constexpr char table_label[] = "_small_ints";

}  // namespace

// Each object is followed by the -1 word of the next: tag, size, dispatch table, value, three
// words of padding, -1.
void code_small_ints(std::ostream& s, int int_tag) {
  vorn::cgen::emit_word(-1, s);
  vorn::cgen::emit_label_line(table_label, s);
  for (int value = smallest; value < smallest + count; value++) {
    vorn::cgen::emit_word(int_tag, s);
    vorn::cgen::emit_word(4, s);
    vorn::cgen::emit_word("Int_dispTab", s);
    vorn::cgen::emit_word(value, s);
    for (int pad = 0; pad < 3; pad++) vorn::cgen::emit_word(0, s);
    vorn::cgen::emit_word(-1, s);
  }
}

// The shared object of value v is at _small_ints + 32 (v - smallest).
void code_box(const char* reg, std::ostream& s, int shared_label, int done_label) {
  emit_addiu("$t0", reg, -smallest, s);
  vorn::cgen::emit_sltiu("$t1", "$t0", count, s);
  emit_bne("$t1", "$zero", shared_label, s);
  emit_move("$a2", reg, s);
  vorn::cgen::emit_new_int(s);
  emit_move("$a0", "$v0", s);
  emit_branch(done_label, s);
  emit_label_def(shared_label, s);
  emit_sll("$t0", "$t0", stride_shift, s);
  emit_load_address("$a0", table_label, s);
  emit_addu("$a0", "$a0", "$t0", s);
  emit_label_def(done_label, s);
}

}  // namespace vorn::opt
