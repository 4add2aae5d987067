// Assembly emission: instructions, label references, data directives and string-constant bodies.
#include "cgen/cgen_supp.h"

#include <algorithm>
#include <cstdlib>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "cgen/cgen.h"
#include "cgen/line_marks.h"
#include "driver/handle_flags.h"

namespace {

constexpr int word_size = 4;

// The block of an AsmBuffer; large enough that the downstream buffer is called seldom.
constexpr size_t asm_block_size = 256 * 1024;

// 1 while an .ascii directive is open in the string-constant writer.
int ascii = 0;

// Whether the register names a and b are the same text; they are short.
bool same_register(const char* a, const char* b) {
  if (a == b) return true;
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// The two digits of every number from 0 to 99.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of decimal digits of v.
int digit_count(unsigned v) {
  int n = 1;
  for (;;) {
    if (v < 10) return n;
    if (v < 100) return n + 1;
    if (v < 1000) return n + 2;
    if (v < 10000) return n + 3;
    v /= 10000;
    n += 4;
  }
}

// Writes the decimal digits of value, with a minus sign when it is negative, at p; returns the
// end.
char* put_decimal(char* p, int value) {
  unsigned magnitude = static_cast<unsigned>(value);
  if (value < 0) {
    *p++ = '-';
    magnitude = 0u - magnitude;
  }
  if (magnitude < 10) {
    *p = static_cast<char>('0' + magnitude);
    return p + 1;
  }
  char* end = p + digit_count(magnitude);
  char* q = end;
  while (magnitude >= 100) {
    unsigned pair = magnitude % 100;
    magnitude /= 100;
    q -= 2;
    std::memcpy(q, digit_pairs + 2 * pair, 2);
  }
  if (magnitude >= 10) {
    q -= 2;
    std::memcpy(q, digit_pairs + 2 * magnitude, 2);
  } else {
    *--q = static_cast<char>('0' + magnitude);
  }
  return end;
}

// "{opening}{a} {b} {c}\n", opening being "\t{mnemonic}\t" and the operands registers or other
// texts.
template <size_t N>
void emit_operands(const char (&opening)[N], Text a, Text b, Text c, std::ostream& s) {
  AsmLine(s, N + a.size + b.size + c.size + 3)
      .lit(opening).put(a).put(' ').put(b).put(' ').put(c).put('\n');
}

template <size_t N>
void emit_operands(const char (&opening)[N], Text a, Text b, std::ostream& s) {
  AsmLine(s, N + a.size + b.size + 2).lit(opening).put(a).put(' ').put(b).put('\n');
}

// "{opening}{a} {number}\n".
template <size_t N>
void emit_register_number(const char (&opening)[N], Text a, int number, std::ostream& s) {
  AsmLine(s, N + a.size + AsmLine::int_size + 2)
      .lit(opening).put(a).put(' ').number(number).put('\n');
}

// "{opening}{reg} {bytes}({base})\n": a load or a store of word `offset` of base, opening being
// "\tlw\t" or "\tsw\t".
void emit_memory(const char (&opening)[5], Text reg, int offset, Text base, std::ostream& s) {
  AsmLine(s, reg.size + base.size + AsmLine::int_size + 10)
      .lit(opening).put(reg).put(' ').number(offset * word_size).put('(').put(base).lit(")\n");
}

template <size_t N>
void emit_jal(const char (&routine)[N], std::ostream& s) {
  AsmLine(s, N + 6).lit("\tjal\t").lit(routine).put('\n');
}

// A call of a runtime routine that can stop the program with an error: a line mark follows it,
// so that the error names the place of the call.
template <size_t N>
void emit_marked_jal(const char (&routine)[N], std::ostream& s) {
  emit_jal(routine, s);
  line_marks::after_call(s);
}

// Labels reached with a jump, and the number of the next skip label.
std::set<int> long_branch_labels;
int skip_labels = 0;

bool reached_by_jump(int n) { return !long_branch_labels.empty() && long_branch_labels.count(n); }

void emit_jump(int n, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 10).lit("\tj\tlabel").number(n).put('\n');
}

// The opposite branch over a jump to label n: "\t{opposite}\t{a} [{b} ]skip{k}", "\tj\tlabel{n}"
// and "skip{k}:".
void emit_branch_around_jump(Text opposite, Text a, const char* b, int n, std::ostream& s) {
  int k = skip_labels++;
  {
    Text second(b != nullptr ? b : "");
    AsmLine line(s, opposite.size + a.size + second.size + AsmLine::int_size + 12);
    line.put('\t').put(opposite).put('\t').put(a).put(' ');
    if (b != nullptr) line.put(second).put(' ');
    line.lit("skip").number(k).put('\n');
  }
  emit_jump(n, s);
  AsmLine(s, AsmLine::int_size + 6).lit("skip").number(k).lit(":\n");
}

// Whether value fits the signed 16-bit immediate of an instruction: an offset of lw and sw, the
// immediate of addiu.
bool fits_16_bits(long long value) { return value >= -32768 && value <= 32767; }

// The register that takes base + offset for a load whose offset does not fit: dest itself,
// unless dest is the base.
const char* far_load_scratch(const char* dest, const char* base) {
  if (!same_register(dest, base)) return dest;
  return same_register(base, "$t2") ? "$t1" : "$t2";
}

// The register that takes base + offset for a store whose offset does not fit, or an immediate
// for addiu: $t1, or $t2 where $t1 is an operand. Generated code keeps no value in $t1 or $t2
// across a store or a change of $sp.
const char* far_scratch(const char* a, const char* b) {
  return same_register(a, "$t1") || same_register(b, "$t1") ? "$t2" : "$t1";
}

// scratch = base + bytes, for an access whose offset does not fit.
void emit_far_address(const char* scratch, int bytes, const char* base, std::ostream& s) {
  emit_load_imm(scratch, bytes, s);
  emit_addu(scratch, scratch, base, s);
}

// "{opening}{a} {b} label{n}": the conditional branches, b a register; opposite is the branch
// taken over a jump when label n is out of a branch's reach.
template <size_t N>
void emit_compare_branch(const char (&opening)[N], const char* opposite, const char* a,
                         const char* b, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump(opposite, a, b, n, s);
  Text x(a), y(b);
  AsmLine(s, N + x.size + y.size + AsmLine::int_size + 9)
      .lit(opening).put(x).put(' ').put(y).lit(" label").number(n).put('\n');
}

template <size_t N>
void emit_compare_imm_branch(const char (&opening)[N], const char* opposite, const char* reg,
                             int value, int n, std::ostream& s) {
  if (reached_by_jump(n))
    return emit_branch_around_jump(opposite, reg, std::to_string(value).c_str(), n, s);
  Text r(reg);
  AsmLine(s, N + r.size + 2 * AsmLine::int_size + 9)
      .lit(opening).put(r).put(' ').number(value).lit(" label").number(n).put('\n');
}

// "{class}{suffix}" with no line end.
void emit_class_label_ref(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size).put(c).put(x);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The output path.

AsmBuffer* AsmBuffer::active = nullptr;

AsmBuffer::AsmBuffer(std::streambuf* downstream)
    : downstream_(downstream), block_(new char[asm_block_size]), size_(asm_block_size) {
  setp(block_, block_ + size_);
}

AsmBuffer::~AsmBuffer() { delete[] block_; }

bool AsmBuffer::flush_pending() {
  if (downstream_ == nullptr) return !failed_;
  std::streamsize n = pptr() - pbase();
  if (n != 0 && !failed_ && downstream_->sputn(pbase(), n) != n) failed_ = true;
  setp(block_, block_ + size_);
  return !failed_;
}

// Empties the block; a request larger than the block gets a larger block. Without a downstream
// buffer, the block grows and keeps its text.
void AsmBuffer::make_room(size_t n) {
  if (downstream_ == nullptr) {
    size_t used = static_cast<size_t>(pptr() - pbase());
    size_t size = std::max(2 * size_, used + n);
    char* block = new char[size];
    std::memcpy(block, block_, used);
    delete[] block_;
    block_ = block;
    size_ = size;
    setp(block_, block_ + size_);
    pbump(static_cast<int>(used));
    return;
  }
  flush_pending();
  if (n <= size_) return;
  delete[] block_;
  size_ = n;
  block_ = new char[size_];
  setp(block_, block_ + size_);
}

AsmBuffer::int_type AsmBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *room(1) = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize AsmBuffer::xsputn(const char* s, std::streamsize n) {
  if (n <= 0) return 0;
  size_t size = static_cast<size_t>(n);
  if (size > size_ && downstream_ != nullptr) {
    flush_pending();
    if (!failed_ && downstream_->sputn(s, n) != n) failed_ = true;
    return n;
  }
  std::memcpy(room(size), s, size);
  pbump(static_cast<int>(n));
  return n;
}

int AsmBuffer::sync() {
  bool ok = flush_pending();
  if (downstream_ == nullptr) return 0;
  return downstream_->pubsync() == 0 && ok ? 0 : -1;
}

AsmOutput::AsmOutput(std::ostream& s) : stream_(s) {
  if (!s.good() || s.rdbuf() == nullptr) return;
  buffer_ = new AsmBuffer(s.rdbuf());
  s.rdbuf(buffer_);
  outer_ = AsmBuffer::active;
  AsmBuffer::active = buffer_;
}

AsmOutput::~AsmOutput() {
  if (buffer_ == nullptr) return;
  std::ios::iostate state = stream_.rdstate();
  stream_.rdbuf(buffer_->downstream());
  stream_.clear(state);
  AsmBuffer::active = outer_;
  delete buffer_;
}

void AsmOutput::finish() {
  if (buffer_ == nullptr) return;
  bool ok = buffer_->flush_pending();
  std::ios::iostate state = stream_.rdstate();
  stream_.rdbuf(buffer_->downstream());
  AsmBuffer::active = outer_;
  delete buffer_;
  buffer_ = nullptr;
  stream_.clear(state);
  if (!ok) stream_.setstate(std::ios::badbit);
}

namespace {

// The lines that go to other streams than the active buffer's are built here; one at a time.
std::vector<char> line_scratch(256);

}  // namespace

char* AsmLine::scratch(size_t capacity) {
  if (line_scratch.size() < capacity) line_scratch.resize(capacity);
  return line_scratch.data();
}

void AsmLine::write_through(std::ostream& s, const char* start, const char* end) {
  s.write(start, end - start);
}

char* AsmLine::put_decimal(char* p, int value) { return ::put_decimal(p, value); }

// ---------------------------------------------------------------------------------------------
// Instructions.

void emit_load(const char* dest, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_load_scratch(dest, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_load(dest, 0, scratch, s);
  }
  emit_memory("\tlw\t", dest, offset, base, s);
}

void emit_store(const char* src, int offset, const char* base, std::ostream& s) {
  if (!fits_16_bits(static_cast<long long>(offset) * word_size)) {
    const char* scratch = far_scratch(src, base);
    emit_far_address(scratch, offset * word_size, base, s);
    return emit_store(src, 0, scratch, s);
  }
  emit_memory("\tsw\t", src, offset, base, s);
}

void emit_load_imm(const char* dest, int value, std::ostream& s) {
  emit_register_number("\tli\t", dest, value, s);
}

void emit_load_address(const char* dest, const char* label, std::ostream& s) {
  emit_operands("\tla\t", dest, label, s);
}

void emit_partial_load_address(const char* dest, std::ostream& s) {
  Text d(dest);
  AsmLine(s, d.size + 5).lit("\tla\t").put(d).put(' ');
}

void emit_load_bool(const char* dest, const BoolConst& b, std::ostream& s) {
  emit_load_numbered(dest, "bool_const", b.val, s);
}

void emit_load_string(const char* dest, StringEntry* str, std::ostream& s) {
  emit_load_numbered(dest, "str_const", str->get_index(), s);
}

void emit_load_int(const char* dest, IntEntry* i, std::ostream& s) {
  emit_load_numbered(dest, "int_const", i->get_index(), s);
}

void emit_move(const char* dest, const char* src, std::ostream& s) {
  if (!same_register(dest, src)) {
    emit_operands("\tmove\t", dest, src, s);
    return;
  }
  if (!cgen_debug) return;
  std::cerr << "    Omitting move from " << src << " to " << dest << "\n";
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + 9).lit("#\tmove\t").put(d).put(' ').put(r).put('\n');
}

