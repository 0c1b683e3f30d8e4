// The browser page as a phone and tablet app: installable, playable offline after a first
// visit, a loading bar that follows the bytes, a plain word when the browser cannot run the
// game, the safe area of a notched phone, and the screen kept awake while a child plays.
// Served by scripts/web/serve.py, as deployed. Run by tests/web/run.sh on a built site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serveAsDeployed, newProfile, launch, open, GamePage } from './lumora_page.mjs';

const site = process.env.LUMORA_WEB_SITE || path.resolve(import.meta.dirname, '../../build-web/site');
const loaded = (game) => game.waitFor((e) => e.type === 'web' && e.event === 'first frame', 'the first frame', 60000);
const MUSIC = /lumora\.[0-9a-f]{12}\.music\d\.ogg$/;
const arrived = (game, from = 0) => game.waitFor((e) => e.type === 'web' && e.event === 'file arrived' &&
  /music0/.test(e.path), 'the menu music', 30000, from);
// The mixer's music stream sounds (after the first tap let the page start its sound).
async function musicPlays(game, timeout = 10000) {
  const end = Date.now() + timeout;
  while ((await game.sounds()).music !== 1) {
    if (Date.now() > end) throw new Error(`no music: ${JSON.stringify(await game.sounds())}`);
    await game.page.waitForTimeout(100);
  }
}

async function withBrowser(t, options = {}) {
  const { server, url } = await serveAsDeployed(site);
  const context = await launch(await newProfile(), options);
  t.after(async () => { await context.close().catch(() => {}); server.close(); });
  return { context, url };
}

test('the page installs as an app, shows its loading and plays offline after one visit', async (t) => {
  const { context, url } = await withBrowser(t, { width: 844, height: 390, scale: 3 });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  let all = 0;
  const musicAsked = [];  // whether the first frame was drawn when each music file was asked for
  page.on('request', (r) => {
    if (MUSIC.test(r.url())) musicAsked.push(game.events.some((e) => e.event === 'first frame'));
  });
  page.on('requestfinished', async (r) => {
    const s = await r.sizes().catch(() => null);
    if (!s) return;
    all += s.responseBodySize + s.responseHeadersSize;
    if (!game.events.some((e) => e.event === 'first frame')) bytes += s.responseBodySize + s.responseHeadersSize;
  });
  // A phone on a 9 Mbit/s line with 85 ms to the server.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 85,
    downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
  const game = new GamePage(page);
  const start = Date.now();
  await page.goto(url);
  await loaded(game);
  t.diagnostic(`first visit: ${(bytes / 1e6).toFixed(2)} MB transferred, first frame after ` +
    `${Date.now() - start} ms at 9 Mbit/s and 85 ms`);
  await arrived(game);
  await game.waitFor((e) => e.type === 'web' && e.event === 'file arrived' && /music1/.test(e.path), 'the second music', 30000);
  await page.waitForTimeout(200);  // the last request's sizes
  t.diagnostic(`first visit with its music: ${(all / 1e6).toFixed(2)} MB transferred, the music ` +
    `there after ${Date.now() - start} ms`);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0,
    downloadThroughput: -1, uploadThroughput: -1 });

  await t.test('the loading bar followed the bytes to the end', () => {
    const steps = game.events.filter((e) => e.type === 'web' && e.event === 'loading').map((e) => e.percent);
    assert.ok(steps.length >= 2, `loading steps: ${steps}`);
    assert.deepEqual([...steps].sort((a, b) => a - b), steps, 'it only grows');
    assert.equal(steps.at(-1), 100);
  });

  await t.test('the music is fetched only after the first frame', () => {
    assert.deepEqual(musicAsked, [true, true]);
    const order = game.events.filter((e) => e.type === 'web' && /first frame|file arrived/.test(e.event)).map((e) => e.event);
    assert.deepEqual(order, ['first frame', 'file arrived', 'file arrived']);
  });

  await t.test('the drawing buffer is at most twice the page pixels', async () => {
    const size = await page.evaluate(() => ({ w: Module.canvas.width, cw: Module.canvas.clientWidth }));
    assert.equal(size.w, size.cw * 2);
  });

  await t.test('Chromium finds it installable, with its icons and a full-screen display', async () => {
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, 'fullscreen');
    assert.equal(m.orientation, 'landscape');
    const sizes = m.icons.map((i) => `${i.sizes} ${i.purpose}`);
    for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.includes(want), want);
    for (const icon of m.icons) {
      const res = await page.request.get(new URL(icon.src, url).href);
      assert.equal(res.status(), 200, icon.src);
    }
  });

  await t.test('the files come brotli-compressed when asked, else gzipped; the hashed ones cached for long', async () => {
    const build = await page.evaluate(() => LUMORA_BUILD);
    assert.match(build, /^[0-9a-f]{12}$/);
    const cases = [
      { accept: 'gzip, deflate, br', coding: 'br' },
      { accept: 'br', coding: 'br' },
      { accept: 'gzip, deflate', coding: 'gzip' },
      { accept: 'br;q=0, gzip', coding: 'gzip' },
      { accept: 'identity', coding: undefined },
    ];
    for (const file of [`lumora.${build}.wasm`, `lumora.${build}.data`, `lumora.${build}.js`, '']) {
      for (const c of cases) {
        const res = await page.request.get(url + file, { headers: { 'Accept-Encoding': c.accept } });
        const h = res.headers();
        assert.equal(h['content-encoding'], c.coding, `${file || 'the page'} for ${c.accept}`);
        assert.match(h.vary, /Accept-Encoding/);
      }
    }
    const wasm = await page.request.get(`${url}lumora.${build}.wasm`, { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(wasm.headers()['content-type'], 'application/wasm');
    assert.match(wasm.headers()['cache-control'], /immutable/);
    const music = await page.request.get(`${url}lumora.${build}.music0.ogg`, { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(music.headers()['content-type'], 'audio/ogg');
    assert.equal(music.headers()['content-encoding'], undefined, 'a sound is compressed already');
    assert.match(music.headers()['cache-control'], /immutable/);
    const index = await page.request.get(url);
    assert.equal(index.headers()['cache-control'], 'no-cache');
  });

  await t.test('the first visit agrees to the consent; offline, a reload plays to the hub and keeps it', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      if (keys.length !== 1) return false;
      const c = await caches.open(keys[0]);
      const kept = (await c.keys()).map((r) => r.url);
      return kept.length >= 16 && kept.filter((u) => /music\d\.ogg$/.test(u)).length === 2;
    }, null, { timeout: 20000 });
    await game.waitScene('Menu', 0, 20000);
    await game.tap('FirstFlag2Button');
    await musicPlays(game);
    await page.waitForTimeout(3000);  // the consent dialog comes in
    const mark = game.mark();
    await game.click('AgreeButton');
    await game.waitScene('Menu', mark, 10000);  // agreeing reloads the menu
    await game.waitFor((e) => e.type === 'web' && e.event === 'store saved', 'the store saved', 10000, mark);
    await game.storeSettled();
    assert.equal(await game.pref('GDPR'), 123);

    await context.setOffline(true);
    const again = new GamePage(page);
    const t0 = Date.now();
    await page.reload();
    await loaded(again);
    t.diagnostic(`offline reload: first frame after ${Date.now() - t0} ms`);
    assert.equal(await again.pref('GDPR'), 123, 'the consent is still given');
    await again.waitScene('Menu', 0, 20000);
    await again.tap('FirstFlag2Button');
    await arrived(again);
    await musicPlays(again);
    await page.waitForTimeout(2500);
    await again.tapInto('GameButton', 'PilihPermainan');
    await context.setOffline(false);
  });
});

