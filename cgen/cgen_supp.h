// Assembly emission: the one place where the generator's output text is formed.
//
// Every instruction, label reference and string-constant body the generator writes goes through
// a function here. Each emit_ function writes exactly one line (unless its comment says
// otherwise) to the stream it takes last: a tab after the mnemonic, one blank between operands,
// word offsets printed as byte offsets, numbers in decimal. Registers are passed by name ("$a0");
// two registers are the same register when their names are the same text.
//
// The names of the runtime system (the routines the output calls and the labels it defines for
// the runtime) are fixed in `runtime_names` below, and nowhere else.
#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <ostream>
#include <set>
#include <streambuf>
#include <string_view>
#include <vector>

#include "tables/stringtab.h"

class BoolConst;

namespace runtime_names {

// Routines the generated code calls with jal.
constexpr char object_copy[] = "Object.copy";
constexpr char equality_test[] = "equality_test";
constexpr char dispatch_abort[] = "_dispatch_abort";
constexpr char case_abort[] = "_case_abort";
constexpr char case_abort2[] = "_case_abort2";
constexpr char gc_check[] = "_gc_check";
constexpr char gc_assign[] = "_GenGC_Assign";

// Collector routines that the data section names, by collector (the value of cgen_Memmgr).
constexpr const char* gc_init_names[] = {"_NoGC_Init", "_GenGC_Init", "_ScnGC_Init"};
constexpr const char* gc_collect_names[] = {"_NoGC_Collect", "_GenGC_Collect", "_ScnGC_Collect"};

// Labels the output defines and declares global for the runtime, in declaration order.
constexpr const char* global_data_labels[] = {
    "class_nameTab", "Main_protObj", "Int_protObj",  "String_protObj", "bool_const0",
    "bool_const1",   "_int_tag",     "_bool_tag",    "_string_tag"};
constexpr const char* int_tag = "_int_tag";
constexpr const char* bool_tag = "_bool_tag";
constexpr const char* string_tag = "_string_tag";
constexpr const char* memmgr_initializer = "_MemMgr_INITIALIZER";
constexpr const char* memmgr_collector = "_MemMgr_COLLECTOR";
constexpr const char* memmgr_test = "_MemMgr_TEST";
constexpr const char* heap_start = "heap_start";
constexpr const char* global_text_labels[] = {"Main_init", "Int_init", "String_init", "Bool_init",
                                              "Main.main"};

// The first word of the table of line marks (cgen/line_marks.h), by which the runtime knows it.
constexpr int line_table_magic = 1414417494;

// Labels the output defines without declaring them global.
constexpr const char* class_name_table = "class_nameTab";
constexpr const char* class_object_table = "class_objTab";

}  // namespace runtime_names

// ---------------------------------------------------------------------------------------------
// The output path. While the generator writes a program, its stream writes through an AsmBuffer,
// and every emitter that is handed that stream puts its text straight into the buffer's block;
// given any other stream, the same emitters write through the stream itself. The text is the
// same either way.

// A stream buffer that collects the text in one large block and passes it on to the stream
// buffer it was made for (downstream) when the block is full, when it is synchronized, and at
// `flush_pending`. Made without a downstream buffer, it keeps all the text, its block growing.
class AsmBuffer : public std::streambuf {
 public:
  // The buffer that the generator is writing through now, or null.
  static AsmBuffer* active;

  explicit AsmBuffer(std::streambuf* downstream);
  ~AsmBuffer() override;
  AsmBuffer(const AsmBuffer&) = delete;
  AsmBuffer& operator=(const AsmBuffer&) = delete;

  std::streambuf* downstream() const { return downstream_; }
  // At least n bytes of room at the write position; returns the position.
  char* room(size_t n) {
    if (static_cast<size_t>(epptr() - pptr()) < n) make_room(n);
    return pptr();
  }
  // Takes the bytes written from the position that room() gave up to end.
  void commit(char* end) { pbump(static_cast<int>(end - pptr())); }
  // Passes the collected text downstream; false when downstream took less than all of it, now
  // or before.
  bool flush_pending();
  // Without a downstream buffer: the text kept, and forgetting it.
  std::string_view text() const { return {pbase(), static_cast<size_t>(pptr() - pbase())}; }
  void clear() { setp(block_, block_ + size_); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void make_room(size_t n);

  std::streambuf* downstream_;
  char* block_;
  size_t size_;
  bool failed_ = false;
};

// Routes a stream through an AsmBuffer from construction to finish(): the stream keeps its
// identity and state, only its buffer is swapped. A stream that is not good is left alone.
class AsmOutput {
 public:
  explicit AsmOutput(std::ostream& s);
  ~AsmOutput();
  AsmOutput(const AsmOutput&) = delete;
  AsmOutput& operator=(const AsmOutput&) = delete;

  // Passes everything on, gives the stream back its own buffer, and marks the stream bad when
  // its buffer did not take all of the text.
  void finish();

