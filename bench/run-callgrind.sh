#!/usr/bin/env bash
# Instruction counts (valgrind --tool=callgrind) of the page → rows call and of Utf8ToAnsi on
# the generated 100 KB list page, each measured on one call after a warm-up call, with the
# lean comparators beside them. Counts do not move with the machine's load.
#
#   bench/run-callgrind.sh [page-size-in-bytes]       (default 102400)
#   BUILD_DIR=build/default is the build it uses; the driver is built if needed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/default}
size=${1:-102400}
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" -j2 --target page_pipeline_callgrind >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out" \
    "$build/bench/page_pipeline_callgrind" "$size" >"$out/driver.log" 2>"$out/valgrind.log" || {
    cat "$out/valgrind.log" >&2
    exit 1
}

printf '%-40s %15s %10s\n' "step (page of $size bytes, one call)" "instructions" "millions"
# Each dump names its step in "desc: Trigger: Client Request: <step>" and holds its total.
for ((part = 1; ; part++)); do
    dump="$out/callgrind.out.$part"
    [ -f "$dump" ] || break
    awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); step = $0 }
         /^(summary|totals): / { total = $2 }
         END { if (step != "") printf "%-40s %15d %10.2f\n", step, total, total / 1e6 }' "$dump"
done