test('until its music comes the game plays on silently, and the music starts when it arrives', async (t) => {
  const { context, url } = await withBrowser(t);
  let release;
  const held = new Promise((ok) => { release = ok; });
  await context.route(MUSIC, async (r) => { await held; await r.continue(); });
  const game = await open(context, url);
  await game.waitScene('Menu', 0, 20000);
  const mark = game.mark();
  await game.tap('FirstFlag2Button');
  await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'button', 'the button sound', 5000, mark);
  await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'music0', 'the menu music asked for', 5000, mark);
  await game.page.waitForTimeout(3000);  // the consent dialog comes in
  await game.click('AgreeButton');
  await game.page.waitForTimeout(1500);
  await game.tapInto('GameButton', 'PilihPermainan');
  const silent = await game.sounds();
  assert.equal(silent.music, 0, 'no music yet');
  assert.ok(silent.waiting >= 1, JSON.stringify(silent));
  assert.equal(await game.audioState(), 'running');
  assert.deepEqual(game.events.filter((e) => e.type === 'log' && /music/.test(e.text || '')), [],
    'a music on its way is no fault');
  assert.equal(game.events.filter((e) => e.event === 'file arrived').length, 0);

  const late = game.mark();
  release();
  await arrived(game, late);
  await musicPlays(game);  // the hub's music, once its own file is there too
  await game.tapInto('Intro1Button', 'Intro1');
  await musicPlays(game);  // the menu music again, in the activity
});

