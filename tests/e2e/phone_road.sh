#!/usr/bin/env bash
# The whole road of the packaged sample on a phone, with the real player: the first start extracts the packaged
# resources; a changed script, released as an update and served over loopback, runs at the next start; the game
# exchanges frames with a loopback game server; in a window under Xvfb a tap opens a form, a pinch zooms the world
# map, the back key quits cleanly and the last frame's screenshot shows the zoomed map under the tutorial cover.
#     tests/e2e/phone_road.sh BIN_DIR SAMPLE_DIR      (E2E_KEEP=DIR keeps the files of a failed run)
set -euo pipefail
bin=$(cd "${1:?the folder of vantor and vantor-tool}" && pwd)
sample=$(cd "${2:?the sample folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
app=$work/app data=$work/data site=$work/site log=$work/player.log
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost  # loopback never goes through a proxy

fail() {
    echo "phone_road: FAILED: $*"
    [ -f "$log" ] && tail -40 "$log"
    # E2E_KEEP=DIR keeps the run's files (logs, screenshot) for a look.
    [ -n "${E2E_KEEP:-}" ] && mkdir -p "$E2E_KEEP" && cp -r "$work/." "$E2E_KEEP/"
    exit 1
}
pass() { echo "phone_road: $*"; }
# Waits up to $2 tenths of a second for the player's log to hold $1.
await() {
    for _ in $(seq "$2"); do grep -qF -- "$1" "$log" && return 0; sleep 0.1; done
    fail "\"$1\" never appeared"
}
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

cp -r "$sample" "$app"
rm -rf "$app/StreamingAssets"
mkdir -p "$site"

web=$(free_port)
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$web" >/dev/null 2>&1 &
python3 "$here/game_server.py" "$work/game.port" "$work/game.log" &
for _ in $(seq 100); do [ -s "$work/game.port" ] && break; sleep 0.1; done
[ -s "$work/game.port" ] || fail "the game server did not start"
game=$(cat "$work/game.port")

release() { "$bin/vantor-tool" release "$app" --version "$1" "${@:2}" >/dev/null || fail "release $*"; }
release 1.0.0
release 1.0.0 --out "$site" --update-url "http://127.0.0.1:$web/"
served() {
    python3 -c 'import sys, urllib.request as u; u.build_opener(u.ProxyHandler({})).open(sys.argv[1], timeout=1)' \
        "$1" 2>/dev/null
}
for _ in $(seq 100); do served "http://127.0.0.1:$web/version.json" && break; sleep 0.1; done
served "http://127.0.0.1:$web/version.json" || fail "the web server did not start"

player=("$bin/vantor" "$app" --scene Scenes/Phone.json --platform android --data "$data"
    --sdk isUseLocalConf=false --sdk "versionUrl=http://127.0.0.1:$web/version.json"
    --sdk host=127.0.0.1 --sdk "port=$game")

# A headless start that runs until its log holds $1 (or the game server's answer), then is asked to quit.
headless() {
    "${player[@]}" --headless >"$log" 2>&1 &
    local pid=$! status=0
    await "$1" 300
    await "Network: message 2:" 100
    kill -TERM "$pid"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "the start ended with status $status"
}

# 1. First start: the packaged resources are extracted, the version server finds nothing new, the scripts run from
# the packs and greet the game server, which answers.
headless "Main: the scripts are running"
grep -qF "Game.OnInitOK" "$log" || fail "no hand-over"
for f in "$app"/StreamingAssets/*; do
    cmp -s "$f" "$data/mirt/$(basename "$f")" || fail "$(basename "$f") was not extracted whole"
done
grep -qx "1 hello from the sample" "$work/game.log" || fail "the game server got no greeting"
grep -qF "Network: message 2: welcome, hello from the sample" "$log" || fail "the game server's answer did not arrive"
pass "first start: extracted, handed over, frames exchanged with the game server"

# 2. A hot update: a changed script released to the served folder arrives at the next start and runs.
sed -i 's/the scripts are running/the update arrived/' "$app/Vantor/Lua/Main.lua"
release 1.0.1 --out "$site" --update-url "http://127.0.0.1:$web/"
headless "Main: the update arrived"
[ "$(cat "$data/mirt/version")" = 1.0.1 ] || fail "the resource version is not 1.0.1"
[ "$(grep -c "hello from the sample" "$work/game.log")" = 2 ] || fail "the second start did not greet the game server"
pass "hot update: 1.0.1 downloaded and its script ran"

# 3. In a window, as a player holds the phone: a tap opens the forms, a tap closes the dialog, a tap opens the
# world map, a pinch zooms it, the back key quits.
Xvfb -displayfd 3 -screen 0 1024x1400x24 3>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"${player[@]}" --frames 9000 --screenshot "$work/shot.png" >"$log" 2>&1 &
pid=$!
await "Game.OnInitOK" 300
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "com.mirt.sample" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
grep -qF "Main: the update arrived" "$log" || fail "the warm start did not run the updated script"
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

tap 375 727                                    # the Play button
await "UIManager.OnUIDataInit MainForm" 100
await "UIManager.OnUIDataInit Dialog" 100
pass "a tap opened the forms"
sleep 0.5
tap 375 807                                    # the dialog's Close button
await "UIManager.OnUIClose Dialog" 100
tap 375 1174                                   # the world map button
await "Game: the world map is open" 100
sleep 0.5

# A pinch: Ctrl holds a second finger mirrored about the centre; both move apart from it.
xdotool mousemove --window "$window" 390 652
xdotool keydown ctrl
xdotool mousedown 1
for step in $(seq 1 16); do
    xdotool mousemove --window "$window" $((390 + step * 8)) $((652 - step * 8))
    sleep 0.05
done
sleep 0.3
xdotool key Escape                             # the back key, fingers still down so the zoom holds
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
xdotool mouseup 1
xdotool keyup ctrl
kill -0 "$pid" 2>/dev/null && fail "the back key did not end the game"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "the player ended with status $status"
grep -qF "Game.OnBackPressed" "$log" || fail "the back key did not reach the game"
grep -qF "OnApplicationQuit" "$log" || fail "the quit was not announced to the scripts"
pass "a pinch, then the back key quit with status 0"

# 4. The screenshot: the map drawn under the tutorial's dimming cover, and the keep, the cell right and above the
# centre, zoomed past its unpinched 72 pixels: the row 600 pixels down crosses it from x = 375 to beyond 470.
[ -s "$work/shot.png" ] || fail "no screenshot"
mapfile -t px < <(python3 "$here/pixel.py" "$work/shot.png" 380 600 470 600 320 620)
red() { read -r r g b <<<"$1"; [ "$r" -gt 40 ] && [ "$r" -gt $((2 * g)) ] && [ "$r" -gt $((2 * b)) ]; }
red "${px[0]}" || fail "no keep right of the centre: ${px[0]}"
red "${px[1]}" || fail "the keep is not zoomed: ${px[1]} at 470,600"
read -r r g b <<<"${px[2]}"
[ "$g" -gt 30 ] && [ "$g" -lt 110 ] && [ "$r" -lt "$g" ] || fail "no dimmed grass left of the keep: ${px[2]}"
pass "the screenshot shows the zoomed map under the tutorial cover"
echo "phone_road: 4 passed, 0 failed"
