#!/usr/bin/env bash
# The runner's exit leaves nothing of the save record unwritten: after runs whose last
# changes fall within the record's one-second write gap, the record in the store file has
# the age (one more per change) the runner printed for the record in memory, and the next
# run starts from it. Usage: runner_saves_at_exit.sh COLONY SOURCE_DIR
. "$(dirname "$0")/runner_work.sh"
prefs="$work/build/run/persistent/prefs.json"

# The age of the record the runner printed, and the one in the store file.
printed_age() { sed -n 's/^save record: .*age \([0-9]*\))$/\1/p' "$work/out"; }
stored_age() { grep -o '__age__\\":\\"[0-9]*' "$prefs" 2>/dev/null | grep -o '[0-9]*$'; }

run() {  # name, then the runner's arguments
    local name=$1
    shift
    "$colony" --content "$src/content" --seed 1 "$@" >"$work/out" 2>"$work/err"
    local rc=$? printed stored
    printed=$(printed_age)
    stored=$(stored_age)
    if [ "$rc" -ne 0 ] || [ -z "$printed" ] || [ "$printed" != "$stored" ]; then
        echo "FAIL $name: exit $rc, age printed '${printed}', in the file '${stored}'"
        cat "$work/err"
        failed=1
    else
        echo "ok   $name: age $printed in the file"
    fi
}

# Both end with changes made in their last second (at 8 s and 12 s of a fresh start the
# record changed less than a second before the end).
run "fresh, 8 s" --fresh --seconds 8
run "the same record, 4 s more" --seconds 4
grep -q '(reused, age' "$work/out" || { echo "FAIL the second run did not reuse the record"; failed=1; }
run "fresh, 12 s" --fresh --seconds 12

exit $failed
