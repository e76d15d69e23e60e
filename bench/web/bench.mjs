// Figures of the web build beside an empty Emscripten GLFW + WebGL 2 page
// (bench/baseline/EmptyPage.cpp) built with the same toolchain: the bundle
// at gzip -9, file by file, and in headless Chromium on loopback the time
// from navigation to the first drawn frame (median of cold loads, each in a
// fresh browser context, the game's and the baseline's interleaved;
// BRELLOW_BENCH_LOADS=n, default 7); then, without a baseline, the time to
// the main menu at rest (its opening animation played out in game time, so
// slow first frames show) and the work per frame during a `drive perfect` run.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, constants } from 'node:zlib';
import { chromium } from 'playwright-core';
import { buildDir, chromiumPath, missingPrerequisite } from '../../tests/browser/support.mjs';
import { startStaticServer, serverUrl } from '../../web/static-server.mjs';
import { benchFigure, benchHeader } from './figures.mjs';

const LOADS = Number(process.env.BRELLOW_BENCH_LOADS) || 7;
const here = path.dirname(fileURLToPath(import.meta.url));
const baselineDir = path.resolve(process.env.BRELLOW_WEB_BASELINE || path.join(here, '..', '..', 'build', 'bench-web-baseline'));
const animations = JSON.parse(readFileSync(path.join(here, '..', '..', 'assets', 'data', 'animations.json'), 'utf8'));
const MENU_OPENS_S = animations.clips['MainMenu.OpenMainMenu'].duration;
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);

const missing = missingPrerequisite();
if (missing) {
  console.error(`bench-web: ${missing}`);
  process.exit(2);
}

/** Prints each file of a bundle raw and at gzip -9; returns the gzip total in KB. */
function bundle(dir) {
  console.log(`bundle in ${dir}`);
  console.log('file                     raw KB  gzip-9 KB');
  let raw = 0, gzip = 0;
  for (const name of readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (!statSync(file).isFile() || !/\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = readFileSync(file);
    const packed = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }).length;
    raw += bytes.length;
    gzip += packed;
    console.log(`${name.padEnd(22)} ${kb(bytes.length)} ${kb(packed)}`);
  }
  console.log(`${'total'.padEnd(22)} ${kb(raw)} ${kb(gzip)}`);
  return gzip / 1024;
}
const gameKb = bundle(buildDir);
const baselineKb = bundle(baselineDir);

const server = await startStaticServer({ root: buildDir, host: '127.0.0.1', port: 0 });
const baselineServer = await startStaticServer({ root: baselineDir, host: '127.0.0.1', port: 0 });
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});

/** One cold load: ms from navigation to the first frame's mark; the page is kept for `then`. */
async function firstFrame(url, then) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('brellow-first-frame').length > 0, null,
    { timeout: 20000 });
  const ms = await page.evaluate(() => performance.getEntriesByName('brellow-first-frame')[0].startTime);
  if (then) await then(page);
  await context.close();
  return ms;
}

const times = [], baselineTimes = [], menuTimes = [];
let drive = null;
try {
  for (let i = 0; i < LOADS; i++) {
    const game = () => firstFrame(serverUrl(server), async (page) => {
      menuTimes.push(await page.evaluate((seconds) => new Promise((resolve) => {
        const look = () => {
          const game = Module.brellowTest.state().game;
          if (game && game.screen === 'MainMenu' && game.time >= seconds) resolve(performance.now());
          else requestAnimationFrame(look);
        };
        look();
      }), MENU_OPENS_S));
    });
    const baseline = () => firstFrame(serverUrl(baselineServer));
    // Alternating which goes first, so neither always meets a warmer browser.
    if (i % 2 === 0) {
      times.push(await game());
      baselineTimes.push(await baseline());
    } else {
      baselineTimes.push(await baseline());
      times.push(await game());
    }
  }
  drive = await driveRun(browser);
} finally {
  await browser.close();
  server.close();
  baselineServer.close();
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
console.log(`first frame after navigation, ${LOADS} cold loads each, interleaved (ms): game ${list(times)}; ` +
  `baseline ${list(baselineTimes)}`);
console.log(`main menu at rest (${MENU_OPENS_S} s of game time after the first frame) (ms): ${list(menuTimes)}`);
const ms = (value) => `${value.toFixed(2)} ms`;
console.log(`drive perfect run, ${drive.frames} frames to the ${drive.endScreen} screen: work per frame (input to draw) ` +
  `median ${ms(drive.workMedianMs)}, 95th percentile ${ms(drive.workP95Ms)}, max ${ms(drive.workMaxMs)}; ` +
  `frame interval median ${ms(drive.stepMedianMs)}`);
benchHeader();
const page = 'empty GLFW+WebGL 2 page';
benchFigure('web bundle, gzip -9', 'KB', gameKb, page, baselineKb, '<= 200 KB');
benchFigure('web first drawn frame, cold load', 'ms', median(times), page, median(baselineTimes), '<= 1.4x');
benchFigure('web main menu at rest, cold load', 'ms', median(menuTimes), '-', null, '-');
benchFigure('web drive perfect run, work per frame median', 'ms', drive.workMedianMs, '-', null, '-');
