#!/usr/bin/env bash
# Makes the guide's pictures of the window from the real program under a private Xvfb:
# data/guide/vindue.png (the start state) and data/guide/savtak.png (after "Savtak"), and the
# same in every other language of design/po/LINGUAS, in data/guide/<code>/.
# Run it again when the window changes, and commit the pictures.
#   make-guide-pictures.sh [binary]   (default: build/release/app/stemning)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/app/stemning}
[ -x "$binary" ] || { echo "make-guide-pictures: build the program first ($binary)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/stemning-pictures-XXXXXX")
chmod 700 "$work"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

# One language's pictures into `folder`.
pictures_in() {
    local code=$1 folder=$2 window=
    mkdir -p "$folder"
    XDG_RUNTIME_DIR="$work" HOME="$work" PULSE_SERVER=unix:/nonexistent DBUS_SESSION_BUS_ADDRESS=disabled: \
        LANGUAGE= LC_ALL= LC_MESSAGES= LANG="$code.UTF-8" "$binary" >"$work/log" 2>&1 &
    program=$!
    for _ in $(seq 300); do
        window=$(xdotool search --name 'Ren og tempereret stemning|Just and tempered tuning' 2>/dev/null | head -n 1) &&
            [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "make-guide-pictures: no window appeared" >&2; cat "$work/log" >&2; exit 1; }
    sleep 0.8 # the start-up curve
    # Away from the buttons, so that no hover shows.
    xdotool mousemove --window "$window" 5 5
    import -window "$window" -strip "png:$folder/vindue.png"
    xdotool mousemove --window "$window" $((512 + 52)) $((456 + 8)) click 1 mousemove --window "$window" 5 5
    sleep 0.5
    import -window "$window" -strip "png:$folder/savtak.png"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
    # The same pixels, packed tighter: every visitor of the page downloads them.
    for picture in "$folder/vindue.png" "$folder/savtak.png"; do
        convert "$picture" -strip -define png:compression-level=9 -define png:compression-filter=1 \
            -define png:compression-strategy=0 "$picture"
    done
    echo "made $folder/vindue.png and $folder/savtak.png"
}

pictures_in da data/guide
while read -r code; do
    [ -n "$code" ] && pictures_in "$code" "data/guide/$code"
done < design/po/LINGUAS
