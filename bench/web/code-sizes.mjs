// node bench/web/code-sizes.mjs MODULE.wasm [COUNT]: where a web module's
// bytes go. Prints the size of each section, the COUNT largest functions
// (default 40) and the code per namespace. Function names come from the
// module's name section: build it with
//   BUILD_DIR=$PWD/build/webprof BRELLOW_WEB_CMAKE_ARGS="-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs" web/build.sh
// (the same optimisation as the shipped module, names kept).
import { readFileSync } from 'node:fs';

const [file, countText = '40'] = process.argv.slice(2);
if (!file) {
  console.error('usage: node bench/web/code-sizes.mjs MODULE.wasm [COUNT]');
  process.exit(2);
}
const bytes = readFileSync(file);
if (bytes.readUInt32LE(0) !== 0x6d736100) {
  console.error(`${file}: not a WebAssembly module`);
  process.exit(1);
}

let at = 8;
const leb = () => {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return value;
};
const skipName = () => { const length = leb(); at += length; };
const sectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start', 'element',
  'code', 'data', 'data count'];

let importedFunctions = 0;
const bodies = [];
const names = new Map();
const sections = [];
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  const end = at + size;
  let label = sectionNames[id] ?? `section ${id}`;
  if (id === 2) {
    for (let n = leb(); n > 0; --n) {
      skipName(); skipName();
      const kind = bytes[at++];
      if (kind === 0) { leb(); ++importedFunctions; }
      else if (kind === 1) { ++at; const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 3) at += 2;
    }
  } else if (id === 10) {
    for (let n = leb(); n > 0; --n) {
      const start = at;
      const length = leb();
      bodies.push(length + (at - start));
      at += length;
    }
  } else if (id === 0) {
    const length = leb();
    label = `custom "${bytes.toString('utf8', at, at + length)}"`;
    if (bytes.toString('utf8', at, at + length) === 'name') {
      at += length;
      while (at < end) {
        const kind = bytes[at++];
        const subEnd = leb() + at;
        if (kind === 1) {
          for (let n = leb(); n > 0; --n) {
            const index = leb();
            const nameLength = leb();
            names.set(index, bytes.toString('utf8', at, at + nameLength));
            at += nameLength;
          }
        }
        at = subEnd;
      }
    }
  }
  sections.push([label, size]);
  at = end;
}

const kb = (n) => (n / 1024).toFixed(1).padStart(8);
console.log(`${file}: ${kb(bytes.length)} KB`);
for (const [label, size] of sections) console.log(`  ${label.padEnd(24)} ${kb(size)} KB`);
if (names.size === 0) console.log('(no name section: build with --profiling-funcs to see functions)');

const functions = bodies.map((size, i) => ({ size, name: names.get(i + importedFunctions) ?? `function ${i}` }));
functions.sort((a, b) => b.size - a.size);
console.log(`\nlargest functions (KB of code)`);
for (const f of functions.slice(0, Number(countText))) console.log(`${kb(f.size)}  ${f.name.slice(0, 140)}`);

// The namespace and class of a demangled name (the template for the
// standard library's), or the C function's own name.
const group = (name) => {
  const bare = name.replace(/^(?:void|bool|int|unsigned|float|double) /, '');
  const std = /^std::__2::(\w+)/.exec(bare);
  if (std) return `std::${std[1]}`;
  const match = /^((?:\w+::)?\w+)/.exec(bare);
  return match ? match[1] : bare;
};
const groups = new Map();
for (const f of functions) groups.set(group(f.name), (groups.get(group(f.name)) ?? 0) + f.size);
console.log(`\ncode by namespace (KB)`);
for (const [name, size] of [...groups].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`${kb(size)}  ${name}`);
