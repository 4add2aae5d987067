#!/usr/bin/env bash
# Runs a compiled Vorn program in SPIM with our runtime (runtime/runtime.s).
#
# Usage: runtime/run.sh PROGRAM.s [HEAP_LIMIT_BYTES]
#
# The runtime and the program are assembled as one file on a simulator without its own exception
# handler. The program's standard input and output are the run's own; SPIM's four banner lines
# are dropped. The exit status is the program's: 0 when Main.main returned, 1 after a runtime
# error. SPIM ends with status 0 and a message on its error stream when it cannot assemble the
# program, when the stack outgrows -lstack, or on a jump to a word that is not an instruction;
# such runs end with status 1 here. The SPIM options are those of `vornc --run`
# (compiler/spim.cc); this script serves the tests of hand-written assembly and the benchmarks.
set -uo pipefail
runtime_dir=$(cd "$(dirname "$0")" && pwd)
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat "$runtime_dir/runtime.s" "$program" > "$work/run.s"
spim -quiet -noexception -stext 16777216 -ldata 536870912 -lstack 16777216 -file "$work/run.s" "$@" \
  2>"$work/errors" | sed -u 1,4d
status=${PIPESTATUS[0]}
cat "$work/errors" >&2
if [ "$status" -eq 0 ] && [ -s "$work/errors" ]; then status=1; fi
exit "$status"
