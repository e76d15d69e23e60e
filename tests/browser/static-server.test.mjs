// The static server's refusals: path tricks, methods, links out of the
// served folder; and the web build's served folder holds only the bundle.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, mkdirSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startStaticServer } from '../../web/static-server.mjs';
import { PRECACHED } from '../../web/app-files.mjs';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'brellow-serve-'));
const bundle = path.join(scratch, 'bundle');
let server;
let port;

before(async () => {
  mkdirSync(path.join(bundle, 'empty'), { recursive: true });
  writeFileSync(path.join(bundle, 'index.html'), '<!doctype html>page');
  writeFileSync(path.join(bundle, 'brellow.js'), 'game');
  writeFileSync(path.join(scratch, 'secret.txt'), 'secret');
  symlinkSync('/etc', path.join(bundle, 'etc'));
  symlinkSync(path.join(scratch, 'secret.txt'), path.join(bundle, 'secret.txt'));
  symlinkSync(path.join(bundle, 'brellow.js'), path.join(bundle, 'again.js'));
  server = await startStaticServer({ root: bundle, host: '127.0.0.1', port: 0 });
  port = server.address().port;
});
after(async () => {
  await new Promise((resolve) => server.close(resolve));
  rmSync(scratch, { recursive: true, force: true });
});

// The exact request line, as a hostile client would send it.
function raw(method, target) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => {
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
    let text = '';
    socket.on('data', (chunk) => { text += chunk; });
    socket.on('end', () => resolve({ status: Number(text.split(' ')[1]), body: text.split('\r\n\r\n').slice(1).join('') }));
    socket.on('error', reject);
  });
}

test('the bundle is served, links inside it too', async () => {
  for (const [target, body] of [['/', '<!doctype html>page'], ['/brellow.js', 'game'], ['/again.js', 'game']]) {
    const reply = await raw('GET', target);
    assert.equal(reply.status, 200, target);
    assert.equal(reply.body, body, target);
  }
  assert.equal((await raw('HEAD', '/brellow.js')).status, 200);
});

test('nothing outside the folder, by path tricks or by links', async () => {
  const cases = [
    ['/../secret.txt', [403, 404]],
    ['/%2e%2e/secret.txt', [403]],
    ['/..%2fsecret.txt', [403]],
    ['/%2e%2e%2f%2e%2e%2fetc/passwd', [403]],
    ['//etc/passwd', [403, 404]],
    ['/etc/passwd', [403]],
    ['/etc/', [403, 404]],
    ['/secret.txt', [403]],
    ['/index.html%00.js', [400]],
    ['/%ff', [400]],
    ['/empty/', [404]],
    ['/empty', [404]],
    ['/nothing.js', [404]],
    ['http://127.0.0.1/../secret.txt', [403, 404]],
  ];
  for (const [target, statuses] of cases) {
    const reply = await raw('GET', target);
    assert.ok(statuses.includes(reply.status), `${target}: ${reply.status}`);
    assert.doesNotMatch(reply.body, /secret|root:/, target);
  }
});

test('only GET and HEAD', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE', 'CONNECT']) {
    const target = method === 'CONNECT' ? '127.0.0.1:1' : '/index.html';
    const reply = await raw(method, target);
    // Node's server drops a CONNECT it has no handler for: no status at all.
    const refused = method === 'CONNECT' ? [405, 400, NaN] : [405, 400];
    assert.ok(refused.includes(reply.status), `${method}: ${reply.status}`);
    assert.doesNotMatch(reply.body, /page/, method);
  }
});

test('the web build serves a folder of only the bundle', { skip: process.env.BRELLOW_WEB_BUILD ? false : 'no BRELLOW_WEB_BUILD' }, () => {
  const built = process.env.BRELLOW_WEB_BUILD;
  assert.ok(existsSync(path.join(built, 'brellow.wasm')), `${built} holds the game`);
  const allowed = new Set([...PRECACHED, 'sw.js']);
  const extra = readdirSync(built).filter((name) => !allowed.has(name));
  assert.deepEqual(extra, [], `${built} holds more than the bundle`);
});
