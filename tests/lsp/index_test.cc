// The index's compact form, the bytes an analysis child sends to the server: it gives back the
// index it was made from, and no cut of it reads as an index.
#include <gtest/gtest.h>

#include "lsp/analysis.h"
#include "lsp/index.h"

namespace {

using namespace vorn::lsp;

const char* const program =
    "class Main inherits IO {\n"
    "  n : Int <- 5;\n"
    "  main() : Object { let s : String <- \"h\\303\\251\" in out_string(s.concat(n)) };\n"
    "};\n";

Index analyzed() { return analyze_here({Source{"/work/p.vorn", program}}); }

TEST(IndexForm, GivesBackTheIndexItWasMadeFrom) {
  Index index = analyzed();
  ASSERT_TRUE(index.parsed);
  ASSERT_FALSE(index.problems.empty());  // concat(n): an Int where a String goes
  Index back;
  ASSERT_TRUE(read_index(write_index(index), back));
  EXPECT_EQ(write_index(index), write_index(back));
  EXPECT_EQ(index.files, back.files);
  ASSERT_EQ(index.decls.size(), back.decls.size());
  EXPECT_EQ(signature_of(index.decls.back()), signature_of(back.decls.back()));
  ASSERT_EQ(index.typed.size(), back.typed.size());
  EXPECT_EQ(index.typed.back().type, back.typed.back().type);
  EXPECT_EQ(index.problems.front().message, back.problems.front().message);
  EXPECT_EQ(index.problems.front().span.end_byte, back.problems.front().span.end_byte);
}

TEST(IndexForm, RefusesEveryCutAndTrailingBytes) {
  std::string bytes = write_index(analyzed());
  Index back;
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(read_index(bytes.substr(0, length), back)) << "cut at " << length;
  EXPECT_FALSE(read_index(bytes + '\0', back));
  EXPECT_FALSE(read_index(std::string(12, '\xff'), back));  // a number of more than 64 bits
  EXPECT_TRUE(back.decls.empty());
}

}  // namespace
