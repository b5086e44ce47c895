// The browser build in headless Chromium, served under a strict
// Content-Security-Policy: load, play by keyboard and by touch, sound,
// settings across a reload, the frame rate, the end card, the pause when the
// tab is hidden or the phone upright, and the focus inside a portal's frame.
//   node browser.js URL OUT_DIR
// Prints one "ok:"/"FAIL:" line per check and the figures; exits 1 on a failure.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out, serviceUrl, serviceKey] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
let failed = 0;
const check = (ok, what, detail = '') => {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failed++;
};
const foreign = [];  // requests anywhere but the page's own server
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const {args, finish} = require('./chromium');

const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vt_state())));

async function waitFor(page, what, test, ms) {
  const until = Date.now() + ms;
  let s;
  while (Date.now() < until) {
    s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await sleep(50);
  }
  check(false, what, s ? `room ${s.room}` : 'no state');
  return null;
}

// Pixels of the page that are not black, from a real screenshot.
async function nonBlack(page, file) {
  const png = await page.screenshot({path: file});
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 8 || d[i + 1] > 8 || d[i + 2] > 8) n++;
    return n / (c.width * c.height);
  }, Buffer.from(png).toString('base64'));
}

// Presses (a key, or a tap) until the game reaches `room`: how many steps
// the screen takes to accept input depends on the frame rate.
async function pressUntil(page, what, press, room, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    await press();
    const t = Date.now() + 700;
    while (Date.now() < t) {
      const s = await state(page).catch(() => null);
      if (s && s.room === room && (room !== 'PP_1' || s.player)) { check(true, what); return s; }
      await sleep(50);
    }
  }
  const s = await state(page).catch(() => null);
  check(false, what, s ? `still in ${s.room}` : 'no state');
  return null;
}
// While something is held: the state once the cook has gone 40 px right,
// or after 6 s.
async function holdUntilMoved(page, before) {
  const until = Date.now() + 6000;
  let s = before;
  while (Date.now() < until) {
    await sleep(100);
    s = await state(page);
    if (s.player && before.player && s.player.x > before.player.x + 40) break;
  }
  return s;
}
const key = (page, k) => async () => { await page.keyboard.down(k); await sleep(60); await page.keyboard.up(k); };

async function open(browser, viewport, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => {
    // The game's debug lines are messages, never warnings or errors.
    if (m.type() === 'error' || (m.type() === 'warning' && /option saved/.test(m.text()))) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => { if (!r.url().startsWith(url) && !r.url().startsWith('data:')) foreign.push(r.url()); });
  await page.setViewport(viewport);
  const t0 = Date.now();
  await page.goto(url + query, {waitUntil: 'load'});
  await page.waitForFunction(() => window.vantorraStats && vantorraStats.frames > 0, {timeout: 30000});
  const first = await page.evaluate(() => vantorraStats.firstFrameMs);
  return {page, errors, first, wall: Date.now() - t0};
}

// Frames and frame times over `ms`: rate of passes, 95th percentile of the
// time between them and of the time the game spent in one.
async function measure(page, ms) {
  return page.evaluate(async (ms) => {
    const gaps = [];
    let last = 0;
    const step = () => JSON.parse(Module.UTF8ToString(Module._vt_state())).step;
    const s0 = step();
    await new Promise((done) => {
      const t0 = performance.now();
      const tick = (t) => {
        if (last) gaps.push(t - last);
        last = t;
        if (t - t0 < ms) requestAnimationFrame(tick); else done();
      };
      requestAnimationFrame(tick);
    });
    const pass = vantorraStats.passMs.slice(-Math.min(vantorraStats.passMs.length, gaps.length));
    const p95 = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length * 0.95)] || 0; };
    return {fps: gaps.length / (ms / 1000), stepsPerSec: (step() - s0) / (ms / 1000),
            gapP95: p95(gaps), passP95: p95(pass)};
  }, ms);
}

// A point of the 960 x 540 canvas in page coordinates.
async function toPage(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left + x * r.width / 960, y: r.top + y * r.height / 540};
  }, x, y);
}

async function tap(page, x, y, hold = 120) {
  const p = await toPage(page, x, y);
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(hold);
  await page.touchscreen.touchEnd();
}

