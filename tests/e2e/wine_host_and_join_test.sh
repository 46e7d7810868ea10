#!/usr/bin/env bash
# Hosting and joining with the real Wine. Each program has a Wine prefix of its own holding the
# stand-in simulator, and no GamePath: both find the simulator through the registry key without
# a box and store its path. Ace's simulator sits in 'C:\Игры\IL2 Sturmovik' and his prefix comes
# from WINEPREFIX; Bob, nick 'Боб', has his in 'C:\Games\IL2 FB' and his prefix from the
# "WinePrefix" setting while his WINEPREFIX names nothing. Both programs run under LC_ALL=C.
# Ace hosts, Bob joins after the countdown; the stand-ins record the arguments as Windows split
# them, the ANSI command line and code page, and their current folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_wine.sh"
export LC_ALL=C # the checks compare code page bytes
wine_e2e_begin 360

start_lobby
ace_folder='C:\Игры\IL2 Sturmovik'
bob_folder='C:\Games\IL2 FB'
bob_nick=$(printf '\xC1\xEE\xE1') # "Боб" in code page 1251, as the lobby has it
make_wine_client ace Ace wings "$ace_folder"
make_wine_client bob "$bob_nick" rudder "$bob_folder" setting

start_client ace 0
start_client bob 860
for name in ace bob; do
    windows=$(xdotool search --onlyvisible --pid "${CLIENT_PID[$name]}" 2>/dev/null | wc -l)
    [ "$windows" -eq 1 ] || fail "$name shows $windows windows: the simulator was not found quietly"
done
# GamePath as code page 1251 bytes, CR LF ended.
stored() { grep -caF "GamePath=$2" "$E2E_TMP/$1/hangarnet.ini"; }
[ "$(stored ace "$(printf 'C:\\\xC8\xE3\xF0\xFB\\IL2 Sturmovik\\il2.exe\r')")" -eq 1 ] ||
    fail "Ace's GamePath was not stored: $(grep -a GamePath "$E2E_TMP/ace/hangarnet.ini")"
[ "$(stored bob "$(printf 'C:\\Games\\IL2 FB\\il2.exe\r')")" -eq 1 ] ||
    fail "Bob's GamePath was not stored: $(grep -a GamePath "$E2E_TMP/bob/hangarnet.ini")"

click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
click_connect bob
bob_in_log=$(printf '%s' "$bob_nick" | iconv -f latin1 -t utf-8) # the lobby logs bytes as Latin-1
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "$bob_in_log logged in"

seat_ace_and_bob_in_slot_2 "$bob_in_log"

click_run ace 2
room=$(find_window "${CLIENT_PID[ace]}" '^FormRun$') || fail "the room window did not open"
click "$room" 88 156 # RunGame
run_game=$SECONDS

host=$(wait_for_launch ace 60)
e2e_log "host record: $(tr '\n' '|' <"$host")"
expect_arguments "$host" "host" "$ace_folder\\il2.exe" Ace -room Game 2 -type coop -maxclients 16
[ "$(wine_kit_record_field "$host" cwd)" = "$(windows_folder_of ace)" ] ||
    fail "the host's simulator runs in $(wine_kit_record_field "$host" cwd), not the program's folder"
# The ANSI side: the Cyrillic folder arrives in code page 1251, not as question marks.
[ "$(wine_kit_record_field "$host" acp)" = 1251 ] ||
    fail "the simulator's ANSI code page is $(wine_kit_record_field "$host" acp), not 1251"
[ "$(wine_kit_record_field "$host" cmdlinea)" = "\"$ace_folder\\il2.exe\" Ace -room Game 2 -type coop -maxclients 16" ] ||
    fail "the host's ANSI command line is $(wine_kit_record_field "$host" cmdlinea)"
simulator_running ace || fail "no il2.exe process of Ace's prefix"

host_log="$E2E_TMP/ace/host.log"
[ -f "$host_log" ] || fail "no host.log in the host's working folder"
tr -d '\r' <"$host_log" >"$E2E_TMP/host.txt"
grep -qE '^Game started at .+ at slot 2$' "$E2E_TMP/host.txt" || fail "no start line in host.log"
grep -qxF "Game host 'Ace'" "$E2E_TMP/host.txt" || fail "no host line in host.log"
grep -qxaF "Player 4'$bob_nick'" "$E2E_TMP/host.txt" || fail "no player line in host.log"

wait_for_file_matching 10 "$E2E_LOBBY_LOG" "-> #[0-9]+ $bob_in_log: RunGame\|2\|127\.0\.0\.1"
join=$(wait_for_launch bob 80)
joined_after=$((SECONDS - run_game))
e2e_log "join record $joined_after s after RunGame: $(tr '\n' '|' <"$join")"
((joined_after >= 18)) || fail "the join did not wait for the 20 s countdown"
expect_arguments "$join" "join" "$bob_folder\\il2.exe" 127.0.0.1:21000 -name Боб
[ "$(wine_kit_record_field "$join" cwd)" = "$(windows_folder_of bob)" ] ||
    fail "the joining simulator runs in $(wine_kit_record_field "$join" cwd)"
[ "$(wine_kit_record_field "$join" cmdlinea)" = "\"$bob_folder\\il2.exe\" 127.0.0.1:21000 -name Боб" ] ||
    fail "the joiner's ANSI command line is $(wine_kit_record_field "$join" cmdlinea)"
# Started in the prefix of the "WinePrefix" setting: only there is the stand-in installed, and
# Wine did not make a prefix where WINEPREFIX pointed.
[ ! -e "$E2E_TMP/bob/no prefix here" ] || fail "Bob's simulator was started in his WINEPREFIX"

end_simulator ace
end_simulator bob
stop_client ace
stop_client bob
e2e_log "PASS"
