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

# say_and_see WHO TEXT: WHO sends a chat line; both programs show it before the test goes on.
say_and_see() {
    local ace_chat bob_chat
    ace_chat=$(still_region_pixels 20 ace "$CHAT_PANEL") || fail "Ace's chat never settled"
    bob_chat=$(still_region_pixels 20 bob "$CHAT_PANEL") || fail "Bob's chat never settled"
    say "$1" "$2"
    wait_for_file_matching 20 "$E2E_LOBBY_LOG" "-> #[0-9]+ Ace: Chat\\|[A-Za-z]+:$2\\|"
    wait_for_file_matching 20 "$E2E_LOBBY_LOG" "-> #[0-9]+ Bob: Chat\\|[A-Za-z]+:$2\\|"
    wait_for_region_change 20 ace "$CHAT_PANEL" "$ace_chat" "the chat line '$2'"
    wait_for_region_change 20 bob "$CHAT_PANEL" "$bob_chat" "the chat line '$2'"
}
say_and_see ace 'first from Ace :D'
say_and_see bob 'then Bob :beer:'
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
