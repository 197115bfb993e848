#!/usr/bin/env bash
# Measures the real program against the local demo site on a private Xvfb display:
#   - start-up: exec to main window mapped, over N launches (default 7), with the median;
#     the start-up message boxes are answered with Return as soon as they map;
#   - at rest (clock and reload running, detail window never opened): resident memory after
#     30 s, descriptors, threads, whether the GL stack is loaded, and CPU use over the next
#     60 s;
#   - with --detail, then opens the detail window by double-clicking the first tip and
#     reports how long it took to map and what the processes hold afterwards, the program
#     and all the browser engine's processes together included; with --detail-page SHAPE
#     the detail page is one of exactly the detail cap (bench/cap_detail_site.py, in front
#     of the demo site), "text" or "nodes";
#   - with --floor, then measures in the same way a bare Qt window (idle_floor_window) whose
#     one label changes every second, and the same window with the timer only: what any
#     window with a network clock costs at rest on this machine, beside the program's figure.
#
#   bench/measure-program.sh [--launches N] [--rest S] [--cpu S] [--detail]
#                            [--detail-page text|nodes] [--floor]
#   DETAIL_BYTES sets the size of the --detail-page pages (default: the 2 MiB cap).
#   BUILD_DIR=build/default is the build it uses; the program, the demo site and the probe
#   are built if needed. Wall-time figures move with the machine's load: repeat them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/default}
launches=7
rest=30
cpu=60
detail=0
detail_page=""
floor=0
while [ $# -gt 0 ]; do
    case "$1" in
        --launches) launches=$2; shift 2 ;;
        --rest) rest=$2; shift 2 ;;
        --cpu) cpu=$2; shift 2 ;;
        --detail) detail=1; shift ;;
        --detail-page) detail=1; detail_page=$2; shift 2 ;;
        --floor) floor=1; shift ;;
        *) echo "usage: $0 [--launches N] [--rest S] [--cpu S] [--detail]" \
                "[--detail-page text|nodes] [--floor]" >&2; exit 2 ;;
    esac
done

main_title='Zorvane（可语音提醒）'
box_title='信息：'
program=$build/src/zorvane
probe=$build/bench/window_map_probe
floor_window=$build/bench/idle_floor_window
cmake --build "$build" -j2 --target zorvane zorvane-demo-site window_map_probe idle_floor_window \
    >/dev/null
port=$(sed -n 's/^ZORVANE_DEMO_PORT:STRING=//p' "$build/CMakeCache.txt")
port=${port:-8765}

work=$(mktemp -d)
xvfb=""
site=""
relay=""
running=""
stop() {
    local pid
    for pid in $running $relay $site $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $running $relay $site $xvfb; do
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done
    rm -rf "$work"
}
trap stop EXIT

start_display() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
}

wait_for_port() {
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return
        sleep 0.05
    done
    echo "nothing listens on 127.0.0.1:$1" >&2
    exit 1
}

# The demo site on the program's port; with --detail-page, the demo site on the next port and
# the cap-size detail pages in front of it.
start_site() {
    local site_port=$port
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "port $port on 127.0.0.1 is taken; the program is built for it" >&2
        exit 1
    fi
    if [ -n "$detail_page" ]; then
        site_port=$((port + 1))
        bench/cap_detail_site.py "$port" "$site_port" "$detail_page" ${DETAIL_BYTES:-} \
            >"$work/relay.log" 2>&1 &
        relay=$!
    fi
    "$build/tools/demo-site/zorvane-demo-site" --port "$site_port" >"$work/site.log" 2>&1 &
    site=$!
    wait_for_port "$site_port"
    wait_for_port "$port"
}

