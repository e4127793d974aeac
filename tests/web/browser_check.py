#!/usr/bin/env python3
"""The shipped guide's web site in a real browser: headless Chromium, driven
through its DevTools protocol over a WebSocket of our own (standard library
only). Every page must load without a console error or exception, every
<a href> must lead to a page of the site and an id on it, typing a word into
the title filter must narrow the list. The full-text search, from file://
and from a static server on a free loopback port that the check starts and
stops: a word, a phrase and a part of a word find pages that hold them,
marked; Enter opens the first; ?q= shows the same. The keys /, ?, n, p and
i; the theme switch, kept from page to page; screenshots of the index, an
entry and results in both themes, none blank; with JavaScript off the
index, the pages and the page of all entries still read.

Usage: browser_check.py TAL_WEB DATABASE
Exit status 0 passed, 1 failed, 77 skipped (no browser to be had).
"""
import base64
import functools
import html
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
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

    def wait_until(self, expression, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.02)
        raise RuntimeError("not within %d s: %s" % (seconds, expression))

    def type(self, text):
        for letter in text:
            self.call("Input.dispatchKeyEvent", type="keyDown", text=letter, key=letter)
            self.call("Input.dispatchKeyEvent", type="keyUp", key=letter)

    def press(self, key, wait_load=False):
        """A key outside any text field (or Escape anywhere)."""
        if wait_load:
            self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        codes = {"Escape": 27}
        params = {"key": key}
        if key in codes:
            params["windowsVirtualKeyCode"] = codes[key]
        else:
            params["text"] = key
        self.call("Input.dispatchKeyEvent", type="keyDown", **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key)
        if wait_load:
            self.wait_for("Page.loadEventFired")

    def press_enter(self):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                  windowsVirtualKeyCode=13, text="\r")
        self.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                  windowsVirtualKeyCode=13)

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
    # A profile used before holds the port of its last browser.
    port_file = os.path.join(profile, "DevToolsActivePort")
    if os.path.exists(port_file):
        os.remove(port_file)
    # Chromium leaves files of its own in TMPDIR, and a browser killed
    # leaves them there for good: they go under the profile, which the
    # caller removes.
    scratch = os.path.join(profile, "tmp")
    os.makedirs(scratch, exist_ok=True)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=scratch))
    deadline = time.time() + 30
    while time.time() < deadline and process.poll() is None:
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return process, int(lines[0])
        time.sleep(0.1)
    stop_browser(process)
    skip("chromium does not start here (exit status %s)" % process.poll())


def stop_browser(process):
    """Asks the browser to end, so that it ends its own helper processes,
    and kills it only when it does not."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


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
            browser.load(file_url(site, name))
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
        browser.load(file_url(site, "index.html"))
        count = "document.querySelectorAll('#titles li:not([hidden])').length"
        before = browser.evaluate(count)
        browser.evaluate("document.getElementById('filter').focus()")
        word = "database"
        browser.type(word)
        after = browser.evaluate(count)
        shown = browser.evaluate(
            "Array.from(document.querySelectorAll('#titles li:not([hidden])'), li => li.textContent)")
        if browser.evaluate("document.getElementById('filter').value") != word:
            failures.append("the filter did not receive the typed word")
        if not 0 < after < before:
            failures.append(f"typing {word!r} left {after} of {before} titles")
        failures += [f"the filter kept {t!r}" for t in shown if word not in t.lower()]
        # An accented letter typed as the letter and a combining mark (as
        # some systems paste it) is the one letter a title holds.
        browser.evaluate("(() => { const f = document.getElementById('filter'); f.value = '';"
                         " document.querySelector('#titles li a').textContent = 'Caf\\u00e9 au lait';"
                         " f.dispatchEvent(new Event('input')); f.focus(); })()")
        browser.call("Input.insertText", text="cafe\u0301")
        if browser.evaluate(count) != 1:
            failures.append("the filter found no title 'Caf\u00e9' for 'cafe' and a combining accent")
        failures += ["index.html: " + e for e in browser.errors()]

        server = StaticServer(site)
        try:
            for base in (file_url(site, ""), server.url):
                failures += check_search(browser, site, base)
        finally:
            server.stop()
        failures += check_searching_note(browser, site)
        failures += check_keys_and_theme(browser, site, work)
        failures += check_without_script(browser, site)

        for failure in failures:
            print("FAILED: " + failure)
        print(f"{len(names)} pages loaded, {links} links followed, filter {before} -> {after} "
              f"titles; search from file:// and http://127.0.0.1:{server.port}/")
        return 1 if failures else 0
    finally:
        if process is not None:
            stop_browser(process)
        shutil.rmtree(work, ignore_errors=True)


def file_url(site, name):
    return "file://" + urllib.parse.quote(os.path.join(site, name))


class StaticServer:
    """The site over HTTP on a free loopback port, as any static server
    would give it, for as long as the check runs."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def page_text(site, name):
    """The text of a page of the site as a reader sees it, in lower case."""
    raw = open(os.path.join(site, name), encoding="utf-8").read()
    raw = re.sub(r"<script.*?</script>", "", raw, flags=re.S)
    return html.unescape(re.sub(r"<[^>]*>", "", raw)).lower()


