#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test: each test in
# its own process (ctest), then each test program once as one process with its tests in a
# shuffled order, so that state one test leaves behind for another fails the run.
# COLONY_SHUFFLE_SEED picks the order (default 1; the seed is printed, so a failing order
# can be replayed with --gtest_shuffle --gtest_random_seed=N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset=test
[ "${CI:-}" = "true" ] && preset=ci
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"

seed="${COLONY_SHUFFLE_SEED:-1}"
echo "shuffled runs, one process per test program, --gtest_random_seed=$seed"
export COLONY_SOURCE_DIR="$PWD"
pids=()
logs=()
for prog in build/"$preset"/tests/test_*; do
  [ -x "$prog" ] || continue
  log="build/$preset/shuffled-$(basename "$prog").log"
  "$prog" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1 &
  pids+=($!)
  logs+=("$log")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "passed: ${logs[$i]}"
  else
    echo "FAILED: ${logs[$i]} (seed $seed)"
    tail -n 60 "${logs[$i]}"
    failed=1
  fi
done
exit "$failed"
