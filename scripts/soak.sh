#!/usr/bin/env bash
# soak.sh MINUTES: runs the real program under Xvfb against the demo site while the site
# switches faults on and off every few seconds (silence, resets, garbage, huge pages, endless
# and dripping bodies, a newest tip that changes every few seconds), with the voice alert
# ticked. After one whole cycle of faults to settle in, it prints the program's resident
# memory, open descriptors and threads once a minute for MINUTES minutes, and fails when the
# program dies or when the last minutes stand clearly above the first ones.
#
# Where it can, it runs in a network namespace of its own, so that the demo site's fixed port
# is free whatever else runs on the machine; everything stays on 127.0.0.1 either way.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
if [[ ! $minutes =~ ^[0-9]+$ ]] || ((minutes < 1)); then
    echo "usage: scripts/soak.sh MINUTES" >&2
    exit 2
fi
build=${ZORVANE_BUILD_DIR:-build/default}
program=$build/src/zorvane
site=$build/tools/demo-site/zorvane-demo-site
for file in "$program" "$site"; do
    [[ -x $file ]] || { echo "soak: $file is missing; build the default preset first" >&2; exit 1; }
done

if [[ -z ${ZORVANE_SOAK_NAMESPACE:-} ]] && command -v ip >/dev/null &&
    unshare -rn true 2>/dev/null; then
    exec unshare -rn env ZORVANE_SOAK_NAMESPACE=1 bash "$PWD/scripts/soak.sh" "$@"
fi
if [[ -n ${ZORVANE_SOAK_NAMESPACE:-} ]]; then
    ip link set lo up
fi

port=$(sed -n 's/^ZORVANE_DEMO_PORT:STRING=//p' "$build/CMakeCache.txt")
tips=$(sed -n 's/^ZORVANE_TIPS_SITE:STRING=//p' "$build/CMakeCache.txt")
if [[ $tips != "http://127.0.0.1:$port" ]]; then
    echo "soak: the program is built for $tips, not for the demo site" >&2
    exit 1
fi

phase_seconds=5
cycle_seconds=$((14 * phase_seconds)) # the demo site's cycle has fourteen phases
sample_seconds=5
main_title='Zorvane（可语音提醒）'
message_title='^信息：$'

work=$(mktemp -d)
pids=()
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_all EXIT

fail() {
    echo "soak: FAILED: $*" >&2
    echo "--- program output (last lines):" >&2
    tail -n 20 "$work/program.log" >&2 || true
    exit 1
}

"$site" --port "$port" --faults "$phase_seconds" >"$work/site.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    grep -q listening "$work/site.log" && break
    kill -0 "${pids[-1]}" 2>/dev/null || fail "the demo site did not start: $(cat "$work/site.log")"
    sleep 0.1
done

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids=("$program_pid" "${pids[@]}") # the program goes first, before its display and site

windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
close_messages() {
    local id closed=0
    for id in $(windows "$message_title"); do
        xdotool windowfocus --sync "$id" key Return 2>/dev/null || true
        closed=$((closed + 1))
    done
    echo "$closed"
}
alive() { kill -0 "$program_pid" 2>/dev/null; }

# The start-up messages (update check, network notice) come before the main window.
deadline=$((SECONDS + 180))
while [[ -z $(windows "$main_title") ]]; do
    alive || fail "the program ended during start-up"
    ((SECONDS < deadline)) || fail "the main window did not appear"
    close_messages >/dev/null
    sleep 0.5
done
main_window=$(windows "$main_title" | head -n 1)

# The check box lies 373 to 397 pixels below the client area's top, under the menu bar;
# one click anywhere in it ticks it and the program confirms with a message.
xdotool mousemove --window "$main_window" 230 411 click 1
deadline=$((SECONDS + 90))
until [[ -n $(windows "$message_title") ]]; do
    alive || fail "the program ended while the alert was switched on"
    ((SECONDS < deadline)) || fail "no confirmation after ticking the alert check box"
    sleep 0.5
done
close_messages >/dev/null
echo "soak: program $program_pid on $DISPLAY, alert ticked; ${cycle_seconds}s to settle in"

