#!/usr/bin/env bash
# Package test (CI runs it after the unit tests, as root). Builds the Debian package from
# this tree, checks it with lintian, desktop-file-validate and appstreamcli, installs it with
# apt, and runs the installed program as an unprivileged user under Xvfb with openbox: as
# /usr/bin/zorvane against the installed demo site, the same where user namespaces are
# forbidden, and as the installed desktop entry's command. Each run must show the main
# window with the demo's first tip at the top of the list, write that tip's article to
# ~/.local/share/zorvane/内容页.html in code page 936, open the 1920 x 1080 detail window
# showing it, run the browser engine in its sandbox or say once why not, and end with exit
# code 0 on Esc. Then the user gets a settings file that names a demo site on another port,
# and the desktop entry's command must run the program against that site alone. Last, the
# package is removed and nothing of it may be left under /usr.
#
# ZORVANE_PACKAGE_BUILD_DIR (default build/default, the preset's) names the build to package;
# ZORVANE_PACKAGE_PORT points that build's endpoints at the demo site on another port, so that
# a developer can run this beside other builds and tests of the same machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

user=zorvane-pkgtest
app_id=io.github.zorvane.Zorvane
main_title='Zorvane（可语音提醒）'
message_title='^信息：$'
detail_name='内容页.html'
probe="$root/tests/package/demo_site_probe.py"
dark_pixels="$root/tests/package/xwd_dark_pixels.py"
no_user_namespaces="$root/tests/package/without_user_namespaces.py"

