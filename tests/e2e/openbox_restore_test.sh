#!/usr/bin/env bash
# Under openbox: the program's own minimise button and the start of a game minimise the main
# window. Restored while the game runs, the program minimises itself again 5 s later; restored
# after the game has ended, it closes its connection, waits half a second and logs in again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_desktops.sh"
require_openbox
e2e_begin 200

start_openbox
start_lobby
make_game_client ace Ace wings
start_client ace 0
main=${CLIENT_WINDOW[ace]}
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"

click "$main" 774 8 # VsButtonMin
wait_minimised 10 "$main" "the minimise button"
# No game was started: the restore only shows the window (the login count below tells).
restore_window "$main"
wait_shown 10 "$main" "restore without a game"

# Ace hosts in slot 2 (seat 0 is row 0 of DG3) and starts the game from the room window.
click_seat ace 3 0
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Ace\|2\|0\|'
click_run ace 2
room=$(find_window "${CLIENT_PID[ace]}" '^FormRun$') || fail "the room window did not open"
click "$room" 88 156 # RunGame
wait_for_game 20 ace
wait_minimised 10 "$main" "the start of the game"

# Restored while the game runs: minimised again by the program after 5 s, still connected.
restore_window "$main"
restored_ms=$(date +%s%3N)
wait_shown 10 "$main" "restore while the game runs"
expect_minimised_again Ace "$restored_ms" is_minimised "$main"

# Restored after the game has ended: a new connection and login, and the window stays.
end_game ace
restore_window "$main"
wait_shown 10 "$main" "restore after the game"
wait_for_reconnect Ace
e2e_log "connected again $RECONNECT_PAUSE_MS ms after the drop"
((RECONNECT_PAUSE_MS >= 450)) ||
    fail "reconnected $RECONNECT_PAUSE_MS ms after the drop, not after the 500 ms pause"
is_shown "$main" || fail "the window did not stay shown after the reconnect"

stop_client ace
e2e_log "PASS"
