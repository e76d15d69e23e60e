// node web/app-files.mjs BUILD_DIR: makes the web build an installable,
// offline web app. Copies the manifest beside the page and writes sw.js, the
// service worker, stamped with this build's version: a hash of every file it
// precaches, so the same bundle always gets the same version and any change
// gets a new one. Run by the web build after the page and the icons are in place.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

/** Every file of the bundle the game needs offline, the page first. */
export const PRECACHED = [
  'index.html', 'brellow.js', 'brellow.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png',
];

/** The version stamp of the bundle in `buildDir`: 16 hex digits of a SHA-256 over names and contents. */
export function bundleVersion(buildDir) {
  const hash = createHash('sha256');
  for (const file of PRECACHED) {
    const bytes = readFileSync(path.join(buildDir, file));
    hash.update(`${file}\0${bytes.length}\0`).update(bytes);
  }
  return hash.digest('hex').slice(0, 16);
}

/** Writes the manifest and sw.js into `buildDir`; returns the version. */
export function writeAppFiles(buildDir) {
  copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(buildDir, 'manifest.webmanifest'));
  const missing = PRECACHED.filter((file) => !existsSync(path.join(buildDir, file)));
  if (missing.length) throw new Error(`${buildDir} lacks ${missing.join(', ')}`);
  const version = bundleVersion(buildDir);
  const build = JSON.stringify({ version, files: PRECACHED });
  const worker = readFileSync(path.join(here, 'service-worker.js'), 'utf8');
  writeFileSync(path.join(buildDir, 'sw.js'), `const BUILD = ${build};\n${worker}`);
  return version;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const buildDir = process.argv[2];
  if (!buildDir) {
    console.error('usage: node web/app-files.mjs BUILD_DIR');
    process.exit(2);
  }
  try {
    console.log(`web app files: version ${writeAppFiles(path.resolve(buildDir))}`);
  } catch (error) {
    console.error(`web/app-files.mjs: ${error.message}`);
    process.exit(1);
  }
}
