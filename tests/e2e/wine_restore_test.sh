#!/usr/bin/env bash
# The restore check with the real Wine, under openbox (minimising needs a window manager). Ace
# hosts; the program minimises itself as the simulator starts. Restored at once, while Wine's
# loader may still be starting the simulator, and again once the simulator runs, the program
# sees the game running: it stays connected and minimises itself again. Restored after the
# simulator has ended, it reconnects to the lobby.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_wine.sh"
for tool in openbox xprop; do
    command -v "$tool" >/dev/null || {
        e2e_log "SKIP: $tool is not installed (scripts/setup installs it)"
        exit 77
    }
done
wine_e2e_begin 300

# openbox with a configuration of its own: no menu, no autostart, one desktop.
start_openbox() {
    local dir="$E2E_TMP/openbox"
    mkdir -p "$dir"
    cat >"$dir/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
    # An X server that resets when its last client leaves refuses connections for a moment:
    # openbox is given a second try then.
    local attempt pid
    for attempt in 1 2 3; do
        HOME="$dir" XDG_CONFIG_HOME="$dir" XDG_CONFIG_DIRS="$dir" \
            setsid openbox --config-file "$dir/rc.xml" --sm-disable >"$dir/log.txt" 2>&1 </dev/null &
        pid=$!
        E2E_PIDS+=("$pid")
        wait_until 20 openbox_started "$pid" || fail "openbox did not start: $(cat "$dir/log.txt")"
        e2e_running "$pid" && return 0
        e2e_log "openbox ended at once (attempt $attempt): $(cat "$dir/log.txt")"
        sleep 0.5
    done
    fail "openbox did not start"
}
# True once openbox manages the screen, or once its process PID has ended.
openbox_started() { xprop -root _OB_VERSION 2>/dev/null | grep -q = || ! e2e_running "$1"; }
window_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
is_minimised() { [ "$(window_state "$1")" = Iconic ]; }
is_shown() { [ "$(window_state "$1")" = Normal ]; }
logins() { grep -c 'Ace logged in' "$E2E_LOBBY_LOG"; }

# restore_while_running WHAT: a restore, after which the program must stay connected and
# minimise itself again (5 s later).
restore_while_running() {
    xdotool windowactivate "$main" 2>/dev/null
    wait_until 10 is_shown "$main" || fail "$1: the window was not restored"
    wait_until 10 is_minimised "$main" || fail "$1: the program did not minimise itself again"
    ! file_contains "$E2E_LOBBY_LOG" "Ace disconnected" || fail "$1: the program took the game for ended"
}

start_openbox
start_lobby
make_wine_client ace Ace wings 'C:\Игры\IL2 Sturmovik'
start_client ace 0
main=${CLIENT_WINDOW[ace]}
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
click_seat ace 3 0
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Ace\|2\|0\|'
click_run ace 2
room=$(find_window "${CLIENT_PID[ace]}" '^FormRun$') || fail "the room window did not open"
click "$room" 88 156 # RunGame

wait_until 20 is_minimised "$main" || fail "the start of the game did not minimise the program"
# What the simulator's process looked like at this first restore: Wine's loader or il2.exe.
phase=$(for pid in $(pgrep -f 'il2\.exe'); do cat "/proc/$pid/comm"; done 2>/dev/null | paste -sd ' ')
e2e_log "restoring while the game's processes are: ${phase:-none yet}"
restore_while_running "restored as the game starts"

wait_for_launch ace 60 >/dev/null
simulator_running ace || fail "no il2.exe process of Ace's prefix"
restore_while_running "restored while the game runs"
[ "$(logins)" -eq 1 ] || fail "the program logged in again while the game ran"

end_simulator ace
xdotool windowactivate "$main" 2>/dev/null
wait_until 10 is_shown "$main" || fail "the window was not restored after the game"
wait_for_file_containing 10 "$E2E_LOBBY_LOG" "Ace disconnected"
logged_in_twice() { (($(logins) == 2)); }
wait_until 10 logged_in_twice || fail "no new login after the game ended"
sleep 1
is_shown "$main" || fail "the window did not stay shown after the reconnect"
[ "$(logins)" -eq 2 ] || fail "more than one new login"

stop_client ace
e2e_log "PASS"
