#!/usr/bin/env bash
# Drives the real vux32 on a virtual display: with the 8080 loaded by a start-up script, a
# source whose line 12 is wrong is opened by keys and assembled (Assemble menu), the status
# window closed, the first "Errors" entry double-clicked, ";" typed and Ctrl+K S pressed:
# line 12 of the file must now be ";" and the other lines unchanged.
# Usage: vux32_assemble_keys_test.sh VUX32
set -euo pipefail
vux32=$1
source "$(dirname "$0")/xvfb_session.sh"

printf 'LOAD I8080 /NAME=CPU\r\n' >"$work/cpu.vux"
for i in $(seq 15); do
  case $i in
    1) line=' ORG 100H' ;;
    12) line=' BOGUS 1' ;;
    15) line=' END' ;;
    *) line=' NOP' ;;
  esac
  printf '%s\r\n' "$line"
done >"$work/wrong.asm"

fail() {
  echo "$1" >&2
  cat "$work/vux32.log" >&2
  exit 1
}

(cd "$work" && VUX_CONFIG="$work/VUX.cfg" exec "$vux32" "@$work/cpu.vux") >"$work/vux32.log" 2>&1 &
pids+=($!)
main=$(wait_window VUX32)
[ -n "$main" ] || fail "no main window"
xdotool windowfocus --sync "$main"
xdotool key --delay 50 alt+f o
dialog=$(wait_window "Open")
[ -n "$dialog" ] || fail "no open dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/wrong.asm"
xdotool key Return
wait_window_gone "Open" || fail "the open dialog stays"

# The new page is the active one: the Assemble menu acts on it.
xdotool windowfocus --sync "$main"
xdotool key --delay 100 alt+a a
status=$(wait_window "Assembly status")
[ -n "$status" ] || fail "no status window"
# Fifteen lines are read long before the window is mapped: its button reads "Close".
xdotool windowfocus --sync "$status"
xdotool key Return
wait_window_gone "Assembly status" || fail "the status window stays"
errors=$(wait_window "Errors")
[ -n "$errors" ] || fail "no Errors window"
[ -n "${VUX_SCREENSHOT:-}" ] && import -window root "$VUX_SCREENSHOT"
# The first entry lies at the top of the list, which fills the window below its margin.
xdotool mousemove --sync --window "$errors" 80 22
xdotool click --repeat 2 --delay 80 1
xdotool type --delay 50 ';'
xdotool key --delay 50 ctrl+k s

expected=$(for i in $(seq 15); do
  case $i in
    1) printf ' ORG 100H\r\n' ;;
    12) printf ';\r\n' ;;
    15) printf ' END\r\n' ;;
    *) printf ' NOP\r\n' ;;
  esac
done | od -An -tx1)
for _ in $(seq 200); do
  [ "$(od -An -tx1 "$work/wrong.asm")" = "$expected" ] && break
  sleep 0.1
done
actual=$(od -An -tx1 "$work/wrong.asm")
[ "$actual" = "$expected" ] || fail "saved: $(cat -A "$work/wrong.asm")"
echo "vux32 assembled the page, the Errors entry led to line 12, and the edit was saved"
