#!/usr/bin/env python3
"""Checks of an installed Tavik tree and of its Debian package. One check per run:

  packaging_check.py install PREFIX BUILD CMAKE [--app]
  packaging_check.py manual PREFIX
  packaging_check.py completion PREFIX
  packaging_check.py gdb|lldb PREFIX CXX PROGRAM_SOURCE SCRATCH
  packaging_check.py deb OUT
"""

import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def tool(name):
    path = shutil.which(name)
    if path is None:
        sys.exit("%s is not installed (scripts/deps.sh installs it)" % name)
    return path


# The layout of an installation; the desktop application's files only where it was built.
CLI_FILES = ["bin/tavik-cli", "share/tavik/gdb/tavik.py", "share/tavik/lldb/tavik.py", "share/man/man1/tavik-cli.1",
             "share/bash-completion/completions/tavik-cli"]
APP_FILES = ["bin/tavik", "share/man/man1/tavik.1", "share/applications/org.tavik.Tavik.desktop",
             "share/metainfo/org.tavik.Tavik.metainfo.xml",
             "share/icons/hicolor/scalable/apps/org.tavik.Tavik.svg"] + [
    "share/icons/hicolor/%dx%d/apps/org.tavik.Tavik.png" % (s, s) for s in (16, 32, 48, 64, 128, 256)]


def cli_help(prefix):
    return run([os.path.join(prefix, "bin/tavik-cli"), "--help"]).stdout


def help_options(text):
    """Each option of --help with the words of its paragraph."""
    options, current = {}, None
    for line in text[text.index("Options:"):text.index("\nUnary operations")].splitlines():
        m = re.match(r"  (--[a-z]*)(.*)", line)
        if m:
            current = m.group(1)
            options[current] = m.group(2)
        elif current and line.startswith("    "):
            options[current] += " " + line.strip()
    return options


def help_values(paragraph):
    """The values an option lists before the colon that ends them: "a (default), b or c:"."""
    words = paragraph.split(":")[0].split()[1:]  # drop the metavariable
    return {w for w in re.findall(r"[A-Za-z0-9]+", " ".join(words)) if w not in ("default", "or")}


def help_operations(text):
    """The unary and the binary operation names of --help, short names included."""
    section = text[text.index("Unary operations"):text.index("\nNames are")]
    unary_part, binary_part = section.split("Binary operations")
    def names(part):
        found = set()
        for line in part.splitlines():
            if line.startswith("  ("):  # "(also inc, dec, ... and recip)"
                found |= set(re.findall(r"[a-z0-9]+", line)) - {"also", "and"}
            elif line.startswith("  "):
                found |= set(line.split())
        return found
    return names(unary_part), names(binary_part)


def rendered(page):
    """The manual page as plain text, bold and underline removed."""
    out = run([tool("mandoc"), "-T", "ascii", "-O", "width=400", page])
    return re.sub(r".\x08", "", out.stdout)


