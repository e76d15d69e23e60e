// Every label reads the same in the browser as in brellow-sim: the menu's
// texts after the first-start gift and with figures as large as the saves
// allow ("0/30", never "0/3e+01"), and the purse at 10^12, at the last
// amount of 15 digits and at 10^30, compared with the runner's `text`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, storeSet, gameUntil, closeDailyReward,
} from './support.mjs';

const sim = process.env.BRELLOW_SIM;
const skip = missingPrerequisite() ?? (sim && existsSync(sim) ? false : 'no brellow-sim (BRELLOW_SIM)');
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const labels = [
  'MainMenu/PassengerReached', 'MainMenu/InBus', 'MainMenu/PassengerPrice', 'MainMenu/TransmissionPrice',
  'MainMenu/PassengerUpgradePrice', 'MainMenu/Play', 'HUD/Level', 'HUD/Rate', 'HUD/LevelPassengers',
];
// Figures the saves can hold: none delivered, and two thousand million at the first stop.
const passengers = [null, 2000000000];

// brellow-sim's `text` lines for `script`.
function simTexts(script) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'brellow-labels-'));
  try {
    const file = path.join(folder, 'labels.txt');
    writeFileSync(file, script);
    const out = execFileSync(sim, [file], { encoding: 'utf8' });
    return out.trim().split('\n').map((line) => JSON.parse(line)).filter((l) => 'text' in l);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('the menu\'s labels read as brellow-sim\'s text reads them', { skip }, async () => {
  const reads = labels.map((l) => `text ${l}\n`).join('');
  const expected = simTexts(`wait 2.5\npress PopUpDailyReward/Close\nwait 1\n${reads}` +
    `quit\nstore set PassengerAtThisStation0 int ${passengers[1]}\nstart\nwait 2.5\n${reads}`);
  assert.equal(expected.length, labels.length * passengers.length);
  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  const read = () => page.evaluate((paths) => paths.map((p) => Module.brellowTest.text(p)), labels);
  await gameUntil(page, (g) => g.time > 3.5);
  const got = await read();
  assert.ok(await storeSet(page, 'PassengerAtThisStation0', 'int', String(passengers[1])));
  await reloadGame(page);
  await gameUntil(page, (g) => g.time > 2.5);
  got.push(...(await read()));
  assert.deepEqual(got.map((l) => [l.path, l.text]), expected.map((l) => [l.path, l.text]));
  assert.match(got[0].text, /^0\/\d+$/, 'the first level\'s target is a whole number');
  assert.deepEqual(errors, []);
  await context.close();
});

// Purses the saves can hold: plain digits up to 15 of them, every digit beyond.
const purses = ['1000000000000', '999999999999999', '1000000000000000000000000000000'];

test('the purse\'s label reads as brellow-sim\'s at 10^12, 15 digits and 10^30', { skip }, async () => {
  let script = 'wait 2.5\npress PopUpDailyReward/Close\nwait 1\n';
  for (const coins of purses) script += `quit\nstore set AmountOfCoins string ${coins}\nstart\nwait 1.5\ntext HUD/Coins\n`;
  const expected = simTexts(script);
  assert.equal(expected.length, purses.length);

  const { context, page, errors } = await openGame(harness);
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  const got = [];
  for (const coins of purses) {
    // The game writes its own purse when the page goes: the saved entries
    // are put back before the next start, as a save made elsewhere would be.
    assert.ok(await storeSet(page, 'AmountOfCoins', 'string', coins));
    const saved = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('AmountOfCoins'))
      .map((k) => [k, localStorage.getItem(k)]));
    await page.goto('about:blank');
    await page.addInitScript(([origin, entries]) => {
      if (location.origin === origin) for (const [k, v] of entries) localStorage.setItem(k, v);
    }, [new URL(harness.url).origin, saved]);
    await page.goto(harness.url);
    await waitForFirstFrame(page);
    await gameUntil(page, (g) => g.time > 1.5);
    got.push(await page.evaluate(() => Module.brellowTest.text('HUD/Coins')));
  }
  assert.deepEqual(got.map((l) => l.text), expected.map((l) => l.text));
  assert.deepEqual(errors, []);
  await context.close();
});
