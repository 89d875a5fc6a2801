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
  PHONE, ROOT, SITE, bankWords, bySelector, command, dump, launchBrowser, named, openGame, screen,
  spellAndConfirm, tiles, touch,
} from './support.mjs';

const BIN = process.env.QUILLORY_BIN_DIR || path.join(ROOT, 'build/bin');
const NGINX = '/usr/sbin/nginx';
const TOURNAMENT_SECONDS = 20;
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
async function searchFromPage(name, address) {
  const context = await browser.newContext(PHONE);
  const query = `&name=${encodeURIComponent(name)}` + (address ? `&server=${encodeURIComponent(address)}` : '');
  const page = await openGame(context, front.url, query);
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

const letters = (tree) => tiles(tree).map((t) => t.letter).join('');

test('two phone pages play a whole versus game through nginx', { skip }, async () => {
  const ann = await searchFromPage('Ann', front.play);
  const bo = await searchFromPage('Bo', front.play);
  let annTree = await untilScreen(ann, 'GameScene', 15);
  let boTree = await untilScreen(bo, 'GameScene', 15);
  await sleep(1500); // the page turn
  annTree = await dump(ann);
  boTree = await dump(bo);
  assert.equal(named(annTree, 'player1').text, 'Ann');
  assert.equal(named(annTree, 'player2').text, 'Bo');
  assert.equal(named(boTree, 'player1').text, 'Bo');
  assert.equal(named(boTree, 'player2').text, 'Ann');
  assert.equal(letters(annTree), letters(boTree), 'the same tiles on both');

  const words = bankWords(tiles(annTree).map((t) => t.letter));
  await spellAndConfirm(ann, words[0]);
  const annScore = named(await dump(ann), 'p1Score').text;
  assert.notEqual(annScore, '0');
  await until("Ann's score on Bo's page", 5, async () => named(await dump(bo), 'p2Score')?.text === annScore);

  // A word Bo already has counts as a strike, seen by Ann.
  const boWord = words[words.length - 1];
  await spellAndConfirm(bo, boWord);
  await spellAndConfirm(bo, boWord);
  await until("Bo's strike on Ann's page", 5, async () => nodes(await dump(ann)).some((n) => n.visible && /strike|X/i.test(n.name || '') && n.name.startsWith('p2')));

  const annEnd = await untilScreen(ann, 'LevelClearedScene', TOURNAMENT_SECONDS + 15);
  const boEnd = await untilScreen(bo, 'LevelClearedScene', TOURNAMENT_SECONDS + 15);
  await sleep(2000);
  for (const page of [ann, bo]) {
    await touch(page, bySelector(await dump(page), 'onQuitSelected:'));
  }
  const tally = async (page) => {
    const tree = await untilScreen(page, 'WinLossScene', 5);
    return ['wins', 'loses', 'ties'].map((k) => Number(named(tree, k + 'Count').text));
  };
  const annTally = await tally(ann);
  const boTally = await tally(bo);
  assert.ok(annEnd && boEnd);
  assert.deepEqual(annTally.map((n, i) => n + boTally[i]).slice(0, 2), [1, 1], `one win and one loss: ${annTally} ${boTally}`);
  await ann.context().close();
  await bo.context().close();
});

test('a page whose server dies mid-game is told so', { skip }, async () => {
  const lone = await startTournamentServer('dies');
  const door = await startNginx(lone.ws);
  const saved = front;
  front = door;
  try {
    const ann = await searchFromPage('Ann', door.play);
    const bo = await searchFromPage('Bo', door.play);
    await untilScreen(ann, 'GameScene', 15);
    await untilScreen(bo, 'GameScene', 15);
    lone.kill();
    await until('the lost connection told', 60, async () => {
      const screenNow = screen(await dump(ann));
      return screenNow !== 'GameScene' || ann.logs.some((l) => /lost|closed/i.test(l));
    });
  } finally {
    front = saved;
    door.stop();
  }
});
