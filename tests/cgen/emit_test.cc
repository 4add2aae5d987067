// The emission functions: the exact line of every emitter and the string-constant bodies.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cgen/asm_output.h"
#include "cgen/branch_reach.h"
#include "cgen/cgen.h"
#include "cgen/cgen_supp.h"
#include "driver/handle_flags.h"

using vorn::cgen::emit_class_label_def;
using vorn::cgen::emit_globl;
using vorn::cgen::emit_label_line;
using vorn::cgen::emit_load_class_label;
using vorn::cgen::emit_load_numbered;
using vorn::cgen::emit_method_label_def;
using vorn::cgen::emit_numbered_label_def;
using vorn::cgen::emit_partial_word;
using vorn::cgen::emit_word;
using vorn::cgen::emit_word_class_label;
using vorn::cgen::emit_word_method_ref;
using vorn::cgen::emit_word_numbered;

namespace {

using vorn::cgen::AsmOutput;
using vorn::cgen::set_long_branch_labels;

// One row of an emitter table: name labels a failure, emit writes to the stream it is given, and
// expected is the exact text, where an empty string means the emitter must write nothing at all.
struct EmitCase {
  const char* name;
  std::function<void(std::ostream&)> emit;
  const char* expected;
};

// Runs emit on a fresh string stream with no buffer attached, so the result is exactly the
// characters the emitter wrote, in order.
std::string emitted(const std::function<void(std::ostream&)>& emit) {
  std::ostringstream out;
  emit(out);
  return out.str();
}

// The text that emit writes while the stream writes through the generator's block buffer, as it
// does while a program is generated.
std::string emitted_through_buffer(const std::function<void(std::ostream&)>& emit) {
  std::ostringstream out;
  // Constructing AsmOutput on out makes later writes to out pass through the generator's block
  // buffer; emit still receives out itself, just as emitters do during generation.
  AsmOutput output(out);
  emit(out);
  // The text is read only after finish(), so whatever the buffer still holds is part of what gets
  // compared.
  output.finish();
  return out.str();
}

// Every case runs twice, once directly and once through the block buffer, so an emitter passes
// only if both paths give identical text.
TEST(Emit, EveryEmitterWritesItsExactText) {
  // Entries made directly, so that nothing is interned in the test process.
  static IdEntry main_class("Main", 4, 0);
  // The last constructor argument becomes the number in the constant's label: hello, built with 9,
  // is referenced as str_const9, and seven, built with 4, as int_const4.
  static IdEntry method_name("f", 1, 1);
  static StringEntry hello("hello", 5, 9);
  static IntEntry seven("7", 1, 4);
  // Offsets are counted in words and written in bytes: 2 becomes 8($a0) and -1 becomes -4($fp). A
  // move between the same register writes nothing. gc_check needs no move when its argument is
  // already $a1. Push stores first and then lowers $sp by 4. The smallest int is written as
  // -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  const EmitCase cases[] = {
      {"load", [](std::ostream& s) { emit_load("$t1", 2, "$a0", s); }, "\tlw\t$t1 8($a0)\n"},
      {"load negative", [](std::ostream& s) { emit_load("$a0", -1, "$fp", s); },
       "\tlw\t$a0 -4($fp)\n"},
      {"store", [](std::ostream& s) { emit_store("$s1", 0, "$fp", s); }, "\tsw\t$s1 0($fp)\n"},
      {"load_imm", [](std::ostream& s) { emit_load_imm("$t1", -12, s); }, "\tli\t$t1 -12\n"},
      {"load_address", [](std::ostream& s) { emit_load_address("$t1", "class_objTab", s); },
       "\tla\t$t1 class_objTab\n"},
      {"partial_load_address", [](std::ostream& s) { emit_partial_load_address("$a0", s); },
       "\tla\t$a0 "},
      {"load_bool", [](std::ostream& s) { emit_load_bool("$a0", truebool, s); },
       "\tla\t$a0 bool_const1\n"},
      {"load_string", [](std::ostream& s) { emit_load_string("$a0", &hello, s); },
       "\tla\t$a0 str_const9\n"},
      {"load_int", [](std::ostream& s) { emit_load_int("$s1", &seven, s); },
       "\tla\t$s1 int_const4\n"},
      {"move", [](std::ostream& s) { emit_move("$a0", "$s0", s); }, "\tmove\t$a0 $s0\n"},
      {"move omitted", [](std::ostream& s) { emit_move("$a0", "$a0", s); }, ""},
      {"neg", [](std::ostream& s) { emit_neg("$t1", "$t1", s); }, "\tneg\t$t1 $t1\n"},
      {"add", [](std::ostream& s) { emit_add("$t1", "$t1", "$t2", s); }, "\tadd\t$t1 $t1 $t2\n"},
      {"addu", [](std::ostream& s) { emit_addu("$t1", "$t1", "$t2", s); },
       "\taddu\t$t1 $t1 $t2\n"},
      {"sub", [](std::ostream& s) { emit_sub("$t1", "$t1", "$t2", s); }, "\tsub\t$t1 $t1 $t2\n"},
      {"mul", [](std::ostream& s) { emit_mul("$t1", "$t1", "$t2", s); }, "\tmul\t$t1 $t1 $t2\n"},
      {"div", [](std::ostream& s) { emit_div("$t1", "$t1", "$t2", s); }, "\tdiv\t$t1 $t1 $t2\n"},
      {"binop", [](std::ostream& s) { emit_binop("\tsub\t", "$t1", "$t1", "$t2", s); },
       "\tsub\t$t1 $t1 $t2\n"},
      {"addiu", [](std::ostream& s) { emit_addiu("$sp", "$sp", -12, s); },
       "\taddiu\t$sp $sp -12\n"},
      {"sll", [](std::ostream& s) { emit_sll("$t2", "$t2", 3, s); }, "\tsll\t$t2 $t2 3\n"},
      {"jalr", [](std::ostream& s) { emit_jalr("$t1", s); }, "\tjalr\t\t$t1\n"},
      {"return", [](std::ostream& s) { emit_return(s); }, "\tjr\t$ra\t\n"},
      {"copy", [](std::ostream& s) { emit_copy(s); }, "\tjal\tObject.copy\n"},
      {"gc_assign", [](std::ostream& s) { emit_gc_assign(s); }, "\tjal\t_GenGC_Assign\n"},
      {"equality_test", [](std::ostream& s) { emit_equality_test(s); },
       "\tjal\tequality_test\n"},
      {"case_abort", [](std::ostream& s) { emit_case_abort(s); }, "\tjal\t_case_abort\n"},
      {"case_abort2", [](std::ostream& s) { emit_case_abort2(s); }, "\tjal\t_case_abort2\n"},
      {"dispatch_abort", [](std::ostream& s) { emit_dispatch_abort(s); },
       "\tjal\t_dispatch_abort\n"},
      {"init", [](std::ostream& s) { emit_init(&main_class, s); }, "\tjal\tMain_init\n"},
      {"label_def", [](std::ostream& s) { emit_label_def(17, s); }, "label17:\n"},
      {"beqz", [](std::ostream& s) { emit_beqz("$t1", 3, s); }, "\tbeqz\t$t1 label3\n"},
      {"beq", [](std::ostream& s) { emit_beq("$t1", "$zero", 3, s); },
       "\tbeq\t$t1 $zero label3\n"},
      {"bne", [](std::ostream& s) { emit_bne("$a0", "$zero", 4, s); },
       "\tbne\t$a0 $zero label4\n"},
      {"bleq", [](std::ostream& s) { emit_bleq("$t1", "$t2", 5, s); },
       "\tble\t$t1 $t2 label5\n"},
      {"blt", [](std::ostream& s) { emit_blt("$t1", "$t2", 6, s); }, "\tblt\t$t1 $t2 label6\n"},
      {"blti", [](std::ostream& s) { emit_blti("$t2", 4, 7, s); }, "\tblt\t$t2 4 label7\n"},
      {"bgti", [](std::ostream& s) { emit_bgti("$t2", 9, 7, s); }, "\tbgt\t$t2 9 label7\n"},
      {"branch", [](std::ostream& s) { emit_branch(8, s); }, "\tb\tlabel8\n"},
      {"push", [](std::ostream& s) { emit_push("$a0", s); },
       "\tsw\t$a0 0($sp)\n\taddiu\t$sp $sp -4\n"},
      {"fetch_int", [](std::ostream& s) { emit_fetch_int("$t1", "$a0", s); },
       "\tlw\t$t1 12($a0)\n"},
      {"store_int", [](std::ostream& s) { emit_store_int("$t1", "$a0", s); },
       "\tsw\t$t1 12($a0)\n"},
      {"gc_check of $a1", [](std::ostream& s) { emit_gc_check("$a1", s); },
       "\tjal\t_gc_check\n"},
      {"gc_check of $s0", [](std::ostream& s) { emit_gc_check("$s0", s); },
       "\tmove\t$a1 $s0\n\tjal\t_gc_check\n"},
      {"disptable_ref", [](std::ostream& s) { emit_disptable_ref(&main_class, s); },
       "Main_dispTab"},
      {"protobj_ref", [](std::ostream& s) { emit_protobj_ref(&main_class, s); }, "Main_protObj"},
      {"init_ref", [](std::ostream& s) { emit_init_ref(&main_class, s); }, "Main_init"},
      {"method_ref", [](std::ostream& s) { emit_method_ref(&main_class, &method_name, s); },
       "Main.f"},
      {"label_ref", [](std::ostream& s) { emit_label_ref(12, s); }, "label12"},
      {"string code_ref", [](std::ostream& s) { hello.code_ref(s); }, "str_const9"},
      {"int code_ref", [](std::ostream& s) { seven.code_ref(s); }, "int_const4"},
      {"bool code_ref", [](std::ostream& s) { falsebool.code_ref(s); }, "bool_const0"},
      {"word of a number", [](std::ostream& s) { emit_word(-2147483647 - 1, s); },
       "\t.word\t-2147483648\n"},
      {"word of a label", [](std::ostream& s) { emit_word("String_dispTab", s); },
       "\t.word\tString_dispTab\n"},
      {"partial_word", [](std::ostream& s) { emit_partial_word(s); }, "\t.word\t"},
      {"globl", [](std::ostream& s) { emit_globl("class_nameTab", s); },
       "\t.globl\tclass_nameTab\n"},
      {"label_line", [](std::ostream& s) { emit_label_line("heap_start", s); }, "heap_start:\n"},
      {"load_class_label",
       [](std::ostream& s) { emit_load_class_label("$a0", &main_class, "_protObj", s); },
       "\tla\t$a0 Main_protObj\n"},
      {"word_class_label", [](std::ostream& s) { emit_word_class_label(&main_class, "_init", s); },
       "\t.word\tMain_init\n"},
      {"class_label_def",
       [](std::ostream& s) { emit_class_label_def(&main_class, "_dispTab", s); },
       "Main_dispTab:\n"},
      {"method_label_def",
       [](std::ostream& s) { emit_method_label_def(&main_class, &method_name, s); }, "Main.f:\n"},
      {"word_method_ref",
       [](std::ostream& s) { emit_word_method_ref(&main_class, &method_name, s); },
       "\t.word\tMain.f\n"},
      {"word_numbered", [](std::ostream& s) { emit_word_numbered("int_const", 2147483647, s); },
       "\t.word\tint_const2147483647\n"},
      {"load_numbered",
       [](std::ostream& s) { emit_load_numbered("$a0", "str_const", 2147483647, s); },
       "\tla\t$a0 str_const2147483647\n"},
      {"numbered_label_def",
       [](std::ostream& s) { emit_numbered_label_def("bool_const", 1, s); }, "bool_const1:\n"},
  };
  // The case name is streamed after each check so that a failure shows which emitter and which
  // path produced the wrong text.
  for (const EmitCase& c : cases) {
    EXPECT_EQ(c.expected, emitted(c.emit)) << "emitter: " << c.name;
    EXPECT_EQ(c.expected, emitted_through_buffer(c.emit)) << "buffered emitter: " << c.name;
  }
}

