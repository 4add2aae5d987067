#!/usr/bin/env bash
# Builds a fuzz target (default: the scanner's, lexer_fuzz; or parser_fuzz, semant_fuzz,
# lsp_fuzz) with clang (libFuzzer + AddressSanitizer) in build-fuzz/ and runs it for the given
# number of seconds (default 600), in sessions of at most a minute that share one corpus, so that
# the string tables and, for the parser, the trees, which are never freed, stay small. Prints the
# number of inputs run; stops at the first crash, hang or sanitizer report.
# Usage: tests/fuzz/run.sh [SECONDS] [CORPUS_DIR] [TARGET]
set -euo pipefail
cd "$(dirname "$0")/../.."
total=${1:-600}
target=${3:-lexer_fuzz}
corpus=${2:-build-fuzz/corpus-$target}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON \
  -DVORN_TESTS=ON >/dev/null
cmake --build build-fuzz --target "$target" -j2 >/dev/null

mkdir -p "$corpus"
cp -n tests/lexer/golden/*/*.vorn tests/lexer/trace/*.vorn "$corpus"/ 2>/dev/null || true
if [ "$target" = parser_fuzz ] || [ "$target" = semant_fuzz ]; then
  cp -n tests/parser/*/*.vorn examples/*.vorn "$corpus"/ 2>/dev/null || true
  if [ "$target" = semant_fuzz ]; then
    # Its seeds are whole programs behind the two header bytes that select the text form.
    for seed in tests/parser/*/*.vorn examples/*.vorn tests/semant/*/*.vorn \
                tests/semant/*/*/*.vorn; do
      { printf '\0\0'; cat "$seed"; } >"$corpus/seed-$(echo "$seed" | tr / _)"
    done
  fi
  # Tree nodes are never freed, by design: leak reports would only show that.
  export ASAN_OPTIONS=detect_leaks=0
fi
if [ "$target" = lsp_fuzz ]; then
  # Documents behind the byte that selects requests, each followed by a request of each kind;
  # and a framed message stream.
  for seed in examples/*.vorn tests/parser/errors/*.vorn; do
    { printf '\1'; cat "$seed"; printf '\0\0\3\4\1\5\10\2\2\2\3\14\6\4\5\7\5\0\0\6\0\0\7\2\101'; } \
      >"$corpus/seed-$(echo "$seed" | tr / _)"
  done
  body='{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///f/p.vorn","text":"class Main { main() : Int { 1 }; };"}}}'
  hover='{"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///f/p.vorn"},"position":{"line":0,"character":14}}}'
  printf '\0Content-Length: %d\r\n\r\n%sContent-Length: %d\r\n\r\n%s' "${#body}" "$body" \
    "${#hover}" "$hover" >"$corpus/seed-stream"
  export ASAN_OPTIONS=detect_leaks=0
fi
runs=0
analyzed=0
generated=0
left=$total
while [ "$left" -gt 0 ]; do
  session=$(( left < 60 ? left : 60 ))
  log=$(mktemp)
  if ! "build-fuzz/tests/fuzz/$target" "$corpus" -max_total_time="$session" -timeout=10 \
       -max_len=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
    cat "$log"
    echo "fuzzing stopped: see the artifact in build-fuzz/"
    exit 1
  fi
  n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  runs=$(( runs + n ))
  a=$(grep -o 'semant_fuzz: [0-9]* programs analyzed' "$log" | grep -o '[0-9][0-9]*' || echo 0)
  analyzed=$(( analyzed + a ))
  g=$(grep -o 'with errors, [0-9]* generated' "$log" | grep -o '[0-9][0-9]*' || echo 0)
  generated=$(( generated + g ))
  left=$(( left - session ))
  rm -f "$log"
done
if [ "$analyzed" -gt 0 ]; then
  echo "programs that reached the analyzer: ${analyzed}, generated (accepted): ${generated}"
fi
echo "fuzzed for ${total} s: ${runs} inputs, no crash, hang or sanitizer report"
