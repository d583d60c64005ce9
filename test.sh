#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to CMake
# (./test.sh -DVUX_WERROR=ON). VUX_BUILD_DIR names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${VUX_BUILD_DIR:-$root/build}
"$root/tools/setup.sh" "$@"

# Every test runs once. The one failure that earns a second try is the race inside Qt's own
# threads at the end of a GUI test process: the test case itself passed (Google Test printed
# "[  PASSED  ] 1 test.") and the process then died on its way out. Any other failure fails
# the run at once; a test that passes only on its second try is named, so it gets looked at.
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
[ "$status" -eq 0 ] && exit 0

log=$build/Testing/Temporary/LastTest.log
# Each failed test of the log, with "exit-race" when its test case had passed.
mapfile -t failed < <(awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); passed = 0 }
  /^\[  PASSED  \] 1 test\.$/ { passed = 1 }
  /^Test Failed\.$/ { print (passed ? "exit-race " : "fault ") name }' "$log")
retry=()
for entry in "${failed[@]}"; do
  case $entry in
    "exit-race "*) retry+=("${entry#exit-race }") ;;
    *) echo "test.sh: ${entry#fault } failed" >&2; status_fault=1 ;;
  esac
done
if [ "${status_fault:-0}" -ne 0 ] || [ ${#retry[@]} -eq 0 ]; then
  exit 1
fi
pattern="^($(printf '%s|' "${retry[@]}" | sed 's/[][().*+?^$\\]/\\&/g; s/|$//'))\$"
echo "test.sh: passed, then died at exit (Qt's threads); trying once more: ${retry[*]}" >&2
ctest --test-dir "$build" --output-on-failure -R "$pattern"
echo "test.sh: these tests passed only on their second try: ${retry[*]}" >&2
