// What the browser journeys share: a static server for the built page, Debian's Chromium
// driven by puppeteer-core, the camera's geometry to aim the mouse, and the page's pixels.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.QUORLIN_CHROMIUM || '/usr/bin/chromium';

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.txt': 'text/plain', '.json': 'application/json',
};

// Serves one folder on the loopback address; the page is plain static files.
export async function serveFolder(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`,
          close: () => { server.close(); server.closeAllConnections(); }};
}

// One browser and one server of the built site (QUORLIN_SITE, else build-web/site) for the
// tests of a file; their fields are set once its tests start.
export function sharedSite(here) {
  const shared = {folder: process.env.QUORLIN_SITE || path.join(here, '../../build-web/site')};
  before(async () => {
    assert.ok(fs.existsSync(path.join(shared.folder, 'index.html')), `no built page in ${shared.folder}`);
    shared.browser = await launchBrowser();
    shared.site = await serveFolder(shared.folder);
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.site) shared.site.close();
  });
  return shared;
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    // Root in a container has no sandbox; SwiftShader gives WebGL without a GPU.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-dev-shm-usage'],
  });
}

// A page of the served site with its console collected, started and showing frames. A
// viewport with hasTouch is a touch screen; `address` is what follows the site's folder.
// Downloads land in the folder `downloads`; `finished` names each one the browser has finished.
export async function openQuorlin(browser, site, viewport = {width: 900, height: 700}, address = 'index.html') {
  const page = await browser.newPage();
  const consoleLines = [];
  const pageErrors = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewport(viewport);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'quorlin-downloads-'));
  const session = await page.createCDPSession();
  const finished = [];
  const names = new Map();
  session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') finished.push(names.get(event.guid));
  });
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
  await page.goto(site.url + address);
  await waitStarted(page);
  return {page, consoleLines, pageErrors, downloads, finished};
}

export async function waitStarted(page) {
  await page.waitForFunction(() => document.getElementById('status').textContent === '' && window.Module &&
                             typeof Module.cutText === 'function', {timeout: 60000});
}

// The cut as the s key saves it.
export const cutText = (page) => page.evaluate(() => Module.cutText());

// The text the program shows over the canvas (status line, help).
export const shownText = (page) => page.$eval('#text', (t) => t.textContent);

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Frames the page has drawn so far.
export const framesDrawn = (page) => page.evaluate(() => Module.pageText.frames);

// Waits for a frame drawn after the first `before` (every input asks the program for one).
export async function frameAfter(page, before) {
  await page.waitForFunction((n) => Module.pageText.frames > n, {polling: 'raf', timeout: 10000}, before);
}

// Does `action` (input) and waits for the frame that shows it.
export async function thenFrame(page, action) {
  const before = await framesDrawn(page);
  await action();
  await frameAfter(page, before);
}

// The names of the files the page has offered as downloads, in order.
export const offeredDownloads = (page) => page.evaluate(() => Module.downloadsOffered.slice());

// Waits until the page has offered `count` downloads and the browser has finished each one;
// their names, in the order offered.
export async function downloadsDone(page, finished, count) {
  await page.waitForFunction((n) => Module.downloadsOffered.length >= n, {timeout: 20000}, count);
  const offered = await offeredDownloads(page);
  assert.ok(await waitFor(() => offered.every((name) => finished.includes(name)), 20000),
            `downloads offered ${offered.join(', ')}, finished ${finished.join(', ')}`);
  return offered;
}

export async function waitFor(condition, timeoutMs, stepMs = 200) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await condition()) return true;
    if (Date.now() > end) return false;
    await sleep(stepMs);
  }
}

// The camera: eye at (0, 0, 12) looking at the origin, 20 degree vertical field of view.
const kEyeDistance = 12;
const kHalfField = (10 * Math.PI) / 180;
const kSolid = [[1, 1, 1], [-1, 1, -1], [-1, -1, 1], [1, -1, -1]];
const kFaces = [[0, 1, 2], [2, 1, 3], [3, 1, 0], [3, 0, 2]];

// Canvas placement in the page and its size: mouse positions are page pixels.
export async function canvasView(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, width: c.clientWidth, height: c.clientHeight};
  });
}

export function project(view, [x, y, z]) {
  const k = (kEyeDistance * Math.tan(kHalfField)) / (0.5 * view.height);
  const toPlane = kEyeDistance / (kEyeDistance - z);
  return {x: view.left + 0.5 * view.width + (x * toPlane) / k,
          y: view.top + 0.5 * view.height - (y * toPlane) / k};
}

const sub = (a, b) => a.map((v, i) => v - b[i]);
const dot = (a, b) => a.reduce((s, v, i) => s + v * b[i], 0);
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const lerp = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

function faceTowardEye(face) {
  const [p0, p1, p2] = kFaces[face].map((k) => kSolid[k]);
  let normal = cross(sub(p1, p0), sub(p2, p0));
  const centroid = [0, 1, 2].map((i) => (p0[i] + p1[i] + p2[i]) / 3);
  if (dot(normal, centroid) < 0) normal = normal.map((v) => -v);
  return dot(normal, sub([0, 0, kEyeDistance], p0)) > 0;
}

// Window path of a stroke from vertex `from` to vertex `to` across a face turned to the eye
// (the solid unturned): next to `from`, inside the face, next to `to`.
export function strokePath(view, from, to, depth = 0.2) {
  const face = kFaces.findIndex((f) => f.includes(from) && f.includes(to) && faceTowardEye(kFaces.indexOf(f)));
  if (face < 0) throw new Error(`no face toward the eye holds vertices ${from} and ${to}`);
  const w = kFaces[face].map((k) => (k === from || k === to ? 0.5 * (1 - depth) : depth));
  const middle = [0, 1, 2].map((i) => kFaces[face].reduce((s, k, c) => s + w[c] * kSolid[k][i], 0));
  const near = (v) => {
    const way = sub(middle, kSolid[v]);
    return lerp(kSolid[v], middle, (0.06 * 2 * Math.SQRT2) / Math.sqrt(dot(way, way)));
  };
  return [near(from), middle, near(to)].map((p) => project(view, p));
}

// A drag through the points in small steps as a hand moves, each step shown in a frame before
// the next, as is the release: `pointer` has move(x, y) and end(). Steps fall on whole page
// pixels, and one that would not move the pointer is left out (the page passes on no motion).
async function stepThrough(page, pointer, points, stepsBetween) {
  let last = {x: Math.round(points[0].x), y: Math.round(points[0].y)};
  for (let i = 1; i < points.length; ++i) {
    for (let s = 1; s <= stepsBetween; ++s) {
      const t = s / stepsBetween;
      const next = {x: Math.round(points[i - 1].x + (points[i].x - points[i - 1].x) * t),
                    y: Math.round(points[i - 1].y + (points[i].y - points[i - 1].y) * t)};
      if (next.x === last.x && next.y === last.y) continue;
      await thenFrame(page, () => pointer.move(next.x, next.y));
      last = next;
    }
  }
  await thenFrame(page, () => pointer.end());
}

// A left-button drag through the points.
export async function dragThrough(page, points, stepsBetween = 12) {
  await page.mouse.move(Math.round(points[0].x), Math.round(points[0].y));
  await thenFrame(page, () => page.mouse.down());
  await stepThrough(page, {move: (x, y) => page.mouse.move(x, y), end: () => page.mouse.up()}, points, stepsBetween);
}

// A one-finger drag through the points.
export async function fingerThrough(page, points, stepsBetween = 12) {
  let touch = null;
  await thenFrame(page, async () => { touch = await page.touchscreen.touchStart(Math.round(points[0].x), Math.round(points[0].y)); });
  await stepThrough(page, {move: (x, y) => touch.move(x, y), end: () => touch.end()}, points, stepsBetween);
}

// The page's pixels in a box (page coordinates) as rows of [r, g, b].
export async function pixelsIn(page, box) {
  const png = await page.screenshot({type: 'png', clip: box});
  return decodePng(Buffer.from(png));
}

// Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
export function decodePng(data) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG layout');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (v + p) & 0xff;
    }
  }
  const rows = [];
  for (let y = 0; y < height; ++y) {
    const row = [];
    for (let x = 0; x < width; ++x) {
      const i = y * stride + x * channels;
      row.push([out[i], out[i + 1], out[i + 2]]);
    }
    rows.push(row);
  }
  return rows;
}

// The clear colour, 0.9 grey.
export const isBackground = ([r, g, b]) => Math.abs(r - 230) <= 2 && Math.abs(g - 230) <= 2 && Math.abs(b - 230) <= 2;

export function backgroundShare(rows) {
  let n = 0, total = 0;
  for (const row of rows) for (const p of row) { total += 1; if (isBackground(p)) n += 1; }
  return total ? n / total : 1;
}
