#!/usr/bin/python3
"""The phone page in a real browser, driving the real program.

marquee runs headless with the remote on a free loopback port and a script whose
`remote` lines each wait for one command from the page. Headless Chromium, at a phone's
size, presses the page's buttons one by one and after each waits until the page's own
status shows the effect. The same script with the operator's keys in place of the
`remote` lines must give the same dumps, byte for byte.

Usage: phone_page.py MARQUEE WORK_DIR
"""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

PHONE_WIDTH, PHONE_HEIGHT = 390, 844
# Generous bounds: a loaded machine makes the run longer, never red.
STEP_TIMEOUT_S = 30
START_TIMEOUT_S = 60
REMOTE_HOLD_MS = 60000

# The script's text, typed in the editor: four sections, and markup and an ampersand that
# the page must show as the characters they are.
SCRIPT_LINES = [
    "Good <b>evening</b>.",
    "The <i>first</i> part",
    "of the news & more.",
    "",
    "Second: the weather,",
    "sunny & <b>warm</b>.",
    "",
    "Third: sport. Our",
    "side won three-nil.",
    "",
    "Fourth and last: good",
    "night from all of us.",
]


class Failure(Exception):
    pass


def Check(condition, message):
    if not condition:
        raise Failure(message)


def TypingLines():
    lines = ["key Space"]  # past the title
    for index, text in enumerate(SCRIPT_LINES):
        if text:
            lines.append("type " + text)
        if index + 1 < len(SCRIPT_LINES):
            lines.append("key Enter")
    return lines


# Each step: the command the page gives, the keys that give the same in the keys' run,
# and the script lines that follow it in both runs. The script's `remote` holds the
# program while it waits, so every command lands at the same point of the display's
# timeline as its keys. A delay is reached a key a scroll step, where the keys' run types
# at its pace, so the two runs part there: the display then scrolls back to the top end,
# where both stand alike.
STEPS = [
    ("first", ["key F3"], ["dump waiting"]),
    ("go", ["key Enter"], ["wait 2000", "dump scrolled"]),
    ("faster", ["key Equals"], []),
    ("pause", ["key Space"], ["dump paused"]),
    ("next", ["key ]"], ["dump next_section"]),
    ("next", ["key ]"], []),
    ("previous", ["key ["], ["dump previous_section"]),
    ("pause", ["key Space"], ["wait 1000", "dump resumed"]),
    ("reverse", ["key Backspace"], ["wait 1000", "dump reversed"]),
    ("delay", ["key Minus"] * 11, ["wait 10000", "dump top_end"]),  # from 29 to 40
    ("leave", ["key Esc"], ["dump editor"]),
    # The reading aids are the window's own, no key of the program's: the run holds for
    # the page's last command, so that it ends only once the page has seen the editor.
    ("aids", [], []),
]


def Script(with_remote):
    lines = TypingLines()
    for command, keys, after in STEPS:
        lines += ["remote %d" % REMOTE_HOLD_MS] if with_remote else keys
        lines += after
    lines.append("quit")
    return "\n".join(lines) + "\n"


def RunKeys(marquee, work):
    dumps = os.path.join(work, "keys")
    os.makedirs(dumps)
    script = os.path.join(work, "keys.script")
    with open(script, "w") as f:
        f.write(Script(with_remote=False))
    run = subprocess.run([marquee, "--headless", "--script", script, "--dump-dir", dumps],
                         cwd=work, capture_output=True, text=True, timeout=300)
    Check(run.returncode == 0, "the keys' run ended with status %d: %s" % (run.returncode, run.stderr))
    return dumps


