#!/usr/bin/env bash
# Builds DUVO from scratch and runs the whole suite headless through CTest.
#   ./test.sh             normal build in build-test/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (clang) in build-sanitize/
# Every option is set here, so a folder configured otherwise by hand is brought back to the suite's
# settings; under CI a warning fails the build.
set -euo pipefail
cd "$(dirname "$0")"

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

bash tools/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = true ] && werror=ON
common=(-DDUVO_TESTS=ON -DDUVO_FUZZ=OFF -DDUVO_WERROR="$werror")
if [ "$sanitize" = 1 ]; then
  build=build-sanitize
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DDUVO_SANITIZE=ON -DDUVO_BENCH=OFF \
    "${common[@]}"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build=build-test
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUVO_SANITIZE=OFF -DDUVO_BENCH=ON "${common[@]}"
fi
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"

# The sanitized run also fuzzes the parsers and decoders briefly over their committed corpus.
if [ "$sanitize" = 1 ]; then
  bash tools/fuzz.sh 15
fi
