#!/usr/bin/env bash
# Every way the session can end the program files the evening's chat, and none waits for a click:
# SIGHUP closes like SIGTERM; a closing whose archive cannot be written still ends at once, with
# the reason on standard error and in one box at the next start. What a killed rewrite left is
# removed at the next start, and the settings file is private once it has been rewritten.
source "$(dirname "$0")/lib.sh"
e2e_begin 150

start_lobby
make_client ace Ace wings
dir="$E2E_TMP/ace"
chmod 644 "$dir/hangarnet.ini"
# Hidden temporary files of rewrites an earlier run was killed in the middle of.
head -c 2000000 /dev/zero >"$dir/Log/.old.htm.k1LLed"
printf 'Pass=half written' >"$dir/.hangarnet.ini.k1LLed"

start_client ace 0
[ ! -e "$dir/Log/.old.htm.k1LLed" ] || fail "the archive's leftover is still there"
[ ! -e "$dir/.hangarnet.ini.k1LLed" ] || fail "the settings' leftover is still there"
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
chat=$(still_region_pixels 20 ace "$CHAT_PANEL") || fail "the chat never settled"
say ace "filed on hang-up"
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: Chat\|Ace:filed on hang-up\|'
wait_for_region_change 20 ace "$CHAT_PANEL" "$chat" "the chat line"

# ends_after SIGNAL NAME: the signal to client NAME, which must exit by itself and with 0.
ends_after() {
    local pid=${CLIENT_PID[$2]}
    kill "-$1" "$pid"
    wait_until 10 eval "! e2e_running $pid" || fail "$2 still runs 10 s after SIG$1"
    wait "$pid" 2>/dev/null
    local status=$?
    [ "$status" -eq 0 ] || fail "$2 exited with status $status after SIG$1"
}

ends_after HUP ace
grep -qF 'Ace:</font> filed on hang-up' "$(archive_of ace)" || fail "SIGHUP did not file the chat"
[ "$(stat -c %a "$dir/hangarnet.ini")" = 600 ] || fail "the rewritten settings file is not 0600"

# The archive cannot be written (a folder stands in its place): the close still ends the program.
mv "$(archive_of ace)" "$E2E_TMP/old.htm"
mkdir "$(archive_of ace)"
start_client ace 0
ends_after TERM ace
grep -qF "old.htm: Is a directory" "$dir/stderr.txt" || fail "the reason is not on standard error"

# The next start shows what went wrong, once.
rmdir "$(archive_of ace)"
start_client ace 0
box=$(find_window "${CLIENT_PID[ace]}" '^Error$') || fail "the next start showed no box"
[ ! -e "$dir/hangarnet.closing-errors" ] || fail "the kept errors were not taken"
stop_client ace
start_client ace 0
sleep 2
[ -z "$(xdotool search --all --onlyvisible --pid "${CLIENT_PID[ace]}" --name '^Error$' 2>/dev/null)" ] ||
    fail "the errors were shown twice"
stop_client ace
e2e_log "box $box at the next start"
