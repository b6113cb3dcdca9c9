// The page as a class uses it: fingers on phones and tablets, a cut handed out as a link or a
// file, and a page that keeps working when the network drops. QUORLIN_SITE names the built folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {execFileSync} from 'node:child_process';

import {canvasView, cutText, decodePng, downloadsDone, dragThrough, fingerThrough, openQuorlin, serveFolder,
        sharedSite, shownText, strokePath, thenFrame, waitFor, waitStarted} from './page_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shared = sharedSite(here);
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// What the browser says when a listener cannot stop a gesture.
const gestureComplaint = /passive event listener|Ignored attempt to cancel/;

const strokeCount = async (page) => JSON.parse(await cutText(page)).strokes.length;

test('on a phone a sideways finger drag stays on the page, turns the solid, and a finger draws', async () => {
  const {page, consoleLines, pageErrors} = await openQuorlin(shared.browser, shared.site, phone, 'index.html?first');
  // History to go back to, as a class has after following a link.
  await page.goto(shared.site.url + 'index.html?second');
  await waitStarted(page);
  const address = page.url();
  const view = await canvasView(page);
  const density = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  assert.ok(Math.abs(density - 2) < 0.01, `the canvas is drawn at ${density} pixels per page pixel`);

  // Off the solid, near the left side, across the whole width and back.
  const y = view.top + view.height * 0.8;
  const before = await page.screenshot({type: 'png'});
  await fingerThrough(page, [{x: view.left + 5, y}, {x: view.left + view.width - 5, y}, {x: view.left + 20, y: y - 30}]);
  assert.equal(page.url(), address, 'the swipe left the page');
  assert.ok(!(await page.screenshot({type: 'png'})).equals(before), 'the drag did not turn the solid');
  await page.evaluate(() => { document.querySelector('#canvas').focus(); });
  await thenFrame(page, () => page.keyboard.press('0'));  // home view again

  // A finger draws as the mouse does: a line from corner 0 to corner 1.
  await fingerThrough(page, strokePath(await canvasView(page), 0, 1));
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 1, 10000), await cutText(page));
  assert.equal(page.url(), address);
  assert.deepEqual(consoleLines.filter((l) => gestureComplaint.test(l)), []);
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('at 390x844 the buttons lie inside the canvas, and a tap on recut and on reset acts once', async () => {
  const {page, consoleLines, pageErrors} = await openQuorlin(shared.browser, shared.site, phone);
  const view = await canvasView(page);
  const boxes = await page.evaluate(() => Module.buttonBoxes());
  for (const [name, box] of [['recut', boxes[0]], ['reset', boxes[1]], ['texture', boxes[2]]]) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= view.width && box.bottom <= view.height,
              `${name} is not inside the ${view.width}x${view.height} canvas: ${JSON.stringify(box)}`);
    assert.ok(box.right - box.left >= 60 && box.bottom - box.top >= 18, `${name} is too small for a finger`);
  }
  const tap = (box) => thenFrame(page, () => page.touchscreen.tap(view.left + (box.left + box.right) / 2,
                                                                    view.top + (box.top + box.bottom) / 2));
  // A line that stops inside a face waits; recut drops it.
  const [start, middle] = strokePath(view, 0, 1);
  await fingerThrough(page, [start, middle]);
  assert.ok(await waitFor(async () => /waits/.test(await shownText(page)), 10000), await shownText(page));
  assert.ok((await page.evaluate(() => Module.buttonBoxes()))[0].shown, 'recut is not offered');
  await tap(boxes[0]);
  assert.ok(await waitFor(async () => !/waits/.test(await shownText(page)), 10000), 'recut did not drop the line');
  // Two finished lines; reset clears them.
  await fingerThrough(page, strokePath(view, 0, 1));
  await fingerThrough(page, strokePath(view, 1, 2));
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 2, 10000), await cutText(page));
  await tap(boxes[1]);
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 0, 10000), 'reset did not clear the cut');
  // The texture button steps once per tap: four taps come back to the first picture.
  const picture = async () => page.screenshot({type: 'png', clip: {x: view.left + view.width / 2 - 20,
                                                                      y: view.top + view.height / 2 - 20, width: 40, height: 40}});
  const first = await picture();
  await tap(boxes[2]);
  assert.ok(!(await picture()).equals(first), 'the texture button did not act');
  for (let i = 0; i < 3; ++i) await tap(boxes[2]);
  assert.ok((await picture()).equals(first), 'a tap on the texture button acted more than once');
  assert.deepEqual(consoleLines.filter((l) => gestureComplaint.test(l)), []);
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('keys by character: ? shows the help, Ctrl+Z takes the last line back; messages name files once', async () => {
  const {page, consoleLines, pageErrors} = await openQuorlin(shared.browser, shared.site);
  // '?' as a German layout types it: Shift and the key right of 0 (code Minus, key code 219,
  // which is '[' on an American layout).
  const germanQuestionMark = () => page.evaluate(() => {
    for (const type of ['keydown', 'keyup'])
      window.dispatchEvent(new KeyboardEvent(type, {key: '?', code: 'Minus', keyCode: 219, shiftKey: true}));
  });
  await germanQuestionMark();
  assert.ok(await waitFor(async () => /Keys \(\? or F1 closes this\)/.test(await shownText(page)), 5000),
            'the help did not open for ?');
  await germanQuestionMark();
  assert.ok(await waitFor(async () => !/Keys/.test(await shownText(page)), 5000), 'the help did not close');
  const view = await canvasView(page);
  await dragThrough(page, strokePath(view, 0, 1));
  await dragThrough(page, strokePath(view, 1, 2));
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 2, 10000));
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 1, 5000), 'Ctrl+Z did not take the line back');
  await page.keyboard.press('s');
  assert.ok(await waitFor(() => consoleLines.some((l) => l.startsWith('wrote ')), 5000));
  const wrote = consoleLines.find((l) => l.startsWith('wrote '));
  assert.match(wrote, /^wrote \/quorlin-cut_\d{8}_\d{6}\.json$/);
  assert.ok(await waitFor(async () => /Wrote \/quorlin-cut_/.test(await shownText(page)), 5000), await shownText(page));
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('a link carries the cut: opened, it shows the same cut file; a file of the device opens, picked or dropped', async () => {
  const {page, pageErrors} = await openQuorlin(shared.browser, shared.site);
  const view = await canvasView(page);
  for (const [from, to] of [[0, 1], [1, 2], [2, 3]]) await dragThrough(page, strokePath(view, from, to));
  assert.ok(await waitFor(async () => (await strokeCount(page)) === 3, 10000));
  const saved = await cutText(page);
  await page.keyboard.press('l');
  assert.ok(await waitFor(() => page.url().includes('#cut='), 5000), 'l gave no link');
  const link = page.url();
  assert.ok(link.length <= 30000, `the link has ${link.length} characters`);
  assert.equal(await page.$eval('#share-link', (f) => f.value), link);

  const opened = await openQuorlin(shared.browser, {url: ''}, undefined, link);
  assert.ok(await waitFor(async () => (await cutText(opened.page)) === saved, 20000),
            'the link gave another cut:\n' + (await cutText(opened.page)) + '\ninstead of\n' + saved);
  // The cut is developed as it would be drawn.
  assert.ok(await waitFor(() => opened.consoleLines.some((l) => l.includes('offset')), 20000));
  assert.deepEqual(opened.pageErrors, []);
  await opened.page.close();

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlin-cut-'));
  const file = path.join(folder, 'three-lines.json');
  fs.writeFileSync(file, saved);
  const fresh = await openQuorlin(shared.browser, shared.site);
  const picker = await fresh.page.$('#open-file');
  await picker.uploadFile(file);
  assert.ok(await waitFor(async () => (await cutText(fresh.page)) === saved, 20000), 'the file picker did not open the cut');
  assert.ok(await waitFor(async () => /Opened three-lines\.json/.test(await shownText(fresh.page)), 5000));
  assert.deepEqual(fresh.pageErrors, []);
  await fresh.page.close();
  // Dropped on the page, the file opens as well.
  const dropped = await openQuorlin(shared.browser, shared.site);
  await dropped.page.evaluate((text) => {
    const files = new DataTransfer();
    files.items.add(new File([text], 'dropped.json', {type: 'application/json'}));
    document.getElementById('canvas').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
  }, saved);
  assert.ok(await waitFor(async () => (await cutText(dropped.page)) === saved, 20000), 'a dropped file did not open');
  assert.deepEqual(dropped.pageErrors, []);
  await dropped.page.close();
  fs.rmSync(folder, {recursive: true, force: true});
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('e prints from the page: the net and the tiling sheet as SVG, the net four faces at the stated scale', async () => {
  const {page, consoleLines, pageErrors, downloads, finished} = await openQuorlin(shared.browser, shared.site);
  await page.keyboard.press('g');
  assert.ok(await waitFor(() => consoleLines.some((l) => l.includes('offset')), 20000), 'the gallery cut did not develop');
  await page.keyboard.press('e');
  const [netName, tilingName] = await downloadsDone(page, finished, 2);
  assert.match(netName, /^quorlin-net_\d{8}_\d{6}\.svg$/);
  assert.match(tilingName, /^quorlin-tiling_\d{8}_\d{6}\.svg$/);
  const net = path.join(downloads, netName);
  const edgeMm = Number(/One face edge: ([\d.]+) mm \(real size/.exec(fs.readFileSync(net, 'utf8'))[1]);
  // Rendered by librsvg at 100 dots per inch: the piece (picture, grey, lines on it; not the
  // white paper, not the straw glue tabs) above the legend covers four faces of that edge.
  const dpi = 100, pxPerMm = dpi / 25.4;
  const rows = decodePng(execFileSync('rsvg-convert', ['-d', String(dpi), '-p', String(dpi), '-b', 'white', net]));
  let piece = 0;
  for (const row of rows.slice(0, rows.length - Math.round(30 * pxPerMm))) {
    for (const [r, g, b] of row) {
      const white = r > 245 && g > 245 && b > 245;
      const tab = Math.abs(r - 245) <= 6 && Math.abs(g - 237) <= 6 && Math.abs(b - 204) <= 8;  // straw
      if (!white && !tab) piece += 1;
    }
  }
  const faces = Math.sqrt(3) * edgeMm * edgeMm;
  const ratio = piece / (pxPerMm * pxPerMm) / faces;
  assert.ok(Math.abs(ratio - 1) < 0.04, `the net covers ${ratio} of four faces of ${edgeMm} mm`);
  const tiling = decodePng(execFileSync('rsvg-convert', ['-d', '30', '-p', '30', '-b', 'white',
                                                         path.join(downloads, tilingName)]));
  assert.ok(tiling.length > 300, 'the tiling sheet does not render');
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('once opened, the page starts again with the network gone', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlin-site-'));
  fs.cpSync(shared.folder, folder, {recursive: true});
  const own = await serveFolder(folder);
  const {page, pageErrors} = await openQuorlin(shared.browser, own);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await waitFor(() => page.evaluate(() => navigator.serviceWorker.controller !== null), 20000),
            'no service worker keeps the page');
  own.close();
  fs.rmSync(folder, {recursive: true, force: true});
  await page.reload();
  await waitStarted(page);
  await page.keyboard.press('g');
  assert.ok(await waitFor(async () => (await strokeCount(page)) > 0, 20000), 'the gallery did not load offline');
  assert.deepEqual(pageErrors, []);
  await page.close();
});
