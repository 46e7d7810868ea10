#!/usr/bin/env bash
# The Debian package installed for real (apt) and the installed /usr/bin/hangarnet run twice by an
# ordinary user, with a fresh home, under a private Xvfb with a window manager, a session bus
# and a notification daemon (dunst), against lobbyd:
#   run 1: no box but "Game not found!" (no simulator yet); the nick and chat colour the player
#          chooses; SIGTERM ends it in under a second; settings, placement and chat archive in
#          the XDG folders, owner-only; nothing written to the install.
#   run 2: no box at all; logs in with the nick of run 1 and speaks in its colour; hosts a game
#          (host.log in the data folder, the simulator started there through a recording wine);
#          a pager message while minimised is a desktop notification and the urgency hint; the
#          notification's click brings back the window and the pager; SIGTERM ends it quickly;
#          the chat of both runs is in the archive.
# The package is removed again afterwards unless it was installed before.
#
# Usage: installed_run_test.sh BUILD_DIR
#   BUILD_DIR holds lobbyd, hangarnet-wire and package/hangarnet.deb (made when missing).
#   Runs as root (the program then runs as HANGARNET_TEST_USER, else "flood" when that user
#   exists, else a user made for the test) or as an ordinary user with password-less sudo.
#   HANGARNET_SHOTS=DIR saves a picture of the notification and of the theme icons there.
# Exit 77 (skipped) without apt, the X tools, dbus-daemon or dunst, or without root or sudo.
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:?usage: installed_run_test.sh BUILD_DIR}")"
export HANGARNET_EXE=/usr/bin/hangarnet LOBBYD_EXE="$build/tools/lobbyd/lobbyd"
wire="$build/tools/hangarnet-wire"
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"

for tool in apt-get dpkg dbus-daemon dunst dunstctl openbox xprop setpriv; do
    command -v "$tool" >/dev/null || {
        e2e_log "SKIP: $tool is not installed (scripts/setup installs it)"
        exit 77
    }
done
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || {
        e2e_log "SKIP: installing needs root or password-less sudo"
        exit 77
    }
    sudo=(sudo -n)
fi
if [ ! -x "$LOBBYD_EXE" ] || [ ! -x "$wire" ]; then
    fail "build lobbyd and hangarnet-wire in $build first"
fi
deb="$build/package/hangarnet.deb"
if [ ! -f "$deb" ]; then
    bash "$here/make_package.sh" "$build" "$build/package" >&2 || fail "the package was not made"
fi

# --- install --------------------------------------------------------------------------------
is_installed() { dpkg-query -W -f='${Status}' hangarnet 2>/dev/null | grep -q 'install ok installed'; }
installed_before=0
is_installed && installed_before=1
made_user=""
# Run by e2e_cleanup once every process has stopped: the machine is left as it was.
remove_again() {
    if [ "$installed_before" = 0 ] && is_installed; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq hangarnet >/dev/null 2>&1 ||
            e2e_log "could not remove the package again"
    fi
    if [ -n "$made_user" ]; then userdel "$made_user" 2>/dev/null; fi
}

e2e_begin 240
E2E_EXIT_HOOKS+=(remove_again)
chmod 755 "$E2E_TMP"
e2e_log "installing $deb"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$deb" \
    >"$E2E_TMP/apt.txt" 2>&1 || fail "apt-get could not install the package: $(tail -n 5 "$E2E_TMP/apt.txt")"
[ -x /usr/bin/hangarnet ] || fail "no /usr/bin/hangarnet after installing"

# --- the player ------------------------------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
    player="${HANGARNET_TEST_USER:-}"
    if [ -z "$player" ]; then
        if id flood >/dev/null 2>&1; then
            player=flood
        else
            player=hangarnet-test
            useradd --system --no-create-home --shell /usr/sbin/nologin "$player" ||
                fail "could not make the user $player"
            made_user=$player
        fi
    fi
