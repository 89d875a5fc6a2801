// The page around the game: offline play, the frame's shape, one writer among tabs, refused
// storage, damaged saves and the page's parameters.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  PHONE, SHOTS, bankWords, bySelector, closeDialogs, command, dump, launchBrowser, named, nodes, openGame,
  saved, screen, spellAndConfirm, startServer, tiles, touch, waitForGame,
} from './support.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function startLevel(page) {
  await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
  await command(page, 'wait 1');
  await touch(page, bySelector(await dump(page), 'onStartSelected:'));
  await command(page, 'wait 2');
  await closeDialogs(page);
  assert.equal(screen(await dump(page)), 'GameScene');
}

async function playWord(page) {
  const word = bankWords(tiles(await dump(page)).map((t) => t.letter))[0];
  await spellAndConfirm(page, word);
  const score = named(await dump(page), 'p1Score').text;
  assert.notEqual(score, '0');
  return { word, score };
}

async function resumeLevel(page) {
  await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
  await command(page, 'wait 1');
  await touch(page, bySelector(await dump(page), 'onResumeSelected:'));
  await command(page, 'wait 2');
  await closeDialogs(page);
  return dump(page);
}

const menuTexts = (tree) => nodes(tree).filter((n) => n.visible && n.text).map((n) => n.text).join(' | ');

test('a second visit with the network off plays from the service worker', async () => {
  const context = await browser.newContext(PHONE);
  let page = await openGame(context, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The worker keeps the packs the first visit fetched before it took control.
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length === 0) return false;
    const cache = await caches.open(names[0]);
    const index = await (await fetch('files.json')).json();
    const urls = Object.values(index.packs).map((p) => p.url);
    const kept = await Promise.all(urls.map((u) => cache.match(u)));
    // The common packs and the display class's, each a first and a later one.
    return window.quillory.resourcesComing() === 0 && kept.filter(Boolean).length >= 4;
  }, null, { timeout: 15000 });
  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  assert.equal(screen(await dump(page)), 'MainMenuScene');
  await startLevel(page);
  assert.ok(!page.logs.some((l) => /not found/.test(l)), 'every picture came from the cache');
  await context.close();
});

// One pixel of the canvas as [r, g, b, a], at fractions of its width and height from the top left.
const canvasPixel = (page, fx, fy) => page.evaluate(([x, y]) => {
  const canvas = document.getElementById('canvas');
  const one = document.createElement('canvas');
  one.width = one.height = 1;
  const context = one.getContext('2d');
  context.drawImage(canvas, Math.floor(x * canvas.width), Math.floor(y * canvas.height), 1, 1, 0, 0, 1, 1);
  return Array.from(context.getImageData(0, 0, 1, 1).data);
}, [fx, fy]);

test('the menu comes before the later pictures, which the play screen draws once they arrive', async () => {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await context.route(/-later-\w+\.pack$/, async (route) => {
    await held;
    await route.continue();
  });
  const page = await openGame(context, server.url);
  assert.equal(screen(await dump(page)), 'MainMenuScene');
  assert.ok(await page.evaluate(() => window.quillory.resourcesComing()) > 0);
  await startLevel(page);
  const board = [0.5, 0.75]; // the play screen's background only
  const before = await canvasPixel(page, ...board);
  release();
  await page.waitForFunction(() => window.quillory.resourcesComing() === 0, null, { timeout: 15000 });
  await command(page, 'wait 0.1');
  await page.waitForTimeout(300);
  const after = await canvasPixel(page, ...board);
  assert.notDeepEqual(after, before, 'the background is drawn once its pack is in');
  assert.ok(after[1] > after[0], `the board is green: ${after}`);
  assert.ok(!page.logs.some((l) => /not found|cannot read|cannot decode/.test(l)), page.logs.join('\n'));
  await context.close();
});

test('a landscape page shows the upright game unstretched, and follows a rotation', async () => {
  const context = await browser.newContext({ ...PHONE, viewport: { width: 915, height: 412 } });
  const page = await openGame(context, server.url);
  const shape = async () => {
    const tree = await dump(page);
    const box = await page.locator('#canvas').boundingBox();
    return { frame: tree.width / tree.height, shown: box.width / box.height, box, tree };
  };
  let { frame, shown, box, tree } = await shape();
  assert.ok(tree.width < tree.height, 'the frame stands upright');
  assert.ok(Math.abs(frame - shown) < 0.01, `frame ${frame} shown as ${shown}`);
  assert.ok(Math.abs(box.x + box.width / 2 - 915 / 2) < 2, 'the game sits in the middle');
  assert.equal(Math.round(box.height), 412);
  await page.screenshot({ path: path.join(SHOTS, 'phone-landscape.png') });
  // Turned upright: the same frame, fitted to the new shape, and touches still land.
  await page.setViewportSize({ width: 412, height: 915 });
  await command(page, 'wait 0.2');
  ({ frame, shown, box } = await shape());
  assert.ok(Math.abs(frame - shown) < 0.01, `after the rotation: frame ${frame} shown as ${shown}`);
  await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
  await command(page, 'wait 1');
  assert.ok(bySelector(await dump(page), 'onStartSelected:'), 'the touch reached the menu');
  await page.screenshot({ path: path.join(SHOTS, 'phone-turned.png') });
  await context.close();
});

