# The LLDB commands, the same as gdb's:
#   tavik EXPR [--diff EXPR2] [OPTION]...  prints an integer expression, or each 64-bit word of
#       an array, std::array, std::bitset<64>, struct or class, as a board through tavik-cli;
#   tavik-printer TYPE  adds a type summary: the value's hexadecimal text and its squares.
#
# Load it with: command script import PREFIX/share/tavik/lldb/tavik.py

import lldb

_AGGREGATE_CLASSES = (lldb.eTypeClassStruct, lldb.eTypeClassClass, lldb.eTypeClassUnion,
                      lldb.eTypeClassArray)


def _is_integer(kind):
    return (kind.GetTypeFlags() & (lldb.eTypeIsInteger | lldb.eTypeIsEnumeration)) != 0 or \
        kind.GetBasicType() == lldb.eBasicTypeBool


def _bitset_word(value, kind, width):
    # The bits lie in the one storage word of libstdc++ (_M_w) or libc++ (__first_).
    for i in range(kind.GetNumberOfDirectBaseClasses()):
        base = kind.GetDirectBaseClassAtIndex(i).GetType().GetCanonicalType()
        return _bitset_word(value.GetChildAtIndex(i), base, width)
    for name in ("_M_w", "__first_"):
        storage = value.GetChildMemberWithName(name)
        if storage.IsValid():
            if storage.GetType().GetCanonicalType().IsArrayType():
                storage = storage.GetChildAtIndex(0)
            return storage.GetValueAsUnsigned() & ((1 << width) - 1)
    return 0


def _words(value, label, expression, top):
    """The labelled 64-bit words of a value; at the top an integer of any width up to 64 bits
    (a narrower signed one keeps its sign), inside an aggregate its 64-bit integers."""
    value = value.GetNonSyntheticValue()
    kind = value.GetType().GetCanonicalType().GetUnqualifiedType()
    if kind.IsReferenceType():
        value = value.Dereference().GetNonSyntheticValue()
        kind = value.GetType().GetCanonicalType().GetUnqualifiedType()
    if top and kind.IsPointerType() and \
            kind.GetPointeeType().GetCanonicalType().GetTypeClass() in _AGGREGATE_CLASSES:
        value = value.Dereference().GetNonSyntheticValue()
        kind = value.GetType().GetCanonicalType().GetUnqualifiedType()
    if _is_integer(kind):
        if top:
            if kind.GetByteSize() > 8:
                raise TavikError("tavik: '%s' is %d bytes wide, more than a 64-bit word"
                                 % (expression, kind.GetByteSize()))
            signed = kind.GetTypeFlags() & lldb.eTypeIsSigned
            word = value.GetValueAsSigned() if signed else value.GetValueAsUnsigned()
            return [(label, word & _MASK)]
        return [(label, value.GetValueAsUnsigned() & _MASK)] if kind.GetByteSize() == 8 else []
    if kind.IsArrayType():
        found = []
        for i in range(value.GetNumChildren()):
            found += _words(value.GetChildAtIndex(i), "%s[%d]" % (label, i), expression, False)
        return found
    if kind.GetTypeClass() in (lldb.eTypeClassStruct, lldb.eTypeClassClass, lldb.eTypeClassUnion):
        name = kind.GetName()
        if is_bitset(name):
            if bitset_width(name) <= 64:
                return [(label, _bitset_word(value, kind, bitset_width(name)))]
            if top:
                raise TavikError("tavik: '%s' is a %s, more than a 64-bit word" % (expression, name))
            return []
        found = []
        bases = kind.GetNumberOfDirectBaseClasses()
        if is_std_array(name):
            return _words(value.GetChildAtIndex(bases), label, expression, False)
        for i in range(bases):
            found += _words(value.GetChildAtIndex(i), label, expression, False)
        for i in range(kind.GetNumberOfFields()):
            field = kind.GetFieldAtIndex(i)
            member = value.GetChildMemberWithName(field.GetName())
            if field.GetName() and member.IsValid():
                found += _words(member, member_label(label, field.GetName()), expression, False)
        return found
    if top:
        raise TavikError("tavik: '%s' is not an integer (its type is %s)" % (expression, value.GetTypeName()))
    return []


def _evaluator(debugger, context):
    frame = context.GetFrame() if context else None
    target = debugger.GetSelectedTarget()

    def words_of(expression):
        scope = frame if frame is not None and frame.IsValid() else target
        if scope is None or not scope.IsValid():
            raise TavikError("tavik: no program to evaluate '%s' in" % expression)
        value = scope.EvaluateExpression(expression)
        if not value.GetError().Success():
            raise TavikError("tavik: %s" % value.GetError().GetCString().strip())
        words = _words(value, "", expression, True)
        if not words:
            raise TavikError("tavik: '%s' holds no 64-bit integer" % expression)
        return words
    return words_of


def tavik_command(debugger, argument, context, result, internal_dict):
    """Print a 64-bit integer expression, or each 64-bit word of an array or structure, as a
    chess board through tavik-cli. Usage: tavik EXPR [--diff EXPR2] [OPTION]..."""
    try:
        run_command(argument, _evaluator(debugger, context), result.write, result.write)
    except TavikError as e:
        result.SetError(str(e))


def tavik_summary(value, internal_dict):
    try:
        words = _words(value, "", value.GetTypeName(), True)
    except TavikError as e:
        return str(e)
    if len(words) != 1:
        return "tavik-printer: %s is not one 64-bit word" % value.GetTypeName()
    return summary_text(words[0][1])


def tavik_printer_command(debugger, argument, context, result, internal_dict):
    """Show every value of a type as its hexadecimal text and its squares.
    Usage: tavik-printer TYPE (an integer type, a typedef such as Bitboard, std::bitset<64>)"""
    name = argument.strip()
    if not name:
        result.SetError("usage: tavik-printer TYPE")
        return
    reply = lldb.SBCommandReturnObject()
    debugger.GetCommandInterpreter().HandleCommand(
        "type summary add --python-function %s.tavik_summary '%s'" % (__name__, name.replace("'", "")), reply)
    if not reply.Succeeded():
        result.SetError("tavik-printer: " + (reply.GetError() or "").strip())


def __lldb_init_module(debugger, internal_dict):
    for command, function in (("tavik", "tavik_command"), ("tavik-printer", "tavik_printer_command")):
        debugger.HandleCommand("command script add --overwrite -f %s.%s %s" % (__name__, function, command))
