#!/usr/bin/env bash
# Counts the instructions of each phase of Tavik's start -> first paint -> quit (start_tavik)
# and of the bare Qt MDI floor (start_bare_mdi) under callgrind, and prints each phase with
# its share of the whole. Instruction counts do not wander with the machine's load as times
# do, so two runs give the same table; start_bench gives the times.
# Usage: bench/start_phases.sh [BUILD_DIR]    (needs valgrind)
set -euo pipefail
build=${1:-build}
for p in start_tavik start_bare_mdi; do
    [ -x "$build/bench/$p" ] || { echo "no $build/bench/$p: build first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "start_phases.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

for p in start_tavik start_bare_mdi; do
    "$build/bench/$p" 2>/dev/null # writes the settings that the measured run reads
    valgrind --tool=callgrind --callgrind-out-file="$work/$p.out" "$build/bench/$p" \
        >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --threshold=100 "$work/$p.out" >"$work/$p.txt" 2>/dev/null
    callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$work/$p.out" \
        >"$work/$p.callers.txt" 2>/dev/null
done

# Each phase: indent, label, and the function (as callgrind names it, without the file)
# whose inclusive count it is. A function that does not run prints as 0.
python3 - "$work" <<'EOF'
import re, sys
work = sys.argv[1]

def counts(path):
    table = {}
    for line in open(path, errors="replace"):
        m = re.match(r"\s*([\d,]+) \([ \d.]+%\)  (.*?)(?: \[.*\])?$", line)
        if not m:
            continue
        name = m.group(2)
        name = name.split(":", 1)[1] if re.match(r"^(\?\?\?|[^:]*\.\w+):", name) else name
        value = int(m.group(1).replace(",", ""))
        table[name] = max(value, table.get(name, 0))
    return table

def find(table, functions):
    if isinstance(functions, str):
        functions = (functions,)
    return sum(max((v for k, v in table.items() if k.startswith(f)), default=0)
               for f in functions)

# Returns how often `function` was called: the sum of the call counts of its callers in the
# caller tree.
def calls(path, function):
    for block in open(path, errors="replace").read().split("\n\n"):
        if any("*  " in line and function in line for line in block.splitlines()):
            return sum(int(m.group(1)) for m in re.finditer(r"\s< .*\((\d+)x\)", block))
    return 0

def show(title, table, phases):
    total = table.get("PROGRAM TOTALS", 0) or max(table.values())
    print(f"{title}: {total / 1e6:.1f} M instructions (inclusive counts; the indented lines are parts)")
    for indent, label, function in phases:
        n = find(table, function)
        print(f"  {'  ' * indent}{label:<{44 - 2 * indent}} {n / 1e6:7.2f} M  {100 * n / total:5.1f} %")

tavik = counts(f"{work}/start_tavik.txt")
show("start_tavik", tavik, [
    (0, "loading and linking the libraries", "_dl_start"),
    (0, "QApplication", "QApplication::QApplication("),
    (0, "start-up guards: resource check", "CheckStartupResources("),
    (0, "InitInstance", "CTavikApp::InitInstance()"),
    (1, "application font", "CTavikApp::CreateAppFont()"),
    (2, "of it the font database", "QFontDatabasePrivate::ensureFontDatabase()"),
    (3, "of it fontconfig's set-up", "FcInitLoadConfigAndFonts"),
    (1, "main frame", "CMDIFrameWnd::LoadFrame(unsigned int, unsigned int)"),
    (2, "menu bar", "CMDIFrameWnd::SetMenus("),
    (2, "main toolbars and status bar", "CMainFrame::OnCreate()"),
    (3, "status bar (the first font face too)", ("CStatusBar::Create(", "CStatusBar::SetIndicators(")),
    (2, "window icon", "CWinApp::LoadIcon("),
    (1, "child menu", "CDocTemplate::CDocTemplate("),
    (1, "document, child frame, view", "CWinApp::ProcessShellCommand("),
    (2, "child's bars, combo boxes, slider", "CChildFrame::OnCreate()"),
    (1, "images read: bar strips and icons", "QImageReader::read(QImage*)"),
    (1, "showing the main window", "CWnd::ShowWindow("),
    (0, "event loop to the first paint and the close", "QApplication::exec()"),
    (1, "painting", "QWidgetRepaintManager::sync("),
    (2, "board view", "(anonymous namespace)::WndWidget::paintEvent("),
    (2, "tool buttons", ("ToolBarButton::paintEvent(", "QToolButton::paintEvent(")),
    (2, "toolbar handles and captions", "CaptionedBar::paintEvent("),
    (2, "menu bar", "QMenuBar::paintEvent("),
    (2, "sub-window frame", "QMdiSubWindow::paintEvent("),
    (1, "close: documents, windows, settings", "CMDIFrameWnd::OnClose()"),
    (0, "~QApplication", "QApplication::~QApplication()"),
])
bare = counts(f"{work}/start_bare_mdi.txt")
show("start_bare_mdi", bare, [
    (0, "loading and linking the libraries", "_dl_start"),
    (0, "QApplication", "QApplication::QApplication("),
    (0, "first font: database and face", "QFontDatabasePrivate::ensureFontDatabase()"),
    (1, "of it fontconfig's set-up", "FcInitLoadConfigAndFonts"),
    (0, "event loop to the first paint", "QApplication::exec()"),
    (1, "painting", "QWidgetRepaintManager::sync("),
    (0, "~QApplication", "QApplication::~QApplication()"),
])
for p in ("start_tavik", "start_bare_mdi"):
    callers = f"{work}/{p}.callers.txt"
    # Each posted event wakes the event loop once; each parallel fill of the raster engine
    # hands its slices to the global thread pool, whose first use starts its threads.
    print(f"{p}: {calls(callers, 'QEventDispatcherGlib::wakeUp()')} event-loop wake-ups, "
          f"{calls(callers, 'QThreadPool::start(std::function')} fill slices run on pool threads")
print(f"ratio of the totals: {tavik['PROGRAM TOTALS'] / bare['PROGRAM TOTALS']:.3f}")
EOF
