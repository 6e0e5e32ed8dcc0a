#!/bin/sh
# A co-op arena under --autoplay, through a room server of its own: the player's tank is driven by
# the autoplay bot beside the bot partner, and the run ends with one result line that tells both
# tanks' health.
# Usage: autoplay-arena.sh GAME ROOM_SERVER DATA_FOLDER ARENA SEED
game=$1 rooms=$2 data=$3 arena=$4 seed=$5
rm -rf "$data" && mkdir -p "$data" || exit 1
# A port of this run's own, below the range the system hands to unnamed sockets.
port=$((20000 + $$ % 12000))
"$rooms" --port "$port" --bind 127.0.0.1 --workers 1 --log "$data/rooms.log" &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
"$game" --headless --autoplay --scene "$arena" --seed "$seed" --room-server "127.0.0.1:$port" --data "$data" > "$data/output.txt" 2>&1
status=$?
cat "$data/output.txt"
[ "$status" -eq 0 ] || { echo "the game ended with status $status"; exit 1; }
grep -Eq "^result: (win|lose) level=$arena seed=$seed time=[0-9.]+ health=[0-9]+ stars=[0-9] bot=[0-9]+$" "$data/output.txt" ||
  { echo "no result line with the bot's health"; exit 1; }