// Offsets and immediates keep their one line while they fit in 16 bits (-32768 to 32767) and go
// through a register beyond, never clobbering an operand.
TEST(Emit, OffsetsAndImmediatesBeyondSixteenBits) {
  // The word offset 8191 gives 32764 bytes and fits; 8192 gives 32768, which is one past the
  // limit. The address is then built in a scratch register and the access uses offset 0. The
  // destination serves as scratch unless it is also the base: then $t2 is used, or $t1 when the
  // base is $t2. Stores use $t1, or $t2 when storing $t1. An addiu that is too large loads the
  // immediate into the destination when it differs from the source, and otherwise into $t1, or
  // into $t2 when the destination is $t1.
  const EmitCase cases[] = {
      {"load at the top", [](std::ostream& s) { emit_load("$a0", 8191, "$fp", s); },
       "\tlw\t$a0 32764($fp)\n"},
      {"load beyond", [](std::ostream& s) { emit_load("$a0", 8192, "$fp", s); },
       "\tli\t$a0 32768\n\taddu\t$a0 $a0 $fp\n\tlw\t$a0 0($a0)\n"},
      {"load at the bottom", [](std::ostream& s) { emit_load("$a0", -8192, "$fp", s); },
       "\tlw\t$a0 -32768($fp)\n"},
      {"load below", [](std::ostream& s) { emit_load("$a0", -8193, "$fp", s); },
       "\tli\t$a0 -32772\n\taddu\t$a0 $a0 $fp\n\tlw\t$a0 0($a0)\n"},
      {"load into its base", [](std::ostream& s) { emit_load("$t1", 8192, "$t1", s); },
       "\tli\t$t2 32768\n\taddu\t$t2 $t2 $t1\n\tlw\t$t1 0($t2)\n"},
      {"load into its base $t2", [](std::ostream& s) { emit_load("$t2", 8192, "$t2", s); },
       "\tli\t$t1 32768\n\taddu\t$t1 $t1 $t2\n\tlw\t$t2 0($t1)\n"},
      {"store at the top", [](std::ostream& s) { emit_store("$a0", 8191, "$s0", s); },
       "\tsw\t$a0 32764($s0)\n"},
      {"store beyond", [](std::ostream& s) { emit_store("$a0", 8192, "$s0", s); },
       "\tli\t$t1 32768\n\taddu\t$t1 $t1 $s0\n\tsw\t$a0 0($t1)\n"},
      {"store of $t1", [](std::ostream& s) { emit_store("$t1", 8192, "$fp", s); },
       "\tli\t$t2 32768\n\taddu\t$t2 $t2 $fp\n\tsw\t$t1 0($t2)\n"},
      {"addiu at the bottom", [](std::ostream& s) { emit_addiu("$sp", "$sp", -32768, s); },
       "\taddiu\t$sp $sp -32768\n"},
      {"addiu below", [](std::ostream& s) { emit_addiu("$sp", "$sp", -32772, s); },
       "\tli\t$t1 -32772\n\taddu\t$sp $sp $t1\n"},
      {"addiu at the top", [](std::ostream& s) { emit_addiu("$sp", "$sp", 32767, s); },
       "\taddiu\t$sp $sp 32767\n"},
      {"addiu beyond into another register",
       [](std::ostream& s) { emit_addiu("$a1", "$s0", 32768, s); },
       "\tli\t$a1 32768\n\taddu\t$a1 $s0 $a1\n"},
      {"addiu beyond on $t1", [](std::ostream& s) { emit_addiu("$t1", "$t1", 40000, s); },
       "\tli\t$t2 40000\n\taddu\t$t1 $t1 $t2\n"},
  };
  // These cases are checked only without the block buffer.
  for (const EmitCase& c : cases) EXPECT_EQ(c.expected, emitted(c.emit)) << "emitter: " << c.name;
}

