#!/usr/bin/env bash
# Runs the suite of one preset on the current X display and leaves nothing running behind it.
# scripts/run-suite.sh <preset>   (scripts/test.sh calls it inside xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"

# Whenever JUCE brings its windowing up (every test program, the plug-in and tova-render), it
# asks for the desktop's theme. Without XSETTINGS on the display it forks /usr/bin/gsettings
# for it, and under ThreadSanitizer that child can hang for ever on a lock another thread held
# at the fork. A settings daemon on the display answers the question instead.
settings_log=$(mktemp)
xsettingsd -c scripts/xsettingsd.conf 2> "$settings_log" &
settings_daemon=$!
trap 'kill "$settings_daemon" 2> /dev/null || true; rm -f "$settings_log"' EXIT

for _ in $(seq 100); do
    grep -q "Took ownership of selection" "$settings_log" && break
    kill -0 "$settings_daemon" 2> /dev/null || break
    sleep 0.1
done
if ! grep -q "Took ownership of selection" "$settings_log"; then
    cat "$settings_log" >&2
    echo "run-suite: xsettingsd did not take over the display's settings" >&2
    exit 1
fi

# ctest runs as a job of its own, so it and everything it starts share one process group
# that can be looked at, and ended, once ctest is done.
set -m
ctest --preset "$preset" &
group=$!
set +m
trap 'kill -INT -- "-$group" 2> /dev/null || true' INT
trap 'kill -TERM -- "-$group" 2> /dev/null || true' TERM

status=0
while true; do
    wait "$group" && status=0 || status=$?
    # A signal ends wait early (status above 128) while ctest is still busy passing it on.
    kill -0 "$group" 2> /dev/null || break
done

left=$(pgrep -a -g "$group" || true)
if [ -n "$left" ]; then
    echo "run-suite: these processes outlived the test run and are being ended:" >&2
    echo "$left" >&2
    kill -TERM -- "-$group" 2> /dev/null || true
    for _ in $(seq 20); do
        pgrep -g "$group" > /dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$group" 2> /dev/null || true
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
