#!/usr/bin/env bash
# Builds the user manual, BUILD/manual/ORVO-Q Manual.pdf (BUILD is build unless
# given), from docs/manual/manual.md. Its figures come from the built plug-ins:
# orvo-manual-figures renders an impulse through each band at every position and
# photographs the editors at 200 % on a virtual display of its own (unless DISPLAY
# is set).
# The text goes through Python-Markdown and WeasyPrint.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
out="$build/manual"
rm -rf "$out"
mkdir -p "$out"

# The editors as on a fresh installation, with the factory presets in place;
# orvo-manual-figures opens them at 200 % for pictures as sharp as the artwork.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" "$build/tools/orvo-content" install-presets "$build/factory-presets" >/dev/null

(
    source scripts/virtual-display.sh
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$build/tools/orvo-manual-figures" --q3 "$build/vst/ORVO-Q3.so" --q7 "$build/vst/ORVO-Q7.so" --out "$out"
)

/usr/bin/python3 tools/manual/render-html.py docs/manual/manual.md "$out" >"$out/manual.html"
cp docs/manual/manual.css "$out/"
# A fixed date keeps the file the same from build to build.
SOURCE_DATE_EPOCH=1767225600 weasyprint "$out/manual.html" "$out/ORVO-Q Manual.pdf" 2> >(grep -v "^WARNING: Ignored" >&2 || true)
echo "wrote $out/ORVO-Q Manual.pdf"
