#!/usr/bin/env bash
# The runner on a disk that takes no writes, and a record copy that is on the disk before
# anything else runs. Usage: runner_write_failures.sh COLONY SOURCE_DIR
. "$(dirname "$0")/runner_work.sh"

# A persistent folder that refuses writes, root's included: nothing can be created in it.
mkdir -p build/run
ln -s /proc/self/fdinfo build/run/persistent
"$colony" --content "$src/content" --seed 1 --fresh --seconds 30 >"$work/out" 2>"$work/err"
rc=$?
errors=$(grep -c '^error: ' "$work/err")
if [ "$rc" -ne 3 ]; then
    echo "FAIL refusing folder: exit $rc, not 3"
    failed=1
elif ! grep -q '^colony: the last write of the save record failed (.*); the disk holds no record, not age [0-9]*$' "$work/err"; then
    echo "FAIL refusing folder: no line on the failed last write"
    failed=1
elif ! grep -q '^save record: .* NOT WRITTEN: .*; the disk holds no record$' "$work/out"; then
    echo "FAIL refusing folder: the summary does not say the record was not written"
    failed=1
elif [ "$errors" -gt 10 ]; then
    echo "FAIL refusing folder: $errors error lines for 30 s of failing writes"
    failed=1
else
    echo "ok   refusing folder: exit 3, $errors error lines: $(tail -n 1 "$work/err")"
fi
cat "$work/err" | head -n 20
rm build/run/persistent

# A record given with --record is on the disk when the start stops at the pack: the next
# start without --record reuses it.
cp -r "$src/content" "$work/badpack"
echo '{"name": "broken", "children": [{"include": "Assets/Game/res/prefab/missing.prefab"}]}' \
    >"$work/badpack/Assets/Game/res/prefab/broken.prefab"
"$colony" --content "$work/badpack" --record "$src/content/Records/colony.json" --seconds 1 >"$work/out" 2>"$work/err"
rc=$?
"$colony" --content "$src/content" --seconds 30 >"$work/out2" 2>"$work/err2"
rc2=$?
if [ "$rc" -ne 2 ] || [ "$rc2" -ne 0 ] || ! grep -q '^save record: .*(reused, age' "$work/out2"; then
    echo "FAIL record copy: exits $rc and $rc2; $(grep '^save record' "$work/out2")"
    cat "$work/err" "$work/err2"
    failed=1
else
    echo "ok   record copy: $(cat "$work/err"); then $(grep '^save record' "$work/out2")"
fi

exit $failed
