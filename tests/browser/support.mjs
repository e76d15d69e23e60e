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

export async function startHarness() {
  const server = await startStaticServer({ root: buildDir, host: '127.0.0.1', port: 0 });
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

/** Opens the game in a fresh context (its own localStorage) and waits for its first frame. */
export async function openGame(harness, { viewport = { width: 360, height: 640 }, init, ...options } = {}) {
  const context = await harness.browser.newContext({ viewport, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(harness.url);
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