// text with the number of every "skip{k}" label replaced by '#'.
std::string without_skip_numbers(std::string text) {
  // Each search restarts 4 characters past the match, which is the length of "skip", so the '#'
  // just written is never searched again. For example, "skip12:" becomes "skip#:". When no digits
  // follow, a '#' is inserted anyway. When the digits run to the end of the text, npos makes
  // replace cut everything up to the end.
  for (size_t at = text.find("skip"); at != std::string::npos; at = text.find("skip", at + 4)) {
    size_t digits = text.find_first_not_of("0123456789", at + 4);
    text.replace(at + 4, digits - (at + 4), "#");
  }
  return text;
}

// A branch to a label beyond a branch's reach becomes a jump, over which the opposite branch
// skips; branches to other labels keep their one line.
TEST(Emit, BranchesToLabelsBeyondReachJump) {
  // Label 3 is marked as beyond a branch's reach. This setting is global and stays in force until
  // it is cleared at the end of the test, so every case here sees it. Label 4 is left unmarked as
  // a control.
  set_long_branch_labels({3});
  const EmitCase cases[] = {
      {"branch", [](std::ostream& s) { emit_branch(3, s); }, "\tj\tlabel3\n"},
      {"beqz", [](std::ostream& s) { emit_beqz("$t1", 3, s); },
       "\tbnez\t$t1 skip#\n\tj\tlabel3\nskip#:\n"},
      {"beq", [](std::ostream& s) { emit_beq("$t1", "$zero", 3, s); },
       "\tbne\t$t1 $zero skip#\n\tj\tlabel3\nskip#:\n"},
      {"bne", [](std::ostream& s) { emit_bne("$a0", "$zero", 3, s); },
       "\tbeq\t$a0 $zero skip#\n\tj\tlabel3\nskip#:\n"},
      {"bleq", [](std::ostream& s) { emit_bleq("$t1", "$t2", 3, s); },
       "\tbgt\t$t1 $t2 skip#\n\tj\tlabel3\nskip#:\n"},
      {"blt", [](std::ostream& s) { emit_blt("$t1", "$t2", 3, s); },
       "\tbge\t$t1 $t2 skip#\n\tj\tlabel3\nskip#:\n"},
      {"blti", [](std::ostream& s) { emit_blti("$t2", 4, 3, s); },
       "\tbge\t$t2 4 skip#\n\tj\tlabel3\nskip#:\n"},
      {"bgti", [](std::ostream& s) { emit_bgti("$t2", 9, 3, s); },
       "\tble\t$t2 9 skip#\n\tj\tlabel3\nskip#:\n"},
      {"another label", [](std::ostream& s) { emit_beqz("$t1", 4, s); }, "\tbeqz\t$t1 label4\n"},
  };
  for (const EmitCase& c : cases)
    EXPECT_EQ(c.expected, without_skip_numbers(emitted(c.emit))) << "emitter: " << c.name;
  // Two long branches to the same label: the first line, e.g. "\tbnez\t$t1 skipN", must not appear
  // again after position 0, so the second branch needs a different skip label number.
  std::string twice = emitted([](std::ostream& s) {
    emit_beqz("$t1", 3, s);
    emit_beqz("$t1", 3, s);
  });
  std::string first_line = twice.substr(0, twice.find('\n'));
  EXPECT_EQ(std::string::npos, twice.find(first_line, 1)) << "each long branch has its own skip label";
  // Clearing the set restores the one-line branch for label 3. This shows that the choice depends
  // only on the current set and not on anything remembered from earlier calls.
  set_long_branch_labels({});
  EXPECT_EQ("\tb\tlabel3\n", emitted([](std::ostream& s) { emit_branch(3, s); }));
}

