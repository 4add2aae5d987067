// How the server finds the program a document belongs to. The .vorn files of the document's
// folder form one program when, together, they define exactly one class Main and no class name
// twice: a program split over files resolves across them. Otherwise (a folder of exercises, each
// with its own Main, or files that clash) the document is a program of its own. The text an
// editor has open wins over the file on disk.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vorn::lsp {

struct Source {
  std::string path;
  std::string text;
};

// The bytes of the file at `path` on disk; empty when it cannot be read.
std::string file_text(const std::string& path);

// The names of the classes that `text` defines: each name after the keyword 'class', outside
// comments and strings.
std::vector<std::string> defined_classes(const std::string& text);

// The files of the program of the document at `path`, its own first, each with its text: from
// `open` (path to text) when the editor has it open, else read from disk. A folder of more than
// `max_files` .vorn files counts the document alone.
std::vector<Source> program_of(const std::string& path,
                               const std::map<std::string, std::string>& open,
                               size_t max_files = 200);

}  // namespace vorn::lsp
