#!/usr/bin/env bash
# Installs what is missing, builds the runner and plays the demo content headless.
# Extra arguments go to the runner, e.g. scripts/run.sh --seconds 60
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target colony
exec ./build/release/app/colony --content content "$@"