TEST(Emit, OmittedMoveBecomesACommentWhenDebugging) {
  // With cgen_debug on, an omitted move is written as a commented-out line and traced on stderr.
  // The flag is cleared before the checks so that tests running later do not produce the trace.
  cgen_debug = 1;
  testing::internal::CaptureStderr();
  std::string text = emitted([](std::ostream& s) { emit_move("$a0", "$a0", s); });
  std::string trace = testing::internal::GetCapturedStderr();
  cgen_debug = 0;
  EXPECT_EQ("#\tmove\t$a0 $a0\n", text);
  EXPECT_EQ("    Omitting move from $a0 to $a0\n", trace);
}

TEST(Emit, BoolConstantObjects) {
  // The object is preceded by a -1 word and then the label. Its words are the tag passed to
  // code_def (3 here), 4 words of size (three header words plus the value), the Bool dispatch
  // table and the value 1.
  EXPECT_EQ("\t.word\t-1\nbool_const1:\n\t.word\t3\n\t.word\t4\n"
            "\t.word\tBool_dispTab\n\t.word\t1\n",
            emitted([](std::ostream& s) { truebool.code_def(s, 3); }));
  EXPECT_EQ(0, falsebool.val);
  EXPECT_EQ(1, truebool.val);
}

TEST(EmitDeathTest, BoolConstOutsideZeroAndOne) {
  // The regex escapes each '|' so that the assertion's text "i == 0 || i == 1" is matched
  // literally; any value other than 0 or 1 aborts.
  EXPECT_DEATH(BoolConst(2), "i == 0 \\|\\| i == 1");
}

