// The guide to the language, docs/language.md, cannot drift from the compiler: every example in
// it is compiled and run here, and what the guide says it prints is compared with what it does.
//
// An example is a fenced block ```vorn [FILE] (a whole program, saved as FILE, by default
// example.vorn) followed by the blocks that say what it does:
//   ```input                   the standard input of its run
//   ```output [status=N]       the standard output of `vornc --run FILE`
//   ```stderr [status=N]       the error stream of that run
//   ```compile-errors          what `vornc FILE` reports: the program does not compile
// A ```sh run block, right after the program or after the results of a run of it, holds the
// command line of a run, whose results follow it: settings of the environment (NAME=VALUE), then
// `vornc` with its options and FILE, separated by blanks. The status of a run is 0 unless a
// block says otherwise; a program that does not compile ends with status 1 and prints nothing on
// the standard output. Every run starts without the caller's VORN_HEAP_ settings. With
// VORN_UPDATE_GOLDEN=1 the blocks are rewritten from what the compiler does; read the diff
// before committing.
//
// The guide's tables of messages (a table whose first header is "Message") name each message
// in backquotes, {words in braces} standing for what varies; every one of them must be printed
// by some example.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// A fenced block of the guide: its info string's first word and the rest, its text, and the
// lines (counted from 0) of its opening and closing fences.
struct Block {
  std::string kind;
  std::string info;
  std::string text;
  size_t open;
  size_t close;
};

// One run of a program: a program with several ```sh run blocks makes an Example for each.
struct Example {
  const Block* program = nullptr;
  std::string file = "example.vorn";
  const Block* command = nullptr;     // its ```sh run block, if any
  std::vector<const Block*> results;  // the blocks after it: input, output, stderr, errors
};

std::string guide_path() { return source_dir() + "/docs/language.md"; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Block> fenced_blocks(const std::vector<std::string>& lines) {
  std::vector<Block> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("```", 0) != 0) continue;
    Block b;
    std::istringstream info(lines[i].substr(3));
    info >> b.kind;
    std::getline(info >> std::ws, b.info);
    b.open = i;
    for (++i; i < lines.size() && lines[i] != "```"; ++i) b.text += lines[i] + "\n";
    b.close = i;
    blocks.push_back(b);
  }
  return blocks;
}

bool is_result(const std::string& kind) {
  return kind == "input" || kind == "output" || kind == "stderr" || kind == "compile-errors";
}

bool is_run_command(const Block& b) { return b.kind == "sh" && b.info == "run"; }

// Gives the run of the last example the command b; a run that has one or has results already
// is followed by another run of its program.
void add_run_command(std::vector<Example>& examples, const Block& b) {
  const Example& last = examples.back();
  if (last.command != nullptr || !last.results.empty()) {
    Example next;
    next.program = last.program;
    next.file = last.file;
    examples.push_back(next);
  }
  examples.back().command = &b;
}

// The examples, each run of a program with the result blocks that follow it. Fails the test on a
// block of an unknown kind, a result or command without a program, or a run without a result.
std::vector<Example> examples_of(const std::vector<Block>& blocks) {
  std::vector<Example> examples;
  bool after_program = false;  // no other block since the last program
  for (const Block& b : blocks) {
    if (b.kind == "vorn") {
      examples.emplace_back();
      examples.back().program = &b;
      if (!b.info.empty()) examples.back().file = b.info;
      after_program = true;
    } else if (is_run_command(b)) {
      EXPECT_TRUE(after_program) << "a ```sh run block without a program, line " << b.open + 1;
      if (after_program) add_run_command(examples, b);
    } else if (is_result(b.kind)) {
      EXPECT_TRUE(after_program) << "a ```" << b.kind << " block without a program, line "
                                 << b.open + 1;
      if (after_program) examples.back().results.push_back(&b);
    } else {
      EXPECT_EQ("sh", b.kind) << "unknown block kind, line " << b.open + 1;
      after_program = false;
    }
  }
  for (const Example& e : examples)
    EXPECT_FALSE(e.results.empty()) << "an example without its result, line "
                                    << e.program->open + 1;
  return examples;
}

// The status that the blocks give with "status=N", or `otherwise`.
int expected_status(const Example& e, int otherwise) {
  for (const Block* b : e.results)
    if (b->info.rfind("status=", 0) == 0) return std::stoi(b->info.substr(7));
  return otherwise;
}

const Block* result_of(const Example& e, const std::string& kind) {
  for (const Block* b : e.results)
    if (b->kind == kind) return b;
  return nullptr;
}

std::string text_of(const Block* b) { return b == nullptr ? "" : b->text; }


// The command line of the example's run: the one of its ```sh run block, else `vornc FILE` when
// it is shown not to compile and `vornc --run FILE` otherwise; without VORN_HEAP_ settings but
// those of the block.
std::vector<std::string> command_of(const Example& e) {
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "VORN_HEAP_LIMIT", "-u",
                                   "VORN_HEAP_STATS"};
  if (e.command == nullptr) {
    argv.push_back(program_path("vornc"));
    if (result_of(e, "compile-errors") == nullptr) argv.push_back("--run");
    argv.push_back(e.file);
    return argv;
  }
  std::istringstream words(e.command->text);
  std::string word;
  while (words >> word && word.find('=') != std::string::npos) argv.push_back(word);
  EXPECT_EQ("vornc", word) << "the command at line " << e.command->open + 1;
  argv.push_back(program_path("vornc"));
  while (words >> word) argv.push_back(word);
  EXPECT_EQ(e.file, argv.back()) << "the command at line " << e.command->open + 1;
  return argv;
}

