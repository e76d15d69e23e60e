// The page's lifecycle and input: hidden pauses, visible resumes, pagehide
// quits and a page restored from the back-forward cache starts again; the
// first touch is the pointer and a second one is ignored.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { missingPrerequisite, startHarness, openGame, waitForFirstFrame, state, framesPass, setHidden } from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

test('hidden pauses the game and visible resumes it', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  await framesPass(page, 2);
  await setHidden(page, true);
  const paused = await state(page);
  assert.equal(paused.paused, true);
  // The browser keeps calling frames here; the paused game must not advance.
  await page.evaluate(() => new Promise((resolve) => {
    let left = 10;
    const tick = () => (--left ? requestAnimationFrame(tick) : resolve());
    requestAnimationFrame(tick);
  }));
  assert.equal((await state(page)).game.frame, paused.game.frame);

  await setHidden(page, false);
  assert.equal((await state(page)).paused, false);
  await framesPass(page, 3);
  await context.close();
});

test('pagehide quits the game and a restored page starts it again', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  assert.equal((await state(page)).running, false);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  assert.equal((await state(page)).running, true);
  await framesPass(page, 2);
  await context.close();
});

test('the first touch is the pointer; a second finger changes nothing', { skip }, async () => {
  const { context, page } = await openGame(harness, { hasTouch: true, isMobile: true });
  await waitForFirstFrame(page);
  const held = async () => (await state(page)).pointerHeld;

  // One real finger through the browser's input pipeline.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 180, y: 320, id: 1 }] });
  assert.equal(await held(), true);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.equal(await held(), false);

  // Two fingers, as the page's touch events report them.
  const send = (type, changed, down) => page.evaluate(([type, changed, down]) => {
    const canvas = document.getElementById('canvas');
    const touch = (id) => new Touch({ identifier: id, target: canvas, clientX: 60 * id, clientY: 100 * id });
    const list = (ids) => ids.map(touch);
    canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true,
      touches: list(down), targetTouches: list(down), changedTouches: list(changed),
    }));
  }, [type, changed, down]);
  await send('touchstart', [1], [1]);
  await send('touchstart', [2], [1, 2]);
  await send('touchend', [2], [1]);
  assert.equal(await held(), true, 'lifting the second finger released the first');
  await send('touchend', [1], []);
  assert.equal(await held(), false);
  // A finger that went down while another was held does not take over later.
  await send('touchstart', [1], [1]);
  await send('touchstart', [2], [1, 2]);
  await send('touchend', [1], [2]);
  assert.equal(await held(), false);
  await send('touchend', [2], []);
  assert.equal(await held(), false);
  await context.close();
});

test("the wall clock converts in the browser's time zone", { skip }, async () => {
  const { context, page } = await openGame(harness, { timezoneId: 'America/New_York' });
  await waitForFirstFrame(page);
  const cases = [
    // [UTC moment, local fields]: summer (UTC-4), winter (UTC-5), before 1970.
    [Date.UTC(2024, 6, 1, 12, 0, 0), [2024, 7, 1, 8, 0, 0]],
    [Date.UTC(2024, 0, 15, 3, 30, 15), [2024, 1, 14, 22, 30, 15]],
    [Date.UTC(1969, 11, 31, 23, 59, 59), [1969, 12, 31, 18, 59, 59]],
  ];
  for (const [utc, expected] of cases) {
    const c = await page.evaluate((t) => Module.brellowTest.clock(t), utc);
    assert.deepEqual([c.year, c.month, c.day, c.hour, c.minute, c.second], expected, new Date(utc).toISOString());
    assert.equal(c.backMillis, utc, 'FromLocal(ToLocal(t)) is t');
  }
  await context.close();
});
