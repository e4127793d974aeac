#!/usr/bin/env python3
"""The full-text search of TAL_WEB's site against Pagefind 1.x (from the npm
registry, installed into the build folder's cache on first use; its binary
comes inside the package) and against the same index in one unsharded
file, on one site of some 10,000 entries of real text, served by a static
server on a free loopback port and searched in headless Chromium with the
browser cache off.

For each query, in a freshly loaded page, the engines in alternating rounds: the bytes the browser fetched for
the first query (after the page itself), and the time from the query to
its first five results with their excerpts (the engines' own calls:
Talemo.search, details and excerpt; pagefind.search and data), the median of
several loads; for TAL_WEB also the bytes fetched by then (its first
results of a phrase come while the rest of its entries are still read) and
the time to the whole answer. Then the bytes of each whole index beside the bytes of text.

Usage: search_bench.py BIN_DIR DATA_DIR NPM_CACHE [megabytes | DATABASE] [work directory]
(BIN_DIR holds TAL_CRE, TAL_WEB and web_search_source.) DATABASE is the
stem of a database already built (its .NDX, .DB and any .KEY, its TALEMO.CFG
and TALEMO.MSG beside it), such as TAL_IMP's manual pages.
"""
import functools
import gzip
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
from browser_check import Browser, start_browser, stop_browser  # noqa: E402

PAGEFIND = "pagefind@1.6.0"
QUERIES = ["warranty", "software", "the", "ation", '"free software"', "xyzzyq"]
LOADS = 3
# The index beside the manifest: trigrams, words, longer parts' first
# results, pairs of words side by side.
INDEX_FILES = ("talemo-s-", "talemo-w-", "talemo-h-", "talemo-b-")


class Served:
    """What the server sent since the last reset: the only count that sees
    every request, a worker's or a module's as well as a script's."""
    lock = threading.Lock()
    bytes = 0
    files = 0

    @classmethod
    def reset(cls):
        with cls.lock:
            cls.bytes, cls.files = 0, 0


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def copyfile(self, source, outputfile):
        data = source.read()
        outputfile.write(data)
        with Served.lock:
            Served.bytes += len(data)
            Served.files += 1


def run(command, **kw):
    started = time.time()
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr[-2000:]}")
    return done, time.time() - started


def pagefind_binary(cache):
    binary = os.path.join(cache, "node_modules", ".bin", "pagefind")
    if not os.path.exists(binary):
        npm = shutil.which("npm")
        if not npm:
            sys.exit("npm is not installed: Pagefind cannot be had (apt-get install npm)")
        os.makedirs(cache, exist_ok=True)
        run([npm, "install", "--no-audit", "--no-fund", "--no-save", "--prefix", cache, PAGEFIND],
            timeout=600)
    return binary


def files_bytes(site, keep):
    total, count, zipped = 0, 0, 0
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, site)
            if keep(rel):
                data = open(path, "rb").read()
                total += len(data)
                zipped += len(gzip.compress(data, 6))
                count += 1
    return total, count, zipped


TALEMO_RUN = """(async () => {
  performance.setResourceTimingBufferSize(1000000);
  const loaded = () => performance.getEntriesByType('resource')
    .reduce((sum, r) => sum + r.encodedBodySize, 0);
  const before = loaded();
  const t0 = performance.now();
  if (window.unsharded) await new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = 'talemo-all.js'; s.onload = resolve; s.onerror = reject;
    document.head.appendChild(s);
  });
  // The first five results with their excerpts: told early while the rest
  // of a phrase's entries are still read, else with the whole answer.
  let early = null;
  const top = async (results) => {
    const five = results.slice(0, 5);
    await Promise.all(five.map(Talemo.details));
    five.forEach(r => Talemo.excerpt(r));
    return {ms: performance.now() - t0, bytes: loaded() - before};
  };
  const found = await Talemo.search(%s, 5, (first) => { early = top(first.results); return early; });
  const whole = performance.now() - t0;
  const firstFive = early ? await early : await top(found.results);
  return JSON.stringify({ms: firstFive.ms, firstBytes: firstFive.bytes, whole: whole,
                         count: found.results.length});
})()"""

PAGEFIND_RUN = """(async () => {
  const t0 = performance.now();
  const pagefind = await import('./pagefind/pagefind.js');
  const search = await pagefind.search(%s);
  await Promise.all(search.results.slice(0, 5).map(r => r.data()));
  const ms = performance.now() - t0;
  return JSON.stringify({ms: ms, whole: ms, firstBytes: null, count: search.results.length});
})()"""


