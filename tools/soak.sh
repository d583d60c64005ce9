#!/usr/bin/env bash
# A soak run: the Sol-20 example machine in batch mode for SOAK_SECONDS (default 60) from a
# build folder (the sanitizer build in CI). It fails when a sanitizer reports anything, when
# vux32 does not end by itself with status 0, or when its resident memory at the end is more
# than 10 % above what it was after 10 seconds (memory that grows while a machine just runs
# is a leak that no single test sees).
#   tools/soak.sh [BUILD_FOLDER]      (default: build-sanitize)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
if [ ! -d "$build" ]; then
  echo "soak: no build folder $build" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
seconds=${SOAK_SECONDS:-60}
early=10
vux32=$build/bin/vux32
example=$build/examples/sol20
if [ ! -x "$vux32" ] || [ ! -f "$example/sol20.vux" ] || [ ! -f "$example/monitor.bin" ]; then
  echo "soak: $vux32 or the Sol-20 example in $example is missing; build the folder first" >&2
  exit 1
fi
if [ "$seconds" -le "$early" ]; then
  echo "soak: SOAK_SECONDS must be more than $early" >&2
  exit 1
fi

# AddressSanitizer keeps freed memory aside (256 MB by default) to catch late uses; while that
# fills, resident memory grows with every allocation the machine frees. A small quarantine
# fills in the first seconds, so that the two readings compare the program's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"

scratch=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Resident memory of the process in KiB, from /proc (VmRSS).
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# No display: vux32 runs in batch mode and ends by itself a little after the last reading.
cd "$example"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VUX_CONFIG="$scratch/VUX.cfg" \
  "$vux32" --batch --seconds $((seconds + 3)) --print-memory 0xCC00,1024,64 @sol20.vux \
  >"$scratch/out.txt" 2>"$scratch/err.txt" &
pid=$!

# The readings are taken at their times from the start; the waits are the soak itself.
start=$SECONDS
sleep "$early"
rss_early=$(rss "$pid")
sleep $((seconds - (SECONDS - start)))
rss_late=$(rss "$pid")
status=0
wait "$pid" || status=$?
pid=

echo "soak: resident memory ${rss_early:-?} KiB after $early s, ${rss_late:-?} KiB after $seconds s"
failed=0
if grep -qE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' \
  "$scratch/err.txt"; then
  echo "soak: a sanitizer reported:" >&2
  failed=1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: vux32 ended with status $status" >&2
  failed=1
fi
if [ -z "$rss_early" ] || [ -z "$rss_late" ]; then
  echo "soak: vux32 ended before its resident memory could be read" >&2
  failed=1
elif [ $((rss_late * 10)) -gt $((rss_early * 11)) ]; then
  echo "soak: resident memory grew by more than 10 % while the machine ran" >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  cat "$scratch/err.txt" >&2
  exit 1
fi
# The machine really ran: the monitor's prompt is on its screen.
if ! grep -q 'MON>' "$scratch/out.txt"; then
  echo "soak: the Sol-20 screen does not show the monitor's prompt:" >&2
  cat "$scratch/out.txt" "$scratch/err.txt" >&2
  exit 1
fi
echo "soak: passed"
