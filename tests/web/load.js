// The page over a phone's connection: Chromium holds the network to a
// given rate and latency, the server is a plain static one (no
// compression), and the test measures when the first frame comes and how
// many bytes had been received by then. On the faster of the two
// connections (10 Mbit/s, 40 ms) the first frame must come within 3 s with
// at most 3.5 MB received; the slower one (4 Mbit/s, 150 ms) is reported.
// Then, once every part of the data is in, a player goes from the
// disclaimer through the title into PP_1, and a page started in butcher_3
// plays there, without the game ever waiting for data.
//   node load.js URL OUT_DIR
// Prints one "ok:"/"FAIL:" line per check and the figures; exits 1 on a failure.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
let failed = 0;
const check = (ok, what, detail = '') => {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failed++;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const {args, finish} = require('./chromium');

const NETWORKS = [
  {name: '10 Mbit/s, 40 ms', bits: 10e6, latency: 40, firstFrameMs: 3000, bytes: 3.5e6},
  {name: '4 Mbit/s, 150 ms', bits: 4e6, latency: 150},
];

const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vt_state())));

// A page over `net`: the first frame's time from the start of navigation,
// the bytes received by then, and when every part of the data was in.
async function load(browser, net, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({width: 960, height: 540});
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: net.latency,
    downloadThroughput: net.bits / 8, uploadThroughput: net.bits / 8});
  // Bytes received, counted until the page says it shows its first frame
  // (watched at every display refresh, so at most a frame late).
  let received = 0, atFirst = -1;
  cdp.on('Network.dataReceived', (e) => { received += e.encodedDataLength; });
  await page.exposeFunction('vtFirstFrameSeen', () => { if (atFirst < 0) atFirst = received; });
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      if (window.vantorraStats && vantorraStats.frames > 0) window.vtFirstFrameSeen();
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(url + query, {waitUntil: 'load', timeout: 60000});
  await page.waitForFunction(() => window.vantorraStats && vantorraStats.frames > 0, {timeout: 60000});
  const firstMs = await page.evaluate(() => vantorraStats.start + vantorraStats.firstFrameMs);
  for (let i = 0; i < 50 && atFirst < 0; i++) await sleep(20);
  return {page, cdp, errors, firstMs, bytes: atFirst};
}

async function allIn(page, ms) {
  await page.waitForFunction(() => Module.vtData && Module.vtData.parts > 0 &&
    Module.vtData.arrived >= Module.vtData.parts, {timeout: ms});
  return page.evaluate(() => Module.vtData.doneMs);
}

const key = async (page, k) => { await page.keyboard.down(k); await sleep(60); await page.keyboard.up(k); };

async function pressUntil(page, room, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    await key(page, 'z');
    const t = Date.now() + 700;
    while (Date.now() < t) {
      const s = await state(page).catch(() => null);
      if (s && s.room === room) return true;
      await sleep(50);
    }
  }
  return false;
}

// The longest time between two frames the page showed since this was
// first called.
const longestGap = (page) => page.evaluate(() => {
  if (!window.gapWatch) {
    window.gapWatch = {last: 0, longest: 0};
    const tick = (t) => {
      if (gapWatch.last) gapWatch.longest = Math.max(gapWatch.longest, t - gapWatch.last);
      gapWatch.last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }
  return gapWatch.longest;
});

(async () => {
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir: path.join(out, 'profile-load')});
  const figures = {};
  try {
    for (const net of NETWORKS) {
      const {page, errors, firstMs, bytes} = await load(browser, net);
      const done = await allIn(page, 120000).catch(() => 0);
      const f = figures[net.name] = {firstFrameMs: Math.round(firstMs), receivedByFirstFrame: bytes,
        allDataMs: Math.round(done)};
      console.log(`figure: ${net.name}: first frame after ${f.firstFrameMs} ms with ` +
        `${(bytes / 1e6).toFixed(2)} MB received; all the data in after ${f.allDataMs} ms`);
      if (net.firstFrameMs) {
        check(firstMs <= net.firstFrameMs, `first frame within ${net.firstFrameMs} ms on ${net.name}`,
          `${Math.round(firstMs)} ms`);
        check(bytes <= net.bytes, `at most ${net.bytes / 1e6} MB received by the first frame on ${net.name}`,
          `${(bytes / 1e6).toFixed(2)} MB`);
        check(done > 0, `every part of the data arrives on ${net.name}`);
        // With everything in: the disclaimer, the title, its start, PP_1.
        const waited0 = await page.evaluate(() => Module.vtData.waitedAfterAll);
        await longestGap(page);
        await page.screenshot({path: path.join(out, 'load-disclaimer.png')});
        check(await pressUntil(page, 'Titlescreen', 10000), 'on to the title once the data is in');
        await sleep(1500);
        check(await pressUntil(page, 'PP_1', 20000), 'the title starts the game into PP_1');
        await sleep(1500);
        await page.screenshot({path: path.join(out, 'load-PP_1.png')});
        const waited = await page.evaluate(() => Module.vtData.waitedAfterAll) - waited0;
        check(waited === 0, 'no frame waited for data on the way into PP_1', `${waited} frames`);
        figures.longestGapToPP_1Ms = Math.round(await longestGap(page));
        console.log(`figure: longest time between two frames from the disclaimer into PP_1: ${figures.longestGapToPP_1Ms} ms`);
      }
      check(errors.length === 0, `no console errors on ${net.name}`, errors.slice(0, 3).join(' | '));
      await page.close();
    }
    // A page started in a level waits for the level's pictures, then plays.
    const {page, errors, firstMs} = await load(browser, NETWORKS[0], '?room=butcher_3');
    await page.screenshot({path: path.join(out, 'load-butcher_3-waiting.png')});
    const s = await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._vt_state())).room === 'butcher_3',
      {timeout: 60000}).then(() => true).catch(() => false);
    check(s, 'a page started in butcher_3 gets there');
    await allIn(page, 120000).catch(() => 0);
    const w0 = await page.evaluate(() => Module.vtData.waitedAfterAll);
    await page.keyboard.down('ArrowRight');
    await sleep(2000);
    await page.keyboard.up('ArrowRight');
    await page.screenshot({path: path.join(out, 'load-butcher_3.png')});
    const w1 = await page.evaluate(() => Module.vtData.waitedAfterAll);
    check(w1 - w0 === 0, 'butcher_3 plays without waiting once the data is in', `${w1 - w0} frames`);
    console.log(`figure: ?room=butcher_3: first frame (the loading bar) after ${Math.round(firstMs)} ms`);
    check(errors.length === 0, 'no console errors in butcher_3', errors.slice(0, 3).join(' | '));
    await page.close();
  } catch (e) {
    check(false, 'the load test ran to the end', String(e && e.stack || e));
  } finally {
    await browser.close();
  }
  finish(out, 'load-figures.json', figures, failed);
})();