else
    player="$(id -un)"
fi
[ "$(id -u "$player")" -ne 0 ] || fail "the player must not be root"
user_dir="$E2E_TMP/player"
home="$user_dir/home"
config="$home/.config/hangarnet"
data="$home/.local/share/hangarnet"
mkdir -p "$home" "$user_dir/runtime" "$user_dir/prefix/dosdevices" "$user_dir/c/IL2" "$user_dir/notices"
chmod 700 "$user_dir/runtime"
ln -s ../../c "$user_dir/prefix/dosdevices/c:"
: >"$user_dir/c/IL2/il2.exe"
# The recording wine: every command line (one argument a line, then ----) and the folder it was
# started in.
cat >"$user_dir/fake-wine" <<EOF
#!/bin/sh
{ echo "cwd \$(pwd)"; printf '%s\n' "\$@"; echo ----; } >>"$user_dir/launches.txt"
EOF
chmod 755 "$user_dir/fake-wine"
[ "$(id -u)" -eq 0 ] && chown -R "$player:" "$user_dir"
e2e_log "the player is $player (uid $(id -u "$player")), home $home"

# The command prefix that runs a program as the player, in a clean environment of their session
# (PLAYER_COMMAND). setpriv executes the program in its own place, so its process id stays.
player_command() {
    PLAYER_COMMAND=(env -i "HOME=$home" "PATH=/usr/local/bin:/usr/bin:/bin" "LANG=C.UTF-8"
        "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$user_dir/runtime"
        "DBUS_SESSION_BUS_ADDRESS=${bus_address:-}" "WINEPREFIX=$user_dir/prefix"
        "QT_QPA_PLATFORM=xcb")
    if [ "$(id -u)" -eq 0 ]; then
        PLAYER_COMMAND=(setpriv --reuid="$(id -u "$player")" --regid="$(id -g "$player")"
            --init-groups -- "${PLAYER_COMMAND[@]}")
    fi
}
as_player() {
    player_command
    "${PLAYER_COMMAND[@]}" "$@"
}
# start_as_player COMMAND...: in the background, in a process group of its own that the cleanup
# stops (the process id stays that of the command).
start_as_player() {
    (
        player_command
        exec setsid "${PLAYER_COMMAND[@]}" "$@"
    ) &
    E2E_PIDS+=($!)
}

# --- the desktop: window manager, session bus, notification daemon ---------------------------
HOME="$E2E_TMP" setsid openbox >"$E2E_TMP/openbox.txt" 2>&1 &
E2E_PIDS+=($!)
cat >"$user_dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$user_dir/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
start_as_player dbus-daemon --config-file="$user_dir/bus.conf" --nofork --print-address=1 \
    >"$E2E_TMP/bus.txt" 2>&1
wait_for_file_containing 10 "$E2E_TMP/bus.txt" "unix:"
bus_address="$(head -n 1 "$E2E_TMP/bus.txt")"
cat >"$user_dir/record-notice" <<EOF
#!/bin/sh
printf '%s\n' "\$DUNST_SUMMARY" "\$DUNST_BODY" "\$DUNST_URGENCY" "\$DUNST_ICON_PATH" \
    >"$user_dir/notices/\$(date +%s%N)"
EOF
chmod 755 "$user_dir/record-notice"
cat >"$user_dir/dunstrc" <<EOF
[global]
    font = DejaVu Sans 11
    icon_path = /usr/share/icons/hicolor/48x48/apps
    max_icon_size = 48
[record]
    summary = "*"
    script = $user_dir/record-notice
