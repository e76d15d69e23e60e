// The localStorage store under the protected store: values survive a
// reload, a hand edit reads as the default, a batch cut short by a closed
// tab is finished on the next start, and refused or full storage is shown
// on the page while play goes on from memory.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  missingPrerequisite, startHarness, openGame, waitForFirstFrame, reloadGame, storeSet, storeGet, framesPass,
} from './support.mjs';

const skip = missingPrerequisite() ?? false;
let harness;
before(async () => { if (!skip) harness = await startHarness(); });
after(async () => { if (harness) await harness.close(); });

const entry = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

test('a stored value of each kind survives a reload', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  const cases = [
    ['WebTestInt', 'int', 1234, 1234],
    ['WebTestFloat', 'float', 2.5, 2.5],
    ['WebTestString', 'string', 'Brellow  bus "7"\nline', 'Brellow  bus "7"\nline'],
    // Lengths and separators of the journal text inside keys and values.
    ['Web:Test 12:', 'string', '3:i:4S5:', '3:i:4S5:'],
    ['WebTestEmpty', 'string', '', ''],
  ];
  for (const [key, type, value] of cases) assert.equal(await storeSet(page, key, type, value), true);
  assert.equal(await entry(page, 'brellow:WebTestInt'), 'i:1234');
  assert.equal(await entry(page, 'brellow~journal'), null, 'a finished batch leaves no journal');
  await reloadGame(page);
  for (const [key, type, , expected] of cases) assert.equal(await storeGet(page, key, type), expected, key);
  await context.close();
});

test('a hand-edited value reads as the default, its neighbours are untouched', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  await storeSet(page, 'WebTestCoins', 'int', 77);
  await storeSet(page, 'WebTestLevel', 'int', 5);
  await page.evaluate(() => {
    localStorage.setItem('brellow:WebTestCoins', 'i:999999');
    // Garbage under our prefix is skipped, not fatal.
    localStorage.setItem('brellow:WebTestJunk', 'not a tagged value');
  });
  await reloadGame(page);
  assert.equal(await storeGet(page, 'WebTestCoins', 'int'), 0);
  assert.equal(await storeGet(page, 'WebTestLevel', 'int'), 5);
  await framesPass(page, 2);
  await context.close();
});

test('a batch cut short by a closed tab is completed on the next start', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  await storeSet(page, 'WebTestCoins', 'int', 10);
  // The protected write is one batch of three entries; the "tab dies" after
  // the journal and the first entry are written.
  await page.evaluate(() => {
    const original = Storage.prototype.setItem;
    let writes = 0;
    Storage.prototype.setItem = function (key, value) {
      if (++writes > 2) throw new Error('the tab is gone');
      return original.call(this, key, value);
    };
  });
  await storeSet(page, 'WebTestCoins', 'int', 20);
  assert.notEqual(await entry(page, 'brellow~journal'), null);
  await reloadGame(page);
  // Half a batch would fail its check and read 0.
  assert.equal(await storeGet(page, 'WebTestCoins', 'int'), 20);
  assert.equal(await entry(page, 'brellow~journal'), null);
  await context.close();
});

test('full storage shows the banner and play goes on from memory', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  assert.equal(await page.locator('#storage').isHidden(), true);
  await page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await storeSet(page, 'WebTestCoins', 'int', 31);
  await page.locator('#storage').waitFor({ state: 'visible', timeout: 2000 });
  assert.match(await page.locator('#storage-text').textContent(), /storage .* is full/);
  assert.equal(await storeGet(page, 'WebTestCoins', 'int'), 31);
  await framesPass(page, 3);
  await context.close();
});

// Fills localStorage up to the browser's real quota with junk entries; the
// entry "pad" (4096 characters) can later be shortened to give room back.
async function fillToQuota(page) {
  await page.evaluate(() => {
    localStorage.setItem('pad', 'p'.repeat(4096));
    let n = 0;
    for (let size = 1 << 20; size >= 1;) {
      try { localStorage.setItem(`junk${n++}`, 'j'.repeat(size)); } catch (e) { size >>= 1; }
    }
  });
}
const roomOf = (page, characters) =>
  page.evaluate((c) => localStorage.setItem('pad', 'p'.repeat(4096 - c)), characters);

test('a save that does not fit the real quota stays whole and goes with the next save that fits', { skip }, async () => {
  const { context, page } = await openGame(harness);
  await waitForFirstFrame(page);
  await storeSet(page, 'WebTestBought', 'string', 'none');
  await storeSet(page, 'WebTestCoins', 'string', '1000');
  await fillToQuota(page);
  // A purchase too big for the room left...
  assert.equal(await storeSet(page, 'WebTestBought', 'string', 'b'.repeat(3000)), true);
  await page.locator('#storage').waitFor({ state: 'visible', timeout: 2000 });
  // ...then a small save, with room for it alone.
  await roomOf(page, 600);
  await storeSet(page, 'WebTestCoins', 'string', '700');
  assert.equal(await entry(page, 'brellow:WebTestCoins'), 's:1000', 'the coins never land without the purchase');
  assert.equal(await entry(page, 'brellow:WebTestBought'), 's:none');
  assert.equal(await storeGet(page, 'WebTestCoins', 'string'), '700', 'play goes on from memory');

  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('junk')) localStorage.removeItem(key);
  });
  await storeSet(page, 'WebTestLevel', 'int', 2);
  await reloadGame(page);
  assert.equal(await storeGet(page, 'WebTestBought', 'string'), 'b'.repeat(3000));
  assert.equal(await storeGet(page, 'WebTestCoins', 'string'), '700');
  assert.equal(await storeGet(page, 'WebTestLevel', 'int'), 2);
  await context.close();
});

test('refused storage shows the banner and the game still starts', { skip }, async () => {
  const init = () => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('blocked', 'SecurityError'); },
    });
  };
  const { context, page, errors } = await openGame(harness, { init });
  await waitForFirstFrame(page);
  assert.match(await page.locator('#storage-text').textContent(), /blocked/);
  await storeSet(page, 'WebTestCoins', 'int', 12);
  assert.equal(await storeGet(page, 'WebTestCoins', 'int'), 12);
  await framesPass(page, 3);
  assert.deepEqual(errors, []);
  await context.close();
});
