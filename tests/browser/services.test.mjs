// The phone's services as the web build's local stand-ins: the leaderboard
// and analytics kept in localStorage across a reload, the rewarded video,
// and a session that goes on from memory when storage is refused.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, state, press,
  gameUntil, closeDailyReward, playRun, uiPoint,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const leaderboard = (page) => page.evaluate(() => Module.brellowTest.leaderboard());
const analyticsLines = (page) => page.evaluate(() => (localStorage.getItem('brellow~analytics') ?? '')
  .split('\n').filter((line) => line !== '').map((line) => JSON.parse(line)));
const videoUntil = (page, test) => page.waitForFunction(
  (source) => (0, eval)(`(${source})`)(Module.brellowTest.state().video), test.toString(),
  { polling: 'raf', timeout: 60000 });

function consoleLines(page) {
  const lines = [];
  page.on('console', (message) => lines.push({ type: message.type(), text: message.text() }));
  return lines;
}

test('a reported score survives a reload and the run is in the analytics lines', { skip }, async () => {
  const { context, page, errors } = await openGame(harness);
  const logged = consoleLines(page);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  const ended = await playRun(page);
  const board = await leaderboard(page);
  assert.deepEqual(board.scores, [ended.highScore], 'a first run is a new high score, reported');

  const lines = await analyticsLines(page);
  const progression = lines.filter((l) => l.service === 'progression');
  assert.deepEqual(progression[0], { service: 'progression', status: 'start', event: 'Game Starts' });
  assert.ok(progression.some((l) => l.status === 'complete' && l.value === ended.highScore),
    JSON.stringify(progression));
  assert.ok(lines.some((l) => l.service === 'appEvents' && l.event === 'activateApp'));
  // A developer watching the console sees each event as it happens.
  assert.ok(logged.some((m) => m.text === `analytics: ${JSON.stringify(progression[0])}`), 'no console line');

  await reloadGame(page);
  assert.deepEqual(await leaderboard(page), board);
  const after = await analyticsLines(page);
  assert.deepEqual(after.slice(0, lines.length), lines, 'the last session\'s lines are kept');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the rewarded video offers its skip before it ends, and watched to the end it doubles the reward', { skip },
  async () => {
    const { context, page, errors } = await openGame(harness);
    await waitForFirstFrame(page);
    await closeDailyReward(page);
    const ended = await playRun(page);
    await press(page, 'GameOver/DoubleIt');
    await videoUntil(page, (v) => v.showing && v.videosShown === 1);
    // The skip button comes while the video still runs; then it ends by itself.
    await videoUntil(page, (v) => !v.showing || v.skipAvailable);
    assert.equal((await state(page)).video.showing, true, 'the video ended before a skip was offered');
    await videoUntil(page, (v) => !v.showing);
    // The game hears "finished" and pays the doubled reward (a failed or skipped video pays nothing).
    await gameUntil(page, (g, coins) => g.coins > coins, ended.coins);
    assert.deepEqual(errors, []);
    await context.close();
  });

test('with storage refused the leaderboard keeps the score for the session and says why once', { skip }, async () => {
  const init = () => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('blocked', 'SecurityError'); },
    });
  };
  const { context, page, errors } = await openGame(harness, { init });
  const logged = consoleLines(page);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  const ended = await playRun(page);
  assert.deepEqual((await leaderboard(page)).scores, [ended.highScore]);
  const told = logged.filter((m) => m.type === 'error' && m.text.startsWith('leaderboard: '));
  assert.equal(told.length, 1, JSON.stringify(told));
  assert.match(told[0].text, /localStorage entry "brellow~leaderboard_scores".*kept in memory only/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Rate Us opens the store page in a new tab; an address that could run in the page never reaches window.open',
  { skip }, async () => {
    const init = () => {
      window.brellowOpened = [];
      window.open = (...args) => { window.brellowOpened.push(args); return null; };
    };
    const { context, page, errors } = await openGame(harness, { init });
    const logged = consoleLines(page);
    await waitForFirstFrame(page);
    await closeDailyReward(page);
    const settings = JSON.parse(readFileSync(new URL('../../assets/data/settings.json', import.meta.url)));
    const point = await uiPoint(page, 'MainMenu/RateUs');
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(() => window.brellowOpened.length > 0, null, { timeout: 20000 });
    assert.deepEqual(await page.evaluate(() => window.brellowOpened),
      [[settings.services.storeUrl, '_blank', 'noopener']]);

    const refused = ['javascript:alert(document.cookie)', 'data:text/html,<script>alert(1)</script>',
      'file:///etc/passwd', ' JavaScript:alert(1)', 'https://example.test/a b'];
    for (const url of refused) await page.evaluate((u) => Module.brellowTest.openUrl(u), url);
    await page.evaluate((u) => Module.brellowTest.openUrl(u), 'mailto:team@brellow.example');
    assert.deepEqual((await page.evaluate(() => window.brellowOpened)).map((args) => args[0]),
      [settings.services.storeUrl, 'mailto:team@brellow.example']);
    const warnings = logged.filter((m) => m.text.startsWith('not opening '));
    assert.deepEqual(warnings.map((m) => m.text),
      refused.map((url) => `not opening '${url}': not an http, https or mailto address without spaces`));
    assert.deepEqual(errors, []);
    await context.close();
  });
