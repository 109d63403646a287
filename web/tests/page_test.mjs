// The web page in headless Chromium: KALMOTH draws and saves, the page is
// reloaded and the picture loaded again, and each time the canvas holds
// exactly the headless front end's end snapshot of the same keys; RONDELY
// types a line and saves it, and after a reload the text is still there.
//
//   node page_test.mjs WEB_DIR KALMOTH RONDELY SCRATCH
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [webDir, kalmoth, rondely, scratch] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
}

// The same keys for the page (puppeteer's key names) and the key script.
const kDraw = [['Space', '<Space>'], ['d', 'd'], ['6', '6'], ['6', '6'], ['2', '2'], ['3', '3'], ['s', 's'],
               ['P', 'P'], ['I', 'I'], ['C', 'C'], ['Enter', '<Enter>']];
const kLoad = [['Space', '<Space>'], ['l', 'l'], ['Enter', '<Enter>']];

// A snapshot PNG (8-bit colour map or less) as RGB, from its own palette and pixel file.
function snapshotRgb(dir, name) {
  const png = fs.readFileSync(path.join(dir, name + '.png'));
  let at = 8, palette = null;
  while (at < png.length) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'PLTE') palette = png.subarray(at + 8, at + 8 + length);
    at += 12 + length;
  }
  const pgm = fs.readFileSync(path.join(dir, name + '.pgm'));
  const fields = pgm.toString('latin1', 0, 40).split(/\s+/);
  const header = pgm.indexOf('\n', pgm.indexOf('\n', pgm.indexOf('\n') + 1) + 1) + 1;
  const width = Number(fields[1]), height = Number(fields[2]);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) palette.copy(rgb, i * 3, pgm[header + i] * 3, pgm[header + i] * 3 + 3);
  return { width, height, rgb };
}

function headless(exe, dir, keys, snap) {
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'keys.txt'), keys.map((k) => k[1]).join(' ') + '\n');
  execFileSync(exe, ['--keys=keys.txt', '--snap-dir=' + snap], { cwd: dir, env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  return snapshotRgb(path.join(dir, snap), 'end');
}

// The canvas's RGB, brought from the page as base64, which crosses in a
// quarter of the time an array of numbers takes.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bytes = '';
    for (let i = 0; i < rgba.length; i += 4) bytes += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(bytes);
  });
  return Buffer.from(base64, 'base64');
}

function differences(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}

// Whether the canvas holds what it held at the last look (never at the first
// look): compared in the page, so that only the answer crosses to the test,
// not the canvas's pixels.
async function canvasUnchanged(page, first) {
  return page.evaluate((firstLook) => {
    const c = document.getElementById('screen');
    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const last = firstLook ? null : window.canvasAtLastLook;
    window.canvasAtLastLook = now;
    return Boolean(last) && last.length === now.length && now.every((v, i) => v === last[i]);
  }, first);
}

// Waits until the canvas has not changed for a while: the program is waiting for a key.
async function settle(page) {
  for (let tries = 0; tries < 100; ++tries) {
    await new Promise((r) => setTimeout(r, 150));
    if (await canvasUnchanged(page, tries === 0)) return;
  }
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.programStarted === true, { timeout: 20000 });
  await settle(page);
}

async function type(page, keys) {
  for (const [key] of keys) {
    await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 30));
  }
  await settle(page);
}

// A static server for the folder, on a free port of 127.0.0.1.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '0', '-d', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    const found = (data) => {
      const m = /port (\d+)/.exec(data.toString());
      if (m) resolve({ server, port: Number(m[1]) });
    };
    server.stdout.on('data', found);
    server.stderr.on('data', () => {});
    server.on('error', reject);
  });
}

const { server, port } = await serve(webDir);
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--user-data-dir=' + path.join(scratch, 'profile')];
if (process.getuid?.() === 0) args.push('--no-sandbox');
// The browser found on PATH (or named by CHROMIUM), as a user's may be installed anywhere.
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
  .toString().trim();
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => failures.push('page error: ' + e.message));
  const base = 'http://127.0.0.1:' + port + '/index.html';

  // KALMOTH: draw and save, then reload and load the picture.
  const started = Date.now();
  await page.goto(base + '?program=kalmoth');
  await page.waitForFunction(() => window.programStarted === true, { timeout: 20000 });
  console.log('first frame after ' + (Date.now() - started) + ' ms');
  await settle(page);
  await type(page, kDraw);
  const drawn = headless(kalmoth, path.join(scratch, 'paint'), kDraw, 'draw');
  check(differences(await canvasRgb(page), drawn.rgb) === 0, 'KALMOTH: the canvas after drawing and saving is the headless snapshot');
  const saved = await page.evaluate(() => Array.from(config.FS.readFile('/work/PIC.EGA')));
  check(Buffer.from(saved).equals(fs.readFileSync(path.join(scratch, 'paint', 'PIC.EGA'))), 'KALMOTH: the saved picture is the headless run\'s, byte for byte');

  await open(page, base + '?program=kalmoth');
  check(await page.evaluate(() => config.FS.readdir('/work').includes('PIC.EGA')), 'KALMOTH: the picture is still there after a reload');
  await type(page, kLoad);
  const loaded = headless(kalmoth, path.join(scratch, 'paint'), kLoad, 'load');
  check(differences(await canvasRgb(page), loaded.rgb) === 0, 'KALMOTH: the picture loaded after the reload is the headless snapshot');

  // RONDELY: type a line, save it, reload: the text is there.
  await open(page, base + '?program=rondely');
  const line = [['Space'], ['e'], ['H'], ['i'], ['Escape'], ['s'], ['N'], ['O'], ['T'], ['E'], ['.'], ['T'], ['X'], ['T'], ['Enter']];
  await type(page, line);
  // The page lists the folder's files again once it has synced them to the browser's storage.
  await page.waitForFunction(() => document.getElementById('list').textContent.includes('NOTE.TXT'), { timeout: 20000 });
  await open(page, base + '?program=rondely');
  const text = await page.evaluate(() => {
    const names = config.FS.readdir('/work');
    return names.includes('NOTE.TXT') ? new TextDecoder().decode(config.FS.readFile('/work/NOTE.TXT')) : null;
  });
  check(text !== null && text.startsWith('Hi'), 'RONDELY: the saved text is there after a reload: ' + JSON.stringify(text));
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.log(failures.length + ' failed');
  process.exit(1);
}
