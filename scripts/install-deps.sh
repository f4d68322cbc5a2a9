#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing else.
# The package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config ccache clang-format
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
    juce-modules-source juce-modules-source-data
    xvfb xauth xsettingsd procps fonts-roboto-unhinted
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
