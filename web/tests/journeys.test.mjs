// Browser journeys: the built page in Debian's Chromium (headless, software WebGL), driven
// with the mouse and keys as a person would. QUORLIN_SITE names the built folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {backgroundShare, canvasView, downloadsDone, dragThrough, frameAfter, framesDrawn, offeredDownloads,
        openQuorlin, pixelsIn, project, serveFolder, sharedSite, strokePath, thenFrame, waitFor} from './page_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shared = sharedSite(here);

// Share of the box's pixels that are not the clear colour, the box centred on a page point.
async function drawnShare(page, centre, half) {
  const rows = await pixelsIn(page, {x: centre.x - half, y: centre.y - half, width: 2 * half, height: 2 * half});
  return 1 - backgroundShare(rows);
}

test('the page starts: title, the one line, the solid and its buttons drawn; w downloads the picture', async () => {
  const {page, pageErrors, downloads, finished} = await openQuorlin(shared.browser, shared.site);
  assert.equal(await page.title(), 'Quorlin');
  const header = await page.$eval('header', (h) => h.textContent);
  assert.match(header, /Draw cut lines on the solid/);
  for (const key of ['Esc', 'r', 'n', 'd']) assert.match(header, new RegExp(`\\b${key}\\b`));
  const view = await canvasView(page);
  const stage = await page.$eval('#stage', (s) => ({width: s.clientWidth, height: s.clientHeight}));
  assert.deepEqual({width: view.width, height: view.height}, stage, 'the canvas does not fill its area');
  const centre = project(view, [0, 0, 0]);
  assert.ok(await waitFor(async () => (await drawnShare(page, centre, 30)) > 0.9, 15000),
            'the solid is not drawn at the centre');
  // The texture button (the only one enabled at the start) above the solid.
  const button = project(view, [-0.1, 1.9, 0]);
  assert.ok((await drawnShare(page, button, 10)) > 0.9, 'the texture button is not drawn');
  // Nothing is downloaded but what the program writes: the window picture for w.
  await page.keyboard.press('w');
  const [name] = await downloadsDone(page, finished, 1);
  assert.match(name, /^quorlin-window_\d{8}_\d{6}\.png$/);
  // The next frame offers nothing more.
  await thenFrame(page, () => page.keyboard.press('r'));
  assert.deepEqual(await offeredDownloads(page), [name]);
  assert.deepEqual(fs.readdirSync(downloads), [name]);
  const picture = fs.readFileSync(path.join(downloads, name));
  assert.equal(picture.subarray(1, 4).toString('latin1'), 'PNG');
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('after a resize, a three-stroke cut drawn with the mouse develops and tiles; d downloads', async () => {
  const {page, consoleLines, pageErrors, downloads, finished} = await openQuorlin(shared.browser, shared.site);
  // The canvas follows the window, and picking follows the canvas.
  const before = await framesDrawn(page);
  await page.setViewport({width: 760, height: 600});
  const resized = await waitFor(async () => (await canvasView(page)).width < 800, 10000);
  assert.ok(resized, 'the canvas did not follow the window');
  await frameAfter(page, before);
  const view = await canvasView(page);

  for (const [from, to] of [[0, 1], [1, 2], [2, 3]]) await dragThrough(page, strokePath(view, from, to));
  const reported = await waitFor(() => consoleLines.some((l) => l.includes('offset')), 20000);
  assert.ok(reported, 'no development report on the console:\n' + consoleLines.join('\n'));
  for (const word of ['SplitByFace', 'sorted midpoint', 'splitedges', 'linkage', 'offset'])
    assert.ok(consoleLines.some((l) => l.includes(word)), `the report has no "${word}" line`);
  assert.equal(consoleLines.filter((l) => l.includes('SplitByFace')).length, 3);

  // All copies land behind the solid, and the lattice's middle is covered without a gap.
  const middle = project(view, [0, 0, 0]);
  const tiled = await waitFor(async () => (await drawnShare(page, middle, 40)) === 1, 90000, 300);
  assert.ok(tiled, 'the landed copies leave a gap in the middle of the lattice');

  // Files the program writes arrive as downloads: the dump, and the saved cut.
  const downloaded = async (count, pattern) => {
    const name = (await downloadsDone(page, finished, count))[count - 1];
    assert.match(name, pattern);
    return fs.readFileSync(path.join(downloads, name), 'utf8');
  };
  await page.keyboard.press('s');
  const cut = JSON.parse(await downloaded(1, /^quorlin-cut_\d{8}_\d{6}\.json$/));
  assert.equal(cut.format, 'quorlin-cut');
  assert.equal(cut.strokes.length, 3);
  await page.keyboard.press('n');
  await page.keyboard.press('d');
  const lines = (await downloaded(2, /^delauneydbg\d{3}_\d{8}_\d{6}\.txt$/)).trim().split('\n');
  assert.equal(Number(lines[0]), lines.length - 1, 'the count does not match the points');
  assert.ok(lines.length > 3);
  for (const line of lines.slice(1)) assert.match(line, /^-?\d+\.\d{40}\t-?\d+\.\d{40}$/);
  assert.deepEqual(pageErrors, []);
  await page.close();
});

test('a broken picture and a missing one leave those pictures empty; the page runs', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlin-site-'));
  fs.cpSync(shared.folder, folder, {recursive: true});
  fs.writeFileSync(path.join(folder, 'tex1.png'), Buffer.concat([
    fs.readFileSync(path.join(shared.folder, 'tex1.png')).subarray(0, 60), Buffer.from('broken')]));
  fs.rmSync(path.join(folder, 'texturebutton.png'));
  const broken = await serveFolder(folder);
  try {
    const {page, consoleLines, pageErrors} = await openQuorlin(shared.browser, broken);
    assert.ok(consoleLines.some((l) => l.includes('tex1.png is left empty')), consoleLines.join('\n'));
    assert.ok(consoleLines.some((l) => l.includes('texturebutton.png is left empty')), consoleLines.join('\n'));
    const view = await canvasView(page);
    const centre = project(view, [0, 0, 0]);
    // The faces are still drawn, in their colour without a picture.
    assert.ok(await waitFor(async () => (await drawnShare(page, centre, 30)) > 0.9, 15000),
              'the solid is not drawn');
    // And the program still answers: the first cut of the gallery ('g') is developed.
    await page.keyboard.press('g');
    assert.ok(await waitFor(() => consoleLines.some((l) => l.includes('offset')), 20000),
              'no development report after g:\n' + consoleLines.join('\n'));
    assert.deepEqual(pageErrors, []);
    await page.close();
  } finally {
    broken.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
