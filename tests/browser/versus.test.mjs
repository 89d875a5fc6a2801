// Versus in the browser: phone pages play through nginx (deploy/nginx.conf, Debian's nginx on
// loopback) and quillory-server's WebSocket, against each other and against a desktop player
// over TCP; a page whose server dies mid-game is told so.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  PHONE, ROOT, SHOTS, SITE, bankWords, bySelector, closeDialogs, command, dump, launchBrowser, named, nodes, openGame, screen,
  spellAndConfirm, tiles, touch,
} from './support.mjs';

const BIN = process.env.QUILLORY_BIN_DIR || path.join(ROOT, 'build/bin');
const NGINX = '/usr/sbin/nginx';
const TOURNAMENT_SECONDS = 60;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-versus-'));
const skip = !fs.existsSync(NGINX) || !fs.existsSync(path.join(BIN, 'quillory-server'))
  ? 'needs nginx and build/bin/quillory-server (scripts/install-deps, scripts/build)' : false;

async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

async function until(what, seconds, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${seconds} s`);
    await sleep(100);
  }
}

function startTournamentServer(name) {
  const dir = fs.mkdtempSync(path.join(scratch, name + '-'));
  const portFile = path.join(dir, 'port');
  const proc = spawn(path.join(BIN, 'quillory-server'), [
    '--listen', '127.0.0.1:0', '--ws-listen', '127.0.0.1:0', '--port-file', portFile,
    '--db', path.join(dir, 'server.db'), '--word-db', path.join(BIN, 'resources/Quillory4.mp3'),
    '--tournament-seconds', String(TOURNAMENT_SECONDS), '--bot-wait', '60', '--drain-seconds', '0',
  ], { stdio: ['ignore', 'ignore', fs.openSync(path.join(dir, 'log'), 'w')] });
  return until('server port', 10, () => {
    const text = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8') : '';
    const ws = text.match(/ws=(\d+)/);
    return ws && { proc, dir, tcp: Number(text.split('\n')[0]), ws: Number(ws[1]), kill: () => proc.kill('SIGKILL') };
  });
}

async function startNginx(playPort) {
  const dir = fs.mkdtempSync(path.join(scratch, 'nginx-'));
  const port = await freePort();
  const site = fs.readFileSync(path.join(ROOT, 'deploy/nginx.conf'), 'utf8')
    .replace('    listen 80;\n', `    listen 127.0.0.1:${port};\n`)
    .replace('    listen [::]:80;\n', '')
    .replace('server 127.0.0.1:7478;', `server 127.0.0.1:${playPort};`)
    .replace('root /srv/quillory/site;', `root ${SITE};`);
  fs.writeFileSync(path.join(dir, 'site.conf'), site);
  const temp = ['body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((t) => `  ${t === 'body' ? 'client_body' : t}_temp_path ${dir}/${t};`).join('\n');
  fs.writeFileSync(path.join(dir, 'nginx.conf'), `worker_processes 1;\npid ${dir}/nginx.pid;\nerror_log ${dir}/error.log;
events { worker_connections 128; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log ${dir}/access.log;
${temp}
  include ${dir}/site.conf;
}
`);
  const proc = spawn(NGINX, ['-p', dir, '-c', `${dir}/nginx.conf`, '-e', `${dir}/error.log`, '-g', 'daemon off;'], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  await until('nginx', 10, async () => (await fetch(url).catch(() => null))?.ok);
  return { url, play: `ws://127.0.0.1:${port}/play`, stop: () => proc.kill('SIGTERM') };
}

