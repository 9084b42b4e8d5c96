// Names of a small royal family taken the user's way to an HTML chart
// (make_notes_chart: the GEDCOM browser's export, the tree file, the chart
// run), then read in Chromium: the information panel's title, the family's
// title and the relatives lists name each person as its box does, with a
// word the box broke over two lines (its wrap hyphen at the end of the
// first) whole again, a name's own hyphen kept, a ruler's number whole, and
// the box's other lines joined with a blank.
//
// Usage: node names-test.js <make_notes_chart> <program data folder> <output folder>
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const { inBrowser, openPage } = require('./chart-test.js');

const [generator, dataDir, outDir] = process.argv.slice(2);

let failures = 0;
function check(name, ok, detail) {
    console.log((ok ? 'ok     ' : 'FAILED ') + name + (ok || detail === undefined ? '' : ': ' + detail));
    if (!ok) failures++;
}

// In the boxes the export sets up (small text, 15 characters a line) the
// wife's surname is broken inside its second part, the daughter-in-law's
// right after one of its own hyphens.
const GEDCOM = [
    '0 HEAD', '1 CHAR UTF-8', '1 GEDC', '2 VERS 5.5.1',
    '0 @I1@ INDI', '1 NAME Louis XVI /DE BOURBON/', '1 SEX M',
    '1 BIRT', '2 DATE 23 AUG 1754', '1 DEAT', '2 DATE 21 JAN 1793', '1 FAMS @F1@',
    '0 @I2@ INDI', '1 NAME Marie Antoinette /DE HASBOURG-LORRAINE/', '1 SEX F',
    '1 BIRT', '2 DATE 2 NOV 1755', '1 DEAT', '2 DATE 16 OCT 1793', '1 FAMS @F1@',
    '0 @I3@ INDI', '1 NAME Louis Charles /DE BOURBON/', '1 SEX M', '1 BIRT', '2 DATE 1785',
    '1 FAMC @F1@', '1 FAMS @F2@',
    '0 @I4@ INDI', '1 NAME Jeanne /SACHSEN-COBURG-GOTHA/', '1 SEX F', '1 BIRT', '2 DATE 1786', '1 FAMS @F2@',
    '0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', '1 CHIL @I3@',
    '0 @F2@ FAM', '1 HUSB @I3@', '1 WIFE @I4@',
    '0 TRLR', ''
].join('\n');

const NAMES = {
    I1: 'Louis XVI DE BOURBON (1754\u20131793)',
    I2: 'Marie A. DE HASBOURG-LORRAINE (1755\u20131793)',
    I3: 'Louis C. DE BOURBON (1785\u2013)',
    I4: 'Jeanne SACHSEN-COBURG-GOTHA (1786\u2013)'
};

const box = (key) => `#PN-${key} > use[tabindex]`;
const panelTitle = (page) => page.textContent('#tp-panel .tp-panel-title');

// Opens the panel of a person or family (a second click on the same one
// would close it).
async function open(page, selector, target) {
    if (await page.$('#tp-panel')) {
        await page.keyboard.press('Escape');
        await page.waitForSelector('#tp-panel', { state: 'detached' });
    }
    const b = await page.locator(selector).boundingBox();
    await page.click(selector, { position: { x: b.width * 0.15, y: b.height * 0.85 } });
    await page.waitForFunction((t) => {
        const p = document.getElementById('tp-panel');
        return p && p.getAttribute('data-target') === t;
    }, target);
}

// The relatives lists of the open panel: { Parents: [..], Spouses: [..], ... }
// by the links' texts.
const relatives = (page) => page.$$eval('#tp-panel .tp-relatives a[data-key]', (as) => {
    const out = {};
    for (const a of as) (out[a.getAttribute('data-key')] = out[a.getAttribute('data-key')] || []).push(a.textContent);
    return out;
});

async function main() {
    if (!fs.existsSync('/usr/bin/chromium')) {
        console.log('SKIP: /usr/bin/chromium is not installed');
        process.exit(77);
    }
    fs.rmSync(outDir, { recursive: true, force: true });
    fs.mkdirSync(outDir, { recursive: true });
    const gedFile = path.join(outDir, 'royals.ged');
    fs.writeFileSync(gedFile, GEDCOM);
    let chart = '';
    try {
        chart = childProcess.execFileSync(generator, [dataDir, gedFile, path.join(outDir, 'chart')],
            { encoding: 'utf8', timeout: 120000, killSignal: 'SIGKILL' }).trim();
    } catch (e) {
        check('the chart is written', false, String(e.stderr || '') || e.message);
    }
    if (!chart) process.exit(1);

    await inBrowser(outDir, check, async (context) => {
        const problems = [];
        const page = await openPage(context, 'file://' + chart, problems);
        // The chart draws what the panels must join again.
        const lines = await page.evaluate(() => {
            const out = {};
            for (const k of ['I1', 'I2', 'I4']) {
                out[k] = Array.from(document.querySelectorAll('#PN-' + k + ' > text'), (t) => t.textContent.trim());
            }
            return out;
        });
        check('the boxes break the long surnames with the wrap hyphen and the other lines at blanks',
            lines.I2.some((l) => /[A-Z]\u2010$/.test(l)) && lines.I4.some((l) => /-\u2010$/.test(l)) &&
            lines.I1.length > 1 && lines.I1.every((l) => !l.endsWith('\u2010')), JSON.stringify(lines));

        for (const key of ['I1', 'I2', 'I4']) {
            await open(page, box(key), 'PN-' + key);
            check(key + ': the panel\'s title is the name the box shows, whole',
                (await panelTitle(page)) === NAMES[key], await panelTitle(page));
        }
        await open(page, box('I3'), 'PN-I3');
        const rel = await relatives(page);
        check('the relatives lists name the parents and the spouse whole',
            JSON.stringify(rel) === JSON.stringify({ I1: [NAMES.I1], I2: [NAMES.I2], I4: [NAMES.I4] }), JSON.stringify(rel));
        await open(page, box('I1'), 'PN-I1');
        check('the husband\'s relatives lists name his wife and son whole',
            JSON.stringify(await relatives(page)) === JSON.stringify({ I2: [NAMES.I2], I3: [NAMES.I3] }),
            JSON.stringify(await relatives(page)));
        await open(page, '#FN-F1', 'FN-F1');
        check('the family\'s title names both parents whole',
            (await panelTitle(page)) === 'Family of ' + NAMES.I1 + ' and ' + NAMES.I2, await panelTitle(page));
        check('no console error or failed request', problems.length === 0, problems.join('; '));
        await page.close();
    });
    console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
    process.exit(failures ? 1 : 0);
}

main();
