#!/usr/bin/env bash
# The user manual as built: every control of docs/CONTROLS.md named in its text,
# every figure in it, and a page count a printed manual of it should have.
set -euo pipefail
pdf="$1" controls="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$pdf" ] || { echo "FAIL: no manual at $pdf (bash scripts/build-manual.sh builds it)"; exit 1; }

pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
{ [ "$pages" -ge 10 ] && [ "$pages" -le 40 ]; } || fail "$pages pages"

# pdftotext may break a long name at its capitals; compare without line breaks.
plain="$(pdftotext "$pdf" -)"
text="$(tr -d '\n ' <<<"$plain")"
for name in $(grep -o '^| `[A-Za-z]*`' "$controls" | tr -d '|` ' | sort -u); do
    grep -q -- "$name" <<<"$text" || fail "no control $name"
done

figures="$(pdfimages -list "$pdf" | tail -n +3 | awk '$3 == "image"' | wc -l)"
[ "$figures" -ge 18 ] || fail "$figures figures"

for chapter in "Installation" "Troubleshooting" "Programs" "A/B" "Automation" "factory presets" "standalone"; do
    grep -qi -- "$chapter" <<<"$plain" || fail "nothing on $chapter"
done

echo "$pages pages, $figures figures"
[ "$failures" -eq 0 ]
