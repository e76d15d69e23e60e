// Figures of the web build: each file's size raw and at gzip -9, and in
// headless Chromium on loopback (median of 5 cold loads, each in a fresh
// browser context; BRELLOW_BENCH_LOADS=n for more) the time from navigation
// to the first drawn frame and to the main menu at rest (its opening
// animation played out in game time, so slow first frames show), and the
// work per frame during a `drive perfect` run in the page.
// Targets: under 500 KB gzip in all, first frame under 400 ms.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, constants } from 'node:zlib';
import { chromium } from 'playwright-core';
import { buildDir, chromiumPath, missingPrerequisite } from '../../tests/browser/support.mjs';
import { startStaticServer, serverUrl } from '../../web/static-server.mjs';

const BUNDLE_TARGET_KB = 500;
const FIRST_FRAME_TARGET_MS = 400;
const LOADS = Number(process.env.BRELLOW_BENCH_LOADS) || 5;
const here = path.dirname(fileURLToPath(import.meta.url));
const animations = JSON.parse(readFileSync(path.join(here, '..', '..', 'assets', 'data', 'animations.json'), 'utf8'));
const MENU_OPENS_S = animations.clips['MainMenu.OpenMainMenu'].duration;
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);

const missing = missingPrerequisite();
if (missing) {
  console.error(`bench-web: ${missing}`);
  process.exit(2);
}

console.log(`bundle in ${buildDir}`);
console.log('file                     raw KB  gzip-9 KB');
let raw = 0, gzip = 0;
for (const name of readdirSync(buildDir).sort()) {
  const file = path.join(buildDir, name);
  if (!statSync(file).isFile() || !/\.(html|js|wasm|data)$/.test(name)) continue;
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }).length;
  raw += bytes.length;
  gzip += packed;
  console.log(`${name.padEnd(22)} ${kb(bytes.length)} ${kb(packed)}`);
}
const bundleOk = gzip / 1024 < BUNDLE_TARGET_KB;
console.log(`${'total'.padEnd(22)} ${kb(raw)} ${kb(gzip)}   target < ${BUNDLE_TARGET_KB} KB gzip: ${bundleOk ? 'met' : 'MISSED'}`);

const server = await startStaticServer({ root: buildDir, host: '127.0.0.1', port: 0 });
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const times = [], menuTimes = [];
let drive = null;
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const page = await context.newPage();
    await page.goto(serverUrl(server));
    await page.waitForFunction(() => performance.getEntriesByName('brellow-first-frame').length > 0, null,
      { timeout: 20000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('brellow-first-frame')[0].startTime));
    menuTimes.push(await page.evaluate((seconds) => new Promise((resolve) => {
      const look = () => {
        const game = Module.brellowTest.state().game;
        if (game && game.screen === 'MainMenu' && game.time >= seconds) resolve(performance.now());
        else requestAnimationFrame(look);
      };
      look();
    }), MENU_OPENS_S));
    await context.close();
  }
  drive = await driveRun(browser);
} finally {
  await browser.close();
  server.close();
}
/** A `drive perfect` run in a phone-sized page: each frame's work time, input to draw. */
async function driveRun(browser) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const page = await context.newPage();
  await page.goto(serverUrl(server));
  const until = (test, arg) => page.waitForFunction(([source, a]) => {
    const s = Module.brellowTest && Module.brellowTest.state();
    return s && s.running && (0, eval)(`(${source})`)(s.game, a);
  }, [test.toString(), arg], { polling: 'raf', timeout: 60000 });
  const pressWhenReady = (button) => page.waitForFunction(
    (path) => Module.brellowTest.press(path).result === 'clicked', button, { polling: 'raf', timeout: 60000 });
  await until((g) => g.popups.includes('PopUpDailyReward'));
  await pressWhenReady('PopUpDailyReward/Close');
  await until((g) => g.popups.length === 0);
  await pressWhenReady('MainMenu/Play');
  await until((g) => g.screen === 'GamePlay');
  const started = await page.evaluate(() => Module.brellowTest.drive('perfect'));
  if (started.error) throw new Error(`drive: ${started.error}`);
  await page.waitForFunction(() => !Module.brellowTest.driveReport().active, null, { polling: 'raf', timeout: 120000 });
  const report = await page.evaluate(() => Module.brellowTest.driveReport());
  report.endScreen = (await page.evaluate(() => Module.brellowTest.state())).game.screen;
  await context.close();
  return report;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(' ');
const frameMedian = median(times);
const frameOk = frameMedian < FIRST_FRAME_TARGET_MS;
console.log(`first frame after navigation, ${LOADS} cold loads (ms): ${list(times)}`);
console.log(`median ${frameMedian.toFixed(0)} ms   target < ${FIRST_FRAME_TARGET_MS} ms: ${frameOk ? 'met' : 'MISSED'}`);
console.log(`main menu at rest (${MENU_OPENS_S} s of game time after the first frame) (ms): ${list(menuTimes)}`);
console.log(`median ${median(menuTimes).toFixed(0)} ms`);
const ms = (value) => `${value.toFixed(2)} ms`;
console.log(`drive perfect run, ${drive.frames} frames to the ${drive.endScreen} screen: work per frame (input to draw) ` +
  `median ${ms(drive.workMedianMs)}, 95th percentile ${ms(drive.workP95Ms)}, max ${ms(drive.workMaxMs)}; ` +
  `frame interval median ${ms(drive.stepMedianMs)}`);
process.exitCode = bundleOk && frameOk ? 0 : 1;
