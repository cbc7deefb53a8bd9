// The page in a real browser, as a phone player meets it: Debian's Chromium, headless, WebGL 2 on
// SwiftShader, a portrait phone screen with touch. Loads the page, taps Accept on the consent panel and
// Play when the bar is full, drags a finger and checks that the officer walked, then reloads and checks
// that the save came back from IndexedDB. Prints the first load and the frame times.
//
//   node tests/web/smoke.js PAGE_DIR [--shots DIR]
//
// Needs puppeteer-core on NODE_PATH (scripts/test-web installs it) and chromium on PATH or in
// $PRECINCT_CHROMIUM. Exit 0 passed, 1 failed, 77 skipped (no browser).
'use strict';
const fs = require('fs');
const path = require('path');
const { root, openBrowser, gameCall: call } = require('./browser');

const args = process.argv.slice(2);
const pageDir = path.resolve(args[0] || path.join(root, 'build/web/page'));
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : null;
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function log(text) { console.log(`web-smoke: ${text}`); }
let passed = 0;
function check(ok, what, failure) {
  if (!ok) fail(failure || what);
  passed++;
  log(`ok: ${what}`);
}
function fail(text) { console.error(`web-smoke: FAILED: ${text}`); process.exitCode = 1; throw new Error(text); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, what, fn, timeoutMs, ...fnArgs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, ...fnArgs);
    if (value) return value;
    const fatal = await page.evaluate(() => {
      const m = document.getElementById('message');
      return m && m.style.display !== 'none' ? m.textContent : null;
    });
    if (fatal) fail(`${what}: the page says "${fatal}"`);
    if (Date.now() > until) fail(`${what}: not within ${timeoutMs / 1000} s`);
    await sleep(100);
  }
}

// The centre of a UI object in CSS pixels of the page, from the engine's pixels (origin bottom-left).
async function uiPoint(page, objectPath) {
  const at = await call(page, 'precinct_ui_centre', objectPath);
  if (!at) return null;
  const [x, y, w, h] = at;
  return { x: (x / w) * phone.width, y: ((h - y) / h) * phone.height };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 5, radiusY: 5, force: 1 })),
  });
}

// Waits until the UI object is shown, then taps it with a finger.
async function tap(page, cdp, objectPath, timeoutMs = 30000) {
  await waitFor(page, `${objectPath} on screen`,
                (p) => JSON.parse(Module.ccall('precinct_ui_centre', 'string', ['string'], [p])), timeoutMs, objectPath);
  const point = await uiPoint(page, objectPath);
  await touch(cdp, 'touchStart', [{ ...point, id: 1 }]);
  await sleep(80);
  await touch(cdp, 'touchEnd', []);
  log(`tapped ${objectPath} at (${point.x.toFixed(0)}, ${point.y.toFixed(0)})`);
}

async function screenshot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

