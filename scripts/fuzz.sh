#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang-14) and runs each for SECONDS on a copy of its
# seed corpus in tests/fuzz/corpus/<target>/. Prints the executions per target and fails when
# any target finds a crash, a sanitizer report, a broken invariant, a leak, a slow input or
# runaway memory. Inputs that fail are kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: scripts/fuzz.sh SECONDS}"

bash scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j2

bin=build/fuzz/tests/fuzz
findings=build/fuzz/findings
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"
symbolizer="$(command -v llvm-symbolizer-14 || true)"
export ASAN_SYMBOLIZER_PATH="${symbolizer:-}"

failed=()
for seeds in tests/fuzz/corpus/*/; do
    target="$(basename "$seeds")"
    cp -r "$seeds" "$work/$target"
    log="$work/$target.log"
    status=0
    "$bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target" \
        >"$log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    if [ "$status" -eq 0 ]; then
        printf '%-28s %12s executions  ok\n' "$target" "${runs:-?}"
    else
        printf '%-28s %12s executions  FAILED (exit %s)\n' "$target" "${runs:-?}" "$status"
        grep -E 'ERROR|invariant broken|SUMMARY|Test unit written' "$log" | head -n 20 || true
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs in $findings)"
    exit 1
fi
echo "fuzzing: every target ran ${seconds}s without a finding"
