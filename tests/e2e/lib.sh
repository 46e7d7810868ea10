# Helpers for the end-to-end tests: a private X server, the reference lobby and real instances of
# the program, each in a program folder of its own, driven with xdotool like a player would.
#
# A test script sources this file, calls e2e_begin LIMIT_SECONDS, then starts what it needs.
# Everything started goes into its own process group and is stopped on exit, on failure and when
# the time limit runs out (a watchdog sends SIGTERM to the script before CTest would kill it).
#
# Environment (set by CTest): HANGARNET_EXE (the built program, data beside it), LOBBYD_EXE.
# E2E_KEEP=1 keeps the temporary folder for a look after the run.

set -uo pipefail

E2E_PIDS=()
E2E_TMP=""
E2E_DISPLAY_PID=""
E2E_WATCHDOG_PID=""
E2E_LOBBY_LOG=""
E2E_LOBBY_PORT=""
# Commands run on exit once the processes of E2E_PIDS have stopped (e.g. ending a Wine prefix).
E2E_EXIT_HOOKS=()

e2e_log() { printf '%s e2e: %s\n' "$(date +%H:%M:%S.%3N)" "$*" >&2; }

fail() {
    e2e_log "FAIL: $*"
    e2e_dump
    exit 1
}

# What the processes left behind, to tell why a step failed.
e2e_dump() {
    [ -n "$E2E_TMP" ] || return 0
    if [ -n "$E2E_LOBBY_LOG" ] && [ -f "$E2E_LOBBY_LOG" ]; then
        echo "----- lobby log (last 40 lines)" >&2
        tail -n 40 "$E2E_LOBBY_LOG" >&2
    fi
    local out
    for out in "$E2E_TMP"/*/stderr.txt; do
        [ -s "$out" ] || continue
        echo "----- $out" >&2
        tail -n 20 "$out" >&2
    done
}

# Stops one process group: SIGTERM, then SIGKILL if it is still there after three seconds.
e2e_stop_group() {
    local pid=$1 i
    kill -TERM -- "-$pid" 2>/dev/null || return 0
    for ((i = 0; i < 30; i++)); do
        e2e_running "$pid" || break
        sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        e2e_stop_group "$pid"
    done
    local hook
    for hook in "${E2E_EXIT_HOOKS[@]}"; do
        eval "$hook"
    done
    [ -n "$E2E_DISPLAY_PID" ] && e2e_stop_group "$E2E_DISPLAY_PID"
    [ -n "$E2E_WATCHDOG_PID" ] && e2e_stop_group "$E2E_WATCHDOG_PID"
    if [ -n "$E2E_TMP" ]; then
        if [ "${E2E_KEEP:-0}" = 1 ]; then
            e2e_log "kept $E2E_TMP"
        else
            rm -rf "$E2E_TMP"
        fi
    fi
    exit "$status"
}

e2e_on_timeout() {
    e2e_log "FAIL: the test ran out of time"
    e2e_dump
    exit 1
}

# True while the process exists and is not a zombie.
e2e_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [[ "$state" != Z* ]]
}

# e2e_begin LIMIT_SECONDS: temp folder, traps, watchdog and the X server.
e2e_begin() {
    local limit=$1
    : "${HANGARNET_EXE:?HANGARNET_EXE names the built program}"
    : "${LOBBYD_EXE:?LOBBYD_EXE names the built lobby server}"
    local tool
    for tool in Xvfb xdotool setsid import convert; do
        command -v "$tool" >/dev/null || {
            e2e_log "SKIP: $tool is not installed (scripts/setup installs it)"
            exit 77
        }
    done
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/hangarnet-e2e.XXXXXX") || exit 1
    trap e2e_cleanup EXIT
    trap e2e_on_timeout TERM
    trap 'exit 1' INT HUP
    # Its own process group, and no hold on the test's output, so stopping it leaves nothing behind.
    # shellcheck disable=SC2016 # expanded by the inner shell
    setsid bash -c 'sleep "$1"; kill -TERM "$2"' watchdog "$limit" $$ >/dev/null 2>&1 </dev/null &
    E2E_WATCHDOG_PID=$!
    start_display
}

# Polls a condition (a command and its arguments) every 0.2 s until it holds or SECONDS pass.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

file_contains() { [ -f "$1" ] && grep -qF -- "$2" "$1"; }
file_matches() { [ -f "$1" ] && grep -qE -- "$2" "$1"; }

# wait_for_file_containing SECONDS FILE TEXT (fixed text)
wait_for_file_containing() {
    wait_until "$1" file_contains "$2" "$3" || fail "no \"$3\" in $2 after $1 s"
}

# wait_for_file_matching SECONDS FILE REGEX (extended regular expression)
wait_for_file_matching() {
    wait_until "$1" file_matches "$2" "$3" || fail "nothing matching /$3/ in $2 after $1 s"
}

# An X server on a display number it picks itself; wide enough for two main windows side by side.
# It does not reset when its last client leaves: a client connecting during the reset (the window
# manager right after the first xdotool call) would be refused.
start_display() {
    local number_file="$E2E_TMP/display"
    setsid Xvfb -displayfd 3 -screen 0 1700x700x24 -nolisten tcp -noreset 3>"$number_file" \
        >"$E2E_TMP/xvfb.txt" 2>&1 &
    E2E_DISPLAY_PID=$!
    wait_until 20 test -s "$number_file" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.txt")"
    DISPLAY=":$(head -n 1 "$number_file")"
    export DISPLAY
    wait_until 10 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $DISPLAY not usable"
    e2e_log "X server on $DISPLAY"
}

# start_lobby [lobbyd options...]: lobbyd --verbose on a free loopback port; sets E2E_LOBBY_PORT
# and E2E_LOBBY_LOG.
start_lobby() {
    E2E_LOBBY_LOG="$E2E_TMP/lobby.txt"
    setsid "$LOBBYD_EXE" --port 0 --verbose "$@" >"$E2E_LOBBY_LOG" 2>&1 &
    E2E_PIDS+=($!)
    wait_for_file_containing 20 "$E2E_LOBBY_LOG" "listening on"
    E2E_LOBBY_PORT=$(sed -n 's/.*listening on .*:\([0-9][0-9]*\).*/\1/p' "$E2E_LOBBY_LOG" | head -n 1)
    [ -n "$E2E_LOBBY_PORT" ] || fail "no port in the lobby's start line"
    e2e_log "lobby on port $E2E_LOBBY_PORT"
}

