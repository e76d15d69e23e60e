// Figures of the web build: each file's size raw and at gzip -9, and the
// time from navigation to the first drawn frame in headless Chromium
// (median of 5 cold loads, each in a fresh browser context, on loopback).
// Targets: under 500 KB gzip in all, first frame under 400 ms.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync, constants } from 'node:zlib';
import { chromium } from 'playwright-core';
import { buildDir, chromiumPath, missingPrerequisite } from '../../tests/browser/support.mjs';
import { startStaticServer, serverUrl } from '../../web/static-server.mjs';

const BUNDLE_TARGET_KB = 500;
const FIRST_FRAME_TARGET_MS = 400;
const LOADS = 5;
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
const times = [];
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const page = await context.newPage();
    await page.goto(serverUrl(server));
    await page.waitForFunction(() => performance.getEntriesByName('brellow-first-frame').length > 0, null,
      { timeout: 20000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('brellow-first-frame')[0].startTime));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
const frameOk = median < FIRST_FRAME_TARGET_MS;
console.log(`first frame after navigation, ${LOADS} cold loads (ms): ${times.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`median ${median.toFixed(0)} ms   target < ${FIRST_FRAME_TARGET_MS} ms: ${frameOk ? 'met' : 'MISSED'}`);
process.exitCode = bundleOk && frameOk ? 0 : 1;
