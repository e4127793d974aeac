// Runs the site's own search engine (talemo.js) under Node, reading the
// index files from the site's directory as a browser would load them.
//
// Usage: node search_run.js SITE_DIR
//   Reads one JSON value a line: a query string (as typed in the search
//   box) or an array of terms (each sought as it stands). Writes one line
//   for each: TOTAL_HITS <tab> entry:hits:all:page ... in ranked order
//   <tab> the first result's excerpt, [marked] <tab> terms left out <tab>
//   "early" when the first three results were told before the whole answer
//   (and they were its first three, else the run fails) <tab> the number
//   of files the whole answer read that no query before it had read.
// Usage: node search_run.js SITE_DIR --shards
//   Writes a line for every trigram of every shard: FILE <tab> the
//   trigram's three codes in hex <tab> the entries of its words,
//   comma-separated (and "word N lacks T" for a word without it).
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const readline = require('readline');

const site = process.argv[2];
vm.runInThisContext(fs.readFileSync(path.join(site, 'talemo.js'), 'utf8'));
const engine = globalThis.Talemo;
const run = (file) => vm.runInThisContext(fs.readFileSync(path.join(site, file), 'utf8'), { filename: file });
let loaded = 0;
engine.loader = (file, name) => {
  run(file);
  ++loaded;
  if (!(name in engine.data)) return Promise.reject(new Error(file + ' holds no ' + name));
  return Promise.resolve(engine.data[name]);
};

if (process.argv[3] === '--shards') {
  run('talemo-search.js');
  const m = engine.data.manifest;
  const glyphs = Array.from(m.glyphs);
  const hex = (t) => Array.from(t).map((g) => ('0' + glyphs.indexOf(g).toString(16)).slice(-2)).join('');
  const digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  const numbers = (text) => {
    const out = []; let n = 0;
    for (const c of text) { const d = digits.indexOf(c); n = n * 32 + (d & 31); if (d < 32) { out.push(n); n = 0; } }
    return out;
  };
  // Every word, by number, from the files of words.
  const words = [];
  for (let f = 0; fs.existsSync(path.join(site, 'talemo-w-' + f + '.js')); f++) {
    run('talemo-w-' + f + '.js');
    words.push(...engine.data['w' + f]);
  }
  for (const file of fs.readdirSync(site).filter((f) => /^talemo-s-[0-9a-f]{4}\.js$/.test(f)).sort()) {
    run(file);
    const shard = engine.data['s' + file.slice(9, 13)];
    for (const [key, value] of Object.entries(shard)) {
      // A trigram with its first results in its shard: [words, first results].
      let code = Array.isArray(value) ? value[0] : value, where = file;
      if (code === 0) {
        where = 'talemo-s-' + hex(key) + '.js';
        run(where);
        code = engine.data['s' + hex(key)];
      }
      // The entries of the trigram's words; each word must hold it.
      const entries = new Set();
      let next = 0;
      for (const n of numbers(code)) {
        const id = next + n; next = id + 1;
        // A blank stands for the word's start or end.
        const spelled = ' ' + words[id][0] + ' ';
        if (!spelled.includes(key)) process.stdout.write('word ' + id + ' lacks ' + hex(key) + '\n');
        // Each entry: its step, then twice its count less one, or for a
        // long entry twice its pieces less one plus one and a step and a
        // count for each piece.
        const e = numbers(words[id][1]);
        let entry = 0;
        for (let i = 0; i + 1 < e.length;) {
          entry += e[i] + 1;
          entries.add(entry);
          i += 2 + (e[i + 1] & 1 ? 2 * ((e[i + 1] >> 1) + 1) : 0);
        }
      }
      process.stdout.write(where + '\t' + hex(key) + '\t' + [...entries].sort((a, b) => a - b).join(',') + '\n');
    }
  }
} else {
  const lines = readline.createInterface({ input: process.stdin });
  const queue = [];
  lines.on('line', (line) => queue.push(line));
  lines.on('close', async () => {
    for (const query of queue) {
      // The first results told early must be the first of the whole answer.
      let early = null;
      loaded = 0;
      const found = await engine.search(JSON.parse(query), 3, (first) => { early = first; });
      const read = loaded;
      if (early) {
        const head = found.results.slice(0, 3).map((r) => r.entry + ':' + r.hits).join(' ');
        const told = early.results.map((r) => r.entry + ':' + r.hits).join(' ');
        if (early.entries !== undefined && (early.entries !== found.results.length || early.hits !== found.hits)) {
          process.stderr.write(query + ': first results of ' + early.entries + ' entries, ' + early.hits +
            ' hits; the whole answer ' + found.results.length + ', ' + found.hits + '\n');
          process.exitCode = 1;
        }
        if (told !== head) {
          process.stderr.write(query + ': first results ' + told + ', the whole answer begins ' + head + '\n');
          process.exitCode = 1;
        }
      }
      await Promise.all(found.results.map(engine.details));
      const first = found.results[0];
      const excerpt = first ? engine.excerpt(first).map((p) => (p.mark ? '[' + p.text + ']' : p.text)).join('') : '';
      process.stdout.write(found.hits + '\t' +
        found.results.map((r) => [r.entry, r.hits, r.all ? 1 : 0, r.page].join(':')).join(' ') + '\t' +
        excerpt + '\t' + found.short.join(' ') + '\t' + (early ? 'early' : '') + '\t' + read + '\n');
    }
  });
}