test('a browser that cannot run the game says so in both languages', async (t) => {
  const cases = [
    { name: 'no WebAssembly', id: 'no-wasm', init: () => { delete window.WebAssembly; } },
    { name: 'no canvas', id: 'no-canvas', init: () => {
      HTMLCanvasElement.prototype.getContext = () => null;
    } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const { context, url } = await withBrowser(t);
      await context.addInitScript(c.init);
      const page = context.pages()[0] || await context.newPage();
      await page.goto(url);
      const notice = page.locator(`#${c.id}`);
      await notice.waitFor({ state: 'visible', timeout: 5000 });
      const text = await notice.innerText();
      assert.match(text, /Browser ini/);
      assert.match(text, /This browser/);
      assert.equal(await page.locator('#loading').isVisible(), false);
    });
  }

  await t.test('a program that cannot be fetched shows "Ada masalah · Something went wrong" and a reload', async () => {
    const { context, url } = await withBrowser(t);
    await context.route(/lumora\.[0-9a-f]{12}\.js$/, (r) => r.fulfill({ status: 404, body: '' }));
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url);
    await page.locator('#crashed').waitFor({ state: 'visible', timeout: 5000 });
    assert.match(await page.locator('#crashed').innerText(), /Ada masalah[\s\S]*Something went wrong/);
    assert.ok(await page.locator('#reload').isVisible());
  });
});

test('without WebGL the game draws full size in software and taps land where things are drawn', async (t) => {
  const { context, url } = await withBrowser(t, { width: 1024, height: 768, scale: 3 });
  await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
    };
  });
  const game = await open(context, url);
  const size = await game.page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
    cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight, r: Module.lumoraRenderer }));
  assert.deepEqual(size, { w: 1024, h: 768, cw: 1024, ch: 768, r: 'software' });
  await game.waitScene('Menu', 0, 20000);
  const mark = game.mark();
  await game.tap('FirstFlag1Button');
  await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'button', 'the button sound', 5000, mark);
});

test('a notched phone keeps the game inside its safe area', async (t) => {
  const { context, url } = await withBrowser(t, { width: 844, height: 390, scale: 3 });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 47, right: 47, bottom: 21 } });
  const game = await open(context, url);
  const r = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, right: b.right, top: b.top, bottom: b.bottom };
  });
  assert.deepEqual(r, { left: 47, right: 844 - 47, top: 0, bottom: 390 - 21 });
  await game.waitScene('Menu', 0, 20000);
  const flag = await game.where('FirstFlag1Button');
  assert.ok(flag.x > 47 && flag.x < 844 - 47 && flag.y < 390 - 21, JSON.stringify(flag));
});

test('the screen stays awake while a child plays, and is let go on the menus and when hidden', async (t) => {
  const { context, url } = await withBrowser(t);
  await context.addInitScript(() => {
    window.lumoraLocks = [];
    let hidden = false;
    Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
    window.lumoraHide = (h) => { hidden = h; document.dispatchEvent(new Event('visibilitychange')); };
    Object.defineProperty(navigator, 'wakeLock', { value: {
      request: async (type) => {
        const l = new EventTarget();
        l.type = type;
        l.released = false;
        l.release = async () => { l.released = true; l.dispatchEvent(new Event('release')); };
        window.lumoraLocks.push(l);
        return l;
      },
    } });
  });
  const game = await open(context, url);
  const held = () => game.page.evaluate(() => window.lumoraLocks.filter((l) => !l.released).length);
  await game.waitScene('Menu', 0, 20000);
  assert.equal(await held(), 0, 'not on the menu');
  await game.tap('FirstFlag2Button');
  await game.page.waitForTimeout(3000);
  await game.click('AgreeButton');
  await game.page.waitForTimeout(1500);
  await game.tapInto('GameButton', 'PilihPermainan');
  await game.page.waitForTimeout(1500);
  assert.equal(await held(), 0, 'not on the hub');
  await game.tapInto('Intro1Button', 'Intro1');
  await game.page.waitForFunction(() => window.lumoraLocks.some((l) => !l.released), null, { timeout: 5000 });
  assert.equal(await held(), 1);
  await game.page.evaluate(() => window.lumoraHide(true));
  await game.page.waitForFunction(() => window.lumoraLocks.every((l) => l.released), null, { timeout: 5000 });
  await game.page.evaluate(() => window.lumoraHide(false));
  await game.page.waitForFunction(() => window.lumoraLocks.filter((l) => !l.released).length === 1, null, { timeout: 5000 });
  await game.page.waitForTimeout(1500);
  const mark = game.mark();
  await game.page.keyboard.press('Escape');
  await game.waitScene('PilihPermainan', mark, 10000);
  await game.page.waitForFunction(() => window.lumoraLocks.every((l) => l.released), null, { timeout: 5000 });
});
