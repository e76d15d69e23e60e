#!/usr/bin/env bash
# The web game with its score server, both on loopback: brellow-server on
# 127.0.0.1:$SCORE_PORT (default 8787; its database build/play-score-server.db)
# and the page on 127.0.0.1:$PORT, which passes the server's paths on to it,
# so the page plays at http://127.0.0.1:8080/?scoreserver. Ctrl+C stops both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
server="${BRELLOW_SERVER:-$root/build/desktop/brellow-server}"
port="${SCORE_PORT:-8787}"
database="${SCORE_DATABASE:-$root/build/play-score-server.db}"
[ -x "$server" ] || { echo "web/serve-with-score-server.sh: no brellow-server at $server (make play-web builds it)" >&2; exit 1; }

"$server" --host 127.0.0.1 --port "$port" --database "$database" --data "$root/assets/data" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 1 100); do
  if node -e "fetch('http://127.0.0.1:$port/healthz').then((r) => process.exit(r.ok ? 0 : 1), () => process.exit(1))"; then break; fi
  kill -0 "$server_pid" 2>/dev/null || { echo "brellow-server stopped at its start" >&2; exit 1; }
  sleep 0.1
done
SCORE_SERVER="http://127.0.0.1:$port" node "$root/web/serve.mjs" "${BUILD_DIR:-$root/build/web}"
