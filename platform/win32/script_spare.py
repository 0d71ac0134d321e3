# The warm interpreter of the script runner on Windows, where there is no fork: an interpreter started ahead of its
# run, waiting on its standard input for the script; the program starts the next one as soon as this one has
# taken its script. It is compiled into the engine library, followed by run_script.py, and given to the
# interpreter with -c, so no file of anyone's stands in for it, and it imports only modules built into the
# interpreter, so no folder on sys.path can replace what it uses.
#
# Its one argument is the inherited handle of the status pipe: "began" goes to it once the whole script is read,
# just before its code is compiled, so a run without it was never run by the interpreter.

import sys
import os
import msvcrt

_status = msvcrt.open_osfhandle(int(sys.argv[1]), os.O_WRONLY)
_source = sys.stdin.buffer.read()
os.write(_status, b"began\n")
os.close(_status)
del _status
