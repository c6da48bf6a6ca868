#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan+UBSan and runs each over its corpus.
#   tools/fuzz.sh            a short run per target (part of ./test.sh --sanitize)
#   tools/fuzz.sh 3600       a long run: that many seconds per target, by hand
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DDUVO_FUZZ=ON -DDUVO_SANITIZE=ON \
  -DDUVO_TESTS=OFF -DDUVO_BENCH=OFF >/dev/null
targets=$(cd tests/fuzz && ls Fuzz*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target $targets
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in $targets; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  echo "fuzzing $t for ${seconds}s"
  "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/" \
    "$work" tests/fuzz/corpus/"$t" 2>&1 | tail -n 12
  rm -rf "$work"
done
echo "fuzzing: every target ran clean"
