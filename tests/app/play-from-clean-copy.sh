#!/usr/bin/env bash
# A new player's first run: a copy of only the files git keeps (what a clone holds), built by ./play
# in a build folder of its own, must play. This catches anything the game reads at run time that only
# a target other than the game's makes, and build chatter on ./play's output.
# Usage: play-from-clean-copy.sh SOURCE_TREE WORK_FOLDER
set -uo pipefail
source_tree=$1
work=$2
copy=$work/sources

fail() {
  echo "FAILED: $1" >&2
  [ $# -gt 1 ] && printf '%s\n' "$2" >&2
  echo "(the copy and its build stay in $work)" >&2
  exit 1
}

if ! git -C "$source_tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "$source_tree is not a git checkout; skipped"
  exit 77
fi

copy_kept_files() {
  rm -rf "$work" && mkdir -p "$copy" || exit 1
  # The files git tracks (a new file counts once it is added), as they stand in the working tree.
  (cd "$source_tree" && git ls-files -z --cached |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf -) | tar -xf - -C "$copy" || fail "copying the sources"
}

copy_kept_files
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-8}
data=$work/data

first=$("$copy/play" --headless --frames 60 --data "$data" 2>&1) || fail "./play --headless --frames 60 exited $?" "$first"
lines=$(printf '%s\n' "$first" | wc -l)
[ "$lines" -eq 1 ] && [[ $first == Building\ Grombolt* ]] ||
  fail "the first ./play should print one progress line, it printed:" "$first"

again=$("$copy/play" --headless --frames 60 --data "$data" 2>&1) || fail "the second ./play exited $?" "$again"
[ -z "$again" ] || fail "./play on a built tree should print nothing, it printed:" "$again"

# Without the built sounds the error lists each folder it looked in once.
rm -rf "$copy/build/sounds"
missing=$("$copy/build/src/grombolt" --headless --frames 1 --data "$data" 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "without the built sounds the game should exit 2, it exited $status" "$missing"
[ "$(grep -Fo "$copy/content/sounds" <<<"$missing" | wc -l)" -eq 1 ] && [[ $missing == *"$copy/build/sounds"* ]] ||
  fail "the error should name the built and the content sound folders once each:" "$missing"

rm -rf "$work"
echo "a clean copy builds with ./play and plays 60 frames"
