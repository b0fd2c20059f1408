# The gdb command "tavik EXPR [OPTION]...": prints the value of an integer expression of the
# program being debugged as a board, through tavik-cli with the options given.
#
# Load it with: source PREFIX/share/tavik/gdb/tavik.py

import os
import re
import shutil
import subprocess

import gdb

# The installed layout puts this file in PREFIX/share/tavik/gdb and the program in PREFIX/bin.
_INSTALLED_CLI = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bin", "tavik-cli"))

_INTEGER_CODES = (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_ENUM, gdb.TYPE_CODE_BOOL, gdb.TYPE_CODE_CHAR)

_BRACKETS = {"(": ")", "[": "]", "{": "}"}


def _cli_path():
    if os.access(_INSTALLED_CLI, os.X_OK):
        return _INSTALLED_CLI
    found = shutil.which("tavik-cli")
    if found is None:
        raise gdb.GdbError("tavik: tavik-cli is neither at %s nor on PATH" % _INSTALLED_CLI)
    return found


def split_expression(text):
    """Splits the argument text before its first word that starts with "--" outside
    brackets and quotes: the expression, then the text of the options."""
    closers = []
    quote = None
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
            return text[:i].strip(), text[i:]
        i += 1
    return text.strip(), ""


def word_of(value, expression):
    """The value as an unsigned 64-bit word; a narrower signed value keeps its sign."""
    kind = value.type.strip_typedefs()
    if kind.code == gdb.TYPE_CODE_REF or getattr(gdb, "TYPE_CODE_RVALUE_REF", None) == kind.code:
        value = value.referenced_value()
        kind = value.type.strip_typedefs()
    if kind.code not in _INTEGER_CODES:
        raise gdb.GdbError("tavik: '%s' is not an integer (its type is %s)" % (expression, value.type))
    if kind.sizeof > 8:
        raise gdb.GdbError("tavik: '%s' is %d bytes wide, more than a 64-bit word"
                           % (expression, kind.sizeof))
    return int(value) & 0xFFFFFFFFFFFFFFFF


class TavikCommand(gdb.Command):
    """Print a 64-bit integer expression as a chess board through tavik-cli.
Usage: tavik EXPR [OPTION]...
The expression ends before the first word that starts with "--"; the rest are tavik-cli's
options (see tavik-cli --help), for example: tavik pos->pieces[WHITE] --mapping BEFLER"""

    def __init__(self):
        super().__init__("tavik", gdb.COMMAND_DATA, gdb.COMPLETE_EXPRESSION)

    def invoke(self, argument, from_tty):
        expression, options = split_expression(argument)
        if not expression:
            raise gdb.GdbError("usage: tavik EXPR [OPTION]...")
        word = word_of(gdb.parse_and_eval(expression), expression)
        # The word goes first as a 0x text, which every --type reads as the same bits, so that
        # an option that expects a value cannot take it.
        argv = [_cli_path(), "0x%016X" % word] + gdb.string_to_argv(options)
        result = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, check=False)
        gdb.write(result.stdout.decode("utf-8", "replace"))
        if result.stderr:
            gdb.write(result.stderr.decode("utf-8", "replace"), gdb.STDERR)
        if result.returncode != 0:
            raise gdb.GdbError("tavik: tavik-cli ended with status %d" % result.returncode)


TavikCommand()