class Program:
    """The remote run: started, its address read from standard error, which is drained on
    a thread of its own so that the program never waits on a full pipe."""

    def __init__(self, marquee, work):
        self.dumps = os.path.join(work, "remote")
        os.makedirs(self.dumps)
        script = os.path.join(work, "remote.script")
        with open(script, "w") as f:
            f.write(Script(with_remote=True))
        self.process = subprocess.Popen(
            [marquee, "--headless", "--script", script, "--dump-dir", self.dumps,
             "--remote", "127.0.0.1:0"],
            cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True)
        self.stderr_lines = []
        self.url = None
        self.url_known = threading.Event()
        self.reader = threading.Thread(target=self._Read, daemon=True)
        self.reader.start()

    def _Read(self):
        pattern = re.compile(r"^marquee: remote control at (http://127\.0\.0\.1:\d+/\S*)$")
        for line in self.process.stderr:
            line = line.rstrip("\n")
            self.stderr_lines.append(line)
            match = pattern.match(line)
            if match and self.url is None:
                self.url = match.group(1)
                self.url_known.set()
        self.url_known.set()  # the program ended: whoever waits learns it now

    def WaitForUrl(self):
        self.url_known.wait(START_TIMEOUT_S)
        Check(self.url is not None,
              "the program told no remote address; standard error:\n" + "\n".join(self.stderr_lines))
        return self.url

    def Finish(self):
        try:
            status = self.process.wait(STEP_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the remote run did not end after the last command")
        self.reader.join()
        Check(status == 0, "the remote run ended with status %d; standard error:\n%s"
              % (status, "\n".join(self.stderr_lines)))

    def Kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def Browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.add_argument("--headless=new")
    options.add_argument("--window-size=%d,%d" % (PHONE_WIDTH, PHONE_HEIGHT))
    options.add_argument("--user-data-dir=" + profile)
    options.add_argument("--no-first-run")
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    # The phone's own viewport, whatever the window's frame takes.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": PHONE_WIDTH, "height": PHONE_HEIGHT, "deviceScaleFactor": 2, "mobile": True})
    return driver


class Page:
    def __init__(self, driver):
        self.driver = driver

    def Text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def Status(self):
        ids = {"screen": "st-screen", "state": "st-state", "delay": "st-delay",
               "direction": "st-direction", "section": "st-section", "line": "st-marker-line",
               "marker": "marker-text", "connection": "connection", "script": "st-script"}
        return {name: self.Text(element_id) for name, element_id in ids.items()}

    def _Holds(self, condition, connected):
        status = self.Status()
        # A page that lost its connection still shows the last status it had.
        if connected and status["connection"] != "connected":
            return None
        return status if condition(status) else None

    def WaitFor(self, what, condition, connected=True):
        try:
            return WebDriverWait(self.driver, STEP_TIMEOUT_S, poll_frequency=0.05).until(
                lambda _: self._Holds(condition, connected))
        except TimeoutException:
            raise Failure("the page never showed %s; it shows %s" % (what, self.Status()))

    def Enabled(self, element_id):
        return self.driver.find_element(By.ID, element_id).is_enabled()

    def Press(self, command):
        element_id = "cmd-" + command
        try:
            WebDriverWait(self.driver, STEP_TIMEOUT_S, poll_frequency=0.05).until(
                lambda _: self.Enabled(element_id))
        except TimeoutException:
            raise Failure("the %s button stayed disabled; the page shows %s" % (command, self.Status()))
        self.driver.find_element(By.ID, element_id).click()

    def SetDelay(self, value):
        field = self.driver.find_element(By.ID, "delay-value")
        # Step the field with the page's own −/+ buttons, as a thumb would.
        current = int(field.get_attribute("value"))
        button = self.driver.find_element(By.ID, "delay-up" if value > current else "delay-down")
        for _ in range(abs(value - current)):
            button.click()
        Check(field.get_attribute("value") == str(value),
              "the delay field shows %s after stepping to %d" % (field.get_attribute("value"), value))
        self.driver.find_element(By.ID, "delay-set").click()


DISPLAY_BUTTONS = ["go", "pause", "faster", "slower", "fastest", "slowest", "reverse",
                   "next", "previous", "leave"]


def CheckButtonsFor(page, screen):
    for command in DISPLAY_BUTTONS:
        Check(page.Enabled("cmd-" + command) == (screen == "display"),
              "%s is %s while the %s is up" % (command, "on" if page.Enabled("cmd-" + command) else "off", screen))
    for command in ["first", "current"]:
        Check(page.Enabled("cmd-" + command) == (screen == "editor"),
              "%s is %s while the %s is up" % (command, "on" if page.Enabled("cmd-" + command) else "off", screen))
    Check(page.Enabled("cmd-aids"), "the aids' button is off while connected")


MARKUP_SEEN = []


def CheckMarker(page, status):
    """The line number and the text at the marker are the script's own line, shown as
    characters (markup in the script stays text)."""
    line = int(status["line"])
    Check(1 <= line <= len(SCRIPT_LINES), "marker line %d is outside the script" % line)
    Check(status["marker"] == SCRIPT_LINES[line - 1],
          "the marker shows %r for line %d, which is %r" % (status["marker"], line, SCRIPT_LINES[line - 1]))
    children = page.driver.execute_script("return document.getElementById('marker-text').children.length")
    Check(children == 0, "the marker's text made %d elements" % children)
    if "<" in status["marker"]:
        MARKUP_SEEN.append(line)


def CheckPhoneLayout(page):
    driver = page.driver
    width = driver.execute_script("return document.documentElement.clientWidth")
    Check(width == PHONE_WIDTH, "the viewport is %d wide, not the phone's %d" % (width, PHONE_WIDTH))
    scroll_width = driver.execute_script("return document.documentElement.scrollWidth")
    Check(scroll_width <= PHONE_WIDTH, "the page is %d px wide at a phone's %d" % (scroll_width, PHONE_WIDTH))
    small = driver.execute_script("""
        return Array.from(document.querySelectorAll('button')).filter(function (b) {
          var r = b.getBoundingClientRect(); return r.height < 44 || r.width < 44;
        }).map(function (b) { return b.id; });""")
    Check(not small, "buttons smaller than a fingertip: %s" % small)
    unlabelled = driver.execute_script("""
        return Array.from(document.querySelectorAll('button, input')).filter(function (e) {
          return !(e.getAttribute('aria-label') || e.labels && e.labels.length || e.textContent.trim());
        }).map(function (e) { return e.id; });""")
    Check(not unlabelled, "controls without a label: %s" % unlabelled)
    live = driver.execute_script("return document.getElementById('marker-text').getAttribute('aria-live')")
    Check(live in ("polite", "assertive"), "the marker line is not a live region")
    # Everything is inline: the browser fetched nothing besides the page itself.
    fetched = driver.execute_script(
        "return performance.getEntriesByType('resource').map(function (e) { return e.name; })")
    Check(not fetched, "the page fetched %s" % fetched)


def Screenshot(driver, path):
    """The whole page at the phone's width, below the fold too."""
    height = driver.execute_script("return document.documentElement.scrollHeight")
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "captureBeyondViewport": True,
        "clip": {"x": 0, "y": 0, "width": PHONE_WIDTH, "height": height, "scale": 1}})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def DrivePage(driver, url, shots):
    page = Page(driver)
    driver.get(url)
    status = page.WaitFor("a connection and the editor",
                          lambda s: s["connection"] == "connected" and s["screen"] == "editor")
    CheckPhoneLayout(page)
    CheckButtonsFor(page, "editor")

    page.Press("first")
    status = page.WaitFor("the display waiting for the go",
                          lambda s: s["screen"] == "display" and s["state"] == "waiting")
    CheckButtonsFor(page, "display")
    CheckMarker(page, status)
    Check(status["direction"] == "forward", "the display starts %s" % status["direction"])
    delay = int(status["delay"])

    page.Press("go")
    page.WaitFor("the display scrolling", lambda s: s["state"] == "scrolling")

    page.Press("faster")
    status = page.WaitFor("a shorter delay", lambda s: s["delay"] != str(delay))
    Check(status["delay"] == str(delay - 1), "faster took the delay from %d to %s" % (delay, status["delay"]))

    page.Press("pause")
    status = page.WaitFor("the display paused", lambda s: s["state"] == "paused")
    CheckMarker(page, status)
    section = int(status["section"])

    page.Press("next")
    status = page.WaitFor("the next section", lambda s: s["section"] != str(section))
    Check(status["section"] == str(section + 1),
          "next went from section %d to %s" % (section, status["section"]))
    Check(status["state"] == "paused", "the display is %s after a jump while paused" % status["state"])
    CheckMarker(page, status)
    page.Press("next")
    page.WaitFor("the section after", lambda s: s["section"] == str(section + 2))
    page.Press("previous")
    status = page.WaitFor("the section before", lambda s: s["section"] == str(section + 1))
    CheckMarker(page, status)

    page.Press("pause")
    page.WaitFor("the display scrolling again", lambda s: s["state"] == "scrolling")
    # The run holds for the next command: the status stands while the picture is taken.
    Screenshot(driver, os.path.join(shots, "remote_phone.png"))
    page.Press("reverse")
    status = page.WaitFor("the reverse direction", lambda s: s["direction"] == "reverse")
    Check(status["state"] == "scrolling", "the display is %s after it turned" % status["state"])

    page.SetDelay(40)
    status = page.WaitFor("the delay at 40", lambda s: s["delay"] == "40")
    CheckMarker(page, status)
    page.WaitFor("the display at the top end", lambda s: s["state"] == "end")

    page.Press("leave")
    Check(MARKUP_SEEN, "no line with markup came to the marker: the check of text as text saw none")
    page.WaitFor("the editor again", lambda s: s["screen"] == "editor")
    CheckButtonsFor(page, "editor")
    page.Press("aids")
    page.WaitFor("the server's answer for the aids",
                 lambda s: page.Text("notice") == "aids: sent", connected=False)
    # No script error and nothing the page's own policy refused, while it was connected.
    # The aids were the run's last command: the program ends on them, and the page's
    # first retry (half a second later) is refused, which a loaded machine may log
    # before this look. A refusal can come from nothing else: the page opens no other
    # connection, and a loss before the end fails the steps above.
    errors = [entry["message"] for entry in driver.get_log("browser")
              if entry["level"] == "SEVERE" and not
              ("WebSocket connection to" in entry["message"] and "ERR_CONNECTION_REFUSED" in entry["message"])]
    Check(not errors, "the browser reported %s" % errors)
    return page


