#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to CMake
# (./test.sh -DVUX_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$@"
# A test that fails is run once more: Qt's own threads can race the end of a GUI test
# process. A fault of ours fails both times; ctest's log shows every failed attempt.
ctest --test-dir "${VUX_BUILD_DIR:-$root/build}" --output-on-failure -j "$(nproc)" \
  --repeat until-pass:2
