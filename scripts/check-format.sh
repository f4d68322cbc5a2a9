#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it (.clang-format at the
# top), and names the files. scripts/check-format.sh --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find dsp gui net plugin tests bench tools -name '*.cpp' -o -name '*.h')
fi

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 8 -P "$(nproc)" sh -c 'for f; do clang-format --dry-run --Werror "$f" > /dev/null 2>&1 || echo "$f"; done' sh |
    sort)

if [ ${#unformatted[@]} -gt 0 ]; then
    echo "These files differ from clang-format's layout (run scripts/check-format.sh --fix):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "Formatting: ${#files[@]} files follow .clang-format"
