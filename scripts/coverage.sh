#!/usr/bin/env bash
# Line coverage of the demo scripts: builds the runner of the "coverage" preset (gcc
# --coverage, no optimisation, no developer tools), plays every script of content/scripts
# the way the runner line of its header says ("#   colony --record ... --seed 1 --script
# ..."), and prints the lines reached per folder with gcovr. Not part of CI.
#   scripts/coverage.sh            all scripts
#   scripts/coverage.sh NAME.txt   only these scripts
# The per-file report is left in build/coverage/coverage.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh gcovr
cmake --preset coverage >/dev/null
cmake --build --preset coverage -j "${COVERAGE_JOBS:-$(nproc)}" --target colony
build=build/coverage
runner=$build/app/colony
find "$build" -name '*.gcda' -delete

scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then
  for f in content/scripts/*.txt; do scripts+=("$(basename "$f")"); done
fi
failed=0
for name in "${scripts[@]}"; do
  file=content/scripts/$name
  line=$(grep -m1 '^#   colony ' "$file" || true)
  if [ -z "$line" ]; then
    echo "coverage: $name has no runner line in its header" >&2
    failed=1
    continue
  fi
  read -r -a args <<<"${line#'#   colony '}"
  echo "== $name: colony ${args[*]}"
  if ! "$runner" --content content "${args[@]}" >"$build/$name.log" 2>&1; then
    echo "coverage: $name failed, see $build/$name.log" >&2
    failed=1
  fi
done

# Debian's gcovr 5.2 stops on an inline function that two translation units place on
# different lines; later versions take --merge-mode-functions for it. Only function
# counts merge differently this way, and the figures below are lines.
gcovr() {
  "$(sed -n '1s/^#!//p' "$(type -P gcovr)")" -c 'import sys, gcovr.merging as m
m.DEFAULT_MERGE_OPTIONS.ignore_function_lineno = True
from gcovr.__main__ import main
sys.argv[0] = "gcovr"
sys.exit(main())' "$@"
}
gcovr -r . --object-directory "$build" --filter 'game/' --filter 'framework/' --filter 'platform/' \
  --filter 'sdk/' --filter 'app/' --json-summary "$build/coverage.json" --txt "$build/coverage.txt" >/dev/null
python3 - "$build/coverage.json" <<'EOF'
import json, sys
files = json.load(open(sys.argv[1]))["files"]
folders = {}
for f in files:
    parts = f["filename"].split("/")
    key = "/".join(parts[:2]) if parts[0] == "game" and len(parts) > 2 else parts[0]
    total, covered = folders.get(key, (0, 0))
    folders[key] = (total + f["line_total"], covered + f["line_covered"])
print(f"{'folder':<16}{'lines':>8}{'reached':>9}{'':>3}")
for key in sorted(folders):
    total, covered = folders[key]
    print(f"{key:<16}{total:>8}{covered:>9}{100.0 * covered / max(total, 1):>6.1f} %")
EOF
exit $failed
