// A session played by touch in the page opened with ?record is a brellow-sim
// script: replayed headless by the native runner it ends in the same state
// with the same trace, frame for frame (the same arithmetic on both back
// ends: WebAssembly with musl's libm here, x86-64 with glibc's there), also
// on a phone's shape and turned to landscape while it plays (the recording
// names the drawing buffer's size, which lays out what a finger presses).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, state, gameUntil, clickUntil, tapUntil,
  closeDailyReward, framesPass, setHidden,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const sim = process.env.BRELLOW_SIM || path.join(here, '..', '..', 'build', 'ci', 'brellow-sim');
const skip = missingPrerequisite() ?? (existsSync(sim) ? false : `no brellow-sim at ${sim} (set BRELLOW_SIM)`);
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

/** Replays `script` in brellow-sim: its last dump and its trace. */
function replay(script) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'brellow-record-'));
  try {
    writeFileSync(path.join(dir, 'session.txt'), script);
    const out = execFileSync(sim, ['--trace', path.join(dir, 'trace.jsonl'), path.join(dir, 'session.txt')], {
      env: { ...process.env, TZ: 'UTC' }, encoding: 'utf8',
    });
    const dumps = out.trim().split('\n');
    return { dump: JSON.parse(dumps[dumps.length - 1]), trace: readFileSync(path.join(dir, 'trace.jsonl'), 'utf8') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('a session recorded in the browser by touch replays in brellow-sim to the same dump and trace', { skip }, async () => {
  const touch = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, timezoneId: 'UTC' };
  const { context, page, errors } = await openGame(harness, touch);
  await waitForFirstFrame(page);
  await closeDailyReward(page);  // a first visit leaves a save for the recording to start from
  await page.goto(harness.url + '?record');
  await waitForFirstFrame(page);
  await clickUntil(page, 'MainMenu/Play', (g) => g.screen === 'GamePlay', { touch: true });
  await gameUntil(page, (g) => g.currentGear === 1);
  await tapUntil(page, (g) => g.currentGear === 2, (g) => g.screen !== 'GamePlay' || g.behaviour === 'Brake',
    { touch: true });
  // The tab hidden for a moment: the whole seconds away are in the recording.
  await setHidden(page, true);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await setHidden(page, false);
  await framesPass(page, 60);
  const recording = await page.evaluate(() => Module.brellowTest.recording());
  assert.equal(recording.error, undefined, recording.error);
  assert.deepEqual(errors, []);
  await context.close();

  const script = recording.script;
  for (const line of ['setup', 'start', 'pause', 'resume', 'dump']) assert.match(script, new RegExp(`^${line}$`, 'm'));
  assert.match(script, /^store set \S+ int \d+$/m, 'the save of the first visit is in the recording');
  assert.match(script, /^pointer down [\d.e+-]+ [\d.e+-]+$/m);
  assert.match(script, /^clock \+\d+s$/m);
  assert.match(recording.trace, /"kind": "click", "name": "Play"/);

  const replayed = replay(script);
  assert.deepEqual(replayed.dump, recording.dump);
  assert.equal(replayed.trace, recording.trace);
});

test('a session on a phone\'s shape, turned to landscape while it plays, replays to the same dump and trace', { skip },
  async () => {
    const phone = {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true, timezoneId: 'UTC',
    };
    const { context, page, errors } = await openGame(harness, { ...phone, query: '?record' });
    await waitForFirstFrame(page);
    await gameUntil(page, (g) => g.popups.includes('PopUpDailyReward'));
    await clickUntil(page, 'PopUpDailyReward/Close', (g) => g.popups.length === 0, { touch: true });
    await clickUntil(page, 'MainMenu/Play', (g) => g.screen === 'GamePlay', { touch: true });
    await gameUntil(page, (g) => g.currentGear === 1);
    await tapUntil(page, (g) => g.currentGear === 2, (g) => g.screen !== 'GamePlay' || g.behaviour === 'Brake',
      { touch: true });
    await page.setViewportSize({ width: 844, height: 390 });
    await framesPass(page, 5);
    await tapUntil(page, (g) => g.currentGear === 3 || g.screen !== 'GamePlay', () => false, { touch: true });
    await framesPass(page, 5);
    const recording = await page.evaluate(() => Module.brellowTest.recording());
    assert.equal(recording.error, undefined, recording.error);
    assert.deepEqual(errors, []);
    await context.close();

    const sizes = recording.script.split('\n').filter((line) => line.startsWith('size '));
    assert.deepEqual(sizes, ['size 780x1688', 'size 1688x780'], 'the phone\'s buffer, then turned');
    assert.match(recording.trace, /"kind": "click", "name": "Close"/);
    assert.match(recording.trace, /"kind": "click", "name": "Play"/);
    const replayed = replay(recording.script);
    assert.deepEqual(replayed.dump, recording.dump);
    assert.equal(replayed.trace, recording.trace);
    // Without the shape the same touches land on the portrait reference's layout: another session.
    const portrait = replay(recording.script.split('\n').filter((line) => !line.startsWith('size ')).join('\n'));
    assert.notEqual(portrait.trace, recording.trace);
  });
