// Two players in two browser contexts (two saves) on one score server, the
// page reaching it through its own origin (?scoreserver): each run that
// reports a score goes with its replay (Emscripten's fetch), each Top view
// shows both players, and every replay, played by the native brellow-sim,
// reaches its submitted score. With the server gone the run waits in the
// save's queue and goes once the server is back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  buildDir, missingPrerequisite, startHarness, openGame, waitForFirstFrame, gameUntil, closeDailyReward, clickUntil,
  tapUntil, press,
} from './support.mjs';
import { startFakeScoreServer } from './fake-score-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const sim = process.env.BRELLOW_SIM || path.join(here, '..', '..', 'build', 'ci', 'brellow-sim');
const skip = missingPrerequisite() ?? (existsSync(sim) ? false : `no brellow-sim at ${sim} (set BRELLOW_SIM)`);
let scoreServer;
let harness;
before(async () => {
  if (skip) return;
  scoreServer = await startFakeScoreServer();
  harness = await startHarness({ scoreServer: scoreServer.url });
});
after(async () => {
  if (harness) await harness.close();
  if (scoreServer) await scoreServer.close();
});

const client = (page) => page.evaluate(() => Module.brellowTest.scoreServer());
const text = async (page, elementPath) => (await page.evaluate((p) => Module.brellowTest.text(p), elementPath)).text;

