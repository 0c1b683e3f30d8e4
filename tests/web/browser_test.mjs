// The browser build played in headless Chromium as a child would: the first flag by touch,
// the consent, the hub, the letter introduction and a sound quiz; then a reload and a browser
// restart keep the consent and the best score. Run by tests/web/run.sh on a built site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serve, newProfile, launch, open } from './lumora_page.mjs';

const site = process.env.LUMORA_WEB_SITE || path.resolve(import.meta.dirname, '../../build-web/site');

const played = (events, kind) => events.filter((e) => e.type === 'sound' && e.action === 'play')
  .map((e) => e.clip).filter((c) => !kind || c === kind);
const scenes = (events) => events.filter((e) => e.type === 'scene').map((e) => e.name);
const warnings = (events) => events.filter((e) => e.type === 'log' && e.level === 'warning').map((e) => e.text);

test('a new child plays in the browser, and the progress survives a reload and a restart', async (t) => {
  const { server, url } = await serve(site);
  const profile = await newProfile();
  let context = await launch(profile, { width: 1024, height: 768, scale: 2 });
  t.after(async () => { await context.close().catch(() => {}); server.close(); });

  // A setting from the page's address wins over settings.json beside the page.
  const privacy = 'https://lumora.example.org/kebijakan-privasi';
  const game = await open(context, `${url}?privacyPolicyUrl=${encodeURIComponent(privacy)}`);
  const firstFrame = game.events.find((e) => e.type === 'web' && e.event === 'first frame');
  t.diagnostic(`first frame ${firstFrame.ms} ms after the page started loading`);

  await t.test('the canvas fills the window at the device pixel ratio', async () => {
    const size = await game.page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
      cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight, dpr: devicePixelRatio }));
    assert.deepEqual(size, { w: 2048, h: 1536, cw: 1024, ch: 768, dpr: 2 });
    await game.page.setViewportSize({ width: 844, height: 390 });
    await game.page.waitForFunction(() => Module.canvas.width === 1688 && Module.canvas.height === 780,
      null, { timeout: 5000 });
    await game.page.setViewportSize({ width: 1024, height: 768 });
    await game.page.waitForFunction(() => Module.canvas.width === 2048, null, { timeout: 5000 });
  });

  let mark = 0;
  await t.test('the first touch picks Indonesian and starts the audio', async () => {
    await game.waitScene('Menu', 0, 20000);
    assert.equal(await game.audioState(), 'suspended', 'no sound before a gesture');
    mark = game.mark();
    await game.tap('FirstFlag1Button');
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'button', 'the button sound', 5000, mark);
    assert.equal(await game.pref('noBahasa') ?? 1, 1);
  });

  await t.test('the privacy link opens the address given in a tab of its own', async () => {
    await game.page.waitForTimeout(3000);  // the consent dialog comes in
    await context.route(`${privacy}*`, (r) => r.fulfill({ contentType: 'text/html', body: '<p>Kebijakan</p>' }));
    const opened = context.waitForEvent('page', { timeout: 10000 });
    await game.tap('PrivacyButton');
    // The grown-ups' gate: the sum in words, answered with its two digits.
    const question = (await game.waitObject('gateQuestion')).text;
    const words = ['dua', 'tiga', 'empat', 'lima', 'enam', 'tujuh', 'delapan', 'sembilan'];
    const sum = question.split('?')[0].split(/\s+/)
      .reduce((n, w) => n + (words.includes(w) ? words.indexOf(w) + 2 : 0), 0);
    assert.ok(sum >= 10, question);
    await game.tap(`GateDigit${Math.floor(sum / 10)}Button`);
    await game.page.waitForTimeout(300);
    await game.tap(`GateDigit${sum % 10}Button`);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url(), privacy);
    assert.equal(await tab.evaluate(() => window.opener), null, 'the tab cannot reach the game');
    await tab.close();
  });

  await t.test('agreeing stores the consent', async () => {
    mark = game.mark();
    await game.click('AgreeButton');
    await game.waitScene('Menu', mark, 10000);
    assert.equal(await game.pref('GDPR'), 123);
    await game.page.waitForTimeout(1500);
  });

  await t.test('the hub and the letter introduction open, with their sounds', async () => {
    await game.tapInto('GameButton', 'PilihPermainan');
    await game.page.waitForTimeout(1500);
    mark = game.mark();
    await game.tapInto('Intro1Button', 'Intro1');
    await game.page.waitForTimeout(2500);
    assert.ok(played(game.since(mark)).length > 0, 'the introduction speaks');
    mark = game.mark();
    await game.page.keyboard.press('Escape');
    await game.waitScene('PilihPermainan', mark);
    await game.page.waitForTimeout(1200);
  });

  await t.test('the phone\'s back button is the game\'s back key and stays on the page', async () => {
    const page = game.page.url();
    await game.tapInto('Intro1Button', 'Intro1');
    await game.page.waitForTimeout(1500);
    mark = game.mark();
    await game.page.goBack();
    await game.waitScene('PilihPermainan', mark);
    assert.equal(game.page.url(), page);
    await game.page.waitForTimeout(1200);
  });

  let best = 0;
  await t.test('a sound quiz played to its end stores a best score', async () => {
    for (let round = 0; round < 3 && !(best > 0); ++round) {
      mark = game.mark();
      await game.tapInto(round === 0 ? 'Suara1Button' : 'EndBoxContinueButton', 'GameTebakSuara1');
      for (let q = 0; q < 12; ++q) {
        // Any of the four pictures; the quiz moves on either way, and ends with "komplit".
        await game.page.waitForTimeout(900);
        const answer = `klikObject${Math.floor(Math.random() * 4)}`;
        mark = game.mark();
        await game.tap(answer);
        const heard = await game.waitFor((e) => e.type === 'sound' && e.action === 'play' &&
          ['button', 'salah', 'komplit'].includes(e.clip), 'the answer sound', 5000, mark);
        if (heard.clip === 'komplit' || game.since(mark, 'sound').some((e) => e.clip === 'komplit')) break;
        await game.waitFor((e) => (e.type === 'scene' && e.name === 'GameTebakSuara1') ||
          (e.type === 'sound' && e.clip === 'komplit'), 'the next question', 10000, mark);
        if (game.since(mark, 'sound').some((e) => e.clip === 'komplit')) break;
      }
      await game.waitObject('EndBoxContinueButton', 10000);
      best = await game.pref('BestScoreLumoraTebakSuara1');
    }
    assert.ok(best > 0, `a best score above 0 (${best})`);
    await game.storeSettled();
  });

  await t.test('a reload keeps the consent and the best score', async () => {
    mark = game.mark();
    await game.page.reload();
    await game.waitFor((e) => e.type === 'web' && e.event === 'first frame', 'the first frame', 60000, mark);
    await game.waitScene('Menu', mark, 20000);
    assert.equal(await game.pref('GDPR'), 123);
    assert.equal(await game.pref('BestScoreLumoraTebakSuara1'), best);
  });

  await t.test('leaving the game says goodbye, silent, and a tap plays again', async () => {
    await game.page.waitForTimeout(1500);  // the menu fades in
    await game.page.keyboard.press('Escape');
    await game.waitObject('ExitYesButton', 5000);
    mark = game.mark();
    await game.tap('ExitYesButton');
    await game.waitFor((e) => e.type === 'web' && e.event === 'ended', 'the goodbye', 5000, mark);
    assert.ok(await game.page.isVisible('#bye'));
    await game.page.waitForFunction(() => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      return !ctx || ctx.state !== 'running';
    }, null, { timeout: 5000 });
    mark = game.mark();
    await game.page.tap('#again');
    await game.waitFor((e) => e.type === 'web' && e.event === 'first frame', 'the first frame', 60000, mark);
    await game.waitScene('Menu', mark, 20000);
    assert.ok(!(await game.page.isVisible('#bye')));
    assert.equal(await game.pref('GDPR'), 123);
  });

  await t.test('what a screen says before the first gesture waits for it and is then heard', async () => {
    // The hub opened straight from an address speaks its title with no gesture yet.
    mark = game.mark();
    await game.page.goto(`${url}?scene=PilihPermainan`);
    await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'pilih permainan',
      'the hub\'s title spoken', 20000, mark);
    assert.equal(await game.audioState(), 'suspended');
    await game.page.waitForTimeout(3000);  // longer than the words: the game's clock ran them out
    const before = await game.sounds();
    assert.equal(before.effects, 0, 'nothing reached the mixer');
    assert.ok(before.waiting >= 1, `the title waits (${JSON.stringify(before)})`);
    await game.page.keyboard.press('Shift');  // any gesture
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    // Now the title reaches the mixer and sounds to its end.
    await game.page.waitForFunction(() =>
      JSON.parse(Module.ccall('lumora_sounds', 'string', [], [])).effects >= 1, null, { timeout: 5000 });
    await game.page.waitForFunction(() => {
      const s = JSON.parse(Module.ccall('lumora_sounds', 'string', [], []));
      return s.effects === 0 && s.waiting === 0;
    }, null, { timeout: 15000 });
  });

  await t.test('a finger traces alif by touch and its stars are kept', async () => {
    mark = game.mark();
    await game.page.goto(`${url}?scene=MenulisHuruf`);
    await game.waitScene('MenulisHuruf', mark, 20000);
    await game.page.waitForTimeout(1500);
    // Alif is one straight stroke: from its start through the middle of its picture and as far again.
    const start = await game.where('Start');
    const mid = await game.where('Fill');
    const steps = 40;
    const points = Array.from({ length: steps + 1 }, (_, i) => ({
      x: start.x + (2 * (mid.x - start.x) * i) / steps,
      y: start.y + (2 * (mid.y - start.y) * i) / steps,
    }));
    mark = game.mark();
    await game.drag(points);
    await game.waitFor((e) => e.type === 'sound' && e.action === 'play' && e.clip === 'completed',
      'the shape completed', 5000, mark);
    assert.deepEqual(played(game.since(mark), 'salah'), [], 'never off the stroke');
    // Another tab in front: the sound rests, and comes back with the game.
    const show = (state) => game.page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await show('hidden');
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 5000 });
    await show('visible');
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    await game.storeSettled();
    assert.ok((await game.pref('Shape-huruf0-Stars')) >= 1);
    assert.equal(await game.pref('Shape-huruf1-isLocked'), 0, 'the next letter opens');
  });

  await t.test('a browser restart keeps them too', async () => {
    await context.close();
    context = await launch(profile, { width: 390, height: 844, scale: 3 });
    const again = await open(context, url);
    await again.waitScene('Menu', 0, 20000);
    assert.equal(await again.pref('GDPR'), 123);
    assert.equal(await again.pref('BestScoreLumoraTebakSuara1'), best);
    assert.ok((await again.pref('Shape-huruf0-Stars')) >= 1);

    // A phone held upright is asked to turn; a grown-up may let it play upright instead.
    const page = again.page;
    assert.ok(await page.isVisible('#turn'), 'the turn hint on an upright phone');
    await page.setViewportSize({ width: 844, height: 390 });
    assert.ok(!(await page.isVisible('#turn')), 'no hint once turned');
    await page.setViewportSize({ width: 390, height: 844 });
    assert.ok(await page.isVisible('#turn'));
    await page.tap('#upright');
    assert.ok(!(await page.isVisible('#turn')), 'playing upright');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('loading').className === 'gone', null,
      { timeout: 60000 });
    assert.ok(!(await page.isVisible('#turn')), 'still upright after a reload');
  });

  await t.test('nothing was missing along the way', () => {
    assert.deepEqual(warnings(game.events), []);
    assert.ok(scenes(game.events).includes('Logo'));
  });
});
