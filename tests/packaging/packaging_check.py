#!/usr/bin/env python3
"""Checks of an installed Tavik tree and of its Debian package. One check per run:

  packaging_check.py install PREFIX BUILD CMAKE [--app]
  packaging_check.py manual PREFIX
  packaging_check.py completion PREFIX
  packaging_check.py gdb PREFIX CXX PROGRAM_SOURCE SCRATCH
  packaging_check.py deb BUILD CPACK SCRATCH [--app]
"""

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
CLI_FILES = ["bin/tavik-cli", "share/tavik/gdb/tavik.py", "share/man/man1/tavik-cli.1",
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
                 "DEBUGGER COMMAND"):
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
        (["--format", ""], {"hex", "c", "rust", "python", "squares", "grid", "svg"}),
        (["--read", "S"], {"squares"}),
        (["--diff", ""], set()),
        (["--remap", "be"], {"BERF:", "BEFR:", "BERLEF:", "BEFLER:"}),
        (["--remap", "LERF", ":"], {"LERF", "BERF", "LEFR", "BEFR", "LERBEF", "BERLEF", "LEFBER", "BEFLER"}),
        (["--remap", "LERF", ":", "lef"], {"LEFR", "LEFBER"}),
    ]
    for words, expected in cases:
        got = complete(prefix, words)
        check(got == expected, "completing %s gives %s, not %s" % (words, sorted(got), sorted(expected)))


def check_gdb(prefix, cxx, source, scratch):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    program = os.path.join(scratch, "program")
    result = run([cxx, "-g", "-O0", "-o", program, source])
    if not check(result.returncode == 0, "cannot build the program: " + result.stderr):
        return
    page = sections(rendered(os.path.join(prefix, "share/man/man1/tavik-cli.1")))["DEBUGGER COMMAND"]
    source_lines = [l.strip() for l in page if l.strip().startswith("source ")]
    check(len(source_lines) == 1, "the manual gives %d source lines" % len(source_lines))
    load = source_lines[0].replace("source /usr/", "source " + prefix + "/", 1)
    marker = os.path.join(scratch, "touched")
    values = {"pos->pieces[WHITE]": 0x000000000000FFFF,
              "pos->pieces[WHITE] | pos->pieces[BLACK]": 0xFFFF00000000FFFF,
              "attacks": 0x0000FF0000000000}
    # command, the word it hands to tavik-cli (None: the value in values), the text of its error
    commands = [(l.strip()[len("(gdb) "):], None, None) for l in page if l.strip().startswith("(gdb) tavik ")]
    check(len(commands) >= 1, "the manual shows no tavik command")
    commands += [
        ("tavik pos->pieces[WHITE] | pos->pieces[BLACK] --json", 0xFFFF00000000FFFF, None),
        ("tavik attacks --type float --json", 0x0000FF0000000000, None),
        ("tavik (signed char)-2 --json", 0xFFFFFFFFFFFFFFFE, None),
        ("tavik (unsigned char)254 --json", 0xFE, None),
        ("tavik -1 --json", 0xFFFFFFFFFFFFFFFF, None),
        ("tavik pos->pieces[(int)BLACK] --op 'and=0x00FF000000000000' --json", 0xFFFF000000000000, None),
        ("tavik pos->pieces[WHITE]", 0xFFFF, None),
        ("tavik 1.5", None, "is not an integer"),
        ("tavik pos->pieces", None, "is not an integer"),
        ("tavik (__int128)1", None, "more than a 64-bit word"),
        ("tavik attacks --no-such-option", None, "unknown option"),
        ('tavik attacks --op "$(touch %s)"; touch %s' % (marker, marker), None, "unknown operation"),
        ("tavik", None, "usage: tavik EXPR"),
    ]
    argv = [tool("gdb"), "-nx", "-batch", "-ex", "set pagination off", "-ex", load,
            "-ex", "break inspect", "-ex", "run"]
    for n, (command, _, _) in enumerate(commands):
        argv += ["-ex", "echo @@%d\\n" % n, "-ex", command]
    argv += ["-ex", "echo @@end\\n", program]
    started = time.monotonic()
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            stdin=subprocess.DEVNULL, timeout=120)
    print("gdb took %.1f s" % (time.monotonic() - started))
    out = result.stdout
    check(not os.path.exists(marker), "an option's text ran as a shell command")
    for n, (command, word, error) in enumerate(commands):
        start, end = out.find("@@%d\n" % n), out.find("@@", out.find("@@%d\n" % n) + 3)
        if not check(start >= 0 and end > start, "no output of %r:\n%s" % (command, out)):
            continue
        shown = out[start:end].split("\n", 1)[1]
        if error:
            check(error in shown, "%r says %r, not %r" % (command, shown, error))
            continue
        expression, _, options = command[len("tavik "):].partition(" --")
        if word is None:
            word = values[expression.strip()]
        expected = run([os.path.join(prefix, "bin/tavik-cli"), "0x%016X" % word] +
                       (shlex.split("--" + options) if options else [])).stdout
        check(shown == expected, "%r shows\n%s\nnot\n%s" % (command, shown, expected))


def check_deb(build, cpack, scratch, app):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    started = time.monotonic()
    result = run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", scratch])
    print("cpack took %.1f s" % (time.monotonic() - started))
    debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
    if not check(result.returncode == 0 and len(debs) == 1, "cpack: " + result.stdout + result.stderr):
        return
    deb = os.path.join(scratch, debs[0])
    depends = run([tool("dpkg-deb"), "-f", deb, "Depends"]).stdout
    names = {d.split()[0] for d in depends.replace("|", ",").split(",") if d.strip()}
    # The libraries' packages come from dpkg-shlibdeps, with versions.
    needed = {"libc6", "libstdc++6"} | ({"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins",
                                          "fonts-wine", "fonts-liberation2", "fonts-dejavu-core"} if app else set())
    check(needed <= names, "Depends: %s lacks %s" % (depends, " ".join(sorted(needed - names))))
    check(re.search(r"libc6 \(>= [0-9.]+\)", depends), "Depends has no versioned libc6: " + depends)
    root = os.path.join(scratch, "root")
    result = run([tool("dpkg-deb"), "-x", deb, root])
    check(result.returncode == 0, "dpkg-deb -x: " + result.stderr)
    for f in CLI_FILES + (APP_FILES if app else []):
        check(os.path.isfile(os.path.join(root, "usr", f)), "not in the package: /usr/" + f)
    result = run([os.path.join(root, "usr/bin/tavik-cli"), "--json", "--op", "shl8", "0xFF"])
    check(result.returncode == 0 and '"hex":"0x000000000000FF00"' in result.stdout,
          "the unpacked tavik-cli: " + result.stdout + result.stderr)


def main(argv):
    # An empty argument stands where CMake left the --app flag out.
    what, args = argv[1], [a for a in argv[2:] if a not in ("--app", "")]
    app = "--app" in argv
    {"install": lambda: check_install(*args, app),
     "manual": lambda: check_manual(*args),
     "completion": lambda: check_completion(*args),
     "gdb": lambda: check_gdb(*args),
     "deb": lambda: check_deb(*args, app)}[what]()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
