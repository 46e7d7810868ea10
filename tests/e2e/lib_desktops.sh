# shellcheck shell=bash
# Helpers for the end-to-end tests under real desktops, sourced after lib.sh: openbox managing
# the private X server, or weston, a Wayland compositor, running as one window inside it.
#
# Under openbox the program's windows are X windows with a window manager's rules (stacking,
# focus, iconic state), read back with xprop. Under weston the program is a Wayland client: its
# main window fills weston's 800x600 output at 0,0, so the click helpers of lib.sh work on
# weston's X window, and what is on screen is read from weston's pixels.

# ---------------------------------------------------------------------------------------------
# What the tests need; a missing piece skips the test (CTest's SKIP_RETURN_CODE 77).

desktops_skip() {
    e2e_log "SKIP: $*"
    exit 77
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || desktops_skip "$tool is not installed (scripts/setup installs it)"
    done
}

require_openbox() { require_tools openbox xprop xwininfo; }

# The Qt platform plugins beside the Qt libraries the program is linked with.
qt_platform_plugins() {
    local core
    core=$(ldd "$HANGARNET_EXE" 2>/dev/null | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')
    [ -n "$core" ] && echo "$(dirname "$core")/qt6/plugins/platforms"
}

require_weston() {
    require_tools weston
    compgen -G '/usr/lib/*/libweston-*/x11-backend.so' >/dev/null ||
        desktops_skip "weston's X11 backend is missing (Debian package libweston-10-0)"
    local plugins
    plugins=$(qt_platform_plugins)
    compgen -G "$plugins/libqwayland-*.so" >/dev/null ||
        desktops_skip "Qt's Wayland platform plugin is missing in ${plugins:-?} (Debian package qt6-wayland)"
}

# ---------------------------------------------------------------------------------------------
# openbox

# start_openbox: openbox with a minimal configuration of its own (no session, no autostart, no
# menu, one desktop), managing the test's display; returns once it manages the screen.
start_openbox() {
    local dir="$E2E_TMP/openbox"
    mkdir -p "$dir"
    printf '<?xml version="1.0"?>\n<openbox_menu xmlns="http://openbox.org/3.4/menu"/>\n' \
        >"$dir/menu.xml"
    # A click into a window or its title focuses and raises it, as on every desktop (a plain button
    # bound in the "Frame" context would also take the clicks meant for the program); new windows
    # get the focus.
    cat >"$dir/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <menu><file>$dir/menu.xml</file></menu>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
EOF
    HOME="$dir" XDG_CONFIG_HOME="$dir" XDG_CONFIG_DIRS="$dir" \
        setsid openbox --config-file "$dir/rc.xml" --sm-disable >"$dir/log.txt" 2>&1 </dev/null &
    local pid=$!
    E2E_PIDS+=("$pid")
    if ! wait_until 20 openbox_started "$pid" || ! e2e_running "$pid"; then
        fail "openbox did not start: $(cat "$dir/log.txt")"
    fi
    e2e_log "openbox manages $DISPLAY"
}

# True once openbox manages the screen, or once its process PID has ended.
openbox_started() {
    xprop -root _OB_VERSION 2>/dev/null | grep -q '=' || ! e2e_running "$1"
}

# X window ids: xdotool prints them in decimal, xprop in hex; these helpers print decimal.
to_decimal() { printf '%d\n' "$1"; }

# The managed windows, bottom to top.
stacking_order() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr ',' ' '); do
        to_decimal "$id"
    done
}

# stacked_above UPPER LOWER: true when UPPER is above LOWER in the window manager's stacking.
stacked_above() {
    local order upper lower
    order=$(stacking_order)
    upper=$(grep -nx -- "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -nx -- "$2" <<<"$order" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && ((upper > lower))
}

active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -n "$id" ] && to_decimal "$id"
}

is_active() { [ "$(active_window)" = "$1" ]; }

# The window WIN is transient for (WM_TRANSIENT_FOR), or nothing.
transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -n "$id" ] && to_decimal "$id"
}

# Minimised: iconic for ICCCM (WM_STATE) and hidden for EWMH (_NET_WM_STATE).
is_minimised() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' &&
        xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

is_shown() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
        ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

# What a taskbar does: iconify through the window manager, and activate (which de-iconifies).
# The restore comes a second after the window left, as a player's would: the program learns of
# the iconic state from property changes it reads when it gets to them, and a busy machine may
# let a restore at once overtake them (the program then reads "normal" twice and sees nothing).
minimise_window() { xdotool windowminimize "$1" || fail "windowminimize $1 failed"; }
restore_window() {
    sleep 1
    xdotool windowactivate "$1" 2>/dev/null || fail "windowactivate $1 failed"
}

