#!/usr/bin/env bash
# What scripts/run-suite.sh does with the processes of a run. Each case runs a copy of it on a
# scratch project whose test does what the case says, then checks the run's end and the
# very processes that test started, by the pids it wrote down.
# bash tests/scripts/run-suite-test.sh
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

work=$(mktemp -d)
project=$work/project
dir=$work/state
xvfb=""
launched=""

# State, session and start time of a process; nothing once it is gone. The start time tells
# our process from a later one the system gave the same pid.
proc() {
    local stat
    stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 0
    # shellcheck disable=SC2086 # the fields after the command name
    set -- ${stat##*) }
    echo "$1 $4 ${20}"
}
record() { echo "$1 $(proc "$1" | cut -d' ' -f3)" >> "$2"; }

# Still running as the process written down: an ended one nobody has reaped yet is a zombie.
running() {
    local fields
    fields=$(proc "$1")
    [ -n "$fields" ] && [ "${fields%% *}" != Z ] && [ "${fields##* }" = "$2" ]
}

# Waits up to $3 tenths of a second for process $1 (started at $2) to stop running.
ends_within() {
    for _ in $(seq "$3"); do
        running "$1" "$2" || return 0
        sleep 0.1
    done
    ! running "$1" "$2"
}

kill_recorded() {
    local file pid start
    for file in "$dir/pids" "$dir/outside"; do
        [ -f "$file" ] || continue
        while read -r pid start; do
            running "$pid" "$start" || continue
            kill -KILL "$pid" 2> /dev/null || true
            ends_within "$pid" "$start" 50 || true
        done < "$file"
    done
}

cleanup() {
    [ -z "$launched" ] || { kill -KILL "$launched" 2> /dev/null; wait "$launched"; } || true
    [ ! -d "$dir" ] || kill_recorded
    [ -z "$xvfb" ] || { kill "$xvfb" 2> /dev/null; wait "$xvfb"; } || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL [$case_name] $*" >&2
    echo "--- runner output:" >&2
    cat "$work/out" >&2
    exit 1
}

# The runner's xsettingsd needs a display of its own: on the suite's display it would take
# the settings selection over from the suite's own daemon, which then quits.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 64x64x24 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ ! -s "$work/display" ] || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset XAUTHORITY

mkdir -p "$project/scripts"
cp "$scripts/run-suite.sh" "$scripts/xsettingsd.conf" "$project/scripts/"
cat > "$project/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(x NONE)
enable_testing()
add_test(NAME scratch COMMAND bash ${CMAKE_SOURCE_DIR}/scratch.sh)
add_test(NAME next COMMAND bash ${CMAKE_SOURCE_DIR}/next.sh)
set_tests_properties(next PROPERTIES DEPENDS scratch)
EOF
cat > "$project/CMakePresets.json" << 'EOF'
{
    "version": 6,
    "configurePresets": [{ "name": "release", "generator": "Ninja", "binaryDir": "${sourceDir}/build" }],
    "testPresets": [{ "name": "release", "configurePreset": "release", "output": { "outputOnFailure": true } }]
}
EOF
printf 'echo next >> %q\n' "$dir/got" > "$project/next.sh"
(cd "$project" && cmake --preset release > /dev/null)

# The scratch tests. Each writes down in $dir/pids the pids of itself, of ctest and of the
# processes it starts, which must all end with the run; in $dir/named those the runner must
# name; in $dir/outside those that left the run; in $dir/got the signal that reached it. The
# test after it writes to $dir/got too: a stopped run must not go on to it.

# Leaves a process running after it.
leftover() {
    cat << 'EOF'
sleep 30 > /dev/null 2>&1 &
record "$!" "$dir/pids"
echo "$!" >> "$dir/named"
EOF
}

# Leaves an ended child to pid 1, which may never reap it.
orphan_zombie() {
    cat << 'EOF'
(true & echo "$!" > "$dir/orphan")
for _ in $(seq 100); do
    state=$(proc "$(cat "$dir/orphan")")
    [ -n "$state" ] && [ "${state%% *}" != Z ] || exit 0
    sleep 0.1
done
exit 1
EOF
}

# Leaves an ended child whose parent left the run for a session of its own and never reaps it.
zombie_with_parent_away() {
    cat << 'EOF'
mkfifo "$dir/go"
bash -c 'cat "$1" & echo "$!" > "$2"; exec setsid sleep 30' _ "$dir/go" "$dir/child" > /dev/null 2>&1 &
parent=$!
record "$parent" "$dir/outside"
for _ in $(seq 100); do
    [ "$(proc "$parent" | cut -d' ' -f2)" != "$parent" ] || break
    sleep 0.1
done
[ "$(proc "$parent" | cut -d' ' -f2)" = "$parent" ] || exit 1
child=$(cat "$dir/child")
record "$child" "$dir/pids"
echo > "$dir/go"
for _ in $(seq 100); do
    [ "$(proc "$child" | cut -d' ' -f1)" != Z ] || exit 0
    sleep 0.1
done
exit 1
EOF
}

# Still busy when the runner is signalled, with a process of its own in the background.
# Its output goes nowhere: once ctest has gone, a write to ctest's pipe would end it first.
busy() {
    cat << 'EOF'
exec > /dev/null 2>&1
trap 'echo INT >> "$dir/got"; exit 130' INT
trap 'echo TERM >> "$dir/got"; exit 143' TERM
sleep 30 > /dev/null 2>&1 &
record "$!" "$dir/pids"
bash -c 'record "$$" "$dir/pids"; touch "$dir/ready"; exec sleep 30'
EOF
}

# Writes to the terminal, where a background process group would be stopped for it.
writes() {
    echo 'echo written'
}

# How the runner is started:
#   pipe  with its output in a file
#   tty   under script(1) on a terminal set to `stty tostop`, leading its foreground group
# What is done to it once the scratch test is running:
#   -     nothing
#   INT   SIGINT to its process group, as Ctrl-C on its terminal
#   TERM  SIGTERM to it alone
# name                  scratch test             started signal exit  seen
cases=(
    "leftover                leftover                 pipe    -      fail  -"
    "orphan-zombie           orphan_zombie            pipe    -      pass  -"
    "zombie-with-parent-away zombie_with_parent_away  pipe    -      pass  -"
    "ctrl-c                  busy                     tty     INT    fail  INT"
    "term                    busy                     pipe    TERM   fail  TERM"
    "terminal-tostop         writes                   tty     -      pass  -"
)

for row in "${cases[@]}"; do
    read -r case_name body started signal want_exit want_seen <<< "$row"
    rm -rf "$dir" "$work/out" "$work/runner"
    mkdir "$dir"
    {
        printf 'set -u\nexport dir=%q\n' "$dir"
        declare -f proc record
        cat << 'EOF'
export -f proc record
record "$PPID" "$dir/pids"
record "$$" "$dir/pids"
EOF
        "$body"
    } > "$project/scratch.sh"

    # In a session of its own either way, where it starts with SIGINT not ignored: the xsettingsd
    # it ends without waiting is then not left in the session of a runner running this test.
    if [ "$started" = tty ]; then
        command=$(printf 'stty tostop; echo $$ > %q; exec bash %q release' "$work/runner" "$project/scripts/run-suite.sh")
        env --default-signal=INT,QUIT script -qec "$command" /dev/null < /dev/null > "$work/out" 2>&1 &
    else
        setsid env --default-signal=INT,QUIT bash "$project/scripts/run-suite.sh" release < /dev/null > "$work/out" 2>&1 &
        echo "$!" > "$work/runner"
    fi
    launched=$!
    launched_start=$(proc "$launched" | cut -d' ' -f3)

    if [ "$signal" != - ]; then
        for _ in $(seq 200); do
            [ ! -e "$dir/ready" ] || break
            sleep 0.1
        done
        [ -e "$dir/ready" ] || fail "the scratch test did not start"
        runner=$(cat "$work/runner")
        if [ "$signal" = INT ]; then
            kill -INT -- "-$runner"
        else
            kill -TERM "$runner"
        fi
    fi

    ends_within "$launched" "$launched_start" 200 || fail "the run did not end"
    exit_status=0
    wait "$launched" || exit_status=$?
    launched=""

    if [ "$want_exit" = pass ]; then
        [ "$exit_status" -eq 0 ] || fail "the run failed ($exit_status)"
        ! grep -q outlived "$work/out" || fail "the run named a process"
    else
        [ "$exit_status" -ne 0 ] || fail "the run passed"
    fi
    if [ -f "$dir/named" ]; then
        while read -r pid; do
            grep -Eq "^ *$pid sleep 30\$" "$work/out" || fail "the run did not name $pid"
        done < "$dir/named"
    fi
    if [ "$want_seen" != - ]; then
        seen=$(cat "$dir/got" 2> /dev/null || true)
        [ "$seen" = "$want_seen" ] || fail "signals seen and tests run after: '${seen//$'\n'/ }', not $want_seen alone"
    fi
    while read -r pid start; do
        ends_within "$pid" "$start" 50 || fail "process $pid still runs"
    done < "$dir/pids"
    kill_recorded
done
