// node tests/web/screenshots.mjs OUTDIR: the menu, the hub, the letter introduction and a
// tracing screen from the real browser, at two phone sizes and a tablet size.
import path from 'node:path';
import { mkdir } from 'node:fs/promises';
import { serve, newProfile, launch, open } from './lumora_page.mjs';

const site = process.env.LUMORA_WEB_SITE || path.resolve(import.meta.dirname, '../../build-web/site');
const out = process.argv[2] || 'shots';
const sizes = [
  { name: '390x844', width: 390, height: 844, scale: 3 },
  { name: '844x390', width: 844, height: 390, scale: 3 },
  { name: '1024x768', width: 1024, height: 768, scale: 2 },
];
const screens = [
  { name: 'menu', scene: 'Menu' },
  { name: 'hub', scene: 'PilihPermainan' },
  { name: 'letters', scene: 'Intro1' },
  { name: 'tracing', scene: 'MenulisHuruf' },
];

await mkdir(out, { recursive: true });
const { server, url } = await serve(site);
try {
  for (const size of sizes) {
    const context = await launch(await newProfile(), size);
    for (const s of screens) {
      const game = await open(context, `${url}?scene=${s.scene}&seed=7`);
      await game.page.waitForTimeout(2500);
      if (await game.page.isVisible('#turn')) {
        // Upright phones first show the hint to turn them; the game is shot as played upright.
        if (s === screens[0]) await game.page.screenshot({ path: path.join(out, `web-turn-${size.name}.png`) });
        await game.page.tap('#upright');
        await game.page.waitForTimeout(300);
      }
      const file = path.join(out, `web-${s.name}-${size.name}.png`);
      await game.page.screenshot({ path: file });
      const warnings = game.events.filter((e) => e.type === 'log' && e.level === 'warning');
      console.log(file, warnings.length ? JSON.stringify(warnings.map((w) => w.text)) : '');
      if (s === screens[screens.length - 1]) {
        // The page's goodbye, as after the exit box.
        await game.page.evaluate(() => document.body.classList.add('ended'));
        await game.page.waitForTimeout(300);
        await game.page.screenshot({ path: path.join(out, `web-bye-${size.name}.png`) });
      }
    }
    await context.close();
  }
} finally {
  server.close();
}