TEST(Emit, StringConstantBodies) {
  struct Row {
    const char* text;
    const char* expected;
  };
  const Row rows[] = {
      {"", "\t.byte\t0\t\n"},
      {"hi", "\t.ascii\t\"hi\"\n\t.byte\t0\t\n"},
      {"ab\"c\n", "\t.ascii\t\"ab\\\"c\\n\"\n\t.byte\t0\t\n"},
      {"a\\b", "\t.ascii\t\"a\"\n\t.byte\t92\n\t.ascii\t\"b\"\n\t.byte\t0\t\n"},
      {"\\", "\t.byte\t92\n\t.byte\t0\t\n"},
      {"x\ty", "\t.ascii\t\"x\\ty\"\n\t.byte\t0\t\n"},
      {"\n", "\t.ascii\t\"\\n\"\n\t.byte\t0\t\n"},
      {"\a", "\t.byte\t7\n\t.byte\t0\t\n"},
      {"a\x7f", "\t.ascii\t\"a\x7f\"\n\t.byte\t0\t\n"},
      {"\xc8", "\t.byte\t200\n\t.byte\t0\t\n"},
      {"a\x01\x02z", "\t.ascii\t\"a\"\n\t.byte\t1\n\t.byte\t2\n\t.ascii\t\"z\"\n\t.byte\t0\t\n"},
      {"\xff\"", "\t.byte\t255\n\t.ascii\t\"\\\"\"\n\t.byte\t0\t\n"},
      {" ~", "\t.ascii\t\" ~\"\n\t.byte\t0\t\n"},
  };
  for (const Row& row : rows) {
    auto body = [&row](std::ostream& s) { emit_string_constant(s, row.text); };
    EXPECT_EQ(row.expected, emitted(body)) << "text: " << testing::PrintToString(row.text);
    // The buffered path must give the same body, so the ascii and byte mode switches must behave
    // the same whether or not the buffer is attached.
    EXPECT_EQ(row.expected, emitted_through_buffer(body))
        << "buffered text: " << testing::PrintToString(row.text);
  }
}

