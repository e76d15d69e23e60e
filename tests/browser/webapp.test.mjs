// The installable, offline web app: its manifest and icons, the service
// worker that keeps the game playable with no network, an update picked up
// at the next start with the save intact, and the settings' install button.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, state, press, gameUntil,
  closeDailyReward, playRun, clickUntil, uiPoint, framesPass, buildDir,
} from './support.mjs';
import { startStaticServer, serverUrl } from '../../web/static-server.mjs';
import { PRECACHED, writeAppFiles } from '../../web/app-files.mjs';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const workerVersion = (folder) =>
  JSON.parse(/^const BUILD = (.*);$/m.exec(readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1]).version;

/** Waits for the service worker to be active for the page, and returns the cache names of its origin. */
async function workerReady(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return { script: registration.active.scriptURL, caches: await caches.keys() };
  });
}

/** Waits until the next build's worker has installed beside the running one. */
async function updateWaiting(page) {
  for (let attempt = 0; attempt < 300; ++attempt) {
    if (await page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting))) return;
    await page.waitForTimeout(100);
  }
  throw new Error('the second build never installed');
}

/** Runs `test` in the page until it holds, across the page's own reloads. */
async function inPageUntil(page, test, arg = null, timeout = 60000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    try {
      const handle = await page.waitForFunction(test, arg, { timeout: Math.max(1, deadline - Date.now()) });
      return await handle.jsonValue();
    } catch (error) {
      // The page navigated under the wait: wait again in the new document.
      if (Date.now() >= deadline || !/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
}

function hexToRgb(hex) {
  return [1, 3, 5].map((i) => Number.parseInt(hex.slice(i, i + 2), 16));
}

test('the manifest, the home-screen icons and the service worker are valid and the worker is registered',
  { skip }, async () => {
    const { context, page, errors } = await openGame(harness);
    await waitForFirstFrame(page);
    const tags = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]')?.href,
      appleIcon: document.querySelector('link[rel=apple-touch-icon]')?.href,
      appleCapable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
      appleTitle: document.querySelector('meta[name=apple-mobile-web-app-title]')?.content,
    }));
    assert.equal(tags.appleCapable, 'yes');
    assert.equal(tags.appleTitle, 'Brellow');

    const response = await fetch(tags.manifest);
    assert.equal(response.headers.get('content-type'), 'application/manifest+json');
    const manifest = await response.json();
    assert.equal(manifest.name, 'Brellow');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name fits under a home-screen icon');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.orientation, 'portrait');
    for (const colour of [manifest.theme_color, manifest.background_color]) assert.match(colour, /^#[0-9a-f]{6}$/i);
    const purposes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
    assert.deepEqual(purposes, ['192x192 any', '512x512 any', '512x512 maskable']);

    // Each icon is the size it claims, and it shows the first bus in its own body colour.
    const buses = JSON.parse(readFileSync(path.join(here, '..', '..', 'assets', 'data', 'buses.json'), 'utf8'));
    const bodyColour = hexToRgb(buses.buses[0].look.body[0].color);
    const icons = [...manifest.icons.map((icon) => [icon.src, Number.parseInt(icon.sizes, 10)]), [tags.appleIcon, 180]];
    for (const [src, size] of icons) {
      const png = decodePng(Buffer.from(await (await fetch(new URL(src, tags.manifest))).arrayBuffer()));
      assert.deepEqual([png.width, png.height], [size, size], src);
      let body = 0;
      for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
          const [r, g, b] = png.pixel(x, y);
          if (Math.abs(r - bodyColour[0]) + Math.abs(g - bodyColour[1]) + Math.abs(b - bodyColour[2]) < 6) body++;
        }
      }
      assert.ok(body > size * size * 0.05, `${src}: ${body} pixels of the bus's colour`);
    }

    // Registered after the first frame, precached under this build's version, then in control.
    const ready = await workerReady(page);
    assert.equal(ready.script, new URL('sw.js', harness.url).href);
    assert.deepEqual(ready.caches, [`brellow-${workerVersion(buildDir)}`]);
    const cached = await page.evaluate(async (name) =>
      (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort(), ready.caches[0]);
    assert.deepEqual(cached, [...PRECACHED].sort());
    await reloadGame(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
    assert.deepEqual(errors, []);
    await context.close();
  });

