// Shared set-up of the browser tests: the web build served on loopback by
// the test itself, headless Debian Chromium (WebGL 2 through SwiftShader).
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startStaticServer, serverUrl } from '../../web/static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const buildDir = path.resolve(process.env.BRELLOW_WEB_BUILD || path.join(here, '..', '..', 'build', 'web'));
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

/** Why the tests cannot run here, or null when they can. */
export function missingPrerequisite() {
  if (!existsSync(path.join(buildDir, 'brellow.wasm'))) return `no web build in ${buildDir} (run web/build.sh)`;
  if (!existsSync(chromiumPath)) return `no Chromium at ${chromiumPath} (apt-get install chromium)`;
  return null;
}

/** The page's server and a browser; with `scoreServer` (a URL) the page's origin passes the score server's paths on to it. */
export async function startHarness({ scoreServer = '' } = {}) {
  const server = await startStaticServer({ root: buildDir, host: '127.0.0.1', port: 0, scoreServer });
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    // Recent Chromium offers WebGL on SwiftShader only when asked.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  return {
    url: serverUrl(server),
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

/** Opens the game (`query`: the page's options, '?record') in a fresh context (its own localStorage). */
export async function openGame(harness, { viewport = { width: 360, height: 640 }, init, query = '', ...options } = {}) {
  const context = await harness.browser.newContext({ viewport, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(harness.url + query);
  return { context, page, errors };
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => performance.getEntriesByName('brellow-first-frame').length > 0, null, {
    timeout: 20000,
  });
}

export async function reloadGame(page) {
  await page.reload();
  await waitForFirstFrame(page);
}

export const state = (page) => page.evaluate(() => Module.brellowTest.state());
export const storeSet = (page, key, type, value) =>
  page.evaluate(([k, t, v]) => Module.brellowTest.storeSet(k, t, v), [key, type, String(value)]);
export const storeGet = (page, key, type) =>
  page.evaluate(([k, t]) => Module.brellowTest.storeGet(k, t).value, [key, type]);

/** Waits until the game has run `count` more frames. */
export async function framesPass(page, count) {
  const start = (await state(page)).game.frame;
  await page.waitForFunction(
    ([from, n]) => Module.brellowTest.state().game.frame >= from + n, [start, count], { timeout: 10000 });
}

/** Makes the page report itself hidden or visible, as a switched tab or a locked phone does. */
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Playing the game from a test: its UI where the page shows it, taps on the
// canvas, whole runs. Every wait is on the game's state (frames, screens),
// never on the clock, so a slow machine only makes the tests longer.

// (Imports are hoisted: this one sits with the helpers that use it.)
import { readFileSync } from 'node:fs';

const uiLayout = JSON.parse(readFileSync(path.join(here, '..', '..', 'assets', 'data', 'ui.json'), 'utf8')).layout;

/**
 * Waits until `test(game, arg)` holds for the headless runner's dump of the
 * game; `test` runs in the page, so it sees only `arg` (JSON) of the test's values.
 */
export async function gameUntil(page, test, arg = null) {
  await page.waitForFunction(([source, a]) => {
    const s = Module.brellowTest.state();
    return s.running && (0, eval)(`(${source})`)(s.game, a);
  }, [test.toString(), arg], { polling: 'raf', timeout: 60000 });
  return (await state(page)).game;
}

/**
 * The centre, in the page's CSS pixels, of an element laid out on its
 * screen's canvas by ui.json ("layout": position from the centre of the
 * 1080 x 1920 reference canvas, y up; "anchor": the edge or corner it keeps
 * on other shapes). The canvas fills the canvas element with no bars,
 * keeping the reference's width on shapes taller than 9:16 and its height
 * on wider ones. Elements are taken as children of a screen or a popup
 * laid out over the whole canvas.
 */
export async function uiPoint(page, elementPath) {
  const element = uiLayout[elementPath];
  if (!element) throw new Error(`${elementPath} has no entry in assets/data/ui.json's "layout"`);
  const box = await page.locator('#canvas').boundingBox();
  const scale = box.width / box.height < 1080 / 1920 ? box.width / 1080 : box.height / 1920;
  const [x, y] = element.position;
  const anchor = element.anchor ?? '';
  const fromLeft = anchor.includes('left') ? (540 + x) * scale
    : anchor.includes('right') ? box.width - (540 - x) * scale : box.width / 2 + x * scale;
  const fromTop = anchor.includes('top') ? (960 - y) * scale
    : anchor.includes('bottom') ? box.height - (960 + y) * scale : box.height / 2 - y * scale;
  return { x: box.x + fromLeft, y: box.y + fromTop };
}

/**
 * Clicks the element at its place on the canvas until `test(game)` holds
 * (in the page), as a player clicks again when a button was still sliding
 * in; each click gets 30 frames to show its effect. With `touch` it is a
 * finger's tap (the page needs a context with hasTouch).
 */
export async function clickUntil(page, elementPath, test, { attempts = 5, touch = false } = {}) {
  const point = await uiPoint(page, elementPath);
  for (let attempt = 0; attempt < attempts; ++attempt) {
    const until = (await state(page)).game.frame + 30;
    if (touch) await page.touchscreen.tap(point.x, point.y);
    else await page.mouse.click(point.x, point.y);
    const outcome = await page.waitForFunction(([source, last]) => {
      const game = Module.brellowTest.state().game;
      if ((0, eval)(`(${source})`)(game)) return 'done';
      return game.frame >= last ? 'again' : false;
    }, [test.toString(), until], { polling: 'raf', timeout: 60000 });
    if ((await outcome.jsonValue()) === 'done') return (await state(page)).game;
  }
  throw new Error(`${attempts} clicks on ${elementPath} did not lead to: ${test}`);
}

/**
 * Presses the button at a contract path through the test hook, as the
 * headless runner's press does: a finger at its drawn centre through the
 * hit test; returns once the frame that takes the press has run. While it
 * is locked, still sliding in or covered (a transition, a popup closing) it
 * tries again each frame, for up to 120 frames, then fails saying why.
 */
export async function press(page, elementPath) {
  for (let frame = 0; ; ++frame) {
    const answer = await page.evaluate((p) => Module.brellowTest.press(p), elementPath);
    if (answer.result === 'clicked') return framesPass(page, 1);
    if (answer.error || frame === 120) throw new Error(`press ${elementPath}: ${answer.error ?? answer.result}`);
    await framesPass(page, 1);
  }
}

/**
 * Taps the middle of the canvas (a click, or a finger with `touch`), a frame
 * apart, until `done(game)` holds, as a player taps for a gear shift; fails
 * when `lost(game)` holds first.
 * Both run here, on the dump.
 */
export async function tapUntil(page, done, lost, { touch = false } = {}) {
  const box = await page.locator('#canvas').boundingBox();
  for (;;) {
    const game = (await state(page)).game;
    if (done(game)) return game;
    if (lost(game)) throw new Error(`the taps came too late: ${JSON.stringify(game)}`);
    if (touch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await framesPass(page, 1);
  }
}

/** A first start shows the daily reward (and grants it): take it and close the popup. */
export async function closeDailyReward(page) {
  await gameUntil(page, (g) => g.popups.includes('PopUpDailyReward'));
  await press(page, 'PopUpDailyReward/Close');
  return gameUntil(page, (g) => g.popups.length === 0);
}

/** From the main menu: Play, a gear shift in every window up to the top gear, and the game-over screen. */
export async function playRun(page) {
  await press(page, 'MainMenu/Play');
  await gameUntil(page, (g) => g.screen === 'GamePlay' && g.currentGear >= 1);
  await tapUntil(page, (g) => g.currentGear === g.numberOfGears,
    (g) => g.screen !== 'GamePlay' || g.behaviour === 'Brake');
  return gameUntil(page, (g) => g.screen === 'GameOver');
}

/**
 * Takes the page's WebGL context away, as a browser does under memory
 * pressure or a GPU reset (WEBGL_lose_context); returns once the page has
 * been told. restoreContext gives it back.
 */
export async function loseContext(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextlost', () => resolve(), { once: true });
    window.brellowLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.brellowLoseContext.loseContext();
  }));
}

export const restoreContext = (page) => page.evaluate(() => window.brellowLoseContext.restoreContext());
