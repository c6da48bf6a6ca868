#!/usr/bin/env bash
# Builds DUVO, installs it into portable/ (outside the build tree, so that DUVO.db beside the
# executable survives any rebuild) and starts it there.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
# Its own build folder: the suite's folder (./test.sh) keeps its tests whatever was run before.
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUVO_TESTS=OFF -DDUVO_BENCH=OFF -DDUVO_SANITIZE=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)" --target DUVO
cmake --install build-run --prefix portable
exec ./portable/DUVO "$@"
