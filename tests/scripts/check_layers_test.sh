#!/usr/bin/env bash
# Plants allowed and forbidden includes in a scratch repository and checks that
# scripts/check-layers.sh reports exactly the forbidden ones, with file, line and include.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q .
mkdir -p scripts engine framework cli
cp "$here/scripts/check-layers.sh" scripts/

printf '%s\n' '#include "types.h"' '#include "engine/bits.h"' '#include <cstdint>' \
    '#include <locale.h>' > engine/ok.h
printf '%s\n' '#include "Wnd.h"' '#include <QWidget>' '#include <X11/XKBlib.h>' > framework/ok.h
printf '%s\n' '#include "cli.h"' '#include "engine/text.h"' '#include <iostream>' > cli/ok.cpp
git add . && git -c user.name=t -c user.email=t@t commit -qm ok
scripts/check-layers.sh >/dev/null || { echo "FAIL: clean tree reported" >&2; exit 1; }

# A tracked file and a new, unignored one are both read.
printf '%s\n' '#include <array>' '#include <QString>' > engine/qt.h
git add engine/qt.h
printf '%s\n' '#include "../framework/Wnd.h"' > engine/up.cpp
printf '%s\n' '#include "resources/ids.h"' '#  include "../docview/TavikView.h"' \
    '#include <engine/types.h>' > framework/app.cpp
printf '%s\n' '#include <QtCore/QString>' '#include "framework/Wnd.h"' > cli/qt.cpp
set +e
out=$(scripts/check-layers.sh 2>&1)
status=$?
set -e
expected=(
    'engine/qt.h:2: #include <QString>'
    'engine/up.cpp:1: #include "../framework/Wnd.h"'
    'framework/app.cpp:1: #include "resources/ids.h"'
    'framework/app.cpp:2: #  include "../docview/TavikView.h"'
    'framework/app.cpp:3: #include <engine/types.h>'
    'cli/qt.cpp:1: #include <QtCore/QString>'
    'cli/qt.cpp:2: #include "framework/Wnd.h"'
)
fail=0
[ $status -eq 1 ] || { echo "FAIL: exit status $status, not 1" >&2; fail=1; }
for e in "${expected[@]}"; do
    grep -qF -- "$e" <<<"$out" || { echo "FAIL: not reported: $e" >&2; fail=1; }
done
[ "$(grep -c -- ' -- ' <<<"$out")" -eq ${#expected[@]} ] ||
    { echo "FAIL: other lines reported:" >&2; echo "$out" >&2; fail=1; }
[ $fail -eq 0 ] && echo "check_layers_test.sh: all planted includes found"
exit $fail
