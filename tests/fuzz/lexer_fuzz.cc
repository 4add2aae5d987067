// Fuzz target for the scanner: any bytes, cut into one to three files at any places and read
// in reads of any sizes, scan without a crash, a hang or a sanitizer report, and give the same
// tokens as the same files read in the largest reads, with the trace on (sent to /dev/null) or
// off; the whole text as one file gives its tokens the same places in both reads.
//
// Input layout: byte 0 picks the number of files, bytes 1 and 2 where the text is cut, byte 3
// the largest read and the seed of the random read sizes; the rest is the text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/scan_harness.h"

namespace {

constexpr size_t header_size = 4;

// Cuts text into `files` pieces at the places that `cut1` and `cut2` choose.
std::vector<std::string> cut_into_files(const std::string& text, int files, uint8_t cut1,
                                        uint8_t cut2) {
  size_t a = text.size() * cut1 / 256, b = text.size() * cut2 / 256;
  if (a > b) std::swap(a, b);
  if (files == 1) return {text};
  if (files == 2) return {text.substr(0, a), text.substr(a)};
  return {text.substr(0, a), text.substr(a, b - a), text.substr(b)};
}

// The listing of a scan with the trace on; the trace goes to /dev/null.
std::string traced_listing(const std::vector<std::string>& files) {
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  close(null);
  std::string listing = vorn_test::scan_texts(files, vorn_test::ReadCuts(), true);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return listing;
}

void fail(const char* what) {
  std::fprintf(stderr, "listings differ: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < header_size) return 0;
  std::string text(reinterpret_cast<const char*>(data) + header_size, size - header_size);
  std::vector<std::string> files = cut_into_files(text, 1 + data[0] % 3, data[1], data[2]);
  vorn_test::ReadCuts small_reads{1 + data[3] % 64, 1u + data[3]};
  std::string whole = vorn_test::scan_texts(files);
  if (whole != vorn_test::scan_texts(files, small_reads)) fail("small reads");
  if (vorn_test::scan_places(text) != vorn_test::scan_places(text, small_reads)) fail("places");
  if (data[3] % 4 == 0 && whole != traced_listing(files)) fail("trace on");
  return 0;
}