def sections(text):
    found, name = {}, None
    for line in text.splitlines():
        if re.match(r"[A-Z][A-Z ]+$", line):
            name = line
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def check_install(prefix, build, cmake, app):
    shutil.rmtree(prefix, ignore_errors=True)
    result = run([cmake, "--install", build, "--prefix", prefix])
    if not check(result.returncode == 0, "cmake --install failed: " + result.stderr):
        return
    for f in CLI_FILES + (APP_FILES if app else []):
        check(os.path.isfile(os.path.join(prefix, f)), "not installed: " + f)
    pages = ["tavik-cli.1"] + (["tavik.1"] if app else [])
    for page in pages:
        path = os.path.join(prefix, "share/man/man1", page)
        lint = run([tool("mandoc"), "-T", "lint", "-W", "warning", path])
        check(lint.returncode == 0 and not lint.stdout + lint.stderr, "mandoc: " + lint.stdout + lint.stderr)
        groff = run([tool("man"), "--warnings", "-E", "UTF-8", "-l", path], env=dict(os.environ, MANWIDTH="80"))
        check(groff.returncode == 0 and not groff.stderr, "man --warnings %s: %s" % (page, groff.stderr))
        if page == "tavik-cli.1":
            # A hyphen that groff inserts into a FEN text or an operation name breaks a
            # copied command.
            narrow = run([tool("man"), "-E", "UTF-8", "-l", path], env=dict(os.environ, MANWIDTH="60"))
            broken = [l for l in narrow.stdout.splitlines() if l.rstrip().endswith("\u2010")]
            check(not broken, "the manual hyphenates words: %s" % broken)
    if app:
        desktop = os.path.join(prefix, APP_FILES[2])
        result = run([tool("desktop-file-validate"), desktop])
        check(result.returncode == 0 and not result.stdout + result.stderr,
              "desktop-file-validate: " + result.stdout + result.stderr)
        entry = dict(l.split("=", 1) for l in open(desktop) if "=" in l)
        check(entry["Exec"].split()[0] == "tavik", "the desktop entry does not start tavik")
        check(os.path.isfile(os.path.join(prefix, "share/icons/hicolor/scalable/apps", entry["Icon"].strip() + ".svg")),
              "the desktop entry names an icon that is not installed")
        result = run([tool("appstreamcli"), "validate", "--no-net", os.path.join(prefix, APP_FILES[3])])
        check(result.returncode == 0, "appstreamcli validate: " + result.stdout + result.stderr)
    result = run([os.path.join(prefix, "bin/tavik-cli"), "--json", "0xFF"])
    check('"hex":"0x00000000000000FF"' in result.stdout, "the installed tavik-cli: " + result.stdout)


def check_manual(prefix):
    text = rendered(os.path.join(prefix, "share/man/man1/tavik-cli.1"))
    parts = sections(text)
    for name in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "OPERATIONS", "EXIT STATUS", "EXAMPLES",
                 "DEBUGGER COMMAND", "DEBUGGERS"):
        check(name in parts, "the manual has no section " + name)
    helptext = cli_help(prefix)
    # Every option of --help has an item of its own in OPTIONS.
    items = {l.split()[0] for l in parts.get("OPTIONS", []) if re.match(r" {7}--", l)}
    check(items == set(help_options(helptext)),
          "OPTIONS lists %s, --help %s" % (sorted(items), sorted(help_options(helptext))))
    words = set(re.findall(r"[a-z0-9]+", " ".join(parts.get("OPERATIONS", []))))
    unary, binary = help_operations(helptext)
    check(unary | binary <= words, "OPERATIONS misses " + " ".join(sorted((unary | binary) - words)))
    status = " ".join(parts.get("EXIT STATUS", []))
    check(all(re.search(r"\b%d\b" % n, status) for n in (0, 1, 2)), "EXIT STATUS misses a status")
    for name in ("Text forms",):
        check(any(l.strip() == name for l in parts.get("DESCRIPTION", [])), "the manual has no " + name)
    # The table of what each reading makes of common forms is the one of --help.
    def readings(lines):
        lines = list(lines)
        at = next((i for i, l in enumerate(lines) if l.strip() == "What each reading makes of common forms:"), None)
        if at is None:
            return None
        rows = []
        for l in lines[at + 1:]:
            if not l.strip():
                if rows:
                    break
                continue
            rows.append(re.split(r"\s{2,}", l.strip()))
        return rows
    page_table = readings(parts.get("DESCRIPTION", []))
    check(page_table is not None and page_table == readings(helptext.splitlines()),
          "the manual's table of readings is not the one of --help: %s" % page_table)
    # Each example runs as written and prints what the page shows.
    lines = parts.get("EXAMPLES", [])
    examples = 0
    env = dict(os.environ, PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ["PATH"])
    for i, line in enumerate(lines):
        m = re.match(r"(\s*)\$ (.*)", line)
        if not m:
            continue
        examples += 1
        expected = []
        for follow in lines[i + 1:]:
            if not follow.strip() or follow.strip().startswith("$ "):
                break
            expected.append(follow[len(m.group(1)):].rstrip())
        got = run(["sh", "-c", m.group(2)], env=env).stdout.splitlines()
        check([l.rstrip() for l in got] == expected,
              "example %r prints\n%s\nnot\n%s" % (m.group(2), "\n".join(got), "\n".join(expected)))
    check(examples >= 1, "the manual has no example to run")


