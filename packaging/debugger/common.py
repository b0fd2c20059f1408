# The part of the "tavik" debugger command that gdb and LLDB share: splitting the argument
# text, naming the words of an aggregate, running tavik-cli and the printers' text. The
# installed file of each debugger is this text followed by that debugger's part.

import os
import re
import shlex
import subprocess

# The tavik-cli of this installation, written here when the file is installed. An uninstalled
# copy names no file, so that it runs the one on PATH and never one found beside itself.
_INSTALLED_CLI = "@TAVIK_CLI@"

_MASK = 0xFFFFFFFFFFFFFFFF

_BRACKETS = {"(": ")", "[": "]", "{": "}"}


class TavikError(Exception):
    """A message for the user, shown by the debugger as the command's error."""


def cli_path():
    """The installed tavik-cli, else the first on PATH; relative PATH entries are skipped, as
    they would name a program by the debugger's working folder."""
    if os.path.isabs(_INSTALLED_CLI) and os.access(_INSTALLED_CLI, os.X_OK):
        return _INSTALLED_CLI
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        candidate = os.path.join(folder, "tavik-cli")
        if os.path.isabs(folder) and os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    if os.path.isabs(_INSTALLED_CLI):
        raise TavikError("tavik: tavik-cli is neither at %s nor on PATH" % _INSTALLED_CLI)
    raise TavikError("tavik: tavik-cli is not on PATH (this copy of the extension was never installed)")


def option_starts(text):
    """The offsets of the words that start with "--" outside brackets and quotes."""
    closers = []
    quote = None
    starts = []
    i = 0
    while i < len(text):
        c = text[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif c in _BRACKETS:
            closers.append(_BRACKETS[c])
        elif closers and c == closers[-1]:
            closers.pop()
        elif (not closers and text.startswith("--", i) and (i == 0 or text[i - 1].isspace())
              and re.match(r"--(?:[A-Za-z]|\s|$)", text[i:])):
            starts.append(i)
        i += 1
    return starts


def split_expression(text):
    """Splits the argument text before its first option: the expression, then the options."""
    starts = option_starts(text)
    if not starts:
        return text.strip(), ""
    return text[:starts[0]].strip(), text[starts[0]:]


def split_diff(options):
    """Takes "--diff EXPR2" (or --diff=EXPR2) out of the options: EXPR2 (None without it)
    and the other options. EXPR2 ends before the next option, as the first expression does."""
    starts = option_starts(options)
    for n, i in enumerate(starts):
        m = re.match(r"--diff(?:=|\s+|$)", options[i:])
        if m:
            end = starts[n + 1] if n + 1 < len(starts) else len(options)
            other = options[i + m.end():end].strip()
            if not other:
                raise TavikError("tavik: --diff needs an expression")
            return other, options[:i] + options[end:]
    return None, options


def member_label(label, name):
    return name if not label else label + "." + name


def is_bitset(name):
    return name.startswith("std::bitset<") or name.startswith("std::__1::bitset<")


def is_std_array(name):
    return name.startswith("std::array<") or name.startswith("std::__1::array<")


def bitset_width(name):
    m = re.match(r"std::(?:__1::)?bitset<(\d+)", name)
    return int(m.group(1)) if m else 64


def squares_text(word):
    """The set squares of a word, a1 = bit 0 and h8 = bit 63."""
    return " ".join("abcdefgh"[i % 8] + str(i // 8 + 1) for i in range(64) if word >> i & 1)


def summary_text(word):
    """What the pretty printer shows for a word: its hexadecimal text and its squares."""
    return "0x%016X {%s}" % (word, squares_text(word))


def pair_words(words, others, expression, other_expression):
    """The word of the --diff expression for each word: one word is compared with all of
    them, an aggregate of the same shape element by element."""
    if len(others) == 1:
        return [others[0][1]] * len(words)
    if [label for label, _ in others] != [label for label, _ in words]:
        raise TavikError("tavik: '%s' holds %d words, '%s' %d; --diff needs one word or the same shape"
                         % (other_expression, len(others), expression, len(words)))
    return [word for _, word in others]


def show_words(words, others, options, write, write_error):
    """Prints each word through tavik-cli with the options, an aggregate's words each under
    its label. The words go first as 0x texts, which every --type reads as the same bits, so
    that an option that expects a value cannot take them; no shell runs."""
    try:
        argv_options = shlex.split(options)
    except ValueError as e:
        raise TavikError("tavik: %s in the options" % e)
    cli = cli_path()
    single = len(words) == 1 and not words[0][0]
    for n, (label, word) in enumerate(words):
        argv = [cli, "0x%016X" % word]
        if others is not None:
            argv += ["--diff", "0x%016X" % others[n]]
        result = subprocess.run(argv + argv_options, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, check=False)
        if not single:
            write(label + ":\n")
        write(result.stdout.decode("utf-8", "replace"))
        if result.stderr:
            write_error(result.stderr.decode("utf-8", "replace"))
        if result.returncode != 0:
            raise TavikError("tavik: tavik-cli ended with status %d" % result.returncode)


USAGE = "usage: tavik EXPR [--diff EXPR2] [OPTION]..."


def run_command(argument, words_of, write, write_error):
    """The whole command: words_of(expression) evaluates an expression in the program and
    returns its labelled words."""
    expression, options = split_expression(argument)
    if not expression:
        raise TavikError(USAGE)
    other_expression, options = split_diff(options)
    words = words_of(expression)
    others = None
    if other_expression is not None:
        others = pair_words(words, words_of(other_expression), expression, other_expression)
    show_words(words, others, options, write, write_error)

