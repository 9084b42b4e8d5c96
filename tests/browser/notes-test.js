// Notes of tag soup, as a GEDCOM file from anyone may hold them, taken the
// user's way to an HTML chart (make_notes_chart: the GEDCOM browser's
// export, the tree file, the chart run), then read by Chromium:
// - every notes holder is on the page, hidden, and directly in the notes
//   block, which holds nothing else;
// - each word that Chromium shows of a piece of a person's notes read on its
//   own (each NOTE, own or shared, each event's sentence of date, place and
//   value, each event's NOTE) stands in that person's holder, after the words
//   of the pieces before it, and no word of a note stands anywhere else;
// - a holder holds only the elements and attributes a note may keep, its
//   links and pictures lead to no script, and no address holds a line break
//   that its note did not;
// - no script of a note runs, on the page or in the information panel that
//   shows the notes, which shows the same words in the same order;
// - the tooltip of each person's box shows every word its brief notes show
//   (its own NOTEs, or its birth's sentence and NOTEs), in order;
// - a link of a few notes leads where its note's value leads (a value
//   written with the place key of the file's picture folder, to that
//   folder), though the export had to cut the value over lines.
// A piece is read as the notes read it: as HTML when it holds an end tag or
// one of the five XML references, else as text; a birth's one-line text as
// text. Words are written now and then with a reference for their last
// letter or a NUL inside, which a browser drops; CDATA sections stand in and
// out of inline SVG and MathML.
// Persons have several NOTEs, shared NOTE records among them, events whose
// place or value holds mark-up, and now and then a paragraph too long for
// one line of a tree file with script and blank-holding addresses where it
// must be broken, or one of words with tags inside and no blank between
// them. Values are split over CONC lines in the ways real files split them.
// The file has a picture, so that its folder is a place key, and the notes
// hold text that looks like a reference to it ('="$GEDDIR1:</div>"').
// A few persons (one of each kind for every 300) begin their notes with a
// paragraph of a shape that is hard to break into the lines of a tree file:
// a tag holding a blank and then no blank outside tags before the line is
// full, one unfinished tag whose text goes on and on, Chinese text inside one
// link, a value longer than a line, and script addresses parted by a run of
// blanks where a line may end.
// The notes are generated from a fixed seed; NOTES_SEED and NOTES_COUNT
// (persons) choose others.
//
// Usage: node notes-test.js <make_notes_chart> <program data folder> <output folder>
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const { inBrowser, openPage } = require('./chart-test.js');

const [generator, dataDir, outDir] = process.argv.slice(2);
const SEED = Number(process.env.NOTES_SEED || 20261211);
const COUNT = Number(process.env.NOTES_COUNT || 300);

let failures = 0;
function check(name, ok, detail) {
    console.log((ok ? 'ok     ' : 'FAILED ') + name + (ok || detail === undefined ? '' : ': ' + detail));
    if (!ok) failures++;
}

// ---------------------------------------------------------------- notes

