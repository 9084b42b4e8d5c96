// The charts at the end of the user's road (make_road_charts: GEDCOM file,
// export, tree, Auto Layout, save and reload, chart run) opened in headless
// Chromium: every chart loads without a console error or failed request,
// every person of the GEDCOM file has a drawn box, every person's picture
// loads, clicking a box opens that person's info panel, and on an HTML page
// the notes stay inside their hidden holders. For the files NOTES_SHOWN
// names, each person's notes and tooltip show every word of the GEDCOM file
// where it belongs, and no address of a note leads to a script. The same
// checks follow the road as a user starts it: the program opens an exported
// tree with /D /L /P (the Tree Designer, Auto Layout, the chart) offscreen.
//
// Usage: node road-test.js <make_road_charts> <program> <program data folder> <output folder>
//            <file.ged>[:nopictures][:program]...
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const { inBrowser, openPage } = require('../browser/chart-test.js');

const [generator, program, dataDir, outDir, ...gedFiles] = process.argv.slice(2);
const chartDir = path.join(outDir, 'charts');
// A chart of thousands of persons takes a few seconds to load.
const WAIT = 30000;

let failures = 0;
function check(name, ok, detail) {
    console.log((ok ? 'ok     ' : 'FAILED ') + name + (ok || detail === undefined ? '' : ': ' + detail));
    if (!ok) failures++;
}

// Runs the road; returns [{ file, persons, chart }].
function writeCharts() {
    const out = childProcess.execFileSync(generator, [dataDir, chartDir, ...gedFiles], { encoding: 'utf8' });
    return out.split('\n').filter(Boolean).map((line) => {
        const [file, persons, chart] = line.split('\t');
        return { file, persons: Number(persons), chart };
    });
}

// Starts the program offscreen on a tree file with /D /L /P and waits until
// the chart beside the tree has arrived (it is renamed into place when
// complete), for a minute at most; then ends the program. Returns the chart,
// or null.
async function runProgram(treeFile) {
    const chart = treeFile.replace(/\.txt$/, '.html');
    const child = childProcess.spawn(program, [treeFile, '/D', '/L', '/P'], {
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        stdio: ['ignore', 'ignore', 'inherit']
    });
    const ended = new Promise((resolve) => child.on('exit', resolve));
    const arrived = await new Promise((resolve) => {
        const started = Date.now();
        const poll = setInterval(() => {
            if (fs.existsSync(chart) || child.exitCode !== null || Date.now() - started > 60000) {
                clearInterval(poll);
                resolve(fs.existsSync(chart));
            }
        }, 100);
    });
    child.kill();
    await ended;
    return arrived ? chart : null;
}

// Where a chart draws each person's box: "id x y" lines, sorted.
function boxPlaces(chart) {
    const text = fs.readFileSync(chart, 'utf8');
    const places = [];
    for (const m of text.matchAll(/<g id="(P[^"]*)">\s*<use([^>]*)>/g)) {
        const at = (name) => (m[2].match(new RegExp('\\b' + name + '="([^"]*)"')) || [])[1];
        places.push(m[1] + ' ' + at('x') + ' ' + at('y'));
    }
    return places.sort();
}

