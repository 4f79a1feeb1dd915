// SPDX-License-Identifier: GPL-3.0-or-later
// The browser player in a real Chromium, driven through puppeteer-core: the
// page is served from the built site on 127.0.0.1 and every check runs
// against it. Usage:
//   node browser_test.mjs SITE_DIR ADVRUN ADVTOOL DEMO_WORLD SOURCE_DIR OUT_DIR [CHECK...]
// OUT_DIR receives the page screenshot the README shows. The server, the
// browser and its profile are removed even when a check fails.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteDir, advrun, advtool, demoWorld, sourceDir, outDir, ...only] = process.argv.slice(2);
const chromium = process.env.ADV_CHROMIUM || '/usr/bin/chromium';
const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'advrun-web-'));

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.replay': 'text/plain',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (file.endsWith('/')) file += 'index.html';
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function run(cmd, args) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  if (r.status === null || r.status > 3) {
    throw new Error(`${cmd} ${args.join(' ')} failed (${r.status}): ${r.stderr}`);
  }
  return r;
}

// --- Helpers on a page.
async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  page.on('pageerror', (e) => console.log('page error:', e.message));
  if (process.env.ADV_WEB_DEBUG) page.on('console', (m) => console.log('page:', m.text()));
  await page.goto(url);
  await page.waitForFunction(() => window.advWeb && window.advWeb.ready, { timeout: 60000 });
  return page;
}
// Waits until the game waits for input again after `since` waits.
async function settle(page, since) {
  await page.waitForFunction(
    (n) => advWeb.ended || (advWeb.waiting && advWeb.pending() === 0 && advWeb.waits > n),
    { timeout: 30000, polling: 10 }, since);
}
const waits = (page) => page.evaluate(() => advWeb.waits);
const textsSince = (page, n) => page.evaluate((k) => advWeb.texts.slice(k).map((t) => t.text), n);
const textCount = (page) => page.evaluate(() => advWeb.texts.length);
async function key(page, name, text) {
  const n = await waits(page);
  if (text) {
    const cdp = await page.createCDPSession();
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: text, text, code: name });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: text, code: name });
    await cdp.detach();
  } else {
    await page.keyboard.press(name);
  }
  await settle(page, n);
}
async function type(page, text) {
  for (const ch of text) await key(page, ch);
}
// Clicks the screen pixel (x, y) of the 640x480 game screen.
async function click(page, x, y) {
  const box = await (await page.$('#screen')).boundingBox();
  const n = await waits(page);
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  await settle(page, n);
}
// Clicks the centre of a panel button, as a replay's `button` step does.
const button = (page, name) => {
  const r = kPanelRects[name];
  return click(page, Math.trunc((r[0] + r[2]) / 2), Math.trunc((r[1] + r[3]) / 2));
};
// Clicks the row of an open list showing `text`.
async function choose(page, text) {
  const t = await page.evaluate((s) => advWeb.texts.slice().reverse().find((e) => e.text.trim() === s), text);
  if (!t) throw new Error(`no list row shows "${text}"`);
  await click(page, t.x + 4, t.y + 4);
}
async function startGame(page) {
  await settle(page, 0);
  await page.focus('#screen');
  for (let i = 0; i < 3; i++) await key(page, 'Enter');
}
function expectIn(texts, wanted, what) {
  if (!texts.some((t) => t.includes(wanted))) {
    throw new Error(`${what}: "${wanted}" not drawn; drew ${JSON.stringify(texts.slice(-12))}`);
  }
}
// How many RGBA bytes of the canvas differ from a PNG, compared in the page.
async function differsFromPng(page, file) {
  const png = fs.readFileSync(file).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 640;
    c.height = 480;
    const cx = c.getContext('2d');
    cx.drawImage(img, 0, 0);
    const want = cx.getImageData(0, 0, 640, 480).data;
    const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let count = 0;
    for (let i = 0; i < want.length; i++) if (want[i] !== got[i]) count++;
    return count;
  }, png);
}
// The panel buttons' rectangles (left, top, right, bottom), as the game lays them out.
const kPanelRects = {
  north: [133, 82, 158, 107], south: [133, 148, 158, 173], east: [167, 115, 192, 140],
  west: [100, 115, 124, 140], northeast: [167, 82, 192, 107], northwest: [100, 82, 124, 107],
  southeast: [167, 148, 192, 173], southwest: [100, 148, 124, 173], 9: [203, 82, 227, 123],
  10: [203, 132, 227, 173], 11: [239, 82, 264, 123], 12: [239, 132, 264, 173],
  inventory: [133, 115, 158, 140], load: [21, 82, 86, 107], save: [21, 115, 86, 140],
  quit: [21, 148, 86, 173],
};
function copyDir(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const f of fs.readdirSync(from)) fs.copyFileSync(path.join(from, f), path.join(to, f));
}
async function setFolder(page, dir) {
  const cdp = await page.createCDPSession();
  const { root } = await cdp.send('DOM.getDocument');
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#folder' });
  await cdp.send('DOM.setFileInputFiles', { files: [dir], nodeId });
  await cdp.detach();
}

