#!/usr/bin/env python3
"""Turns the manual's Markdown into one HTML page for WeasyPrint.

usage: render-html.py MANUAL.md FIGURES_DIR > manual.html

Each "<!-- gain-table ID -->" takes the table FIGURES_DIR/gain-tables/ID.md that
orvo-manual-figures measured from the plug-ins; a missing table stops the build.
"""
import pathlib
import re
import sys

import markdown


def main():
    source, figures = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = source.read_text(encoding="utf-8")

    def table(match):
        path = figures / "gain-tables" / (match.group(1) + ".md")
        if not path.exists():
            sys.exit("render-html: no measured table " + str(path))
        return "\n" + path.read_text(encoding="utf-8") + "\n"

    text = re.sub(r"<!--\s*gain-table\s+([\w-]+)\s*-->", table, text)
    body = markdown.markdown(text, extensions=["tables", "toc", "attr_list"], output_format="html5")
    title = re.search(r"^#\s+(.+)$", text, re.M)
    sys.stdout.write(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>{}</title><link rel=\"stylesheet\" href=\"manual.css\"></head>\n<body>\n{}\n</body></html>\n".format(
            title.group(1) if title else "User Manual", body))


if __name__ == "__main__":
    main()
