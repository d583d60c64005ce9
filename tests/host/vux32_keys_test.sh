#!/usr/bin/env bash
# Drives the real vux32 on a virtual display by keys: File > New, "a", Ctrl+I, "b",
# Ctrl+K S, then a file name typed into the save dialog. The saved file must hold the bytes
# "a", tab, "b", CR, LF. Usage: vux32_keys_test.sh VUX32
set -euo pipefail
vux32=$1
source "$(dirname "$0")/xvfb_session.sh"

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