RESULTS = ("JSON.stringify({summary: (document.querySelector('#results .summary') || {}).textContent,"
           " links: Array.from(document.querySelectorAll('#results li > a'), a => a.getAttribute('href')),"
           " marks: Array.from(document.querySelectorAll('#results mark'), m => m.textContent)})")


def search_for(browser, text):
    """Types text into the search box and waits for its results."""
    browser.evaluate("(() => { const q = document.getElementById('q'); q.value = '';"
                     " q.dispatchEvent(new Event('input')); q.focus(); })()")
    browser.type(text)
    # The panel names the text its results are for: results of a text typed
    # only in part may still stand while the whole text's search loads.
    browser.wait_until("(() => { const s = document.querySelector('#results .summary');"
                       " return s && document.getElementById('q').value === %s"
                       " && document.getElementById('results').dataset.query === %s; })()"
                       % (json.dumps(text), json.dumps(text)))
    return json.loads(browser.evaluate(RESULTS))


def check_search(browser, site, base):
    """A word, a phrase and a part of a word typed into the search box of an
    entry page; Enter opens the first result; ?q= in the address."""
    failures = []
    where = "file://" if base.startswith("file:") else "http://"
    browser.load(base + "welcome-to-talemo.html")
    for text, sought in (("search", "search"), ('"full-text search"', "full-text search"),
                         ("ful", "ful")):
        found = search_for(browser, text)
        links = found["links"]
        entries = int(found["summary"].split()[0]) if found["summary"][0].isdigit() else 0
        if not links:
            failures.append(f"{where} {text!r}: nothing found")
            continue
        if min(entries, 10) != len(links):
            failures.append(f"{where} {text!r}: {found['summary']!r} over {len(links)} results")
        for link in links:
            if sought not in page_text(site, link):
                failures.append(f"{where} {text!r}: {link} does not hold {sought!r}")
        if not found["marks"] or any(m.lower() != sought for m in found["marks"]):
            failures.append(f"{where} {text!r}: marked {found['marks'][:3]}")
    first = search_for(browser, "search")["links"][0]
    browser.press_enter()
    browser.wait_for("Page.loadEventFired")
    opened = browser.evaluate("location.pathname.split('/').pop()")
    if opened != first:
        failures.append(f"{where} Enter opened {opened}, not the first result {first}")
    browser.load(base + "index.html?q=search")
    browser.wait_until("document.getElementById('results').dataset.query === 'search'")
    linked = json.loads(browser.evaluate(RESULTS))["links"]
    if not linked or linked[0] != first:
        failures.append(f"{where} index.html?q=search showed {linked[:1]}, not {first}")
    failures += [f"{where} search: {e}" for e in browser.errors()]
    return failures


def check_searching_note(browser, site):
    """While a search's files come slowly (as a term without three letters
    in a row reads every entry's text), the panel says it is searching
    instead of what it showed before: here the note to type three
    characters, which the third one typed has made untrue."""
    failures = []
    browser.load(file_url(site, "index.html"))
    browser.evaluate("(() => { const load = Talemo.loader; Talemo.loader = (file, name) =>"
                     " new Promise(r => setTimeout(r, 1000)).then(() => load(file, name)); })()")
    browser.evaluate("document.getElementById('q').focus()")
    browser.type("se")
    if "three characters" not in browser.evaluate("document.getElementById('results').textContent"):
        failures.append("two characters typed: no note to type three")
    browser.type("a")
    try:
        browser.wait_until("(() => { const p = document.getElementById('results');"
                           " return p.getAttribute('aria-busy') === 'true'"
                           " && p.textContent.indexOf('Searching') >= 0; })()", 1)
    except RuntimeError:
        shown = browser.evaluate("document.getElementById('results').textContent")
        failures.append(f"a slow search showed {shown!r}, not that it is searching")
    browser.wait_until("document.getElementById('results').dataset.query === 'sea'", 60)
    failures += [f"slow search: {e}" for e in browser.errors()]
    return failures


