// What the page's browser tests share: the page served by scripts/serve-web on a free loopback port,
// and Debian's Chromium, headless, with WebGL 2 on SwiftShader (ANGLE over a CPU Vulkan), in a fresh
// profile. Needs puppeteer-core on NODE_PATH (scripts/test-web installs it).
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');

function findChromium() {
  if (process.env.PRECINCT_CHROMIUM) return process.env.PRECINCT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  return null;
}

function startServer(pageDir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(root, 'scripts/serve-web'), '--port', '0', '--dir', pageDir],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /at (http:\/\/\S+)/.exec(chunk.toString());
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}`)));
  });
}

// Resolves with {browser, url, close()}, or null when no chromium is installed.
async function openBrowser(pageDir) {
  const chromium = findChromium();
  if (!chromium) return null;
  const puppeteer = require('puppeteer-core');
  const { server, url } = await startServer(pageDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'precinct-web-'));
  const args = [
    '--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-default-apps', '--mute-audio',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  ];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const close = async () => {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, url, close };
}

// The game's own figures (web/main.cpp's exports), parsed.
function gameCall(page, fn, ...params) {
  return page.evaluate((f, p) => JSON.parse(Module.ccall(f, 'string', p.map(() => 'string'), p)), fn, params);
}

module.exports = { root, openBrowser, gameCall };
