#!/usr/bin/env bash
# Builds DUVO, installs it into portable/ (outside the build tree, so that DUVO.db beside the
# executable survives any rebuild) and starts it there.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUVO_TESTS=OFF -DDUVO_BENCH=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target DUVO
cmake --install build --prefix portable
exec ./portable/DUVO "$@"
