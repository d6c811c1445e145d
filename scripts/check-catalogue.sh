#!/usr/bin/env bash
# Fails while a text of the program is missing from a language's catalogue, is left fuzzy or
# untranslated there, or a catalogue does not compile: every text the sources mark (and every
# field of the desktop entry, AppStream data and MIME type) must have its translation.
#   check-catalogue.sh
set -euo pipefail
cd "$(dirname "$0")/.."
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
bash scripts/extract-texts.sh "$template"
status=0
while read -r code; do
    [ -n "$code" ] || continue
    po=design/po/$code.po
    if ! msgcmp "$po" "$template"; then
        echo "check-catalogue: $po lacks texts of the program (msgmerge --update $po, then translate them)" >&2
        status=1
    fi
    statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1)
    if [[ "$statistics" == *fuzzy* || "$statistics" == *untranslated* ]]; then
        echo "check-catalogue: $po: $statistics" >&2
        status=1
    fi
done < design/po/LINGUAS
exit $status
