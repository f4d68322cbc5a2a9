#!/usr/bin/env bash
# Checks the GUI kit's rooms: every project header is included by its full path
# ("kit/<room>/<Name>.h", never "Name.h" or "kit/Name.h"), and a room of the kit includes only
# itself and the rooms before it in the list below. The one exception is the look-and-feel
# painting the panels' dialog and information panel.
set -euo pipefail
cd "$(dirname "$0")/.."

rooms=(base models animation input lookandfeel widgets layout panels)
allowed=(
    "gui/kit/kit/lookandfeel/kosLookAndFeel.cpp kit/panels/Dialog.h"
    "gui/kit/kit/lookandfeel/kosLookAndFeel.cpp kit/panels/UnityBackgroundComponent.h"
)

rank_of() {
    local i
    for i in "${!rooms[@]}"; do
        [ "${rooms[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find dsp gui net plugin tests bench tools -name '*.cpp' -o -name '*.h')
fi

failures=()

# Headers of the kit reached without their room.
while IFS= read -r hit; do
    failures+=("$hit: include the kit's headers as \"kit/<room>/<Name>.h\"")
done < <(grep -HnE '#include +"kit/[^/"]+"' "${sources[@]}" || true)

for file in "${sources[@]}"; do
    [[ "$file" == gui/kit/kit/* ]] || continue
    room="${file#gui/kit/kit/}"
    room="${room%%/*}"
    own=$(rank_of "$room")
    if [ "$own" -lt 0 ]; then
        failures+=("$file: not in one of the kit's rooms (${rooms[*]})")
        continue
    fi
    while IFS= read -r line; do
        header=$(sed -E 's/^[^"]*"([^"]+)".*$/\1/' <<< "${line#*:}")
        if [[ "$header" != kit/* ]]; then
            failures+=("$file:${line%%:*}: include \"$header\" by its full path")
            continue
        fi
        target="${header#kit/}"
        target="${target%%/*}"
        other=$(rank_of "$target")
        if [ "$other" -gt "$own" ] && [[ ! " ${allowed[*]/%/|} " == *" $file $header|"* ]]; then
            failures+=("$file:${line%%:*}: room $room includes $header from the later room $target")
        fi
    done < <(grep -nE '#include +"' "$file" || true)
done

if [ ${#failures[@]} -gt 0 ]; then
    echo "The kit's rooms are not kept:"
    printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "Kit rooms: every include goes to its own room or an earlier one"
