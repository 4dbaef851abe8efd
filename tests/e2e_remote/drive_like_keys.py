#!/usr/bin/python3
"""A remote drives a headless run exactly as the operator's keys do.

The same steps run three times: with the keys, with OSC messages and with the phone
page's WebSocket commands. The remote runs hold at each `remote` line until a command
comes, and carry it out there, so the three runs are the same run: their dumps must be
byte for byte the same. At a pause the status the remotes read must tell what the
reading aids' strip tells (dump-strip), and the line at the reading marker.

    drive_like_keys.py MARQUEE WORK_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time
import urllib.request

import liblo
import websocket

MARQUEE, WORK = os.path.abspath(sys.argv[1]), sys.argv[2]
TIMEOUT = 60  # seconds for any one thing the run must do

STORY = "\n\n".join([
    "Good evening, and welcome to the late news. Our first story tonight is the weather, "
    "which has been kind to the valley all week.",
    "In the city the council met again about the bridge, and decided, once more, to meet "
    "again next month.",
    "At the harbour the fishing fleet came home early with a record catch of herring and "
    "one very surprised octopus.",
    "And finally, the town's oldest resident turned one hundred and five today and "
    "celebrated with a parachute jump.",
]) + "\n"

# (key, remote command, what follows it in the script). The first key passes the title.
STEPS = [
    ("F3", "first", ["dump waiting"]),
    ("Enter", "go", ["wait 3000", "dump scrolling"]),
    ("Equals", "faster", ["wait 1500", "dump faster"]),
    ("Space", "pause", ["dump paused", "dump-strip paused"]),
    ("]", "next", ["dump jumped"]),
    ("Space", "pause", ["wait 1000", "dump resumed"]),
    ("Backspace", "reverse", ["wait 1500", "dump reversed"]),
    ("Esc", "leave", ["dump editor"]),
]
# After which step (its index) the test reads the status, while the run holds.
STATUS_AFTER = 3


def script(remote):
    lines = ["key Space"]
    for key, _, after in STEPS:
        lines.append("remote 60000" if remote else "key " + key)
        lines.extend(after)
    return "\n".join(lines) + "\n"


def start(name, options):
    run = os.path.join(WORK, name)
    shutil.rmtree(run, ignore_errors=True)
    os.makedirs(os.path.join(run, "dumps"))
    with open(os.path.join(run, "story.txt"), "w") as f:
        f.write(STORY)
    with open(os.path.join(run, "script"), "w") as f:
        f.write(script(bool(options)))
    # The run writes through a file description of its own: one shared with the reader would
    # share its offset, and a read from the start would make the run overwrite what it wrote.
    stderr = os.path.join(run, "stderr")
    with open(stderr, "w") as written:
        process = subprocess.Popen(
            [MARQUEE, "--headless", "--script", "script", "--dump-dir", "dumps", "--open",
             "story.txt"] + options, cwd=run, stdout=subprocess.DEVNULL, stderr=written)
    return run, process, stderr


def finish(name, run, process):
    status = process.wait(TIMEOUT)
    if status != 0:
        sys.exit(f"FAILED: the {name} run ended with {status}: " +
                 open(os.path.join(run, "stderr")).read())


def announced(stderr, pattern):
    """The first match of `pattern` on the run's standard error, once it is there."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        with open(stderr) as text:
            found = re.search(pattern, text.read())
        if found:
            return found
        time.sleep(0.01)
    sys.exit(f"FAILED: the run never said {pattern!r}")


def wait_for_file(path):
    deadline = time.monotonic() + TIMEOUT
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            sys.exit(f"FAILED: {path} never came")
        time.sleep(0.01)


def dumps(run):
    folder = os.path.join(run, "dumps")
    return {n: open(os.path.join(folder, n), "rb").read() for n in sorted(os.listdir(folder))}


def strip_figures(run):
    """lines/min, words/min, elapsed and left as the strip shows them."""
    text = open(os.path.join(run, "dumps", "paused.strip")).read()
    found = re.match(r"(\S+) lines/min\s+(\S+) words/min\s+(\S+)\s+left (\S+)", text)
    if not found:
        sys.exit(f"FAILED: the strip reads {text!r}")
    return found.groups(), text