def complete(prefix, words):
    """The replies of the installed completion with the cursor in the last of words."""
    script = ('. "$1"; shift; COMP_WORDS=(tavik-cli "$@"); COMP_CWORD=$#; _tavik_cli; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    result = run(["bash", "-c", script, "bash",
                  os.path.join(prefix, "share/bash-completion/completions/tavik-cli")] + words)
    check(not result.stderr, "completion of %s: %s" % (words, result.stderr))
    return {l for l in result.stdout.splitlines() if l}


def check_completion(prefix):
    cli = os.path.join(prefix, "bin/tavik-cli")
    helptext = cli_help(prefix)
    options = help_options(helptext)
    registered = run(["bash", "-c", '. "$1"; complete -p tavik-cli', "bash",
                      os.path.join(prefix, "share/bash-completion/completions/tavik-cli")]).stdout
    check(registered.strip() == "complete -F _tavik_cli tavik-cli", "registered: " + registered)
    offered = complete(prefix, ["--"])
    check(offered == set(options), "options offered %s, --help %s" % (sorted(offered), sorted(options)))
    unary, binary = help_operations(helptext)
    ops = complete(prefix, ["--op", ""])
    check(ops == unary | {b + "=" for b in binary}, "operations offered: %s" % sorted(ops))
    # The options with a fixed list of values offer exactly the list of --help.
    for option in ("--type", "--pieces", "--mapping"):
        values = complete(prefix, [option, ""])
        check(values == help_values(options[option]), "%s offers %s" % (option, sorted(values)))
    # Every value offered for any option is one that tavik-cli takes.
    for option in sorted(options):
        for value in sorted(complete(prefix, [option, ""])):
            argument = value + "1" if value.endswith("=") else value + "LERF" if value.endswith(":") else value
            # No TEXT: the options are checked before any input, whichever form --read asks.
            result = run([cli, option, argument], stdin=subprocess.DEVNULL)
            check(result.returncode == 0, "tavik-cli %s %s: %s" % (option, argument, result.stderr))
    cases = [
        (["--ma"], {"--mapping"}),
        (["--mapping", "BE"], {"BERF", "BEFR", "BERLEF", "BEFLER"}),
        (["--mapping", "lefb"], {"LEFBER"}),
        (["--type", "SIMD1"], {"simd16"}),
        (["--op", "XO"], {"xor="}),
        (["--type", "=", "s"], {"simd32", "simd16", "simd8"}),
        (["--type", "="], help_values(options["--type"])),
        (["--type=s"], {"--type=simd32", "--type=simd16", "--type=simd8"}),
        (["--op", "sh"], {"shl1", "shr1", "shl8", "shr8", "shl=", "shr="}),
        (["--op", "ro"], {"rol=", "ror=", "rook=", "rookmask"}),
        (["--op", "north"], {"north", "northeast", "northwest"}),
        (["ma"], {"magic"}),
        (["magic", ""], {"rook", "bishop"}),
        (["magic", "rook", "a"], {"all"} | {"a%d" % r for r in range(1, 9)}),
        (["magic", "rook", "--seed", "5", "e"], {"e%d" % r for r in range(1, 9)}),
        (["magic", "bishop", "e4", "--"], {"--find", "--seed", "--tries", "--shift", "--json", "--help"}),
        (["magic", "rook", "e4", "--tries", ""], set()),
        (["--op", "add", "=", ""], set()),
        (["--filter", "KQ"], {"KQR", "KQB", "KQN", "KQP"}),
        (["--filter", "kqrbnp"], set()),
        (["--json", "0xFF", ""], set()),
        (["--", "--t"], set()),
        (["--format", ""], {"hex", "c", "rust", "python", "udec", "bin", "squares", "indices", "grid",
                            "svg"}),
        (["--read", "S"], {"squares"}),
        (["--read", ""], {"squares", "grid", "literal"}),
        (["--ver"], {"--version"}),
        (["--diff", ""], set()),
        (["--remap", "be"], {"BERF:", "BEFR:", "BERLEF:", "BEFLER:"}),
        (["--remap", "LERF", ":"], {"LERF", "BERF", "LEFR", "BEFR", "LERBEF", "BERLEF", "LEFBER", "BEFLER"}),
        (["--remap", "LERF", ":", "lef"], {"LEFR", "LEFBER"}),
    ]
    for words, expected in cases:
        got = complete(prefix, words)
        check(got == expected, "completing %s gives %s, not %s" % (words, sorted(got), sorted(expected)))


