#!/usr/bin/env bash
# Builds the Debian packages tavik-cli and tavik with dpkg-buildpackage from a copy of the
# tracked files (outside a git checkout: of the tree) in build-deb/src, so that neither the
# checkout nor its parent folder gets the build's files, then checks them as a packager
# would: lintian, hardening-check on both programs, that tavik-cli alone installs without
# Qt, and that both install into a scratch root and purge without a trace. The packages
# stay in build-deb/. JOBS sets the parallel build (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
out=build-deb
rm -rf "$out"
mkdir -p "$out/src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$out/src"
else
    tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$out/src"
fi

started=$(date +%s)
(cd "$out/src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-4}" dpkg-buildpackage -b -us -uc)
echo "package.sh: dpkg-buildpackage took $(($(date +%s) - started)) s"

python3 tests/packaging/packaging_check.py deb "$out"
