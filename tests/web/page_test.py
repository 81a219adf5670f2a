#!/usr/bin/env python3
"""The web build played in a real browser: headless Chromium (software GL) loads the page from
scripts/serve-web, reaches the menu, starts a wild run with a tap on "Wild play", swims with
touches on the on-screen stick, checks that the screenshot is not blank, and that meat stored in
IndexedDB survives a reload. It speaks Chromium's DevTools protocol over a WebSocket with
Python's standard library only.

    tests/web/page_test.py [--page build/web/src] [--shots DIR]

Exits 0 when every check passed; prints one line per check and the measurements (load time to
the menu, frame rate in the run). Needs chromium (scripts/install-deps --web).
"""
import argparse
import base64
import json
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
# The game's key of the meat the player has (gamedata/Controller.h, currencyKey).
MEAT_KEY = "Mlksdlasksalklk"
# Chromium will not start as root with its sandbox on (CI runs as root); a user keeps the sandbox.
NO_SANDBOX_AS_ROOT = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []


class WebSocket:
    """A client WebSocket, just enough for the DevTools protocol: text frames out (masked),
    text frames in (possibly fragmented and long), pings answered."""

    def __init__(self, url, timeout):
        assert url.startswith("ws://")
        host_port, _, path = url[5:].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            answer += chunk
        head, _, self.buffer = answer.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("no WebSocket upgrade: " + head.decode(errors="replace"))

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            opcode, length = first & 0x0F, second & 0x7F
            if length == 126:
                (length,) = struct.unpack("!H", self._read(2))
            elif length == 127:
                (length,) = struct.unpack("!Q", self._read(8))
            payload = self._read(length)
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise ConnectionError("the browser closed the DevTools connection")
            message += payload
            if first & 0x80:
                return message.decode()


