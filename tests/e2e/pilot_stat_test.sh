#!/usr/bin/env bash
# A player picks another in the user list and asks for the pilot's figures ("View pilot stat" of
# the list's menu): the lobby answers and the statistics window opens with the figures drawn.
source "$(dirname "$0")/lib.sh"
e2e_begin 120

start_lobby
make_client ace Ace wings
make_client bob Bob rudder
start_client ace 0
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
# Row 1 of Ace's user list RxDrawGridAll (rows of 14 pixels from 664,32), empty until Bob comes.
bob_row=132x14+664+46
empty_row=$(still_region_pixels 20 ace $bob_row) || fail "Ace's window never settled"
start_client bob 860
click_connect bob
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Bob logged in"
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Bob\|'
bob_id=$(sed -n 's/.*-> #[0-9]* Ace: EnterSlot|127\.0\.0\.1|Bob|0|0|0|\([0-9]*\)|.*/\1/p' \
    "$E2E_LOBBY_LOG" | head -n 1)
[ -n "$bob_id" ] || fail "no pilot id for Bob in the lobby log"
wait_for_region_change 20 ace $bob_row "$empty_row" "Bob in Ace's user list"

# Releasing the mouse on a row of the list opens its menu at the pointer; the third entry is
# "View pilot stat".
visible_windows() { xdotool search --all --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
menu_open() { (($(visible_windows "${CLIENT_PID[ace]}") > 1)); }
click "${CLIENT_WINDOW[ace]}" 700 53
wait_until 10 menu_open || fail "the user list's menu did not open"
xdotool key Down Down Down Return

wait_for_file_matching 20 "$E2E_LOBBY_LOG" "<- #[0-9]+ Ace: GetStatUser\\|Bob\\|$bob_id\$"
wait_for_file_matching 10 "$E2E_LOBBY_LOG" "-> #[0-9]+ Ace: GetStatUser\\|Bob\\|$bob_id\\|([0-9]+\\|){28}"
stat=$(find_window "${CLIENT_PID[ace]}" '^Pilot stat$') || fail "the statistics window did not open"

# The two columns of figures (right of the row names in the grid RxDrawGrid1 at 9,25) hold drawn
# digits: an empty column is a few flat colours, text brings in many shades.
colours=0
figures_drawn() {
    colours=$(import -window "$stat" -crop 100x260+140+30 +repage -format %k info: 2>/dev/null)
    ((${colours:-0} > 8))
}
wait_until 10 figures_drawn || fail "the statistics grid looks empty (${colours:-no} colours)"
e2e_log "figures drawn with $colours colours"

e2e_log "PASS"
