#!/usr/bin/env bash
# Under openbox the program's other windows belong to the main window: the warning that the
# simulator is missing opens above the main window with the focus, and the pager stays above the
# main window when the main window is clicked, is minimised with it and comes back with it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_desktops.sh"
require_openbox
e2e_begin 150

start_openbox
start_lobby
make_client ace Ace wings
rm "$E2E_TMP/ace/c/IL2/il2.exe" # no simulator: "Game not found!" at start-up
start_client ace 0
main=${CLIENT_WINDOW[ace]}

warning=$(find_window "${CLIENT_PID[ace]}" '^Warning$') || fail "no warning at start-up"
[ "$(transient_for "$warning")" = "$main" ] || fail "the warning does not belong to the main window"
wait_until 5 stacked_above "$warning" "$main" || {
    describe_windows
    fail "the warning opened behind the main window"
}
wait_until 5 is_active "$warning" || {
    describe_windows
    fail "the warning does not have the focus"
}
xdotool key Return # its OK button
wait_until 10 eval "! xwininfo -id $warning >/dev/null 2>&1 || ! is_shown $warning" ||
    fail "the warning did not close on Return"

click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
click "$main" 632 50 # VsButtonPager
pager=$(find_window "${CLIENT_PID[ace]}" '^Pager$') || fail "the pager window did not open"
[ "$(transient_for "$pager")" = "$main" ] || fail "the pager does not belong to the main window"
[[ "$(xprop -id "$pager" _NET_WM_WINDOW_TYPE)" == *_NET_WM_WINDOW_TYPE_UTILITY* ]] ||
    fail "the pager is no tool window"

# A click into the chat view of the main window, beside the pager.
read -r pager_x _ < <(window_origin "$pager")
((pager_x > 200)) || fail "the pager covers the chat view (at x $pager_x)"
click "$main" 150 450
wait_until 5 is_active "$main" || fail "the click did not activate the main window"
stacked_above "$pager" "$main" || {
    describe_windows
    fail "the pager dropped behind the main window on a click"
}

click "$main" 774 8 # VsButtonMin
wait_minimised 10 "$main" "the minimise button"
wait_minimised 10 "$pager" "the pager minimised with the main window"
restore_window "$main"
wait_shown 10 "$main" "restoring the main window"
wait_shown 10 "$pager" "the pager coming back with the main window"
stacked_above "$pager" "$main" || {
    describe_windows
    fail "the pager came back behind the main window"
}

stop_client ace
e2e_log "PASS"
