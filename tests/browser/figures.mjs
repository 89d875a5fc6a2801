// The browser build's speed and size, measured in headless Chromium on loopback (a timed run
// that reports, not a test):  node tests/browser/figures.mjs  (after scripts/web)
// - bytes transferred before the main menu shows (compressed as scripts/web serve sends them),
// - navigation to the first menu frame (median of cold loads), and where that time goes,
// - CPU of a page at rest on the menu and on the play screen (Chromium's own process figures),
// - the cost of each frame of the page turn from the menu to the play screen,
// the last two for the WebGL canvas (the default) and the 2D one (?canvas=2d).
import {
  PHONE, TABLET, bySelector, closeDialogs, command, dump, launchBrowser, startServer, touch, waitForGame,
} from './support.mjs';

const LOADS = 5;
const REST_SECONDS = 8;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

// Times every animation-frame callback the page runs (the game's frame is one of them).
function timeFrames() {
  window.__frameCosts = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    if (window.__timing) window.__frameCosts.push(performance.now() - start);
  });
}

async function coldLoad(browser, server, device) {
  const context = await browser.newContext({ ...device, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.goto(server.url + '?automation=1');
  await page.waitForFunction(() => window.quillory, null, { timeout: 30000 });
  // The menu's first frame is drawn on the animation frame after the game started.
  const shown = await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
  const transferred = bytes;
  const phases = await page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0];
    const end = (pattern) => Math.max(...performance.getEntriesByType('resource')
      .filter((r) => pattern.test(r.name)).map((r) => r.responseEnd));
    return {
      wasm: end(/quillory\.wasm$/), compiled: at('quillory-compiled').startTime,
      packs: end(/packs\/(common|assets-\w+)-[0-9a-f]+\.pack$/), files: at('quillory-files').startTime,
      started: at('quillory-started').startTime,
    };
  });
  await context.close();
  return { shown, transferred, phases };
}

async function processCpu(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) {
    if (p.type !== 'browser') byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  }
  return byType;
}

async function atRest(cdp, page) {
  await page.waitForTimeout(2000);
  const before = await processCpu(cdp);
  const wall = Date.now();
  await page.waitForTimeout(REST_SECONDS * 1000);
  const after = await processCpu(cdp);
  const seconds = (Date.now() - wall) / 1000;
  const parts = Object.keys(after).map((type) => [type.replace(/\.mojom\.\w+$/, ''), (100 * (after[type] - (before[type] || 0))) / seconds])
    .filter(([, percent]) => percent >= 0.05);
  const total = parts.reduce((sum, [, percent]) => sum + percent, 0);
  return `${total.toFixed(1)} % of a core (${parts.map(([t, p]) => `${t} ${p.toFixed(1)}`).join(', ')})`;
}

async function canvasFigures(browser, server, query, name) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  await page.goto(server.url + '?automation=1' + query);
  await waitForGame(page);
  await page.waitForFunction(() => window.quillory.resourcesComing() === 0, null, { timeout: 30000 });
  const cdp = await browser.newBrowserCDPSession();
  console.log(`${name}: main menu at rest: ${await atRest(cdp, page)}`);
  await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
  await command(page, 'wait 1');
  await page.waitForTimeout(1000);
  // The page turn, on the page's own frames.
  await page.evaluate(() => { window.__frameCosts = []; window.__timing = true; });
  await touch(page, bySelector(await dump(page), 'onStartSelected:'));
  await page.waitForTimeout(1500);
  const costs = await page.evaluate(() => { window.__timing = false; return window.__frameCosts; });
  console.log(`${name}: page turn to the play screen: ${costs.length} frames, cost p50 ${percentile(costs, 50).toFixed(2)} ms, ` +
    `p95 ${percentile(costs, 95).toFixed(2)} ms, max ${Math.max(...costs).toFixed(2)} ms`);
  await closeDialogs(page);
  console.log(`${name}: play screen at rest (clock running, locker flashing): ${await atRest(cdp, page)}`);
  await context.close();
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  for (const [name, device] of [['phone 412x915@2.625', PHONE], ['tablet 768x1024@2', TABLET]]) {
    const loads = [];
    for (let i = 0; i < LOADS; i++) loads.push(await coldLoad(browser, server, device));
    const shown = loads.map((l) => l.shown);
    console.log(`${name}: transferred before the menu ${(loads[0].transferred / 1e6).toFixed(2)} MB; ` +
      `navigation to the first menu frame median ${median(shown).toFixed(0)} ms ` +
      `(${Math.min(...shown).toFixed(0)}-${Math.max(...shown).toFixed(0)})`);
    const phase = (key) => median(loads.map((l) => l.phases[key])).toFixed(0);
    console.log(`  medians from navigation: program fetched ${phase('wasm')} ms, compiled ${phase('compiled')} ms, ` +
      `first packs fetched ${phase('packs')} ms, written ${phase('files')} ms, game started ${phase('started')} ms, ` +
      `first menu frame ${median(shown).toFixed(0)} ms`);
  }
  await canvasFigures(browser, server, '', 'WebGL');
  await canvasFigures(browser, server, '&canvas=2d', '2D canvas');
  await browser.close();
  server.stop();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
