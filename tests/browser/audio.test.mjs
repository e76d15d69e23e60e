// Sound in the page: the audio context is made at the first touch, click or
// key, not at start, and the game's sounds play from then on; a browser
// without Web Audio plays silently and says so once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, framesPass, closeDailyReward, press, gameUntil,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

// Counts the audio contexts the page makes and the sounds it starts.
const countAudio = () => {
  const Real = window.AudioContext;
  window.audioSeen = { contexts: 0, sounds: 0 };
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.audioSeen.contexts++;
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.audioSeen.sounds++;
    return start.apply(this, args);
  };
};
const audioSeen = (page) => page.evaluate(() => window.audioSeen);

const gestures = [
  ['a click', { }, (page) => page.mouse.click(180, 320)],
  ['a touch', { hasTouch: true, isMobile: true }, (page) => page.touchscreen.tap(180, 320)],
  ['a key', { }, (page) => page.keyboard.press('KeyX')],
];

test('the first gesture opens the sound and the game is heard after it', { skip }, async () => {
  for (const [name, options, gesture] of gestures) {
    const { context, page, errors } = await openGame(harness, { init: countAudio, ...options });
    await waitForFirstFrame(page);
    await framesPass(page, 5);
    assert.deepEqual(await audioSeen(page), { contexts: 0, sounds: 0 }, `${name}: sound before any gesture`);

    await gesture(page);
    assert.equal((await audioSeen(page)).contexts, 1, name);
    await closeDailyReward(page);
    // Choosing a bus in the shop clicks, whatever the coins.
    await press(page, 'MainMenu/BusShop');
    await gameUntil(page, (g) => g.popups.includes('PopUpBusShop'));
    const before = (await audioSeen(page)).sounds;
    await press(page, 'PopUpBusShop/Bus02');
    await page.waitForFunction((n) => window.audioSeen.sounds > n, before, { timeout: 20000 });
    await gesture(page);
    assert.equal((await audioSeen(page)).contexts, 1, `${name}: a second context`);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('without Web Audio the game plays silently and says so once', { skip }, async () => {
  const init = () => {
    window.AudioContext = undefined;
    window.webkitAudioContext = undefined;
  };
  const { context, page, errors } = await openGame(harness, { init });
  const warnings = [];
  page.on('console', (message) => { if (/sound device/.test(message.text())) warnings.push(message.text()); });
  await waitForFirstFrame(page);
  await page.mouse.click(180, 320);
  await page.keyboard.press('KeyX');
  await closeDailyReward(page);
  await framesPass(page, 3);
  assert.deepEqual(warnings, ['audio: no sound device could be opened; the game plays without sound']);
  assert.deepEqual(errors, []);
  await context.close();
});