class Browser:
    """Headless Chromium with one page, driven through the DevTools protocol."""

    def __init__(self, width, height, flags=()):
        self.profile = tempfile.mkdtemp(prefix="brine-chromium-")
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if chromium is None:
            raise SystemExit("page_test: chromium is missing (scripts/install-deps --web)")
        # What Chromium keeps beside its profile (crash reports, dconf's cache, PulseAudio's
        # runtime folder) goes into the profile too, which goes with the browser: a test leaves
        # nothing in the home folder or the temporary one.
        own = {name: os.path.join(self.profile, name)
               for name in ("home", "config", "cache", "run", "tmp")}
        for folder in own.values():
            os.mkdir(folder, 0o700)
        environment = dict(os.environ, HOME=own["home"], XDG_CONFIG_HOME=own["config"],
                           XDG_CACHE_HOME=own["cache"], XDG_RUNTIME_DIR=own["run"],
                           TMPDIR=own["tmp"])
        self.process = subprocess.Popen(
            [chromium, "--headless", *NO_SANDBOX_AS_ROOT, "--no-first-run", "--no-default-browser-check",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
             f"--window-size={width},{height}", "--remote-debugging-port=0",
             "--remote-debugging-address=127.0.0.1", f"--user-data-dir={self.profile}",
             *flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        port = self._devtools_port()
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        self.ws = WebSocket(pages[0]["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0

    def _devtools_port(self):
        path = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if path.exists() and path.read_text().strip():
                return int(path.read_text().split()[0])
            if self.process.poll() is not None:
                raise SystemExit("page_test: chromium ended at once")
            time.sleep(0.1)
        raise SystemExit("page_test: chromium opened no DevTools port within 30 s")

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds):
        """The expression's value once it is truthy; None after the given seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        return None

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def close(self):
        try:
            self.call("Browser.close")
        except (ConnectionError, OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def png_pixels(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        (length,) = struct.unpack("!I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack("!IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A) screenshots are read"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def picture_spread(png):
    """(distinct colours, share of the commonest colour) over a grid of samples."""
    width, height, channels, rows = png_pixels(png)
    counts = {}
    for y in range(0, height, 8):
        for x in range(0, width, 8):
            pixel = rows[y][x * channels:x * channels + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
    return len(counts), max(counts.values()) / sum(counts.values())


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, is_ok, what):
        print(("ok     " if is_ok else "FAILED ") + what, flush=True)
        if is_ok:
            self.passed += 1
        else:
            self.failed += 1
        return is_ok


def start_server(page, log):
    """The page's server; its request lines go to the file log."""
    server = subprocess.Popen([sys.executable, str(ROOT / "scripts/serve-web"), "--port", "0",
                               "--page", str(page)],
                              stdout=subprocess.PIPE, stderr=log, text=True)
    line = server.stdout.readline().strip()
    if not line.startswith("serve-web: http://"):
        server.kill()
        raise SystemExit(f"page_test: the server did not start: {line}")
    return server, line.split(" ", 1)[1]


def served(log, path):
    """Whether the server answered GET path with 200."""
    log.flush()
    return any(f'"GET {path} HTTP/1.1" 200' in line
               for line in pathlib.Path(log.name).read_text().splitlines())


def scene_is(name):
    # Right after a navigation the old document (or none) may still be there.
    return f"typeof Module != 'undefined' && Module.brine && Module.brine.scene == '{name}'"


def widget_centre(browser, name, seconds):
    found = browser.wait_for(
        f"(function() {{ var x = Module.ccall('brine_web_widget_x', 'number', ['string'], ['{name}']);"
        f" var y = Module.ccall('brine_web_widget_y', 'number', ['string'], ['{name}']);"
        f" return x >= 0 ? [x, y] : null; }})()", seconds)
    return tuple(found) if found else None


def orca_at(browser):
    return browser.evaluate("[0, 2].map(function(a) { return Module.ccall("
                            "'brine_web_object_position', 'number', ['string', 'number'], ['Orca', a]); })")


def swim(browser, stick, dx, dy, seconds):
    """Holds a finger on the stick pushed by (dx, dy) CSS pixels until the orca has moved 2 m,
    or for the given seconds at most (the run hands over control a moment after it starts, and
    game time runs slow when software GL draws few frames). Returns the metres moved."""
    x, y = stick
    start = orca_at(browser)
    browser.touch("touchStart", [(x, y)])
    steps = 10
    for i in range(1, steps + 1):
        browser.touch("touchMove", [(x + dx * i / steps, y + dy * i / steps)])
        time.sleep(0.03)
    end = time.monotonic() + seconds
    while time.monotonic() < end and distance(start, orca_at(browser)) < 2.0:
        browser.touch("touchMove", [(x + dx, y + dy)])
        time.sleep(0.1)
    browser.touch("touchEnd", [])
    return distance(start, orca_at(browser))


def hold_key(browser, code, key, seconds):
    """Holds the key until the orca has moved 2 m, or for the given seconds at most; returns the
    metres moved."""
    start = orca_at(browser)
    browser.call("Input.dispatchKeyEvent", type="rawKeyDown", code=code, key=key)
    end = time.monotonic() + seconds
    while time.monotonic() < end and distance(start, orca_at(browser)) < 2.0:
        time.sleep(0.1)
    browser.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key)
    return distance(start, orca_at(browser))


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def distance(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def click(browser, at):
    x, y = at
    browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    browser.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left",
                 clickCount=1)
    browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
                 clickCount=1)


def run(page, shots):
    checks = Checks()
    log = tempfile.NamedTemporaryFile("w+", prefix="brine-serve-", suffix=".log")
    server, url = start_server(page, log)
    browser = Browser(1280, 720)
    try:
        # The page is 1280x720 CSS pixels at one pixel each, whatever the headless window's frame.
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                     deviceScaleFactor=1, mobile=False)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        started = time.monotonic()
        browser.call("Page.navigate", url=url)
        at_menu = browser.wait_for(scene_is("MenuScene"), 60)
        load_seconds = time.monotonic() - started
        if not checks.check(at_menu, "the page reaches the menu"):
            return checks
        print(f"measure: load to menu {load_seconds:.2f} s", flush=True)
        checks.check(wait_until(lambda: served(log, "/content/config.json"), 20),
                     "the remote configuration is fetched from the page's own origin")

        wild = widget_centre(browser, "WildPlayButton", 20)
        if not checks.check(wild is not None, "the menu shows \"Wild play\""):
            return checks
        browser.touch("touchStart", [wild])
        time.sleep(0.1)
        browser.touch("touchEnd", [])
        in_run = browser.wait_for(scene_is("GamePlayScene"), 30)
        if not checks.check(in_run, "a tap on \"Wild play\" starts a wild run"):
            return checks

        stick = widget_centre(browser, "Joystick", 20)
        if not checks.check(stick is not None, "the run shows the stick"):
            return checks
        # Untouched, the orca rests: what moves it next is the stick.
        still_from = orca_at(browser)
        time.sleep(2.0)
        drift = distance(still_from, orca_at(browser))
        swum = swim(browser, stick, 0, -70, 20.0)
        print(f"measure: orca moved {drift:.2f} m in 2 s untouched, {swum:.2f} m on the stick",
              flush=True)
        checks.check(drift < 0.5 and swum >= 2.0, "the orca rests untouched and swims on the stick")

        fps, engine_ms = browser.evaluate("[Module.brine.fps, Module.brine.engineMs]")
        print(f"measure: {fps:.1f} frames per second in the wild run at 1280x720, the engine's "
              f"part {engine_ms:.1f} ms a frame", flush=True)
        shot = base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"])
        if shots:
            pathlib.Path(shots).mkdir(parents=True, exist_ok=True)
            (pathlib.Path(shots) / "web-run.png").write_bytes(shot)
        colours, commonest = picture_spread(shot)
        checks.check(colours >= 40 and commonest < 0.8,
                     f"the run's screenshot is a picture ({colours} colours, the commonest covers "
                     f"{commonest:.0%})")

        meat = f"Module.ccall('brine_web_pref_int', 'number', ['string'], ['{MEAT_KEY}'])"
        before = browser.evaluate(meat)
        stored = before + 123
        saves = browser.evaluate("Module.brine.saves")
        browser.evaluate(f"Module.ccall('brine_web_set_pref_int', null, ['string', 'number'], "
                         f"['{MEAT_KEY}', {stored}])")
        checks.check(browser.wait_for(f"Module.brineSave.count > {saves}", 10),
                     "the stored meat is written back to IndexedDB")
        browser.call("Page.reload")
        checks.check(browser.wait_for(scene_is("MenuScene"), 60), "the reloaded page reaches the menu")
        after = browser.evaluate(meat)
        checks.check(after == stored, f"meat stored before the reload is there after it "
                                      f"({before} + 123 = {stored}, read {after})")

        wild = widget_centre(browser, "WildPlayButton", 20)
        if wild is not None:
            click(browser, wild)
        checks.check(wild is not None and browser.wait_for(scene_is("GamePlayScene"), 30),
                     "a mouse click on \"Wild play\" starts a run too")
        swum = hold_key(browser, "KeyW", "w", 20.0)
        print(f"measure: orca moved {swum:.2f} m on the W key", flush=True)
        checks.check(swum >= 2.0, "the orca swims on the keyboard")

        # The page losing the focus (another tab, another window) pauses the run, as on a phone.
        browser.evaluate("window.dispatchEvent(new FocusEvent('blur')); true")
        checks.check(widget_centre(browser, "PausePanel", 10) is not None,
                     "the page losing the focus pauses the run")
    finally:
        close_all(browser, server, log)
    return checks


def close_all(browser, server, log):
    """Ends a test's browser and its page server, whatever the checks did."""
    browser.close()
    server.terminate()
    server.wait()
    log.close()


def main_of(name, doc, run, shots_help):
    """The command line of a browser test: --page and --shots, 77 when there is no web build."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--page", default=str(ROOT / "build/web/src"))
    parser.add_argument("--shots", default="", help=shots_help)
    args = parser.parse_args()
    if not (pathlib.Path(args.page) / "brine.html").is_file():
        print(f"{name}: no web build in {args.page} (scripts/build-web)")
        return 77
    checks = run(args.page, args.shots)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


def main():
    return main_of("page_test", __doc__, run, "folder for the run's screenshot")


if __name__ == "__main__":
    sys.exit(main())