void emit_neg(const char* dest, const char* src, std::ostream& s) {
  line_marks::before_trap(s);
  emit_operands("\tneg\t", dest, src, s);
}

void emit_add(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tadd\t", dest, src1, src2, s);
}

void emit_addu(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\taddu\t", dest, src1, src2, s);
}

void emit_sub(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tsub\t", dest, src1, src2, s);
}

void emit_mul(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tmul\t", dest, src1, src2, s);
}

void emit_div(const char* dest, const char* src1, const char* src2, std::ostream& s) {
  emit_operands("\tdiv\t", dest, src1, src2, s);
}

void emit_binop(const char* op, const char* dest, const char* src1, const char* src2,
                std::ostream& s) {
  line_marks::before_trap(s);
  Text o(op), d(dest), a(src1), b(src2);
  AsmLine(s, o.size + d.size + a.size + b.size + 3)
      .put(o).put(d).put(' ').put(a).put(' ').put(b).put('\n');
}

void emit_addiu(const char* dest, const char* src, int imm, std::ostream& s) {
  if (!fits_16_bits(imm)) {
    const char* scratch = same_register(dest, src) ? far_scratch(dest, src) : dest;
    emit_load_imm(scratch, imm, s);
    return emit_addu(dest, src, scratch, s);
  }
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + AsmLine::int_size + 10)
      .lit("\taddiu\t").put(d).put(' ').put(r).put(' ').number(imm).put('\n');
}

