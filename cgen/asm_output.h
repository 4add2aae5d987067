// The generator's output path: the block buffers that its text goes through, and the line
// builder with which every emitter writes its text.
//
// While the generator writes a program, its stream writes through an AsmBuffer, and every line
// built for that stream goes straight into the buffer's block; for any other stream, the same
// line is written through the stream itself. The text is the same either way.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "tables/stringtab.h"

namespace vorn::cgen {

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
[[gnu::always_inline]] inline size_t text_length(const char* t) {
  if (t[0] == 0) return 0;
  if (t[1] == 0) return 1;
  if (t[2] == 0) return 2;
  if (t[3] == 0) return 3;
  return std::strlen(t);  // from t itself: the compiler may know t's object but not its bytes
}

// A text and its length, for the pieces of a line.
struct Text {
  const char* text;
  size_t size;

  // NOLINTNEXTLINE: implicit on purpose
  [[gnu::always_inline]] Text(const char* t) : text(t), size(text_length(t)) {}
  Text(const char* t, size_t n) : text(t), size(n) {}
  Text(Symbol s) : text(s->get_string()), size(static_cast<size_t>(s->get_len())) {}  // NOLINT
};

// One line (or several) of assembly built in place, at most `capacity` bytes, written when the
// object goes away: into the active AsmBuffer's block when s writes to it, otherwise with one
// s.write. Nothing else may write to s while the object lives. A line longer than its capacity
// fails an assertion when it goes to another stream (as in the emitters' tests); into the block,
// it is not checked, for speed.
class AsmLine {
 public:
  [[gnu::always_inline]] AsmLine(std::ostream& s, size_t capacity)
      : stream_(s), direct_(s.rdbuf() == AsmBuffer::active ? AsmBuffer::active : nullptr) {
    if (direct_ != nullptr)
      start_ = p_ = direct_->room(capacity);
    else
      start_ = p_ = scratch(capacity);
  }
  [[gnu::always_inline]] ~AsmLine() {
    if (direct_ != nullptr)
      direct_->commit(p_);
    else
      write_through(stream_, start_, p_);
  }
  AsmLine(const AsmLine&) = delete;
  AsmLine& operator=(const AsmLine&) = delete;

  // The most bytes that a decimal int takes.
  static constexpr size_t int_size = 11;

  [[gnu::always_inline]] AsmLine& put(const char* t, size_t n) {
    copy_short(p_, t, n);
    p_ += n;
    return *this;
  }
  [[gnu::always_inline]] AsmLine& put(Text t) {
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
  [[gnu::always_inline]] static void copy_short(char* p, const char* t, size_t n) {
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
  // The two digits of every number from 0 to 99.
  static constexpr char digit_pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // The number of decimal digits of v.
  static int digit_count(unsigned v) {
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
  static char* put_decimal(char* p, int value) {
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
      *p++ = '-';
      magnitude = 0u - magnitude;
    }
    char* end = p + digit_count(magnitude);
    char* q = end;
    for (; magnitude >= 100; magnitude /= 100) {
      q -= 2;
      std::memcpy(q, digit_pairs + 2 * (magnitude % 100), 2);
    }
    if (magnitude >= 10)
      std::memcpy(q - 2, digit_pairs + 2 * magnitude, 2);
    else
      q[-1] = static_cast<char>('0' + magnitude);
    return end;
  }
  // Room for a line of `capacity` bytes that goes to a stream other than the active buffer's.
  static char* scratch(size_t capacity);
  static void write_through(std::ostream& s, const char* start, const char* end);

  std::ostream& stream_;
  AsmBuffer* direct_;
  char* start_;
  char* p_;
};

}  // namespace vorn::cgen