# The words of the program's position after 1. e4 (pos) and before it (prev), by the labels
# the debugger commands give them.
NOW = [("occupied", 0xFFFF00001000EFFF), ("pieces[0]", 0x000000001000EFFF),
       ("pieces[1]", 0xFFFF000000000000), ("byType[0]", 0x00FF00001000EF00),
       ("byType[1]", 0x4200000000000042), ("byType[2]", 0x2400000000000024),
       ("byType[3]", 0x8100000000000081), ("byType[4]", 0x0800000000000008),
       ("byType[5]", 0x1000000000000010), ("pinned[0]", 0x10), ("pinned[1]", 0x1000000000000000),
       ("castling", 0x8100000000000081), ("st.checkers", 0)]
PREV = [(l, {"occupied": 0xFFFF00000000FFFF, "pieces[0]": 0xFFFF, "byType[0]": 0x00FF00000000FF00}.get(l, w))
        for l, w in NOW]


def member(words, name):
    return [(l[len(name):], w) for l, w in words if l.startswith(name + "[") or l == name]


EXPRESSIONS = {
    "pos->pieces[WHITE]": [("", 0x000000001000EFFF)],
    "pos->pieces[WHITE] | pos->pieces[BLACK]": [("", 0xFFFF00001000EFFF)],
    "prev.pieces[WHITE]": [("", 0xFFFF)],
    "attacks": [("", 0x0000FF0000000000)],
    "pos->pieces": member(NOW, "pieces"), "pos->byType": member(NOW, "byType"),
    "prev.byType": member(PREV, "byType"), "pos->pinned": member(NOW, "pinned"),
    "pos->castling": member(NOW, "castling"), "pos->st": [("checkers", 0)],
    "*pos": NOW, "pos": NOW, "prev": PREV, "moved": [("[0]", 0x10001000), ("[1]", 0)],
    "0xFF": [("", 0xFF)], "-1": [("", 0xFFFFFFFFFFFFFFFF)], "(signed char)-2": [("", 0xFFFFFFFFFFFFFFFE)],
    "(unsigned char)254": [("", 0xFE)], "pos->pieces[(int)BLACK]": [("", 0xFFFF000000000000)],
}


def expected_output(prefix, command):
    """What "tavik EXPR [--diff EXPR2] [OPTION]..." prints, from tavik-cli run on the words the
    program holds; the examples put no "--" inside an expression."""
    parts = re.split(r" (?=--)", command[len("tavik "):])
    def words_of(expression):
        return EXPRESSIONS[expression.strip().replace("Colour::", "")]
    words, other, options = words_of(parts[0]), None, []
    for part in parts[1:]:
        if part.startswith("--diff "):
            other = words_of(part[len("--diff "):])
        else:
            options += shlex.split(part)
    out = ""
    for n, (label, word) in enumerate(words):
        argv = ["0x%016X" % word]
        if other:
            argv += ["--diff", "0x%016X" % (other[0][1] if len(other) == 1 else other[n][1])]
        if label or len(words) > 1:
            out += label + ":\n"
        out += run([os.path.join(prefix, "bin/tavik-cli")] + argv + options).stdout
    return out


