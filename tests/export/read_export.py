#!/usr/bin/env python3
"""Reads an exported list strictly and prints each cell as
ROW<TAB>HEADING<TAB>json-value, one per line; exits non-zero on anything
a strict reader refuses (bad quoting, bad UTF-8, ragged rows, tags that do
not belong in the table, a thumbnail that is not an embedded PNG)."""
import base64
import csv
import html.parser
import json
import os
import sys


def fail(why):
    sys.stderr.write(why + "\n")
    sys.exit(1)


def read_csv(path):
    with open(path, encoding="utf-8", errors="strict", newline="") as f:
        text = f.read()
    if "\n" in text.replace("\r\n", ""):
        fail("a line ends without CR")
    rows = list(csv.reader(text.splitlines(keepends=True), strict=True))
    return rows[0], rows[1:]


class TableReader(html.parser.HTMLParser):
    ALLOWED = {"html", "head", "meta", "title", "style", "body", "table", "thead", "tbody", "tr", "th", "td", "img"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.where = [], None, []

    def handle_starttag(self, tag, attrs):
        if tag not in self.ALLOWED:
            fail("unexpected tag <%s>" % tag)
        if tag == "tr":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.cell = ""
        elif tag == "img":
            src = dict(attrs).get("src", "")
            prefix = "data:image/png;base64,"
            if not src.startswith(prefix):
                fail("thumbnail not embedded: " + src[:40])
            if not base64.b64decode(src[len(prefix):], validate=True).startswith(b"\x89PNG\r\n\x1a\n"):
                fail("thumbnail is not a PNG")
            self.cell += "[png]"
        self.where.append(tag)

    def handle_endtag(self, tag):
        if tag in ("th", "td"):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    with open(path, encoding="utf-8", errors="strict") as f:
        reader = TableReader()
        reader.feed(f.read())
        reader.close()
    return reader.rows[0], reader.rows[1:]


def read_jsonl(path):
    rows, keys = [], []
    with open(path, "rb") as f:
        for line in f:
            if not line.endswith(b"\n"):
                fail("unterminated line")
            item = json.loads(line.decode("utf-8", errors="strict"))
            # The exact bytes of the path come back through surrogateescape.
            item["path_bytes"] = os.fsencode(item["path"]).hex()
            for key in item:
                if key not in keys:
                    keys.append(key)
            rows.append(item)
    return keys, [[row.get(key) for key in keys] for row in rows]


def main():
    kind, path = sys.argv[1], sys.argv[2]
    heading, rows = {"csv": read_csv, "html": read_html, "jsonl": read_jsonl}[kind](path)
    for number, row in enumerate(rows):
        if len(row) != len(heading):
            fail("row %d has %d cells for %d headings" % (number, len(row), len(heading)))
        for name, value in zip(heading, row):
            if value is not None:
                print("%d\t%s\t%s" % (number, name, json.dumps(value)))


main()