# Starts the program through the probe; sets launch_pid, launch_ms and launch_answer_ms.
launch() {
    local line
    line=$("$probe" "$main_title" "$box_title" "$program" 2>>"$work/program.log") || {
        cat "$work/program.log" >&2
        exit 1
    }
    launch_pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
    launch_ms=$(sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    launch_answer_ms=$(sed -n 's/.*answer_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    running=$launch_pid
    launch_cpu_ms=$(cpu_ms "$launch_pid")
}

end_program() {
    kill "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
    running=""
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
descriptors() { ls "/proc/$1/fd" | wc -l; }
# On-CPU time so far of the threads still running, in ms: less load-sensitive than wall time.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.1f", ns / 1e6 }'; }
gl_loaded() { grep -qE 'libLLVM|swrast_dri|libGLX_mesa' "/proc/$1/maps" && echo yes || echo no; }

report_memory() {
    local pid=$1
    printf '  resident (VmRSS)        %6d KB  (anonymous %d KB, file %d KB)\n' \
        "$(status_kb "$pid" VmRSS)" "$(status_kb "$pid" RssAnon)" "$(status_kb "$pid" RssFile)"
    printf '  proportional (Pss)      %6d KB\n' \
        "$(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup")"
    printf '  descriptors %d, threads %d, child processes %d, GL stack loaded: %s\n' \
        "$(descriptors "$pid")" "$(status_kb "$pid" Threads)" \
        "$(pgrep -P "$pid" | wc -l)" "$(gl_loaded "$pid")"
}

measure_startup() {
    local times=() cpus=() i
    echo "start-up: exec to main window mapped, $launches launches"
    for i in $(seq "$launches"); do
        launch
        times+=("$launch_ms")
        cpus+=("$launch_cpu_ms")
        printf '  launch %d: %7.1f ms (answering the message boxes %.1f ms), CPU %.1f ms\n' \
            "$i" "$launch_ms" "$launch_answer_ms" "$launch_cpu_ms"
        if [ "$i" -lt "$launches" ]; then
            end_program "$launch_pid"
        fi
    done
    printf '  median: %.1f ms, CPU %.1f ms\n' "$(printf '%s\n' "${times[@]}" | median)" \
        "$(printf '%s\n' "${cpus[@]}" | median)"
}

# Prints the CPU that process $1 uses over the next $cpu seconds.
report_cpu() {
    local pid=$1 ticks_before ticks_after
    ticks_before=$(cpu_ticks "$pid")
    sleep "$cpu"
    ticks_after=$(cpu_ticks "$pid")
    awk -v t=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" -v s="$cpu" \
        'BEGIN { printf "  CPU over the next %d s: %.2f %% of one core (%d ticks)\n", s, 100 * t / hz / s, t }'
}

measure_rest() {
    local pid=$launch_pid
    sleep "$rest"
    echo "at rest, ${rest} s after the main window mapped (clock and reload running):"
    report_memory "$pid"
    local rss_before fds_before
    rss_before=$(status_kb "$pid" VmRSS)
    fds_before=$(descriptors "$pid")
    report_cpu "$pid"
    printf '  over those %d s: resident %d -> %d KB, descriptors %d -> %d\n' "$cpu" \
        "$rss_before" "$(status_kb "$pid" VmRSS)" "$fds_before" "$(descriptors "$pid")"
}

# The bare window, with its label changing every second and then with the timer only.
measure_floor() {
    local variant line pid
    for variant in --label --timer-only; do
        line=$("$probe" "idle floor" "$box_title" "$floor_window" "$variant" 2>>"$work/program.log")
        pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
        running=$pid
        sleep "$rest"
        echo "bare Qt window ($variant), ${rest} s after it mapped:"
        report_cpu "$pid"
        end_program "$pid"
    done
}

visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# Double-clicks the first row, as a person would, and waits for one more window to map.
measure_detail() {
    local pid=$launch_pid before geometry x y start elapsed child
    before=$(visible_windows "$pid")
    geometry=$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "$main_title" | head -n1)")
    x=$(sed -n 's/^X=//p' <<<"$geometry")
    y=$(sed -n 's/^Y=//p' <<<"$geometry")
    start=$EPOCHREALTIME
    xdotool mousemove $((x + 150)) $((y + 52)) click --repeat 2 --delay 80 1
    for _ in $(seq 600); do
        [ "$(visible_windows "$pid")" -gt "$before" ] && break
        sleep 0.02
    done
    elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    echo "detail window: mapped ${elapsed} ms after the double-click (polled every 20 ms)"
    sleep 10
    echo "10 s after the detail window opened:"
    report_memory "$pid"
    for child in $(pgrep -P "$pid"); do
        printf '  child %s: resident %d KB\n' "$(tr -d '\0' <"/proc/$child/comm")" \
            "$(status_kb "$child" VmRSS)"
    done
    report_tree_memory "$pid"
}

# The process and all its descendants (the browser engine's zygotes, renderer and GPU
# process): resident memory summed (shared pages counted in each) and proportional memory
# summed (shared pages split between them), the figure for what they hold together.
descendants() {
    local child
    echo "$1"
    for child in $(pgrep -P "$1"); do
        descendants "$child"
    done
}

report_tree_memory() {
    local pids pid rss=0 pss=0 count=0
    pids=$(descendants "$1")
    for pid in $pids; do
        rss=$((rss + $(status_kb "$pid" VmRSS)))
        pss=$((pss + $(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup")))
        count=$((count + 1))
    done
    printf '  all %d processes: resident %d KB summed, proportional (Pss) %d KB\n' \
        "$count" "$rss" "$pss"
}

start_display
start_site
echo "display $DISPLAY, demo site 127.0.0.1:$port, load average $(cut -d' ' -f1-3 /proc/loadavg)"
measure_startup
measure_rest
if [ "$detail" -eq 1 ]; then
    measure_detail
fi
if [ "$floor" -eq 1 ]; then
    end_program "$launch_pid"
    measure_floor
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