test('a second tab never writes over the first one\'s save, and can take over cleanly', async () => {
  const context = await browser.newContext(PHONE);
  const first = await openGame(context, server.url);
  await startLevel(first);
  const { word, score } = await playWord(first);
  await saved(first);

  const second = await context.newPage();
  await second.goto(server.url + '?automation=1');
  await second.waitForSelector('#notice', { state: 'visible' });
  assert.match(await second.textContent('#notice-text'), /already open in another tab/);
  assert.equal(await second.evaluate(() => typeof window.quillory), 'undefined', 'the second tab runs no game');

  // The first one plays on; then the second takes over and finds the first one's level.
  await command(first, 'wait 1');
  await second.click('#notice-button');
  await first.waitForSelector('#notice', { state: 'visible' });
  assert.match(await first.textContent('#notice-text'), /now open in another tab/);
  await waitForGame(second);
  const tree = await resumeLevel(second);
  assert.equal(named(tree, 'p1Score').text, score);
  assert.equal(named(tree, 'word1').text, word);
  await context.close();
});

test('storage refused by a tiny quota: the menu says so and the game plays', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.url.replace(/\/$/, ''), quotaSize: 1 });
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  await page.goto(server.url + '?automation=1');
  await waitForGame(page);
  assert.equal(await page.evaluate(() => window.quillory.storage().state), 'refused');
  const texts = menuTexts(await dump(page));
  assert.match(texts, /cannot be written/, 'the menu tells the player');
  await page.screenshot({ path: path.join(SHOTS, 'phone-storage-refused.png') });
  await closeDialogs(page);
  await startLevel(page);
  await playWord(page);
  await context.close();
});

// Each file of the writable folder replaced in IndexedDB by damaged bytes: set aside, a new one
// made, play goes on.
for (const [file, damage] of [
  ['resume.s3db', 'random'],
  ['settings.db', 'truncated'],
  ['Quillory4.mp3', 'truncated'],
]) {
  test(`a ${damage} ${file} in IndexedDB is set aside and play goes on`, async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    await startLevel(page);
    await saved(page);
    await page.close();
    // Another page of the site, with no game running, damages the stored bytes.
    const tool = await context.newPage();
    await tool.goto(server.url + 'files.json');
    await tool.evaluate(async ([name, kind]) => {
      const done = (request) => new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      const db = await done(indexedDB.open('/data'));
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const key = '/data/' + name;
      const entry = await done(store.get(key));
      const old = entry.contents;
      entry.contents = kind === 'random' ? crypto.getRandomValues(new Uint8Array(old.length))
        : old.slice(0, Math.floor(old.length / 3));
      entry.timestamp = new Date();
      await done(store.put(entry, key));
      db.close();
    }, [file, damage]);
    await tool.close();
    const again = await openGame(context, server.url);
    const files = await again.evaluate(() => Module.FS.readdir('/data'));
    assert.ok(files.includes(file + '.corrupt'), `${file} set aside: ${files.join(' ')}`);
    assert.equal(screen(await dump(again)), 'MainMenuScene');
    await startLevel(again);
    await context.close();
  });
}

test('the driver only with ?automation=1; unknown or malformed parameters are ignored', async () => {
  const context = await browser.newContext(PHONE);
  const plain = await context.newPage();
  await plain.goto(server.url);
  await plain.waitForFunction(() => document.getElementById('progress').textContent === '' &&
    window.Module && Module._quillory_command, null, { timeout: 30000 });
  assert.equal(await plain.evaluate(() => typeof window.quillory), 'undefined');
  await plain.close();

  const odd = await openGame(context, server.url, '&server=&frame=%zz&automation=2&%E0%A4%A=1&x');
  assert.equal(screen(await dump(odd)), 'MainMenuScene');
  await context.close();
});

test('versus against the game\'s own robot runs in the page, with no thread', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context, server.url);
  await touch(page, bySelector(await dump(page), 'onVsSelected:'));
  await command(page, 'wait 1');
  await touch(page, bySelector(await dump(page), 'onStartSelected:'));
  await command(page, 'wait 12'); // the robot joins after its wait, on the game's own clock
  const tree = await dump(page);
  assert.equal(screen(tree), 'GameScene');
  assert.ok(page.logs.some((l) => /against .* \(a robot\)/.test(l)), 'the robot joined');
  await context.close();
});