// An HTML page keeps each person's and family's notes in a hidden holder of
// its own, the holders side by side in one block after the drawing. Whatever
// mark-up a note brought from the GEDCOM file, the page has every holder the
// chart run wrote, none inside another, nothing else in the notes block, and
// no text or link of a note outside its holder or shown on the page; each
// holder keeps its note's text. The notes of unbalanced_notes.ged all
// hold "kvLoose" and try to close their holders or stay open past them, with
// tags a form feed would end and a comment that "--!>" ends; those of
// whole_notes.ged hold "kvWhole".
async function checkNoteHolders(page, label, chart, file) {
    if (!chart.endsWith('.html')) return;
    const written = Array.from(fs.readFileSync(chart, 'utf8').matchAll(/<div [^>]*id="([PF][^"]*)" style="display:none;">/g),
        (m) => m[1]);
    const marker = /whole_notes/.test(file) ? 'kvWhole' : 'kvLoose';
    const found = await page.evaluate(([ids, marker]) => {
        const holders = ids.map((id) => document.getElementById(id));
        const isHolder = new Set(holders);
        const holderOf = (node) => {
            for (let n = node.parentElement; n; n = n.parentElement) if (isHolder.has(n)) return n;
            return null;
        };
        const notes = holders.filter((h) => h && /^[PF][^_.]*_/.test(h.id));
        const blocks = new Set(notes.map((h) => h.parentElement));
        const loose = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let t = walker.nextNode(); t; t = walker.nextNode())
            if (t.data.includes(marker) && !t.parentElement.closest('svg') && !holderOf(t)) loose.push(t.data.trim());
        for (const a of document.querySelectorAll('a[href*="' + marker + '"]')) if (!holderOf(a)) loose.push(a.outerHTML);
        return {
            missing: ids.filter((id, i) => !holders[i] || holders[i].style.display !== 'none'),
            nested: holders.filter((h) => h && holderOf(h)).map((h) => h.id),
            blocks: blocks.size,
            strays: Array.from(blocks).flatMap((b) => Array.from(b.children).filter((c) => !isHolder.has(c)))
                .map((c) => c.outerHTML.slice(0, 60)),
            loose,
            shown: document.body.innerText.includes(marker),
            withoutMarker: notes.filter((h) => !h.textContent.includes(marker)).map((h) => h.id),
            notesText: notes.map((h) => h.textContent).join('\n')
        };
    }, [written, marker]);
    check(label + ': every notes holder the chart wrote is on the page, hidden, and none inside another',
        found.missing.length === 0 && found.nested.length === 0, JSON.stringify(found));
    check(label + ': the notes block holds the notes holders and nothing else',
        found.blocks <= 1 && found.strays.length === 0, JSON.stringify(found.strays));
    check(label + ': nothing of a note stands outside its holder or shows on the page',
        found.loose.length === 0 && !found.shown, JSON.stringify(found.loose));
    if (/unbalanced_notes/.test(file)) {
        check(label + ': every holder keeps its note\'s text', written.length === 6 &&
            found.withoutMarker.length === 0, JSON.stringify(found));
        check(label + ': the words after a comment that "--!>" ends stay in the note',
            /kvLooseAfterComment\s+kvLooseBold/.test(found.notesText), found.notesText);
    }
}

// What a reader must find of the notes of a file, by the person's key: the
// words and phrases of its notes in the order they stand (compared on text
// with each run of white space one blank, as a browser shows it), and the
// tooltip of its box. Each note of whole_notes.ged tries a way in which one
// piece of a record's notes could hide or change the next (a shared NOTE
// record that ends in an open comment, a place or an occupation that opens
// one, a note that ends inside a tag or leaves <b> open), words split over
// CONC lines at a blank, a paragraph too long for a line of the tree file
// whose only blanks near the end of a line stand inside addresses, links
// whose addresses lead to a script once the chart drops their leading "$",
// and brief notes holding "<" and ">" as text or block elements.
// willis_excerpt.ged is a real file that splits long values at a blank.
const NOTES_SHOWN = {
    'whole_notes.ged': {
        words: {
            I1: ['kvWholeShared', 'kvWholeAfterSharedAdam', 'kvWholeAdamTown', 'Miller <!-- check', 'kvWholeOccuNote y'],
            I2: ['kvWholeShared', 'kvWholeAfterSharedEve', 'Springfield <!-- unsure', 'kvWholeBirthNote x'],
            I3: ['kvWholeScriptA kvWholeLinkA', 'kvWholeScriptB kvWholeLinkB', 'kvWholeScriptC c',
                'kvWholeScriptD kvWholeLinkD', 'kvWholeScriptE kvWholeLinkE', 'kvWholeScriptF kvWholeLinkF',
                'kvWholeOpenTag', 'kvWholeAfterTag z', 'kvWholeBoldStart kvWholeBoldOpen', 'kvWholePlain u'],
            I4: ['kvWholeLink', 'kvWholeDocs', 'kvWholeTail tail1 tail2', 'tail5999 kvWholeParagraphEnd.'],
            // A blank at the end of a NOTE, CONC or CONT line before a CONC
            // line (the file's lines end in those blanks), after CONC's
            // delimiter, on both sides; a word split.
            I5: ['kvWholeConc words', 'kvWholeEnd kvWholeNext and', 'kvWholeLine kvWholeAfterLine,',
                'kvWholeDelim kvWholeAfterDelim,', 'kvWholeBoth kvWholeSides,', 'kvWholeSplitWord.',
                'kvWholeCont kvWholeAfterCont end.'],
            I6: ['Age 3<5 Ann Bob, 7>6 Cid'],
            I7: ['kvWholeOne', 'kvWholeTwo']
        },
        tooltips: { I6: 'Age 3<5 Ann Bob, 7>6 Cid', I7: 'kvWholeOne kvWholeTwo' },
        // Words after a note that ended inside a tag are text, not an
        // attribute of it; words after a note that left <b> open are not bold.
        asText: ['kvWholeAfterTag'],
        notBold: ['kvWholePlain'],
        // Where a link leads, by its text: a blank in an address stays in it,
        // and "java script:" is a relative address, not a script.
        links: { kvWholeDocs: 'http://example.org/my%20docs/a.html', kvWholeLink: 'file:' }
    },
    // Tooltips show what the notes show: every reference read once (none
    // a second time, as "&lt;x&gt;"), a NUL in a word dropped, CDATA text
    // inside SVG kept, a dated event's one-line text as its notes hold it
    // (references as written), a C1 control as itself (not as "\u2026", as
    // the page would read a reference to it).
    'tooltip_notes.ged': {
        words: {
            I1: ['kvTipRefs <b> <i> <i \u00e9t\u00e9 \u2026 &lt;x&gt; \u00acit; \u00a92'],
            I2: ['kvj49x1z', 'kvTipInSvg', 'kvTipAfter', 'kvTipC1 x\u0085y'],
            I3: ['Born in 1850 in Caf&eacute; &amp; kvTipBar.']
        },
        tooltips: {
            I1: 'kvTipRefs <b> <i> <i \u00e9t\u00e9\u00a0\u2026 &lt;x&gt; \u00acit; \u00a92',
            I2: 'kvj49x1z <svg>kvTipInSvg</svg> kvTipAfter\n\nkvTipC1 x\u0085y',
            I3: 'Born in 1850 in Caf&eacute; &amp; kvTipBar.',
            F1: 'kvTipFamily <one> two'
        },
        hidden: ['kvTipHidden']
    },
    'willis_excerpt.ged': {
        words: {
            I1088: ['Joseph WILLIS, Self, M, S, W, 29, Ohio'],
            I363: ['page 326 Revolution', 'Montgomery and Botetourt', 'Greenbrier VA']
        }
    }
};

