#!/usr/bin/env bash
# A pager message from one player to another: the lobby delivers it, the recipient's pager button
# lights up while its pager window is closed, and goes dark again once the player opens it.
source "$(dirname "$0")/lib.sh"
e2e_begin 150

start_lobby
make_client ace Ace wings
make_client bob Bob rudder
start_client ace 0
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
start_client bob 860
click_connect bob
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Bob logged in"
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Bob\|'

# The pixels of the pager button VsButtonPager (21x21 at 622,40) of a client.
pager_button_pixels() { region_pixels "$1" 21x21+622+40; }
dark=$(still_region_pixels 20 bob 21x21+622+40) || fail "Bob's window never settled"

click "${CLIENT_WINDOW[ace]}" 632 50 # VsButtonPager opens the pager window
pager=$(find_window "${CLIENT_PID[ace]}" '^Pager$') || fail "Ace's pager window did not open"
# Over Ace's own main window, out of the way of Bob's.
xdotool windowmove "$pager" 0 0
wait_until 10 window_at "$pager" 0 0 || fail "the pager window did not move"
click "$pager" 140 14 # EditTo
xdotool type --delay 20 Bob
click "$pager" 160 50 # MemoMsg; Enter sends
xdotool type --delay 20 'meet me in slot 2'
xdotool key Return

wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: Pager\|Ace\|Ace: meet me in slot 2$'
lit_up() { [ "$(pager_button_pixels bob)" != "$dark" ]; }
wait_until 10 lit_up || fail "Bob's pager button did not light up"

click "${CLIENT_WINDOW[bob]}" 632 50
bob_pager=$(find_window "${CLIENT_PID[bob]}" '^Pager$') || fail "Bob's pager window did not open"
xdotool windowmove "$bob_pager" 0 610 # below the main windows, clear of the button
wait_until 10 window_at "$bob_pager" 0 610 || fail "Bob's pager window did not move"
is_dark() { [ "$(pager_button_pixels bob)" = "$dark" ]; }
wait_until 10 is_dark || fail "Bob's pager button stayed lit with the pager window open"

e2e_log "PASS"
