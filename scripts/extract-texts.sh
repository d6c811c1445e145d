#!/usr/bin/env bash
# Writes the catalogue's template: every text marked for translation in the program's sources
# (Tr, N_, NC_ in C++; tr in the page's JavaScript) and every translatable field of the desktop
# entry, the AppStream data and the MIME type, with where it stands.
#   extract-texts.sh OUT.pot
# Then `msgmerge --update design/po/LANG.po OUT.pot` brings a language up to date, and
# `msgcmp design/po/LANG.po OUT.pot` finds what it still lacks.
set -euo pipefail
out=${1:?usage: extract-texts.sh OUT.pot}
cd "$(dirname "$0")/.."
mapfile -t cpp < <(git ls-files -- 'app/*.cpp' 'ui/*.cpp' 'ui/*.h' 'design/*.cpp' 'lesson/*.cpp' 'synthesis/*.cpp' \
    'export/*.cpp' 'recording/*.cpp' 'web/*.cpp' 2>/dev/null || find app ui design lesson synthesis export recording web -name '*.cpp')
mapfile -t js < <(git ls-files -- 'web/*.js' | grep -v -e service-worker -e live-worklet)
common=(--from-code=UTF-8 --sort-by-file --no-wrap --package-name=stemning --msgid-bugs-address="see README.md, Translating"
        --add-comments=TRANSLATORS: )
xgettext "${common[@]}" -L C++ --keyword=Tr:1,1t --keyword=Tr:1c,2,2t --keyword=N_ --keyword=NC_:1c,2 \
    -o "$out.cpp" "${cpp[@]}"
xgettext "${common[@]}" -L JavaScript --keyword=tr:1,1t --keyword=tr:1c,2,2t -o "$out.js" "${js[@]}" 2>/dev/null ||
    : > "$out.js"
xgettext "${common[@]}" -o "$out.data" data/dk.quorvale.Stemning.desktop.in data/dk.quorvale.Stemning.metainfo.xml.in \
    data/dk.quorvale.Stemning.mime.xml.in
parts=("$out.cpp" "$out.data")
if [ -s "$out.js" ]; then
    parts+=("$out.js")
fi
msgcat --no-wrap --sort-by-file -o "$out" "${parts[@]}"
rm -f "$out.cpp" "$out.js" "$out.data"
