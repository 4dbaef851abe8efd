#!/usr/bin/python3
"""The network remote drives the real window: on the window's real-time host the commands
wake the program at once, and the status pushed tells what the program and the window
do (the display's phase and delay, the operator's reading aids, which the window's own
thread carries out). Run on a display of its own (tests/support/run_in_xvfb.sh).

    remote_window.py MARQUEE
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

import liblo
import websocket

MARQUEE = os.path.abspath(sys.argv[1])
TIMEOUT = 60

work = tempfile.mkdtemp()
with open(os.path.join(work, "story.txt"), "w") as f:
    for i in range(1, 60):
        f.write(f"Line {i} of the story.\n" + ("\n" if i % 10 == 0 else ""))
stderr_path = os.path.join(work, "stderr")
env = dict(os.environ, SDL_AUDIODRIVER="dummy")
# The window writes through a file description of its own: one shared with the reader would
# share its offset, and a read from the start would make the window overwrite what it wrote.
with open(stderr_path, "w") as written:
    process = subprocess.Popen([MARQUEE, "--scale", "1", "--open", "story.txt", "--remote",
                                "127.0.0.1:0", "--osc", "127.0.0.1:0"], cwd=work,
                               stdout=subprocess.DEVNULL, stderr=written, env=env)


def written_so_far():
    with open(stderr_path) as text:
        return text.read()


def fail(what):
    process.kill()
    sys.exit(f"FAILED: {what}\n{written_so_far()}")


def announced(pattern):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = re.search(pattern, written_so_far())
        if found:
            return found
        if process.poll() is not None:
            fail("the window ended")
        time.sleep(0.02)
    fail(f"never said {pattern!r}")


url = announced(r"remote control at (http://127\.0\.0\.1:\d+/)").group(1)
osc_port = int(announced(r"OSC remote control at 127\.0\.0\.1:(\d+)").group(1))
socket = websocket.create_connection(url.replace("http://", "ws://") + "ws", timeout=TIMEOUT)


def status_until(what, condition):
    """The first pushed status for which `condition` holds."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        message = json.loads(socket.recv())
        if os.environ.get("REMOTE_WINDOW_TRACE"):
            print(message, file=sys.stderr)
        if message.get("type") == "status" and condition(message):
            return message
    fail(f"the status never showed {what}")


def send(command, **more):
    socket.send(json.dumps(dict(command=command, **more)))


# The title ends by itself; the editor comes with the story loaded.
status_until("the editor", lambda s: s["screen"] == "editor")
send("first")
status_until("the display waiting for the go", lambda s: s["state"] == "waiting")
send("go")
scrolling = status_until("the display scrolling", lambda s: s["state"] == "scrolling")
send("faster")
status_until("a faster delay", lambda s: s["delay"] == scrolling["delay"] - 1)
send("delay", value=scrolling["delay"] + 2)
status_until("the delay asked for", lambda s: s["delay"] == scrolling["delay"] + 2)
# OSC into the same run.
liblo.send(liblo.Address("127.0.0.1", osc_port), "/marquee/pause")
status_until("the display paused", lambda s: s["state"] == "paused")
send("aids")
status_until("the reading aids on", lambda s: s["aids"])
send("pause")
status_until("the display scrolling again", lambda s: s["state"] == "scrolling")
send("leave")
status_until("the editor again", lambda s: s["screen"] == "editor")
# A display command in the editor types nothing: the editor stays as it was.
send("faster")
send("first")
status_until("the display started again", lambda s: s["state"] == "waiting")
# While the display waits for the go any key gives it, Esc too, as on the keyboard.
send("leave")
status_until("the go given by a leave", lambda s: s["state"] == "scrolling")
send("leave")
status_until("the editor", lambda s: s["screen"] == "editor")
socket.close()
process.terminate()
if process.wait(TIMEOUT) != 128 + 15 and process.returncode != -15:
    fail(f"ended with {process.returncode}")
text = written_so_far()
if "rescue" in text or "saved in" in text:
    fail("a text with nothing typed into it was rescued (a command was typed into the editor)")
print("the remote drove the window: editor, display, speed, delay, pause, aids, leave")
