#!/usr/bin/env bash
# Starts the cloud authentication emulator for the tests on 127.0.0.1:PORT
# (default 9099; its hub and log ports are PORT+1 and PORT+2), offline, with
# the demo project "demo-velmo". Waits until it answers, then prints its
# process id for stop_auth_emulator.sh. Its log is in
# ${TMPDIR:-/tmp}/velmo-auth-emulator-PORT/emulator.log.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port="${1:-9099}"
firebase="$here/node_modules/.bin/firebase"
if [ ! -x "$firebase" ]; then
  (cd "$here" && npm ci --no-audit --no-fund >&2)
fi

work="${TMPDIR:-/tmp}/velmo-auth-emulator-$port"
rm -rf "$work"
mkdir -p "$work/config"
node -e '
  const [template, port] = [process.argv[1], Number(process.argv[2])];
  const c = JSON.parse(require("fs").readFileSync(template, "utf8"));
  c.emulators.auth.port = port;
  c.emulators.hub.port = port + 1;
  c.emulators.logging.port = port + 2;
  process.stdout.write(JSON.stringify(c, null, 2));
' "$here/firebase.json" "$port" > "$work/firebase.json"

# No update check, no usage reporting, no prompts; its own config folder.
export CI=true NO_UPDATE_NOTIFIER=1 XDG_CONFIG_HOME="$work/config"
cd "$work"
setsid "$firebase" emulators:start --only auth --project demo-velmo \
  --config "$work/firebase.json" --non-interactive >"$work/emulator.log" 2>&1 </dev/null &
pid=$!

# Ready when its root answers with {"authEmulator": {"ready": true}}.
for _ in $(seq 1 120); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "auth emulator exited; its log:" >&2
    cat "$work/emulator.log" >&2
    exit 1
  fi
  if node -e '
    fetch(process.argv[1]).then(r => r.json())
      .then(j => process.exit(j.authEmulator && j.authEmulator.ready ? 0 : 1))
      .catch(() => process.exit(1));
  ' "http://127.0.0.1:$port/" 2>/dev/null; then
    echo "$pid"
    exit 0
  fi
  sleep 0.5
done
echo "auth emulator did not answer on 127.0.0.1:$port; its log:" >&2
cat "$work/emulator.log" >&2
kill -TERM -- "-$pid" 2>/dev/null || true
exit 1