# wait_minimised SECONDS WINDOW WHAT / wait_shown SECONDS WINDOW WHAT
wait_minimised() { wait_until "$1" is_minimised "$2" || fail "$3: window $2 was not minimised after $1 s"; }
wait_shown() { wait_until "$1" is_shown "$2" || fail "$3: window $2 was not shown after $1 s"; }

# Where the window's client area is on the screen ("X Y"); unlike xdotool's getwindowgeometry
# this is right for windows in a frame.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             END { print x, y }'
}

# Names of the windows and their state, for a failure's diagnosis.
describe_windows() {
    local id
    echo "stacking (bottom first):" >&2
    for id in $(stacking_order); do
        printf '  %s %s transient-for=%s state=%s\n' "$id" \
            "$(xprop -id "$id" WM_NAME 2>/dev/null | cut -d= -f2-)" "$(transient_for "$id")" \
            "$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | cut -d= -f2-)" >&2
    done
    echo "active: $(active_window)" >&2
}

# ---------------------------------------------------------------------------------------------
# weston

WESTON_BACKGROUND='#102030'
WESTON_WINDOW=""
WESTON_SOCKET=""

# start_weston: weston's desktop shell in an 800x600 window of the test's X server, without a
# panel or animations. A window of the output's size opens at 0,0. Sets WESTON_WINDOW (its X
# window) and WESTON_SOCKET (an absolute path, usable as WAYLAND_DISPLAY with any
# XDG_RUNTIME_DIR).
start_weston() {
    local dir="$E2E_TMP/weston"
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    cat >"$dir/weston.ini" <<EOF
[core]
idle-time=0
require-input=false

[shell]
background-color=0xff${WESTON_BACKGROUND#\#}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=
EOF
    HOME="$dir" XDG_CONFIG_HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" \
        setsid weston --backend=x11-backend.so --use-pixman --width=800 --height=600 \
        --socket=wayland-e2e --config="$dir/weston.ini" >"$dir/log.txt" 2>&1 </dev/null &
    E2E_PIDS+=($!)
    wait_until 20 file_matches "$dir/log.txt" 'x11 output .*window id [0-9]+' ||
        fail "weston did not start: $(tail -n 20 "$dir/log.txt")"
    WESTON_WINDOW=$(sed -n 's/.*x11 output .*window id \([0-9][0-9]*\).*/\1/p' "$dir/log.txt" | head -n 1)
    WESTON_SOCKET="$dir/runtime/wayland-e2e"
    # The desktop shell paints the background once it runs.
    wait_until 20 weston_shows_nothing || fail "weston's desktop shell did not start"
    e2e_log "weston in X window $WESTON_WINDOW, socket $WESTON_SOCKET"
}

# How many pixels of an 80x60 thumbnail of weston's output are not the background. The pointer
# is parked outside; weston still draws its cursor where it left (a few pixels).
weston_pixels() {
    xdotool mousemove 1695 695
    import -window "$WESTON_WINDOW" png:- 2>/dev/null | convert - -scale 10% txt:- 2>/dev/null |
        tail -n +2 | grep -vic -- "$WESTON_BACKGROUND"
}

weston_shows_nothing() { (($(weston_pixels) < 40)); }
# At least half the output painted: the 800x600 main window.
weston_shows_program() { (($(weston_pixels) > 2400)); }

# weston_colour_pixels COLOUR: how many pixels of weston's output have exactly that colour
# (#RRGGBB).
weston_colour_pixels() {
    xdotool mousemove 1695 695
    import -window "$WESTON_WINDOW" png:- 2>/dev/null | convert - -format %c histogram:info:- 2>/dev/null |
        awk -v colour="$1" 'index(toupper($0), toupper(colour)) { n += $1 } END { print n + 0 }'
}

# The pager's panels are the palette's highlight colour; the main window shows a few such pixels
# (the selected user's row), the pager thousands.
PAGER_COLOUR='#308CC6'
weston_shows_pager() { (($(weston_colour_pixels "$PAGER_COLOUR") > 4000)); }

# weston's window switcher (Super+Tab): the one way weston 10 brings a minimised window back.
weston_switch_window() {
    xdotool mousemove --window "$WESTON_WINDOW" 400 300
    xdotool keydown super key Tab
    sleep 0.3
    xdotool keyup super
}

# start_wayland_client NAME: starts the program of folder NAME as a Wayland client of weston
# (CLIENT_ENV[NAME] as for start_client) and waits until its main window is on weston's output.
# Sets CLIENT_PID[NAME], and CLIENT_WINDOW[NAME] to weston's window so that lib.sh's click
# helpers work unchanged.
start_wayland_client() {
    local name=$1 pid
    spawn_client "$name" wayland "$WESTON_SOCKET"
    pid=${CLIENT_PID[$name]}
    # shellcheck disable=SC2004,SC2034
    CLIENT_WINDOW[$name]=$WESTON_WINDOW
    wait_until 30 weston_shows_program || fail "the main window of $name did not show on weston"
    e2e_log "$name runs as $pid on weston"
}

# ---------------------------------------------------------------------------------------------
# A running game

# make_game_client NAME NICK PASS: make_client whose fake wine, after recording its command
# line, becomes the game: a copy of sleep under the simulator's file name, until end_game. The
# simulator file has a name of this test's own, so that a simulator of another test running on
# the same machine does not count as this one's game.
make_game_client() {
    local name=$1
    make_client "$@"
    local dir="$E2E_TMP/$name"
    # At most 15 characters, the length of a process name.
    local exe="il2-$$.exe"
    cp "$(command -v sleep)" "$dir/$exe"
    : >"$dir/c/IL2/$exe"
    cat >"$dir/fake-wine" <<EOF
#!/bin/sh
{ printf '%s\n' "\$@"; echo ----; } >>"$dir/launches.txt"
echo \$\$ >"$dir/game.pid"
exec "$dir/$exe" 600
EOF
    sed -i "s/GamePath=C:\\\\IL2\\\\il2.exe/GamePath=C:\\\\IL2\\\\$exe/" "$dir/hangarnet.ini"
    grep -qF "GamePath=C:\\IL2\\$exe" "$dir/hangarnet.ini" || fail "no game path in $name's settings"
    GAME_EXE[$name]=$exe
}
declare -A GAME_EXE

game_pid() { cat "$E2E_TMP/$1/game.pid" 2>/dev/null; }

game_running() {
    local pid
    pid=$(game_pid "$1") && [ -n "$pid" ] && e2e_running "$pid" &&
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "${GAME_EXE[$1]}" ]
}

