// A tiny score server for the browser tests, on the same HTTP contract as
// brellow-server but taking every claimed score as it comes: players, scores
// by run id (a resent run is answered as the first time, never counted
// twice), the board with the asking player's rank.
import { createServer } from 'node:http';
import { randomBytes } from 'node:crypto';

export async function startFakeScoreServer({ port = 0 } = {}) {
  const players = new Map();  // id -> { secret, name }
  const scores = [];          // { player, run, score, replay }
  const reply = (res, status, body) => {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(body));
  };
  const authorised = (req) => {
    const match = /^Bearer ([^:]+):(.+)$/.exec(req.headers.authorization || '');
    return match && players.get(match[1])?.secret === match[2] ? match[1] : null;
  };
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      const url = new URL(req.url, 'http://localhost');
      if (req.method === 'POST' && url.pathname === '/v1/players') {
        const id = randomBytes(16).toString('hex');
        const name = `Driver ${id.slice(0, 4).toUpperCase()}`;
        players.set(id, { secret: randomBytes(32).toString('hex'), name });
        return reply(res, 201, { player: id, secret: players.get(id).secret, name });
      }
      if (req.method === 'POST' && url.pathname === '/v1/scores') {
        const player = authorised(req);
        if (!player) return reply(res, 401, { error: 'unknown player' });
        let run;
        try { run = JSON.parse(body); } catch { return reply(res, 400, { error: 'not JSON' }); }
        const seen = scores.find((s) => s.player === player && s.run === run.run);
        if (!seen) scores.push({ player, run: run.run, score: run.score, replay: run.replay });
        return reply(res, seen ? 200 : 201, { accepted: true, score: run.score, rank: 1, best: run.score });
      }
      if (req.method === 'GET' && url.pathname === '/v1/leaderboard') {
        const best = new Map();
        for (const s of scores) best.set(s.player, Math.max(best.get(s.player) ?? 0, s.score));
        const ranked = [...best].sort((a, b) => b[1] - a[1]);
        const top = ranked.map(([player, score], i) => ({ rank: i + 1, player, name: players.get(player).name, score }));
        const mine = top.find((row) => row.player === url.searchParams.get('around'));
        return reply(res, 200, { total: ranked.length, top, around: [], you: mine ? { rank: mine.rank, score: mine.score } : null });
      }
      reply(res, 404, { error: 'no such path' });
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    port: server.address().port,
    scores,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}
