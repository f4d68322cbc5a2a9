#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
./build/release/tools/tova-probe/tova-probe
