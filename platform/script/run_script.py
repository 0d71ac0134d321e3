# The part of every warm interpreter that runs the script, appended to the part that got it: that part leaves the
# script's bytes in _source, standard input at its end and nothing of its own open. The script runs as
# `python -P -` runs what it reads: in a __main__ of its own, named <stdin>, with sys.argv ["-"]; an exception it
# does not handle is printed as the interpreter prints one and ends it with status 1, SystemExit as always.

sys.argv = ["-"]
sys.orig_argv = [sys.orig_argv[0], "-P", "-"]
_main = type(sys)("__main__")
_main.__file__ = "<stdin>"
_main.__cached__ = None
_main.__loader__ = __loader__
_main.__annotations__ = {}
sys.modules["__main__"] = _main
try:
    exec(compile(_source, "<stdin>", "exec", dont_inherit=True), _main.__dict__)
except SystemExit:
    raise
except BaseException as _error:
    # Printed without this frame.
    _error.__traceback__ = _error.__traceback__.tb_next
    # Standard output to a pipe is buffered and would be written after the traceback at exit; put it first, so the
    # traceback ends the output as a terminal shows it (the script dialog shows the output's last lines). An output
    # the script closed or replaced has nothing left of ours to put first.
    try:
        sys.stdout.flush()
    except (AttributeError, OSError, ValueError):
        pass
    sys.excepthook(type(_error), _error, _error.__traceback__)
    raise SystemExit(1)
