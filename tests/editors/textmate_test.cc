// The TextMate grammar of editors/vscode, checked by the engine VS Code uses (npm
// vscode-textmate and vscode-oniguruma, installed here from tests/editors/textmate's package.json
// and package-lock.json by `npm ci` when missing): on the examples and the parser's valid
// fixtures every word has the class the scanner gives it (tests/editors/textmate/
// check_grammar.js). Skipped without node and npm, and in the sanitizer build.
#include <gtest/gtest.h>

#include "tests/support/golden.h"

namespace vorn_test {
namespace {

// The folder of the npm packages, installed once per build tree; empty when they cannot be.
std::string installed_packages() {
  std::string dir = binary_dir() + "/tests/textmate_packages";
  if (file_exists(dir + "/node_modules/vscode-textmate/package.json")) return dir;
  emptied_folder(dir);
  for (const char* file : {"package.json", "package-lock.json"})
    write_file(dir + "/" + file, read_file(source_dir() + "/tests/editors/textmate/" + file));
  RunResult install = run_program(
      {"/usr/bin/env", "npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"}, dir);
  return install.status == 0 ? dir : std::string();
}

TEST(TextMateGrammar, ClassifiesWordsAsTheScannerDoes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the grammar is checked in the plain build";
#endif
  if (!command_available("node") || !command_available("npm"))
    GTEST_SKIP() << "node and npm are not installed";
  std::string packages = installed_packages();
  if (packages.empty()) GTEST_SKIP() << "npm ci could not install vscode-textmate";
  std::vector<std::string> argv = {
      "/usr/bin/env", "NODE_PATH=" + packages + "/node_modules", "node",
      source_dir() + "/tests/editors/textmate/check_grammar.js",
      source_dir() + "/editors/vscode/syntaxes/vorn.tmLanguage.json", program_path("lexer")};
  for (const char* folder : {"/examples", "/tests/parser/syntax", "/tests/parser/lines"})
    for (const std::string& name : folder_entries(source_dir() + folder))
      if (name.size() > 5 && name.substr(name.size() - 5) == ".vorn")
        argv.push_back(source_dir() + folder + "/" + name);
  RunResult run = run_program(argv, binary_dir());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vorn_test
