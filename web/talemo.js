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

  var engine = { loader: scriptLoader, data: data, limit: 10 };
  var promises = {};
  // A file already given (a page may load the whole index at once) is not
  // asked for again.
  function need(file, name) {
    if (!promises[name]) {
      promises[name] = name in data ? Promise.resolve(data[name]) : engine.loader(file, name);
    }
    return promises[name];
  }

  var manifest = null, code = null, foldPattern = null, foldMap = {};
  var chunkStarts = [], wordStarts = [];
  function ready() {
    return need('talemo-search.js', 'manifest').then(function (m) {
      if (manifest) return manifest;
      code = {};
      Array.from(m.glyphs).forEach(function (g, b) { code[g] = b; });
      var lower = Array.from(m.lower), upper = Array.from(m.upper);
      lower.forEach(function (g, i) { foldMap[g] = upper[i]; });
      foldPattern = new RegExp('[' + lower.map(function (g) {
        return g.replace(/[\\\]^-]/g, '\\$&');
      }).join('') + ']', 'g');
      var prefixes = Array.from(m.prefixes);
      m.prefixSet = {};
      for (var i = 0; i + 1 < prefixes.length; i += 2) m.prefixSet[prefixes[i] + prefixes[i + 1]] = true;
      var at = 0;
      chunkStarts = numbers(m.chunks).map(function (step) { at += step; return at; });
      at = 0;
      wordStarts = [0].concat(numbers(m.words).map(function (size) { at += size; return at; }));
      manifest = m;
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

  // Numbers in base 32, a final digit among the first 32 characters.
  var digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  var digitOf = new Int8Array(128);
  for (var d = 0; d < 64; d++) digitOf[digits.charCodeAt(d)] = d;
  function numbers(text) {
    var out = [], n = 0;
    for (var i = 0; i < text.length; i++) {
      var d = digitOf[text.charCodeAt(i)];
      n = n * 32 + (d & 31);
      if (d < 32) { out.push(n); n = 0; }
    }
    return out;
  }

  // The numbers of the words that hold a trigram (three glyphs), in order.
  function trigramWords(t) {
    var prefix = t[0] + t[1];
    if (!manifest.prefixSet[prefix]) return Promise.resolve([]);
    var name = 's' + hex([t[0], t[1]]);
    return need('talemo-s-' + name.slice(1) + '.js', name).then(function (shard) {
      var key = t.join('');
      if (!(key in shard)) return [];
      if (shard[key] !== 0) return shard[key];
      var own = 's' + hex(t);
      return need('talemo-s-' + own.slice(1) + '.js', own);
    }).then(function (text) {
      var next = 0;
      return numbers(text).map(function (n) { var id = next + n; next = id + 1; return id; });
    });
  }

  function intersect(a, b) {
    var out = [], i = 0, j = 0;
    while (i < a.length && j < b.length) {
      if (a[i] < b[j]) i++; else if (a[i] > b[j]) j++; else { out.push(a[i]); i++; j++; }
    }
    return out;
  }

  function fileOf(starts, n) {
    var lo = 0, hi = starts.length - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (starts[mid] <= n) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  // The words (capitals, as glyphs) that hold a run of three word
  // characters or more: those with all its trigrams that hold it whole.
  function wordsHolding(run) {
    var trigrams = {};
    for (var i = 0; i + 3 <= run.length; i++) trigrams[run.slice(i, i + 3).join('')] = run.slice(i, i + 3);
    return Promise.all(Object.keys(trigrams).map(function (k) { return trigramWords(trigrams[k]); }))
      .then(function (lists) {
        lists.sort(function (a, b) { return a.length - b.length; });
        var ids = lists.reduce(intersect);
        var files = {};
        ids.forEach(function (id) { files[fileOf(wordStarts, id)] = true; });
        return Promise.all(Object.keys(files).map(function (f) {
          return need('talemo-w-' + f + '.js', 'w' + f);
        })).then(function () {
          var text = run.join('');
          return ids.map(function (id) {
            var f = fileOf(wordStarts, id);
            return data['w' + f][id - wordStarts[f]];
          }).filter(function (w) { return w[0].indexOf(text) >= 0; });
        });
      });
  }

  // The entries of a word, each with its count.
  function wordEntries(word, each) {
    var n = numbers(word[1]), entry = 0;
    for (var i = 0; i + 1 < n.length; i += 2) {
      entry += n[i] + 1;
      each(entry, n[i + 1] + 1);
    }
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

  var texts = {};
  function entryTexts(entries) {
    var chunks = {};
    entries.forEach(function (e) { chunks[fileOf(chunkStarts, e)] = true; });
    return Promise.all(Object.keys(chunks).map(function (c) {
      return need('talemo-t-' + c + '.js', 't' + c).then(function (rows) {
        rows.forEach(function (row, i) {
          var e = chunkStarts[c] + i;
          if (!texts[e]) texts[e] = { title: row[0], page: row[1], text: row[2], capitals: fold(row[2]) };
        });
      });
    }));
  }

  // The hits of one term in every entry, as a map entry -> count. A term of
  // word characters alone lies inside words: the index counts it. Any
  // other term is counted in the text of the entries whose words hold each
  // of its word parts of three characters or more (of all entries when it
  // has none).
  function termHits(term) {
    var glyphs = Array.from(term), runs = [], run = [];
    glyphs.forEach(function (g) {
      var b = code[g];
      if (b === undefined || manifest.word[b] !== '1') {
        if (run.length) runs.push(run);
        run = [];
      } else {
        run.push(g);
      }
    });
    if (run.length) runs.push(run);
    var hits = {};
    if (runs.length === 1 && runs[0].length === glyphs.length) {
      return wordsHolding(runs[0]).then(function (words) {
        words.forEach(function (w) {
          var inside = hitsOf(w[0], term).length;
          wordEntries(w, function (e, count) { hits[e] = (hits[e] || 0) + inside * count; });
        });
        return hits;
      });
    }
    var long = runs.filter(function (r) { return r.length >= 3; });
    var candidates;
    if (!long.length) {
      var all = [];
      for (var e = 1; e <= manifest.entries; e++) all.push(e);
      candidates = Promise.resolve(all);
    } else {
      candidates = Promise.all(long.map(function (r) {
        return wordsHolding(r).then(function (words) {
          var seen = {};
          words.forEach(function (w) { wordEntries(w, function (e) { seen[e] = true; }); });
          return Object.keys(seen).map(Number).sort(function (a, b) { return a - b; });
        });
      })).then(function (lists) {
        lists.sort(function (a, b) { return a.length - b.length; });
        return lists.reduce(intersect);
      });
    }
    return candidates.then(function (entries) {
      return entryTexts(entries).then(function () {
        entries.forEach(function (e) {
          var n = hitsOf(texts[e].capitals, term).length;
          if (n) hits[e] = n;
        });
        return hits;
      });
    });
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
  // {terms, short, results, hits}; each result holds its entry, its hits
  // (by term and in all) and whether every term is in it. Ranked: entries
  // with every term first, then by hits, then in record order. Its title,
  // page and excerpt come with engine.details.
  engine.search = function (query) {
    // An array is a list of terms as they stand, each sought whole.
    var parsed = Array.isArray(query) ? { terms: query, short: [] } : engine.terms(query);
    return ready().then(function () {
      var terms = parsed.terms.map(function (t) {
        return Array.from(fold(t)).map(function (g) { return g in code ? g : '\uFFFF'; }).join('');
      });
      return Promise.all(terms.map(termHits)).then(function (maps) {
        var union = {};
        maps.forEach(function (m) { Object.keys(m).forEach(function (e) { union[e] = true; }); });
        var results = [], total = 0;
        Object.keys(union).forEach(function (key) {
          var byTerm = maps.map(function (m) { return m[key] || 0; });
          var hits = byTerm.reduce(function (a, b) { return a + b; }, 0);
          total += hits;
          results.push({ entry: Number(key), hits: hits, byTerm: byTerm, terms: terms,
                         all: byTerm.every(function (n) { return n > 0; }) });
        });
        results.sort(function (a, b) {
          return (b.all - a.all) || (b.hits - a.hits) || (a.entry - b.entry);
        });
        return { terms: parsed.terms, short: parsed.short, results: results, hits: total };
      });
    });
  };

  // A result's title and page, and where its terms stand in its text (a
  // promise of the result).
  engine.details = function (result) {
    return entryTexts([result.entry]).then(function () {
      var t = texts[result.entry];
      result.title = t.title;
      result.page = t.page;
      result.found = result.terms.map(function (term) { return hitsOf(t.capitals, term); });
      return result;
    });
  };

  // The line of a result's first hit (after engine.details), at most about
  // 120 characters of it around the hit, as pieces of text and marked
  // text; the marker characters of links and anchors are left out as the
  // pages leave them.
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
    var generation = 0, current = null, pending = null;

    function clear(element) { while (element.firstChild) element.removeChild(element.firstChild); }
    function add(parent, tag, text, className) {
      var element = document.createElement(tag);
      if (text !== undefined) element.textContent = text;
      if (className) element.className = className;
      parent.appendChild(element);
      return element;
    }
    function plural(n, one, many) { return n + ' ' + (n === 1 ? one : many); }

    // The first `count` results, each with its title, hits and excerpt.
    function show(found, count) {
      var rows = found.results.slice(0, count);
      return Promise.all(rows.map(engine.details)).then(function () {
        if (found !== current) return;
        clear(panel);
        panel.hidden = false;
        // What the panel shows is for this text, which may trail the box
        // while a later search is still loading its shards.
        panel.setAttribute('data-query', found.query);
        var summary = found.results.length
          ? plural(found.results.length, 'entry', 'entries') + ', ' + plural(found.hits, 'hit', 'hits')
          : 'Nothing found';
        add(panel, 'p', summary, 'summary');
        if (found.short.length) {
          add(panel, 'p', 'Left out, shorter than three characters: ' + found.short.join(' '), 'note');
        }
        var list = add(panel, 'ol');
        rows.forEach(function (r) {
          var item = add(list, 'li');
          var link = add(item, 'a', r.title);
          link.href = r.page;
          add(item, 'span', ' ' + plural(r.hits, 'hit', 'hits'), 'hits');
          var excerpt = add(item, 'p', undefined, 'excerpt');
          engine.excerpt(r).forEach(function (piece) {
            if (piece.mark) add(excerpt, 'mark', piece.text); else excerpt.appendChild(document.createTextNode(piece.text));
          });
        });
        if (count < found.results.length) {
          var more = add(panel, 'button', 'Show more (' + (found.results.length - count) + ' left)');
          more.type = 'button';
          more.addEventListener('click', function () { show(found, count + engine.limit); });
        }
      });
    }

    function run() {
      var query = input.value, mine = ++generation;
      var parsed = engine.terms(query);
      if (!parsed.terms.length) {
        current = null;
        pending = null;
        clear(panel);
        panel.hidden = !parsed.short.length;
        if (parsed.short.length) add(panel, 'p', 'Type three characters or more', 'note');
        return;
      }
      pending = engine.search(query).then(function (found) {
        if (mine !== generation) return null;
        current = found;
        found.query = query;
        return show(found, engine.limit).then(function () { return found; });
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
        if (!pending) return;
        pending.then(function (found) {
          if (found && found.results.length) {
            engine.details(found.results[0]).then(function (r) { global.location.href = r.page; });
          }
        });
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
