# Loads the tavik commands into every gdb on this system; a file left behind by a removed
# package loads nothing.
import os

import gdb

if os.path.isfile("@TAVIK_GDB_SCRIPT@"):
    gdb.execute("source @TAVIK_GDB_SCRIPT@")
