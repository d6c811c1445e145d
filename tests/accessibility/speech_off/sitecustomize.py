# Loaded by the screen reader's Python at start-up in the tests. Its debug log, where it writes
# each utterance, is written line by line instead of in blocks of 8 KiB, so that a test reads
# what was said as soon as it is said.
import builtins

_open = builtins.open


def _open_log_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if mode == "w" and buffering == -1 and str(file).endswith("orca.log"):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _open_log_line_by_line