sample() { # rss_kib fds threads
    local rss threads fds
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$program_pid/status")
    fds=$(find "/proc/$program_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    echo "$rss $fds $threads"
}

settle_end=$((SECONDS + cycle_seconds))
while ((SECONDS < settle_end)); do
    alive || fail "the program ended while settling in"
    sleep "$sample_seconds"
done

mib() { awk -v kib="$1" 'BEGIN { printf "%.1f", kib / 1024 }'; }
# The demo site's counts so far, from its last phase line: "list-page-requests others".
site_counts() {
    sed -n 's/.*requests so far: \([0-9]*\) list pages, \([0-9]*\) others.*/\1 \2/p' \
        "$work/site.log" | tail -n 1
}

# One line per minute: the last sample and the minute's lowest and highest values.
declare -a rss_min fds_min thr_min
unexpected_messages=0
printf '%-7s %-26s %-16s %-12s %s\n' minute 'resident MiB (min-max)' 'descriptors' 'threads' \
    'requests seen by the site (list pages, others)'
read -r list_before other_before < <(site_counts)
for ((m = 1; m <= minutes; m++)); do
    lo_r=999999999 hi_r=0 lo_f=999999 hi_f=0 lo_t=999999 hi_t=0
    minute_end=$((SECONDS + 60))
    while ((SECONDS < minute_end)); do
        sleep "$sample_seconds"
        alive || fail "the program ended in minute $m"
        read -r r f t < <(sample)
        ((r < lo_r)) && lo_r=$r
        ((r > hi_r)) && hi_r=$r
        ((f < lo_f)) && lo_f=$f
        ((f > hi_f)) && hi_f=$f
        ((t < lo_t)) && lo_t=$t
        ((t > hi_t)) && hi_t=$t
        unexpected_messages=$((unexpected_messages + $(close_messages)))
    done
    # shellcheck disable=SC2034 # read through lowest() below
    rss_min[m]=$lo_r fds_min[m]=$lo_f thr_min[m]=$lo_t
    read -r list_now other_now < <(site_counts)
    printf '%-7d %-26s %-16s %-12s %d, %d\n' "$m" "$(mib "$r") ($(mib "$lo_r")-$(mib "$hi_r"))" \
        "$f ($lo_f-$hi_f)" "$t ($lo_t-$hi_t)" $((list_now - list_before)) \
        $((other_now - other_before))
    # The phase lines come every few seconds; a minute without a list page read is a hang.
    ((list_now > list_before)) || fail "the program read no list page in minute $m"
    list_before=$list_now other_before=$other_now
done

# Growth: the lowest values of the last third of the minutes against the lowest values of the
# first third. Lows are what the program keeps between reads; highs depend on which fault a
# sample happened to meet.
third=$(((minutes + 2) / 3))
lowest() { # array first last
    # shellcheck disable=SC2178
    local -n values=$1
    local i low=999999999
    for ((i = $2; i <= $3; i++)); do ((values[i] < low)) && low=${values[i]}; done
    echo "$low"
}
early_rss=$(lowest rss_min 1 "$third")
late_rss=$(lowest rss_min $((minutes - third + 1)) "$minutes")
early_fds=$(lowest fds_min 1 "$third")
late_fds=$(lowest fds_min $((minutes - third + 1)) "$minutes")
early_thr=$(lowest thr_min 1 "$third")
late_thr=$(lowest thr_min $((minutes - third + 1)) "$minutes")
# Noise allowance: 24 MiB or 15 % of memory, 4 descriptors, 2 threads.
rss_allowance=$((early_rss * 15 / 100 > 24576 ? early_rss * 15 / 100 : 24576))
echo "soak: lowest resident memory $((early_rss / 1024)) MiB early, $((late_rss / 1024)) MiB late;" \
    "descriptors $early_fds -> $late_fds; threads $early_thr -> $late_thr;" \
    "$unexpected_messages unexpected message(s) closed"
((late_rss <= early_rss + rss_allowance)) || fail "resident memory grew"
((late_fds <= early_fds + 4)) || fail "open descriptors grew"
((late_thr <= early_thr + 2)) || fail "threads grew"
((unexpected_messages == 0)) || fail "the program showed messages during the soak"
echo "soak: passed"
