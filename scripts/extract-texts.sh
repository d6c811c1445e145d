#!/usr/bin/env bash
# Writes the catalogue's template: every text marked for translation in the program's sources
# (Tr, N_, NC_ in C++; tr in the page's JavaScript), every translatable field of the desktop
# entry, the AppStream data and the MIME type, and every paragraph, heading, list item, table
# cell and picture's text of the guide and the manual (by po4a), with where it stands.
#   extract-texts.sh OUT.pot
# Then `msgmerge --update design/po/LANG.po OUT.pot` brings a language up to date, and
# `msgcmp design/po/LANG.po OUT.pot` finds what it still lacks.
set -euo pipefail
out=${1:?usage: extract-texts.sh OUT.pot}
cd "$(dirname "$0")/.."
mapfile -t cpp < <(git ls-files --cached --others --exclude-standard -- 'app/*.cpp' 'ui/*.cpp' 'ui/*.h' 'design/*.cpp' 'lesson/*.cpp' 'synthesis/*.cpp' \
    'export/*.cpp' 'recording/*.cpp' 'web/*.cpp' 2>/dev/null || find app ui design lesson synthesis export recording web -name '*.cpp')
mapfile -t js < <(git ls-files --cached --others --exclude-standard -- 'web/*.js' | grep -v -e service-worker -e live-worklet)
common=(--from-code=UTF-8 --sort-by-file --no-wrap --package-name=stemning --msgid-bugs-address="see README.md, Translating"
        --add-comments=TRANSLATORS: )
xgettext "${common[@]}" -L C++ --keyword=Tr:1,1t --keyword=Tr:1c,2,2t --keyword=N_ --keyword=NC_:1c,2 \
    -o "$out.cpp" "${cpp[@]}"
# The page's HTML as the tr() calls the page makes of its texts, under the page's own name.
html=$(mktemp -d)
trap 'rm -rf "$html"' EXIT
mkdir -p "$html/web"
python3 scripts/html_texts.py web/index.html > "$html/web/index.html"
xgettext "${common[@]}" -L JavaScript --keyword=tr:1,1t --keyword=trIn:1c,2,2t --keyword=N_ -D "$html" -D . \
    -o "$out.js" "${js[@]}" web/index.html
xgettext "${common[@]}" -o "$out.data" data/dk.quorvale.Stemning.desktop.in data/dk.quorvale.Stemning.metainfo.xml.in \
    data/dk.quorvale.Stemning.mime.xml.in
# The guide and the manual are written in Danish; po4a cuts them into whole paragraphs, inline
# markup and all, so that a translation can reorder a sentence's words.
for document in xhtml:data/guide/index.html man:data/stemning.da.1; do
    po4a-updatepo -f "${document%%:*}" -m "${document#*:}" -M UTF-8 --package-name stemning \
        --msgid-bugs-address "see README.md, Translating" --wrap-po no -p "$out.${document%%:*}" >/dev/null
done
msgcat --no-wrap --sort-by-file -o "$out" "$out.cpp" "$out.data" "$out.js" "$out.xhtml" "$out.man"
rm -f "$out.cpp" "$out.js" "$out.data" "$out.xhtml" "$out.man"
