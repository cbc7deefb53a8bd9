// Frame time of the page in headless Chromium (WebGL 2 on SwiftShader): the city (scene 1) from the
// follow camera, the officer standing, for a few seconds after it settles. Prints frames per second, the
// time per frame and the part of it spent inside the game's frame (which includes waiting for the
// rasteriser when ImGui reads GL state back).
//
//   NODE_PATH=~/.cache/precinct-web/npm/node_modules node tests/web/frametime.js [WIDTHxHEIGHT@RATIO ...]
'use strict';
const path = require('path');
const { root, openBrowser, gameCall } = require('./browser');

const sizes = process.argv.slice(2).length ? process.argv.slice(2) : ['540x960@1', '390x844@2'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const opened = await openBrowser(path.join(root, 'build/web/page'));
  if (!opened) throw new Error('no chromium on PATH');
  try {
    for (const size of sizes) {
      const m = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(size);
      if (!m) throw new Error(`'${size}' is not WIDTHxHEIGHT@RATIO`);
      const page = await opened.browser.newPage();
      await page.setViewport({ width: +m[1], height: +m[2], deviceScaleFactor: +m[3], isMobile: true, hasTouch: true });
      await page.goto(`${opened.url}?scene=1`);
      await page.waitForFunction(() => window.precinctLoad && window.precinctLoad.startedMs, { timeout: 60000 });
      await sleep(3000);
      const a = await gameCall(page, 'precinct_frame_stats');
      const t0 = Date.now();
      await sleep(8000);
      const b = await gameCall(page, 'precinct_frame_stats');
      const seconds = (Date.now() - t0) / 1000;
      const frames = b.frames - a.frames;
      console.log(`${size} (${m[1] * m[3]}x${m[2] * m[3]} px): ${(frames / seconds).toFixed(1)} fps, ` +
                  `${((1000 * seconds) / frames).toFixed(1)} ms per frame, ${((b.workMs - a.workMs) / frames).toFixed(1)} ms in the game's frame`);
      await page.close();
    }
  } finally {
    await opened.close();
  }
})().catch((e) => {
  console.error(`frametime: ${e.message}`);
  process.exit(1);
});
