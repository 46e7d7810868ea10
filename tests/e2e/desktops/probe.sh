#!/usr/bin/env bash
# Runs the window probe (probe.cpp) under openbox or weston in a private X server and plays a
# script of steps read from stdin, one a line; prints what the probe logged.
#
#   probe.sh openbox|weston [probe options...] <steps
#
# Steps:
#   say COMMAND     a command for the probe (min, minmain, pager, warn, room, activate, where...)
#   sleep SECONDS
#   click X Y       a click into the probe's main window (openbox) or weston's output (weston)
#   minimise        xdotool windowminimize of the main window (openbox)
#   activate        xdotool windowactivate of the main window (openbox)
#   switch          weston's window switcher, Super+Tab (weston)
#   key KEYS        keys typed with xdotool (into the window under the pointer on weston)
#   windows         the window manager's stacking, focus and transients (openbox)
#   shot FILE       a PNG of the screen
#
# The probe is built beside this script on first use (g++ and pkg-config Qt6Widgets).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=${1:?openbox or weston}
shift

probe="$here/probe"
if [ ! -x "$probe" ] || [ "$here/probe.cpp" -nt "$probe" ]; then
    # shellcheck disable=SC2046 # pkg-config's words are separate arguments
    g++ -std=c++20 -O1 -Wall -Wextra -fPIC "$here/probe.cpp" -o "$probe" \
        $(pkg-config --cflags --libs Qt6Widgets) || exit 1
fi

# lib.sh wants the programs of the real tests: the probe stands in for the program (whose Qt
# libraries tell where the platform plugins are); no lobby is started.
export HANGARNET_EXE=$probe LOBBYD_EXE=/bin/true
source "$here/../lib.sh"
source "$here/../lib_desktops.sh"
case $desktop in
    openbox) require_openbox ;;
    weston) require_weston ;;
    *) echo "openbox or weston" >&2 && exit 2 ;;
esac
e2e_begin 300

mkfifo "$E2E_TMP/commands"
# The probe and the step lines share the log, both appending.
: >"$E2E_TMP/probe.txt"
# Holds the pipe open, so the probe reads commands until the end.
setsid sleep 300 >"$E2E_TMP/commands" &
E2E_PIDS+=($!)
if [ "$desktop" = openbox ]; then
    start_openbox
    setsid env QT_QPA_PLATFORM=xcb "$probe" "$@" <"$E2E_TMP/commands" >>"$E2E_TMP/probe.txt" 2>&1 &
    E2E_PIDS+=($!)
    main=$(find_window $! '^Probe main$') || fail "the probe did not show"
else
    start_weston
    mkdir -m 700 "$E2E_TMP/runtime"
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" \
        setsid "$probe" "$@" <"$E2E_TMP/commands" >>"$E2E_TMP/probe.txt" 2>&1 &
    E2E_PIDS+=($!)
    main=$WESTON_WINDOW
    wait_until 20 weston_shows_program || fail "the probe did not show"
fi

while read -r step args; do
    echo "--- $step $args" >>"$E2E_TMP/probe.txt"
    case $step in
        say) echo "$args" >"$E2E_TMP/commands" ;;
        sleep) sleep "$args" ;;
        click) read -r x y <<<"$args" && click "$main" "$x" "$y" ;;
        minimise) minimise_window "$main" ;;
        activate) restore_window "$main" ;;
        switch) weston_switch_window ;;
        key)
            # Without a window manager the keyboard goes to the window under the pointer.
            [ "$desktop" = weston ] && xdotool mousemove --window "$main" 400 300
            # shellcheck disable=SC2086 # several keys
            xdotool key $args
            ;;
        windows) describe_windows 2>>"$E2E_TMP/probe.txt" ;;
        shot) import -window root "$args" ;;
        *) echo "unknown step: $step" >&2 ;;
    esac </dev/null
    sleep 0.5
done
grep -v '^QStandardPaths' "$E2E_TMP/probe.txt"
