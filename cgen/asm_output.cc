// The generator's output path: see asm_output.h.
#include "cgen/asm_output.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <ios>
#include <vector>

namespace vorn::cgen {
namespace {

// The block of an AsmBuffer; large enough that the downstream buffer is called seldom.
constexpr size_t asm_block_size = 256 * 1024;

// The lines that go to other streams than the active buffer's are built here, one at a time,
// and the capacity of the line being built.
std::vector<char> line_scratch(256);
size_t scratch_capacity = 0;

}  // namespace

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

char* AsmLine::scratch(size_t capacity) {
  if (line_scratch.size() < capacity) line_scratch.resize(capacity);
  scratch_capacity = capacity;
  return line_scratch.data();
}

void AsmLine::write_through(std::ostream& s, const char* start, const char* end) {
  assert(static_cast<size_t>(end - start) <= scratch_capacity &&
         "a line longer than the capacity it was given");
  s.write(start, end - start);
}

}  // namespace vorn::cgen
