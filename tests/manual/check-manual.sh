#!/usr/bin/env bash
# The user manual as built: every control of docs/CONTROLS.md named in its text,
# every figure in it, a page count a printed manual of it should have, contents
# whose page numbers lead to their headings, and no caption parted from its
# table or picture by a page break.
set -euo pipefail
pdf="$1" controls="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$pdf" ] || { echo "FAIL: no manual at $pdf (bash scripts/build-manual.sh builds it)"; exit 1; }

pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
# A manual far outside this range did not render as written (a lost style sheet, a
# figure loop); it has room to grow.
{ [ "$pages" -ge 10 ] && [ "$pages" -le 56 ]; } || fail "$pages pages"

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

# Each contents line ("2.6    Factory presets ........ 7") names the page its heading is on.
entries=0
while IFS="|" read -r number title page; do
    entries=$((entries + 1))
    [[ "$number" == *.* ]] || number="$number."
    heading="$(pdftotext -f "$page" -l "$page" "$pdf" - | tr -s ' \n' ' ')"
    grep -qF -- "$number $title" <<<"$heading" || fail "contents: \"$number $title\" is not on page $page"
done < <(pdftotext -layout "$pdf" - | sed -nE 's/^ *([0-9]+(\.[0-9]+)?) +(.*[^. ]) *\.{3,} *([0-9]+) *$/\1|\3|\4/p')
[ "$entries" -ge 8 ] || fail "contents with $entries entries that have page numbers"

# A table's caption on the page of its table; a figure's caption on a page with a picture.
pictured=" $(pdfimages -list "$pdf" | tail -n +3 | awk '$3 == "image" { print $1 }' | tr '\n' ' ') "
for page in $(seq "$pages"); do
    text="$(pdftotext -f "$page" -l "$page" "$pdf" -)"
    if grep -q "^Table [0-9.]* –" <<<"$text" && ! tr -d '\n ' <<<"$text" | grep -q "Gainstep"; then
        fail "page $page: $(grep -o "^Table [0-9.]*" <<<"$text" | head -1) without its table"
    fi
    if grep -q "^Figure [0-9.]* –" <<<"$text" && [[ "$pictured" != *" $page "* ]]; then
        fail "page $page: $(grep -o "^Figure [0-9.]*" <<<"$text" | head -1) without its picture"
    fi
done

# The panel's words for the switches' positions.
grep -qiw "bell" <<<"$plain" && fail "\"bell\" where the panel says Peak"

echo "$pages pages, $figures figures"
[ "$failures" -eq 0 ]
