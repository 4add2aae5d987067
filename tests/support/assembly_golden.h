// Golden files of generated assembly that hold what a program is about and refer to the blocks
// of the basic classes, which every program has and one shared golden holds.
//
// The assembly is cut into blocks. A block starts at a section directive ("\t.data", "\t.text")
// or at the definition of a label, except the branch labels inside a routine ("label{n}",
// "skip{n}"), and takes with it the line just above its label when that line is the label's
// "\t.globl" or the -1 word in front of a static object.
//
// The shared golden, tests/cgen/basic_classes.s, is the blocks of the basic classes in the
// assembly of the program whose only class is Main, in their order: the section heads, the tag
// words, the collector selection, heap_start, the boolean constants, the string constants of the
// basic classes' names, of "<basic class>" and of the empty string, the integer constants these
// blocks name, and the dispatch tables, prototype objects and initializers of Object, IO, Int,
// Bool and String.
//
// A program's golden is its assembly with each block that the shared golden holds (a constant is
// found by its value, any other block by its label) replaced by one line in its place:
//
//     #= LABEL FROM=TO ...
//
// that is, the block LABEL of the shared golden with every word FROM written TO. A word is a
// run of letters, digits and "_.$-". The pairs carry the numbers that move with the program:
// the numbers of the constants (they follow what the program interns) and the tags of Int, Bool
// and String (they move when a class inherits IO); a flag can change a word too (-g names other
// collector routines). A block that the shared golden does not hold, or that no such renaming
// turns the shared one into (lines added, or a word that changes in one place and not in
// another), is written out whole. A line stands for exactly one text (assembly_of_golden reads
// it back), so the golden still pins every byte of the output and the order of its blocks.
#pragma once

#include <string>

namespace vorn_test {

// The shared golden of the basic classes.
std::string basic_classes_path();

// The text of the shared golden: the blocks of the basic classes in only_main, the assembly of
// the program whose only class is Main.
std::string basic_class_blocks(const std::string& only_main);

// The text of the golden of a program's assembly (or of a part of it that is made of whole
// blocks) against `basic`, the text of the shared golden.
std::string assembly_golden(const std::string& assembly, const std::string& basic);

// The assembly that golden, written by assembly_golden against basic, stands for.
std::string assembly_of_golden(const std::string& golden, const std::string& basic);

// Expects the blocks of the basic classes in only_main to be the shared golden (update mode
// writes them there) and returns them, for assembly_golden.
std::string expect_basic_classes(const std::string& only_main);

}  // namespace vorn_test
