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

# ctest runs in a session of its own: everything it starts stays in that session, to be looked
# at, and ended, once ctest is done, and on a terminal set to `stty tostop` its output cannot
# stop it as it would stop a background job. Without job control this shell's children lead
# no process group, so setsid needs no fork of its own: the session's id is ctest's pid. They do
# start with SIGINT and SIGQUIT ignored, though, and ctest would keep that: Ctrl-C would end a
# test but not the run.
setsid env --default-signal=INT,QUIT ctest --preset "$preset" &
session=$!
ctest_done=false

# Signals each process group of the session whole, so that no process a test forks meanwhile
# escapes. Until setsid has run, ctest is still in this shell's group and has no children.
pass_on() {
    local groups group
    groups=$(ps --sid "$session" -o pgid= | sort -u || true)
    for group in $groups; do
        kill -s "$1" -- "-$group" 2> /dev/null || true
    done
    [ -n "$groups" ] || "$ctest_done" || kill -s "$1" "$session" 2> /dev/null || true
}
# A process that has ended but that nobody has reaped yet (in a container, pid 1 may never
# reap) no longer runs.
still_running() {
    ps --sid "$session" -o stat=,pid=,args= | awk '$1 !~ /^Z/ { sub(/^[^ ]+ +/, ""); print }' || true
}
trap 'pass_on INT' INT
trap 'pass_on TERM' TERM

status=0
while true; do
    wait "$session" && status=0 || status=$?
    # A signal ends wait early (status above 128) while ctest is still busy passing it on.
    kill -0 "$session" 2> /dev/null || break
done
ctest_done=true

left=$(still_running)
if [ -n "$left" ]; then
    echo "run-suite: these processes outlived the test run and are being ended:" >&2
    echo "$left" >&2
    pass_on TERM
    for _ in $(seq 20); do
        [ -n "$(still_running)" ] || break
        sleep 0.1
    done
    pass_on KILL
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
