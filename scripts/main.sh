#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration, installs TOVA.vst3 into
# ~/.vst3 and renders the built-in demo through the installed plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release

bundle=build/release/plugin/TOVA_artefacts/Release/VST3/TOVA.vst3
installed="$HOME/.vst3/TOVA.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -R "$bundle" "$installed"
echo "Installed $installed"

# The demo holds five sources from left to right; this selection keeps the one in the centre.
out="$PWD/build/release/render-demo"
./build/release/tools/tova-render/tova-render --plugin "$installed" --output-dir "$out" \
    --azimuth-left -0.2 --azimuth-right 0.2
echo "The demo's two outputs are in $out"
