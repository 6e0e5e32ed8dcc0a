#!/bin/sh
# A co-op arena under --autoplay, through a room server of its own: the player's tank is driven by
# the autoplay bot beside the bot partner. Each seed is one run that ends with a result line telling
# both tanks' health; the arena passes when the pair wins it in at least one of the seeds.
# Usage: autoplay-arena.sh GAME ROOM_SERVER DATA_FOLDER ARENA SEED...
game=$1 rooms=$2 data=$3 arena=$4
shift 4
rm -rf "$data" && mkdir -p "$data" || exit 1
# A port of this run's own, below the range the system hands to unnamed sockets.
port=$((20000 + $$ % 12000))
"$rooms" --port "$port" --bind 127.0.0.1 --workers 1 --log "$data/rooms.log" &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
won=no
for seed in "$@"; do
  run=$data/seed-$seed
  mkdir -p "$run"
  "$game" --headless --autoplay --scene "$arena" --seed "$seed" --room-server "127.0.0.1:$port" --data "$run" > "$run/output.txt" 2>&1
  status=$?
  line=$(grep -E "^result: (win|lose) level=$arena seed=$seed time=[0-9.]+ health=[0-9]+ stars=[0-9] bot=[0-9]+$" "$run/output.txt")
  if [ "$status" -ne 0 ] || [ -z "$line" ]; then
    cat "$run/output.txt"
    echo "seed $seed: the game ended with status $status and no result line with the bot's health"
    exit 1
  fi
  echo "$line"
  case $line in "result: win "*) won=yes ;; esac
done
[ "$won" = yes ] || { echo "$arena was lost with every seed"; exit 1; }