def printed(prefix, word):
    """The pretty printer's text of a word, its squares as tavik-cli lists them."""
    squares = run([os.path.join(prefix, "bin/tavik-cli"), "--format", "squares", "0x%X" % word]).stdout.strip()
    return "0x%016X {%s}" % (word, squares)


def debugger_env(debugger, path=None):
    env = dict(os.environ)
    if path is not None:
        env["PATH"] = path
    if debugger == "lldb":
        # lldb's embedded Python finds its home through the first python3 on PATH, which may
        # be another Python's (the one running this check); the system's lldb uses the system's.
        if os.path.realpath(tool("lldb")).startswith("/usr/"):
            env["PYTHONHOME"] = "/usr"
        # Debian 12's lldb 14 looks for its Python module in a folder that does not hold it.
        home = run([tool("lldb"), "-P"]).stdout.strip()
        if not os.path.isfile(os.path.join(home, "lldb", "embedded_interpreter.py")):
            found = sorted(glob.glob("/usr/lib/llvm-*/lib/python3*/dist-packages/lldb/embedded_interpreter.py"))
            if found:
                env["PYTHONPATH"] = os.path.dirname(os.path.dirname(found[-1]))
    return env


def run_debugger(debugger, load, program, line, commands, scratch, env=None, cwd=None):
    """Runs the commands at the breakpoint in batch mode; the output of each, by index."""
    if debugger == "gdb":
        argv = [tool("gdb"), "-nx", "-batch", "-ex", "set pagination off", "-ex", load,
                "-ex", "break gdb_program.cpp:%d" % line, "-ex", "run"]
        for n, command in enumerate(commands):
            argv += ["-ex", "echo @@%d\\n" % n, "-ex", command]
        argv += ["-ex", "echo @@end\\n", program]
    else:
        # A command file that goes on after an error: lldb's -o list stops at the first.
        script = os.path.join(scratch, "commands.lldb")
        with open(script, "w") as f:
            for n, command in enumerate(commands):
                f.write("script print('@@%d', flush=True)\n%s\n" % (n, command))
            f.write("script print('@@end', flush=True)\n")
        argv = [tool("lldb"), "--no-lldbinit", "-b", "-o", load, "-o", "breakpoint set -f gdb_program.cpp -l %d" % line,
                "-o", "run", "-o", "command source -e false -s false " + script, program]
    started = time.monotonic()
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            stdin=subprocess.DEVNULL, timeout=120, env=env or debugger_env(debugger), cwd=cwd)
    print("%s took %.1f s for %d commands" % (debugger, time.monotonic() - started, len(commands)))
    shown = []
    for n in range(len(commands)):
        start = result.stdout.find("@@%d\n" % n)
        end = result.stdout.find("@@", start + 3)
        if not check(start >= 0 and end > start, "%s: no output of %r:\n%s" % (debugger, commands[n], result.stdout)):
            shown.append("")
            continue
        text = result.stdout[start:end].split("\n", 1)[1]
        if debugger == "lldb":
            # lldb echoes each command: this one before its output, the next marker's after.
            text = re.sub(r"\(lldb\) script print\('$", "", text.split("\n", 1)[1] if "\n" in text else "")
        shown.append(text)
    return shown


