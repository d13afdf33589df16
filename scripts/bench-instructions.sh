#!/usr/bin/env bash
# Instructions per frame of the frame benchmarks, counted by callgrind (for machines where
# the kernel gives no instruction counter to the benchmarks themselves). Each benchmark
# runs alone with a fixed number of timed frames (COLONY_BENCH_ITERATIONS) and only its
# timed frames counted (timedFrames); the runner row counts the whole `colony` process,
# start-up included, over its frames. Needs valgrind and the release build with benchmarks
# (bash scripts/bench.sh builds it).
#
#   scripts/bench-instructions.sh [-f FRAMES] [-s RUNNER_SECONDS] [-b BUILD_DIR] [BENCH_PROGRAM:BENCHMARK ...]
#
# Without benchmarks named, it counts the rows of the performance table: the colony frame,
# the runner's steady frames, the actors (steps and stack churn, 100 and 800) and the whole
# runner on the colony's record.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=300
seconds=60
build=build/release
while getopts "f:s:b:" opt; do
  case $opt in
    f) frames=$OPTARG ;;
    s) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
rows=("$@")
runner=no
if [ ${#rows[@]} -eq 0 ]; then
  rows=(colony_frame:BM_ColonyFrame100HelperAnts30Enemies
        runner_frame:BM_RunnerSteadyFrameColony runner_frame:BM_RunnerSteadyFrameNewPlayer
        actors:BM_ActorsStepsAndBars/100 actors:BM_ActorsStepsAndBars/800
        actors:BM_ActorsStepsWithStackChurn/100 actors:BM_ActorsStepsWithStackChurn/800)
  runner=yes
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The instructions a callgrind output file counted.
total() { sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$1" | head -n 1; }

printf '%-48s %14s\n' "benchmark" "instr/frame"
for row in "${rows[@]}"; do
  prog=$build/bench/bench_${row%%:*}
  name=${row#*:}
  [ -x "$prog" ] || { echo "no $prog (build the release preset with COLONY_BENCH=ON)" >&2; exit 2; }
  COLONY_BENCH_ITERATIONS=$frames COLONY_SOURCE_DIR=$PWD \
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" --collect-atstart=no \
      --toggle-collect='*timedFrames*' "$prog" --benchmark_filter="^${name}(/|\$)" >"$out/log" 2>&1 ||
    { cat "$out/log" >&2; exit 1; }
  grep -q "^${name}" "$out/log" || { echo "$row: no such benchmark" >&2; exit 2; }
  n=$(total "$out/cg")
  awk -v r="$row" -v n="$n" -v f="$frames" 'BEGIN { printf "%-48s %14.0f\n", r, n / f }'
done

if [ $runner = yes ]; then
  bin=$build/app/colony
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bin" --record content/Records/colony.json --seed 1 \
    --script bench/runner-colony.txt --seconds "$seconds" >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
  n=$(total "$out/cg")
  awk -v r="colony runner, whole process, ${seconds} s" -v n="$n" -v f="$((seconds * 60))" \
    'BEGIN { printf "%-48s %14.0f\n", r, n / f }'
fi
