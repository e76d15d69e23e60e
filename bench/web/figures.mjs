// The web benchmark's side of bench/figures.sh: the same table lines and the
// same history rows (bench/history.tsv unless BRELLOW_BENCH_HISTORY names
// another file, "none" for no history).
import { appendFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const benchDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const history = process.env.BRELLOW_BENCH_HISTORY || path.join(benchDir, 'history.tsv');
let commit = 'unknown';
try {
  commit = execFileSync('git', ['-C', benchDir, 'describe', '--always', '--dirty'], { encoding: 'utf8' }).trim();
} catch {}

const cell = (text, width) => String(text).padStart(width);

export function benchHeader() {
  console.log(`${'figure'.padEnd(50)} ${cell('brellow', 10)} ${cell('baseline', 10)} ${cell('ratio', 9)}  ${'goal'.padEnd(10)} baseline is`);
}

/** One figure beside its baseline (null for none), as a table line and a history row. */
export function benchFigure(figure, unit, value, baselineName, baseline, goal) {
  const ratio = baseline ? `${(value / baseline).toFixed(2)}x` : '-';
  const shown = (v) => (v === null ? '-' : Number(v).toFixed(1));
  console.log(`${`${figure} (${unit})`.padEnd(50)} ${cell(shown(value), 10)} ${cell(shown(baseline), 10)} ` +
    `${cell(ratio, 9)}  ${goal.padEnd(10)} ${baselineName}`);
  if (history === 'none') return;
  const row = [new Date().toISOString().replace(/\.\d+Z$/, 'Z'), commit, figure, unit, shown(value), baselineName,
    shown(baseline), ratio, goal];
  appendFileSync(history, `${row.join('\t')}\n`);
}
