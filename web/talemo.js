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

  var manifest = null, code = null, foldPattern = null, foldMap = {}, variants = {};
  var wordStarts = [];
  function ready() {
    return need('talemo-search.js', 'manifest').then(function (m) {
      if (manifest) return manifest;
      code = {};
      Array.from(m.glyphs).forEach(function (g, b) { code[g] = b; });
      var lower = Array.from(m.lower), upper = Array.from(m.upper);
      lower.forEach(function (g, i) { foldMap[g] = upper[i]; });
      variants = {};
      lower.forEach(function (g, i) { (variants[upper[i]] = variants[upper[i]] || [upper[i]]).push(g); });
      foldPattern = new RegExp('[' + lower.map(function (g) {
        return g.replace(/[\\\]^-]/g, '\\$&');
      }).join('') + ']', 'g');
      var prefixes = Array.from(m.prefixes);
      m.prefixSet = {};
      for (var i = 0; i + 1 < prefixes.length; i += 2) m.prefixSet[prefixes[i] + prefixes[i + 1]] = true;
      var at = 0;
      wordStarts = [0].concat(numbers(m.words).map(function (size) { at += size; return at; }));
      manifest = m;
      return manifest;
    });
  }

  function wordGlyph(g) { return code[g] !== undefined && manifest.word[code[g]] === '1'; }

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
      var value = Array.isArray(shard[key]) ? shard[key][0] : shard[key];
      if (value !== 0) return value;
      var own = 's' + hex(t);
      return need('talemo-s-' + own.slice(1) + '.js', own);
    }).then(function (text) {
      var next = 0;
      return numbers(text).map(function (n) { var id = next + n; next = id + 1; return id; });
    });
  }

  // The first results of a part of a word sought alone, where the index
  // holds them (its words lie in many files): a trigram's stand in its
  // shard, a longer part's in the file of its first four characters,
  // which its trigram names. A promise of {entries, hits, rows: [[entry,
  // hits, first piece with a hit plus one, or 0 for a short entry], ...]}
  // or null.
  function partHead(term) {
    var t = Array.from(term);
    if (t.length < 3 || !t.every(wordGlyph) ||
        !manifest.prefixSet[t[0] + t[1]]) {
      return Promise.resolve(null);
    }
    var name = 's' + hex([t[0], t[1]]);
    return need('talemo-s-' + name.slice(1) + '.js', name).then(function (shard) {
      var value = shard[t.slice(0, 3).join('')];
      if (!Array.isArray(value)) return null;
      if (t.length === 3) return value[1];
      if (typeof value[2] !== 'string' || Array.from(value[2]).indexOf(t[3]) < 0) return null;
      var file = 'h' + hex(t.slice(0, 4));
      return need('talemo-h-' + file.slice(1) + '.js', file).then(function (heads) {
        return term in heads ? heads[term] : null;
      });
    }).then(function (head) {
      if (head === null) return null;
      var n = numbers(head), rows = [];
      for (var i = 2; i + 2 < n.length; i += 3) rows.push([n[i], n[i + 1], n[i + 2]]);
      return { entries: n[0], hits: n[1], rows: rows };
    });
  }

  // The entries of the words side by side that a pair's key (three
  // glyphs, a blank, three glyphs) stands for: a promise of {codes, each
  // as a word's, and where few pairs of words stand for the key, pairs:
  // [{code, first, next}, ...], each pair's own with its two words}.
  function pairCode(key) {
    var g = Array.from(key), hash = 2166136261;
    if (!manifest.pairs) return Promise.resolve({ codes: [] });
    g.forEach(function (h, i) { if (i !== 3) hash = Math.imul(hash ^ code[h], 16777619) >>> 0; });
    var name = 'b' + (hash % manifest.pairs);
    return need('talemo-b-' + name.slice(1) + '.js', name).then(function (file) {
      if (!(key in file)) return [];
      if (file[key] !== 0) return file[key];
      var own = 'b' + hex(g.slice(0, 3).concat(g.slice(4)));
      return need('talemo-b-' + own.slice(1) + '.js', own);
    }).then(function (value) {
      if (!Array.isArray(value)) return { codes: [value] };
      var pairs = value.map(function (p) {
        return { code: p[0], first: p[1] + g.slice(0, 3).join(''), next: g.slice(4).join('') + p[2] };
      });
      return { codes: pairs.map(function (p) { return p.code; }), pairs: pairs };
    });
  }

  // Whether two hits of a term can overlap: some start of it is its end.
  function bordered(glyphs) {
    for (var k = 1; k < glyphs.length; k++) {
      if (glyphs.slice(0, k).join('') === glyphs.slice(glyphs.length - k).join('')) return true;
    }
    return false;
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
  // Where the run must begin or end its words, the trigrams of a word's
  // edge (a blank before its first two, after its last two) narrow them
  // before their files are read.
  function wordsHolding(run, starts, ends) {
    var trigrams = {};
    // Trigrams that cover the run without overlapping (and its last)
    // narrow nearly as well as all of them, from fewer shards.
    var edged = (starts ? [' '] : []).concat(run, ends ? [' '] : []);
    for (var i = 0; i + 3 <= edged.length; i = Math.min(i + 3, Math.max(i + 1, edged.length - 3))) {
      trigrams[edged.slice(i, i + 3).join('')] = edged.slice(i, i + 3);
    }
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

  // The entries of a word, each with its count, and for a long entry the
  // pieces it lies in, each with its count there ([[piece, count], ...];
  // null for a short entry).
  function wordEntries(word, each) {
    var n = numbers(word[1]), entry = 0;
    for (var i = 0; i + 1 < n.length;) {
      entry += n[i] + 1;
      var value = n[i + 1], count = (value >> 1) + 1, pieces = null;
      i += 2;
      if (value & 1) {
        pieces = [];
        count = 0;
        for (var k = 0, next = 0; k <= value >> 1 && i + 1 < n.length; k++, i += 2) {
          pieces.push([next + n[i], n[i + 1] + 1]);
          next += n[i] + 1;
          count += n[i + 1] + 1;
        }
      }
      each(entry, count, pieces);
    }
  }

  function addPieces(into, e, pieces, times) {
    if (!pieces) return;
    var map = into[e] = into[e] || {};
    pieces.forEach(function (p) { map[p[0]] = (map[p[0]] || 0) + times * p[1]; });
  }

  // Every hit of a term (capitals) in a word, the next looked for after
  // the end of the last.
  function hitsOf(capitals, term) {
    var at = [], from = 0;
    for (;;) {
      var i = capitals.indexOf(term, from);
      if (i < 0) return at;
      at.push(i);
      from = i + term.length;
    }
  }

  // The same in an entry's text as it stands: each glyph of the term
  // matches every glyph with its capital, so no capitalised copy of a
  // text is made. No term holds a line break, so none spans lines.
  var patterns = {};
  function textHits(text, term) {
    var re = patterns[term];
    if (!re) {
      re = patterns[term] = new RegExp(Array.from(term).map(function (g) {
        return '[' + (variants[g] || [g]).map(function (v) {
          return v.replace(/[\\\]^-]/g, '\\$&');
        }).join('') + ']';
      }).join(''), 'g');
    }
    var at = [], m;
    re.lastIndex = 0;
    while ((m = re.exec(text)) !== null) at.push(m.index);
    return at;
  }

  // Piece `piece` of long entry `entry`: [title, page, text].
  function pieceText(entry, piece) {
    var name = 'p' + entry + '-' + piece;
    return need('talemo-p-' + name.slice(1) + '.js', name);
  }

  // The text of short entries, and the title, page and number of pieces
  // of long ones ({title, page, text} or {title, page, pieces}), a file
  // each.
  var texts = {};
  function entryTexts(entries) {
    return Promise.all(entries.map(function (e) {
      return need('talemo-t-' + e + '.js', 't' + e).then(function (row) {
        if (!texts[e]) {
          texts[e] = typeof row[2] === 'number' ? { title: row[0], page: row[1], pieces: row[2] }
            : { title: row[0], page: row[1], text: row[2] };
        }
      });
    }));
  }

  // What the index says of one term: {exact: entry -> count} for a term of
  // word characters alone, which lies inside words and is counted there;
  // otherwise {bound: entry -> most hits it can have}, to be confirmed and
  // counted in the entries' text. Both with {pieces: entry -> {piece ->
  // count or most}} for long entries, whose pieces not named hold no hit
  // (a hit lies within a line, and so within a piece); the most hits of
  // a long entry is the sum of its pieces' most. A word part of three characters or more
  // that a term character precedes begins a word, one that a term
  // character follows ends one, so only those words count; each of their
  // occurrences holds at most one hit, so an entry holds no more hits than
  // the fewest occurrences of any part. A term without such a part may be
  // in every entry.
  function termPlan(term) {
    var glyphs = Array.from(term), runs = [], run = null;
    glyphs.forEach(function (g, i) {
      var b = code[g];
      if (b === undefined || manifest.word[b] !== '1') {
        if (run) runs.push(run);
        run = null;
      } else {
        if (!run) run = { glyphs: [], first: i };
        run.glyphs.push(g);
        run.last = i;
      }
    });
    if (run) runs.push(run);
    if (runs.length === 1 && runs[0].glyphs.length === glyphs.length) {
      return wordsHolding(runs[0].glyphs).then(function (words) {
        var hits = {}, pieces = {};
        words.forEach(function (w) {
          var inside = hitsOf(w[0], term).length;
          wordEntries(w, function (e, count, at) {
            hits[e] = (hits[e] || 0) + inside * count;
            addPieces(pieces, e, at, inside);
          });
        });
        return { exact: hits, pieces: pieces };
      });
    }
    var long = runs.filter(function (r) { return r.glyphs.length >= 3; });
    if (!long.length) {
      var all = {};
      for (var e = 1; e <= manifest.entries; e++) all[e] = Infinity;
      return Promise.resolve({ bound: all });
    }
    function add(into, w) {
      wordEntries(w, function (e, count, at) {
        into.counts[e] = (into.counts[e] || 0) + count;
        addPieces(into.pieces, e, at, 1);
      });
      return into;
    }
    // A single blank between word parts of three characters or more: each
    // hit stands on a pair of words side by side with those three before
    // and after the blank, so the pairs narrow the entries more closely
    // than the words alone, from a file each.
    var pairs = [];
    glyphs.forEach(function (g, i) {
      var around = glyphs.slice(i - 3, i + 4);
      if (code[g] === 32 && i >= 3 && around.length === 7 &&
          around.every(function (h, k) { return k === 3 || wordGlyph(h); })) {
        pairs.push(around.join(''));
      }
    });
    var sources = pairs.length ? pairs.map(function (key) {
      return pairCode(key).then(function (p) {
        var into = { counts: {}, pieces: {}, pairs: p.pairs };
        p.codes.forEach(function (c) { add(into, ['', c]); });
        return into;
      });
    }) : long.map(function (r) {
      var text = r.glyphs.join(''), starts = r.first > 0, ends = r.last < glyphs.length - 1;
      return wordsHolding(r.glyphs, starts, ends).then(function (words) {
        var into = { counts: {}, pieces: {} };
        words.forEach(function (w) {
          var word = w[0];
          if (starts && word.slice(0, text.length) !== text) return;
          if (ends && word.slice(word.length - text.length) !== text) return;
          add(into, w);
        });
        return into;
      });
    });
    // Two words' parts with a blank between, whose key few pairs of words
    // stand for, are counted by the pairs they fit: each hit is one of
    // those, and no two hits overlap unless the term's start is its end
    // and a word is the next of one such pair and the first of another.
    // The entries' text is not read.
    var two = pairs.length === 1 && runs.length === 2 &&
      glyphs.length === runs[0].glyphs.length + runs[1].glyphs.length + 1;
    return Promise.all(sources).then(function (maps) {
      if (two && maps[0].pairs) {
        var a = runs[0].glyphs.join(''), b = runs[1].glyphs.join('');
        var fit = maps[0].pairs.filter(function (p) { return p.first.endsWith(a) && p.next.startsWith(b); });
        var chained = bordered(glyphs) && fit.some(function (p) {
          return fit.some(function (q) { return p.next === q.first; });
        });
        if (!chained) {
          var counted = { counts: {}, pieces: {} };
          fit.forEach(function (p) { add(counted, ['', p.code]); });
          return { exact: counted.counts, pieces: counted.pieces };
        }
      }
      maps.sort(function (a, b) { return Object.keys(a.counts).length - Object.keys(b.counts).length; });
      var bound = {}, pieces = {};
      Object.keys(maps[0].counts).forEach(function (e) {
        var most = 0;
        if (maps[0].pieces[e]) {
          var inPieces = {};
          Object.keys(maps[0].pieces[e]).forEach(function (p) {
            var least = maps[0].pieces[e][p];
            for (var i = 1; i < maps.length && least > 0; i++) {
              least = Math.min(least, (maps[i].pieces[e] || {})[p] || 0);
            }
            if (least > 0) { inPieces[p] = least; most += least; }
          });
          if (most > 0) pieces[e] = inPieces;
        } else {
          most = maps[0].counts[e];
          for (var i = 1; i < maps.length && most > 0; i++) most = Math.min(most, maps[i].counts[e] || 0);
        }
        if (most > 0) bound[e] = most;
      });
      return { bound: bound, pieces: pieces };
    });
  }

  function ranked(a, b) {
    return (b.all - a.all) || (b.hits - a.hits) || (a.entry - b.entry);
  }

  // The terms of a query: "a phrase in quotes" or a word; each is sought
  // as it stands, also inside longer words. Terms shorter than three
  // characters are left out and named. A letter may come with its accent
  // as a mark of its own (text pasted from some systems): the two are
  // joined into the one character that the text holds.
  engine.terms = function (query) {
    query = query.normalize('NFC');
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
  //
  // Entries whose text must confirm a term are read best first (by the
  // most hits they can have), so that the first `first` results are
  // certain long before the last entry is read: `onFirst` gets them (as
  // {terms, short, results}) once no entry still unread can come before
  // any of them, while entries are still to be read. Where `onFirst`
  // gives back a promise (of their excerpts shown), the rest is read once
  // it settles, so that what the first results need is not queued behind
  // the whole answer's files.
  function settled(value) {
    return Promise.resolve(value).then(function () {}, function () {});
  }
  engine.search = function (query, first, onFirst) {
    // An array is a list of terms as they stand, each sought whole.
    var parsed = Array.isArray(query) ? { terms: query, short: [] } : engine.terms(query);
    return ready().then(function () {
      var terms = parsed.terms.map(function (t) {
        return Array.from(fold(t.normalize('NFC'))).map(function (g) { return g in code ? g : '\uFFFF'; }).join('');
      });
      // A part of a word sought alone: its first results may stand in the
      // index, before its words are read. Those words are read once the
      // first results are shown, so that their texts do not queue behind
      // hundreds of files of words.
      var head = onFirst && terms.length === 1 ? partHead(terms[0]) : Promise.resolve(null);
      return head.then(function (h) {
        if (!h || (h.rows.length < first && h.rows.length < h.entries)) return false;
        return settled(onFirst({
          terms: parsed.terms, short: parsed.short, entries: h.entries, hits: h.hits,
          results: h.rows.slice(0, first).map(function (row) {
            return { entry: row[0], hits: row[1], byTerm: [row[1]], terms: terms, all: true,
                     piece: row[2] ? row[2] - 1 : undefined };
          }) })).then(function () { return true; });
      }).then(function (toldFirst) { return Promise.all(terms.map(termPlan)).then(function (plans) {
        // Each entry's hits by term; a term still to be confirmed there
        // holds its most, and the entry waits in `unread`.
        var rows = {};
        plans.forEach(function (p, t) {
          var map = p.exact || p.bound;
          Object.keys(map).forEach(function (key) {
            var row = rows[key];
            if (!row) {
              row = rows[key] = { entry: Number(key), byTerm: terms.map(function () { return 0; }),
                                  pieces: terms.map(function () { return null; }), open: [] };
            }
            row.byTerm[t] = map[key];
            if (p.pieces && p.pieces[key]) row.pieces[t] = p.pieces[key];
            if (!p.exact) row.open.push(t);
          });
        });
        function score(row) {
          row.hits = row.byTerm.reduce(function (a, b) { return a + b; }, 0);
          row.all = row.byTerm.every(function (n) { return n > 0; });
          return row;
        }
        var known = [], unread = [];
        Object.keys(rows).forEach(function (key) {
          var row = score(rows[key]);
          (row.open.length ? unread : known).push(row);
        });
        unread.sort(ranked);
        // A long entry's excerpt comes from its first piece with a hit.
        function result(row) {
          var piece;
          row.pieces.forEach(function (map, t) {
            if (!map || !row.byTerm[t]) return;
            Object.keys(map).forEach(function (p) {
              if (map[p] > 0 && (piece === undefined || Number(p) < piece)) piece = Number(p);
            });
          });
          return { entry: row.entry, hits: row.hits, byTerm: row.byTerm, terms: terms, all: row.all,
                   piece: piece };
        }
        var told = !onFirst || toldFirst;
        // Once nothing is left to read the whole answer follows at once.
        // Rows being read count as unread until confirmed; a batch is
        // taken in order, so they all come before the rest.
        var reading = [], waiting = null;
        function tell() {
          var next = reading.length ? reading[0] : unread[0];
          if (told || !next) return;
          var best = known.filter(function (r) { return r.hits > 0; }).sort(ranked).slice(0, first);
          if (best.length < first || ranked(best[best.length - 1], next) > 0) return;
          told = true;
          waiting = settled(onFirst({ terms: parsed.terms, short: parsed.short, results: best.map(result) }));
        }
        // A long entry known as one from the index reads only the pieces
        // that can hold its open terms; any other entry first reads its
        // row of text (its whole text if short, else its number of pieces).
        // Each row counts once read, so the first results are told as soon
        // as they are certain, not when a batch's last file comes.
        function pieced(row) { return row.pieces.some(function (m) { return m; }); }
        function confirmRow(row) {
          var whole = row.open.some(function (t) { return !row.pieces[t]; });
          return entryTexts(whole ? [row.entry] : []).then(function () {
            var t0 = texts[row.entry];
            if (!pieced(row) && t0 && t0.text !== undefined) {
              row.open.forEach(function (t) { row.byTerm[t] = textHits(t0.text, terms[t]).length; });
              return null;
            }
            return Promise.all(row.open.map(function (t) {
              var places = row.pieces[t] ? Object.keys(row.pieces[t]).map(Number)
                : Array.from({ length: t0.pieces }, function (_, k) { return k; });
              var found = row.pieces[t] = {};
              row.byTerm[t] = 0;
              return Promise.all(places.map(function (p) {
                return pieceText(row.entry, p).then(function (piece) {
                  var n = textHits(piece[2], terms[t]).length;
                  if (n) { found[p] = n; row.byTerm[t] += n; }
                });
              }));
            }));
          }).then(function () {
            row.open = [];
            known.push(score(row));
            reading.splice(reading.indexOf(row), 1);
            tell();
          });
        }
        function confirm(rowsRead) {
          reading = reading.concat(rowsRead);
          return Promise.all(rowsRead.map(confirmRow));
        }
        // Entries in batches, best first, until the first results are
        // certain, each batch up to twice the last (where the index bounds
        // no entry, every entry is read); then all the rest at once.
        var size = Math.max((first || 0) + 3, 8);
        function next() {
          tell();
          if (!unread.length) return null;
          if (waiting) {
            var shown = waiting;
            waiting = null;
            return shown.then(next);
          }
          // Only the entries that can still come before the first results
          // so far need reading before those are certain.
          var take = told ? unread.length : size;
          var best = told ? [] : known.filter(function (r) { return r.hits > 0; }).sort(ranked);
          if (best.length >= first) {
            var before = 0;
            while (before < unread.length && ranked(best[first - 1], unread[before]) > 0) before++;
            take = Math.min(take, Math.max(before, 1));
          }
          var batch = unread.splice(0, take);
          size *= 2;
          return confirm(batch).then(next);
        }
        return Promise.resolve(next()).then(function () {
          var results = known.filter(function (r) { return r.hits > 0; }).sort(ranked).map(result);
          var total = results.reduce(function (a, r) { return a + r.hits; }, 0);
          return { terms: parsed.terms, short: parsed.short, results: results, hits: total };
        });
      }); });
    });
  };

  // A result's title and page, and where its terms stand in its text, or
  // in a long entry's first piece with a hit (a promise of the result).
  engine.details = function (result) {
    var read = result.piece !== undefined
      ? pieceText(result.entry, result.piece).then(function (p) { return { title: p[0], page: p[1], text: p[2] }; })
      : entryTexts([result.entry]).then(function () { return texts[result.entry]; });
    return read.then(function (t) {
      result.title = t.title;
      result.page = t.page;
      result.source = t;
      result.found = result.terms.map(function (term) { return textHits(t.text, term); });
      return result;
    });
  };

  // The line of a result's first hit (after engine.details), at most about
  // 120 characters of it around the hit, as pieces of text and marked
  // text; the marker characters of links and anchors are left out as the
  // pages leave them.
  engine.excerpt = function (result) {
    var t = result.source, first = Infinity, length = 0;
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
        // while a later search is still loading its shards; the first
        // results while the rest are still counted are for no text yet.
        if (found.first) {
          panel.removeAttribute('data-query');
          panel.setAttribute('aria-busy', 'true');
        } else {
          panel.setAttribute('data-query', found.query);
          panel.removeAttribute('aria-busy');
        }
        var summary = found.first && found.entries === undefined
          ? 'The first results; counting the rest\u2026'
          : found.results.length
          ? plural(found.first ? found.entries : found.results.length, 'entry', 'entries') + ', ' + plural(found.hits, 'hit', 'hits')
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
        if (!found.first && count < found.results.length) {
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
        panel.removeAttribute('data-query');
        panel.removeAttribute('aria-busy');
        panel.hidden = !parsed.short.length;
        if (parsed.short.length) add(panel, 'p', 'Type three characters or more', 'note');
        return;
      }
      // A search that reads many files (a term without three letters in a
      // row reads every entry's text) may take long: the panel says so
      // instead of keeping what it showed before, at once where that was
      // no results (the note to type three characters would now be
      // untrue), else once the results of the text before are a while old.
      var searching = function () {
        if (mine !== generation || (current && current.query === query)) return;
        clear(panel);
        panel.hidden = false;
        panel.removeAttribute('data-query');
        panel.setAttribute('aria-busy', 'true');
        add(panel, 'p', 'Searching\u2026', 'summary');
      };
      if (current) setTimeout(searching, 300); else searching();
      pending = engine.search(query, engine.limit, function (first) {
        if (mine !== generation) return;
        first.first = true;
        first.query = query;
        current = first;
        return show(first, engine.limit);
      }).then(function (found) {
        if (mine !== generation) return null;
        current = found;
        found.query = query;
        return show(found, engine.limit).then(function () { return found; });
      }, function (error) {
        if (mine !== generation) return null;
        clear(panel);
        panel.hidden = false;
        panel.removeAttribute('data-query');
        panel.removeAttribute('aria-busy');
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
