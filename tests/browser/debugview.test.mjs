// The debug view in the browser: off at start, a three-finger tap (or F1)
// shows it over the game, another hides it; the players' build has no QA
// buttons; with ?record it offers the session's recording as a download.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, state, framesPass, closeDailyReward,
} from './support.mjs';
import { decodePng } from './png.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

/** Three fingers down on the canvas at once, then up, as a phone reports them. */
async function threeFingerTap(page) {
  const box = await page.locator('#canvas').boundingBox();
  const points = [0.3, 0.5, 0.7].map((f, id) => ({ x: box.x + box.width * f, y: box.y + box.height * 0.6, id }));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await framesPass(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await framesPass(page, 2);
  await cdp.detach();
}

/**
 * The share of the graph's foot (its baseline, where every frame's bars start)
 * in the bars' colours: logic (green) under render (blue).
 */
async function graphFootBars(page) {
  const box = await page.locator('#canvas').boundingBox();
  const png = decodePng(await page.screenshot());
  const scale = Math.min(box.width / 1080, box.height / 1920);
  const left = box.x + (box.width - 1080 * scale) / 2, top = box.y + (box.height - 1920 * scale) / 2;
  let blue = 0, all = 0;
  // The graph spans x -480..480 and starts at y 690 (canvas pixels from the centre, y up).
  for (let cy = 692; cy <= 700; cy += 2) {
    for (let cx = -470; cx <= 470; cx += 4) {
      const [r, g, b] = png.pixel(Math.round(left + (540 + cx) * scale), Math.round(top + (960 - cy) * scale));
      all++;
      const logic = Math.abs(r - 107) < 30 && Math.abs(g - 217) < 30 && Math.abs(b - 115) < 30;
      if (logic || (b > 200 && r < 120 && g > 100)) blue++;
    }
  }
  return blue / all;
}

test('a three-finger tap shows the debug view over the game and another hides it; no QA buttons here',
  { skip }, async () => {
    const { context, page, errors } = await openGame(harness, { hasTouch: true, isMobile: true });
    await waitForFirstFrame(page);
    await closeDailyReward(page);
    assert.deepEqual((await state(page)).debugView, { showing: false, qaButtons: false }, 'off at start');
    const before = await graphFootBars(page);

    await threeFingerTap(page);
    assert.equal((await state(page)).debugView.showing, true);
    await framesPass(page, 70);  // a graph's worth of frames
    assert.ok(await graphFootBars(page) > before + 0.3, 'its frame graph is drawn');
    assert.equal((await state(page)).debugView.qaButtons, false, 'the players\' build makes no QA button');
    assert.deepEqual((await state(page)).game.popups, [], 'the fingers pressed nothing of the game');

    await threeFingerTap(page);
    assert.equal((await state(page)).debugView.showing, false);

    // On a desktop browser, F1 does the same.
    await page.keyboard.press('F1');
    await framesPass(page, 2);
    assert.equal((await state(page)).debugView.showing, true);
    assert.deepEqual(errors, []);
    await context.close();
  });

test('with ?record the debug view downloads the session as a brellow-sim script', { skip }, async () => {
  const context = await harness.browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true,
    acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${harness.url}?record`);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  await threeFingerTap(page);
  assert.equal((await state(page)).debugView.showing, true);

  // The button sits at (330, 110) from the canvas centre, y up.
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / 1080, box.height / 1920);
  const x = box.x + (box.width - 1080 * scale) / 2 + (540 + 330) * scale;
  const y = box.y + (box.height - 1920 * scale) / 2 + (960 - 110) * scale;
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.mouse.click(x, y)]);
  const script = readFileSync(await download.path(), 'utf8');
  assert.match(download.suggestedFilename(), /^brellow-session-.*\.txt$/);
  assert.match(script.trimEnd(), /\ndump$/, 'a script that ends by dumping the state');
  assert.ok(script.includes('PopUpDailyReward/Close') || script.includes('pointer'), 'the session\'s input is in it');
  assert.deepEqual(errors, []);
  await context.close();
});
