#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example machine.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh"
echo "run.sh: vux32 cannot run a machine yet; the project was built in build/."