 private:
  std::ostream& stream_;
  AsmBuffer* buffer_ = nullptr;
  AsmBuffer* outer_ = nullptr;
};

// The length of t, found quickly for the short texts of register names.
inline size_t text_length(const char* t) {
  if (t[0] == 0) return 0;
  if (t[1] == 0) return 1;
  if (t[2] == 0) return 2;
  if (t[3] == 0) return 3;
  return 4 + std::strlen(t + 4);
}

// A text and its length, for the pieces of a line.
struct Text {
  const char* text;
  size_t size;

  Text(const char* t) : text(t), size(text_length(t)) {}  // NOLINT: implicit on purpose
  Text(const char* t, size_t n) : text(t), size(n) {}
  Text(Symbol s) : text(s->get_string()), size(static_cast<size_t>(s->get_len())) {}  // NOLINT
};

// One line (or several) of assembly built in place, at most `capacity` bytes, written when the
// object goes away: into the active AsmBuffer's block when s writes to it, otherwise with one
// s.write. Nothing else may write to s while the object lives.
class AsmLine {
 public:
  AsmLine(std::ostream& s, size_t capacity)
      : stream_(s), direct_(s.rdbuf() == AsmBuffer::active ? AsmBuffer::active : nullptr) {
    if (direct_ != nullptr)
      start_ = p_ = direct_->room(capacity);
    else
      start_ = p_ = scratch(capacity);
  }
  ~AsmLine() {
    if (direct_ != nullptr)
      direct_->commit(p_);
    else
      write_through(stream_, start_, p_);
  }
  AsmLine(const AsmLine&) = delete;
  AsmLine& operator=(const AsmLine&) = delete;

  // The most bytes that a decimal int takes.
  static constexpr size_t int_size = 11;

  AsmLine& put(const char* t, size_t n) {
    copy_short(p_, t, n);
    p_ += n;
    return *this;
  }
  AsmLine& put(Text t) {
    if (t.size != 3) return put(t.text, t.size);
    std::memcpy(p_, t.text, 3);  // a register name
    p_ += 3;
    return *this;
  }
  template <size_t N>
  AsmLine& lit(const char (&t)[N]) {
    return put(t, N - 1);
  }
  AsmLine& put(char c) {
    *p_++ = c;
    return *this;
  }
  // The decimal digits of value, with a minus sign when it is negative.
  AsmLine& number(int value) {
    unsigned u = static_cast<unsigned>(value);
    if (u < 10) {
      *p_++ = static_cast<char>('0' + u);
    } else if (u < 100) {
      p_[0] = static_cast<char>('0' + u / 10);
      p_[1] = static_cast<char>('0' + u % 10);
      p_ += 2;
    } else {
      p_ = put_decimal(p_, value);
    }
    return *this;
  }

