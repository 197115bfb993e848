#!/usr/bin/env bash
# Instructions the program runs at rest (valgrind --tool=callgrind), which do not move with
# the machine's load as CPU percentages do: the program starts on a private Xvfb display
# against the demo site, its start-up messages are answered, and after a settling time the
# instructions of the next minute are counted, with the handlers they went to.
#
#   bench/idle-callgrind.sh [--settle S] [--count S]      (defaults 15 and 60)
#   BUILD_DIR=build/default is the build it uses; the program is built if needed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/default}
settle=15
count=60
while [ $# -gt 0 ]; do
    case "$1" in
        --settle) settle=$2; shift 2 ;;
        --count) count=$2; shift 2 ;;
        *) echo "usage: $0 [--settle S] [--count S]" >&2; exit 2 ;;
    esac
done
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" -j2 --target zorvane zorvane-demo-site window_map_probe >/dev/null
port=$(sed -n 's/^ZORVANE_DEMO_PORT:STRING=//p' "$build/CMakeCache.txt")
port=${port:-8765}

work=$(mktemp -d)
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done; done
    rm -rf "$work"
}
trap stop EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "port $port on 127.0.0.1 is taken; the program is built for it" >&2
    exit 1
fi
"$build/tools/demo-site/zorvane-demo-site" --port "$port" >/dev/null 2>&1 &
pids=("$!" "${pids[@]}")
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.05; done

# Valgrind is slow to start: the probe waits up to a minute for the main window.
line=$("$build/bench/window_map_probe" 'Zorvane（可语音提醒）' '信息：' valgrind --tool=callgrind \
    --instr-atstart=no --callgrind-out-file="$work/callgrind.out" "$build/src/zorvane" \
    2>"$work/valgrind.log")
program=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
pids=("$program" "${pids[@]}")
sleep "$settle"
callgrind_control -i on "$program" >/dev/null
sleep "$count"
callgrind_control -i off "$program" >/dev/null
kill "$program"
while kill -0 "$program" 2>/dev/null; do sleep 0.1; done

echo "instructions over ${count} s at rest, ${settle} s after the main window mapped:"
callgrind_annotate --inclusive=yes "$work/callgrind.out" 2>/dev/null |
    awk '/PROGRAM TOTALS/ { printf "  %-46s %14s\n", "in all", $1 }
         $2 !~ /^\(/ { next }
         /MainWindow::OnClockTick\(\)|MainWindow::OnWatchTick\(\)|QWidgetRepaintManager::sync\(\)|QLabel::paintEvent|QTableView::paintEvent|WebRequestObject\(|TipListPager::LoadTipPage/ {
             name = $0; sub(/^[^?\/]*[?\/][^:]*:/, "", name); sub(/\(.*$/, "", name)
             if (!(name in seen)) { seen[name] = 1; printf "  %-46s %14s\n", name, $1 } }'
