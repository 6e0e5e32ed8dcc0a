#!/bin/sh
# The game's binary on a fresh data folder, in a virtual window, driven through the menus by
# clicks from the title to the first level; it keeps a picture of every screen in OUT.
# A second launch on the same folder, headless, finds the tutorial won: play opens the world
# selection, and a closed level there opens nothing.
#   menus-to-first-level.sh BINARY SCRIPT SECOND_SCRIPT OUT
set -eu
binary=$1
script=$2
second=$3
out=$4
if ! command -v xvfb-run > /dev/null; then
  echo "no xvfb-run: skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cd "$out"
xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --window 1280x720 --frames 2000 --seed 1 --autoplay \
  --data "$out/data" --input-script "$script" > "$out/output.txt" 2>&1 || {
  cat "$out/output.txt"
  exit 1
}
status=0
# The screens in the order a first-time player meets them.
loaded=$(grep -o "Scene [A-Za-z0-9]* loaded" "$out/data/log.txt" | grep -v "Scene Loading loaded" | tr '\n' ' ')
expected="Scene Launch loaded Scene MainMenu loaded Scene MenuInGame loaded Scene Tutorial loaded Scene SelectWorld loaded Scene MenuInGame loaded Scene Desert1 loaded "
if [ "$loaded" != "$expected" ]; then
  echo "scenes loaded: $loaded"
  echo "expected:      $expected"
  status=1
fi
grep -q "result: win level=Tutorial" "$out/output.txt" || { echo "the tutorial was not won"; status=1; }
for shot in 1-title 2-main-menu 3-tutorial 4-end-of-tutorial 5-select-world 6-first-level; do
  if [ ! -s "$out/$shot.png" ] || [ "$(wc -c < "$out/$shot.png")" -lt 20000 ]; then
    echo "no picture of the screen $shot"
    status=1
  fi
done
grep -q "WasTrained" "$out/data/prefs.json" || { echo "the tutorial's win was not stored"; status=1; }
"$binary" --headless --frames 720 --seed 1 --data "$out/data" --input-script "$second" > "$out/second.txt" 2>&1 || {
  cat "$out/second.txt"
  exit 1
}
again=$(grep -o "Scene [A-Za-z0-9]* loaded" "$out/data/log.txt" | grep -v "Scene Loading loaded" | tr '\n' ' ')
if [ "$again" != "Scene Launch loaded Scene MainMenu loaded Scene SelectWorld loaded " ]; then
  echo "scenes loaded on the second launch: $again"
  status=1
fi
[ $status -eq 0 ] && echo "title, menu, tutorial, world selection and Desert1 reached, then the world selection straight away; pictures in $out"
exit $status