TEST(Emit, ModeSwitchesOpenAndCloseAsciiOnce) {
  // Opening ascii mode twice writes one opening quote, and closing it twice writes one closing
  // quote and newline. Repeated switches are therefore harmless, and only real mode changes
  // produce text.
  std::ostringstream out;
  ascii_mode(out);
  ascii_mode(out);
  out << "x";
  byte_mode(out);
  byte_mode(out);
  EXPECT_EQ("\t.ascii\t\"x\"\n", out.str());
}

}  // namespace

namespace {

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The size check comes first so that text.size() - suffix.size() cannot wrap around when the
// suffix is longer than the text.
bool ends_with(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// With n active temporaries, $s1 to $sn are saved and restored at FP offsets 0, 4 and onward, 4
// bytes apart. With n = 6, $s6 ends at 20($fp). Zero registers produce no text.
TEST(Registers, SaveAndRestoreTheActiveTemporaryRegisters) {
  EXPECT_EQ("\tsw\t$s1 0($fp)\n\tsw\t$s2 4($fp)\n",
            emitted([](std::ostream& s) { code_save_registers(2, s); }));
  EXPECT_EQ("\tlw\t$s1 0($fp)\n\tlw\t$s2 4($fp)\n",
            emitted([](std::ostream& s) { code_restore_registers(2, s); }));
  EXPECT_EQ("", emitted([](std::ostream& s) { code_save_registers(0, s); }));
  EXPECT_EQ("", emitted([](std::ostream& s) { code_restore_registers(0, s); }));
  EXPECT_TRUE(ends_with(emitted([](std::ostream& s) { code_save_registers(6, s); }),
                        "\tsw\t$s5 16($fp)\n\tsw\t$s6 20($fp)\n"));
}

TEST(Registers, SavingTraces) {
  cgen_debug = 1;
  testing::internal::CaptureStderr();
  // The save and restore results are discarded; only the stderr trace written while cgen_debug is
  // 1 is checked.
  emitted([](std::ostream& s) { code_save_registers(1, s); });
  emitted([](std::ostream& s) { code_restore_registers(1, s); });
  std::string trace = testing::internal::GetCapturedStderr();
  cgen_debug = 0;
  EXPECT_EQ(
      "    Saving 1 registers.\n     Saving register $s1 to FP offset 0\n"
      "    Restoring 1 registers.\n     Restoring register $s1 from FP offset 0\n",
      trace);
}

TEST(RegistersDeathTest, MoreThanSixRegisters) {
  // Seven is one more than the six allocatable names, so saving that many aborts on the assertion
  // about the register count.
  EXPECT_DEATH(emitted([](std::ostream& s) { code_save_registers(7, s); }),
               "active_registers > 0 && active_registers <= NUM_REGS");
}

TEST(Registers, AllocatedRegistersAreTheSixNames) {
  for (const char* reg : regNames) EXPECT_TRUE(isAllocatedReg(reg)) << reg;
  // $a0 and $s0 are outside the allocated set; the prologue loads $s0 from $a0 (move $s0 $a0).
  EXPECT_FALSE(isAllocatedReg("$a0"));
  EXPECT_FALSE(isAllocatedReg("$s0"));
}

TEST(Frames, PrologueAndEpilogueOfAMethodWithoutTemporaries) {
  // The frame holds $fp, $s0 and $ra in 12 bytes plus 4 per temporary. The prologue lowers $sp by
  // that amount, and the epilogue raises it by the same amount plus 4 per formal. For example, 1
  // temporary and 2 formals give 12 + 4 = 16 down and 16 + 8 = 24 up.
  EXPECT_EQ(
      "\taddiu\t$sp $sp -12\n\tsw\t$fp 12($sp)\n\tsw\t$s0 8($sp)\n\tsw\t$ra 4($sp)\n"
      "\taddiu\t$fp $sp 4\n\tmove\t$s0 $a0\n",
      emitted([](std::ostream& s) { function_prologue(0, s); }));
  EXPECT_EQ(
      "\tlw\t$fp 12($sp)\n\tlw\t$s0 8($sp)\n\tlw\t$ra 4($sp)\n\taddiu\t$sp $sp 12\n"
      "\tjr\t$ra\t\n",
            emitted([](std::ostream& s) { function_epilogue(0, 0, s); }));
  // One temporary and two formals: down by 16, up by 24.
  EXPECT_TRUE(starts_with(emitted([](std::ostream& s) { function_prologue(1, s); }),
                          "\taddiu\t$sp $sp -16\n"));
  EXPECT_TRUE(ends_with(emitted([](std::ostream& s) { function_epilogue(1, 2, s); }),
                        "\taddiu\t$sp $sp 24\n\tjr\t$ra\t\n"));
}

// The largest frame whose offsets all fit, and the next ones: 8189 temporaries still lower $sp
// with addiu (-32768) but save $fp beyond 32767; 8188 temporaries and formals pop 32768 bytes.
TEST(Frames, FramesBeyondSixteenBitOffsets) {
  // 8188 temporaries give 12 + 32752 = 32764 bytes, so every offset still fits in one instruction.
  EXPECT_EQ(
      "\taddiu\t$sp $sp -32764\n\tsw\t$fp 32764($sp)\n\tsw\t$s0 32760($sp)\n"
      "\tsw\t$ra 32756($sp)\n\taddiu\t$fp $sp 4\n\tmove\t$s0 $a0\n",
      emitted([](std::ostream& s) { function_prologue(8188, s); }));
  // 8189 temporaries give 32768 bytes: lowering $sp by -32768 still fits, but the $fp slot at
  // 32768($sp) is one byte past the limit, so its address is built in $t1.
  EXPECT_EQ(
      "\taddiu\t$sp $sp -32768\n"
      "\tli\t$t1 32768\n\taddu\t$t1 $t1 $sp\n\tsw\t$fp 0($t1)\n"
      "\tsw\t$s0 32764($sp)\n\tsw\t$ra 32760($sp)\n\taddiu\t$fp $sp 4\n\tmove\t$s0 $a0\n",
      emitted([](std::ostream& s) { function_prologue(8189, s); }));
  EXPECT_TRUE(starts_with(emitted([](std::ostream& s) { function_prologue(8190, s); }),
                          "\tli\t$t1 -32772\n\taddu\t$sp $sp $t1\n"));
  // The epilogue with 8188 temporaries mirrors the prologue above and keeps every offset in a
  // single instruction.
  EXPECT_EQ(
      "\tlw\t$fp 32764($sp)\n\tlw\t$s0 32760($sp)\n\tlw\t$ra 32756($sp)\n"
      "\taddiu\t$sp $sp 32764\n\tjr\t$ra\t\n",
      emitted([](std::ostream& s) { function_epilogue(8188, 0, s); }));
  EXPECT_EQ(
      "\tlw\t$fp 12($sp)\n\tlw\t$s0 8($sp)\n\tlw\t$ra 4($sp)\n"
      "\tli\t$t1 32768\n\taddu\t$sp $sp $t1\n\tjr\t$ra\t\n",
      emitted([](std::ostream& s) { function_epilogue(0, 8189, s); }));
  // Restoring $fp from beyond the limit uses $fp itself as scratch, since that register is
  // overwritten by the load anyway. The pop of 32768 bytes goes through $t1.
  EXPECT_EQ(
      "\tli\t$fp 32768\n\taddu\t$fp $fp $sp\n\tlw\t$fp 0($fp)\n"
      "\tlw\t$s0 32764($sp)\n\tlw\t$ra 32760($sp)\n"
      "\tli\t$t1 32768\n\taddu\t$sp $sp $t1\n\tjr\t$ra\t\n",
      emitted([](std::ostream& s) { function_epilogue(8189, 0, s); }));
  // With cgen_Memmgr at 1, every temporary slot is zeroed. With 8192 temporaries the last slot
  // sits at 4 + 8191×4 = 32768 bytes above $sp, so its store needs $t1.
  cgen_Memmgr = 1;
  std::string clearing = emitted([](std::ostream& s) { function_prologue(8192, s); });
  cgen_Memmgr = 0;
  EXPECT_TRUE(ends_with(clearing,
                        "\tsw\t$zero 32764($sp)\n"
                        "\tli\t$t1 32768\n\taddu\t$t1 $t1 $sp\n\tsw\t$zero 0($t1)\n"));
}

TEST(Frames, CollectorFlagsInThePrologueAndEpilogue) {
  cgen_Memmgr = 1;
  // The temporary slots are cleared right after $s0 is set, at 4($sp) and 8($sp), which are the
  // slots $fp points to and the one after. Each flag is reset immediately after use so that later
  // tests generate plain frames.
  std::string clearing = emitted([](std::ostream& s) { function_prologue(2, s); });
  cgen_Memmgr = 0;
  EXPECT_TRUE(ends_with(clearing, "\tmove\t$s0 $a0\n\tsw\t$zero 4($sp)\n\tsw\t$zero 8($sp)\n"));
  cgen_Memmgr_Debug = 1;
  std::string checked_entry = emitted([](std::ostream& s) { function_prologue(0, s); });
  std::string checked_exit = emitted([](std::ostream& s) { function_epilogue(0, 0, s); });
  cgen_Memmgr_Debug = 0;
  // With cgen_Memmgr_Debug on, entry passes self in $a1 to _gc_check. Exit checks the result in
  // $a0 before any saved register is reloaded.
  EXPECT_TRUE(ends_with(checked_entry, "\tmove\t$s0 $a0\n\tmove\t$a1 $s0\n\tjal\t_gc_check\n"));
  EXPECT_TRUE(starts_with(checked_exit, "\tmove\t$a1 $a0\n\tjal\t_gc_check\n\tlw\t$fp 12($sp)\n"));
}

}  // namespace