void emit_sll(const char* dest, const char* src, int amount, std::ostream& s) {
  Text d(dest), r(src);
  AsmLine(s, d.size + r.size + AsmLine::int_size + 8)
      .lit("\tsll\t").put(d).put(' ').put(r).put(' ').number(amount).put('\n');
}

void emit_jalr(const char* reg, std::ostream& s) {
  Text r(reg);
  AsmLine(s, r.size + 8).lit("\tjalr\t\t").put(r).put('\n');
  line_marks::after_call(s);
}

void emit_return(std::ostream& s) { AsmLine(s, 8).lit("\tjr\t$ra\t\n"); }

void emit_copy(std::ostream& s) { emit_marked_jal(runtime_names::object_copy, s); }

void emit_gc_assign(std::ostream& s) { emit_jal(runtime_names::gc_assign, s); }

void emit_equality_test(std::ostream& s) { emit_jal(runtime_names::equality_test, s); }

void emit_case_abort(std::ostream& s) { emit_marked_jal(runtime_names::case_abort, s); }

void emit_case_abort2(std::ostream& s) { emit_marked_jal(runtime_names::case_abort2, s); }

void emit_dispatch_abort(std::ostream& s) { emit_marked_jal(runtime_names::dispatch_abort, s); }

void emit_init(Symbol classname, std::ostream& s) {
  Text c(classname);
  AsmLine(s, c.size + 11).lit("\tjal\t").put(c).lit("_init\n");
  line_marks::after_call(s);
}