function makeRandom(seed) {
    let s = seed >>> 0;
    return () => {
        s = (s + 0x6D2B79F5) >>> 0;
        let t = s;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// The elements and attributes a kept note may hold.
const KEPT = {
    b: [], i: [], u: [], s: [], sub: [], sup: [], h1: [], h2: [], br: [],
    p: ['align'], a: ['href', 'target'], img: ['src', 'alt', 'width'],
    span: ['data-start', 'data-event', 'data-evtype', 'data-gtag', 'data-gtype', 'data-gpayl'],
    div: ['data-start', 'data-event', 'data-evtype', 'data-gtag', 'data-gtype', 'data-gpayl']
};
const OTHERS = ['em', 'strong', 'font', 'table', 'td', 'ul', 'li', 'form', 'input', 'button', 'select', 'option',
    'svg', 'math', 'object', 'embed', 'marquee', 'image', 'body', 'html', 'template', 'pre', 'listing', 'script',
    'style', 'textarea', 'title', 'xmp', 'iframe', 'noscript', 'noembed', 'noframes', 'plaintext'];
const ATTRIBUTES = ['href', 'src', 'alt', 'width', 'target', 'align', 'title', 'style', 'class', 'id', 'data-start',
    'data-event', 'data-evtype', 'data-gpayl', 'onerror', 'onclick', 'onload', 'onmouseover', 'onfocus', 'autofocus',
    'formaction', 'srcdoc', 'xlink:href'];
// Addresses: safe ones, script ones written every way a browser still reads
// as a script, place-key references whose "$" the chart drops one after
// another where the tree has no such key, and addresses holding blanks.
const VALUES = ['http://example.org/x', 'https://example.org/?a=1&amp;b=2', 'mailto:ann@example.org', '#top',
    'pictures/a.png', '$docs:hans.html', 'kvRan()', 'javascript:kvRan()', ' JaVaScRiPt:kvRan()',
    'java&#x09;script:kvRan()', 'jav&Tab;ascript:kvRan()', '&#106;avascript:kvRan()', 'javascript&colon;kvRan()',
    'java\tscript:kvRan()', 'data:text/html,<script>kvRan()</script>', 'vbscript:kvRan()', '{1850}', 'Birth',
    'a "quoted" value', "it's", '1<2>0', 'left', '_blank', '$javascript:kvRan()', '$data:text/html,x',
    '$java&#x09;script:kvRan()', '$$javascript:kvRan()', '$$$JaVaScRiPt:kvRan()', '$$vbscript:kvRan()',
    'java script:kvRan()', 'http://example.org/my docs/a.html', '$GEDDIR1:kv.html', 'x ="$GEDDIR1:</a>"'];
// The file's one picture: its folder is the place key GEDDIR1, which leads
// there from the chart.
const PICTURE = 'pictures/kv.png';
const KEY_PLACE = 'pictures/';
// Text that looks like a reference to that key in a tag's value, where no
// tag's value is (in text, in a comment), before an end tag.
const KEY_LOOKALIKES = ['="$GEDDIR1:</div>"', "='$GEDDIR1:<b>'", '="$GEDDIR1:</p>"', "='$GEDDIR1:</a>'",
    '="$GEDDIR1:-->"', '="$$GEDDIR1:</span>"', '="$NOKEY:</div>"', '<div>="$GEDDIR1:</div>"'];
// Every control character but carriage return and line feed, which a
// GEDCOM line cannot hold, and more often the form feed, which a browser
// takes for white space inside a tag.
const CONTROLS = Array.from({ length: 32 }, (_, c) => String.fromCharCode(c))
    .filter((c) => c !== '\r' && c !== '\n').concat(['\f', '\f', '\f', '\t']);
// Mark-up a browser shows nothing of, or ends early.
const HIDDEN = ['<!--', '-->', '--!>', '--', '<!-->', '<!--->', '<!---->', '<!--!>', '<?x ', '<?php ?>', '<!x ',
    '<!DOCTYPE html>', '</ x ', '</>', '</3 ', '>', '<', '&', '&amp;', '"', "'", '=', '/'];
// What a piece may leave open for the next one.
const OPEN_ENDS = ['<!-- ', '<!--', '<b class=', '<a href="', '<i title=\'x', '<b>', '<h1>', '<a href="#">',
    '<p>', '<b><b><b><b><b><b><b><b><b><b><b><b><b><b><b><b><b><b><b><b>', '<textarea>', '<script>', '<'];

// A piece of a person's notes: its text, and the persons whose notes hold it.
// Its words are "kv" + its number + "w" + a number + "z". How the notes read
// it: 'html' (what a browser shows of it) or 'text' (as written).
const pieces = [];
function newPiece() {
    pieces.push({ text: '', owners: [], reading: 'html', heldAsText: false });
    return pieces.length - 1;
}

// The notes take a piece for HTML when it holds an end tag of an element a
// note may hold (or "</br>"), a line break or a picture, or one of the five
// XML references, in any letter case, or a numeric reference to a control
// character other than a tab, a line feed and a carriage return; any other
// piece is text. An end tag is read as a browser reads one: its name, then
// white space, "/" or ">", and attributes or none up to its ">"; where the
// text ends inside one not written "</name>", no later one is read whole. A
// line break's or a picture's start tag counts from its name on.
const END_NAMES = new Set(['a', 'b', 'br', 'div', 'h1', 'h2', 'i', 'p', 's', 'span', 'sub', 'sup', 'u']);
const isTagSpace = (c) => c === ' ' || c === '\t' || c === '\n' || c === '\f' || c === '\r';
// True when the tag whose name ends at `p` has its ">", its attributes read
// as a browser reads them.
function tagEnds(text, p) {
    const n = text.length;
    for (;;) {
        while (p < n && (isTagSpace(text[p]) || text[p] === '/')) ++p;
        if (p >= n) return false;
        if (text[p] === '>') return true;
        ++p;  // the first character belongs to the name, an "=" too
        while (p < n && !isTagSpace(text[p]) && text[p] !== '/' && text[p] !== '>' && text[p] !== '=') ++p;
        while (p < n && isTagSpace(text[p])) ++p;
        if (p >= n || text[p] !== '=') continue;
        ++p;
        while (p < n && isTagSpace(text[p])) ++p;
        if (p >= n) return false;
        if (text[p] === '"' || text[p] === "'") {
            const close = text.indexOf(text[p], p + 1);
            if (close < 0) return false;
            p = close + 1;
        } else {
            while (p < n && !isTagSpace(text[p]) && text[p] !== '>') ++p;
        }
    }
}
function hasEndTag(text) {
    let unfinished = false;
    for (let at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        const end = text[at + 1] === '/';
        const from = at + (end ? 2 : 1);
        let to = from;
        while (to < text.length && to - from <= 4 && !isTagSpace(text[to]) && text[to] !== '/' && text[to] !== '>') ++to;
        if (to === from || to >= text.length || to - from > 4) continue;
        const name = text.slice(from, to).replace(/[A-Z]/g, (c) => c.toLowerCase());
        if (!end) {
            if (name === 'br' || name === 'img') return true;
            continue;
        }
        if (!END_NAMES.has(name)) continue;
        if (text[to] === '>') return true;
        if (unfinished) continue;
        if (tagEnds(text, to)) return true;
        unfinished = true;
    }
    return false;
}
const spellsControl = (text) => Array.from(text.matchAll(/&#(?:[xX]([0-9a-fA-F]+)|([0-9]+))/g), (m) =>
    (m[1] !== undefined ? parseInt(m[1], 16) : parseInt(m[2], 10))).some((code) =>
    (code > 0 && code < 0x20 && code !== 9 && code !== 10 && code !== 13) || code === 0xFFFE || code === 0xFFFF);
const readingOf = (text) =>
    (hasEndTag(text) || /&amp;|&gt;|&lt;|&quot;|&apos;/i.test(text) || spellsControl(text) ? 'html' : 'text');

function makeSoup(random) {
    const pick = (list) => list[Math.floor(random() * list.length)];
    const anyCase = (text) => Array.from(text, (c) => (random() < 0.3 ? c.toUpperCase() : c)).join('');
    const maybeControl = () => (random() < 0.25 ? pick(CONTROLS) : '');
    const gap = (lines) => pick([' ', ' ', '\t', lines ? '\n' : ' ', '/', '']) + maybeControl();
    const elementName = () => (random() < 0.65 ? pick(Object.keys(KEPT)) : pick(OTHERS));

    // Tag soup of `length` bits for piece `id`, on one line or several.
    return (id, length, lines) => {
        let words = 0;
        const word = () => `kv${id}w${++words}z`;
        // A word in text: now and then its "z" a reference, or a NUL in it.
        const textWord = () => {
            const w = word();
            const r = random();
            if (r < 0.05) return w.slice(0, -1) + pick(['&#122;', '&#x7A', '&#x7a;', '&#0122']);
            if (r < 0.1) return w.slice(0, -1) + '\u0000z';
            return w;
        };
        const value = () => {
            const v = random() < 0.2 ? word() : pick(VALUES);
            const quote = pick(['"', "'", '']);
            return quote ? quote + v.split(quote).join('') + quote : v.replace(/[\s>]/g, '');
        };
        const startTag = (name) => {
            let tag = '<' + anyCase(name) + maybeControl();
            const count = Math.floor(random() * 4);
            for (let i = 0; i < count; ++i) {
                tag += gap(lines) + anyCase(pick(name in KEPT && random() < 0.5 && KEPT[name].length ? KEPT[name] : ATTRIBUTES));
                if (random() < 0.85) tag += maybeControl() + '=' + maybeControl() + value();
            }
            return tag + maybeControl() + (random() < 0.15 ? '/' : '') + '>';
        };
        const endTag = (name) => '</' + anyCase(name) + maybeControl() + (random() < 0.1 ? ' x=1' : '') + '>';
        const bits = [];
        const foreign = random() < 0.2;  // inline SVG or MathML allowed in this note
        // Most notes hold an end tag, so that they are read as HTML.
        if (random() < 0.8) bits.push(pick(['<b>', '']) + textWord() + pick(['</b>', '<br>', '</i>']) + ' ');
        for (let i = 0; i < length; ++i) {
            const r = random();
            if (r < 0.35) bits.push(pick([' ', '', lines ? '\n' : ' ']) + textWord() + pick([' ', '', '.']));
            else if (r < 0.6) {
                const name = elementName();
                if (foreign || (name !== 'svg' && name !== 'math')) bits.push(startTag(name));
            } else if (r < 0.8) bits.push(endTag(elementName()));
            else if (r < 0.93) bits.push(pick(HIDDEN));
            else if (r < 0.95) bits.push(pick([' ', '']) + pick(KEY_LOOKALIKES));
            // A CDATA section: text inside SVG and MathML, a bogus comment
            // elsewhere.
            else bits.push('<![CDATA[ ' + word() + ' ]]>');
        }
        if (random() < 0.3) bits.push(pick(OPEN_ENDS));
        // The page reads the content of noscript as text (its scripts run),
        // the inert document that reads each piece for the checks as mark-up:
        // where noscript stands, words are written plainly, so that both
        // show the same words.
        const text = bits.join('');
        return /noscript/i.test(text) ? text.replace(/(kv\d+w\d+)(?:&#122;|&#x7A|&#x7a;|&#0122|\u0000z)/g, '$1z') : text;
    };
}

// A paragraph longer than a tree file's line (65,536 bytes), which must be
// broken over several: no blank outside a tag where the break must fall, but
// addresses with blanks, script addresses behind "$" and plain words.
function longParagraph(id, random) {
    let words = 0;
    const word = () => `kv${id}w${++words}z`;
    const filler = (n) => '-filler'.repeat(Math.ceil(n / 7)).slice(0, n);
    const links = [];
    for (let i = 0; i < 60; ++i) {
        links.push(['<a href="java script:kvRan()">', '<a href="$$JaVaScRiPt:kvRan()">', '<a href=\'$$$javascript:kvRan()\'>',
            '<a href="http://example.org/my docs/a.html">', '<img alt="a b c" src="my pictures/p.png">'][i % 5]);
        if (i % 5 !== 4) links.push(word() + '</a>');
    }
    return word() + '<b>' + filler(19000 + Math.floor(random() * 2500)) + '</b>' + links.join('') +
        '<i>' + filler(45000) + '</i> ' + word();
}

// A paragraph as long of words without a blank between them, each with
// tags inside ("kv1w<b>2</b>z-"): a browser reads each as one word, and so
// must it read the lines the paragraph is broken into, joined.
function longMarkup(id, random) {
    const length = 68000 + Math.floor(random() * 2500);
    let words = 0;
    let out = '';
    while (out.length < length) out += `kv${id}w<b>${++words}</b>z-`;
    return out;
}

// Paragraphs of the shapes that are hard to break into the lines of a tree
// file, each longer than a line (65,536 bytes) and the first NOTE of a
// person of its own, whose notes and tooltip begin with it. Each gives its
// text and the links whose addresses the page must keep, as
// { word, address, long } (the link that holds the word leads where the
// address does; `long`: the value does not fit in a line, and is cut).
const letters = (n) => 'abcdefghijklmnopqrstuvwxy'.repeat(Math.ceil(n / 25)).slice(0, n);
const LINE = 65536;

// Tags holding a blank that begin a paragraph, and what ends them.
const FIRST_TAGS = [['<a href="http://example.org/a b">', '</a>'],
    ['<a target="_blank" href="http://example.org/my docs/a.html">', '</a>'], ['<span data-gpayl="a b">', '</span>'],
    ['<p align="left">', '</p>'], ['<img alt="a b c" src="pictures/p.png">', '<br>'],
    ['<div data-start="{1850}" data-event="a b">', '</div>']];

// Heavy paragraphs by kind.
const HEAVY = {
    // A tag holding a blank, then no blank outside tags until the line is
    // full: a run of letters longer than a line, or words with tags inside
    // ("kv1w<b>2</b>z-"); then words and a link to a file in the picture
    // folder, behind its place key.
    tagThenLetters: (id, random) => tagFirst(id, random, false),
    tagThenMarkup: (id, random) => tagFirst(id, random, true),
    // Notes that show "<b kv1w1z kv1w2z ...": their tooltip, plain text, is
    // one unfinished tag to the end.
    unfinishedTag: (id, random) => {
        let words = 0;
        let text = ['&lt;b ', '&lt;a href=&quot;x y&quot; ', '&lt;b title=&apos;'][Math.floor(random() * 3)];
        const length = LINE + 500 + Math.floor(random() * 5000);
        while (text.length < length) text += `kv${id}w${++words}z `;
        return { text, addresses: [] };
    },
    // Chinese text (three bytes a character in UTF-8, now and then four)
    // inside one link, with words in it: the first a good deal longer than a
    // third of a line.
    chineseLink: (id, random) => {
        let words = 0;
        const chinese = (n) => {
            let out = '';
            for (let i = 0; i < n; ++i) {
                out += random() < 0.002 ? String.fromCodePoint(0x20000 + Math.floor(random() * 0xA6D6))
                    : String.fromCharCode(0x4E00 + Math.floor(random() * 0x51A6));
            }
            return out;
        };
        let text = '<a href="x">' + chinese(21850 + Math.floor(random() * 600));
        for (let k = 3 + Math.floor(random() * 4); k > 0; --k) text += ` kv${id}w${++words}z ` + chinese(50 + Math.floor(random() * 2000));
        return { text: text + '</a>', addresses: [] };
    },
    // A link whose address is longer than a line, after a word or first,
    // and words after it.
    longValue: (id, random) => {
        const address = 'http://example.org/' + letters(LINE + Math.floor(random() * 6000));
        const before = random() < 0.5 ? `kv${id}w1z ` : '';
        return { text: `${before}<a href="${address}">kv${id}w2z</a> kv${id}w3z`,
            addresses: [{ word: `kv${id}w2z`, address, long: true }] };
    },
    // Script addresses parted by a run of blanks ("java" + blanks +
    // "script:kvRan()"), one after another: where a line ends inside such a
    // run, blanks must stay on one side of the break, or the address comes
    // back as a script. Twelve runs are about a third of a line long (21,844
    // characters of three bytes fill a line), each one blank longer than the
    // one before, so that for a writer that counts characters one of them
    // ends where the line is full; one run is longer than a whole line.
    // Words follow, so that the paragraph does not end with the links.
    scriptBlanks: (id, random) => {
        let words = 0;
        const word = () => `kv${id}w${++words}z`;
        const [head, tail] = [['java', 'script:kvRan()'], [' JaVa', 'ScRiPt:kvRan()'], ['vb', 'script:kvRan()'],
            ['da', 'ta:text/html,kvRan()']][Math.floor(random() * 4)];
        const runs = Array.from({ length: 12 }, (_, i) => 21826 + Math.floor(random() * 7) + i);
        runs.splice(Math.floor(random() * runs.length), 0, LINE + Math.floor(random() * 10000));
        const addresses = [];
        let text = word() + ' ';
        for (const run of runs) {
            const link = { word: word(), address: head + ' '.repeat(run) + tail, long: run >= LINE - 16 };
            addresses.push(link);
            text += `<a href="${link.address}">${link.word}</a> `;
        }
        const length = text.length + LINE;
        while (text.length < length) text += word() + ' ';
        return { text, addresses };
    }
};

function tagFirst(id, random, markup) {
    let words = 0;
    const word = () => `kv${id}w${++words}z`;
    const [open, close] = FIRST_TAGS[Math.floor(random() * FIRST_TAGS.length)];
    let text = open + word() + close + '-';
    const length = LINE + 500 + Math.floor(random() * 5000);
    if (markup) while (text.length < length) text += `kv${id}w<b>${++words}</b>z-`;
    else text += letters(length - text.length);
    const link = word();
    text += ` ${word()} <a target="_blank" href="$GEDDIR1:kv${id}.html">${link}</a> ${word()}`;
    return { text, addresses: [{ word: link, address: `${KEY_PLACE}kv${id}.html`, long: false }] };
}

// A short note whose words stand beside text that looks like a reference to
// the picture folder's key (in text, comments and values), and links whose
// addresses are written with that key or hold such text. {w} stands for a
// word, {k} for the piece's number; an address is where the link holding
// the word leads.
const KEY_NOTE_BITS = [['<div>{w} ="$GEDDIR1:</div>"'], ["<p>{w} ='$GEDDIR1:</p>'"], ['<b>{w} ="$GEDDIR1:</b>"'],
    ["<span>{w} ='$GEDDIR1:<b>'</span>"], ['<div>{w} ="$$GEDDIR1:</div>"'], ['<div>{w} ="$NOKEY:</div>"'],
    ['<a href="http://example.org/">{w} ="$GEDDIR1:</a>"', 'http://example.org/'], ['<!-- ="$GEDDIR1:-->" --> {w}'],
    ['<!-- ="$GEDDIR1:</div>" --><div>{w}</div>'], ['<img alt=\'{w} ="$GEDDIR1:</p>"\' src="$GEDDIR1:kv.png"><b>{w}</b>'],
    ['<span data-gpayl="=\'$GEDDIR1:</span>\'">{w}</span>'], ['<a href="$GEDDIR1:kv{k}.html">{w}</a>', KEY_PLACE + 'kv{k}.html'],
    ["<a target='_blank' href='$GEDDIR1:my docs/kv{k}.html'>{w}</a>", KEY_PLACE + 'my docs/kv{k}.html'],
    ['<a href=\'http://example.org/?q="$GEDDIR1:</a>"\'>{w}</a>', 'http://example.org/?q="$GEDDIR1:</a>"']];

function keyNote(id, random) {
    let words = 0;
    const bits = [], addresses = [];
    for (let k = 4 + Math.floor(random() * 8); k > 0; --k) {
        const [bit, address] = KEY_NOTE_BITS[Math.floor(random() * KEY_NOTE_BITS.length)];
        let last = '';
        bits.push(bit.replace(/\{k\}/g, String(id)).replace(/\{w\}/g, () => (last = `kv${id}w${++words}z`)));
        if (address) addresses.push({ word: last, address: address.replace(/\{k\}/g, String(id)), long: false });
    }
    return { text: bits.join(' '), addresses };
}

// The GEDCOM lines of a value: a line feed starts a CONT line; the rest is
// cut into CONC lines of up to some 100 characters, as real files cut them:
// at a blank left at the end of the line, at a blank put after the
// delimiter, or inside a word. "@" is written twice, as GEDCOM asks.
function valueLines(level, tag, value, random) {
    const out = [];
    value.split('\n').forEach((line, l) => {
        let first = true;
        let rest = line;
        do {
            let cut = rest.length;
            if (rest.length > 120) {
                cut = 40 + Math.floor(random() * 80);
                const blank = rest.lastIndexOf(' ', cut);
                const style = random();
                if (blank > 0 && style < 0.5) cut = blank + 1;  // the blank ends the line
                else if (blank > 0 && style < 0.75) cut = blank;  // the blank follows the delimiter
            }
            const head = first ? (l === 0 ? `${level} ${tag}` : `${level + 1} CONT`) : `${level + 1} CONC`;
            out.push(head + ' ' + rest.slice(0, cut).replace(/@/g, '@@'));
            rest = rest.slice(cut);
            first = false;
        } while (rest.length);
    });
    return out;
}

// A GEDCOM file of `count` persons n1, n2, ... and shared NOTE records
// s1, s2, ...; returns its text and, for each person, its pieces in the order
// the chart shows them, in groups whose order is fixed (the person's NOTEs,
// then each event's sentence and NOTEs).
function generateGedcom(count, random) {
    const pick = (list) => list[Math.floor(random() * list.length)];
    const soup = makeSoup(random);
    const long = (id) => (id % 2 ? longMarkup(id, random) : longParagraph(id, random));
    const noteText = (id) => (random() < 0.03 ? long(id) : soup(id, 3 + Math.floor(random() * 25), true));
    const shared = Array.from({ length: Math.max(1, Math.floor(count / 8)) }, () => {
        const id = newPiece();
        pieces[id].text = noteText(id);
        return id;
    });
    const lines = ['0 HEAD', '1 SOUR NotesTest', '1 GEDC', '2 VERS 5.5.1', '2 FORM LINEAGE-LINKED', '1 CHAR UTF-8'];
    const persons = [];
    const own = (id, person) => pieces[id].owners.push(person);
    // The persons whose notes begin with a heavy paragraph, one of each kind
    // for every 300 persons, or with a note of place-key look-alikes, one
    // for every 60.
    const special = new Map();
    const choose = (kind) => {
        while (special.size < count) {
            const n = 1 + Math.floor(random() * count);
            if (!special.has(n)) return special.set(n, kind);
        }
    };
    for (const kind of Object.keys(HEAVY)) for (let i = 0; i < Math.ceil(count / 300); ++i) choose(kind);
    for (let i = 0; i < Math.ceil(count / 60); ++i) choose('keyNote');
    for (let n = 1; n <= count; ++n) {
        lines.push(`0 @n${n}@ INDI`, `1 NAME Note /N${n}/`, '1 SEX U');
        if (n === 1) lines.push('1 OBJE', `2 FILE ${PICTURE}`, '3 FORM png');
        const notes = [];
        const used = new Set();
        const addresses = [];
        const kind = special.get(n);
        if (kind) {
            const id = newPiece();
            const paragraph = kind === 'keyNote' ? keyNote(id, random) : HEAVY[kind](id, random);
            pieces[id].text = paragraph.text;
            lines.push(...valueLines(1, 'NOTE', paragraph.text, random));
            notes.push(id);
            addresses.push(...paragraph.addresses);
        }
        const noteCount = (kind ? 0 : 1) + Math.floor(random() * 4);
        for (let i = 0; i < noteCount; ++i) {
            if (random() < 0.3) {
                const id = pick(shared);
                if (used.has(id)) continue;
                used.add(id);
                lines.push(`1 NOTE @s${id}@`);
                notes.push(id);
            } else {
                const id = newPiece();
                pieces[id].text = noteText(id);
                lines.push(...valueLines(1, 'NOTE', pieces[id].text, random));
                notes.push(id);
            }
        }
        const groups = [notes];
        // Events whose place or value holds mark-up, with NOTEs of their own.
        const eventNotes = (group) => {
            const k = Math.floor(random() * 3);
            for (let i = 0; i < k; ++i) {
                const id = newPiece();
                pieces[id].text = soup(id, 2 + Math.floor(random() * 10), true);
                lines.push(...valueLines(2, 'NOTE', pieces[id].text, random));
                group.push(id);
            }
        };
        const oneLine = (id) => soup(id, 1 + Math.floor(random() * 6), false).replace(/^ +| +$/g, '') || `kv${id}w0z`;
        // A birth's text would be the tooltip in place of the notes.
        let brief = notes;
        if (!kind && random() < 0.6) {
            const id = newPiece();
            const place = oneLine(id);
            pieces[id].text = 'Born in 1850 in ' + place + '.';
            lines.push('1 BIRT', '2 DATE 1850', ...valueLines(2, 'PLAC', place, random));
            const group = [id];
            eventNotes(group);
            groups.push(group);
            // A dated event's text with no end tag and no line feed is held
            // as text, as one.
            const joined = pieces[id].text + (group.length > 1 ? ' ' + group.slice(1).map((p) => pieces[p].text).join('\n\n') : '');
            if (!hasEndTag(joined) && !joined.includes('\n')) group.forEach((p) => { pieces[p].heldAsText = true; });
            brief = group;
        }
        if (random() < 0.5) {
            const id = newPiece();
            const value = oneLine(id);
            pieces[id].text = 'Occupation: ' + value + '.';
            lines.push(...valueLines(1, 'OCCU', value, random));
            const group = [id];
            eventNotes(group);
            groups.push(group);
        }
        groups.flat().forEach((id) => own(id, n));
        persons.push({ groups, brief, addresses });
    }
    for (const id of shared) lines.push(...valueLines(0, `@s${id}@ NOTE`, pieces[id].text, random));
    for (const p of pieces) p.reading = p.heldAsText ? 'text' : readingOf(p.text);
    lines.push('0 TRLR');
    return { gedcom: lines.join('\r\n') + '\r\n', persons };
}

// ---------------------------------------------------------------- checks

// Runs in the page: each piece as Chromium reads it on its own, then each
// holder as the chart's page holds it and as the information panel shows it.
async function readPage([texts, readings, owners, persons, kept]) {
    const wordPattern = /(?<![A-Za-z0-9])kv\d+w\d+z(?![A-Za-z0-9])/g;
    const wordsOf = (text) => text.match(wordPattern) || [];
    const pieceOf = (word) => Number(word.slice(2, word.indexOf('w')));
    const result = { holders: [], strays: [], loose: [], hidden: [], nested: [], words: [], order: [], marks: [],
        breaks: [], panels: [], tooltips: [], addresses: [] };

    // What a browser shows of each piece as the chart's file would hold it:
    // its text, in an inert document where nothing loads or runs. That file
    // holds the characters XML does not allow (controls, a form feed among
    // them, and lone surrogates) as U+FFFD; a NUL, which a browser drops from
    // text (and reads as U+FFFD elsewhere), it does not hold. A piece the
    // notes read as text shows as it is written, without its NULs.
    const asWritten = (text) => text.replace(
        /[\u0001-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
        '\uFFFD');
    const inert = document.implementation.createHTMLDocument('');
    const shown = texts.map((text, id) => {
        if (readings[id] === 'text') return wordsOf(text.replace(/\u0000/g, ''));
        inert.body.innerHTML = asWritten(text);
        return wordsOf(inert.body.textContent);
    });

    const holders = persons.map((_, i) => document.getElementById('PN_n' + (i + 1)));
    const isHolder = new Set(holders);
    const block = holders[0] && holders[0].parentElement;
    // A person whose notes a browser shows nothing of (a comment from the
    // start, say) may have no holder.
    result.holders = holders.map((h, i) => (h || !persons[i].groups.flat().some((id) => shown[id].length) ? null : i + 1))
        .filter(Boolean);
    result.hidden = holders.map((h, i) => (h && getComputedStyle(h).display !== 'none' ? i + 1 : null)).filter(Boolean);
    result.nested = holders.map((h, i) => (h && h.parentElement !== block ? i + 1 : null)).filter(Boolean);
    if (block) {
        result.strays = Array.from(block.childNodes).filter((c) => !isHolder.has(c) &&
            !(c.nodeType === Node.TEXT_NODE && !c.data.trim())).map((c) => (c.outerHTML || c.data).slice(0, 80));
    }

    // Elements and attributes a note may not keep, links or pictures that
    // lead to a script or a document of their own, and addresses broken
    // over lines (no generated address holds a line break).
    const leadsToScript = (value) => {
        try {
            return ['javascript:', 'vbscript:', 'data:'].includes(new URL(value, document.baseURI).protocol);
        } catch (e) {
            return false;  // no address a browser would go to
        }
    };
    const badMarkup = (root) => {
        const bad = [];
        for (const e of root.querySelectorAll('*')) {
            const name = e.localName;
            if (!(name in kept) || e.namespaceURI !== 'http://www.w3.org/1999/xhtml') {
                bad.push('<' + name + '>');
                continue;
            }
            for (const a of e.attributes) {
                if (!kept[name].includes(a.name)) bad.push(name + ' ' + a.name);
                else if ((a.name === 'href' || a.name === 'src') && leadsToScript(a.value)) {
                    bad.push(name + ' ' + a.name + '=' + a.value);
                }
            }
        }
        return bad;
    };
    // A link whose value is longer than a line holds the line breaks of its
    // cuts (`cut`: the words of such links).
    const brokenAddresses = (root, cut) => Array.from(root.querySelectorAll('[href], [src]'))
        .filter((e) => !wordsOf(e.textContent).some((w) => cut.includes(w)))
        .map((e) => e.getAttribute('href') || e.getAttribute('src') || '').filter((v) => /[\r\n]/.test(v));

    // Where a link leads: a browser drops the line breaks and tabs of an
    // address; a run of blanks is read here as one (of a run longer than a
    // line, the export keeps some). The link that holds each word of
    // `addresses` must lead where its address does.
    const addressOf = (value) => {
        if (value === null) return 'no address';
        try {
            return new URL(value.replace(/[\t\n\r]/g, '').replace(/ {2,}/g, ' '), document.baseURI).href;
        } catch (e) {
            return 'no address a browser goes to: ' + value;
        }
    };
    const wrongAddresses = (root, addresses) => addresses.map(({ word, address }) => {
        const link = Array.from(root.querySelectorAll('a')).find((a) => wordsOf(a.textContent).includes(word));
        const found = link ? addressOf(link.getAttribute('href')) : 'no link';
        const expected = addressOf(address);
        return found === expected ? null : { word, found: found.slice(0, 120), expected: expected.slice(0, 120) };
    }).filter(Boolean);

    // Every word of the page must stand in the holder of a person whose
    // notes hold its piece, or in the tooltip of that person's box.
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
        let person = 0, where = 'the page';
        for (let e = t.parentElement; e; e = e.parentElement) {
            if (isHolder.has(e)) {
                person = holders.indexOf(e) + 1;
                where = e.id;
                break;
            }
            const tooltip = t.parentElement.localName === 'title' && /^PN-n(\d+)$/.exec(e.id || '');
            if (tooltip) {
                person = Number(tooltip[1]);
                where = 'the tooltip of ' + e.id;
                break;
            }
        }
        for (const w of wordsOf(t.data)) if (!owners[pieceOf(w)].includes(person)) result.loose.push(w + ' in ' + where);
    }
    const visible = document.body.innerText.match(/kv\d+w\d+z/);
    if (visible) result.loose.push('shown: ' + visible[0]);

    // Every word shown of each piece stands in the text, and the words of a
    // piece stand after those of the pieces before it in its group.
    const wordsAndOrder = (text, groups) => {
        const at = new Map();
        let m;
        wordPattern.lastIndex = 0;
        while ((m = wordPattern.exec(text))) if (!at.has(m[0])) at.set(m[0], m.index);
        const missing = [], disorder = [];
        for (const group of groups) {
            let last = -1, lastPiece = null;
            for (const id of group) {
                const places = shown[id].filter((w) => at.has(w)).map((w) => at.get(w));
                missing.push(...shown[id].filter((w) => !at.has(w)));
                if (!places.length) continue;
                if (Math.min(...places) < last) disorder.push(lastPiece + ' before ' + id);
                last = Math.max(last, ...places);
                lastPiece = id;
            }
        }
        return { missing, disorder };
    };

    const images = [];
    holders.forEach((h, i) => {
        if (!h) return;
        const { missing, disorder } = wordsAndOrder(h.textContent, persons[i].groups);
        if (missing.length) result.words.push({ person: i + 1, missing: missing.slice(0, 5), holder: h.innerHTML.slice(0, 300) });
        if (disorder.length) result.order.push({ person: i + 1, disorder });
        const bad = badMarkup(h);
        if (bad.length) result.marks.push({ person: i + 1, bad });
        const cut = persons[i].addresses.filter((a) => a.long).map((a) => a.word);
        const broken = brokenAddresses(h, cut);
        if (broken.length) result.breaks.push({ person: i + 1, broken: broken.map((v) => v.slice(0, 80)) });
        const wrong = wrongAddresses(h, persons[i].addresses);
        // The information panel reads the holder again and shows the nodes
        // in the live page.
        if (typeof tp_notes === 'function') {
            const shownInPanel = document.createElement('div');
            shownInPanel.appendChild(tp_notes('P', 'N', 'n' + (i + 1)));
            document.body.appendChild(shownInPanel);
            const panel = wordsAndOrder(shownInPanel.textContent, persons[i].groups);
            const badInPanel = badMarkup(shownInPanel).concat(brokenAddresses(shownInPanel, cut));
            wrong.push(...wrongAddresses(shownInPanel, persons[i].addresses).map((w) => ({ ...w, where: 'panel' })));
            if (panel.missing.length || panel.disorder.length || badInPanel.length) {
                result.panels.push({ person: i + 1, lost: panel.missing.slice(0, 5), disorder: panel.disorder, bad: badInPanel });
            }
            images.push(...shownInPanel.querySelectorAll('img'));
            shownInPanel.remove();
        }
        if (wrong.length) result.addresses.push({ person: i + 1, wrong: wrong.slice(0, 3) });
    });
    // The tooltip of each person's box shows every word of its brief notes,
    // in order.
    persons.forEach(({ brief }, i) => {
        const box = document.getElementById('PN-n' + (i + 1));
        const title = box && box.querySelector('title');
        const { missing, disorder } = wordsAndOrder(title ? title.textContent : '', [brief]);
        if (missing.length || disorder.length) {
            result.tooltips.push({ person: i + 1, missing: missing.slice(0, 5), disorder,
                tooltip: title ? title.textContent.slice(0, 300) : null });
        }
    });
    result.panelsChecked = typeof tp_notes === 'function';
    // Pictures of the page and of the panel have loaded or failed, so that
    // an error handler that slipped through would have run.
    await Promise.all(images.concat(Array.from(document.images)).filter((img) => !img.complete)
        .map((img) => new Promise((resolve) => {
            img.addEventListener('load', resolve);
            img.addEventListener('error', resolve);
        })));
    result.ran = window.kvRuns || 0;
    result.piecesWithShownWords = shown.filter((w) => w.length).length;
    return result;
}

async function main() {
    if (!fs.existsSync('/usr/bin/chromium')) {
        console.log('SKIP: /usr/bin/chromium is not installed');
        process.exit(77);
    }
    fs.rmSync(outDir, { recursive: true, force: true });
    fs.mkdirSync(outDir, { recursive: true });
    const { gedcom, persons } = generateGedcom(COUNT, makeRandom(SEED));
    const gedFile = path.join(outDir, 'notes.ged');
    fs.writeFileSync(gedFile, '\uFEFF' + gedcom);
    let chart = '';
    const started = Date.now();
    try {
        // An export that never ends fails here, well before the test's time
        // is up.
        chart = childProcess.execFileSync(generator, [dataDir, gedFile, path.join(outDir, 'chart')],
            { encoding: 'utf8', maxBuffer: 1 << 24, timeout: (120 + COUNT / 10) * 1000, killSignal: 'SIGKILL' }).trim();
    } catch (e) {
        check('the chart with the notes is written', false,
            e.code === 'ETIMEDOUT' ? `no chart after ${Math.round((Date.now() - started) / 1000)} s`
                : String(e.stderr || '') + (e.signal ? ' (ended by ' + e.signal + ')' : '') || e.message);
    }
    if (!chart) process.exit(1);

    await inBrowser(outDir, check, async (context) => {
        // A script of a note that ran would count here.
        await context.addInitScript(() => { window.kvRan = () => { window.kvRuns = (window.kvRuns || 0) + 1; }; });
        const problems = [];
        const page = await openPage(context, 'file://' + chart, problems, 30000);
        const found = await page.evaluate(readPage,
            [pieces.map((p) => p.text), pieces.map((p) => p.reading), pieces.map((p) => p.owners), persons, KEPT]);
        const first = (list) => JSON.stringify(list.slice(0, 3));
        console.log(`${COUNT} persons with ${pieces.length} pieces of notes from seed ${SEED}; ` +
            `${found.piecesWithShownWords} with words a browser shows`);
        check('every person with notes has its holder on the page', found.holders.length === 0, first(found.holders));
        check('every holder is hidden', found.hidden.length === 0, first(found.hidden));
        check('every holder stands directly in the notes block', found.nested.length === 0, first(found.nested));
        check('the notes block holds the holders and nothing else', found.strays.length === 0, first(found.strays));
        check('no word of a note stands outside the holders of its persons or shows on the page',
            found.loose.length === 0, first(found.loose));
        check('every word a browser shows of a piece of notes stands in its person\'s holder', found.words.length === 0,
            found.words.length + ' persons: ' + first(found.words));
        check('the pieces of a person\'s notes keep their order', found.order.length === 0,
            found.order.length + ' persons: ' + first(found.order));
        check('holders keep only the elements and attributes a note may hold, and no address leads to a script',
            found.marks.length === 0, found.marks.length + ' persons: ' + first(found.marks));
        check('no address of a holder is broken over lines', found.breaks.length === 0,
            found.breaks.length + ' persons: ' + first(found.breaks));
        check('every person\'s tooltip shows every word of its brief notes, in order', found.tooltips.length === 0,
            found.tooltips.length + ' persons: ' + first(found.tooltips));
        check('links lead where their notes\' values lead, in the holders and the information panel',
            found.addresses.length === 0, found.addresses.length + ' persons: ' + first(found.addresses));
        check('the information panel shows every word in order and nothing else',
            found.panelsChecked && found.panels.length === 0, first(found.panels));
        check('no script of a note runs', found.ran === 0, found.ran + ' runs');
        // Pictures and links of the notes lead nowhere here: failed requests
        // and the console's reports of them are expected.
        const errors = problems.filter((p) => /^(script|dialog):/.test(p));
        check('no script error or dialog', errors.length === 0, errors.slice(0, 5).join('; '));
        await page.close();
    });
    console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
    process.exit(failures ? 1 : 0);
}

main();
