#!/usr/bin/env bash
# Installs what is missing, builds, starts the local demo site on 127.0.0.1 and opens the
# program against it. The demo site stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target zorvane zorvane-demo-site

port=$(sed -n 's/^ZORVANE_DEMO_PORT:STRING=//p' build/default/CMakeCache.txt)
build/default/tools/demo-site/zorvane-demo-site --port "${port:-8765}" &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/${port:-8765}") 2>/dev/null && break
    sleep 0.1
done

# The demo site's addresses are given as options, so that a settings file of the user's own
# does not send the demo elsewhere.
url=http://127.0.0.1:${port:-8765}
build/default/src/zorvane --tips-site "$url" --version-note-url "$url/note" \
    --maker-site "$url/" --time-source "$url/"
