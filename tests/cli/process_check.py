#!/usr/bin/env python3
"""Checks of the tavik-cli program as a process. One check per run:

  process_check.py json TAVIK_CLI      strict JSON: no number beyond 2^53, read by jq too
  process_check.py write TAVIK_CLI     a failed write says so in one line and exits 1
  process_check.py read TAVIK_CLI      a failed read of standard input too
  process_check.py longline TAVIK_CLI  a 200 MB line in bounded memory, as its cut line
  process_check.py version PROGRAM NAME  --version without a display
"""

import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def strict_int(text):
    value = int(text)
    check(abs(value) <= 2 ** 53, "a JSON number beyond 2^53: " + text)
    return value


def check_json(cli):
    rng = random.Random(0x15)
    words = [0, 2 ** 64 - 1, 2 ** 63, 2 ** 53 + 1] + [rng.getrandbits(64) for _ in range(200)]
    texts = ["0x%016X" % w for w in words]
    for options in ([], ["--type", "simd32"], ["--type", "simd8"], ["--type", "float"],
                    ["--diff", "0x8000000000000001"]):
        out = subprocess.run([cli, "--json"] + options, input="\n".join(texts) + "\n",
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        lines = out.splitlines()
        check(len(lines) == len(words), "%d lines for %d words" % (len(lines), len(words)))
        for word, line in zip(words, lines):
            obj = json.loads(line, parse_int=strict_int)
            check(obj["unsigned"] == str(word), "unsigned %s for %d" % (obj["unsigned"], word))
            check(int(obj["hex"], 16) == word, "hex %s for %d" % (obj["hex"], word))
            signed = word - 2 ** 64 if word >= 2 ** 63 else word
            check(obj["decimal"] == str(signed), "decimal %s for %d" % (obj["decimal"], word))
            check(all(isinstance(v, str) for v in obj["lanes"]), "a lane not a string: " + line)
            if options == []:
                check(obj["lanes"] == [str(signed)], "lanes %s for %d" % (obj["lanes"], word))
        # jq reads the same digits back.
        jq = shutil.which("jq")
        if check(jq is not None, "jq is not installed (scripts/deps.sh installs it)"):
            got = subprocess.run([jq, "-r", ".unsigned"], input=out, stdout=subprocess.PIPE,
                                 text=True, check=True).stdout.split()
            check(got == [str(w) for w in words], "jq reads other unsigned values")


def check_write(cli):
    # A full disk.
    with open("/dev/full", "w") as full:
        r = subprocess.run([cli, "--format", "hex", "1"], stdout=full, stderr=subprocess.PIPE,
                           text=True)
    check(r.returncode == 1, "/dev/full: status %d" % r.returncode)
    check(r.stderr.count("\n") == 1 and "cannot write" in r.stderr, "/dev/full: " + r.stderr)
    # --help and --version into a full disk too.
    for option in ("--help", "--version"):
        with open("/dev/full", "w") as full:
            r = subprocess.run([cli, option], stdout=full, stderr=subprocess.PIPE, text=True)
        check(r.returncode == 1 and r.stderr.count("\n") == 1, "%s to /dev/full: %d %s" %
              (option, r.returncode, r.stderr))
    # The magic subcommand, each of its outputs.
    magic = subprocess.run([cli, "magic", "rook", "a1", "--find"], stdout=subprocess.PIPE,
                           text=True).stdout.strip()
    for args in (["rook", "a1", magic], ["bishop", "c1", "--find", "--json"],
                 ["--help"]):
        with open("/dev/full", "w") as full:
            r = subprocess.run([cli, "magic"] + args, stdout=full, stderr=subprocess.PIPE,
                               text=True)
        check(r.returncode == 1 and r.stderr.count("\n") == 1 and "cannot write" in r.stderr,
              "magic %s to /dev/full: %d %s" % (" ".join(args), r.returncode, r.stderr))
    # A closed pipe with SIGPIPE ignored: the write fails with EPIPE.
    read_end, write_end = os.pipe()
    os.close(read_end)
    proc = subprocess.Popen([cli, "--json"], stdin=subprocess.PIPE, stdout=write_end,
                            stderr=subprocess.PIPE,
                            preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    os.close(write_end)
    _, err = proc.communicate(b"0x3039\n" * 100000)
    err = err.decode()
    check(proc.returncode == 1, "closed pipe: status %d" % proc.returncode)
    check(err.count("\n") == 1 and "cannot write" in err, "closed pipe: " + err)


def check_read(cli):
    # A directory as standard input fails at the first read, with EISDIR.
    for args in (["--format", "hex"], ["--format", "hex", "1", "-"], ["--read", "grid"]):
        directory = os.open("/", os.O_RDONLY)
        r = subprocess.run([cli] + args, stdin=directory, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
        os.close(directory)
        check(r.returncode == 1 and r.stderr == "tavik-cli: cannot read the input: " +
              os.strerror(21) + "\n", "%s < /: %d %s" % (args, r.returncode, r.stderr))
        check(r.stdout == ("0x0000000000000001\n" if "1" in args else ""),
              "%s < /: %r" % (args, r.stdout))


def check_longline(cli):
    size = 200 * 1000 * 1000
    for options, head in (([], "0x12"), (["--read", "grid"], "10000000 "),
                          (["--read", "literal"], "1")):
        # GNU time measures the program alone: a child forked from this script would count
        # the script's own pages in its peak.
        timer = shutil.which("time") or "/usr/bin/time"
        if not check(os.path.exists(timer), "GNU time is not installed (scripts/deps.sh installs it)"):
            return
        peak = os.path.join(tempfile.mkdtemp(), "peak")
        proc = subprocess.Popen([timer, "-f", "%M", "-o", peak, cli] + options, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        chunk = b"3" * (1 << 20) if head == "0x12" else b" " * (1 << 20)
        result = {}

        def reader():
            result["out"] = proc.stdout.read()
            result["err"] = proc.stderr.read()

        t = threading.Thread(target=reader)
        t.start()
        proc.stdin.write(head.encode())
        sent = len(head)
        while sent < size:
            proc.stdin.write(chunk)
            sent += len(chunk)
        proc.stdin.write(b"\n5\n")
        proc.stdin.close()
        status = proc.wait()
        t.join()
        rss_kb = int(open(peak).read().split()[-1])
        check(rss_kb < 16 * 1024, "%s: max RSS %d kB" % (options, rss_kb))
        print("%s: max RSS %d kB for a line of %d bytes" % (options or ["default"], rss_kb, sent))
        # The same as the line cut to what the reading keeps.
        cut = (head.encode() + chunk * 1)[:8191].decode() + "\n5\n"
        if options == ["--read", "literal"]:
            check(status == 2 and "bytes" in result["err"].decode(),
                  "a long literal is refused: " + result["err"].decode())
            continue
        expected = subprocess.run([cli] + options, input=cut.encode(), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        check(result["out"] == expected.stdout and result["err"] == expected.stderr,
              "%s: the output differs from the cut line's" % options)


def check_version(program, name):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    r = subprocess.run([program, "--version"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       text=True, env=env)
    check(r.returncode == 0 and r.stdout.startswith(name + " ") and r.stdout.count("\n") == 1
          and not r.stderr, "%s --version: %d %r %r" % (name, r.returncode, r.stdout, r.stderr))


def main():
    what = sys.argv[1]
    if what == "version":
        check_version(sys.argv[2], sys.argv[3])
    else:
        {"json": check_json, "write": check_write, "read": check_read,
         "longline": check_longline}[what](sys.argv[2])
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
