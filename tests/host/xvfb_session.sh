# Shared by the tests that drive the real vux32 on a virtual display (sourced, not run):
# a scratch folder $work, a display of its own started and ready ($DISPLAY), cleanup of every
# process in pids (last started first) and of the folder, and wait_window.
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

# The server picks a free display itself and writes its number once it is ready (tests run
# side by side, and a number chosen here could be taken by another one meanwhile).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# The program shows on that display even when the tests around run offscreen.
export QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Wait: until a window with the exact title exists (at most 20 s), prints its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || true
}

# Wait: until no visible window has the exact title (at most 20 s).
wait_window_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
