#!/usr/bin/env bash
# Builds the Debian packages tavik-cli and tavik with dpkg-buildpackage from a copy of the
# tracked files in build-deb/src (so that the checkout and its parent folder stay clean),
# then checks them as a packager would: lintian, hardening-check on both programs, and that
# tavik-cli alone installs without Qt and both packages install into a scratch root and
# purge without a trace. The packages are left in build-deb/. JOBS sets the parallel build
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
out=build-deb
rm -rf "$out"
mkdir -p "$out/src"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$out/src"

started=$(date +%s)
(cd "$out/src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-4}" dpkg-buildpackage -b -us -uc)
echo "package.sh: dpkg-buildpackage took $(($(date +%s) - started)) s"

python3 tests/packaging/packaging_check.py deb "$out"
