// Program finding: the class names of each file of a folder, found by a small scan.
#include "lsp/program_finder.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace vorn::lsp {

namespace {

// A word is made of letters, digits and '_'.
bool is_word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The offset after the comment or string that starts at `i`, or `i` when none starts there.
size_t skip_comment_or_string(const std::string& t, size_t i) {
  // A line comment stops before the newline, and the newline is then scanned as an ordinary byte.
  if (t.compare(i, 2, "--") == 0) {
    size_t end = t.find('\n', i);
    return end == std::string::npos ? t.size() : end;
  }
  // Comments nest by depth: "(* a (* b *) c *)" goes to depths 1, 2, 1, 0 and returns after the
  // last "*)". An unclosed comment runs to the end of the text.
  if (t.compare(i, 2, "(*") == 0) {
    int depth = 0;
    while (i < t.size()) {
      if (t.compare(i, 2, "(*") == 0)
        ++depth, i += 2;
      else if (t.compare(i, 2, "*)") == 0 && --depth == 0)
        return i + 2;
      else if (t.compare(i, 2, "*)") == 0)
        i += 2;
      else
        ++i;
    }
    return t.size();
  }
  // A string ends at a quote or a newline, and a backslash skips the byte after it. The min keeps
  // an unterminated string at the end of the text from returning past it.
  if (t[i] != '"') return i;
  for (++i; i < t.size() && t[i] != '"' && t[i] != '\n'; ++i)
    if (t[i] == '\\') ++i;
  return std::min(i + 1, t.size());
}

// The keyword match ignores case, so "Class" and "CLASS" also count.
bool is_class_keyword(const std::string& word) {
  if (word.size() != 5) return false;
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "class";
}

// A path without a slash lies in ".".
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The name must be longer than 5 bytes, so ".vorn" alone is not a program file.
bool is_vorn_file(const std::string& name) {
  return name.size() > 5 && name.compare(name.size() - 5, 5, ".vorn") == 0;
}

// The .vorn files of `folder` on disk and open in the editor, sorted; empty past `max_files`.
std::vector<std::string> folder_files(const std::string& folder,
                                      const std::map<std::string, std::string>& open,
                                      size_t max_files) {
  // The set removes duplicates and sorts the files; the scan stops as soon as the limit is passed,
  // so a huge folder is not read to its end.
  std::set<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (is_vorn_file(entry->d_name)) files.insert(folder + "/" + entry->d_name);
      if (files.size() > max_files) break;
    }
    closedir(dir);
  }
  // Open documents in the same folder count even when they are not yet on disk.
  for (const auto& [path, text] : open)
    if (folder_of(path) == folder && is_vorn_file(path)) files.insert(path);
  if (files.size() > max_files) return {};
  return std::vector<std::string>(files.begin(), files.end());
}

// Whether the sources together define one Main and no class twice.
bool form_one_program(const std::vector<Source>& sources) {
  // A name defined twice fails at once; otherwise the program needs exactly one Main.
  std::set<std::string> names;
  int mains = 0;
  for (const Source& s : sources)
    for (const std::string& name : defined_classes(s.text)) {
      if (!names.insert(name).second) return false;
      if (name == "Main") ++mains;
    }
  return mains == 1;
}

}  // namespace

// A word is taken when the word before it is a class keyword and it starts with an uppercase
// letter: "class Main inherits IO" gives only Main. Every word resets after_class, but the
// comments and strings skipped in between do not.
std::vector<std::string> defined_classes(const std::string& t) {
  std::vector<std::string> names;
  bool after_class = false;
  for (size_t i = 0; i < t.size();) {
    size_t skipped = skip_comment_or_string(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (!is_word_byte(t[i])) {
      i += 1;
      continue;
    }
    size_t end = i;
    while (end < t.size() && is_word_byte(t[end])) ++end;
    std::string word = t.substr(i, end - i);
    if (after_class && std::isupper(static_cast<unsigned char>(word[0]))) names.push_back(word);
    after_class = is_class_keyword(word);
    i = end;
  }
  return names;
}

std::vector<Source> program_of(const std::string& path,
                               const std::map<std::string, std::string>& open, size_t max_files) {
  // The text open in the editor is used before the file on disk.
  auto text_of = [&open](const std::string& p) {
    auto found = open.find(p);
    return found != open.end() ? found->second : file_text(p);
  };
  std::vector<Source> alone{Source{path, text_of(path)}};
  std::vector<Source> together = alone;
  for (const std::string& file : folder_files(folder_of(path), open, max_files))
    if (file != path) together.push_back(Source{file, text_of(file)});
  // The document stays first. It falls back to a program of its own when the folder adds no file
  // (also when folder_files returned nothing because of the limit) or when the files clash.
  if (together.size() > 1 && form_one_program(together)) return together;
  return alone;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vorn::lsp
