// The vornc compile driver: the command line, reading the sources, and the --parse mode.
#include "compiler/compile.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "compiler/output_file.h"
#include "driver/handle_flags.h"
#include "lexer/vorn-lex.h"
#include "parser/parser.h"
#include "semant/explain.h"
#include "tree/source_places.h"
#include "vorn_version.h"

namespace vorn::compiler {

using parser::Diagnostic;
using parser::oversized_constants;
using parser::ProgramParser;
using parser::report;

namespace {

// Printed after every command-line complaint (on the error stream, by bad_command_line) and, with
// help_text, for -h or --help (on the standard output).
const char synopsis[] =
    "usage: vornc [-g] [-t] [-T] [-O] [-o OUT] [--spim] [--no-gc] [--no-debug-info]\n"
    "             [--debug-input FILE] [--parse | --semant | --run | --exe | --debug | -S]\n"
    "             FILE...\n";

// The complaint about a second mode option.
const char modes_exclude[] =
    "choose at most one of --parse, --semant, --run, --exe, --debug and -S";

const char help_text[] =
    "Compiles the Vorn program made of the FILEs, in order, to MIPS assembly.\n"
    "\n"
    "  -o OUT      write the assembly to OUT (- for the standard output);\n"
    "              by default the first FILE with the extension .s\n"
    "  -g          collect garbage (--run and --exe do so unless --no-gc is given)\n"
    "  -t          run the collector at every allocation (without the collector: call\n"
    "              the heap manager, which only grows the heap, at every allocation)\n"
    "  -T          check every object the collector is given\n"
    "  -O          optimize the programs that --run and --exe build (the assembly\n"
    "              written without a mode option is the same with or without it)\n"
    "  -S          write the assembly of the program as --run and --exe build it\n"
    "              (optimized with -O) to OUT, without the runtime\n"
    "  --parse     print the syntax tree\n"
    "  --semant    analyze, and print the syntax tree with its types\n"
    "  --run       compile, then run the program under qemu-mipsel, as a MIPS Linux\n"
    "              executable (needs the Debian packages qemu-user and\n"
    "              binutils-mipsel-linux-gnu)\n"
    "  --spim      with --run: run the program in the SPIM simulator instead (needs the\n"
    "              Debian package spim; much slower)\n"
    "  --exe       write the program as a static MIPS Linux executable to OUT (by default\n"
    "              the first FILE without its extension); run it with qemu-mipsel OUT\n"
    "  --no-gc     with --run or --exe: no collector, the heap only grows (memory no\n"
    "              longer reachable is not reclaimed)\n"
    "  --debug     compile, then debug the program in gdb-multiarch, stopped at the\n"
    "              start of Main.main (needs the Debian package gdb-multiarch too)\n"
    "  --debug-input FILE\n"
    "              with --debug: the program's standard input (by default empty)\n"
    "  --no-debug-info\n"
    "              with --run or --exe: leave out the debugging information that gdb\n"
    "              reads (the code is the same)\n"
    "  -h, --help  print this text\n"
    "  --version   print the name, the version and the commit vornc was built from\n"
    "\n"
    "Environment:\n"
    "  VORN_RUNTIME     for --run and --exe: the folder of the runtime's files\n"
    "                   (runtime.s, spim.s, linux.s); default: share/vorn beside an\n"
    "                   installed vornc's bin/, else the source tree's runtime/\n"
    "  VORN_HEAP_LIMIT  read by a running program: the most bytes its heap may take,\n"
    "                   from 1 to 268435456 (the default)\n"
    "  VORN_HEAP_STATS  read by a running program: when set and not 0, the heap's size,\n"
    "                   the bytes allocated and the number of collections are written\n"
    "                   to the error stream at the end\n";

// Option codes of the long options without a short form.
enum LongOption {
  // Codes start at 256 so that none can equal a short option's character, ':' or '?', which
  // getopt_long also returns; rejected_option relies on every code below 256 being a short option.
  parse_option = 256,
  semant_option,
  run_option,
  exe_option,
  spim_option,
  no_gc_option,
  version_option,
  debug_option,
  debug_input_option,
  no_debug_info_option
};

// The last field of each entry is what getopt_long returns for it: "help" returns 'h', so it
// shares the short option's case in take_option. The all-null entry ends the table, as getopt_long
// requires.
const option long_options[] = {
    {"parse", no_argument, nullptr, parse_option},
    {"semant", no_argument, nullptr, semant_option},
    {"run", no_argument, nullptr, run_option},
    {"exe", no_argument, nullptr, exe_option},
    {"spim", no_argument, nullptr, spim_option},
    {"no-gc", no_argument, nullptr, no_gc_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version_option},
    {"debug", no_argument, nullptr, debug_option},
    {"debug-input", required_argument, nullptr, debug_input_option},
    {"no-debug-info", no_argument, nullptr, no_debug_info_option},
    {nullptr, 0, nullptr, 0},
};

// Writes "vornc: {message}" and the synopsis to the error stream; returns the status 1.
int bad_command_line(const std::string& message) {
  std::cerr << "vornc: " << message << '\n' << synopsis;
  return 1;
}

// The option that getopt_long rejected, as the user wrote it.
std::string rejected_option(char** argv) {
  // An unknown short option leaves its character in optopt, so -x gives "-x". For an unknown long
  // option optopt is 0, and for a long option given an argument it does not take, optopt is its
  // code of 256 or more; both cases fall back to the word as written, argv[optind - 1], such as
  // "--frob".
  if (optopt > 0 && optopt < 256) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

// Records a mode option; false when another mode was already chosen.
bool choose_mode(CompileOptions& options, CompileMode mode, bool& mode_chosen) {
  // Repeating the same mode passes: "--run --run" is accepted, while "--run --exe" fails because
  // the second differs from the recorded one.
  if (mode_chosen && options.mode != mode) return false;
  options.mode = mode;
  mode_chosen = true;
  return true;
}

// Acts on one result of getopt_long. Returns -1 to go on, otherwise the exit status.
int take_option(int option, char** argv, CompileOptions& options, bool& mode_chosen) {
  switch (option) {
    // These flags set the code generator's globals at once; choose_memory_manager may still set
    // cgen_Memmgr later.
    case 'g': cgen_Memmgr = 1; return -1;
    case 't': cgen_Memmgr_Test = 1; return -1;
    case 'T': cgen_Memmgr_Debug = 1; return -1;
    case 'O': cgen_optimize = 1; return -1;
    case 'S':
      if (choose_mode(options, CompileMode::shown, mode_chosen)) return -1;
      return bad_command_line(modes_exclude);
    // A later -o replaces an earlier one; the global out_filename gets the same name as
    // options.out_file.
    case 'o':
      options.out_file = optarg;
      out_filename = optarg;
      return -1;
    case 'h':
      std::cout << synopsis << help_text;
      return 0;
    case spim_option: options.spim = true; return -1;
    case no_gc_option: options.no_gc = true; return -1;
    case no_debug_info_option: options.no_debug_info = true; return -1;
    case debug_input_option: options.debug_input = optarg; return -1;
    case version_option:
      std::cout << "vornc " << VORN_VERSION;
      if (*VORN_COMMIT != 0) std::cout << " (commit " << VORN_COMMIT << ")";
      std::cout << '\n';
      return 0;
    // The leading ':' of the option string makes getopt_long return ':' for a missing argument.
    // Only -o and --debug-input take one, so anything other than debug_input_option here is -o.
    case ':':
      if (optopt == debug_input_option)
        return bad_command_line("option --debug-input needs a file name");
      return bad_command_line("option -o needs a file name");
    case '?': return bad_command_line("bad option '" + rejected_option(argv) + "'");
    default: break;
  }
  // Only the parse, semant, run, exe and debug codes get past the switch, so the last branch
  // stands for --run.
  CompileMode mode = option == parse_option    ? CompileMode::parse
                     : option == semant_option ? CompileMode::semant
                     : option == exe_option    ? CompileMode::exe
                     : option == debug_option  ? CompileMode::debug
                                               : CompileMode::run;
  if (choose_mode(options, mode, mode_chosen)) return -1;
  return bad_command_line(modes_exclude);
}

// Whether the mode builds a program to run: --run, --exe, --debug, and -S, which shows it.
bool builds_a_program(const CompileOptions& options) {
  // -S counts because it writes the program as --run builds it, so it gets the same memory
  // manager.
  return options.mode == CompileMode::run || options.mode == CompileMode::exe ||
         options.mode == CompileMode::debug || options.mode == CompileMode::shown;
}

// Selects the memory manager once the options are read: a program that --run or --exe builds
// collects garbage unless --no-gc says otherwise; the assembly mode keeps -g as it was given.
// Returns -1 to go on, otherwise the exit status: 1 after a message for a --no-gc that means
// nothing (no program is built) or contradicts -g.
int choose_memory_manager(const CompileOptions& options) {
  // Example: "--run" without -g sets cgen_Memmgr to 1; plain assembly mode without -g leaves it 0.
  if (!options.no_gc) {
    if (builds_a_program(options)) cgen_Memmgr = 1;
    return -1;
  }
  // All options are read before this runs, so "--no-gc -g --run" fails here just as "-g --no-gc
  // --run" does.
  if (!builds_a_program(options)) return bad_command_line("--no-gc goes with --run and --exe");
  if (cgen_Memmgr) return bad_command_line("-g and --no-gc exclude each other");
  return -1;
}

// Whether the opened file is a directory, which reads as nothing.
bool is_directory(FILE* file) {
  struct stat info;
  // Opening a directory for reading can succeed; this lets parse_sources report it with EISDIR
  // instead of handing the parser a stream that reads nothing.
  return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int read_command_line(int argc, char** argv, CompileOptions& options) {
  optind = 0;  // a fresh scan, also when called more than once
  // Keeps getopt_long from printing its own messages, so bad_command_line writes the only one.
  opterr = 0;
  bool mode_chosen = false;
  int option;
  // GNU getopt_long moves the file names behind the options by default, so files and options may
  // be mixed; optind then points at the first file.
  while ((option = getopt_long(argc, argv, ":gtTOSo:h", long_options, nullptr)) != -1) {
    int status = take_option(option, argv, options, mode_chosen);
    if (status >= 0) return status;
  }
  for (int i = optind; i < argc; ++i) options.files.push_back(argv[i]);
  if (options.files.empty()) return bad_command_line("no input files");
  // These checks run only after every option is read, so the order of the options on the command
  // line does not matter.
  if (options.spim && options.mode != CompileMode::run)
    return bad_command_line("--spim goes with --run");
  if (!options.debug_input.empty() && options.mode != CompileMode::debug)
    return bad_command_line("--debug-input goes with --debug");
  if (options.no_debug_info && options.mode != CompileMode::run &&
      options.mode != CompileMode::exe)
    return bad_command_line("--no-debug-info goes with --run and --exe");
  int status = choose_memory_manager(options);
  if (status >= 0) return status;
  // Example: with "src/a.vorn" as the first file, --exe writes "src/a" and the other modes write
  // "src/a.s".
  if (options.out_file.empty())
    options.out_file = options.mode == CompileMode::exe ? default_executable(options.files.front())
                                                        : default_out_file(options.files.front());
  return -1;
}

std::string default_executable(const std::string& file) {
  // Traces: "a.b.vorn" gives "a.b"; "dir.d/prog" keeps its whole name, since its last '.' (at 3)
  // stands before its name (at 6); ".hidden" keeps its whole name, since its '.' starts the name.
  size_t name = file.rfind('/');
  name = name == std::string::npos ? 0 : name + 1;
  size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot <= name) return file;
  return file.substr(0, dot);
}

std::string default_out_file(const std::string& file) { return default_executable(file) + ".s"; }

Program parse_sources(const std::vector<std::string>& files, std::ostream& errors,
                      vorn::tree::SourcePlaces* places) {
  ProgramParser parser(places);
  int error_count = 0;
  for (const std::string& file : files) {
    // fin is the global stream the lexer reads; the one parser collects every file into one
    // program.
    fin = std::fopen(file.c_str(), "r");
    if (fin == nullptr || is_directory(fin)) {
      // errno is read before anything else can change it; a directory opened without error is
      // given EISDIR.
      int reason = fin == nullptr ? errno : EISDIR;
      errors << "vornc: cannot open " << file << ": " << std::strerror(reason) << '\n';
      ++error_count;
    } else {
      error_count += parser.parse_file(file.c_str(), errors);
    }
    // A directory was opened and is closed here too; fin is reset so no later code sees a closed
    // stream.
    if (fin != nullptr) std::fclose(fin);
    fin = nullptr;
  }
  // A file that cannot be opened does not stop the loop, so the errors of every file are reported
  // before nullptr is returned.
  return error_count == 0 ? parser.program() : nullptr;
}

bool int_constants_fit(std::ostream& errors) {
  // Every oversized constant is reported before the result is given, not just the first.
  for (const Diagnostic& d : oversized_constants()) report(errors, d);
  return oversized_constants().empty();
}

int write_output(const std::string& out, const std::function<void(std::ostream&)>& write) {
  OutputFile file;
  if (!file.open(out)) return 1;
  // The whole output is written before commit; the exit status depends only on open and commit.
  write(file.stream());
  return file.commit() ? 0 : 1;
}

int parse_mode(Program program, const CompileOptions&) {
  // The dump always goes to the standard output: options.out_file is not used.
  return write_output("-", [program](std::ostream& s) { program->dump(s, 0); });
}

namespace {

int run_chosen_mode(Program program, const CompileOptions& options) {
  switch (options.mode) {
    case CompileMode::parse: return parse_mode(program, options);
    case CompileMode::semant: return semant_mode(program, options);
    case CompileMode::run: return run_mode(program, options);
    case CompileMode::exe: return exe_mode(program, options);
    case CompileMode::debug: return debug_mode(program, options);
    case CompileMode::shown: return shown_mode(program, options);
    // No mode option leaves CompileMode::assembly, which this default case handles.
    default: return assembly_mode(program, options);
  }
}

// Parses the sources and runs the chosen mode with the analyzer's reports explained: the parser
// records where the nodes stand, and each report is followed by its source line and notes.
int run_explained(const CompileOptions& options) {
  vorn::tree::SourcePlaces places;
  Program program = parse_sources(options.files, std::cerr, &places);
  if (program == nullptr) return 1;
  vorn::semant::ExplanationPrinter explanations(std::cerr);
  // The explanations and places are locals of this function, so they are unregistered with nullptr
  // before it returns.
  vorn::semant::explain_reports_to(&explanations, &places);
  int status = run_chosen_mode(program, options);
  vorn::semant::explain_reports_to(nullptr, nullptr);
  return status;
}

int compile_command_line(int argc, char** argv) {
  // Turns off the flex scanner's debug tracing.
  yy_flex_debug = 0;
  CompileOptions options;
  int status = read_command_line(argc, argv, options);
  // A status of 0 (after the help or version text) becomes 1 when flush_standard_output reports a
  // failure, so a text that was not written does not end in success.
  if (status >= 0) return status == 0 && !flush_standard_output() ? 1 : status;
  // Only the modes that write a file check that the output would not overwrite one of the sources,
  // such as "vornc -o a.vorn a.vorn"; this happens before any source is parsed.
  bool writes_out = options.mode == CompileMode::assembly || options.mode == CompileMode::exe ||
                    options.mode == CompileMode::shown;
  if (writes_out && !output_is_not_an_input(options.out_file, options.files))
    return 1;
  // The commands students run show the analyzer's reports with their source lines and notes.
  if (builds_a_program(options)) return run_explained(options);
  // The other modes parse without recording places, so their reports come without source lines and
  // notes.
  Program program = parse_sources(options.files, std::cerr);
  return program == nullptr ? 1 : run_chosen_mode(program, options);
}

}  // namespace

// Running out of memory unwinds to here, where the output file, not yet committed, is removed.
int vornc_main(int argc, char** argv) {
  try {
    return compile_command_line(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "vornc: out of memory\n";
    return 1;
  }
}

}  // namespace vorn::compiler
