#!/usr/bin/env bash
# Builds and runs every benchmark program in bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DCOLONY_BENCH=ON >/dev/null
cmake --build --preset release -j "$(nproc)"
for b in build/release/bench/bench_*; do
  echo "== $b"; "$b" "$@"
done
