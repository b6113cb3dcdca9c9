// Figures for the page in headless Chromium (software WebGL): start-up to the first frame,
// frames per second idle and with every copy landed (held with 'h'), and the download size.
// Prints figures; judges nothing. Usage: node web/bench_page.mjs [site-folder]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

import {backgroundShare, canvasView, dragThrough, launchBrowser, openQuorlin, pixelsIn, project,
        serveFolder, sleep, strokePath, waitFor} from './tests/page_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const siteFolder = process.argv[2] || path.join(here, '../build-web/site');

let raw = 0, gzipped = 0;
const files = fs.readdirSync(siteFolder, {recursive: true})
  .filter((name) => fs.statSync(path.join(siteFolder, name)).isFile()).sort();
for (const name of files) {
  const data = fs.readFileSync(path.join(siteFolder, name));
  raw += data.length;
  gzipped += zlib.gzipSync(data, {level: 9}).length;
  console.log(`file ${name}: ${data.length} bytes, ${zlib.gzipSync(data, {level: 9}).length} gzipped`);
}
console.log(`download: ${raw} bytes, ${gzipped} bytes gzipped`);

async function framesPerSecond(page, seconds) {
  const f0 = await page.evaluate(() => Module.pageText.frames);
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await page.evaluate(() => Module.pageText.frames);
  return (f1 - f0) / ((Date.now() - t0) / 1000);
}

const browser = await launchBrowser();
const site = await serveFolder(siteFolder);
const runs = 3;
for (let run = 0; run < runs; ++run) {
  const {page} = await openQuorlin(browser, site, {width: 900, height: 700});
  await waitFor(() => page.evaluate(() => Module.pageText.frames > 0), 30000);
  const start = await page.evaluate(() => Module.pageText.firstFrameAt);
  const idle = await framesPerSecond(page, 5);
  const view = await canvasView(page);
  for (const [from, to] of [[0, 1], [1, 2], [2, 3]]) await dragThrough(page, strokePath(view, from, to));
  await page.keyboard.press('h');
  const middle = project(view, [0, 0, 0]);
  const box = {x: middle.x - 40, y: middle.y - 40, width: 80, height: 80};
  const landed = await waitFor(async () => backgroundShare(await pixelsIn(page, box)) === 0, 120000, 500);
  await sleep(1500);
  const spread = await framesPerSecond(page, 5);
  console.log(`run ${run + 1}: first frame ${start.toFixed(0)} ms after navigation, idle ${idle.toFixed(1)} fps, ` +
              `${landed ? 'all copies landed' : 'copies NOT all landed'} ${spread.toFixed(1)} fps`);
  await page.close();
}
await browser.close();
site.close();
