#!/usr/bin/env bash
# Drives the real vux32 on a virtual display by keys: File > New, "a", Ctrl+I, "b",
# Ctrl+K S, then a file name typed into the save dialog. The saved file must hold the bytes
# "a", tab, "b", CR, LF. Usage: vux32_keys_test.sh VUX32
set -euo pipefail
vux32=$1
work=$(mktemp -d /tmp/vux32_keys_XXXXXX)
pids=()
# vux32 ends before its display, and writes its settings as it ends: the folder goes only once
# every process has ended (at most 10 s each, then it is killed).
cleanup() {
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill "$p" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, and the server ready before the program starts.
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Wait: until a window with the exact title exists (at most 20 s), prints its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}

(cd "$work" && VUX_CONFIG="$work/VUX.cfg" exec "$vux32") >"$work/vux32.log" 2>&1 &
pids+=($!)
main=$(wait_window VUX32)
xdotool windowfocus --sync "$main"
xdotool key --delay 50 alt+f n
xdotool type --delay 50 a
xdotool key --delay 50 ctrl+i
xdotool type --delay 50 b
xdotool key --delay 50 ctrl+k s
dialog=$(wait_window "Save As")
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/out.asm"
xdotool key Return

for _ in $(seq 200); do [ -s "$work/out.asm" ] && break; sleep 0.1; done
expected=$(printf 'a\tb\r\n' | od -An -tx1)
actual=$(od -An -tx1 "$work/out.asm" 2>/dev/null || true)
if [ "$actual" != "$expected" ]; then
  echo "saved bytes:$actual, expected:$expected" >&2
  cat "$work/vux32.log" >&2
  exit 1
fi
echo "vux32 saved a, tab, b, CR, LF"