(async () => {
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir: path.join(out, 'profile')});
  const figures = {};
  try {
    // ---- keyboard, at 960 x 540 ----
    let {page, errors, first, wall} = await open(browser, {width: 960, height: 540});
    figures.firstFrameMs = Math.round(first);
    console.log(`figure: first frame ${Math.round(first)} ms after the page began, ${wall} ms to load and draw`);
    await page.screenshot({path: path.join(out, 'page-960x540-start.png')});
    await waitFor(page, 'the disclaimer', (s) => s.room === 'Disclaimer', 10000);
    await pressUntil(page, 'the title screen by keyboard', key(page, 'z'), 'Titlescreen', 10000);
    await sleep(1500);
    figures.title = await measure(page, 5000);
    console.log(`figure: title: ${figures.title.fps.toFixed(1)} fps, ${figures.title.stepsPerSec.toFixed(1)} steps/s, p95 frame gap ${figures.title.gapP95.toFixed(1)} ms, p95 pass ${figures.title.passP95.toFixed(2)} ms`);
    await page.screenshot({path: path.join(out, 'page-960x540-title.png')});
    await pressUntil(page, 'PP_1 by keyboard', key(page, 'z'), 'PP_1', 20000);
    await sleep(500);
    const before = await state(page);
    await page.keyboard.down('ArrowRight');
    const after = await holdUntilMoved(page, before);
    await page.keyboard.up('ArrowRight');
    check(after.player && before.player && after.player.x > before.player.x + 20, 'the cook walks right by keyboard',
      `x ${before.player && before.player.x} -> ${after.player && after.player.x}`);
    const lit = await nonBlack(page, path.join(out, 'page-960x540-PP_1.png'));
    check(lit > 0.3, 'the screenshot is not black', `${(100 * lit).toFixed(0)}% lit`);
    const audio = await page.evaluate(() => window.AL && AL.currentCtx && AL.currentCtx.audioCtx.state);
    check(audio === 'running', 'sound context running', String(audio));
    // Settings: what the game wrote reaches IndexedDB and is there after a reload.
    await page.waitForFunction(() => !(Module.vtPersist && Module.vtPersist.busy), {timeout: 5000});
    const saved = await page.evaluate(() => {
      const dir = '/libsdl/Vantorra/Vantorra';
      const out = {};
      try { for (const f of FS.readdir(dir)) if (f.endsWith('.ini') || f.endsWith('.json')) out[f] = FS.readFile(dir + '/' + f, {encoding: 'utf8'}); } catch (e) {}
      return out;
    });
    check(Object.keys(saved).length > 0, 'settings written', Object.keys(saved).join(', '));
    check(errors.length === 0, 'no console errors (keyboard)', errors.slice(0, 3).join(' | '));
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => window.vantorraStats && vantorraStats.frames > 0, {timeout: 30000});
    const back = await page.evaluate((names) => {
      const out = {};
      for (const f of names) { try { out[f] = FS.readFile('/libsdl/Vantorra/Vantorra/' + f, {encoding: 'utf8'}); } catch (e) {} }
      return out;
    }, Object.keys(saved));
    check(Object.keys(saved).length > 0 && JSON.stringify(back) === JSON.stringify(saved), 'settings read back after a reload');
    await page.close();

    // ---- butcher_3's frame rate ----
    ({page, errors} = await open(browser, {width: 960, height: 540}, '?room=butcher_3'));
    await waitFor(page, 'butcher_3', (s) => s.room === 'butcher_3', 5000);
    await sleep(500);
    figures.butcher_3 = await measure(page, 5000);
    console.log(`figure: butcher_3: ${figures.butcher_3.fps.toFixed(1)} fps, ${figures.butcher_3.stepsPerSec.toFixed(1)} steps/s, p95 frame gap ${figures.butcher_3.gapP95.toFixed(1)} ms, p95 pass ${figures.butcher_3.passP95.toFixed(2)} ms`);
    await page.screenshot({path: path.join(out, 'page-960x540-butcher_3.png')});
    check(errors.length === 0, 'no console errors (butcher_3)', errors.slice(0, 3).join(' | '));
    await page.close();

    // ---- touch alone, on a phone held sideways, then upright ----
    for (const [w, h] of [[844, 390], [390, 844]]) {
      ({page, errors} = await open(browser, {width: w, height: h, hasTouch: true, isMobile: true, deviceScaleFactor: 3}));
      const tag = `${w}x${h}`;
      await waitFor(page, `the disclaimer (${tag})`, (s) => s.room === 'Disclaimer', 10000);
      await sleep(300);
      if (h > w) {
        // Upright: a prompt to turn the phone covers the strip the game would be.
        const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
        check(turn !== 'none', 'an upright phone is asked to turn', turn);
        await page.screenshot({path: path.join(out, `page-${tag}-turn.png`)});
        await page.setViewport({width: h, height: w, hasTouch: true, isMobile: true, deviceScaleFactor: 3});
        await sleep(300);
        const gone = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
        check(gone === 'none', 'turned sideways, the prompt goes', gone);
      }
      const press = () => tap(page, 480, 300);  // anywhere on the notice
      await pressUntil(page, `the title screen by touch (${tag})`, press, 'Titlescreen', 10000);
      await sleep(1500);
      await page.screenshot({path: path.join(out, `page-${tag}-title.png`)});
      // A tap anywhere lights the title up; a tap on START starts.
      await pressUntil(page, `PP_1 by touch (${tag})`, () => tap(page, 204, 480), 'PP_1', 20000);
      await sleep(500);
      const b = await state(page);
      const stick = await toPage(page, 230, 390);  // right of the joystick's centre
      await page.touchscreen.touchStart(stick.x, stick.y);
      const a = await holdUntilMoved(page, b);
      await page.screenshot({path: path.join(out, `page-${tag}-PP_1.png`)});
      await page.touchscreen.touchEnd();
      check(a.player && b.player && a.player.x > b.player.x + 20, `the cook moves with the joystick held (${tag})`,
        `x ${b.player && b.player.x} -> ${a.player && a.player.x}`);
      check(errors.length === 0, `no console errors (${tag})`, errors.slice(0, 3).join(' | '));
      await page.close();
    }
    // ---- upright in play: the game pauses under the prompt ----
    ({page, errors} = await open(browser, {width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 3},
      '?room=PP_1'));
    await waitFor(page, 'PP_1 (phone)', (s) => s.room === 'PP_1' && s.player, 10000);
    await sleep(500);
    await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3});
    await waitFor(page, 'turned upright in play, the game pauses', (s) => s.music && s.music.paused, 5000);
    await page.screenshot({path: path.join(out, 'page-390x844-turn-PP_1.png')});
    check(errors.length === 0, 'no console errors (upright in play)', errors.slice(0, 3).join(' | '));
    await page.close();

    // ---- a hidden tab pauses the game ----
    ({page, errors} = await open(browser, {width: 960, height: 540}, '?room=PP_1'));
    await waitFor(page, 'PP_1 (tab)', (s) => s.room === 'PP_1' && s.player, 10000);
    await sleep(500);
    const other = await browser.newPage();
    await other.bringToFront();
    // Headless windows need not report the switch; the page is told as a browser tells it.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await other.close();
    await page.bringToFront();
    await waitFor(page, 'back on the tab, the pause menu is open', (s) => s.music && s.music.paused, 5000);
    check(errors.length === 0, 'no console errors (hidden tab)', errors.slice(0, 3).join(' | '));
    await page.close();

    // ---- the end: QUIT shows the end card; a key plays again from the disclaimer ----
    ({page, errors} = await open(browser, {width: 960, height: 540}, '?room=Titlescreen'));
    await sleep(1000);
    await key(page, 'z')();
    await sleep(1500);
    await key(page, 'ArrowRight')();
    await sleep(200);
    await key(page, 'z')();  // options
    await sleep(300);
    await key(page, 'ArrowDown')();
    await sleep(200);
    await key(page, 'ArrowRight')();  // the timer switch writes its debug line
    await sleep(300);
    await key(page, 'Escape')();
    await sleep(300);
    await key(page, 'ArrowRight')();
    await sleep(200);
    await key(page, 'z')();  // quit
    const card = await waitFor(page, 'QUIT shows the end card', (s) => s.room === 'endcard', 10000);
    if (card) {
      const s0 = card.step;
      await sleep(1000);
      const s1 = (await state(page)).step;
      check(s1 > s0 + 20, 'the end card keeps drawing frames', `steps ${s0} -> ${s1}`);
      await page.screenshot({path: path.join(out, 'page-960x540-endcard.png')});
      await pressUntil(page, 'a key on the end card returns to the disclaimer', key(page, 'x'), 'Disclaimer', 5000);
    }
    check(errors.length === 0, 'no console errors or warnings (end card)', errors.slice(0, 3).join(' | '));
    await page.close();

    // ---- inside a portal's frame the game waits for a click to take the keys ----
    page = await browser.newPage();
    await page.setViewport({width: 1000, height: 700});
    // A page of another origin (the same server by another name) holds the
    // frame; its own policy is the portal's business, not the game's.
    await page.setBypassCSP(true);
    await page.goto(url.replace('127.0.0.1', 'localhost') + 'portal', {waitUntil: 'load'}).catch(() => {});
    await page.setContent(`<input id="q"><iframe id="g" src="${url}" width="960" height="540"></iframe>`,
      {waitUntil: 'load'});
    await page.focus('#q');
    const frame = page.frames().find((f) => f.url().startsWith(url));
    await frame.waitForFunction(() => window.vantorraStats && vantorraStats.frames > 0, {timeout: 30000})
      .catch(async (e) => {
        const why = await frame.evaluate(() => document.getElementById('status').textContent).catch(() => '?');
        throw new Error(`the framed game drew no frame (${why}): ${e}`);
      });
    await sleep(1000);
    const kept = await page.evaluate(() => document.activeElement && document.activeElement.id);
    check(kept === 'q', 'a framed game leaves the keyboard where it was', String(kept));
    await page.click('#g');
    await sleep(300);
    const took = await page.evaluate(() => document.activeElement && document.activeElement.id);
    check(took === 'g', 'a click in the frame gives the game the keyboard', String(took));
    await page.close();

    // ---- the login dialog on a phone opens a text field for its keyboard ----
    ({page, errors} = await open(browser, {width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 3},
      '?room=Titlescreen'));
    await sleep(1000);
    await tap(page, 844, 438);  // the first jump lights the title up and brings the row in
    await sleep(2000);
    let shown = false;
    for (let i = 0; i < 10 && !shown; i++) {
      await tap(page, 840, 42);  // the login button
      for (let t = 0; t < 10 && !shown; t++) {
        await sleep(100);
        shown = await page.evaluate(() => getComputedStyle(vantorraTextField).display !== 'none' &&
          document.activeElement === vantorraTextField);
      }
    }
    check(shown, 'the login dialog shows a focused text field by touch');
    if (shown) {
      await page.type('#type', 'cook', {delay: 40});
      await sleep(300);
      await page.screenshot({path: path.join(out, 'page-844x390-login.png')});
      const left = await page.evaluate(() => vantorraTextField.value);
      check(left === ' ', 'what is typed is handed to the game', JSON.stringify(left));
      await page.keyboard.press('Escape');
      await sleep(500);
      const hidden = await page.evaluate(() => getComputedStyle(vantorraTextField).display === 'none');
      check(hidden, 'closing the dialog hides the text field');
    }
    check(errors.length === 0, 'no console errors (login by touch)', errors.slice(0, 3).join(' | '));
    await page.close();

    check(foreign.length === 0, 'without an account configured nothing is sent', foreign.slice(0, 3).join(' '));

    // ---- the online client through the browser's fetch, against a stand-in ----
    ({page, errors} = await open(browser, {width: 960, height: 540}));
    await page.evaluate(async (base, key) => {
      const dir = '/libsdl/Vantorra/Vantorra';
      FS.writeFile(dir + '/gamejolt.ini', `[GameJolt]\nGameID=4242\nPrivateKey=${key}\nBaseURL=${base}\n`);
      FS.writeFile(dir + '/gamejolt_login.json', JSON.stringify({username: 'tester', user_token: 'tok'}));
      await new Promise((done) => FS.syncfs(false, done));
    }, serviceUrl, serviceKey);
    await page.goto(url + '?room=Titlescreen', {waitUntil: 'load'});
    await page.waitForFunction(() => window.vantorraStats && vantorraStats.frames > 0, {timeout: 30000});
    const logFile = path.join(out, 'service.log');
    const until = Date.now() + 15000;
    let log = '';
    while (Date.now() < until) {
      log = fs.readFileSync(logFile, 'utf8');
      if (/avatar\.png/.test(log)) break;
      await sleep(100);
    }
    check(/\/users\/ signed/.test(log), 'the cached login asks the service for the user, signed', log.trim().replace(/\n/g, '; '));
    check(/avatar\.png/.test(log), 'the answer is handled: the avatar is fetched next');
    check(errors.length === 0, 'no console errors (online)', errors.slice(0, 3).join(' | '));
    await page.screenshot({path: path.join(out, 'page-960x540-online.png')});
    await page.evaluate(async () => {
      const dir = '/libsdl/Vantorra/Vantorra';
      for (const f of ['gamejolt.ini', 'gamejolt_login.json']) { try { FS.unlink(dir + '/' + f); } catch (e) {} }
      await new Promise((done) => FS.syncfs(false, done));
    });
    await page.close();
  } catch (e) {
    check(false, 'the browser test ran to the end', String(e && e.stack || e));
  } finally {
    await browser.close();
  }
  finish(out, 'figures.json', figures, failed);
})();
