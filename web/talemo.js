// The script of every page of a Talemo web site: the keys, the light and
// dark switch, and the full-text search over the index that TAL_WEB writes
// (talemo-search.js and the talemo-s-*.js and talemo-t-*.js it leads to).
// Every file comes in by a <script> element, so the search works from
// file:// as well as from a web server. The search engine touches no page,
// so that a test can run it elsewhere with a loader of its own.
(function (global) {
  'use strict';

  // Each index file hands its value over by name; the loader then gives it
  // to whoever waits for that file.
  var data = {};
  global.talemoData = function (name, value) { data[name] = value; };

  function scriptLoader(file, name) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      script.onload = function () {
        script.remove();
        if (name in data) resolve(data[name]); else reject(new Error(file + ' holds no ' + name));
      };
      script.onerror = function () {
        script.remove();
        reject(new Error(file + ' cannot be loaded'));
      };
      document.head.appendChild(script);
    });
  }

  var engine = { loader: scriptLoader, data: data, limit: 100 };
  var promises = {};
  function need(file, name) {
    if (!promises[name]) promises[name] = engine.loader(file, name);
    return promises[name];
  }

  var manifest = null, code = null, foldPattern = null, foldMap = {};
  function ready() {
    return need('talemo-search.js', 'manifest').then(function (m) {
      if (manifest) return manifest;
      manifest = m;
      code = {};
      var glyphs = Array.from(m.glyphs);
      glyphs.forEach(function (g, b) { code[g] = b; });
      manifest.glyphList = glyphs;
      var lower = Array.from(m.lower), upper = Array.from(m.upper);
      lower.forEach(function (g, i) { foldMap[g] = upper[i]; });
      foldPattern = new RegExp('[' + lower.map(function (g) {
        return g.replace(/[\\\]^-]/g, '\\$&');
      }).join('') + ']', 'g');
      var prefixes = Array.from(m.prefixes);
      manifest.prefixSet = {};
      for (var i = 0; i + 1 < prefixes.length; i += 2) manifest.prefixSet[prefixes[i] + prefixes[i + 1]] = true;
      return manifest;
    });
  }

  // Capitals as the viewer forms them (the table comes from TAL_WEB).
  function fold(text) {
    return text.replace(foldPattern, function (g) { return foldMap[g]; });
  }

  function hex(glyphs) {
    return glyphs.map(function (g) { return ('0' + code[g].toString(16)).slice(-2); }).join('');
  }

  var digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  function decode(text) {
    var entries = [], n = 0, entry = 0;
    for (var i = 0; i < text.length; i++) {
      var d = digits.indexOf(text[i]);
      n = n * 32 + (d & 31);
      if (d < 32) { entry += n + 1; entries.push(entry); n = 0; }
    }
    return entries;
  }

  // The entries that hold a trigram (an array of three glyphs).
  function trigramEntries(t) {
    var prefix = t[0] + t[1];
    if (!manifest.prefixSet[prefix]) return Promise.resolve([]);
    var name = 's' + hex([t[0], t[1]]);
    return need('talemo-s-' + name.slice(1) + '.js', name).then(function (shard) {
      var key = t.join('');
      if (!(key in shard)) return [];
      if (shard[key] !== 0) return decode(shard[key]);
      var own = 's' + hex(t);
      return need('talemo-s-' + own.slice(1) + '.js', own).then(decode);
    });
  }

  function intersect(a, b) {
    var out = [], i = 0, j = 0;
    while (i < a.length && j < b.length) {
      if (a[i] < b[j]) i++; else if (a[i] > b[j]) j++; else { out.push(a[i]); i++; j++; }
    }
    return out;
  }

  // The entries a term can be in: those that hold every trigram of its
  // words, or all entries when it has no word of three characters.
  function candidates(term) {
    var glyphs = Array.from(term), trigrams = {}, run = [];
    glyphs.forEach(function (g) {
      var b = code[g];
      if (b === undefined || manifest.word[b] !== '1') { run = []; return; }
      run.push(g);
      if (run.length >= 3) trigrams[run.slice(-3).join('')] = run.slice(-3);
    });
    var keys = Object.keys(trigrams);
    if (keys.length === 0) {
      var all = [];
      for (var e = 1; e <= manifest.entries; e++) all.push(e);
      return Promise.resolve(all);
    }
    return Promise.all(keys.map(function (k) { return trigramEntries(trigrams[k]); }))
      .then(function (lists) {
        lists.sort(function (a, b) { return a.length - b.length; });
        return lists.reduce(intersect);
      });
  }

  function chunkOf(entry) {
    var c = manifest.chunks, lo = 0, hi = c.length - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (c[mid] <= entry) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  var texts = {};
  function entryTexts(entries) {
    var chunks = {};
    entries.forEach(function (e) { chunks[chunkOf(e)] = true; });
    return Promise.all(Object.keys(chunks).map(function (c) {
      return need('talemo-t-' + c + '.js', 't' + c).then(function (rows) {
        rows.forEach(function (row, i) {
          var e = manifest.chunks[c] + i;
          if (!texts[e]) texts[e] = { title: row[0], page: row[1], text: row[2], capitals: fold(row[2]) };
        });
      });
    }));
  }

  // Every hit of a term (capitals) in a text, the next looked for after the
  // end of the last; no term holds a line break, so none spans lines.
  function hitsOf(capitals, term) {
    var at = [], from = 0;
    for (;;) {
      var i = capitals.indexOf(term, from);
      if (i < 0) return at;
      at.push(i);
      from = i + term.length;
    }
  }

  // The terms of a query: "a phrase in quotes" or a word; each is sought
  // as it stands, also inside longer words. Terms shorter than three
  // characters are left out and named.
  engine.terms = function (query) {
    var terms = [], short = [], re = /"([^"]*)"?|(\S+)/g, m;
    while ((m = re.exec(query)) !== null) {
      var t = m[1] !== undefined ? m[1] : m[2];
      if (Array.from(t).length >= 3) terms.push(t); else if (t.trim()) short.push(t);
    }
    return { terms: terms, short: short };
  };

  // The search of a query (or of an array of terms): a promise of
  // {terms, short, results, hits}; each result
  // holds its entry, title, page, hits (by term and in all) and whether
  // every term is in it. Ranked: entries with every term first, then by
  // hits, then in record order.
  engine.search = function (query) {
    // An array is a list of terms as they stand, each sought whole.
    var parsed = Array.isArray(query) ? { terms: query, short: [] } : engine.terms(query);
    return ready().then(function () {
      var terms = parsed.terms.map(function (t) {
        return Array.from(fold(t)).map(function (g) { return g in code ? g : '\uFFFF'; }).join('');
      });
      return Promise.all(terms.map(candidates)).then(function (lists) {
        var union = {};
        lists.forEach(function (l) { l.forEach(function (e) { union[e] = true; }); });
        var entries = Object.keys(union).map(Number).sort(function (a, b) { return a - b; });
        return entryTexts(entries).then(function () {
          var results = [], total = 0;
          entries.forEach(function (e) {
            var t = texts[e], found = terms.map(function (term) { return hitsOf(t.capitals, term); });
            var hits = found.reduce(function (s, f) { return s + f.length; }, 0);
            if (hits === 0) return;
            total += hits;
            results.push({
              entry: e, title: t.title, page: t.page, hits: hits, found: found, terms: terms,
              byTerm: found.map(function (f) { return f.length; }),
              all: found.every(function (f) { return f.length > 0; })
            });
          });
          results.sort(function (a, b) {
            return (b.all - a.all) || (b.hits - a.hits) || (a.entry - b.entry);
          });
          return { terms: parsed.terms, short: parsed.short, results: results, hits: total };
        });
      });
    });
  };

  // The line of a result's first hit, at most about 120 characters of it
  // around the hit, as pieces of text and marked text; the marker
  // characters of links and anchors are left out as the pages leave them.
  engine.excerpt = function (result) {
    var t = texts[result.entry], first = Infinity, length = 0;
    result.found.forEach(function (f, i) {
      if (f.length && f[0] < first) { first = f[0]; length = result.terms[i].length; }
    });
    var start = t.text.lastIndexOf('\n', first) + 1, end = t.text.indexOf('\n', first);
    if (end < 0) end = t.text.length;
    var from = Math.max(start, first - 40), to = Math.min(end, Math.max(first + length + 80, from + 120));
    var marked = [];
    result.found.forEach(function (f, i) {
      f.forEach(function (at) {
        if (at < to && at + result.terms[i].length > from) marked.push([at, at + result.terms[i].length]);
      });
    });
    var markers = manifest.markers, pieces = [], text = '', mark = false;
    for (var i = from; i < to; i++) {
      var inside = marked.some(function (r) { return i >= r[0] && i < r[1]; });
      if (inside !== mark) { if (text) pieces.push({ text: text, mark: mark }); text = ''; mark = inside; }
      var g = t.text[i];
      if (markers.indexOf(g) >= 0) continue;
      text += g >= '\uE000' && g <= '\uE0FF' ? ' ' : g;
    }
    if (text) pieces.push({ text: text, mark: mark });
    if (from > start) pieces.unshift({ text: '\u2026', mark: false });
    if (to < end) pieces.push({ text: '\u2026', mark: false });
    return pieces;
  };

  global.Talemo = engine;
  if (typeof document === 'undefined') return;

  // ---- The page. ----
  var root = document.documentElement;

  function storedTheme() {
    try { return localStorage.getItem('talemo-theme'); } catch (e) { return null; }
  }
  function effectiveTheme() {
    var set = root.getAttribute('data-theme');
    if (set) return set;
    return global.matchMedia && global.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  }
  var stored = storedTheme();
  if (stored === 'light' || stored === 'dark') root.setAttribute('data-theme', stored);

  function setUp() {
    var themeButton = document.getElementById('theme');
    function labelTheme() {
      var next = effectiveTheme() === 'dark' ? 'light' : 'dark';
      themeButton.textContent = next === 'dark' ? 'Dark' : 'Light';
      themeButton.setAttribute('aria-label', 'Switch to the ' + next + ' theme');
    }
    if (themeButton) {
      themeButton.hidden = false;
      labelTheme();
      themeButton.addEventListener('click', function () {
        var next = effectiveTheme() === 'dark' ? 'light' : 'dark';
        root.setAttribute('data-theme', next);
        try { localStorage.setItem('talemo-theme', next); } catch (e) { /* kept for this page only */ }
        labelTheme();
      });
    }

    var input = document.getElementById('q');
    var form = document.getElementById('search');
    var panel = document.getElementById('results');
    var keys = document.getElementById('keys');
    var generation = 0, shown = null, pending = null;

    function clear(element) { while (element.firstChild) element.removeChild(element.firstChild); }
    function add(parent, tag, text, className) {
      var element = document.createElement(tag);
      if (text !== undefined) element.textContent = text;
      if (className) element.className = className;
      parent.appendChild(element);
      return element;
    }
    function plural(n, one, many) { return n + ' ' + (n === 1 ? one : many); }

    function show(found, all) {
      shown = found;
      clear(panel);
      panel.hidden = false;
      var summary = found.results.length
        ? plural(found.results.length, 'entry', 'entries') + ', ' + plural(found.hits, 'hit', 'hits')
        : 'Nothing found';
      add(panel, 'p', summary, 'summary');
      if (found.short.length) {
        add(panel, 'p', 'Left out, shorter than three characters: ' + found.short.join(' '), 'note');
      }
      var list = add(panel, 'ol');
      var count = all ? found.results.length : Math.min(found.results.length, engine.limit);
      for (var i = 0; i < count; i++) {
        var r = found.results[i], item = add(list, 'li');
        var link = add(item, 'a', r.title);
        link.href = r.page;
        add(item, 'span', ' ' + plural(r.hits, 'hit', 'hits'), 'hits');
        var excerpt = add(item, 'p', undefined, 'excerpt');
        engine.excerpt(r).forEach(function (piece) {
          if (piece.mark) add(excerpt, 'mark', piece.text); else excerpt.appendChild(document.createTextNode(piece.text));
        });
      }
      if (count < found.results.length) {
        var more = add(panel, 'button', 'Show all ' + found.results.length);
        more.type = 'button';
        more.addEventListener('click', function () { show(found, true); });
      }
    }

    function run() {
      var query = input.value, mine = ++generation;
      var parsed = engine.terms(query);
      if (!parsed.terms.length) {
        shown = null;
        pending = null;
        clear(panel);
        panel.hidden = !parsed.short.length;
        if (parsed.short.length) add(panel, 'p', 'Type three characters or more', 'note');
        return;
      }
      pending = engine.search(query).then(function (found) {
        if (mine === generation) show(found, false);
        return found;
      }, function (error) {
        if (mine !== generation) return null;
        clear(panel);
        panel.hidden = false;
        add(panel, 'p', 'The search index cannot be read: ' + error.message, 'note');
        return null;
      });
    }

    if (input && form && panel) {
      input.addEventListener('input', run);
      form.addEventListener('submit', function (event) {
        event.preventDefault();
        var go = function (found) {
          if (found && found.results.length) global.location.href = found.results[0].page;
        };
        if (pending) pending.then(go); else go(shown);
      });
      var asked = new URLSearchParams(global.location.search).get('q');
      if (asked) {
        input.value = asked;
        run();
      }
    }

    document.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      var target = event.target, tag = target && target.tagName;
      if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || (target && target.isContentEditable)) {
        if (event.key === 'Escape' && target === input) {
          input.value = '';
          run();
          input.blur();
        }
        return;
      }
      var follow = function (rel) {
        var link = document.querySelector('a[rel="' + rel + '"]');
        if (link) global.location.href = link.href;
      };
      switch (event.key) {
        case '/':
          if (input) { event.preventDefault(); input.focus(); input.select(); }
          break;
        case 'n': follow('next'); break;
        case 'p': follow('prev'); break;
        case 'i': follow('index'); break;
        case '?':
          if (keys) keys.hidden = !keys.hidden;
          break;
        case 'Escape':
          if (keys) keys.hidden = true;
          break;
        default:
          return;
      }
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUp); else setUp();
})(typeof window !== 'undefined' ? window : globalThis);
