#!/usr/bin/env bash
# The seat menu of a slot: for a player it offers no kick (its first usable entry sends a pager
# message instead); for the host, "Kick from slot" frees the other player's seat on both screens.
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

# Row 1 of slot 2's right grid DG4 shows seat 3.
seat_3=157x16+496+124
ace_empty=$(still_region_pixels 20 ace $seat_3) || fail "Ace's window never settled"

click_seat ace 3 0
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: EnterSlot\|127\.0\.0\.1\|Ace\|2\|0\|1\|'
click_seat bob 4 1
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Bob\|2\|3\|1\|'
wait_for_region_change 20 ace $seat_3 "$ace_empty" "Bob taking seat 3"

red_share() {
    xdotool mousemove 1695 695
    import -window "${CLIENT_WINDOW[$1]}" -crop $seat_3 +repage png:- 2>/dev/null |
        convert png:- -fuzz 25% -fill black +opaque red -fill white -opaque red -colorspace gray \
            -format '%[fx:int(mean*1000)]' info: 2>/dev/null
}
seat_without_red() { (($(red_share "$1") == 0)); }
seat_with_red() { (($(red_share "$1") > 0)); }
wait_until 20 seat_with_red ace || fail "Bob's seat shows no red on Ace's screen"
wait_until 20 seat_with_red bob || fail "Bob's seat shows no red on his own screen"
menu_open() { (($(xdotool search --all --onlyvisible --pid "${CLIENT_PID[$1]}" | wc -l) > 1)); }

# Bob clicks the host's seat: the kick is greyed out, so the first entry the keys reach is
# "Send pager", which opens his pager window.
click_seat bob 3 0
wait_until 10 menu_open bob || fail "Bob's seat menu did not open"
xdotool key Down Return
bob_pager=$(find_window "${CLIENT_PID[bob]}" '^Pager$') || fail "Bob's pager window did not open"
xdotool windowmove "$bob_pager" 0 610 # below the main windows, clear of the seats
wait_until 10 window_at "$bob_pager" 0 610 || fail "Bob's pager window did not move"

# Ace, the host, clicks Bob's seat and kicks him.
click_seat ace 4 1
wait_until 10 menu_open ace || fail "Ace's seat menu did not open"
xdotool key Down Return
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '<- #[0-9]+ Ace: KickFromSlot\|2\|3$'
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: KickFromSlotA\|2\|3'
! grep -qE -- '<- #[0-9]+ Bob: KickFromSlot' "$E2E_LOBBY_LOG" || fail "a player could kick"

# Seat 3 looks empty again on both screens: Bob's nick and figure, drawn in his army's red, are
# gone (the row may stay selected, so its pixels do not return to the empty look exactly).
wait_until 20 seat_without_red ace || fail "seat 3 still taken on Ace's screen ($(red_share ace))"
wait_until 20 seat_without_red bob || fail "seat 3 still taken on Bob's screen ($(red_share bob))"

e2e_log "PASS"