def measure(browser, url, script):
    """One first query in a fresh page: its time, its results and the bytes
    the server sent for it."""
    browser.load(url)
    browser.events = []
    Served.reset()
    result = browser.call("Runtime.evaluate", expression=script, awaitPromise=True,
                          returnByValue=True)
    if "exceptionDetails" in result:
        raise RuntimeError(json.dumps(result["exceptionDetails"])[:500])
    value = json.loads(result["result"]["value"])
    with Served.lock:
        return (value["ms"], value["count"], Served.bytes, Served.files, value["whole"],
                value["firstBytes"])


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 1
    bin_dir, data_dir, cache = (os.path.abspath(a) for a in sys.argv[1:4])
    megabytes = sys.argv[4] if len(sys.argv) > 4 else "24"
    work = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else tempfile.mkdtemp(
        prefix="talemo-search-bench-")
    os.makedirs(work, exist_ok=True)
    os.chdir(work)
    del data_dir  # the benchmarks' own settings are written by the source tool
    if os.path.exists(megabytes + ".NDX"):
        # A database already built (the manual pages TAL_IMP and TAL_CRE
        # made), with the settings beside it.
        for ext in (".NDX", ".KEY", ".DB"):
            if os.path.exists(megabytes + ext):
                shutil.copyfile(megabytes + ext, "bench" + ext)
        for name in ("TALEMO.CFG", "TALEMO.MSG"):
            shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(megabytes)), name), name)
    else:
        run([os.path.join(bin_dir, "web_search_source"), "BENCH.UPD", megabytes])
        run([os.path.join(bin_dir, "TAL_CRE"), "bench", "--description", "Search benchmark"])
    shutil.rmtree("site", ignore_errors=True)
    web, web_seconds = run([os.path.join(bin_dir, "TAL_WEB"), "bench", "site"])
    summary = [line for line in web.stderr.splitlines() if "search index" in line or " pages, " in line]
    pagefind, pagefind_seconds = run([pagefind_binary(cache), "--site", "site"])

    # The same index in one file, loaded by the page before its search.
    with open("site/talemo-all.js", "w", encoding="utf-8") as out:
        for name in ["talemo-search.js"] + sorted(n for n in os.listdir("site")
                                                  if n.startswith(INDEX_FILES)):
            out.write(open(os.path.join("site", name), encoding="utf-8").read())
    index = open("site/index.html", encoding="utf-8").read()
    open("site/bench-unsharded.html", "w", encoding="utf-8").write(
        index.replace('<script src="talemo.js">', '<script>window.unsharded = true;</script>\n'
                      '<script src="talemo.js">'))
    open("site/bench-pagefind.html", "w", encoding="utf-8").write(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pagefind</title>"
        "<link rel=\"icon\" href=\"talemo-icon.svg\"></head><body></body></html>\n")

    handler = functools.partial(Quiet, directory=os.path.join(work, "site"))
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{httpd.server_address[1]}/"
    process = None
    try:
        process, port = start_browser(os.path.join(work, "profile"))
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30))
        browser = Browser(next(p for p in pages if p.get("type") == "page")["webSocketDebuggerUrl"])
        for domain in ("Page", "Runtime", "Network"):
            browser.call(domain + ".enable")
        # Network events are not read; the browser's cache is off.
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        engines = [("TAL_WEB", base + "index.html", TALEMO_RUN),
                   ("TAL_WEB unsharded", base + "bench-unsharded.html", TALEMO_RUN),
                   ("Pagefind", base + "bench-pagefind.html", PAGEFIND_RUN)]
        print(f"{summary[-1] if summary else ''}")
        for line in summary[:-1]:
            print(line)
        print(f"TAL_WEB wrote the site in {web_seconds:.1f} s; Pagefind indexed it in "
              f"{pagefind_seconds:.1f} s\n")
        print("| query | engine | results | first query: bytes served | files "
              "| bytes to 5 results | ms to 5 results | ms to the whole answer |")
        print("|---|---|---:|---:|---:|---:|---:|---:|")
        for query in QUERIES:
            # The engines in alternating rounds, so that a change in the
            # machine's load falls on all of them.
            by_engine = {name: [] for name, _, _ in engines}
            for _ in range(LOADS):
                for name, url, script in engines:
                    by_engine[name].append(measure(browser, url, script % json.dumps(query)))
            for name, url, script in engines:
                rounds = by_engine[name]
                ms = statistics.median(r[0] for r in rounds)
                whole = statistics.median(r[4] for r in rounds)
                first = "-" if rounds[0][5] is None else f"{rounds[0][5]:,}"
                print(f"| {query} | {name} | {rounds[0][1]} | {rounds[0][2]:,} | {rounds[0][3]} "
                      f"| {first} | {ms:.0f} | {whole:.0f} |")
    finally:
        if process is not None:
            stop_browser(process)
        httpd.shutdown()
    index_bytes = files_bytes("site", lambda r: r == "talemo-search.js"
                              or r.startswith(INDEX_FILES))
    chunk_bytes = files_bytes("site", lambda r: r.startswith(("talemo-t-", "talemo-p-")))
    pf_bytes = files_bytes("site", lambda r: r.startswith("pagefind" + os.sep)
                           and "pagefind-ui" not in r and "pagefind-modular-ui" not in r)
    pf_index = files_bytes("site", lambda r: r.startswith("pagefind" + os.sep)
                           and ("pf_index" in r or "pf_meta" in r or r.endswith(".pf_index")))
    print("\n| whole index | bytes | files | gzip bytes |\n|---|---:|---:|---:|")
    print(f"| TAL_WEB index (manifest, trigrams, words, parts' first results, pairs) | {index_bytes[0]:,} | {index_bytes[1]} | "
          f"{index_bytes[2]:,} |")
    print(f"| TAL_WEB text for the search (entries, pieces) | {chunk_bytes[0]:,} | {chunk_bytes[1]} | "
          f"{chunk_bytes[2]:,} |")
    print(f"| Pagefind, all but its UI (stored compressed) | {pf_bytes[0]:,} | {pf_bytes[1]} | - |")
    print(f"| Pagefind index alone (pf_meta, pf_index) | {pf_index[0]:,} | {pf_index[1]} | - |")
    if len(sys.argv) <= 5:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