# wait_for_game SECONDS NAME: the game of client NAME runs; it is stopped with the test.
wait_for_game() {
    wait_until "$1" game_running "$2" || fail "the game of $2 did not start"
    # The launcher made it a session leader, so it is a process group of its own.
    E2E_PIDS+=("$(game_pid "$2")")
}

end_game() {
    local pid
    pid=$(game_pid "$1")
    [ -n "$pid" ] || fail "no game of $1 to end"
    kill -TERM "$pid" 2>/dev/null
    wait_until 10 eval "! e2e_running $pid" || fail "the game of $1 did not end"
}

# count_in_lobby_log REGEX: how many lines of the lobby log match.
count_in_lobby_log() { grep -cE -- "$1" "$E2E_LOBBY_LOG"; }

# wait_for_reconnect NICK: the lobby saw NICK's connection drop and a second login follow, and
# no third. Sets RECONNECT_PAUSE_MS to the time between the drop and the new connection, by the
# lobby's clock. The lobby holds one client.
wait_for_reconnect() {
    local nick=$1
    wait_for_file_containing 10 "$E2E_LOBBY_LOG" "$nick disconnected"
    wait_until 10 logins_reach "$nick" 2 || fail "no second login of $nick after the restore"
    [ "$(count_in_lobby_log "$nick logged in")" -eq 2 ] || fail "more logins than the one reconnect"
    local dropped reconnected
    dropped=$(grep -F "$nick disconnected" "$E2E_LOBBY_LOG" | head -n 1)
    reconnected=$(grep -E '#[0-9]+ connected from' "$E2E_LOBBY_LOG" | sed -n 2p)
    # Across midnight the clock starts again: a day added, and taken again when over.
    RECONNECT_PAUSE_MS=$((($(lobby_log_ms "$reconnected") - $(lobby_log_ms "$dropped") + 86400000) % 86400000))
}
# shellcheck disable=SC2034 # read by the test scripts
RECONNECT_PAUSE_MS=""

# logins_reach NICK COUNT: the lobby has seen NICK log in COUNT times or more.
logins_reach() { (($(count_in_lobby_log "$1 logged in") >= $2)); }

# The time of a lobby log line (HH:MM:SS.mmm first) in milliseconds of the day.
lobby_log_ms() { awk -F'[:. ]' '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }' <<<"$1"; }
