// Compares two folders of tour screenshots (brellow --scenario scenarios/tour.txt),
// picture by picture: the largest difference of a channel (0..255) and the
// share of pixels that differ by more than the tolerance.
//   node bench/compare-tour.mjs BEFORE_DIR AFTER_DIR [TOLERANCE=16]
// Exit 1 when a picture is missing, of another size, or has any pixel beyond the tolerance.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { decodePng } from '../tests/browser/png.mjs';

const [before, after, toleranceArg] = process.argv.slice(2);
if (!before || !after) {
  console.error('usage: node bench/compare-tour.mjs BEFORE_DIR AFTER_DIR [TOLERANCE]');
  process.exit(2);
}
const tolerance = Number(toleranceArg ?? 16);
let ok = true;
for (const name of readdirSync(before).filter((n) => n.endsWith('.png')).sort()) {
  let a, b;
  try {
    a = decodePng(readFileSync(path.join(before, name)));
    b = decodePng(readFileSync(path.join(after, name)));
  } catch (error) {
    console.log(`${name.padEnd(28)} ${error.message}`);
    ok = false;
    continue;
  }
  if (a.width !== b.width || a.height !== b.height) {
    console.log(`${name.padEnd(28)} size ${a.width}x${a.height} became ${b.width}x${b.height}`);
    ok = false;
    continue;
  }
  let max = 0, beyond = 0, differ = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = a.pixel(x, y), q = b.pixel(x, y);
      const d = Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2]));
      if (d > 0) differ++;
      if (d > tolerance) beyond++;
      max = Math.max(max, d);
    }
  }
  const share = (count) => `${((100 * count) / (a.width * a.height)).toFixed(3)} %`;
  console.log(`${name.padEnd(28)} max ${String(max).padStart(3)}/255, differing ${share(differ)}, beyond ${tolerance}: ${share(beyond)}`);
  if (beyond > 0) ok = false;
}
process.exitCode = ok ? 0 : 1;
