// The browser build's speed and size, measured in headless Chromium on loopback (a timed run
// that reports, not a test):  node tests/browser/figures.mjs  (after scripts/web)
// - bytes transferred before the main menu shows (compressed as scripts/web serve sends them),
// - navigation to the first menu frame (median of cold loads),
// - CPU of a page at rest on the play screen (Chromium's own process figures),
// - the cost of each frame of the page turn from the menu to the play screen.
import {
  PHONE, TABLET, bySelector, closeDialogs, command, dump, launchBrowser, startServer, touch, waitForGame,
} from './support.mjs';

const LOADS = 5;
const REST_SECONDS = 10;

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
  await context.close();
  return { shown, transferred };
}

async function processCpu(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type !== 'browser').reduce((sum, p) => sum + p.cpuTime, 0);
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  for (const [name, device] of [['phone 412x915@2.625', PHONE], ['tablet 768x1024@2', TABLET]]) {
    const loads = [];
    for (let i = 0; i < LOADS; i++) loads.push(await coldLoad(browser, server, device));
    console.log(`${name}: transferred before the menu ${(loads[0].transferred / 1e6).toFixed(2)} MB; ` +
      `navigation to the first menu frame median ${median(loads.map((l) => l.shown)).toFixed(0)} ms ` +
      `(${Math.min(...loads.map((l) => l.shown)).toFixed(0)}-${Math.max(...loads.map((l) => l.shown)).toFixed(0)})`);
  }

  const context = await browser.newContext(PHONE);
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  await page.goto(server.url + '?automation=1');
  await waitForGame(page);
  await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
  await command(page, 'wait 1');
  // The page turn, on the page's own frames.
  await page.evaluate(() => { window.__frameCosts = []; window.__timing = true; });
  await touch(page, bySelector(await dump(page), 'onStartSelected:'));
  await page.waitForTimeout(1500);
  const costs = await page.evaluate(() => { window.__timing = false; return window.__frameCosts; });
  console.log(`page turn to the play screen: ${costs.length} frames, cost p50 ${percentile(costs, 50).toFixed(2)} ms, ` +
    `p95 ${percentile(costs, 95).toFixed(2)} ms, max ${Math.max(...costs).toFixed(2)} ms`);
  await closeDialogs(page);

  const cdp = await browser.newBrowserCDPSession();
  await page.waitForTimeout(1000);
  const before = await processCpu(cdp);
  const wall = Date.now();
  await page.waitForTimeout(REST_SECONDS * 1000);
  const used = (await processCpu(cdp)) - before;
  const percent = (100 * used) / ((Date.now() - wall) / 1000);
  console.log(`play screen at rest (clock running): ${percent.toFixed(1)} % of a core (renderer and GPU processes, ${REST_SECONDS} s)`);
  await browser.close();
  server.stop();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
