// Shared by the browser test and the screenshot script: serves the built page on loopback,
// starts Debian's Chromium headless through playwright-core, and reads the game's JSON event
// lines from the page's console.
import { createServer } from 'node:http';
import { readFile, mkdtemp } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
};

// A static server for the site folder on 127.0.0.1 and a free port.
export async function serve(site) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? '/index.html' : url.pathname;
    const file = path.join(site, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The project's own server (scripts/web/serve.py): compressed files, real cache headers.
export async function serveAsDeployed(site) {
  const script = path.resolve(import.meta.dirname, '../../scripts/web/serve.py');
  const child = spawn('python3', [script, '--host', '127.0.0.1', '--port', '0', '--dir', site],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, LUMORA_WEB_QUIET: '1' } });
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /on (http:\/\/[^ ]+\/)/.exec(out);
      if (m) ok(m[1]);
    });
    child.on('exit', (code) => fail(new Error(`serve.py ended with ${code}`)));
  });
  return { server: { close: () => child.kill() }, url };
}

// Chromium from LUMORA_CHROMIUM or the PATH.
export function chromiumPath() {
  if (process.env.LUMORA_CHROMIUM) return process.env.LUMORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
      if (found && existsSync(found)) return found;
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/web/setup.sh installs it)');
}

export async function newProfile() {
  return mkdtemp(path.join(tmpdir(), 'lumora-web-profile-'));
}

// A browser with its own profile folder (kept between launches, so IndexedDB survives a
// restart), audio allowed only after a gesture as in a user's browser.
export async function launch(profile, { width = 1024, height = 768, scale = 1, touch = true } = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    // Playwright lets pages play sound unasked; a user's browser waits for a gesture.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: ['--autoplay-policy=user-gesture-required', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  // Headless Chromium lets pages start sound unasked, whatever the flag says: every audio
  // context starts suspended here, as in a user's browser before the first gesture.
  await context.addInitScript(() => {
    const Base = window.AudioContext || window.webkitAudioContext;
    if (!Base) return;
    window.AudioContext = window.webkitAudioContext = class extends Base {
      constructor(options) { super(options); this.suspend(); }
    };
  });
  return context;
}

// Follows one page: every JSON line of the game, and helpers to wait for them.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.other = [];
    page.on('console', (msg) => {
      for (const line of msg.text().split('\n')) {
        try {
          const o = JSON.parse(line);
          if (o && typeof o === 'object' && o.type) { this.events.push(o); continue; }
        } catch {}
        if (line.trim()) this.other.push(line);
      }
    });
    page.on('pageerror', (e) => this.other.push('page error: ' + e.message + '\n' + (e.stack || '')));
  }

  mark() { return this.events.length; }
  since(mark, type) { return this.events.slice(mark).filter((e) => !type || e.type === type); }

  async waitFor(pred, what, timeout = 30000, from = 0) {
    const end = Date.now() + timeout;
    for (;;) {
      const hit = this.events.slice(from).find(pred);
      if (hit) return hit;
      if (Date.now() > end) {
        const tail = this.events.slice(-15).map((e) => JSON.stringify(e)).join('\n');
        throw new Error(`timed out waiting for ${what}; last events:\n${tail}\n${this.other.slice(-10).join('\n')}`);
      }
      await this.page.waitForTimeout(50);
    }
  }
  waitScene(name, from, timeout) {
    return this.waitFor((e) => e.type === 'scene' && e.name === name, `scene ${name}`, timeout, from);
  }

  async object(name) {
    const json = await this.page.evaluate((n) => Module.ccall('lumora_object', 'string', ['string'], [n]), name);
    return JSON.parse(json);
  }
  async pref(key) {
    const json = await this.page.evaluate((k) => Module.ccall('lumora_pref', 'string', ['string'], [k]), key);
    return JSON.parse(json);
  }
  async sounds() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('lumora_sounds', 'string', [], [])));
  }
  async waitObject(name, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const o = await this.object(name);
      if (o) return o;
      if (Date.now() > end) throw new Error(`no active object ${name}`);
      await this.page.waitForTimeout(100);
    }
  }

  // The object's centre in page coordinates: the game counts canvas pixels from the bottom.
  async where(name) {
    const o = await this.waitObject(name);
    return this.page.evaluate(({ x, y }) => {
      const c = Module.canvas;
      const r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
    }, o);
  }
  // One finger pressed at the first point, moved through the others a frame apart, lifted.
  async drag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch('touchStart', points[0]);
    for (const p of points.slice(1)) {
      await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      await touch('touchMove', p);
    }
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    await touch('touchEnd');
    await cdp.detach();
  }
  async tap(name) {
    const p = await this.where(name);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  // Taps until the scene changes (taps while a screen fades in are ignored by design).
  async tapInto(name, scene, tries = 3) {
    for (let i = 0; i < tries; ++i) {
      const mark = this.mark();
      await this.tap(name);
      try {
        return await this.waitScene(scene, mark, 4000);
      } catch (e) {
        if (i === tries - 1) throw e;
      }
    }
  }
  async click(name) {
    const p = await this.where(name);
    await this.page.mouse.click(p.x, p.y);
  }
  audioState() {
    return this.page.evaluate(() => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      return ctx ? ctx.state : 'none';
    });
  }
  async storeSettled(timeout = 10000) {
    await this.page.waitForFunction(() => Module.lumoraStore && !Module.lumoraStore.busy, null, { timeout });
  }
}

export async function open(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const game = new GamePage(page);
  await page.goto(url);
  await game.waitFor((e) => e.type === 'web' && e.event === 'first frame', 'the first frame', 60000);
  return game;
}