 private:
  // Copies n bytes from t to p, without a call for the short texts of names.
  static void copy_short(char* p, const char* t, size_t n) {
    if (n > 16) {
      std::memcpy(p, t, n);
    } else if (n >= 8) {
      std::memcpy(p, t, 8);
      std::memcpy(p + n - 8, t + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(p, t, 4);
      std::memcpy(p + n - 4, t + n - 4, 4);
    } else if (n >= 2) {
      std::memcpy(p, t, 2);
      std::memcpy(p + n - 2, t + n - 2, 2);
    } else if (n == 1) {
      *p = *t;
    }
  }
  static char* put_decimal(char* p, int value);
  // Room for a line of `capacity` bytes that goes to a stream other than the active buffer's.
  static char* scratch(size_t capacity);
  static void write_through(std::ostream& s, const char* start, const char* end);

  std::ostream& stream_;
  AsmBuffer* direct_;
  char* start_;
  char* p_;
};

// Loads and stores; offset counts words and is printed as 4 * offset bytes. A byte offset that
// does not fit in 16 bits is added to the base in a register first (three lines): dest for a
// load (another scratch register when dest is the base), $t1 or $t2 for a store.
void emit_load(const char* dest, int offset, const char* base, std::ostream& s);
void emit_store(const char* src, int offset, const char* base, std::ostream& s);

void emit_load_imm(const char* dest, int value, std::ostream& s);
void emit_load_address(const char* dest, const char* label, std::ostream& s);
// Writes "\tla\t{dest} " without a line end; the caller writes a label and ends the line.
void emit_partial_load_address(const char* dest, std::ostream& s);
void emit_load_bool(const char* dest, const BoolConst& b, std::ostream& s);
void emit_load_string(const char* dest, StringEntry* str, std::ostream& s);
void emit_load_int(const char* dest, IntEntry* i, std::ostream& s);

// Writes the move, or nothing when dest and src are the same register; with cgen_debug set, an
// omitted move becomes a comment line and a trace line on the error stream.
void emit_move(const char* dest, const char* src, std::ostream& s);

void emit_neg(const char* dest, const char* src, std::ostream& s);
void emit_add(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_addu(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_sub(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_mul(const char* dest, const char* src1, const char* src2, std::ostream& s);
void emit_div(const char* dest, const char* src1, const char* src2, std::ostream& s);
// op holds the mnemonic between tabs, for example "\tadd\t".
void emit_binop(const char* op, const char* dest, const char* src1, const char* src2,
                std::ostream& s);
// An immediate that does not fit in 16 bits is loaded into a register first and added with
// addu (two lines): into dest, or $t1 or $t2 when dest is src.
void emit_addiu(const char* dest, const char* src, int imm, std::ostream& s);
void emit_sll(const char* dest, const char* src, int amount, std::ostream& s);

void emit_jalr(const char* reg, std::ostream& s);
void emit_return(std::ostream& s);
void emit_copy(std::ostream& s);
void emit_gc_assign(std::ostream& s);
void emit_equality_test(std::ostream& s);
void emit_case_abort(std::ostream& s);
void emit_case_abort2(std::ostream& s);
void emit_dispatch_abort(std::ostream& s);
void emit_init(Symbol classname, std::ostream& s);

void emit_label_def(int n, std::ostream& s);
// The branches below write their one line while their label is within a branch's reach. A label
// in `labels` is reached with a jump instead: "\tj\tlabel{n}" for emit_branch, and for the
// conditional branches the opposite branch over that jump, to a label of its own ("skip{k}").
void set_long_branch_labels(const std::set<int>& labels);
void emit_beqz(const char* reg, int n, std::ostream& s);
void emit_beq(const char* a, const char* b, int n, std::ostream& s);
void emit_bne(const char* a, const char* b, int n, std::ostream& s);
void emit_bleq(const char* a, const char* b, int n, std::ostream& s);
void emit_blt(const char* a, const char* b, int n, std::ostream& s);
void emit_blti(const char* reg, int value, int n, std::ostream& s);
void emit_bgti(const char* reg, int value, int n, std::ostream& s);
void emit_branch(int n, std::ostream& s);

// Two lines: the store at 0($sp), then $sp lowered by one word.
void emit_push(const char* reg, std::ostream& s);
// Word 3 of an object: the raw value of an Int or a Bool.
void emit_fetch_int(const char* dest, const char* obj, std::ostream& s);
void emit_store_int(const char* src, const char* obj, std::ostream& s);
// Passes reg to the heap checker in $a1 (no move when reg is $a1 already).
void emit_gc_check(const char* reg, std::ostream& s);

// The labels "label{n}" of the code in text that a branch of that code may not reach with its
// 16-bit offset, counting every line at the most machine instructions its assembly can give.
// Text of fewer than max_branch_reach bytes has none.
constexpr long max_branch_reach = 32767 - 16;
std::vector<int> far_branch_targets(std::string_view text);

// Whole lines that name a label of a class ("\tla\t{dest} {class}{suffix}", "\t.word\t{class}{suffix}",
// "{class}{suffix}:"), for suffix "_dispTab", "_protObj" or "_init".
void emit_load_class_label(const char* dest, Symbol classname, const char* suffix,
                           std::ostream& s);
void emit_word_class_label(Symbol classname, const char* suffix, std::ostream& s);
void emit_class_label_def(Symbol classname, const char* suffix, std::ostream& s);
// "{class}.{method}:".
void emit_method_label_def(Symbol classname, Symbol methodname, std::ostream& s);
// "\t.word\t{class}.{method}".
void emit_word_method_ref(Symbol classname, Symbol methodname, std::ostream& s);
// "\t.word\t{prefix}{n}": a reference to a numbered constant.
template <size_t N>
void emit_word_numbered(const char (&prefix)[N], int n, std::ostream& s) {
  AsmLine(s, N + AsmLine::int_size + 8).lit("\t.word\t").lit(prefix).number(n).put('\n');
}
// "\tla\t{dest} {prefix}{n}".
template <size_t N>
void emit_load_numbered(const char* dest, const char (&prefix)[N], int n, std::ostream& s) {
  Text d(dest);
  AsmLine(s, d.size + N + AsmLine::int_size + 6)
      .lit("\tla\t").put(d).put(' ').lit(prefix).number(n).put('\n');
}
// "{prefix}{n}:".
template <size_t N>
void emit_numbered_label_def(const char (&prefix)[N], int n, std::ostream& s) {
  AsmLine(s, N + AsmLine::int_size + 2).lit(prefix).number(n).lit(":\n");
}

// Label references: the label text only, no line end.
void emit_disptable_ref(Symbol classname, std::ostream& s);
void emit_protobj_ref(Symbol classname, std::ostream& s);
void emit_init_ref(Symbol classname, std::ostream& s);
void emit_method_ref(Symbol classname, Symbol methodname, std::ostream& s);
void emit_label_ref(int n, std::ostream& s);

// Data directives of the data section, one line each.
void emit_word(int value, std::ostream& s);
void emit_word(const char* text, std::ostream& s);
// Writes "\t.word\t" without a line end; the caller writes a label and ends the line.
void emit_partial_word(std::ostream& s);
void emit_globl(const char* label, std::ostream& s);
void emit_label_line(const char* label, std::ostream& s);

// The body of a string constant: printable runs in .ascii directives, other bytes in .byte
// directives, then the terminating zero byte. Several lines.
void emit_string_constant(std::ostream& s, const char* text);
// Open an .ascii directive unless one is open / close it if one is open.
void ascii_mode(std::ostream& s);
void byte_mode(std::ostream& s);
