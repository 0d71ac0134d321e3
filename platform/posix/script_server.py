# The warm interpreter of the script runner on POSIX: started once, it forks a fresh child for each script it is
# handed, so a run costs a fork instead of an interpreter start. It is compiled into the engine library, followed
# by run_script.py, and given to the interpreter with -c, so no file of anyone's stands in for it, and it imports
# only modules built into the interpreter, so no folder on sys.path can replace what it uses.
#
# Descriptors: 0 the control socket (scripts in, end of file when the program is done with the server), 1 and 2
# the output pipe (everything the runs print), 3 the status pipe. It is started as a child subreaper, so every
# process a run leaves behind, in whatever session or process group, becomes its child when its parent ends.
#
# Status lines: "ready X.Y.Z" once at start; "began" from each run's child just before the script's code is
# compiled (so a run without it was never run by the interpreter); "exit N" once everything of the run has ended
# (N is the script's exit status, 128 + the signal's number when a signal ended it).
# Signals: SIGUSR1 ends the run under way (it is only sent after its "began"; one left over from an earlier run is
# dropped before the next fork); SIGTERM ends the run under way, if any, and then the server.

import sys
import os
import _signal

_ENDING = {_signal.SIGCHLD, _signal.SIGUSR1, _signal.SIGTERM}
_STATUS = 3


def _say(line):
    os.write(_STATUS, line.encode("ascii") + b"\n")


def _read_exactly(count):
    chunks = []
    while count > 0:
        chunk = os.read(0, min(count, 1 << 20))
        if not chunk:
            return None
        chunks.append(chunk)
        count -= len(chunk)
    return b"".join(chunks)


# The next script: a line with its length in bytes, then the bytes; None at the end of the control stream.
def _next_script():
    header = b""
    while not header.endswith(b"\n"):
        byte = os.read(0, 1)
        if not byte:
            return None
        header += byte
    return _read_exactly(int(header))


def _exit_code(status):
    code = os.waitstatus_to_exitcode(status)
    return code if code >= 0 else 128 - code


def _pending(signal_number):
    return _signal.sigtimedwait({signal_number}, 0) is not None


# Every process below this one, from the parent links of /proc.
def _descendants():
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            fd = os.open("/proc/" + name + "/stat", os.O_RDONLY)
            try:
                stat = os.read(fd, 4096)
            finally:
                os.close(fd)
        except OSError:
            continue
        parent = int(stat[stat.rindex(b")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(name))
    found = []
    waiting = [os.getpid()]
    while waiting:
        below = children.get(waiting.pop(), [])
        found += below
        waiting += below
    return found


# Ends everything the run left: what it started is below this process, either under a process still running or
# handed here when its parent ended, so killing all that is below until nothing is left ends it all.
def _end_everything_left():
    while True:
        try:
            while os.waitpid(-1, os.WNOHANG)[0] != 0:
                pass
        except ChildProcessError:
            return
        for pid in _descendants():
            try:
                os.kill(pid, _signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            return


# Waits for the run's child to end, or for a signal to end it. Gives its exit status and whether the server is to
# end too. Children handed here meanwhile are reaped as they end.
def _supervise(child):
    terminating = False
    while True:
        signal_number = _signal.sigwaitinfo(_ENDING).si_signo
        if signal_number != _signal.SIGCHLD:
            terminating = terminating or signal_number == _signal.SIGTERM
            os.kill(child, _signal.SIGKILL)
        try:
            while True:
                pid, status = os.waitpid(-1, os.WNOHANG)
                if pid == 0:
                    break
                if pid == child:
                    return _exit_code(status), terminating
        except ChildProcessError:
            return 255, terminating


# Returns only in a run's child, with the script to run; the server itself never returns.
def _serve():
    _signal.pthread_sigmask(_signal.SIG_BLOCK, _ENDING)
    # Sets up the compiler's memory here, once, instead of in every run's child (a millisecond or more of each).
    compile(b"x = 1\n", "<stdin>", "exec", dont_inherit=True)
    _say("ready %d.%d.%d" % sys.version_info[:3])
    while True:
        source = _next_script()
        if source is None or _pending(_signal.SIGTERM):
            os._exit(0)
        while _pending(_signal.SIGUSR1):
            pass
        child = os.fork()
        if child == 0:
            return source
        code, terminating = _supervise(child)
        _end_everything_left()
        _say("exit %d" % code)
        if terminating:
            os._exit(0)


# Makes the child what `python -P -` is once it has read its script: nothing blocked, standard input at its end,
# none of the server's descriptors.
def _become_the_script():
    _signal.pthread_sigmask(_signal.SIG_SETMASK, set())
    null = os.open(os.devnull, os.O_RDONLY)
    os.dup2(null, 0)
    os.close(null)
    _say("began")
    os.close(_STATUS)


_source = _serve()
_become_the_script()
del _serve, _become_the_script, _supervise, _end_everything_left, _descendants, _next_script, _read_exactly
