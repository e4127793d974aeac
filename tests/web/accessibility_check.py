#!/usr/bin/env python3
"""An accessibility pass over the shipped guide's web site: axe-core (from
the npm registry, installed into a cache of the build folder on first use)
run in headless Chromium over the index, an entry page, the page of all
entries, search results and the key list, in the light and in the dark
theme. Every finding of the WCAG 2.1 A and AA rules and of axe's best
practices (headings in order, labels on inputs, contrast, landmarks, ...)
fails the check.

Usage: accessibility_check.py TAL_WEB DATABASE CACHE_DIR
Exit status 0 passed, 1 failed, 77 skipped (no browser, or no axe-core to
be had).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import Browser, file_url, skip, start_browser, stop_browser  # noqa: E402

AXE_VERSION = "4.14.1"


def axe_source(cache):
    """axe.min.js from the cache, installed there with npm when missing."""
    path = os.path.join(cache, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path):
        npm = shutil.which("npm")
        if not npm:
            skip("npm is not installed, so axe-core cannot be had (apt-get install npm)")
        os.makedirs(cache, exist_ok=True)
        try:
            run = subprocess.run([npm, "install", "--no-audit", "--no-fund", "--no-save",
                                  "--prefix", cache, "axe-core@" + AXE_VERSION],
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=180)
        except subprocess.TimeoutExpired:
            skip("npm install axe-core took more than 180 s")
        if run.returncode != 0 or not os.path.exists(path):
            skip("npm could not install axe-core: " + run.stderr.strip()[-300:])
    return open(path, encoding="utf-8").read()


RUN_AXE = """axe.run(document, {runOnly: {type: 'tag',
  values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice']}})
  .then(r => JSON.stringify(r.violations.map(v => ({id: v.id, help: v.help,
    nodes: v.nodes.slice(0, 3).map(n => n.target.join(' ') + ': ' + n.failureSummary)}))))"""


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 1
    tal_web, database, cache = sys.argv[1:]
    if not (shutil.which("chromium") or shutil.which("chromium-browser")):
        skip("chromium is not installed (tools/setup installs it with apt-get when it can)")
    source = axe_source(cache)
    work = tempfile.mkdtemp(prefix="talemo-a11y-")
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
        for domain in ("Page", "Runtime"):
            browser.call(domain + ".enable")
        views = [("index", "index.html", None), ("entry", "full-text-search.html", None),
                 ("all entries", "all-entries.html", None),
                 ("results", "index.html?q=search", "document.querySelector('#results mark')"),
                 ("key list", "welcome-to-talemo.html", "?")]
        failures, checked = [], 0
        browser.load(file_url(site, "index.html"))
        for theme in ("light", "dark"):
            browser.evaluate(f"localStorage.setItem('talemo-theme', '{theme}')")
            for name, page, ready in views:
                browser.load(file_url(site, "") + page)
                if ready == "?":
                    browser.press("?")
                elif ready:
                    browser.wait_until(ready + " !== null")
                browser.evaluate(source + "; true")
                result = browser.call("Runtime.evaluate", expression=RUN_AXE, awaitPromise=True,
                                      returnByValue=True)
                if "exceptionDetails" in result:
                    failures.append(f"{name} ({theme}): axe failed: {result['exceptionDetails']}")
                    continue
                checked += 1
                for v in json.loads(result["result"]["value"]):
                    failures.append(f"{name} ({theme}): {v['id']}: {v['help']}; "
                                    + " | ".join(v["nodes"]))
        for failure in failures:
            print("FAILED: " + failure)
        print(f"axe-core {AXE_VERSION}: {checked} views checked, {len(failures)} findings")
        return 1 if failures else 0
    finally:
        if process is not None:
            stop_browser(process)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
