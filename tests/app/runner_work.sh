# Sourced by the runner's test scripts (arguments: COLONY SOURCE_DIR): sets $colony and
# $src, makes a work folder $work (removed at exit) the current folder, and $failed to 0.
set -u
colony=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
