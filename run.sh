#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example machine: a Sol-20 (an 8080, the
# Sol-20 board with its console window and VDM-1 screen) running our own monitor. With a
# display vux32 opens its window and the Sol-20 console; without one it runs in batch mode
# for two seconds and prints the VDM-1 screen.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
build=${VUX_BUILD_DIR:-$root/build}
cd "$build/examples/sol20"
exec "$build/bin/vux32" --seconds 2 --print-memory 0xCC00,1024,64 @sol20.vux
