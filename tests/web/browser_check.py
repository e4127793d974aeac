#!/usr/bin/env python3
"""The shipped guide's web site in a real browser: headless Chromium, driven
through its DevTools protocol over a WebSocket of our own (standard library
only). Every page must load without a console error or exception, every
<a href> must lead to a page of the site and an id on it, typing a word into
the title filter must narrow the list, and a screenshot of an entry's page
must not be blank.

Usage: browser_check.py TAL_WEB DATABASE
Exit status 0 passed, 1 failed, 77 skipped (no browser to be had).
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request
import zlib

SKIP = 77


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


class WebSocket:
    """Just enough of RFC 6455 for one client: text frames, masked."""

    def __init__(self, url):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise OSError("the browser closed the connection")
            answer += chunk
        head, self.rest = answer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise OSError("no WebSocket: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.rest) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise OSError("the browser closed the connection")
            self.rest += chunk
        data, self.rest = self.rest[:n], self.rest[n:]
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 8:
                raise OSError("the browser closed the WebSocket")
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()


class Browser:
    def __init__(self, socket_url):
        self.ws = WebSocket(socket_url)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_for(self, event, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            for i, e in enumerate(self.events):
                if e.get("method") == event:
                    del self.events[i]
                    return e
            self.events.append(json.loads(self.ws.receive()))
        raise RuntimeError("no " + event + " within %d s" % seconds)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def load(self, url):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.call("Page.navigate", url=url)
        self.wait_for("Page.loadEventFired")

    def errors(self):
        """Console errors and exceptions since the last call."""
        found = []
        for e in self.events:
            method, params = e.get("method"), e.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append("exception: " + params["exceptionDetails"].get("text", ""))
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append("console.error: " + json.dumps(params.get("args")))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append("log: " + params["entry"].get("text", ""))
        self.events = []
        return found


def png_colours(png):
    """The number of different pixel colours of an 8-bit RGB or RGBA PNG."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, data, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG kind")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    raw = zlib.decompress(data)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 0xFF
        for x in range(0, stride, channels * 7):  # every 7th pixel is enough
            colours.add(bytes(line[x:x + 3]))
        previous = line
    return len(colours)


def start_browser(profile):
    program = shutil.which("chromium") or shutil.which("chromium-browser")
    if not program:
        skip("chromium is not installed (tools/setup installs it with apt-get when it can)")
    command = [program, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--remote-debugging-port=0",
               "--window-size=1000,800", "about:blank"]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.time() + 30
    while time.time() < deadline and process.poll() is None:
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return process, int(lines[0])
        time.sleep(0.1)
    process.kill()
    process.wait()
    skip("chromium does not start here (exit status %s)" % process.poll())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 1
    tal_web, database = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="talemo-browser-")
    process = None
    try:
        site = os.path.join(work, "site")
        run = subprocess.run([tal_web, database, site], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("TAL_WEB failed (%d):\n%s" % (run.returncode, run.stderr))
            return 1
        process, port = start_browser(os.path.join(work, "profile"))
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=30))
        target = next(p for p in pages if p.get("type") == "page")
        browser = Browser(target["webSocketDebuggerUrl"])
        for domain in ("Page", "Runtime", "Log"):
            browser.call(domain + ".enable")

        failures = []
        names = sorted(n for n in os.listdir(site) if n.endswith(".html"))
        ids, hrefs = {}, {}
        for name in names:
            url = "file://" + urllib.parse.quote(os.path.join(site, name))
            browser.load(url)
            found = browser.evaluate(
                "JSON.stringify({ids: Array.from(document.querySelectorAll('[id]'), e => e.id),"
                " hrefs: Array.from(document.querySelectorAll('a[href]'), a => a.href)})")
            found = json.loads(found)
            ids[name], hrefs[name] = set(found["ids"]), found["hrefs"]
            for error in browser.errors():
                failures.append(name + ": " + error)
        links = 0
        for name, targets in hrefs.items():
            for href in targets:
                links += 1
                parts = urllib.parse.urlparse(href)
                path = urllib.parse.unquote(parts.path)
                if parts.scheme != "file" or os.path.dirname(path) != site:
                    failures.append(f"{name}: {href} leads outside the site")
                elif not os.path.isfile(path):
                    failures.append(f"{name}: {href} names no file")
                elif parts.fragment and parts.fragment not in ids.get(os.path.basename(path), ()):
                    failures.append(f"{name}: {href} names no id of its page")

        # The title filter, typed key by key.
        browser.load("file://" + urllib.parse.quote(os.path.join(site, "index.html")))
        count = "document.querySelectorAll('#titles li:not([hidden])').length"
        before = browser.evaluate(count)
        browser.evaluate("document.getElementById('filter').focus()")
        word = "database"
        for letter in word:
            browser.call("Input.dispatchKeyEvent", type="keyDown", text=letter, key=letter)
            browser.call("Input.dispatchKeyEvent", type="keyUp", key=letter)
        after = browser.evaluate(count)
        shown = browser.evaluate(
            "Array.from(document.querySelectorAll('#titles li:not([hidden])'), li => li.textContent)")
        if browser.evaluate("document.getElementById('filter').value") != word:
            failures.append("the filter did not receive the typed word")
        if not 0 < after < before:
            failures.append(f"typing {word!r} left {after} of {before} titles")
        failures += [f"the filter kept {t!r}" for t in shown if word not in t.lower()]
        failures += ["index.html: " + e for e in browser.errors()]

        browser.load("file://" + urllib.parse.quote(os.path.join(site, "welcome-to-talemo.html")))
        shot = base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"])
        with open(os.path.join(work, "entry.png"), "wb") as f:
            f.write(shot)
        colours = png_colours(shot)
        if colours < 3:
            failures.append(f"the screenshot of welcome-to-talemo.html is blank ({colours} colours)")

        for failure in failures:
            print("FAILED: " + failure)
        print(f"{len(names)} pages loaded, {links} links followed, filter {before} -> {after} "
              f"titles, screenshot of {colours} colours")
        return 1 if failures else 0
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
