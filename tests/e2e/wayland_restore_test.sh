#!/usr/bin/env bash
# Under Wayland (weston) no window reports being minimised or restored: the main window becoming
# active again after the program minimised itself is the restore. Restored while the game runs,
# the program minimises itself again 5 s later; restored after the game has ended, it reconnects.
# The compositor places the windows, so the placement file is neither applied nor rewritten.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_desktops.sh"
require_weston
e2e_begin 200

start_weston
start_lobby
make_game_client wendy Wendy wings
placement="$E2E_TMP/wendy/home/.config/hangarnet/hangarnet.INI"
mkdir -p "$(dirname "$placement")"
printf '[TFormMain]\r\nFlags=0\r\nShowCmd=1\r\nPixelsPerInch=96\r\nMinMaxPos=0,0,0,0\r\nNormPos=40,30,840,630\r\n' \
    >"$placement"
touch -d '2001-02-03 04:05:06' "$placement"
placement_before=$(stat -c '%Y %s' "$placement")

start_wayland_client wendy
main=${CLIENT_WINDOW[wendy]} # weston's window: the program's window fills its output
click_connect wendy
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Wendy logged in"

# The game starts from "Connect to IP" in the user list's menu, on Wendy's own row, confirmed
# with the question's default button. A popup menu is placed by the program, the question box
# by weston: both are driven from the keyboard, which weston's window has while the pointer is
# in it (the X server has no window manager to give it the focus).
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Wendy: EnterSlot\|127\.0\.0\.1\|Wendy\|'
menu_region=130x100+600+30
no_menu=$(still_region_pixels 10 wendy $menu_region) || fail "the user list never settled"
xdotool mousemove --window "$main" 700 40 click 3
wait_for_region_change 10 wendy $menu_region "$no_menu" "the user list's menu"
xdotool mousemove --window "$main" 700 40
xdotool key Down Down Return # Send pager, Connect to IP
sleep 1                      # the question box opens and takes the keyboard
xdotool key Return           # Yes
wait_for_game 20 wendy
wait_until 10 weston_shows_nothing || fail "the start of the game did not minimise the program"

# Weston's window switcher brings the window back and activates it. A second passes first, as
# it would for a player: an activation the compositor sent just before it hid the window is no
# restore, and the program tells the two apart by the time between them.
sleep 1
weston_switch_window
restored_ms=$(date +%s%3N)
wait_until 10 weston_shows_program || fail "weston did not bring the window back"
# The pager, opened while the window is back, leaves with it when the program minimises itself.
click "$main" 632 50 # VsButtonPager
wait_until 10 weston_shows_pager || fail "the pager did not open"
expect_minimised_again Wendy "$restored_ms" weston_shows_nothing

# Restored after the game has ended: a new connection and login; the main window stays and the
# pager the program minimised comes back with it.
end_game wendy
sleep 1
weston_switch_window
wait_until 10 weston_shows_program || fail "weston did not bring the window back"
wait_for_reconnect Wendy
e2e_log "connected again $RECONNECT_PAUSE_MS ms after the drop"
((RECONNECT_PAUSE_MS >= 450)) ||
    fail "reconnected $RECONNECT_PAUSE_MS ms after the drop, not after the 500 ms pause"
wait_until 10 weston_shows_pager || fail "the pager did not come back with the main window"
weston_shows_program || fail "the window did not stay after the reconnect"

stop_client wendy
[ "$(stat -c '%Y %s' "$placement")" = "$placement_before" ] ||
    fail "the placement file was rewritten: $(tr -d '\r' <"$placement" | tr '\n' ' ')"
e2e_log "PASS"