test('a page loaded once, then offline, starts again into the main menu and plays a run', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  await workerReady(page);

  await context.setOffline(true);
  // Really offline: a file of the build folder that is not part of the game cannot be fetched.
  assert.equal(await page.evaluate(() => fetch('not-in-the-bundle.txt').then(() => 'fetched', () => 'failed')), 'failed');
  await reloadGame(page);
  await gameUntil(page, (g) => g.screen === 'MainMenu' && g.popups.length === 0);
  const over = await playRun(page);
  assert.equal(over.screen, 'GameOver');
  assert.ok(over.highScore > 0, JSON.stringify(over));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second build served in place of the first is picked up at the next start, the save untouched',
  { skip }, async () => {
    // A served folder of our own that the test rebuilds in place.
    const folder = mkdtempSync(path.join(os.tmpdir(), 'brellow-webapp-'));
    for (const file of [...PRECACHED, 'sw.js']) cpSync(path.join(buildDir, file), path.join(folder, file));
    const server = await startStaticServer({ root: folder, host: '127.0.0.1', port: 0 });
    const context = await harness.browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(serverUrl(server));
      await waitForFirstFrame(page);
      await closeDailyReward(page);
      const played = await playRun(page);
      await press(page, 'GameOver/Home');
      await gameUntil(page, (g) => g.screen === 'MainMenu');
      const first = await workerReady(page);
      const saved = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));

      // The second build: a changed page, and its worker under a new version.
      const page2 = readFileSync(path.join(folder, 'index.html'), 'utf8')
        .replace('<head>', '<head>\n<meta name="brellow-build" content="second">');
      writeFileSync(path.join(folder, 'index.html'), page2);
      const second = writeAppFiles(folder);
      assert.notEqual(`brellow-${second}`, first.caches[0]);
      const isSecond = () => document.querySelector('meta[name=brellow-build]') !== null;

      // The next start still plays the first build (cache first); the new worker installs meanwhile and waits.
      await reloadGame(page);
      assert.equal(await page.evaluate(isSecond), false, 'the running build is served from the cache');
      await updateWaiting(page);
      assert.equal(await page.evaluate(isSecond), false, 'a waiting build never replaces a running game');

      // The start after: the second build, its cache alone, and the same save.
      await page.reload();
      await inPageUntil(page, () => document.querySelector('meta[name=brellow-build]') !== null &&
        performance.getEntriesByName('brellow-first-frame').length > 0);
      assert.deepEqual((await workerReady(page)).caches, [`brellow-${second}`]);
      // The saved progress as the game reads it, and every saved key still there.
      const game = (await state(page)).game;
      for (const field of ['highScore', 'passengersReached', 'level', 'busNumber', 'ownedBuses', 'selectedBus',
        'passengers', 'passengerLimit', 'music', 'sfx', 'vibrate']) {
        assert.deepEqual(game[field], played[field], field);
      }
      assert.ok(game.coins >= played.coins, `${game.coins} coins after the update, ${played.coins} before`);
      const keysNow = await page.evaluate(() => Object.keys(localStorage));
      for (const [key] of JSON.parse(saved)) assert.ok(keysNow.includes(key), `${key} is gone`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await new Promise((resolve) => server.close(resolve));
      rmSync(folder, { recursive: true, force: true });
    }
  });

test('the settings popup offers installation while the browser does, and the button prompts it', { skip }, async () => {
  // Headless Chromium never offers installation: the test offers it as a browser does.
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  // What the hook's press says of the button while it is hidden (it would click a shown one).
  const hiddenButton = () => page.evaluate(() => Module.brellowTest.press('PopUpSetting/Install').result);

  await clickUntil(page, 'MainMenu/Settings', (g) => g.popups.includes('PopUpSetting'));
  assert.equal(await hiddenButton(), 'not shown', 'no offer, no button');
  await clickUntil(page, 'PopUpSetting/Close', (g) => g.popups.length === 0);

  await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    offer.prompt = () => { window.brellowPrompted = (window.brellowPrompted ?? 0) + 1; return Promise.resolve(); };
    window.dispatchEvent(offer);
  });
  await clickUntil(page, 'MainMenu/Settings', (g) => g.popups.includes('PopUpSetting'));
  // A player's click where the layout puts the button, once the popup has slid in.
  await framesPass(page, 60);
  const point = await uiPoint(page, 'PopUpSetting/Install');
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(() => window.brellowPrompted === 1, null, { timeout: 10000 });
  assert.equal(await hiddenButton(), 'not shown', 'the offer is used up');
  assert.deepEqual((await state(page)).game.popups, ['PopUpSetting'], 'the popup stays open');
  assert.deepEqual(errors, []);
  await context.close();
});
