#!/usr/bin/env python3
"""Turns the manual's Markdown into one HTML page for WeasyPrint.

usage: render-html.py MANUAL.md FIGURES_DIR > manual.html

Each "<!-- gain-table ID -->" takes the table FIGURES_DIR/gain-tables/ID.md that
orvo-manual-figures measured from the plug-ins; a missing table stops the build.
"<!-- contents -->" becomes the contents: every chapter and section, linked to
its heading, the page number filled in by the stylesheet. A picture with its
"*Figure ...*" caption, and a "*Table ...*" caption with its table, become one
figure block each, so that a page never parts a caption from what it describes.
"""
import html
import pathlib
import re
import sys

import markdown


def contents(body):
    entries = []

    for level, ident, title in re.findall(r'<h([23]) id="([^"]+)">(.*?)</h\1>', body):
        text = re.sub(r"<[^>]+>", "", title)
        number, _, rest = text.partition(" ")
        entries.append('<li class="toc-{}"><a href="#{}"><span class="toc-number">{}</span>{}</a></li>'.format(
            "chapter" if level == "2" else "section", ident, number.rstrip("."), rest))

    if not entries:
        sys.exit("render-html: no headings for the contents")

    return '<nav class="toc"><h2 class="toc-title">Contents</h2>\n<ul>\n{}\n</ul></nav>'.format("\n".join(entries))


def figures(body):
    # A picture followed by its caption.
    body = re.sub(
        r'<p>(<img [^>]+>)</p>\s*<p><em>(Figure [^<]*)</em></p>',
        r'<figure class="picture">\1<figcaption>\2</figcaption></figure>', body)
    # A table's caption followed by its table.
    body = re.sub(
        r'<p><em>(Table [^<]*)</em></p>\s*(<table>.*?</table>)',
        r'<figure class="table"><figcaption>\1</figcaption>\2</figure>', body, flags=re.S)
    return body


def main():
    source, figures_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = source.read_text(encoding="utf-8")

    def table(match):
        path = figures_dir / "gain-tables" / (match.group(1) + ".md")
        if not path.exists():
            sys.exit("render-html: no measured table " + str(path))
        return "\n" + path.read_text(encoding="utf-8") + "\n"

    text = re.sub(r"<!--\s*gain-table\s+([\w-]+)\s*-->", table, text)
    body = markdown.markdown(text, extensions=["tables", "toc", "attr_list"], output_format="html5")
    body = figures(body)
    body = body.replace("<!-- contents -->", contents(body))
    title = re.search(r"^#\s+(.+)$", text, re.M)
    sys.stdout.write(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>{}</title><link rel=\"stylesheet\" href=\"manual.css\"></head>\n<body>\n{}\n</body></html>\n".format(
            html.escape(title.group(1)) if title else "User Manual", body))


if __name__ == "__main__":
    main()