def CheckLost(page):
    """The program has ended: the page says so and offers no command."""
    page.WaitFor("the connection lost", lambda s: s["connection"].startswith("lost"), connected=False)
    live = page.driver.execute_script(
        "return Array.from(document.querySelectorAll('button')).filter("
        "function (b) { return !b.disabled; }).map(function (b) { return b.id; })")
    Check(not live, "buttons still on without a connection: %s" % live)


def CompareDumps(keys, remote):
    key_names = sorted(os.listdir(keys))
    remote_names = sorted(os.listdir(remote))
    Check(key_names, "the keys' run wrote no dumps")
    Check(key_names == remote_names, "the runs dumped %s and %s" % (key_names, remote_names))
    differing = []
    for name in key_names:
        with open(os.path.join(keys, name), "rb") as a, open(os.path.join(remote, name), "rb") as b:
            if a.read() != b.read():
                differing.append(name)
    Check(not differing, "the page's run and the keys' run differ in %s" % differing)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    marquee, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="phone_page.", dir=out)
    program = None
    driver = None
    try:
        keys = RunKeys(marquee, work)
        program = Program(marquee, work)
        url = program.WaitForUrl()
        driver = Browser(os.path.join(work, "chromium-profile"))
        page = DrivePage(driver, url, out)
        program.Finish()
        CheckLost(page)
        CompareDumps(keys, program.dumps)
    except Failure as failure:
        print("FAIL: %s (files in %s)" % (failure, work), file=sys.stderr)
        return 1
    finally:
        if driver is not None:
            driver.quit()
        if program is not None:
            program.Kill()
    shutil.rmtree(work)
    print("the page drove the display as the keys do; screenshot in " + os.path.join(out, "remote_phone.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