void emit_label_def(int n, std::ostream& s) { emit_numbered_label_def("label", n, s); }

void set_long_branch_labels(const std::set<int>& labels) { long_branch_labels = labels; }

void emit_beqz(const char* reg, int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_branch_around_jump("bnez", reg, nullptr, n, s);
  Text r(reg);
  AsmLine(s, r.size + AsmLine::int_size + 14)
      .lit("\tbeqz\t").put(r).lit(" label").number(n).put('\n');
}

void emit_beq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tbeq\t", "bne", a, b, n, s);
}

void emit_bne(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tbne\t", "beq", a, b, n, s);
}

void emit_bleq(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tble\t", "bgt", a, b, n, s);
}

void emit_blt(const char* a, const char* b, int n, std::ostream& s) {
  emit_compare_branch("\tblt\t", "bge", a, b, n, s);
}

void emit_blti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("\tblt\t", "bge", reg, value, n, s);
}

void emit_bgti(const char* reg, int value, int n, std::ostream& s) {
  emit_compare_imm_branch("\tbgt\t", "ble", reg, value, n, s);
}

void emit_branch(int n, std::ostream& s) {
  if (reached_by_jump(n)) return emit_jump(n, s);
  AsmLine(s, AsmLine::int_size + 10).lit("\tb\tlabel").number(n).put('\n');
}