passed=0
pass() {
    passed=$((passed + 1))
    echo "package-test: ok: $*"
}
fail() {
    echo "package-test: FAILED: $*" >&2
    echo "package-test: $passed passed, 1 failed"
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root: it installs a package and creates a user"

# ---------------------------------------------------------------- tools
tools=(lintian openbox xdotool x11-apps xvfb xauth desktop-file-utils appstream python3 procps)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# ---------------------------------------------------------------- clean-up
work=$(mktemp -d /tmp/zorvane-package-test.XXXXXX)
chmod 711 "$work"
started=()  # process group ids of everything started here

stop_group() {
    kill -TERM -- "-$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 -- "-$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$1" 2>/dev/null || true
}

cleanup() {
    local status=$?
    set +e
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        stop_group "${started[i]}"
    done
    if id "$user" >/dev/null 2>&1; then
        for pid in $(pgrep -u "$user"); do
            kill -KILL "$pid" 2>/dev/null
        done
        userdel -r "$user" >/dev/null 2>&1
    fi
    if dpkg-query -W -f='${Status}' zorvane 2>/dev/null | grep -q 'ok installed'; then
        apt-get purge -y zorvane >/dev/null 2>&1
    fi
    if [ "$status" -ne 0 ]; then
        for log in "$work"/*.log; do
            [ -s "$log" ] && { echo "--- $log (last lines)"; tail -n 25 "$log"; }
        done
        echo "package-test: logs and files kept in $work"
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT

# Starts a command in a process group of its own; its pid (= group id) is in $last_pid.
start_group() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 &
    last_pid=$!
    started+=("$last_pid")
}

wait_until() {  # tenths of a second, then a command
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# ---------------------------------------------------------------- build
build_dir=${ZORVANE_PACKAGE_BUILD_DIR:-build/default}
configure=()
if [ -n "${ZORVANE_PACKAGE_PORT:-}" ]; then
    # The endpoints were derived from the port when first configured; derive them again.
    configure+=(-U ZORVANE_TIPS_SITE -U ZORVANE_VERSION_NOTE_URL -U ZORVANE_MAKER_SITE
        -U ZORVANE_TIME_SOURCE "-DZORVANE_DEMO_PORT=$ZORVANE_PACKAGE_PORT")
fi
if [ "$build_dir" = build/default ]; then
    cmake --preset default "${configure[@]}" >"$work/configure.log"
else
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZORVANE_BUILD_TESTS=OFF -DZORVANE_BUILD_BENCH=OFF "${configure[@]}" >"$work/configure.log"
fi
rm -f "$build_dir"/zorvane_*.deb
cmake --build "$build_dir" -j2 --target package >"$work/build.log" 2>&1 || fail "cpack"
tail -n 2 "$work/build.log"
debs=("$build_dir"/zorvane_*_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "no single zorvane_*.deb in $build_dir"
fi
deb=$(readlink -f "${debs[0]}")
pass "built $(basename "$deb")"

port=$(sed -n 's|^ZORVANE_TIPS_SITE:STRING=http://127.0.0.1:\([0-9]*\)$|\1|p' \
    "$build_dir/CMakeCache.txt")
[ -n "$port" ] || fail "the build does not point at the demo site; the run checks need it"

# ---------------------------------------------------------------- static checks
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log"
    fail "lintian reports an error"
}
sed 's/^/    /' "$work/lintian.log"
pass "lintian: no error ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"

dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate"
pass "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "appstreamcli validate --no-net"
pass "appstreamcli validate --no-net: $(tail -n 1 "$work/appstream.log")"

# ---------------------------------------------------------------- install
if dpkg-query -W -f='${Status}' zorvane 2>/dev/null | grep -q 'ok installed'; then
    apt-get purge -y zorvane >/dev/null
fi
if ! apt-get install -y "$deb" >"$work/install.log" 2>&1; then
    apt-get update >/dev/null
    apt-get install -y "$deb" >"$work/install.log" 2>&1 || fail "apt-get install $deb"
fi
pass "apt-get install $(basename "$deb")"
dpkg -L zorvane >"$work/files.txt"

# ---------------------------------------------------------------- user and display
if id "$user" >/dev/null 2>&1; then
    userdel -r "$user" >/dev/null 2>&1 || true
fi
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
runtime=$work/runtime
install -d -m 700 -o "$user" -g "$user" "$runtime"

# Our own server answers on the display: it is still running and the display takes clients.
xvfb_answers() {
    kill -0 "$xvfb" 2>/dev/null && DISPLAY=":$1" timeout 5 xdotool getmouselocation >/dev/null 2>&1
}

display=
for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    start_group "$work/xvfb.log" Xvfb ":$n" -screen 0 2560x1440x24 -nolisten tcp
    xvfb=$last_pid
    if wait_until 100 xvfb_answers "$n"; then
        display=":$n"
        break
    fi
    stop_group "$xvfb"
done
[ -n "$display" ] || fail "no Xvfb display"

# The test user's session: a plain environment as a desktop would give it.
as_user=(runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" XDG_RUNTIME_DIR="$runtime")
x() { DISPLAY=$display timeout 10 xdotool "$@" 2>/dev/null; }

start_group "$work/openbox.log" "${as_user[@]}" openbox
wait_until 300 x get_desktop >/dev/null || fail "openbox did not start on $display"
pass "Xvfb $display with openbox, user $user"

site_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

# ---------------------------------------------------------------- one run of the program
main_window() { x search --onlyvisible --name "$main_title" | head -n 1; }

# The demo publishes a new tip about once a minute, and the program shows page 1 as it was
# at its last load. Every poll notes the tip on top of the site (a tip stays on top for 7 s
# at least), so that the notes cover the moment of any load up to the double-click.
note_first_tip() {
    python3 "$probe" "$port" first-tip >>"$first_tips" 2>/dev/null || true
}

# Answers the update check's and the start-up message until the main window shows.
wait_for_main_window() {
    for _ in $(seq 300); do
        note_first_tip
        main=$(main_window)
        [ -n "$main" ] && return 0
        for box in $(x search --onlyvisible --name "$message_title"); do
            x windowactivate --sync "$box" key --clearmodifiers Return
        done
        sleep 0.2
    done
    return 1
}

detail_window() {
    for id in $(x search --onlyvisible --classname '^zorvane$'); do
        if x getwindowgeometry "$id" | grep -q 'Geometry: 1920x1080$'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

pid_namespace() { readlink "/proc/$1/ns/pid" 2>/dev/null; }

# With the sandbox on, the engine's renderers run in a process-id namespace of their own
# under a seccomp filter.
sandboxed_renderer() {
    local program_ns=$1 pid
    for pid in $(pgrep -u "$user" -x QtWebEngineProc); do
        if [ "$(pid_namespace "$pid")" != "$program_ns" ] &&
            grep -qP '^Seccomp:\t2$' "/proc/$pid/status" 2>/dev/null; then
            return 0
        fi
    done
    return 1
}

# expect "any": the sandbox is on, or the program said once why not; "off": it said so.
check_sandbox() {
    local name=$1 expect=$2 program said
    program=$(pgrep -u "$user" -x zorvane | head -n 1)
    said=$(grep -c 'without its sandbox' "$work/$name.log" || true)
    if [ "$said" -gt 1 ]; then
        fail "$name: the program said $said times why the engine runs without its sandbox"
    elif [ "$said" -eq 1 ]; then
        pass "$name: engine without sandbox, said once why: $(grep 'sandbox' "$work/$name.log")"
    elif [ "$expect" = off ]; then
        fail "$name: the engine cannot have its sandbox here, and the program did not say so"
    elif wait_until 200 sandboxed_renderer "$(pid_namespace "$program")"; then
        pass "$name: engine sandboxed (renderer in its own process-id namespace, seccomp on)"
    else
        ps -u "$user" -o pid,ppid,args >&2
        fail "$name: the engine runs unsandboxed and the program did not say why"
    fi
}

# The article's text on the page makes dark pixels in the window; a blank page makes none.
check_detail_shown() {
    local name=$1 detail=$2 shown=0
    for _ in $(seq 50); do
        DISPLAY=$display xwd -silent -id "$detail" >"$work/$name-detail.xwd" 2>/dev/null &&
            shown=$(python3 "$dark_pixels" "$work/$name-detail.xwd")
        [ "$shown" -ge 1000 ] && break
        sleep 0.2
    done
    [ "$shown" -ge 1000 ] || fail "$name: the detail window shows no article ($shown dark pixels)"
    pass "$name: detail window shows the article ($shown dark pixels)"
}

check_run() {
    local name=$1 pid=$2 sandbox=$3
    local data="$home/.local/share/zorvane"
    first_tips=$work/$name-first-tips.txt
    wait_for_main_window || fail "$name: the main window never appeared"
    pass "$name: main window"

    # The first row lies under the menu bar and the column header. (Relative to the window:
    # getwindowgeometry counts a reparenting manager's frame twice.)
    x mousemove --window "$main" 150 52 click --repeat 2 --delay 80 1
    note_first_tip

    wait_until 600 detail_window >/dev/null || fail "$name: no 1920 x 1080 detail window"
    pass "$name: detail window of 1920 x 1080"

    wait_until 100 test -s "$data/$detail_name" || fail "$name: no $data/$detail_name"
    local candidates matched=
    candidates=$(sort -u "$first_tips" | tr '\n' ' ')
    for id in $candidates; do
        python3 "$probe" "$port" fragment "$id" "$work/expected-$id"
        if [ -s "$work/expected-$id" ] && cmp -s "$work/expected-$id" "$data/$detail_name"; then
            matched=$id
        fi
    done
    if [ -z "$matched" ]; then
        cp "$data/$detail_name" "$work/$name-$detail_name"
        fail "$name: $detail_name is not the article of the tip on top (${candidates% })"
    fi
    pass "$name: first tip $matched listed on top, its article saved in code page 936"

    [ "$(stat -c '%a %U' "$data")" = "700 $user" ] || fail "$name: $data is $(stat -c '%a %U' "$data")"
    pass "$name: run directory $data, mode 0700"

    local detail
    detail=$(detail_window)
    check_detail_shown "$name" "$detail"
    check_sandbox "$name" "$sandbox"

    x windowactivate --sync "$detail" key Escape
    wait_until 100 eval '! detail_window >/dev/null' || fail "$name: Esc left the detail window open"
    x windowactivate --sync "$main" key Escape
    local code=0
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$name: still running after Esc"
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || fail "$name: exit code $code"
    pass "$name: closed with Esc, exit code 0"
}

# Run 1: the installed program against the installed demo site.
site_answers && fail "port $port is taken; choose another with ZORVANE_PACKAGE_PORT"
start_group "$work/site.log" runuser -u "$user" -- /usr/bin/zorvane-demo-site --port "$port"
site=$last_pid
wait_until 100 site_answers || fail "the installed demo site does not answer on $port"
start_group "$work/program.log" "${as_user[@]}" /usr/bin/zorvane
check_run program "$last_pid" any

# Run 2: the same where the system forbids user namespaces: the engine runs without its
# sandbox, the program says so once, and the article still shows.
rm -f "$home/.local/share/zorvane/$detail_name"
install -m 644 "$no_user_namespaces" "$work/without_user_namespaces.py"  # the clone may be private
start_group "$work/no-user-namespaces.log" "${as_user[@]}" python3 \
    "$work/without_user_namespaces.py" /usr/bin/zorvane
check_run no-user-namespaces "$last_pid" off
stop_group "$site"

# Run 3: the desktop entry's command as it stands (a demo build runs its launcher, which
# starts and stops the demo site itself).
entry=/usr/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
case "$exec_line" in *%*) fail "Exec=$exec_line has field codes this test does not expand" ;; esac
rm -f "$home/.local/share/zorvane/$detail_name"
start_group "$work/desktop-entry.log" "${as_user[@]}" sh -c "$exec_line"
check_run desktop-entry "$last_pid" any
if grep -q '^Exec=zorvane-demo$' "$entry"; then
    wait_until 50 eval '! site_answers' || fail "the launcher left its demo site running"
    pass "desktop-entry: the launcher stopped its demo site"
fi
[ ! -e "/usr/bin/$detail_name" ] || fail "the program wrote into /usr/bin"

# Run 4: the desktop entry's command with a user settings file that names a demo site on
# another port: the program watches that site, and no demo site comes up on the build's.
demo_port=$port
port=
for p in $(seq $((demo_port + 1)) $((demo_port + 50))); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { port=$p; break; }
done
[ -n "$port" ] || fail "no free port above $demo_port for the configured site"
site_url=http://127.0.0.1:$port
runuser -u "$user" -- mkdir -p "$home/.config/zorvane"
runuser -u "$user" -- tee "$home/.config/zorvane/zorvane.conf" >/dev/null <<CONF
# written by the package test
[General]
tips-site=$site_url
version-note-url=$site_url/note
maker-site=$site_url/
time-source=$site_url/
contact-uin=123456789
CONF
start_group "$work/configured-site.log" runuser -u "$user" -- /usr/bin/zorvane-demo-site --port "$port"
configured_site=$last_pid
wait_until 100 site_answers || fail "the configured demo site does not answer on $port"
rm -f "$home/.local/share/zorvane/$detail_name"
start_group "$work/configured-entry.log" "${as_user[@]}" sh -c "$exec_line"
entry_pid=$last_pid
# Notes whether anything answers on the build's port while the entry's command runs.
(
    while kill -0 "$entry_pid" 2>/dev/null; do
        (exec 3<>"/dev/tcp/127.0.0.1/$demo_port") 2>/dev/null && touch "$work/demo-port-answered"
        sleep 0.3
    done
) &
check_run configured-entry "$entry_pid" any
[ ! -e "$work/demo-port-answered" ] ||
    fail "configured-entry: a demo site came up on the build's port $demo_port"
pass "configured-entry: the menu entry watched the configured site on $port, none on $demo_port"
stop_group "$configured_site"

# ---------------------------------------------------------------- remove
apt-get remove -y zorvane >"$work/remove.log" 2>&1 || fail "apt-get remove zorvane"
[ -z "$(dpkg -L zorvane 2>/dev/null)" ] || fail "dpkg -L zorvane still lists files"
left=()
while read -r path; do
    [ -d "$path" ] && continue
    [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$work/files.txt"
while read -r path; do
    left+=("$path")
done < <(find /usr \( -iname '*zorvane*' -o -name "$detail_name" \) 2>/dev/null)
[ ${#left[@]} -eq 0 ] || fail "left under /usr: ${left[*]}"
pass "apt-get remove: dpkg -L zorvane lists nothing, no file left under /usr"

echo "package-test: $passed passed, 0 failed"
