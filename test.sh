#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
ctest --test-dir "${VUX_BUILD_DIR:-$root/build}" --output-on-failure -j "$(nproc)"
