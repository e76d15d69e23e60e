// A tiny static file server for the web build: local play and the browser
// tests. It serves one folder that holds only the bundle (web/build.sh keeps
// CMake's build tree elsewhere): GET and HEAD only, no directory listings,
// and every path is resolved through its links first, so nothing outside
// that folder is ever sent, whatever the address or a link inside says.
import { createServer, request as httpRequest } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

function send(res, status, text, extra = {}) {
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store', 'X-Content-Type-Options': 'nosniff',
    ...extra,
  });
  res.end(text);
}

const inside = (base, file) => file === base || file.startsWith(base + path.sep);

/** The score server's paths, passed on as they are when a score server is given. */
const isScoreServerPath = (url) => url.startsWith('/v1/') || url === '/healthz';

/** Passes `req` on to the score server at `target` (a URL) and its answer back. */
function proxy(target, req, res) {
  const upstream = httpRequest(new URL(req.url, target), { method: req.method, headers: { ...req.headers, host: target.host } },
    (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    });
  upstream.on('error', () => send(res, 502, JSON.stringify({ error: 'the score server does not answer' }) + '\n',
    { 'Content-Type': 'application/json' }));
  req.pipe(upstream);
}

/**
 * Serves `root` on host:port (port 0 picks a free one); with `scoreServer`
 * (its URL), /v1/... and /healthz go to it, so the page reaches it on its
 * own origin. Resolves to the listening http.Server.
 */
export async function startStaticServer({ root, host = '127.0.0.1', port = 8080, scoreServer = '' }) {
  // The folder itself through its links, once: every file must resolve inside it.
  const base = await fs.realpath(path.resolve(root));
  const target = scoreServer ? new URL(scoreServer) : null;
  const server = createServer(async (req, res) => {
    if (target && isScoreServerPath(req.url)) return proxy(target, req, res);
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed\n', { Allow: 'GET, HEAD' });
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return send(res, 400, 'bad address\n');
    }
    if (pathname.includes('\0')) return send(res, 400, 'bad address\n');
    if (pathname.endsWith('/')) pathname += 'index.html';
    const asked = path.resolve(base, '.' + pathname);
    if (!inside(base, asked)) return send(res, 403, 'forbidden\n');
    let file;
    try {
      file = await fs.realpath(asked);
    } catch {
      return send(res, 404, 'not found\n');
    }
    // A link that leads out of the folder is refused like a path that does.
    if (!inside(base, file)) return send(res, 403, 'forbidden\n');
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      return send(res, 404, 'not found\n');
    }
    if (!stat.isFile()) return send(res, 404, 'not found\n');
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'X-Content-Type-Options': 'nosniff',
      // A rebuilt game is picked up on the next reload.
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).on('error', () => res.destroy()).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

/** The address a browser opens for `server`. */
export function serverUrl(server) {
  const { address, port } = server.address();
  const host = address.includes(':') ? `[${address}]` : address;
  return `http://${host}:${port}/`;
}
