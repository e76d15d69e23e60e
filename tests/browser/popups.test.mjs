// Popups that open together take turns in the page as in brellow-sim, each
// drawn on its own and answering a click where it is drawn: the offline
// earnings and the daily reward of a new day, the level-up over the end of
// a run. After the last one the menu answers again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, storeSet, gameUntil, closeDailyReward,
  clickUntil, playRun,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

// The page's clock moved to `millis` from now, the game saved and started again there.
async function startLater(page, millis) {
  // Away first, so the game saves at the time it is leaving.
  await page.goto('about:blank');
  await page.clock.setFixedTime(Date.now() + millis);
  await page.goto(harness.url);
  // A fake clock fakes `performance` too: wait for the game instead of the first-frame mark.
  await page.waitForFunction(() => globalThis.Module?.brellowTest?.state().running, null, { timeout: 30000 });
}

// In the page: the popup `n` is the one up, and a player sees it.
const drawnAlone = (g, n) => g.popups.length === 1 && g.popups[0] === n && g.popupsDrawn[n] === true;

test('a new day\'s offline earnings and daily reward are drawn one after the other, then the menu answers', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  assert.ok(await storeSet(page, 'PassengerAtThisStation0', 'int', 3000));
  await startLater(page, 24 * 3600e3);

  const both = await gameUntil(page, drawnAlone, 'PopUpOfflineEarning');
  assert.deepEqual(both.popupsWaiting, ['PopUpDailyReward']);
  const daily = await clickUntil(page, 'PopUpOfflineEarning/Take',
    (g) => g.popups.length === 1 && g.popups[0] === 'PopUpDailyReward' && g.popupsDrawn.PopUpDailyReward === true);
  assert.ok(daily.coins > both.coins, 'the earnings were paid');
  const menu = await clickUntil(page, 'PopUpDailyReward/Close', (g) => g.popups.length === 0 && g.popupsWaiting.length === 0);
  assert.equal(menu.screen, 'MainMenu');
  await clickUntil(page, 'MainMenu/Settings', (g) => g.popups.includes('PopUpSetting'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('the level-up at a run\'s end is drawn over the game over, and both answer in turn', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  // One short of level 10: the run's free passenger reaches it.
  assert.ok(await storeSet(page, 'PassengerAtThisStation0', 'int', 5119));
  await reloadGame(page);
  const menu = await gameUntil(page, (g) => g.screen === 'MainMenu' && g.time > 2.5);
  // The moment the reload took may have earned a coin or two while away.
  if (menu.popups.includes('PopUpOfflineEarning')) {
    await clickUntil(page, 'PopUpOfflineEarning/Take', (g) => g.popups.length === 0);
  }
  await playRun(page);
  await gameUntil(page, drawnAlone, 'PopUpLevelUp');
  await clickUntil(page, 'PopUpLevelUp/Claim', (g) => g.popups.length === 0 && g.screen === 'GameOver');
  await clickUntil(page, 'GameOver/NoThanks', (g) => g.screen === 'MainMenu');
  assert.deepEqual(errors, []);
  await context.close();
});