def check_status(status, run, where):
    (lines, words, elapsed, left), text = strip_figures(run)
    told = (str(status["lines_per_minute"]) if status["lines_per_minute"] >= 0 else "--",
            str(status["words_per_minute"]) if status["words_per_minute"] >= 0 else "--",
            status["elapsed_text"], status["left_text"])
    if told != (lines, words, elapsed, left):
        sys.exit(f"FAILED: {where} tells {told}, the strip {text!r}")
    if status["screen"] != "display" or status["state"] != "paused" or not status["paused"]:
        sys.exit(f"FAILED: {where} tells screen {status['screen']!r} state {status['state']!r}")
    if status["marker_line"] < 1 or not status["marker_text"]:
        sys.exit(f"FAILED: {where} tells no line at the reading marker: {status}")


def osc_run():
    run, process, stderr = start("osc", ["--osc", "127.0.0.1:0"])
    port = int(announced(stderr, r"OSC remote control at 127\.0\.0\.1:(\d+)").group(1))
    replies = liblo.Server(0)  # the status comes back to the sender's port
    target = liblo.Address("127.0.0.1", port)
    for i, (_, command, _) in enumerate(STEPS):
        replies.send(target, "/marquee/" + command)
        if i == STATUS_AFTER:
            wait_for_file(os.path.join(run, "dumps", "paused.strip"))
            got = {}
            replies.add_method("/marquee/status", None,
                               lambda path, args, types: got.update(args=args, types=types))
            replies.send(target, "/marquee/status")
            deadline = time.monotonic() + TIMEOUT
            while "args" not in got and time.monotonic() < deadline:
                replies.recv(50)
            if "args" not in got:
                sys.exit("FAILED: no answer to /marquee/status")
            check_osc_status(got["args"], got["types"], run)
    finish("OSC", run, process)
    return dumps(run)


def check_osc_status(args, types, run):
    names = OSC_STATUS_ORDER
    if len(args) != len(names):
        sys.exit(f"FAILED: /marquee/status has {len(args)} arguments ({types}), not {len(names)}")
    check_status(dict(zip(names, args)), run, "/marquee/status")


def web_run():
    run, process, stderr = start("web", ["--remote", "127.0.0.1:0"])
    url = announced(stderr, r"remote control at (http://127\.0\.0\.1:\d+/)").group(1)
    socket = websocket.create_connection(url.replace("http://", "ws://") + "ws", timeout=TIMEOUT)
    for i, (_, command, _) in enumerate(STEPS):
        socket.send(json.dumps({"command": command, "id": i}))
        if i == STATUS_AFTER:
            wait_for_file(os.path.join(run, "dumps", "paused.strip"))
            # The hold starts a pace after the strip was written; the status then stands.
            deadline = time.monotonic() + TIMEOUT
            while True:
                status = json.loads(urllib.request.urlopen(url + "status", timeout=TIMEOUT).read())
                if status.get("state") == "paused" or time.monotonic() > deadline:
                    break
                time.sleep(0.01)
            check_status(status, run, "GET /status")
    socket.close()
    finish("WebSocket", run, process)
    return dumps(run)


# The arguments of /marquee/status, in order (see the README's OSC table).
OSC_STATUS_ORDER = ("screen state showing paused countdown direction delay lines_per_minute "
                    "words_per_minute elapsed_ms left_ms elapsed_text left_text marker_line "
                    "marker_text section script aids").split()

if __name__ == "__main__":
    os.makedirs(WORK, exist_ok=True)
    run, process, _ = start("keys", [])
    finish("keys", run, process)
    expected = dumps(run)
    if "paused.strip" not in expected or "editor.txt" not in expected:
        sys.exit(f"FAILED: the keys' run dumped {sorted(expected)}")
    for name, got in (("OSC", osc_run()), ("WebSocket", web_run())):
        for dump, content in expected.items():
            if got.get(dump) != content:
                sys.exit(f"FAILED: the {name} run's {dump} differs from the keys' run")
        if sorted(got) != sorted(expected):
            sys.exit(f"FAILED: the {name} run dumped {sorted(got)}")
    print("the OSC and WebSocket runs match the keys' run:", " ".join(sorted(expected)))