def check_keys_and_theme(browser, site, work):
    """The keys of every page, the theme switch kept across pages, and
    screenshots of the index, an entry and results in both themes."""
    failures = []
    browser.load(file_url(site, "welcome-to-talemo.html"))
    browser.press("/")
    if browser.evaluate("document.activeElement && document.activeElement.id") != "q":
        failures.append("/ did not reach the search box")
    browser.press("Escape")
    browser.press("?")
    if browser.evaluate("document.getElementById('keys').hidden"):
        failures.append("? did not show the keys")
    following = browser.evaluate("document.querySelector('a[rel=next]').getAttribute('href')")
    browser.press("n", wait_load=True)
    if browser.evaluate("location.pathname.split('/').pop()") != following:
        failures.append("n did not open the next entry")
    browser.press("p", wait_load=True)
    if browser.evaluate("location.pathname.split('/').pop()") != "welcome-to-talemo.html":
        failures.append("p did not open the previous entry")
    browser.press("i", wait_load=True)
    if browser.evaluate("location.pathname.split('/').pop()") != "index.html":
        failures.append("i did not open the index")

    background = "getComputedStyle(document.body).backgroundColor"
    browser.load(file_url(site, "welcome-to-talemo.html"))
    before = (browser.evaluate("document.documentElement.dataset.theme || ''"),
              browser.evaluate(background))
    browser.evaluate("document.getElementById('theme').click()")
    after = (browser.evaluate("document.documentElement.dataset.theme"),
             browser.evaluate(background))
    if after[0] not in ("light", "dark") or after[1] == before[1]:
        failures.append(f"the switch left the theme {before} -> {after}")
    browser.load(file_url(site, "index.html"))
    if browser.evaluate("document.documentElement.dataset.theme") != after[0]:
        failures.append("the theme chosen was not kept for the next page")

    for theme in ("light", "dark"):
        browser.evaluate(f"localStorage.setItem('talemo-theme', '{theme}')")
        for name, page in (("index", "index.html"), ("entry", "full-text-search.html"),
                           ("results", "index.html?q=search")):
            browser.load(file_url(site, "") + page)
            if name == "results":
                browser.wait_until("document.querySelector('#results mark') !== null")
            if browser.evaluate("document.documentElement.dataset.theme") != theme:
                failures.append(f"{name}: not in the {theme} theme")
            shot = base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"])
            with open(os.path.join(work, f"{name}-{theme}.png"), "wb") as f:
                f.write(shot)
            colours = png_colours(shot)
            if colours < 3:
                failures.append(f"the screenshot of {name} ({theme}) is blank ({colours} colours)")
    browser.evaluate("localStorage.removeItem('talemo-theme')")
    failures += ["keys and theme: " + e for e in browser.errors()]
    return failures


def check_without_script(browser, site):
    """With JavaScript off: the index lists every entry, the pages link to
    each other and the page of all entries holds them all."""
    failures = []
    browser.call("Emulation.setScriptExecutionDisabled", value=True)
    try:
        entries = len([n for n in os.listdir(site) if n.endswith(".html")]) - 2
        browser.load(file_url(site, "index.html"))
        listed = browser.evaluate("document.querySelectorAll('#titles li a').length")
        visible = browser.evaluate(
            "Array.from(document.querySelectorAll('#titles li')).filter(li => li.offsetParent).length")
        if listed != entries or visible != entries:
            failures.append(f"without script the index shows {visible} of {listed} titles, "
                            f"not {entries}")
        browser.load(file_url(site, "welcome-to-talemo.html"))
        if not browser.evaluate("!!document.querySelector('a[rel=next]') && "
                                "document.querySelector('pre').textContent.length > 100"):
            failures.append("without script an entry page shows no text or no links")
        if browser.evaluate("!!document.getElementById('theme').offsetParent"):
            failures.append("without script the theme switch, which needs it, is shown")
        browser.load(file_url(site, "all-entries.html"))
        sections = browser.evaluate("document.querySelectorAll('section.entry pre').length")
        if sections != entries:
            failures.append(f"the page of all entries holds {sections} of {entries} entries")
    finally:
        browser.call("Emulation.setScriptExecutionDisabled", value=False)
    failures += ["without script: " + e for e in browser.errors()]
    return failures


if __name__ == "__main__":
    sys.exit(main())
