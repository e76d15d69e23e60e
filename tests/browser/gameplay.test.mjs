// Playing in the browser: a click or a tap on Play where the page shows it starts a
// run and taps on the canvas shift gears; the coins a run earns are still
// there after a reload; the test hook's press reaches only what a finger would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, state,
  gameUntil, clickUntil, tapUntil, closeDailyReward, playRun, press, framesPass,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

test('a click or a finger on Play starts a run and taps shift gears', { skip }, async () => {
  // A wide window letterboxes the canvas, so the mapping from the page is tested too.
  const cases = [
    { viewport: { width: 360, height: 640 }, touch: false },
    { viewport: { width: 900, height: 600 }, touch: false },
    { viewport: { width: 360, height: 640 }, touch: true },
  ];
  for (const { viewport, touch } of cases) {
    const options = touch ? { viewport, hasTouch: true, isMobile: true } : { viewport };
    const { context, page, errors } = await openGame(harness, options);
    await waitForFirstFrame(page);
    await gameUntil(page, (g) => g.popups.includes('PopUpDailyReward'));
    await clickUntil(page, 'PopUpDailyReward/Close', (g) => g.popups.length === 0, { touch });
    const started = await clickUntil(page, 'MainMenu/Play', (g) => g.screen === 'GamePlay', { touch });
    assert.equal(started.currentGear, 0, 'the run starts before the first gear');

    const first = await gameUntil(page, (g) => g.currentGear === 1);
    assert.ok(first.numberOfGears > 1, `a run with ${first.numberOfGears} gear has no shift to tap`);
    const shifted = await tapUntil(page, (g) => g.currentGear === 2,
      (g) => g.screen !== 'GamePlay' || g.behaviour === 'Brake', { touch });
    assert.equal(shifted.screen, 'GamePlay');
    assert.deepEqual(errors, [], JSON.stringify({ viewport, touch }));
    await context.close();
  }
});

test('the coins a run earns are still there after a reload, its unanswered reward paid once', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  const before = await closeDailyReward(page);
  const ended = await playRun(page);
  assert.ok(ended.coins > before.coins, `the run earned nothing: ${before.coins} -> ${ended.coins}`);
  assert.ok(ended.rewardAmount > 0);

  // Reloaded while the game-over screen offers the reward: the next start pays it.
  await reloadGame(page);
  const paid = (await state(page)).game.coins;
  assert.equal(paid, ended.coins + ended.rewardAmount);
  await reloadGame(page);
  // At most the idle income of the moments between the reloads on top.
  const again = (await state(page)).game.coins;
  assert.ok(again >= paid && again < paid + ended.rewardAmount, `paid twice: ${paid} -> ${again}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the test hook presses as a finger does: nothing under a popup, and it says what covers it', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await gameUntil(page, (g) => g.popups.includes('PopUpDailyReward') && g.popupsDrawn.PopUpDailyReward === true);
  const hookPress = (p) => page.evaluate((path) => Module.brellowTest.press(path), p);
  const covered = await hookPress('MainMenu/Play');
  assert.match(covered.result, /^covered by PopUpDailyReward\//);
  await framesPass(page, 5);
  assert.equal((await state(page)).game.screen, 'MainMenu', 'Play was pressed under the popup');
  assert.deepEqual(await hookPress('MainMenu/NoSuchButton'), { error: 'no button or toggle at MainMenu/NoSuchButton' });

  await closeDailyReward(page);
  await press(page, 'MainMenu/Play');
  await gameUntil(page, (g) => g.screen === 'GamePlay');
  assert.deepEqual(errors, []);
  await context.close();
});
