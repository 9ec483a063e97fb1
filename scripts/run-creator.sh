#!/usr/bin/env bash
# Sets up and builds, then starts the creator. It keeps its "setting.dat" in build/work.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p build/work
cd build/work
exec ../apps/sorvane_create
