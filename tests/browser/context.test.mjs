// A lost WebGL context in the middle of a run: the page says so, the game
// saves as it stops, nothing throws, and a reload plays on from the save;
// when the browser gives the context back the game starts again in the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng } from './png.mjs';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, state, framesPass, gameUntil,
  closeDailyReward, press, loseContext, restoreContext,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const LOST = 'The browser took the graphics away from the game. Reload the page to play again.';
// The coins' save also stamps the time of leaving, for the offline earnings.
const leftAt = (page) => page.evaluate(() => localStorage.getItem('brellow:LastTime'));

/** The share of the window drawn in other than the page's own colour. */
async function drawnShare(page) {
  const shot = decodePng(await page.screenshot());
  const background = [0x0f, 0x12, 0x17];
  let drawn = 0, samples = 0;
  for (let y = 0; y < shot.height; y += 8) {
    for (let x = 0; x < shot.width; x += 8, ++samples) {
      const p = shot.pixel(x, y);
      if (Math.abs(p[0] - background[0]) + Math.abs(p[1] - background[1]) + Math.abs(p[2] - background[2]) > 24) drawn++;
    }
  }
  return drawn / samples;
}

/** A started run with the daily reward's coins in hand: its coins and when the game last saved. */
async function midRun(page) {
  await waitForFirstFrame(page);
  const { coins } = await closeDailyReward(page);
  await press(page, 'MainMenu/Play');
  await gameUntil(page, (g) => g.screen === 'GamePlay');
  return { coins, savedAt: await leftAt(page) };
}

test('a context lost mid-run shows why, saves, and a reload plays on', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  const { coins, savedAt } = await midRun(page);
  assert.ok(coins > 0, 'the daily reward gave no coins to keep');
  await loseContext(page);

  await page.locator('#message').waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await page.locator('#message-text').textContent(), LOST);
  assert.equal((await state(page)).running, false);
  assert.notEqual(await leftAt(page), savedAt, 'the game did not save as it stopped');

  await reloadGame(page);
  assert.equal(await page.locator('#message').isHidden(), true);
  assert.equal((await state(page)).game.coins, coins);
  await framesPass(page, 3);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a context the browser gives back starts the game again in the page', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  const { coins } = await midRun(page);
  await loseContext(page);
  await page.locator('#message').waitFor({ state: 'visible', timeout: 5000 });

  await restoreContext(page);
  const game = await gameUntil(page, (g) => g.screen === 'MainMenu');
  assert.equal(game.coins, coins);
  assert.equal(await page.locator('#message').isHidden(), true);
  await framesPass(page, 3);
  // It draws again: the renderer was made anew in the new context.
  assert.ok(await drawnShare(page) > 0.5, 'the restored game draws nothing');
  assert.deepEqual(errors, []);
  await context.close();
});
