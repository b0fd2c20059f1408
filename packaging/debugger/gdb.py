# The gdb commands:
#   tavik EXPR [--diff EXPR2] [OPTION]...  prints an integer expression of the program being
#       debugged as a board through tavik-cli, or each 64-bit word of an array, std::array,
#       std::bitset<64>, struct or class under its index or member name;
#   tavik-printer TYPE  shows every value of TYPE in print, info locals and bt full as its
#       hexadecimal text and its squares.
#
# Load it with: source PREFIX/share/tavik/gdb/tavik.py (the Debian package loads it on start).

import gdb
import gdb.printing

_INTEGER_CODES = (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_ENUM, gdb.TYPE_CODE_BOOL, gdb.TYPE_CODE_CHAR)
_REFERENCE_CODES = (gdb.TYPE_CODE_REF, getattr(gdb, "TYPE_CODE_RVALUE_REF", gdb.TYPE_CODE_REF))
_AGGREGATE_CODES = (gdb.TYPE_CODE_STRUCT, gdb.TYPE_CODE_UNION, gdb.TYPE_CODE_ARRAY)


def _bitset_word(value, kind, width):
    # The bits lie in the one storage word of libstdc++ (_M_w) or libc++ (__first_).
    for f in kind.fields():
        if f.is_base_class:
            return _bitset_word(value[f], f.type.strip_typedefs(), width)
        if f.name in ("_M_w", "__first_"):
            storage = value[f]
            if storage.type.strip_typedefs().code == gdb.TYPE_CODE_ARRAY:
                storage = storage[0]
            return int(storage) & ((1 << width) - 1)
    return 0


def _words(value, label, expression, top):
    """The labelled 64-bit words of a value; at the top an integer of any width up to 64 bits
    (a narrower signed one keeps its sign), inside an aggregate its 64-bit integers."""
    kind = value.type.strip_typedefs().unqualified()
    if kind.code in _REFERENCE_CODES:
        value = value.referenced_value()
        kind = value.type.strip_typedefs().unqualified()
    if top and kind.code == gdb.TYPE_CODE_PTR and kind.target().strip_typedefs().code in _AGGREGATE_CODES:
        value = value.dereference()
        kind = value.type.strip_typedefs().unqualified()
    if kind.code in _INTEGER_CODES:
        if top:
            if kind.sizeof > 8:
                raise TavikError("tavik: '%s' is %d bytes wide, more than a 64-bit word"
                                 % (expression, kind.sizeof))
            return [(label, int(value) & _MASK)]
        return [(label, int(value) & _MASK)] if kind.sizeof == 8 else []
    if kind.code == gdb.TYPE_CODE_ARRAY:
        low, high = kind.range()
        found = []
        for i in range(low, high + 1):
            found += _words(value[i], "%s[%d]" % (label, i), expression, False)
        return found
    if kind.code in (gdb.TYPE_CODE_STRUCT, gdb.TYPE_CODE_UNION):
        name = str(kind)
        if is_bitset(name):
            if bitset_width(name) <= 64:
                return [(label, _bitset_word(value, kind, bitset_width(name)))]
            if top:
                raise TavikError("tavik: '%s' is a %s, more than a 64-bit word" % (expression, name))
            return []
        fields = [f for f in kind.fields() if hasattr(f, "bitpos") and not f.artificial]
        if is_std_array(name) and fields:
            return _words(value[fields[0]], label, expression, False)
        found = []
        for f in fields:
            if f.is_base_class:
                found += _words(value[f], label, expression, False)
            elif f.name:
                found += _words(value[f], member_label(label, f.name), expression, False)
        return found
    if top:
        raise TavikError("tavik: '%s' is not an integer (its type is %s)" % (expression, value.type))
    return []


def _words_of(expression):
    words = _words(gdb.parse_and_eval(expression), "", expression, True)
    if not words:
        raise TavikError("tavik: '%s' holds no 64-bit integer" % expression)
    return words


class TavikCommand(gdb.Command):
    """Print a 64-bit integer expression, or each 64-bit word of an array or structure, as a
chess board through tavik-cli.
Usage: tavik EXPR [--diff EXPR2] [OPTION]...
The expression ends before the first word that starts with "--"; --diff EXPR2 evaluates a
second expression and marks the squares that differ; the rest are tavik-cli's options (see
tavik-cli --help), for example: tavik pos->byType --diff prev->byType --mapping BEFLER"""

    def __init__(self):
        super().__init__("tavik", gdb.COMMAND_DATA, gdb.COMPLETE_EXPRESSION)

    def invoke(self, argument, from_tty):
        try:
            run_command(argument, _words_of, gdb.write, lambda text: gdb.write(text, gdb.STDERR))
        except TavikError as e:
            raise gdb.GdbError(str(e))


class _WordPrinter:
    def __init__(self, value):
        self.value = value

    def to_string(self):
        try:
            words = _words(self.value, "", str(self.value.type), True)
        except TavikError as e:
            return str(e)
        if len(words) != 1:
            return "tavik-printer: %s is not one 64-bit word" % self.value.type
        return summary_text(words[0][1])


class _TypePrinters(gdb.printing.PrettyPrinter):
    """The types named with tavik-printer, matched by name along their typedef chain."""

    def __init__(self):
        super().__init__("tavik")
        self.names = set()

    def __call__(self, value):
        kind = value.type
        while True:
            kind = kind.unqualified()
            if str(kind) in self.names:
                return _WordPrinter(value)
            if kind.code != gdb.TYPE_CODE_TYPEDEF:
                return None
            kind = kind.target()


_PRINTERS = _TypePrinters()
gdb.printing.register_pretty_printer(None, _PRINTERS, replace=True)


class TavikPrinterCommand(gdb.Command):
    """Show every value of a type as its hexadecimal text and its squares.
Usage: tavik-printer TYPE
TYPE is an integer type of at most 64 bits, a typedef of one (such as Bitboard) or
std::bitset<64>; print, info locals and bt full then show its values so."""

    def __init__(self):
        super().__init__("tavik-printer", gdb.COMMAND_DATA, gdb.COMPLETE_SYMBOL)

    def invoke(self, argument, from_tty):
        name = argument.strip()
        if not name:
            raise gdb.GdbError("usage: tavik-printer TYPE")
        try:
            kind = gdb.lookup_type(name)
        except gdb.error:
            kind = None  # not known before the program's symbols are read: matched by name then
        if kind is not None:
            plain = kind.strip_typedefs()
            if plain.code not in _INTEGER_CODES and not is_bitset(str(plain)):
                raise gdb.GdbError("tavik-printer: %s is not an integer type or a std::bitset" % name)
            name = str(kind.unqualified())
        _PRINTERS.names.add(name)


TavikCommand()
TavikPrinterCommand()
