#!/usr/bin/env bash
# Installs the Debian packages a task needs. Checks first what is already there, so a prepared
# machine is left alone.
#   install-deps.sh run      building and running the program
#   install-deps.sh package  that, and building the Debian package with the page in it
#   install-deps.sh web      building the page: the core compiled to WebAssembly
#   install-deps.sh          everything: also the page, the tests, benchmarks, fuzzing and package checks
set -euo pipefail

run=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev qt6-wayland libgl-dev
    libpulse-dev libglib2.0-dev libsndfile1-dev nlohmann-json3-dev fonts-liberation2 fonts-dejavu-core qt6-translations-l10n gettext po4a shared-mime-info
)
package=(dpkg-dev file)
web=(cmake ninja-build emscripten nodejs googletest nlohmann-json3-dev gettext po4a)
tests=(
    clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
    pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
    xvfb xdotool x11-utils libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev imagemagick strace procps util-linux fonts-dejavu-core
    weston dbus at-spi2-core python3 python3-pyatspi orca gsettings-desktop-schemas chromium
    qt6-gtk-platformtheme adwaita-qt6
    lintian desktop-file-utils appstream sox man-db bsdextrautils xdg-utils shared-mime-info libglib2.0-bin openbox python3-brotli firefox-esr webkit2gtk-driver
)

case "${1:-all}" in
run) packages=("${run[@]}") ;;
package) packages=("${run[@]}" "${package[@]}" "${web[@]}") ;;
web) packages=("${web[@]}") ;;
all) packages=("${run[@]}" "${package[@]}" "${web[@]}" "${tests[@]}") ;;
*)
    echo "install-deps: unknown set '$1' (run, package, web or all)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# npm checks the guide with axe-core. A machine whose Node.js brings its own npm keeps it;
# Debian's npm is installed only where there is none.
if [ "${1:-all}" = all ] && ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
