#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the kit's rooms, builds everything and runs every test.
# scripts/test.sh [preset]   (release by default; asan, tsan and debug also exist)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-kit-rooms.sh
bash scripts/build.sh "$preset"
# GUI tests need a display; a bare Xvfb is enough. By default it resets whenever its last
# client leaves and drops a client that connects meanwhile, which parallel test
# processes do all the time: -noreset keeps it up.
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp -noreset" \
    bash scripts/run-suite.sh "$preset"
