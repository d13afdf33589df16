#!/usr/bin/env bash
# The runner refuses bad arguments and content it cannot load: exit code 2 and one line on
# stderr, at once. Usage: runner_exit_codes.sh COLONY SOURCE_DIR
. "$(dirname "$0")/runner_work.sh"

expect_two() {  # name, then the runner's arguments
    local name=$1
    shift
    "$colony" "$@" >"$work/out" 2>"$work/err"
    local rc=$? lines
    lines=$(wc -l <"$work/err")
    if [ "$rc" -ne 2 ] || [ "$lines" -ne 1 ]; then
        echo "FAIL $name: exit $rc, $lines stderr lines:"
        cat "$work/err"
        failed=1
    else
        echo "ok   $name: $(cat "$work/err")"
    fi
}

for s in nan NaN inf -inf 1e999 -1 86401 abc "" 10x 0x10 " 5" "5 " +5 1e2 . 1.2.3; do
    expect_two "--seconds '$s'" --content "$src/content" --seconds "$s"
done

# A configuration cut in half.
cp -r "$src/content" "$work/cut"
cfg="$work/cut/Assets/Game/cfg/allCfgDb.json"
head -c $(($(wc -c <"$cfg") / 2)) "$cfg" >"$cfg.half" && mv "$cfg.half" "$cfg"
expect_two "half-cut configuration" --content "$work/cut" --seconds 30

# The channel configuration cut, deleted, or its whole folder gone: one line naming it.
expect_config() {  # name, content folder
    expect_two "$1" --content "$2" --seconds 30
    grep -q "cConfig.json" "$work/err" || { echo "FAIL $1: the line does not name the file"; failed=1; }
}
cp -r "$src/content" "$work/cfgcut"
ccfg="$work/cfgcut/Resources/cConfig.json"
head -c $(($(wc -c <"$ccfg") / 2)) "$ccfg" >"$ccfg.half" && mv "$ccfg.half" "$ccfg"
expect_config "half-cut channel configuration" "$work/cfgcut"
cp -r "$src/content" "$work/cfgnone"
rm "$work/cfgnone/Resources/cConfig.json"
expect_config "deleted channel configuration" "$work/cfgnone"
cp -r "$src/content" "$work/resnone"
rm -r "$work/resnone/Resources"
expect_config "no Resources folder" "$work/resnone"

# No boot scene.
cp -r "$src/content" "$work/noboot"
find "$work/noboot" -name 'boot.json' -delete
expect_two "missing boot scene" --content "$work/noboot" --seconds 5

exit $failed
