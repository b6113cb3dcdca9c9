// Figures for the page in headless Chromium (software WebGL), 1280 x 800: start-up to the first
// frame; frames per second and WebGL calls per frame idle, with copies in flight and with every
// copy landed (with the status line showing, as just after 'h'; the idle rate with it too);
// frames while held on the landing (none are drawn); the download size.
// Prints figures; judges nothing. Usage: node web/bench_page.mjs [site-folder]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

import {canvasView, dragThrough, launchBrowser, openQuorlin, serveFolder, sleep, strokePath, waitFor} from
  './tests/page_harness.mjs';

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

// Every call on the page's WebGL context is counted (methods wrapped on the context itself).
async function countGlCalls(page) {
  await page.evaluate(() => {
    const gl = Module.ctx;
    window.glCalls = 0;
    for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(gl))) {
      const d = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(gl), name);
      if (typeof d.value !== 'function') continue;
      const f = d.value;
      gl[name] = function (...args) { window.glCalls++; return f.apply(this, args); };
    }
  });
}

// Frames per second and WebGL calls per frame over `seconds`.
async function frameRate(page, seconds) {
  const read = () => page.evaluate(() => [Module.pageText.frames, window.glCalls]);
  const [f0, c0] = await read();
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const [f1, c1] = await read();
  const frames = f1 - f0;
  return {fps: frames / ((Date.now() - t0) / 1000), calls: frames > 0 ? (c1 - c0) / frames : 0};
}

const show = ({fps, calls}) => `${fps.toFixed(1)} fps, ${calls.toFixed(0)} calls a frame`;

const browser = await launchBrowser();
const site = await serveFolder(siteFolder);
const runs = 3;
for (let run = 0; run < runs; ++run) {
  const {page} = await openQuorlin(browser, site, {width: 1280, height: 800});
  await waitFor(() => page.evaluate(() => Module.pageText.frames > 0), 30000);
  const start = await page.evaluate(() => Module.pageText.firstFrameAt);
  await countGlCalls(page);
  const idle = await frameRate(page, 5);
  // The same with the status line showing (h said what it does), as it shows for the landed
  // frames measured below: the page draws its text over the canvas in every frame.
  await page.keyboard.press('h');
  await sleep(200);
  const idleSaying = await frameRate(page, 1.5);
  await page.keyboard.press('h');
  await sleep(4500);
  const view = await canvasView(page);
  for (const [from, to] of [[0, 1], [1, 2], [2, 3]]) await dragThrough(page, strokePath(view, from, to));
  // Held: once every copy has landed, and the status line has gone, the page draws nothing.
  await page.keyboard.press('h');
  const frames = () => page.evaluate(() => Module.pageText.frames);
  let still = false;
  for (let waited = 0; waited < 120 && !still; ++waited) {
    const before = await frames();
    await sleep(1000);
    still = (await frames()) === before;
  }
  const held = await frameRate(page, 2);
  // Let go: every copy stays landed for about two seconds, then they leave one after another
  // while the landed ones are kept.
  await page.keyboard.press('h');
  const landed = await frameRate(page, 1.5);
  await sleep(3000);
  const flight = await frameRate(page, 5);
  console.log(`run ${run + 1}: first frame ${start.toFixed(0)} ms after navigation; idle ${show(idle)}; ` +
              `idle with the status line ${show(idleSaying)}; ` +
              `${still ? 'held on the landing' : 'NOT still when held'} ${held.fps.toFixed(1)} fps; ` +
              `all copies landed ${show(landed)}; copies in flight ${show(flight)}`);
  await page.close();
}
await browser.close();
site.close();