// Runs in the page: every notes holder as the reader gets it (on an HTML page
// the hidden holder itself, and on both kinds of chart the nodes tp_notes
// reads from it for the information panel; an SVG chart holds the notes'
// HTML as text), with its text, its addresses and the text of its bold
// elements; and the tooltips of the boxes asked for.
function readNotes(tooltipKeys) {
    const holders = Array.from(document.querySelectorAll('div[id]')).filter((d) => /^[PF][^_]*_/.test(d.id));
    const read = (root) => {
        const addresses = [];
        for (const e of root.querySelectorAll('*')) {
            for (const a of e.attributes) {
                if (!/^(xlink:)?href$|^src$/i.test(a.name)) continue;
                let url = null;
                try {
                    url = new URL(a.value, document.baseURI);
                } catch (err) {
                    // no address a browser would go to
                }
                addresses.push({ element: e.localName, attribute: a.name, value: a.value, url: url && url.href,
                    protocol: url && url.protocol, text: e.textContent.trim() });
            }
        }
        return {
            text: root.textContent.replace(/\s+/g, ' '),
            attributes: Array.from(root.querySelectorAll('*'), (e) => Array.from(e.attributes, (a) => a.value).join(' '))
                .join(' '),
            bold: Array.from(root.querySelectorAll('b, strong'), (e) => e.textContent).join(' '),
            addresses
        };
    };
    const notes = {};
    for (const h of holders) {
        const views = {};
        if (!tp_isSVGDocument()) views.holder = read(h);
        const type = h.id[0], inst = h.id.slice(1, h.id.indexOf('_')), key = h.id.slice(h.id.indexOf('_') + 1);
        const panel = document.createElementNS('http://www.w3.org/1999/xhtml', 'div');
        const nodes = tp_notes(type, inst, key);
        if (nodes) panel.appendChild(nodes);
        views.panel = read(panel);
        notes[type + ':' + key] = views;
    }
    const tooltips = {};
    for (const key of tooltipKeys) {
        // A person's box group, or a family's circle.
        const drawn = Array.from(document.querySelectorAll('g[id^="P"], use[id^="F"]')).find((e) => e.id.endsWith('-' + key));
        const title = drawn && drawn.querySelector('title');
        tooltips[key] = title ? title.textContent : null;
    }
    return { notes, tooltips, ran: window.kvRuns || 0 };
}