# make_client NAME NICK PASS: a program folder $E2E_TMP/NAME with its own settings file, a
# Wine prefix whose drive C: holds the simulator's file, and a fake wine that appends each
# command line it is given to NAME/launches.txt (one argument a line, then "----").
make_client() {
    local name=$1 nick=$2 pass=$3
    local dir="$E2E_TMP/$name" data entry
    data=$(dirname "$HANGARNET_EXE")
    mkdir -p "$dir/Log" "$dir/home/.config" "$dir/runtime" "$dir/prefix/dosdevices" "$dir/c/IL2"
    chmod 700 "$dir/runtime"
    # The program folder is that of the executable itself, so it is copied; the data is shared.
    cp "$HANGARNET_EXE" "$dir/"
    for entry in "$data"/*; do
        case "$(basename "$entry")" in
            "$(basename "$HANGARNET_EXE")" | hangarnet.ini | Log) ;;
            *) ln -s "$entry" "$dir/" ;;
        esac
    done
    for entry in "$data"/Log/*; do
        [ "$(basename "$entry")" = old.htm ] && continue
        if [ -d "$entry" ]; then ln -s "$entry" "$dir/Log/"; else cp "$entry" "$dir/Log/"; fi
    done
    ln -s ../../c "$dir/prefix/dosdevices/c:"
    : >"$dir/c/IL2/il2.exe"
    cat >"$dir/fake-wine" <<EOF
#!/bin/sh
{ printf '%s\n' "\$@"; echo ----; } >>"$dir/launches.txt"
EOF
    chmod +x "$dir/fake-wine"
    printf '[System]\r\nHost=127.0.0.1\r\nPort=%s\r\nNick=%s\r\nPass=%s\r\nGamePath=C:\\IL2\\il2.exe\r\nWine=%s\r\n' \
        "$E2E_LOBBY_PORT" "$nick" "$pass" "$dir/fake-wine" >"$dir/hangarnet.ini"
}

# The command lines the fake wine of client NAME received, one a line, arguments joined by blanks.
launches_of() {
    local file="$E2E_TMP/$1/launches.txt"
    [ -f "$file" ] || return 0
    awk '$0 == "----" { print line; line = ""; next } { line = line == "" ? $0 : line " " $0 }' "$file"
}

# True once the fake wine of client NAME has been started.
has_launched() { [ -s "$E2E_TMP/$1/launches.txt" ] && grep -qx -- ---- "$E2E_TMP/$1/launches.txt"; }

# start_client NAME X: starts the program of folder NAME (its working folder too), waits for its
# main window and moves it to X,0. Sets CLIENT_PID[NAME] and CLIENT_WINDOW[NAME]. CLIENT_ENV[NAME]
# may hold more NAME=value lines for its environment; they win over the ones set here (e.g.
# WINEPREFIX for the real Wine).
declare -A CLIENT_PID CLIENT_WINDOW CLIENT_ENV
start_client() {
    local name=$1 x=$2 pid window
    spawn_client "$name" xcb ''
    pid=${CLIENT_PID[$name]}
    window=$(find_window "$pid" '^Hangarnet') || fail "no main window of $name"
    CLIENT_WINDOW[$name]=$window
    xdotool windowmove "$window" "$x" 0
    wait_until 10 window_at "$window" "$x" 0 || fail "the main window of $name did not move"
    e2e_log "$name runs as $pid, window $window"
}

# spawn_client NAME PLATFORM WAYLAND_SOCKET: starts the program of folder NAME in that folder on
# Qt's platform PLATFORM (WAYLAND_SOCKET empty for X11), with CLIENT_ENV[NAME] as for
# start_client; sets CLIENT_PID[NAME] without waiting for a window.
spawn_client() {
    local name=$1 platform=$2 wayland=$3
    local dir="$E2E_TMP/$name" extra=()
    [ -n "${CLIENT_ENV[$name]:-}" ] && mapfile -t extra <<<"${CLIENT_ENV[$name]}"
    (
        cd "$dir" || exit 1
        HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/runtime" \
            QT_QPA_PLATFORM="$platform" WAYLAND_DISPLAY="$wayland" \
            WINEPREFIX="$dir/prefix" exec env "${extra[@]}" setsid "./$(basename "$HANGARNET_EXE")"
    ) >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
    E2E_PIDS+=("$!")
    CLIENT_PID[$name]=$!
}

# expect_minimised_again NICK RESTORED_MS CHECK...: a restore while the game runs, made at
# RESTORED_MS (date +%s%3N), is undone by the program itself after 5 s (4.5-6 s allowed) while
# NICK stays in the lobby. CHECK... succeeds once the program is minimised.
expect_minimised_again() {
    local nick=$1 restored_ms=$2 after_ms
    shift 2
    wait_until 8 "$@" || fail "restored while the game runs, the program did not minimise itself again"
    after_ms=$(($(date +%s%3N) - restored_ms))
    e2e_log "minimised again $after_ms ms after the restore"
    ((after_ms >= 4500 && after_ms <= 6000)) ||
        fail "restored while the game runs, minimised again after $after_ms ms instead of 5 s"
    ! file_contains "$E2E_LOBBY_LOG" "$nick disconnected" ||
        fail "the restore during the game disconnected"
}

window_at() {
    xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Position: $2,$3 "
}

# find_window PID NAME_REGEX: the first visible window of the process with that title.
find_window() {
    local found
    found=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$1" --name "$2" 2>/dev/null |
        head -n 1)
    [ -n "$found" ] && echo "$found"
}

# click WINDOW X Y: a left click at a point of the window (its own coordinates).
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "click at $2,$3 failed"
}

# Controls of the main window, at the middle of each (the window is 800x600, borderless).
click_connect() { click "${CLIENT_WINDOW[$1]}" 559 50; }
# click_seat NAME GRID ROW: a row of seat grid DG1..DG8 (rows of 16 pixels).
click_seat() {
    local grid_left=(0 6 166 337 496 337 496 337 496) grid_top=(0 38 38 108 108 275 275 444 444)
    click "${CLIENT_WINDOW[$1]}" $((grid_left[$2] + 40)) $((grid_top[$2] + 16 * $3 + 8))
}
# click_run NAME SLOT: the run button VsButton1..4 of a slot.
click_run() {
    local left=(0 10 338 339 339) top=(0 19 91 257 424)
    click "${CLIENT_WINDOW[$1]}" $((left[$2] + 8)) $((top[$2] + 8))
}

# region_pixels NAME WxH+X+Y: a digest of what a region of the client's main window shows, with
# the pointer parked in a corner of the screen so that nothing is drawn highlighted.
region_pixels() {
    xdotool mousemove 1695 695
    import -window "${CLIENT_WINDOW[$1]}" -crop "$2" +repage rgb:- 2>/dev/null | md5sum
}

region_differs() { [ "$(region_pixels "$1" "$2")" != "$3" ]; }

# wait_for_region_change SECONDS NAME GEOMETRY OLD_DIGEST WHAT
wait_for_region_change() {
    local seconds=$1 name=$2 geometry=$3 old=$4 what=$5
    wait_until "$seconds" region_differs "$name" "$geometry" "$old" ||
        fail "$what: nothing changed on the screen of $name"
}

# seat_ace_and_bob_in_slot_2 BOB_AS_LOGGED: Ace takes seat 0 of slot 2 (row 0 of its left grid
# DG3), Bob seat 3 (row 1 of its right grid DG4), each waiting until the lobby has told the other;
# returns once Ace's screen shows Bob seated. BOB_AS_LOGGED is Bob's nick as the lobby logs it.
seat_ace_and_bob_in_slot_2() {
    local bob=$1 seat_3=157x16+496+124 empty_seat_3
    click_seat ace 3 0
    wait_for_file_matching 20 "$E2E_LOBBY_LOG" "-> #[0-9]+ $bob: EnterSlot\|127\.0\.0\.1\|Ace\|2\|0\|1\|"
    empty_seat_3=$(region_pixels ace $seat_3)
    click_seat bob 4 1
    wait_for_file_matching 20 "$E2E_LOBBY_LOG" "-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|$bob\|2\|3\|1\|"
    wait_for_region_change 20 ace $seat_3 "$empty_seat_3" "Bob taking seat 3"
}

# still_region_pixels SECONDS NAME GEOMETRY: the digest of a region once it has stopped changing
# (the same twice half a second apart).
still_region_pixels() {
    local deadline=$((SECONDS + $1)) last now
    last=$(region_pixels "$2" "$3")
    while ((SECONDS < deadline)); do
        sleep 0.5
        now=$(region_pixels "$2" "$3")
        [ "$now" = "$last" ] && {
            echo "$now"
            return 0
        }
        last=$now
    done
    return 1
}

# Geometry of the chat panel PanelChat.
# shellcheck disable=SC2034 # used by the test scripts
CHAT_PANEL=316x243+8+311

# say NAME TEXT: types a chat line into EditChat and sends it with Return.
say() {
    click "${CLIENT_WINDOW[$1]}" 100 569
    xdotool type --delay 20 -- "$2" || fail "typing into $1 failed"
    xdotool key Return
}

# stop_client NAME: SIGTERM to the program, then waits until it has exited (it files its chat
# archive on the way out).
stop_client() {
    local pid=${CLIENT_PID[$1]}
    kill -TERM "$pid" 2>/dev/null
    wait_until 20 eval "! e2e_running $pid" || fail "$1 did not exit after SIGTERM"
    wait "$pid" 2>/dev/null
    local status=$?
    [ "$status" -eq 0 ] || fail "$1 exited with status $status after SIGTERM"
}

archive_of() { echo "$E2E_TMP/$1/Log/old.htm"; }

# line_of FILE REGEX: the number of the first line matching, or nothing.
line_of() { grep -nE -- "$2" "$1" | head -n 1 | cut -d: -f1; }