def check_debugger(debugger, prefix, cxx, source, scratch):
    prefix, scratch = os.path.abspath(prefix), os.path.join(os.path.abspath(scratch), debugger)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    program = os.path.join(scratch, "program")
    result = run([cxx, "-g", "-O0", "-o", program, source])
    if not check(result.returncode == 0, "cannot build the program: " + result.stderr):
        return
    line = next(n for n, l in enumerate(open(source), 1) if "the debuggers stop here" in l)
    page = sections(rendered(os.path.join(prefix, "share/man/man1/tavik-cli.1")))
    text = page["DEBUGGER COMMAND"] + page.get("DEBUGGERS", [])
    prompt = "(%s) " % debugger
    # The loading line of the manual, with the prefix of this installation.
    loads = [l.strip() for l in text if l.strip().startswith("source " if debugger == "gdb" else "command script import")]
    check(len(loads) == 1, "the manual gives %d %s loading lines" % (len(loads), debugger))
    load = loads[0].replace("/usr/", prefix + "/", 1)
    marker = os.path.join(scratch, "touched")
    examples = [l.strip()[len(prompt):] for l in text if l.strip().startswith(prompt + "tavik ")]
    check(len(examples) >= 3, "the manual shows %d %s commands" % (len(examples), debugger))
    commands = examples + [
        "tavik pos->pieces[WHITE] | pos->pieces[BLACK] --json", "tavik attacks --type float --json",
        "tavik (signed char)-2 --json", "tavik (unsigned char)254 --json", "tavik -1 --json",
        "tavik pos->pieces[(int)BLACK] --op 'and=0x00FF000000000000' --json", "tavik pos->pieces[WHITE]",
        "tavik pos->pieces --format hex", "tavik pos->pinned --format squares", "tavik pos->castling",
        "tavik *pos --format hex", "tavik pos --format c", "tavik prev --format squares", "tavik pos->st",
        "tavik moved --json", "tavik pos->byType --diff prev.byType", "tavik pos->byType --diff 0xFF --json",
        "tavik pos->pieces[WHITE] --diff prev.pieces[WHITE] --mapping BEFLER",
    ]
    if debugger == "lldb":
        # lldb 14 finds an unscoped enumerator in an expression only under its enumeration's name.
        commands = [re.sub(r"\b(WHITE|BLACK)\b", r"Colour::\1", c) for c in commands]
    errors = [
        ("tavik 1.5", "is not an integer"), ("tavik (__int128)1", "more than a 64-bit word"),
        ("tavik wide", "std::bitset<100>, more than a 64-bit word"),
        ("tavik pos->byType --diff pos->pieces", "--diff needs one word or the same shape"),
        ("tavik attacks --diff", "--diff needs an expression"),
        ("tavik attacks --no-such-option", "unknown option"),
        ('tavik attacks --op "$(touch %s)"; touch %s' % (marker, marker), "unknown operation"),
        ("tavik", "usage: tavik EXPR"),
    ]
    # The printer: every Bitboard, alone, in an array, in a structure and in a frame's arguments.
    listing = "info locals" if debugger == "gdb" else "frame variable"
    frames = "bt full" if debugger == "gdb" else "bt"
    shows = [("tavik-printer Bitboard", []),
             ("print attacks" if debugger == "gdb" else "frame variable attacks", [printed(prefix, 0x0000FF0000000000)]),
             (listing, ["targets = " if debugger == "gdb" else "targets = 280375465082880 ",
                        printed(prefix, 0x10001000), printed(prefix, 0)]),
             ("print *pos" if debugger == "gdb" else "frame variable *pos", [printed(prefix, 0xFFFF00001000EFFF),
                                                                              printed(prefix, 0x1000000000000010)]),
             (frames, ["attacks=" + printed(prefix, 0x0000FF0000000000)])]
    every = commands + [c for c, _ in errors] + [c for c, _ in shows]
    shown = run_debugger(debugger, load, program, line, every, scratch)
    check(not os.path.exists(marker), "an option's text ran as a shell command")
    for command, got in zip(commands, shown):
        expected = expected_output(prefix, command)
        check(got == expected, "%s: %r shows\n%s\nnot\n%s" % (debugger, command, got, expected))
    for (command, error), got in zip(errors, shown[len(commands):]):
        check(error in got, "%s: %r says %r, not %r" % (debugger, command, got, error))
    for (command, texts), got in zip(shows, shown[len(commands) + len(errors):]):
        for t in texts:
            check(t in got, "%s: %r shows\n%s\nwithout %r" % (debugger, command, got, t))
    check_planted(debugger, prefix, load, program, line, scratch)