EOF
[ "$(id -u)" -eq 0 ] && chown "$player:" "$user_dir"/*
start_as_player dunst -config "$user_dir/dunstrc" >"$E2E_TMP/dunst.txt" 2>&1
dunst_owns_name() {
    as_player dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'
}
wait_until 10 dunst_owns_name || fail "dunst did not start: $(cat "$E2E_TMP/dunst.txt")"
start_lobby

# --- helpers for the installed program --------------------------------------------------------
# run_installed NAME: starts /usr/bin/hangarnet as the player from their home folder.
run_installed() {
    local name=$1 pid
    (
        cd "$home" || exit 1
        player_command
        exec setsid "${PLAYER_COMMAND[@]}" /usr/bin/hangarnet
    ) >"$E2E_TMP/$name.out.txt" 2>"$E2E_TMP/$name.err.txt" &
    pid=$!
    E2E_PIDS+=("$pid")
    CLIENT_PID[$name]=$pid
    CLIENT_WINDOW[$name]=$(find_window "$pid" '^Hangarnet') || fail "no main window of $name"
    xdotool windowmove "${CLIENT_WINDOW[$name]}" 0 0
    wait_until 10 window_at "${CLIENT_WINDOW[$name]}" 0 0 || fail "the main window did not move"
    e2e_log "$name runs as $pid ($(ps -o user= -p "$pid")), window ${CLIENT_WINDOW[$name]}"
}

# The titles of the program's visible windows, sorted, one a line.
windows_of() {
    local window
    for window in $(xdotool search --all --onlyvisible --pid "${CLIENT_PID[$1]}" --name . 2>/dev/null); do
        xdotool getwindowname "$window"
    done | LC_ALL=C sort
}

# stop_quickly NAME: SIGTERM; the program must be gone within a second, with status 0.
stop_quickly() {
    local pid=${CLIENT_PID[$1]} start end status
    start=$(date +%s%N)
    kill -TERM "$pid"
    wait_until 10 eval "! e2e_running $pid" || fail "$1 did not end after SIGTERM"
    end=$(date +%s%N)
    wait "$pid" 2>/dev/null
    status=$?
    e2e_log "$1 ended $(((end - start) / 1000000)) ms after SIGTERM, status $status"
    ((end - start < 1000000000)) || fail "$1 took more than a second to end after SIGTERM"
    [ "$status" -eq 0 ] || fail "$1 exited with status $status"
    if grep -q '^hangarnet: ' "$E2E_TMP/$1.err.txt"; then
        fail "$1 reported problems: $(grep '^hangarnet: ' "$E2E_TMP/$1.err.txt")"
    fi
}

mode_of() { stat -c %a "$1"; }
no_window() { [ -z "$(xdotool search --all --onlyvisible --pid "${CLIENT_PID[$1]}" --name "$2" 2>/dev/null)" ]; }
window_state_has() { xprop -id "${CLIENT_WINDOW[$1]}" _NET_WM_STATE | grep -q "$2"; }
window_state_lacks() { ! window_state_has "$@"; }
has_notice() { [ -n "$(ls -A "$user_dir/notices")" ]; }
urgent() { xprop -id "${CLIENT_WINDOW[$1]}" WM_HINTS | grep -q 'urgency hint bit is set'; }
not_urgent() { ! urgent "$@"; }

# --- run 1: a first start -----------------------------------------------------------------------
run_installed first
sleep 2 # every box of the start-up is open by now
[ "$(windows_of first)" = "$(printf '%s\n' 'Hangarnet v0.033' Warning)" ] ||
    fail "a first start shows other windows than the main one and one warning: $(windows_of first | tr '\n' ',')"
[ "$(readlink "/proc/${CLIENT_PID[first]}/cwd")" = "$data" ] ||
    fail "the installed program does not work in $data but in $(readlink "/proc/${CLIENT_PID[first]}/cwd")"
warning=$(find_window "${CLIENT_PID[first]}" '^Warning$')
xdotool windowactivate --sync "$warning" key Return
wait_until 10 no_window first '^Warning$' ||
    fail "the warning did not close"

click "${CLIENT_WINDOW[first]}" 530 28 # EditNick
xdotool key ctrl+a && xdotool type --delay 20 Falcon
click "${CLIENT_WINDOW[first]}" 245 570 # ShapeColor opens the colour dialog
dialog=$(find_window "${CLIENT_PID[first]}" '^Select Color$') || fail "no colour dialog"
xdotool windowactivate --sync "$dialog" key alt+h ctrl+a
xdotool type --delay 20 '#ff8000'
xdotool key Return
wait_until 10 no_window first '^Select Color$' ||
    fail "the colour dialog did not close"
stop_quickly first

settings="$config/hangarnet.ini"
[ -f "$settings" ] || fail "no settings file $settings"
[ "$(mode_of "$settings")" = 600 ] || fail "the settings file has mode $(mode_of "$settings")"
for folder in "$config" "$data"; do
    [ "$(mode_of "$folder")" = 700 ] || fail "$folder has mode $(mode_of "$folder")"
done
grep -q '^Nick=Falcon' "$settings" || fail "the nick was not kept: $(cat "$settings")"
grep -q '^ChatColor=33023' "$settings" || fail "the colour was not kept: $(cat "$settings")"
[ -f "$config/hangarnet.INI" ] || fail "no window placement file"
[ -f "$data/log/old.htm" ] || fail "the chat was not archived in $data/log/old.htm"
verify="$("${sudo[@]}" dpkg --verify hangarnet 2>&1)"
[ -z "$verify" ] || fail "files of the package changed: $verify"
e2e_log "run 1: settings, placement and archive in the XDG folders"

# The player points the program at the lobby and the simulator, as the README tells.
printf 'Host=127.0.0.1\r\nPort=%s\r\nGamePath=C:\\IL2\\il2.exe\r\nWine=%s\r\n' \
    "$E2E_LOBBY_PORT" "$user_dir/fake-wine" >>"$settings"

# --- run 2: playing ---------------------------------------------------------------------------------
run_installed second
sleep 2
[ "$(windows_of second)" = 'Hangarnet v0.033' ] ||
    fail "a start with a simulator shows a box: $(windows_of second | tr '\n' ',')"
click_connect second
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Falcon logged in"

click_seat second 1 0 # seat 0 of slot 1
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Falcon: EnterSlot\|127\.0\.0\.1\|Falcon\|1\|0\|1\|'
sleep 0.5
click_run second 1
room=$(find_window "${CLIENT_PID[second]}" '^FormRun$') || fail "the room window did not open"
click "$room" 88 156 # RunGame
wait_until 20 test -s "$user_dir/launches.txt" || fail "the simulator was not started"
launch=$(tr '\n' ' ' <"$user_dir/launches.txt")
[ "$launch" = "cwd $data C:\\IL2\\il2.exe Falcon -room Game 1 -type coop -maxclients 32 ---- " ] ||
    fail "unexpected launch: $launch"
grep -q "Game host 'Falcon'" "$data/host.log" 2>/dev/null || fail "no host.log in $data"
e2e_log "run 2: the game was hosted from $data"

# The program went out of the way of the game (minimised). A pager message now is a notice.
wait_until 10 window_state_has second _NET_WM_STATE_HIDDEN ||
    fail "the main window was not minimised for the game"
exec 5<>"/dev/tcp/127.0.0.1/$E2E_LOBBY_PORT" || fail "cannot reach the lobby"
printf 'Login\\nWingman\\nx\\n0.051\nPager\\nFalcon\\nWingman: meet at 8 <b>sharp</b>\n' |
    "$wire" encode >&5
wait_until 20 has_notice || fail "no desktop notification"
notice=$(cat "$user_dir/notices"/*)
[ "$(sed -n 1p <<<"$notice")" = "Pager message from Wingman" ] || fail "notice: $notice"
[ "$(sed -n 2p <<<"$notice")" = "Wingman: meet at 8 &lt;b&gt;sharp&lt;/b&gt;" ] || fail "notice: $notice"
[ "$(sed -n 4p <<<"$notice")" = /usr/share/icons/hicolor/48x48/apps/hangarnet.png ] ||
    fail "the notification has not the installed icon: $notice"
wait_until 10 urgent second || fail "no urgency hint: $(xprop -id "${CLIENT_WINDOW[second]}" WM_HINTS)"
window_state_has second _NET_WM_STATE_DEMANDS_ATTENTION ||
    fail "the window manager shows no attention: $(xprop -id "${CLIENT_WINDOW[second]}" _NET_WM_STATE)"
e2e_log "run 2: the pager message was a notification, the window asks for attention"
if [ -n "${HANGARNET_SHOTS:-}" ]; then
    mkdir -p "$HANGARNET_SHOTS"
    sleep 0.5
    import -window root -crop 720x170+980+0 +repage "$HANGARNET_SHOTS/install-notification.png"
fi
exec 5>&-

as_player dunstctl action 0 || fail "dunstctl could not click the notification"
wait_until 10 window_state_lacks second _NET_WM_STATE_HIDDEN ||
    fail "the click did not bring the main window back"
find_window "${CLIENT_PID[second]}" '^Pager$' >/dev/null || fail "the click did not open the pager"
wait_until 10 not_urgent second || fail "the urgency hint stayed after the player came back"
e2e_log "run 2: the click on the notification brought back the window and the pager"
# Back from the game the program logs in again, unless a process named like the simulator runs
# on this machine (the restore check looks at every process); either way it is connected. The
# player speaks in the colour of run 1.
logins() { [ "$(grep -c 'Falcon logged in' "$E2E_LOBBY_LOG")" -ge "$1" ]; }
wait_until 10 logins 2 || e2e_log "no new login after the game: a simulator seems to run here"
xdotool windowactivate --sync "${CLIENT_WINDOW[second]}"
say second 'hello from the installed program'
wait_for_file_matching 20 "$E2E_LOBBY_LOG" 'Chat\|Falcon:hello from the installed program\|33023\|'
stop_quickly second

# The sounds were played through the installed module (no audio device here is no error).
if grep -q '^No sounds: ' "$E2E_TMP/second.err.txt"; then
    fail "the sound module did not load: $(grep '^No sounds: ' "$E2E_TMP/second.err.txt")"
fi
records=$(grep -c '<body' "$data/log/old.htm")
[ "$records" -eq 2 ] || fail "the archive holds $records runs, not 2"
grep -q 'hello from the installed program' "$data/log/old.htm" || fail "the chat line is not archived"
verify="$("${sudo[@]}" dpkg --verify hangarnet 2>&1)"
[ -z "$verify" ] || fail "files of the package changed: $verify"
written=$(cd "$home" && find .config/hangarnet .local/share/hangarnet -type f | LC_ALL=C sort | tr '\n' ' ')
expected=".config/hangarnet/hangarnet.INI .config/hangarnet/hangarnet.ini .local/share/hangarnet/host.log .local/share/hangarnet/log/old.htm "
[ "$written" = "$expected" ] || fail "the program's folders hold: $written"
e2e_log "files in the player's home after two runs:"
(cd "$home" && find . -type f | LC_ALL=C sort | sed 's/^/    /') >&2

if [ -n "${HANGARNET_SHOTS:-}" ]; then
    montage_args=()
    for size in 16 32 48 64 128 256; do
        montage_args+=(-label "${size} px" "/usr/share/icons/hicolor/${size}x${size}/apps/hangarnet.png")
    done
    montage -background '#2b2b2b' -fill white -font DejaVu-Sans -pointsize 14 -gravity south \
        -geometry '+16+12' -tile 6x1 "${montage_args[@]}" "$HANGARNET_SHOTS/install-icons.png" 2>/dev/null ||
        e2e_log "no contact sheet of the icons (montage failed)"
fi
e2e_log "PASS"
