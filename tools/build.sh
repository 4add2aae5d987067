#!/usr/bin/env bash
# Builds what a user needs (vornc, lexer; no test framework) in build/, after installing what a
# build and a run need when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/prerequisites.sh
install_missing

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TESTS=OFF
cmake --build build -j"$(nproc)"
