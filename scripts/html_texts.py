#!/usr/bin/env python3
"""Lists the texts of an HTML page the way the page translates them (each text node, trimmed,
and the aria-label, aria-description, title, alt and placeholder attributes), as tr("…") calls on
the lines they stand on, so that xgettext reads them as JavaScript.
    html_texts.py PAGE.html > OUT"""
import html.parser
import json
import sys

ATTRIBUTES = {"aria-label", "aria-description", "title", "alt", "placeholder"}


class Texts(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []  # (line, text)
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        for name, value in attrs:
            if name in ATTRIBUTES and value and value.strip():
                self.found.append((self.getpos()[0], value))

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip and data.strip():
            self.found.append((self.getpos()[0], data.strip()))


page = Texts()
with open(sys.argv[1], encoding="utf-8") as source:
    page.feed(source.read())
lines = {}
for line, text in page.found:
    lines.setdefault(line, []).append("tr(%s);" % json.dumps(text, ensure_ascii=False))
last = max(lines) if lines else 0
for number in range(1, last + 1):
    print(" ".join(lines.get(number, [])))