async function until(check, what, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** A new player's first run, played by clicks as a player would (the replay presses Play where they did), then the menu. */
async function firstRun(page) {
  await waitForFirstFrame(page);
  await closeDailyReward(page);
  await clickUntil(page, 'MainMenu/Play', (g) => g.screen === 'GamePlay');
  await gameUntil(page, (g) => g.currentGear >= 1);
  await tapUntil(page, (g) => g.currentGear === g.numberOfGears, (g) => g.screen !== 'GamePlay' || g.behaviour === 'Brake');
  const over = await gameUntil(page, (g) => g.screen === 'GameOver');
  await press(page, over.behaviour === 'Stop' ? 'GameOver/NoThanks' : 'GameOver/Home');
  await gameUntil(page, (g) => g.screen === 'MainMenu' && g.popups.length === 0);
  return over;
}

function replayedHighScore(replay) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'brellow-scoreserver-'));
  try {
    writeFileSync(path.join(dir, 'run.txt'), replay);
    const lines = execFileSync(sim, [path.join(dir, 'run.txt')], { encoding: 'utf8' }).trim().split('\n');
    return JSON.parse(lines[lines.length - 1]).highScore;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('two players see each other on the Top view, and each replay reaches its score', { skip }, async () => {
  const games = [];
  for (let i = 0; i < 2; ++i) {
    const game = await openGame(harness, { query: '?scoreserver', timezoneId: 'UTC' });
    await firstRun(game.page);
    await until(async () => (await client(game.page)).queued === 0 && scoreServer.scores.length === i + 1, `run ${i + 1} sent`);
    games.push(game);
  }
  const [first, second] = scoreServer.scores;
  assert.notEqual(first.player, second.player, 'two saves, two players');
  for (const s of scoreServer.scores) {
    assert.ok(s.score > 0);
    assert.equal(replayedHighScore(s.replay), s.score);
  }
  for (const { page, errors } of games) {
    await press(page, 'MainMenu/Leaderboard');
    const board = await until(async () => {
      const state = await client(page);
      return state.loaded && state.top.length === 2 && state;
    }, 'the board with both players');
    assert.equal(board.top.filter((row) => row.you).length, 1);
    assert.ok(board.yourRank >= 1 && board.yourRank <= 2);
    const mine = board.top.find((row) => row.you);
    const other = board.top.find((row) => !row.you);
    // The view draws the board from the frame after it came.
    await until(async () => (await text(page, `LeaderboardOverlay/Row${other.rank}/Name`)) === other.name, 'the board drawn');
    assert.equal(await text(page, `LeaderboardOverlay/Row${mine.rank}/Name`), 'You');
    assert.match(await text(page, 'LeaderboardOverlay/Subtitle'), new RegExp(`^You: #${board.yourRank} of 2 `));
    assert.deepEqual(errors, []);
  }
  for (const { context } of games) await context.close();
});

test('with the server gone a run waits in the save and goes once it is back', { skip }, async () => {
  const offline = await startFakeScoreServer();
  const port = offline.port;
  await offline.close();
  const page0 = await startHarness({ scoreServer: `http://127.0.0.1:${port}` });
  try {
    const { context, page } = await openGame(page0, { query: '?scoreserver', timezoneId: 'UTC' });
    await firstRun(page);
    const queued = await page.evaluate(() => JSON.parse(localStorage.getItem('brellow~score_server') || '{}'));
    assert.equal(queued.queue?.length, 1, 'stored before it could be sent');
    assert.equal((await client(page)).queued, 1);
    const back = await startFakeScoreServer({ port });
    try {
      // The first wait is 2 s, then twice as long: within 20 s it has gone.
      await until(async () => (await client(page)).queued === 0, "the run sent after the server came back", 70000);
      assert.equal(back.scores.length, 1);
      assert.equal(replayedHighScore(back.scores[0].replay), back.scores[0].score);
    } finally {
      await context.close();
      await back.close();
    }
  } finally {
    await page0.close();
  }
});

// The "done when": one command (web/serve-with-score-server.sh, what
// `make play-web SCORE_SERVER=1` runs) starts the real brellow-server and the
// page; two games with two saves each play a run, the server verifies both
// by replaying them, and each game's Top view shows the other's score.
const realServer = process.env.BRELLOW_SERVER || path.join(here, '..', '..', 'build', 'ci', 'brellow-server');
const skipReal = skip || (existsSync(realServer) ? false : `no brellow-server at ${realServer} (set BRELLOW_SERVER)`);

test('two games on one machine see each other\'s verified scores through one server started by one command',
  { skip: skipReal }, async () => {
    const { spawn } = await import('node:child_process');
    const { createServer } = await import('node:net');
    const freePort = () => new Promise((resolve) => {
      const probe = createServer().listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
      });
    });
    const dir = mkdtempSync(path.join(os.tmpdir(), 'brellow-done-when-'));
    const command = spawn(path.join(here, '..', '..', 'web', 'serve-with-score-server.sh'), [], {
      env: {
        ...process.env, PORT: '0', SCORE_PORT: String(await freePort()), BRELLOW_SERVER: realServer,
        SCORE_DATABASE: path.join(dir, 'scores.db'), BUILD_DIR: buildDir,
      },
      stdio: ['ignore', 'pipe', 'pipe'],
      detached: true,
    });
    let output = '';
    command.stdout.on('data', (chunk) => { output += chunk; });
    command.stderr.on('data', (chunk) => { output += chunk; });
    const browserHarness = await startHarness();
    const { browser } = browserHarness;
    try {
      const page = await until(() => /served at (\S+)/.exec(output)?.[1], 'the page and its server', 30000);
      const games = [];
      for (let i = 0; i < 2; ++i) {
        const context = await browser.newContext({ viewport: { width: 360, height: 640 }, timezoneId: 'UTC' });
        const tab = await context.newPage();
        await tab.goto(page);
        await firstRun(tab);
        await until(async () => (await client(tab)).queued === 0, `run ${i + 1} verified`, 60000);
        games.push({ context, page: tab });
      }
      for (const { page: tab } of games) {
        await press(tab, 'MainMenu/Leaderboard');
        const board = await until(async () => {
          const state = await client(tab);
          return state.loaded && state.top.length === 2 && state;
        }, 'the board with both players', 30000);
        const other = board.top.find((row) => !row.you);
        assert.ok(other && other.score > 0, JSON.stringify(board));
        await until(async () => (await text(tab, `LeaderboardOverlay/Row${other.rank}/Name`)) === other.name, 'the board drawn');
      }
      for (const { context } of games) await context.close();
    } finally {
      await browserHarness.close();
      process.kill(-command.pid, 'SIGTERM');
      rmSync(dir, { recursive: true, force: true });
    }
  });
