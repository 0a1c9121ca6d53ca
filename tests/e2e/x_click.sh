#!/usr/bin/env bash
# A real X click on the sample's button reaches its Lua handler: the player in a window under Xvfb, xdotool clicks.
set -euo pipefail
bin=${1:?the player binary}
app=${2:?the sample folder}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x1400x24 >/dev/null 2>&1 &
for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$bin" "$app" --platform desktop --data "$work/data" --frames 600 >"$work/out.log" 2>&1 &
player=$!
window=""
for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --name "com.mirt.sample" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && grep -q "Game.OnInitOK" "$work/out.log" && break
    sleep 0.1
done
[ -n "$window" ] || { echo "x_click: no window"; cat "$work/out.log"; exit 1; }
DISPLAY=$display xdotool mousemove --window "$window" 375 727 click 1
for _ in $(seq 50); do grep -q "Play pressed" "$work/out.log" && break; sleep 0.1; done
kill -TERM "$player" 2>/dev/null || true
wait "$player" || true
if grep -q "Play pressed" "$work/out.log"; then echo "x_click: 1 passed, 0 failed"; else
    echo "x_click: 0 passed, 1 failed"; cat "$work/out.log"; exit 1; fi
