#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tavik need, and only
# those that are missing. Works as root or through sudo and never asks a question.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    clang libclang-rt-14-dev clang-format clang-tidy
    libgtest-dev libgmock-dev libbenchmark-dev
    locales
    qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation2 fonts-wine fonts-dejavu-core
    xvfb xauth xdotool xclip strace valgrind ghostscript
    dpkg-dev file desktop-file-utils appstream mandoc gdb librsvg2-bin python3 jq time
    lldb python3-lldb x11-utils
    build-essential debhelper devscripts lintian
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "deps.sh: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