// The notes of the files NOTES_SHOWN names, on both kinds of chart.
async function checkNotesShown(page, label, file) {
    const expected = NOTES_SHOWN[file];
    if (!expected) return;
    const readable = await page.evaluate(() => typeof tp_notes === 'function' && typeof tp_isSVGDocument === 'function');
    check(label + ': the page reads its notes holders with tp_notes', readable);
    if (!readable) return;
    const found = await page.evaluate(readNotes, Object.keys(expected.tooltips || {}));
    const viewsOf = (key) => Object.entries(found.notes['P:' + key] || {});

    // Each person's words, in order, in each view of its notes.
    const misplaced = [];
    for (const [key, words] of Object.entries(expected.words)) {
        const views = viewsOf(key);
        if (!views.length) misplaced.push(key + ': no holder');
        for (const [view, { text }] of views) {
            const wrong = [];
            let at = 0;
            for (const w of words) {
                const i = text.indexOf(w, at);
                if (i >= 0) {
                    at = i + w.length;
                    continue;
                }
                // Out of order, or what stands where its first word does.
                const near = text.indexOf(w.split(' ')[0]);
                wrong.push('"' + w + '"' + (text.includes(w) ? ' before the words it follows' : near < 0 ? ' missing' :
                    ' missing; there is "' + text.slice(near, near + w.length + 10) + '"'));
            }
            if (wrong.length) misplaced.push(key + ' ' + view + ': ' + wrong.join(', '));
        }
    }
    check(label + ': every person\'s notes show their words apart and in order', misplaced.length === 0,
        misplaced.join('; '));

    // No link or picture of any note leads to a script, nor a link to a data
    // address; no script of a note ran.
    const scripts = [];
    for (const [id, views] of Object.entries(found.notes)) {
        for (const [view, { addresses }] of Object.entries(views)) {
            for (const a of addresses) {
                if (['javascript:', 'vbscript:'].includes(a.protocol) ||
                    (a.protocol === 'data:' && /href$/i.test(a.attribute))) {
                    scripts.push(id + ' ' + view + ': <' + a.element + ' ' + a.attribute + '=' + JSON.stringify(a.value) + '>');
                }
            }
        }
    }
    check(label + ': no link or picture of a note leads to a script, and none ran', scripts.length === 0 && found.ran === 0,
        found.ran + ' runs; ' + scripts.join('; '));

    if (expected.links) {
        const wrong = [];
        const seen = new Set();
        for (const [id, views] of Object.entries(found.notes)) {
            for (const [view, { addresses }] of Object.entries(views)) {
                for (const a of addresses.filter((a) => a.text in expected.links)) {
                    const want = expected.links[a.text];
                    seen.add(a.text);
                    if (want.endsWith(':') ? a.protocol !== want : a.url !== want) {
                        wrong.push(id + ' ' + view + ': ' + a.text + ' leads to ' + JSON.stringify(a.url));
                    }
                }
            }
        }
        for (const text of Object.keys(expected.links)) if (!seen.has(text)) wrong.push('no link ' + text);
        check(label + ': the addresses of a long paragraph lead where the note says', wrong.length === 0, wrong.join('; '));
    }

    if (expected.asText || expected.notBold) {
        const changed = [];
        for (const views of Object.values(found.notes)) {
            for (const [view, v] of Object.entries(views)) {
                for (const w of expected.asText || []) {
                    if (v.attributes.includes(w)) changed.push(w + ' in an attribute (' + view + ')');
                }
                for (const w of expected.notBold || []) if (v.bold.includes(w)) changed.push(w + ' bold (' + view + ')');
            }
        }
        check(label + ': a note left inside a tag or with <b> open changes nothing of the next', changed.length === 0,
            changed.join('; '));
    }

    if (expected.tooltips) {
        const tips = Object.entries(expected.tooltips).filter(([key, tip]) => (found.tooltips[key] || '').trim() !== tip);
        check(label + ': the tooltips show the brief notes as the reader wrote them', tips.length === 0,
            JSON.stringify(found.tooltips));
    }

    if (expected.hidden) {
        const shown = [];
        for (const [id, views] of Object.entries(found.notes)) {
            for (const [view, { text }] of Object.entries(views)) {
                for (const w of expected.hidden) if (text.includes(w)) shown.push(w + ' in ' + id + ' ' + view);
            }
        }
        check(label + ': what a browser hides of a note stays hidden', shown.length === 0, shown.join('; '));
    }
}

