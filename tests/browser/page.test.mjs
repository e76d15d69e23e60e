// The page: it draws, follows the window and the pixel ratio, and explains
// itself instead of going blank when the browser lacks WebGL 2.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng } from './png.mjs';
import { missingPrerequisite, startHarness, openGame, waitForFirstFrame, framesPass } from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const PAGE_BACKGROUND = [0x0f, 0x12, 0x17];
const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 24;

test('the game fills a landscape window edge to edge and hides the loading indicator', { skip }, async () => {
  // A landscape window: the world reaches every edge; no bars beside a portrait view.
  const { context, page, errors } = await openGame(harness, { viewport: { width: 640, height: 360 } });
  await waitForFirstFrame(page);
  await framesPass(page, 2);
  assert.equal(await page.locator('#loading').evaluate((e) => e.classList.contains('done')), true);
  assert.equal(await page.locator('#message').isHidden(), true);

  const shot = decodePng(await page.screenshot());
  const centre = shot.pixel(shot.width >> 1, shot.height >> 1);
  assert.ok(differs(centre, PAGE_BACKGROUND), `centre pixel ${centre} is the blank page colour`);
  let drawn = 0;
  for (let y = 0; y < shot.height; y += 8) {
    for (let x = 0; x < shot.width; x += 8) if (differs(shot.pixel(x, y), PAGE_BACKGROUND)) drawn++;
  }
  const samples = Math.ceil(shot.height / 8) * Math.ceil(shot.width / 8);
  assert.ok(drawn > samples * 0.95, `only ${drawn} of ${samples} samples drawn`);
  for (const [x, y] of [[2, shot.height >> 1], [shot.width - 3, shot.height >> 1], [2, 2], [shot.width - 3, shot.height - 3]]) {
    assert.ok(differs(shot.pixel(x, y), PAGE_BACKGROUND), `the page shows at ${x},${y}: a bar`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the canvas follows resizing and the device pixel ratio', { skip }, async () => {
  const { context, page } = await openGame(harness, { viewport: { width: 300, height: 500 }, deviceScaleFactor: 2 });
  await waitForFirstFrame(page);
  const size = () => page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  assert.deepEqual(await size(), [600, 1000]);
  await page.setViewportSize({ width: 420, height: 380 });
  await page.waitForFunction(() => { const c = document.getElementById('canvas'); return c.width === 840 && c.height === 760; }, null, { timeout: 5000 });
  // The game keeps running across the resize.
  await framesPass(page, 3);
  await context.close();
});

test('without WebGL 2 the page says why instead of going blank', { skip }, async () => {
  const init = () => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  };
  const { context, page } = await openGame(harness, { init });
  await page.locator('#message').waitFor({ state: 'visible', timeout: 5000 });
  assert.match(await page.locator('#message-text').textContent(), /needs WebGL 2/);
  assert.equal(await page.locator('#loading').evaluate((e) => e.classList.contains('done')), true);
  // The game itself is never loaded.
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  await context.close();
});