// --- The checks.
const checks = {
  // The wasm replay gives the native transcript of the walkthrough.
  async replay(browser, base) {
    const script = path.join(sourceDir, 'worlds/demo/walkthrough.replay');
    const native = path.join(temp, 'native.txt');
    const shots = path.join(temp, 'shots');
    fs.mkdirSync(shots);
    run(advrun, ['--replay', script, '--transcript', native, '--screenshots', shots,
      '--saves', path.join(temp, 'native-saves'), demoWorld]);
    const page = await openPage(browser, base + '?replay=demo-walkthrough.replay');
    await page.waitForSelector('#transcript');
    await page.waitForFunction(() => advWeb.replayStatus !== undefined, { timeout: 60000 });
    const web = await page.evaluate(() => ({ status: advWeb.replayStatus,
      transcript: Module.FS.readFile('/replay/transcript.txt', { encoding: 'utf8' }),
      shown: document.getElementById('transcript').textContent }));
    await page.close();
    if (web.shown !== web.transcript) throw new Error('the page shows another transcript');
    const expected = fs.readFileSync(native, 'utf8');
    if (web.transcript !== expected) {
      const a = web.transcript.split('\n'), b = expected.split('\n');
      const i = a.findIndex((line, k) => line !== b[k]);
      throw new Error(`transcripts differ at line ${i + 1}: web "${a[i]}" native "${b[i]}"`);
    }
    if (web.status !== 0) throw new Error(`replay status ${web.status}`);
  },

  // Keys and clicks move through rooms and open and leave the verb list;
  // the canvas then shows what the native player shows.
  async input(browser, base) {
    const page = await openPage(browser, base);
    await startGame(page);
    let n = await textCount(page);
    await key(page, ' ');
    expectIn(await textsSince(page, n), 'take off', 'Space opens the verb list');
    n = await textCount(page);
    await choose(page, 'get');
    await choose(page, 'fish head');
    await key(page, ' ');
    expectIn(await textsSince(page, n), 'You get the fish head.', 'a verb chosen from the list');
    n = await textCount(page);
    await button(page, 'north');
    await button(page, 'west');
    expectIn(await textsSince(page, n), "Keeper's Cottage", 'north then west');
    // The live region said the verb list and the room, and holds the latest.
    const spoken = await page.evaluate(() => advWeb.spoken);
    expectIn(spoken, 'List: get, attack, close', 'live region: the verb list');
    expectIn(spoken, "Keeper's Cottage", 'live region: the room name');
    const live = await page.$eval('#live', (e) => e.textContent);
    if (!live.includes("Keeper's Cottage")) throw new Error(`live region holds "${live}"`);
    // The same moves natively, screenshot compared with the canvas.
    const script = path.join(temp, 'moves.replay');
    fs.writeFileSync(script, 'key enter\nkey enter\nkey enter\nkey space\nchoose get\n' +
      'choose fish head\nkey space\n' +
      'button north\nbutton west\nmove 639 479\nscreenshot moves.png\n');
    run(advrun, ['--replay', script, '--screenshots', temp, '--saves', path.join(temp, 's2'), demoWorld]);
    // The pointer in the same corner on both.
    const box = await (await page.$('#screen')).boundingBox();
    const n2 = await waits(page);
    await page.mouse.move(box.x + box.width - 0.5, box.y + box.height - 0.5);
    await settle(page, n2);
    const differ = await differsFromPng(page, path.join(temp, 'moves.png'));
    await page.close();
    if (differ) throw new Error(`canvas and native screenshot differ in ${differ} bytes`);
  },

  // The whole walkthrough as real browser events, each sent once the page
  // waits for input, ends on the screen the native player shows. The native
  // transcript gives the rows its `choose` steps clicked.
  async walkthrough(browser, base) {
    const lines = fs.readFileSync(path.join(sourceDir, 'worlds/demo/walkthrough.replay'), 'utf8')
      .split('\n');
    const last = lines.map((l) => l.trim()).lastIndexOf('key enter');
    const script = path.join(temp, 'walk.replay');
    fs.writeFileSync(script, lines.slice(0, last).join('\n') + '\nmove 600 470\nscreenshot final.png\n');
    const transcript = path.join(temp, 'walk.txt');
    run(advrun, ['--replay', script, '--transcript', transcript, '--screenshots', temp,
      '--saves', path.join(temp, 'walk-saves'), demoWorld]);
    const steps = fs.readFileSync(transcript, 'utf8').split('\n')
      .filter((l) => l.startsWith('> ') || l.startsWith('choose: '));
    const page = await openPage(browser, base);
    await settle(page, 0);
    await page.focus('#screen');
    const keyNames = { enter: 'Enter', esc: 'Escape', space: 'Space', backspace: 'Backspace',
      up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
    for (let i = 0; i < steps.length; i++) {
      const [verb, ...rest] = steps[i].slice(2).split(' ');
      const arg = rest.join(' ');
      if (verb === 'key') {
        await key(page, keyNames[arg] || (/^f\d+$/.test(arg) ? arg.toUpperCase() : arg));
      } else if (verb === 'type') {
        await type(page, arg);
      } else if (verb === 'button') {
        await button(page, arg);
      } else if (verb === 'look') {
        await click(page, 449, 127);
      } else if (verb === 'choose') {
        let how = steps[++i] || '';
        let y = null;
        const held = /^choose: hold the (up|down) arrow at (\d+) (\d+)$/.exec(how);
        if (held) {
          // Hold the arrow until the entry shows, then click its row where
          // it is on this screen (the release may come a step later).
          const n = await textCount(page);
          const box = await (await page.$('#screen')).boundingBox();
          await page.mouse.move(box.x + (Number(held[2]) + 0.5) * box.width / 640,
            box.y + (Number(held[3]) + 0.5) * box.height / 480);
          await page.mouse.down();
          const found = await page.waitForFunction((k, want) => advWeb.texts.slice(k)
            .find((t) => t.text.trim().toLowerCase().startsWith(want)), { timeout: 60000 },
          n, arg.toLowerCase());
          const before = await waits(page);
          await page.mouse.up();
          await settle(page, before);
          void found;
          const rows = await page.evaluate((k, want) => advWeb.texts.slice(k)
            .filter((t) => t.text.trim().toLowerCase().startsWith(want)), n, arg.toLowerCase());
          y = rows[rows.length - 1].y + 6;
          if (steps[i + 1] === 'choose: release') i++;
          how = steps[++i] || '';
        }
        const m = /^choose: click (\d+) (\d+)$/.exec(how);
        if (!m) throw new Error(`cannot follow "${how}" for "${steps[i - 1]}"`);
        await click(page, Number(m[1]), y === null ? Number(m[2]) : y);
      } else if (verb === 'move') {
        const box = await (await page.$('#screen')).boundingBox();
        const n = await waits(page);
        await page.mouse.move(box.x + (Number(rest[0]) + 0.5) * box.width / 640,
          box.y + (Number(rest[1]) + 0.5) * box.height / 480);
        await settle(page, n);
      } else if (verb !== 'screenshot') {
        throw new Error(`no browser event for "${steps[i]}"`);
      }
    }
    const differ = await differsFromPng(page, path.join(temp, 'final.png'));
    const texts = await textsSince(page, 0);
    await page.close();
    expectIn(texts, 'Congratulations!', 'the walkthrough in the browser');
    if (differ) throw new Error(`final canvas and native screenshot differ in ${differ} bytes`);
  },

  // The game's ending reaches the page as its line.
  async ending(browser, base) {
    const page = await openPage(browser, base);
    await startGame(page);
    await button(page, 'quit');
    const asked = await textsSince(page, 0);
    expectIn(asked, 'Are you sure (Y/N)?', 'quit');
    await key(page, 'y');
    await key(page, 'Enter');
    const ended = await page.evaluate(() => advWeb.ended);
    const status = await page.$eval('#status', (e) => e.textContent);
    await page.close();
    if (ended.code !== 1 || ended.line !== '' || !status.includes('The game has ended.')) {
      throw new Error(`ending ${JSON.stringify(ended)} shown as "${status}"`);
    }
  },

  // A Latin name saves, Greek letters are refused, the save survives a
  // reload and loads back; the autosave written on reload is listed.
  async saves(browser, base) {
    let page = await openPage(browser, base);
    await startGame(page);
    await button(page, 'north');
    let n = await textCount(page);
    await button(page, 'save');
    expectIn(await textsSince(page, n), 'Filename:', 'save');
    await key(page, 'KeyA', 'α');
    await key(page, 'KeyB', 'β');
    expectIn(await textsSince(page, n), 'αβ', 'Greek typed at Filename');
    n = await textCount(page);
    await key(page, 'Enter');
    expectIn(await textsSince(page, n), 'Save cancelled.', 'Greek save name');
    if (!(await page.evaluate(() => advWeb.tones))) throw new Error('no tone for the refused name');
    n = await textCount(page);
    await button(page, 'save');
    await type(page, 'latin');
    await key(page, 'Enter');
    expectIn(await textsSince(page, n), 'Game saved.', 'Latin save name');
    await page.waitForFunction(() => advWeb.syncs > 0);
    await button(page, 'west');
    await page.reload();
    await page.waitForFunction(() => window.advWeb && window.advWeb.ready, { timeout: 60000 });
    await startGame(page);
    n = await textCount(page);
    await button(page, 'load');
    await key(page, 'y');
    const listed = await textsSince(page, n);
    expectIn(listed, 'latin.sav', 'load list after reload');
    expectIn(listed, 'autosave.sav', 'load list after reload');
    n = await textCount(page);
    await choose(page, 'latin.sav');
    const after = await textsSince(page, n);
    await page.close();
    expectIn(after, 'A path of grey shingle', 'the save loaded after a reload');
    if (after.some((t) => t.includes("Keeper's Cottage"))) throw new Error('loaded the autosave room');
  },

  // Opening world folders: a built world plays, a broken one shows its line,
  // a world source is told to be built first.
  async folders(browser, base) {
    const good = path.join(temp, 'folders/mydemo');
    copyDir(demoWorld, good);
    const broken = path.join(temp, 'folders/broken');
    copyDir(demoWorld, broken);
    fs.rmSync(path.join(broken, 'text.res'));
    fs.writeFileSync(path.join(temp, 'enter.replay'), 'key enter\nkey enter\n');
    const nativeLine = run(advrun, ['--replay', path.join(temp, 'enter.replay'), broken]).stdout.trim();
    const source = path.join(temp, 'folders/source');
    fs.mkdirSync(source, { recursive: true });
    fs.copyFileSync(path.join(sourceDir, 'worlds/demo/world.toml'), path.join(source, 'world.toml'));
    const page = await openPage(browser, base);
    await settle(page, 0);
    let n = await waits(page);
    await setFolder(page, good);
    await page.waitForFunction(() => advWeb.ended === null && advWeb.savesDir.includes('mydemo') && advWeb.waiting,
      { timeout: 20000 });
    const savesKey = await page.evaluate(() => advWeb.savesDir);
    const nativeKey = run(advrun, ['--world-key', good]).stdout.trim();
    if (savesKey !== '/saves/' + nativeKey) throw new Error(`save key ${savesKey}, native ${nativeKey}`);
    n = await textCount(page);
    await page.focus('#screen');
    for (let i = 0; i < 3; i++) await key(page, 'Enter');
    expectIn(await textsSince(page, n), 'Your little boat bumps', 'the opened world');
    await setFolder(page, broken);
    // The title shows; the missing text is found missing after it.
    await page.waitForFunction(() => advWeb.savesDir.includes('broken') && advWeb.waiting,
      { timeout: 20000 });
    await page.focus('#screen');
    // The splash and the title each wait for a key.
    for (let i = 0; i < 2; i++) await key(page, 'Enter');
    await page.waitForFunction(() => advWeb.ended, { timeout: 20000 });
    const line = await page.$eval('#status', (e) => e.textContent);
    if (!nativeLine || line !== nativeLine) {
      throw new Error(`broken world shows "${line}", the desktop "${nativeLine}"`);
    }
    await setFolder(page, source);
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('advtool'),
      { timeout: 20000 });
    await page.close();
  },

  // The canvas at the largest whole multiple that fits, else 4:3; game keys
  // kept from the browser while the canvas has focus.
  async screen(browser, base) {
    const page = await openPage(browser, base);
    await settle(page, 0);
    const size = async (width, height, deviceScaleFactor) => {
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => r(true))));
      return page.evaluate(() => {
        const c = document.getElementById('screen'), s = document.getElementById('stage');
        return [c.clientWidth, c.clientHeight, s.clientWidth, s.clientHeight];
      });
    };
    const cases = [[1400, 1200, 1], [1400, 1200, 2], [900, 700, 1.5], [500, 500, 1]];
    for (const [w, h, dpr] of cases) {
      const [cw, ch, sw, sh] = await size(w, h, dpr);
      const k = Math.min(Math.floor(sw * dpr / 640), Math.floor(sh * dpr / 480));
      const want = k >= 1 ? [640 * k / dpr, 480 * k / dpr]
        : sw * 3 <= sh * 4 ? [sw, sw * 3 / 4] : [sh * 4 / 3, sh];
      if (Math.abs(cw - Math.floor(want[0])) > 1 || Math.abs(ch - Math.floor(want[1])) > 1) {
        throw new Error(`${w}x${h}@${dpr}: canvas ${cw}x${ch} in ${sw}x${sh}, want ${want}`);
      }
    }
    const prevented = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      canvas.focus();
      return ['F5', ' ', 'Backspace', 'ArrowDown', 'F11'].map((key) => {
        const e = new KeyboardEvent('keydown', { key, code: key, bubbles: true, cancelable: true });
        canvas.dispatchEvent(e);
        return e.defaultPrevented;
      });
    });
    // The screenshot button saves the canvas as a 640x480 PNG.
    const downloads = path.join(temp, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.setViewport({ width: 1000, height: 760 });
    // F11 above went full screen (the stage alone shows); F11 again leaves it.
    const full = await page.evaluate(() => !!document.fullscreenElement);
    await page.focus('#screen');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.click('#screenshot');
    const deadline = Date.now() + 10000;
    let shot = [];
    while (Date.now() < deadline) {
      shot = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
      if (shot.length) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    await cdp.detach();
    await page.close();
    if (prevented.some((p) => !p)) throw new Error(`default actions kept: ${prevented}`);
    if (!full) throw new Error('F11 did not go full screen');
    if (!shot.length) throw new Error('the screenshot button saved no PNG');
    const png = fs.readFileSync(path.join(downloads, shot[0]));
    if (png.readUInt32BE(16) !== 640 || png.readUInt32BE(20) !== 480) {
      throw new Error(`screenshot is ${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`);
    }
  },

  // An idle tab in the main loop costs under 1% of a core, and the page's
  // screenshot for the README.
  async idle(browser, base) {
    const page = await openPage(browser, base);
    await settle(page, 0);
    console.log(`load: title screen after ${Math.round(await page.evaluate(() => advWeb.titleMs))} ms`);
    await startGame(page);
    await new Promise((r) => setTimeout(r, 1000));
    const before = await page.metrics();
    const frames = await page.evaluate(() => advWeb.frames);
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, 5000));
    const after = await page.metrics();
    // Nothing changed, so nothing was drawn.
    const drawn = (await page.evaluate(() => advWeb.frames)) - frames;
    if (drawn) throw new Error(`${drawn} frames drawn while idle`);
    const share = (after.TaskDuration - before.TaskDuration) / ((Date.now() - t0) / 1000);
    console.log(`idle: ${(share * 100).toFixed(3)}% of a core over 5 s`);
    // The README's picture of the page: kept in OUT_DIR, or written over the
    // committed one with ADV_WEB_UPDATE_SCREENSHOT=1 (text rendering varies
    // between browsers, so it is not compared).
    await page.screenshot({ path: process.env.ADV_WEB_UPDATE_SCREENSHOT
      ? path.join(sourceDir, 'docs/screenshots/web-page.png') : path.join(outDir, 'web-page.png') });
    await page.close();
    if (share >= 0.01) throw new Error(`idle tab uses ${(share * 100).toFixed(2)}% of a core`);
  },
};

let server, browser, failed = 0;
try {
  server = await serve(path.resolve(siteDir));
  const base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: path.join(temp, 'profile'),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--no-first-run', '--run-all-compositor-stages-before-draw',
      '--autoplay-policy=no-user-gesture-required'],
  });
  for (const [name, check] of Object.entries(checks)) {
    if (only.length && !only.includes(name)) continue;
    const t0 = Date.now();
    try {
      await check(browser, base);
      console.log(`ok ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAILED ${name}: ${e.message}`);
    }
  }
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(temp, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
