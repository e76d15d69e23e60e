// Serves the web build: node web/serve.mjs [folder] (default build/web).
// HOST and PORT override 127.0.0.1:8080; other machines can reach the game
// only when HOST is set to a non-loopback address on purpose. SCORE_SERVER
// (a URL) passes the score server's paths on to it: the page then plays
// with it at ?scoreserver.
import path from 'node:path';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startStaticServer, serverUrl } from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web'));
const host = process.env.HOST || '127.0.0.1';
const port = Number.parseInt(process.env.PORT || '8080', 10);

if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`PORT must be a number from 0 to 65535, not "${process.env.PORT}"`);
  process.exit(2);
}
if (!existsSync(path.join(root, 'index.html'))) {
  console.error(`${root} has no index.html: build the web version first (web/build.sh)`);
  process.exit(2);
}
try {
  const scoreServer = process.env.SCORE_SERVER || '';
  const server = await startStaticServer({ root, host, port, scoreServer });
  const page = serverUrl(server) + (scoreServer ? '?scoreserver' : '');
  console.log(`Brellow is served at ${page} (from ${root}${scoreServer ? `; scores go to ${scoreServer}` : ''}; Ctrl+C stops)`);
} catch (error) {
  console.error(`cannot serve on ${host}:${port}: ${error.message}`);
  process.exit(1);
}
