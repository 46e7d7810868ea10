#!/usr/bin/env bash
# One player takes seat 0 of slot 2 and hosts, the other takes seat 3 and joins: the host's
# simulator gets the host command line and host.log records the game; the other counts down and
# starts the simulator against the host's address. Afterwards both file their chat on SIGTERM.
source "$(dirname "$0")/lib.sh"
e2e_begin 200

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

say bob 'ready for slot 2'
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: Chat\|Bob:ready for slot 2\|'

# Each program shows a seat only once the lobby has sent it back; once Bob is drawn on Ace's
# screen, Ace's seat table holds him.
seat_ace_and_bob_in_slot_2 Bob

click_run ace 2
room=$(find_window "${CLIENT_PID[ace]}" '^FormRun$') || fail "the room window did not open"
e2e_log "room window $room"
click "$room" 88 156 # RunGame (SpeedButton1)

wait_until 20 has_launched ace || fail "the host's simulator was not started"
host_line=$(launches_of ace)
[ "$host_line" = 'C:\IL2\il2.exe Ace -room Game 2 -type coop -maxclients 16' ] ||
    fail "unexpected host command line: $host_line"

host_log="$E2E_TMP/ace/host.log"
[ -f "$host_log" ] || fail "no host.log in the host's working folder"
tr -d '\r' <"$host_log" >"$E2E_TMP/host.txt"
grep -qE '^Game started at .+ at slot 2$' "$E2E_TMP/host.txt" || fail "no start line in host.log"
grep -qxF "Game host 'Ace'" "$E2E_TMP/host.txt" || fail "no host line in host.log"
grep -qxF "Player 4'Bob'" "$E2E_TMP/host.txt" || fail "no player line in host.log"
[ "$(wc -l <"$E2E_TMP/host.txt")" -eq 3 ] || fail "host.log holds more than one game: $(cat "$host_log")"

# The other player was sent the host's address as the lobby knows it and counts down 20 s.
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: RunGame\|2\|127\.0\.0\.1'
started=$SECONDS
wait_until 60 has_launched bob || fail "the joining simulator was not started"
((SECONDS - started >= 18)) || fail "the join did not wait for the 20 s countdown"
join_line=$(launches_of bob)
[ "$join_line" = 'C:\IL2\il2.exe 127.0.0.1:21000 -name Bob' ] ||
    fail "unexpected join command line: $join_line"
# Exactly the one argument for the name: the quotes of the command line grouped it.
[ "$(tail -n 2 "$E2E_TMP/bob/launches.txt" | head -n 1)" = Bob ] || fail "the name was split"

stop_client ace
stop_client bob
grep -qF 'Bob:</font> ready for slot 2' "$(archive_of ace)" || fail "the host's archive lost the chat"
# Each tick of the countdown replaces the chat with its line, so the last one is what is left.
grep -qF '> Start game! 0</font>' "$(archive_of bob)" || fail "no end of the countdown in Bob's archive"
! grep -qF 'Start game! 1<' "$(archive_of bob)" || fail "earlier countdown lines stayed in the chat"

e2e_log "PASS"