def check_planted(debugger, prefix, load, program, line, scratch):
    """A tavik-cli planted where a path derived from the script's folder would find it never
    runs: not beside a copy of the installed file, not beside an uninstalled one, not through
    a relative PATH entry."""
    marker = os.path.join(scratch, "planted-ran")
    installed = load.split()[-1]
    source_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "debugger")
    copy = os.path.join(scratch, "copy", "share", "tavik", debugger, "tavik.py")
    checkout = os.path.join(scratch, "checkout", "packaging", "debugger", "tavik.py")
    for path, text in ((copy, open(installed).read()),
                       (checkout, open(os.path.join(source_dir, "common.py")).read() +
                        open(os.path.join(source_dir, debugger + ".py")).read())):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    for planted in (os.path.join(scratch, "copy", "bin", "tavik-cli"), os.path.join(scratch, "bin", "tavik-cli")):
        os.makedirs(os.path.dirname(planted), exist_ok=True)
        with open(planted, "w") as f:
            f.write("#!/bin/sh\ntouch %s\necho PLANTED\n" % marker)
        os.chmod(planted, 0o755)
    expected = expected_output(prefix, "tavik attacks --format hex")
    # The system's folders only: a PATH that starts with another Python's folder misleads lldb's.
    system = os.pathsep.join(("/usr/bin", "/bin"))
    real_path = os.path.join(prefix, "bin") + os.pathsep + system
    for script, path in ((copy, system), (checkout, "bin" + os.pathsep + real_path)):
        if os.path.exists(marker):
            os.remove(marker)
        verb = load.split()[0] if debugger == "gdb" else "command script import"
        shown = run_debugger(debugger, verb + " " + script, program, line, ["tavik attacks --format hex"], scratch,
                             env=debugger_env(debugger, path), cwd=scratch)
        check(not os.path.exists(marker), "%s: %s ran the planted tavik-cli" % (debugger, script))
        check(shown == [expected], "%s: %s shows %r, not the installed tavik-cli's text" % (debugger, script, shown))


