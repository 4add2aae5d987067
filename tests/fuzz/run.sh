#!/usr/bin/env bash
# Builds the scanner's fuzz target with clang (libFuzzer + AddressSanitizer) in build-fuzz/ and
# runs it for the given number of seconds (default 600), in sessions of at most a minute that
# share one corpus, so that the string tables, which only grow, stay small. Prints the number
# of inputs run; stops at the first crash, hang or sanitizer report.
# Usage: tests/fuzz/run.sh [SECONDS] [CORPUS_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
total=${1:-600}
corpus=${2:-build-fuzz/corpus}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON \
  -DVORN_TESTS=ON >/dev/null
cmake --build build-fuzz --target lexer_fuzz -j2 >/dev/null

mkdir -p "$corpus"
cp -n tests/lexer/golden/*/*.vorn tests/lexer/trace/*.vorn "$corpus"/ 2>/dev/null || true
runs=0
left=$total
while [ "$left" -gt 0 ]; do
  session=$(( left < 60 ? left : 60 ))
  log=$(mktemp)
  if ! build-fuzz/tests/fuzz/lexer_fuzz "$corpus" -max_total_time="$session" -timeout=10 \
       -max_len=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
    cat "$log"
    echo "fuzzing stopped: see the artifact in build-fuzz/"
    exit 1
  fi
  n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  runs=$(( runs + n ))
  left=$(( left - session ))
  rm -f "$log"
done
echo "fuzzed for ${total} s: ${runs} inputs, no crash, hang or sanitizer report"
