#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz/, or FUZZ_BUILD_DIR) and runs each: first
# over its seeds and past findings, then FUZZ_SECONDS (default 30) of fuzzing with 10 s per
# input and 2 GB of memory. A crash, leak or time-out fails the run; the failing input is
# printed as hex. New inputs the fuzzer finds go to a scratch folder, not into the seeds.
#   fuzz/run.sh [TARGET...]      (no target: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVUX_WITH_FUZZ=ON -DVUX_WITH_BENCH=OFF ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} >/dev/null
fi

# Every target has a seed folder: corpus/<target> in its part's folder.
declare -A folder_of
for seeds in "$root"/fuzz/*/corpus/*/; do
  seeds=${seeds%/}
  folder_of[$(basename "$seeds")]=$(dirname "$(dirname "$seeds")")
done
if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < <(printf '%s\n' "${!folder_of[@]}" | sort); fi
cmake --build "$build" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
scratch=$(mktemp -d /tmp/vux-fuzz-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Prints each input left by a failed run as hex, so the log alone can reproduce it.
show_inputs() {
  local found=0
  for input in "$1"/*; do
    [ -f "$input" ] || continue
    found=1
    echo "fuzz: failing input $(basename "$input") ($(stat -c %s "$input") bytes), as hex:"
    od -An -tx1 -v "$input" | head -c 65536
  done
  [ "$found" -eq 1 ] || echo "fuzz: no input file was left; see the report above"
}

# One target: its replay, then its fuzzing. Writes "failed" into its folder when either fails.
run_target() {
  local target=$1 folder seeds regressions work
  folder=${folder_of[$target]}
  seeds=$folder/corpus/$target
  regressions=$folder/regressions/$target
  local inputs=("$seeds")
  [ -d "$regressions" ] && inputs+=("$regressions")
  work=$scratch/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  # The replay: every seed and past finding once (libFuzzer runs only these with -runs=0).
  if ! "$build/bin/$target" -runs=0 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/artifacts/" "${inputs[@]}" >"$work/log" 2>&1 ||
     ! "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/artifacts/" -print_final_stats=0 \
       "$work/corpus" "${inputs[@]}" >>"$work/log" 2>&1; then
    echo failed >"$work/status"
  fi
}

# As many targets at once as there are processors; each fuzzer runs on one.
jobs=${FUZZ_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
  [ -n "${folder_of[$target]:-}" ] || { echo "fuzz: $target has no seed folder" >&2; exit 1; }
  echo "fuzz: $target: seeds and past findings, then ${seconds} s"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  work=$scratch/$target
  if [ -f "$work/status" ]; then
    echo "fuzz: $target failed:"
    tail -n 60 "$work/log"
    show_inputs "$work/artifacts"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: these targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets passed"
