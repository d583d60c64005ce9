#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example machine: an 8080 that writes
# "HELLO, WORLD" into memory and halts. With a display vux32 opens its window on it; without
# one it runs in batch mode and prints the CPU's registers and the memory the program wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
build=${VUX_BUILD_DIR:-$root/build}
cd "$build/examples/hello"
exec "$build/bin/vux32" --seconds 30 --registers --print-memory 0x40,16 @hello.vux