async function started(page) {
  return waitFor(page, 'the game starting', () => window.precinctLoad && window.precinctLoad.startedMs, 90000);
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'precinct.wasm'))) fail(`${pageDir} holds no page (scripts/build-web)`);
  let opened;
  try {
    opened = await openBrowser(pageDir);
  } catch (e) {
    if (e.code === 'MODULE_NOT_FOUND') fail('puppeteer-core is not installed (scripts/test-web installs it)');
    throw e;
  }
  if (!opened) {
    log('skipped: no chromium on PATH (apt-get install chromium, or set PRECINCT_CHROMIUM)');
    process.exit(77);
  }
  const { browser, url, close } = opened;
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      const text = m.text();
      if (/^precinct|error/i.test(text)) log(`page: ${text}`);
    });
    await page.setViewport(phone);
    const cdp = await page.createCDPSession();

    await page.goto(url, { waitUntil: 'load' });
    await screenshot(page, '1-loading.png');
    await started(page);
    check(true, 'the page loaded and the game started');
    const load = await page.evaluate(() => window.precinctLoad);
    log(`first load: ${(load.bytes / 1048576).toFixed(1)} MB downloaded in ${(load.downloadMs / 1000).toFixed(2)} s, ` +
        `game started after ${(load.startedMs / 1000).toFixed(2)} s`);
    const gl = await page.evaluate(() => {
      const c = document.createElement('canvas').getContext('webgl2');
      const info = c && c.getExtension('WEBGL_debug_renderer_info');
      return c ? (info ? c.getParameter(info.UNMASKED_RENDERER_WEBGL) : c.getParameter(c.RENDERER)) : 'none';
    });
    log(`WebGL 2 renderer: ${gl}`);

    await sleep(1500);
    await screenshot(page, '2-consent.png');
    // The privacy button opens the configured address in a new tab, and nothing else.
    const privacyUrl = JSON.parse(fs.readFileSync(path.join(root, 'content/config/services.json'))).privacy_policy_url;
    const newTab = new Promise((resolve) => browser.once('targetcreated', (t) => resolve(t.url())));
    await tap(page, cdp, '/Canvas/Consent/Dialog/Privacy');
    const openedUrl = await Promise.race([newTab, sleep(5000).then(() => null)]);
    check(openedUrl === privacyUrl, `the privacy button opened ${privacyUrl} in a new tab`,
          `the privacy button opened ${openedUrl} instead of ${privacyUrl}`);
    await page.bringToFront();
    await tap(page, cdp, '/Canvas/Consent/Dialog/Accept');
    // The bar fills in about seven game seconds (longer where frames are slow); then Play shows.
    await tap(page, cdp, '/Canvas/Play', 60000);
    await waitFor(page, 'the officer in the city',
      () => JSON.parse(Module.ccall('precinct_object_position', 'string', ['string'], ['/Officer'])), 30000);
    check(true, 'Play led into the city');
    await sleep(1500);
    await screenshot(page, '4-city.png');

    // Drag: down in the lower middle, then up the screen for two seconds, a second finger resting
    // on the other side meanwhile (the joystick follows the first finger).
    const start = { x: phone.width / 2, y: phone.height * 0.7, id: 1 };
    const from = await call(page, 'precinct_object_position', '/Officer');
    const stats0 = await call(page, 'precinct_frame_stats');
    const t0 = Date.now();
    const second = { x: phone.width * 0.85, y: phone.height * 0.4, id: 2 };
    let atLift = null;
    await touch(cdp, 'touchStart', [start]);
    for (let i = 1; i <= 20; i++) {
      const first = { ...start, y: start.y - Math.min(i, 8) * 12 };
      if (i === 8) await touch(cdp, 'touchStart', [first, second]);
      else if (i === 12) {
        // The second finger lifts, the first stays (a point left out of the list is released).
        await touch(cdp, 'touchMove', [first]);
        atLift = await call(page, 'precinct_object_position', '/Officer');
      } else await touch(cdp, 'touchMove', i > 8 && i < 12 ? [first, second] : [first]);
      await sleep(100);
    }
    await screenshot(page, '5-drag.png');
    await touch(cdp, 'touchEnd', []);
    const to = await call(page, 'precinct_object_position', '/Officer');
    check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0 &&
                                    (!window.visualViewport || window.visualViewport.scale === 1)),
          'the drags neither scrolled nor zoomed the page');
    const afterLift = Math.hypot(to[0] - atLift[0], to[2] - atLift[2]);
    check(afterLift > 0.5, 'the officer kept walking after a second finger came and went',
          `the officer stopped when a second finger lifted (${afterLift.toFixed(2)} m after it)`);
    const stats1 = await call(page, 'precinct_frame_stats');
    const seconds = (Date.now() - t0) / 1000;
    const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
    log(`officer moved ${moved.toFixed(2)} m while dragged (from ${from.map((v) => v.toFixed(1))} to ${to.map((v) => v.toFixed(1))})`);
    check(moved > 1.0, 'the officer walked under the dragged finger', 'the officer did not move under the dragged finger');
    const frames = stats1.frames - stats0.frames;
    log(`frames in the city while walking: ${(frames / seconds).toFixed(1)} per second, ` +
        `${((stats1.workMs - stats0.workMs) / frames).toFixed(2)} ms of work in each ` +
        `(SwiftShader, ${phone.width}x${phone.height} CSS px at ${phone.deviceScaleFactor}x)`);

    // The save: what the game holds now must come back after a reload, from IndexedDB.
    const saved = await call(page, 'precinct_saved_values');
    if (Object.keys(saved).length === 0) fail('nothing was saved');
    // As a phone does before it closes a tab: the page is hidden, which copies the save at once.
    const syncs = await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return Module.precinctSyncCount;
    });
    await waitFor(page, 'the save reaching IndexedDB once the page was hidden', (n) => Module.precinctSyncCount > n && Module.precinctSyncIdle(), 10000, syncs);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await sleep(500);
    const back = await call(page, 'precinct_saved_values');
    for (const [key, value] of Object.entries(saved)) {
      if (back[key] !== value) fail(`after a reload the save has ${key} = ${back[key]}, before it had ${value}`);
    }
    check(true, `the save survived a reload (${Object.keys(saved).length} values)`);
    // A second tab of the game would copy its own save over this one's: it is turned away.
    const other = await browser.newPage();
    await other.goto(url, { waitUntil: 'load' });
    // The lock is asked for once the page has loaded its code and data, as long as a start can take.
    await waitFor(other, 'a second tab turned away', () => {
      const m = document.getElementById('message');
      return m && m.style.display !== 'none' && /already open/.test(m.textContent) ? m.textContent : null;
    }, 90000);
    await other.close();
    await page.bringToFront();
    check(true, 'a second tab of the game is turned away while the first is open');
    await sleep(1500);
    await screenshot(page, '6-reloaded.png');
    check(errors.length === 0, 'no script errors on the page', `errors on the page: ${errors.join('; ')}`);
    console.log(`smoke: ${passed} passed, 0 failed`);
  } finally {
    await close();
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error(`web-smoke: FAILED: ${e.stack || e}`);
  process.exit(1);
});