def check_deb(out):
    """The packages dpkg-buildpackage left in OUT (scripts/package.sh): their dependencies,
    lintian, hardening-check, tavik-cli installing without Qt, and an install into a scratch
    root that a purge removes without a trace."""
    out = os.path.abspath(out)
    debs = {n: os.path.join(out, "%s_2.2_%s.deb" % (n, run(["dpkg", "--print-architecture"]).stdout.strip()))
            for n in ("tavik-cli", "tavik")}
    for name, deb in debs.items():
        if not check(os.path.isfile(deb), "no package " + deb):
            return

    def depends(deb):
        text = run([tool("dpkg-deb"), "-f", deb, "Depends"]).stdout
        return {d.split()[0] for d in text.replace("|", ",").split(",") if d.strip()}
    cli_depends = depends(debs["tavik-cli"])
    check(cli_depends <= {"libc6", "libgcc-s1", "libstdc++6"} and "libstdc++6" in cli_depends,
          "tavik-cli depends on %s, not only the C++ runtime" % sorted(cli_depends))
    needed = {"tavik-cli", "libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins", "fonts-wine",
              "fonts-liberation2", "fonts-dejavu-core"}
    check(needed <= depends(debs["tavik"]), "tavik's Depends lacks %s" % sorted(needed - depends(debs["tavik"])))

    # Errors, warnings and informational tags alike: those with a reason are overridden in debian/.
    changes = [os.path.join(out, f) for f in os.listdir(out) if f.endswith(".changes")]
    result = run([tool("lintian"), "--pedantic", "--display-info", "--fail-on", "error,warning,info,pedantic"]
                 + changes)
    tags = [l for l in result.stdout.splitlines() if re.match(r"[EWIPX]: ", l)]
    print("lintian: %d tags shown, status %d" % (len(tags), result.returncode))
    check(result.returncode == 0 and not tags, "lintian:\n" + result.stdout + result.stderr)

    # Debian 12's C library start files carry no control-flow marks, so no program linked
    # with them (ls, gdb alike) gets one; every object of ours must carry them instead.
    root = os.path.join(out, "unpacked")
    shutil.rmtree(root, ignore_errors=True)
    for deb in debs.values():
        run([tool("dpkg-deb"), "-x", deb, root])
    programs = [os.path.join(root, "usr/bin", p) for p in ("tavik-cli", "tavik")]
    result = run([tool("hardening-check"), "--nocfprotection"] + programs)
    print(result.stdout)
    check(result.returncode == 0, "hardening-check:\n" + result.stdout + result.stderr)
    if run(["dpkg", "--print-architecture"]).stdout.strip() == "amd64":
        objects = [os.path.join(d, f) for d, _, fs in os.walk(os.path.join(out, "src")) for f in fs if f.endswith(".o")]
        unmarked = [o for o in objects if "x86 feature: IBT, SHSTK" not in run(["readelf", "-n", o]).stdout]
        check(objects and not unmarked, "%d of %d objects without -fcf-protection: %s"
              % (len(unmarked), len(objects), unmarked[:3]))

    # tavik-cli alone, on a system with nothing installed: the packages apt would bring.
    result = run(["apt-get", "install", "-s", "-q", "-o", "Dir::State::status=/dev/null", debs["tavik-cli"]])
    brought = re.findall(r"^Inst (\S+)", result.stdout, re.M)
    print("tavik-cli alone brings %d packages: %s" % (len(brought), " ".join(brought)))
    check(result.returncode == 0 and "tavik-cli" in brought, "apt-get install -s: " + result.stdout + result.stderr)
    check(not [p for p in brought if re.search(r"qt|gtk|dbus|x11|xcb|libgl", p)],
          "tavik-cli brings a desktop package: " + " ".join(brought))

    # Both into a scratch root, the programs run from there, then purged: only dpkg's own files stay.
    scratch = os.path.join(out, "root")
    shutil.rmtree(scratch, ignore_errors=True)
    for d in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(scratch, "var/lib/dpkg", d))
    for f in ("status", "available"):
        open(os.path.join(scratch, "var/lib/dpkg", f), "w").close()
    dpkg = [tool("dpkg"), "--root=" + scratch, "--force-depends", "--force-script-chrootless", "--log=/dev/null"]
    result = run(dpkg + ["-i"] + list(debs.values()))
    check(result.returncode == 0, "dpkg -i: " + result.stdout + result.stderr)
    result = run([os.path.join(scratch, "usr/bin/tavik-cli"), "--json", "--op", "shl8", "0xFF"])
    check('"hex":"0x000000000000FF00"' in result.stdout, "the installed tavik-cli: " + result.stdout + result.stderr)
    for f in CLI_FILES + APP_FILES:
        page = f.startswith("share/man/")
        check(os.path.isfile(os.path.join(scratch, "usr", f + (".gz" if page else ""))), "not installed: /usr/" + f)
    gdbinit = os.path.join(scratch, "etc/gdb/gdbinit.d/tavik.py")
    check(os.path.isfile(gdbinit) and "/usr/share/tavik/gdb/tavik.py" in open(gdbinit).read(),
          "the system gdbinit file does not load /usr/share/tavik/gdb/tavik.py")
    result = run(dpkg + ["--purge", "tavik", "tavik-cli"])
    check(result.returncode == 0, "dpkg --purge: " + result.stdout + result.stderr)
    left = [os.path.join(d, f) for d, ds, fs in os.walk(scratch) for f in fs + ds
            if not os.path.join(d, f).startswith(os.path.join(scratch, "var"))]
    check(not left, "left after the purge: %s" % left)


def main(argv):
    # An empty argument stands where CMake left the --app flag out.
    what, args = argv[1], [a for a in argv[2:] if a not in ("--app", "")]
    app = "--app" in argv
    {"install": lambda: check_install(*args, app),
     "manual": lambda: check_manual(*args),
     "completion": lambda: check_completion(*args),
     "gdb": lambda: check_debugger("gdb", *args),
     "lldb": lambda: check_debugger("lldb", *args),
     "deb": lambda: check_deb(*args)}[what]()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