void emit_push(const char* reg, std::ostream& s) {
  emit_store(reg, 0, "$sp", s);
  emit_addiu("$sp", "$sp", -word_size, s);
}

void emit_fetch_int(const char* dest, const char* obj, std::ostream& s) {
  emit_load(dest, 3, obj, s);
}

void emit_store_int(const char* src, const char* obj, std::ostream& s) {
  emit_store(src, 3, obj, s);
}

void emit_gc_check(const char* reg, std::ostream& s) {
  if (!same_register(reg, "$a1")) emit_move("$a1", reg, s);
  emit_marked_jal(runtime_names::gc_check, s);
}

// ---------------------------------------------------------------------------------------------
// Label references and whole lines naming labels.

void emit_disptable_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_dispTab", s);
}

void emit_protobj_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_protObj", s);
}

void emit_init_ref(Symbol classname, std::ostream& s) {
  emit_class_label_ref(classname, "_init", s);
}

void emit_method_ref(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 1).put(c).put('.').put(m);
}

void emit_label_ref(int n, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 5).lit("label").number(n);
}

void emit_load_class_label(const char* dest, Symbol classname, const char* suffix,
                           std::ostream& s) {
  Text d(dest), c(classname), x(suffix);
  AsmLine(s, d.size + c.size + x.size + 6)
      .lit("\tla\t").put(d).put(' ').put(c).put(x).put('\n');
}

void emit_word_class_label(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size + 8).lit("\t.word\t").put(c).put(x).put('\n');
}

void emit_class_label_def(Symbol classname, const char* suffix, std::ostream& s) {
  Text c(classname), x(suffix);
  AsmLine(s, c.size + x.size + 2).put(c).put(x).lit(":\n");
}

void emit_method_label_def(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 3).put(c).put('.').put(m).lit(":\n");
}

void emit_word_method_ref(Symbol classname, Symbol methodname, std::ostream& s) {
  Text c(classname), m(methodname);
  AsmLine(s, c.size + m.size + 9).lit("\t.word\t").put(c).put('.').put(m).put('\n');
}

// ---------------------------------------------------------------------------------------------
// Data directives.

void emit_word(int value, std::ostream& s) {
  AsmLine(s, AsmLine::int_size + 8).lit("\t.word\t").number(value).put('\n');
}

void emit_word(const char* text, std::ostream& s) {
  Text t(text);
  AsmLine(s, t.size + 8).lit("\t.word\t").put(t).put('\n');
}

void emit_partial_word(std::ostream& s) { AsmLine(s, 7).lit("\t.word\t"); }

void emit_globl(const char* label, std::ostream& s) {
  Text l(label);
  AsmLine(s, l.size + 8).lit("\t.globl\t").put(l).put('\n');
}

void emit_label_line(const char* label, std::ostream& s) {
  Text l(label);
  AsmLine(s, l.size + 2).put(l).lit(":\n");
}

// ---------------------------------------------------------------------------------------------
// The reach of branches.

