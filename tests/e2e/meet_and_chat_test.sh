#!/usr/bin/env bash
# Two players log into the lobby and see each other; each types a chat line with a smiley. After
# SIGTERM each program has filed its run's chat in front of the archive it already had: the other
# player's line with the name in white and the smiley as a picture, newest line first.
#   meet_and_chat_test.sh [--compress]   (with it the lobby sends its bursts as zlib frames)
source "$(dirname "$0")/lib.sh"
e2e_begin 150

start_lobby "$@"
make_client ace Ace wings
make_client bob Bob rudder
# An archive from an earlier run stays behind the new record.
printf '<p>earlier run of ace</p>\r\n' >"$(archive_of ace)"

start_client ace 0
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"
start_client bob 860
click_connect bob
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Bob logged in"

# Each was told about the other, and nobody was dropped or refused.
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: EnterSlot\|127\.0\.0\.1\|Bob\|0\|0\|0\|'
wait_for_file_matching 10 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: EnterSlot\|127\.0\.0\.1\|Ace\|0\|0\|0\|'

say ace 'first from Ace :D'
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: Chat\|Ace:first from Ace :D\|'
say bob 'then Bob :beer:'
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Ace: Chat\|Bob:then Bob :beer:\|'
# The relayed line reached both programs; give them a moment to show it before closing.
wait_for_file_matching 20 "$E2E_LOBBY_LOG" '-> #[0-9]+ Bob: Chat\|Bob:then Bob :beer:\|'
sleep 1
if [ "${1:-}" = --compress ]; then
    grep -qE -- '-> #[0-9]+ Bob: [0-9]+ messages in zlib frames' "$E2E_LOBBY_LOG" ||
        fail "the lobby sent no zlib frames"
fi

stop_client ace
stop_client bob

white_name='<font SIZE="-1" color="FFFFFF">'
for who in ace bob; do
    archive=$(archive_of "$who")
    [ -s "$archive" ] || fail "$who left no chat archive"
    first=$(line_of "$archive" "${white_name}Ace:</font> first from Ace <IMG src=\"[^\"]*biggrin\.gif\">")
    then=$(line_of "$archive" "${white_name}Bob:</font> then Bob <IMG src=\"[^\"]*beer\.gif\">")
    connect=$(line_of "$archive" 'Connect to 127\.0\.0\.1')
    [ -n "$first" ] || fail "Ace's line with a white name and a picture is not in $who's archive"
    [ -n "$then" ] || fail "Bob's line with a white name and a picture is not in $who's archive"
    [ -n "$connect" ] || fail "the connect line is not in $who's archive"
    ((then < first && first < connect)) ||
        fail "$who's archive is not newest first (lines $then, $first, $connect)"
done

# The smiley pictures point at files that exist under the working folder.
picture=$(grep -oE '<IMG src="[^"]*beer\.gif"' "$(archive_of ace)" | head -n 1 | cut -d'"' -f2)
[ -f "$picture" ] || fail "the smiley picture $picture does not exist"

earlier=$(line_of "$(archive_of ace)" 'earlier run of ace')
[ -n "$earlier" ] || fail "ace's earlier archive was lost"
(($(line_of "$(archive_of ace)" 'Connect to') < earlier)) ||
    fail "the new record is not in front of the earlier archive"

e2e_log "PASS"
