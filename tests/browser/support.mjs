// Shared by the browser tests: the site's server, Debian's Chromium with a phone's or a tablet's
// touch screen, the automation driver through window.quillory, and real touches at nodes.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.QUILLORY_SITE || path.join(ROOT, 'build-web/site');
export const SHOTS = process.env.QUILLORY_SHOTS || path.join(ROOT, 'build-web/shots');
const WORD_DB = path.join(ROOT, 'build/bin/resources/Quillory4.mp3');

export const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const TABLET = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// scripts/web serve on a free loopback port; stop() ends it.
export async function startServer() {
  const server = spawn('python3', [path.join(ROOT, 'scripts/web-serve'), SITE, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let text = '';
  while (!/http:\/\/127\.0\.0\.1:(\d+)\//.test(text)) {
    const [chunk] = await once(server.stdout, 'data');
    text += chunk;
  }
  const port = Number(text.match(/127\.0\.0\.1:(\d+)/)[1]);
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function launchBrowser() {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
}

// Opens the game with the driver and waits until its first frame ran.
export async function openGame(context, url, query = '') {
  const page = await context.newPage();
  page.logs = [];
  page.on('console', (message) => page.logs.push(message.text()));
  page.on('pageerror', (error) => page.logs.push('page error: ' + error.message));
  await page.goto(url + '?automation=1' + query);
  await waitForGame(page);
  return page;
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.quillory && window.quillory.storage().state !== 'loading', null,
    { timeout: 30000 });
  await command(page, 'wait 0.1');
}

// One driver command; its output without the final "ok". An "error:" answer fails the test.
export async function command(page, line) {
  const answer = await page.evaluate((text) => window.quillory.command(text), line);
  const lines = answer.trimEnd().split('\n');
  const status = lines.pop();
  if (status !== 'ok') throw new Error(`${line}: ${status}`);
  return lines.join('\n');
}

export async function dump(page) {
  return JSON.parse(await command(page, 'dump -'));
}

export function nodes(tree) {
  const all = [];
  const walk = (node) => {
    all.push(node);
    for (const child of node.children || []) walk(child);
  };
  walk(tree);
  return all;
}

export const named = (tree, name) => nodes(tree).find((n) => n.name === name && n.visible);
export const bySelector = (tree, selector) => nodes(tree).find((n) => n.selector === selector && n.visible);
export const screen = (tree) => (tree.children && tree.children[0] ? tree.children[0].class : tree.class);

// Lets the page run two animation frames, so a touch sent to it has been handled.
export async function frames(page, count = 2) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
    step(n);
  }), count);
}

// A real touch at a node's centre: its frame point (origin bottom left, in the dump) to the
// canvas's CSS pixels.
export async function touch(page, node) {
  if (!node) throw new Error('no such node to touch');
  const tree = await dump(page);
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + (node.x / tree.width) * box.width;
  const y = box.y + (1 - node.y / tree.height) * box.height;
  await page.touchscreen.tap(x, y);
  await frames(page);
}

// Closes the tips a level opens with, by a touch on their close icons.
export async function closeDialogs(page) {
  for (let i = 0; i < 5; i++) {
    const dialog = nodes(await dump(page)).find((n) => n.class === 'DialogBox' && n.visible);
    if (!dialog) return;
    await touch(page, nodes(dialog).find((n) => n.image === 'close.png' && n.visible));
    await command(page, 'wait 0.5');
  }
}

// The play screen's tiles, in order: [{name, letter, node}].
export function tiles(tree) {
  const found = [];
  for (let i = 1; i <= 7; i++) {
    const tile = named(tree, `tile${i}`);
    const letter = named(tree, `tile${i}Letter`);
    if (tile && letter) found.push({ name: tile.name, letter: letter.text, node: tile });
  }
  return found;
}

// The words of the bank on the tiles, longest first, read from the shipped word database.
export function bankWords(letters) {
  const script = `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
want = sorted(sys.argv[2])
for (bank,) in db.execute("SELECT BankLetters FROM LetterBank"):
    if sorted(bank.upper()) == want:
        for (word,) in db.execute("SELECT Word FROM WordCombos WHERE BankLetters = ?", (bank,)):
            print(word.upper())
        break
`;
  const out = execFileSync('python3', ['-c', script, WORD_DB, letters.join('').toUpperCase()], { encoding: 'utf8' });
  return out.split('\n').filter(Boolean).sort((a, b) => b.length - a.length);
}

// Spells word by touching its tiles, then touches the confirm button.
export async function spellAndConfirm(page, word) {
  const used = new Set();
  for (const letter of word) {
    const tile = tiles(await dump(page)).find((t) => t.letter === letter && !used.has(t.name));
    if (!tile) throw new Error(`no tile for ${letter} of ${word}`);
    used.add(tile.name);
    await touch(page, tile.node);
    await command(page, 'wait 0.1');
  }
  await touch(page, bySelector(await dump(page), 'onConfirmSelected:'));
  await command(page, 'wait 0.5');
}

// Waits until every change the page made is in IndexedDB.
export async function saved(page) {
  await page.waitForFunction(() => !window.quillory.storage().dirty, null, { timeout: 5000 });
}