async function checkChart(context, { file, persons, chart }) {
    const label = file + ' ' + path.extname(chart).slice(1);
    const problems = [];
    const page = await openPage(context, 'file://' + chart, problems, WAIT);
    await checkNoteHolders(page, label, chart, file);
    await checkNotesShown(page, label, file);
    const drawn = await page.evaluate(() => {
        const shown = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
        return {
            boxes: Array.from(document.querySelectorAll('g[id^="P"] > use[tabindex]')).filter(shown).length,
            pictures: Array.from(document.querySelectorAll('g[id^="P"] > image'))
                .map((i) => i.getAttribute('href') || i.getAttribute('xlink:href'))
        };
    });
    // A box whose click point (near its lower left corner, clear of its
    // picture and corner button) is in the window and reaches the box. A
    // pan-and-zoom chart opens centred on the drawing, where there may be
    // none: it is zoomed out until one is in view.
    const reachableBox = () => page.evaluate(() => {
        for (const b of document.querySelectorAll('g[id^="P"] > use[tabindex]')) {
            const r = b.getBoundingClientRect();
            const x = r.left + r.width * 0.15, y = r.top + r.height * 0.85;
            if (r.width === 0 || x < 0 || y < 0 || x >= window.innerWidth || y >= window.innerHeight) continue;
            const hit = document.elementFromPoint(x, y);
            if (hit && hit.parentNode === b.parentNode) return b.parentNode.id;
        }
        return null;
    });
    drawn.target = await reachableBox();
    for (let i = 0; i < 8 && !drawn.target && (await page.$('#svg-pan-zoom-zoom-out')); ++i) {
        await page.click('#svg-pan-zoom-zoom-out');
        await page.waitForTimeout(100);
        drawn.target = await reachableBox();
    }
    check(label + ': every person of the file has a drawn box', drawn.boxes === persons,
        drawn.boxes + ' boxes for ' + persons + ' persons');
    const sizes = await Promise.all(drawn.pictures.map((href) => page.evaluate((h) => new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(img.naturalWidth);
        img.onerror = () => resolve(0);
        img.src = h;
    }), href)));
    check(label + ': the persons\' pictures load', sizes.every((w) => w > 0), JSON.stringify(drawn.pictures));
    if (/pictures/.test(file)) check(label + ': the persons\' pictures are drawn', drawn.pictures.length === 5, JSON.stringify(drawn.pictures));
    check(label + ': the chart has a box to click', drawn.target !== null);
    if (drawn.target) {
        const use = `[id="${drawn.target}"] > use[tabindex]`;
        const b = await page.locator(use).boundingBox();
        await page.click(use, { position: { x: b.width * 0.15, y: b.height * 0.85 } });
        const opened = await page.waitForFunction((t) => {
            const p = document.getElementById('tp-panel');
            return p && p.getAttribute('data-target') === t && p.querySelector('.tp-panel-title');
        }, drawn.target).then(() => true, () => false);
        check(label + ': clicking a box opens its info panel', opened, drawn.target);
    }
    check(label + ': no console error or failed request', problems.length === 0, problems.join('; '));
    await page.close();
}

async function main() {
    fs.rmSync(chartDir, { recursive: true, force: true });
    fs.mkdirSync(outDir, { recursive: true });
    let charts = [];
    try {
        charts = writeCharts();
    } catch (e) {
        check('the road writes the charts', false, String(e.stderr || e.message));
    }
    const trees = charts.filter((c) => c.file.startsWith('program:'));
    charts = charts.filter((c) => !c.file.startsWith('program:'));
    check('the road writes an SVG chart and an HTML page per file', charts.length === 2 * gedFiles.length,
        JSON.stringify(charts.map((c) => c.chart)));
    for (const tree of trees) {
        const chart = await runProgram(tree.chart);
        check(tree.file + ': the program with /D /L /P writes the chart', chart !== null, tree.chart);
        if (!chart) continue;
        // Auto Layout in the program places the boxes as the road's own run did.
        const own = charts.find((c) => 'program:' + c.file === tree.file && c.chart.endsWith('.html'));
        const places = boxPlaces(chart);
        check(tree.file + ': the program\'s layout draws every box where the road\'s did',
            own && places.length === tree.persons && JSON.stringify(places) === JSON.stringify(boxPlaces(own.chart)),
            places.slice(0, 3).join(', '));
        charts.push({ file: tree.file, persons: tree.persons, chart });
    }
    await inBrowser(outDir, check, async (context) => {
        // A script of a note that ran would count here.
        await context.addInitScript(() => { window.kvRan = () => { window.kvRuns = (window.kvRuns || 0) + 1; }; });
        for (const chart of charts) await checkChart(context, chart);
    });
    console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
    process.exit(failures ? 1 : 0);
}

main();