// Runs the example in a scratch folder with its input.
RunResult run_example(const Example& e) {
  char dir[] = "/tmp/vorn_guide_XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  std::string path = std::string(dir) + "/" + e.file;
  write_file(path, e.program->text);
  RunResult result = run_program(command_of(e), dir, text_of(result_of(e, "input")));
  std::remove(path.c_str());
  std::remove((std::string(dir) + "/" + e.file.substr(0, e.file.rfind('.')) + ".s").c_str());
  rmdir(dir);
  return result;
}

// Rewrites the result blocks of the examples in `lines` from their runs.
void update_guide(std::vector<std::string>& lines, const std::vector<Example>& examples,
                  const std::vector<RunResult>& runs) {
  for (size_t k = examples.size(); k-- > 0;) {
    const Example& e = examples[k];
    for (size_t r = e.results.size(); r-- > 0;) {
      const Block* b = e.results[r];
      std::string text = b->kind == "output" ? runs[k].out
                         : b->kind == "input" ? b->text
                                              : runs[k].err;
      std::vector<std::string> body = lines_of(text);
      lines.erase(lines.begin() + static_cast<long>(b->open) + 1,
                  lines.begin() + static_cast<long>(b->close));
      lines.insert(lines.begin() + static_cast<long>(b->open) + 1, body.begin(), body.end());
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  write_file(guide_path(), text);
}

TEST(Guide, EveryExampleDoesWhatTheGuideSays) {
  std::vector<std::string> lines = lines_of(read_file(guide_path()));
  std::vector<Block> blocks = fenced_blocks(lines);
  std::vector<Example> examples = examples_of(blocks);
  ASSERT_FALSE(examples.empty());
  bool engine = fast_engine_available();
  std::vector<RunResult> runs;
  for (const Example& e : examples) {
    const Block* first = e.command != nullptr ? e.command : e.program;
    SCOPED_TRACE("the example at line " + std::to_string(first->open + 1) + " of the guide");
    bool compiles = result_of(e, "compile-errors") == nullptr;
    RunResult run = compiles && !engine ? RunResult{} : run_example(e);
    runs.push_back(run);
    if (compiles && !engine) continue;  // runs need the engine
    EXPECT_EQ(expected_status(e, compiles ? 0 : 1), run.status);
    if (update_mode()) continue;
    EXPECT_EQ(text_of(result_of(e, "output")), run.out);
    EXPECT_EQ(text_of(result_of(e, compiles ? "stderr" : "compile-errors")), run.err);
  }
  if (update_mode() && engine) update_guide(lines, examples, runs);
}

// The messages of the guide's tables of messages.
std::vector<std::string> table_messages(const std::vector<std::string>& lines) {
  std::vector<std::string> messages;
  bool in_table = false;
  for (const std::string& line : lines) {
    if (line.rfind("| Message", 0) == 0) in_table = true;
    if (line.rfind("|", 0) != 0) in_table = false;
    if (in_table && line.rfind("| `", 0) == 0)
      messages.push_back(line.substr(3, line.find("` |") - 3));
  }
  return messages;
}

// The text of `message` between its {words}.
std::vector<std::string> pieces_of(const std::string& message) {
  std::vector<std::string> pieces;
  for (size_t i = 0;;) {
    size_t open = message.find('{', i);
    pieces.push_back(message.substr(i, open - i));
    if (open == std::string::npos) return pieces;
    i = message.find('}', open) + 1;
  }
}

// Whether `line` holds `message`, in which each {word} stands for one character or more. Each
// piece after the first is taken at its earliest place, which leaves the most room to the rest.
bool shows(const std::string& line, const std::string& message) {
  std::vector<std::string> pieces = pieces_of(message);
  for (size_t start = line.find(pieces[0]); start != std::string::npos;
       start = line.find(pieces[0], start + 1)) {
    size_t at = start + pieces[0].size();
    bool fits = true;
    for (size_t k = 1; k < pieces.size() && fits; ++k) {
      size_t found = pieces[k].empty() ? (at < line.size() ? line.size() : std::string::npos)
                                       : line.find(pieces[k], at + 1);
      fits = found != std::string::npos;
      at = found + pieces[k].size();
    }
    if (fits) return true;
  }
  return false;
}

TEST(Guide, EveryMessageOfItsTablesIsShownByAnExample) {
  std::vector<std::string> lines = lines_of(read_file(guide_path()));
  std::vector<Block> blocks = fenced_blocks(lines);
  std::vector<std::string> shown;
  for (const Block& b : blocks)
    if (b.kind == "output" || b.kind == "stderr" || b.kind == "compile-errors")
      for (const std::string& line : lines_of(b.text)) shown.push_back(line);
  std::vector<std::string> messages = table_messages(lines);
  EXPECT_GT(messages.size(), 30u);
  for (const std::string& message : messages) {
    bool found = false;
    for (const std::string& line : shown) found = found || shows(line, message);
    EXPECT_TRUE(found) << "no example shows `" << message << "`";
  }
}

}  // namespace