namespace {

// The most machine instructions one line of the given mnemonic assembles to, in SPIM or in GNU
// as for any MIPS32 target: pseudo-instructions expanded, an immediate loaded first, a nop in
// every delay slot and after every load. Each such line has at least as many bytes.
int instruction_bound(std::string_view mnemonic) {
  static const std::unordered_map<std::string_view, int> bounds = {
      {"move", 1}, {"addu", 1}, {"add", 1},  {"sub", 1},  {"neg", 1},  {"sll", 1},
      {"addiu", 1}, {"sw", 1},  {"lw", 2},   {"la", 2},   {"li", 2},   {"mul", 3},
      {"div", 12}, {"jal", 2},  {"jalr", 2}, {"jr", 2},   {"j", 2},    {"b", 2},
      {"beqz", 2}, {"bnez", 2}, {"beq", 2},  {"bne", 2},  {"blt", 5},  {"ble", 5},
      {"bgt", 5},  {"bge", 5}};
  auto found = bounds.find(mnemonic);
  return found == bounds.end() ? 4 : found->second;
}

// The n of "label{n}", or -1 when text is not such a label.
int label_number(std::string_view text) {
  if (text.size() <= 5 || text.substr(0, 5) != "label") return -1;
  int n = 0;
  for (char c : text.substr(5)) {
    if (c < '0' || c > '9' || n > 100000000) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::vector<int> far_branch_targets(std::string_view text) {
  std::vector<int> far;
  if (static_cast<long>(text.size()) <= max_branch_reach) return far;
  std::unordered_map<int, long> label_at;           // label number -> instruction count there
  std::vector<std::pair<long, int>> branches;        // instruction count, label number
  long count = 0;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      int n = label_number(line.substr(0, line.size() - 1));
      if (line.back() == ':' && n >= 0) label_at[n] = count;
      continue;
    }
    size_t tab = line.find('\t', 1);
    std::string_view mnemonic = line.substr(1, tab == std::string_view::npos ? line.npos : tab - 1);
    int target = label_number(line.substr(line.find_last_of(" \t") + 1));
    if (target >= 0 && !mnemonic.empty() && mnemonic[0] == 'b') branches.emplace_back(count, target);
    count += instruction_bound(mnemonic);
  }
  for (const auto& [at, n] : branches) {
    auto found = label_at.find(n);
    if (found != label_at.end() && std::labs(found->second - at) > max_branch_reach)
      far.push_back(n);
  }
  return far;
}

// ---------------------------------------------------------------------------------------------
// String constant bodies.

void ascii_mode(std::ostream& s) {
  if (ascii) return;
  AsmLine(s, 9).lit("\t.ascii\t\"");
  ascii = 1;
}

void byte_mode(std::ostream& s) {
  if (!ascii) return;
  AsmLine(s, 2).lit("\"\n");
  ascii = 0;
}

namespace {

bool is_plain_ascii(unsigned char c) { return c >= 32 && c <= 127; }

// The text of a string body, built in line: the mode switches of ascii_mode and byte_mode on a
// mode flag of its own.
class StringBody {
 public:
  explicit StringBody(AsmLine& line) : line_(line) {}

  void ascii() {
    if (!in_ascii_) line_.lit("\t.ascii\t\"");
    in_ascii_ = true;
  }
  void bytes() {
    if (in_ascii_) line_.lit("\"\n");
    in_ascii_ = false;
  }
  // Writes one byte of the string in the mode it needs.
  void put(unsigned char c) {
    switch (c) {
      case '\n': ascii(); line_.lit("\\n"); return;
      case '\t': ascii(); line_.lit("\\t"); return;
      case '"': ascii(); line_.lit("\\\""); return;
      case '\\': bytes(); line_.lit("\t.byte\t92\n"); return;
      default: break;
    }
    if (is_plain_ascii(c)) {
      ascii();
      line_.put(static_cast<char>(c));
      return;
    }
    bytes();
    line_.lit("\t.byte\t").number(c).put('\n');
  }

 private:
  AsmLine& line_;
  bool in_ascii_ = false;
};

// The most bytes that one byte of a string body takes: "\"\n\t.byte\t255\n" after an open
// .ascii directive, or "\t.ascii\t\"\\n" before an escape.
constexpr size_t string_byte_size = 13;

}  // namespace

void emit_string_constant(std::ostream& s, const char* text) {
  ascii = 0;
  size_t length = std::strlen(text);
  AsmLine line(s, string_byte_size * length + 16);
  StringBody body(line);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    body.put(*p);
  body.bytes();
  line.lit("\t.byte\t0\t\n");
}