let server;
let front;
let browser;
before(async () => {
  if (skip) return;
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await startTournamentServer('server');
  front = await startNginx(server.ws);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  front?.stop();
  server?.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Opens the game on a phone of its own, with the service at address, and starts a versus search.
async function searchFromPage(name, address, through = front) {
  const context = await browser.newContext(PHONE);
  const query = `&name=${encodeURIComponent(name)}` + (address ? `&server=${encodeURIComponent(address)}` : '');
  const page = await openGame(context, through.url, query);
  await touch(page, bySelector(await dump(page), 'onVsSelected:'));
  await command(page, 'wait 0.5');
  await touch(page, bySelector(await dump(page), 'onStartSelected:'));
  return page;
}

const untilScreen = (page, wanted, seconds) =>
  until(`${wanted} on the page`, seconds, async () => {
    const tree = await dump(page);
    return screen(tree) === wanted && tree;
  });

// Three of the tiles' letters that are no word the game takes (nor a bonus word): a strike.
function invalidWord(letters, words) {
  const dictionary = new Set(fs.readFileSync(path.join(ROOT, 'resources/words/words.txt'), 'ascii')
    .split('\n').map((line) => line.split('\t')[0].toUpperCase()));
  for (let i = 0; i < letters.length; i++) for (let j = 0; j < letters.length; j++) for (let k = 0; k < letters.length; k++) {
    if (i === j || j === k || i === k) continue;
    const word = letters[i] + letters[j] + letters[k];
    if (!words.includes(word) && !dictionary.has(word)) return word;
  }
  throw new Error('every three letters are a word');
}

// The win/loss tally in the page's settings store.
async function tally(page) {
  const values = JSON.parse((await command(page, 'settings -')).trim().split('\n').pop());
  const count = (key) => Number(values[key]?.value ?? 0);
  return { wins: count('wins'), loses: count('loses') };
}

const letters = (tree) => tiles(tree).map((t) => t.letter).join('');

test('two phone pages play a whole versus game through nginx', { skip }, async () => {
  const ann = await searchFromPage('Ann', front.play);
  const bo = await searchFromPage('Bo', front.play);
  let annTree = await untilScreen(ann, 'GameScene', 15);
  let boTree = await untilScreen(bo, 'GameScene', 15);
  await sleep(1500); // the page turn
  await closeDialogs(ann);
  await closeDialogs(bo);
  annTree = await dump(ann);
  boTree = await dump(bo);
  assert.equal(named(annTree, 'player1').text, 'Ann');
  assert.equal(named(annTree, 'player2').text, 'Bo');
  assert.equal(named(boTree, 'player1').text, 'Bo');
  assert.equal(named(boTree, 'player2').text, 'Ann');
  assert.equal(letters(annTree), letters(boTree), 'the same tiles on both');


  const words = bankWords(tiles(annTree).map((t) => t.letter));
  await spellAndConfirm(ann, words[words.length - 1]);
  const annScore = named(await dump(ann), 'p1Score').text;
  assert.notEqual(annScore, '0');
  await until("Ann's score on Bo's page", 5, async () => named(await dump(bo), 'p2Score')?.text === annScore);

  // A word not in the bank is a strike, seen by Ann.
  await spellAndConfirm(bo, invalidWord(tiles(boTree).map((t) => t.letter), words));
  await until("Bo's strike on Ann's page", 5, async () => named(await dump(ann), 'strike1_2'));
  await ann.screenshot({ path: path.join(SHOTS, 'versus-through-nginx-412x915.png') });

  await untilScreen(ann, 'LevelClearedScene', TOURNAMENT_SECONDS + 15);
  await untilScreen(bo, 'LevelClearedScene', TOURNAMENT_SECONDS + 15);
  await sleep(500);
  assert.deepEqual(await tally(ann), { wins: 1, loses: 0 }, 'Ann scored, Bo did not');
  assert.deepEqual(await tally(bo), { wins: 0, loses: 1 });
  await ann.context().close();
  await bo.context().close();
});

test('a page whose server dies mid-game is told so', { skip }, async () => {
  const doomed = await startTournamentServer('doomed');
  const door = await startNginx(doomed.ws);
  try {
    const ann = await searchFromPage('Ann', door.play, door);
    const bo = await searchFromPage('Bo', door.play, door);
    await untilScreen(ann, 'GameScene', 15);
    await untilScreen(bo, 'GameScene', 15);
    await sleep(1500);
    doomed.kill();
    await until('the lost connection told on the page', 20, async () =>
      nodes(await dump(ann)).some((n) => n.visible && /CONNECTION LOST/i.test(n.text || '')));
    await ann.screenshot({ path: path.join(SHOTS, 'versus-connection-lost-412x915.png') });
    await ann.context().close();
    await bo.context().close();
  } finally {
    door.stop();
  }
});

test('a page with no server plays the robot', { skip }, async () => {
  const page = await searchFromPage('Pia', '');
  const tree = await untilScreen(page, 'GameScene', 30);
  await sleep(1500);
  const opponent = named(await dump(page), 'player2');
  assert.ok(opponent && opponent.text && opponent.text !== 'Pia', 'a robot opponent');
  await page.context().close();
  assert.ok(tree);
});

// The desktop game headless over TCP, driven as the end-to-end tests drive it (--script -).
function desktopGame(name, tcpPort) {
  const writable = fs.mkdtempSync(path.join(scratch, name + '-'));
  const proc = spawn(path.join(BIN, 'quillory'), ['--headless', '--writable', writable, '--player-name', name,
    '--tournament-server', `127.0.0.1:${tcpPort}`, '--resources', path.join(BIN, 'resources'), '--script', '-'],
  { stdio: ['pipe', 'pipe', 'ignore'] });
  let buffered = '';
  const waiting = [];
  proc.stdout.on('data', (chunk) => {
    buffered += chunk;
    let end;
    while (waiting.length && (end = buffered.search(/^(ok|error:.*)$/m)) >= 0) {
      const lineEnd = buffered.indexOf('\n', end);
      const answer = buffered.slice(0, lineEnd + 1);
      buffered = buffered.slice(lineEnd + 1);
      waiting.shift()(answer);
    }
  });
  const cmd = (line) => new Promise((resolve) => { waiting.push(resolve); proc.stdin.write(line + '\n'); });
  return {
    cmd,
    dump: async () => JSON.parse((await cmd('dump -')).trim().split('\n').slice(-2)[0]),
    close: () => proc.kill('SIGKILL'),
  };
}

test('a desktop game over TCP plays a phone page over WebSocket', { skip }, async () => {
  const desk = desktopGame('Dev', server.tcp);
  try {
    await desk.cmd('wait 1');
    await desk.cmd('tap @onVsSelected:');
    await desk.cmd('tap @onStartSelected:');
    const page = await searchFromPage('Pia', front.play);
    await untilScreen(page, 'GameScene', 20);
    await until('the desktop game in play', 20, async () => {
      await desk.cmd('sleep 0.2');
      return screen(await desk.dump()) === 'GameScene';
    });
    await desk.cmd('sleep 1.5');
    await sleep(1500);
    await closeDialogs(page);
    const deskTree = await desk.dump();
    assert.equal(named(deskTree, 'player2').text, 'Pia');
    assert.equal(named(await dump(page), 'player2').text, 'Dev');
    const words = bankWords(tiles(deskTree).map((t) => t.letter));
    await desk.cmd(`spell ${words[words.length - 1]}`);
    await desk.cmd('tap @onConfirmSelected:');
    await desk.cmd('sleep 0.3');
    const deskScore = named(await desk.dump(), 'p1Score').text;
    assert.notEqual(deskScore, '0');
    await until("the desktop player's score on the page", 5, async () => named(await dump(page), 'p2Score')?.text === deskScore);
    await page.context().close();
  } finally {
    desk.close();
  }
});
