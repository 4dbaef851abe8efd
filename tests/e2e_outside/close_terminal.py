#!/usr/bin/env python3
"""Runs COMMAND in an interactive shell on a terminal of its own, waits until the file
READY exists, and then closes the terminal as a terminal window does when it is closed:
the kernel hangs up the terminal's session and the shell passes its SIGHUP on to its
jobs.

    close_terminal.py READY COMMAND

Exits 0 once the terminal is closed, 1 when READY did not appear within 20 s."""
import os
import pty
import select
import sys
import time


def main():
    ready, command = sys.argv[1], sys.argv[2]
    pid, master = pty.fork()
    if pid == 0:
        os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
    os.write(master, (command + "\n").encode())
    deadline = time.monotonic() + 20
    appeared = False
    while time.monotonic() < deadline:
        # Keep the terminal's output drained, so that nothing blocks on it.
        if select.select([master], [], [], 0.01)[0]:
            try:
                os.read(master, 4096)
            except OSError:
                break
        if os.path.exists(ready):
            appeared = True
            break
    os.close(master)
    os.waitpid(pid, 0)
    return 0 if appeared else 1


if __name__ == "__main__":
    sys.exit(main())
