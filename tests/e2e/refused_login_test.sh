#!/usr/bin/env bash
# Logins the lobby refuses: with an accounts file, a wrong password and a nick already in the
# lobby each put "> Bad login or password! <" into the refused program's chat (seen in its archive
# after SIGTERM) while the right password gets in; a client of another version is refused with
# IncorrectVersion and the connection is closed.
source "$(dirname "$0")/lib.sh"
e2e_begin 150

printf '# nick password\nAce wings\nBob rudder\n' >"$E2E_TMP/users.txt"
start_lobby --users "$E2E_TMP/users.txt"

make_client ace Ace wings
start_client ace 0
click_connect ace
wait_for_file_containing 30 "$E2E_LOBBY_LOG" "Ace logged in"

# refuse_case NAME NICK PASS REASON: a client that must be turned away with REASON in the log.
refuse_case() {
    local name=$1 nick=$2 pass=$3 reason=$4
    make_client "$name" "$nick" "$pass"
    start_client "$name" 860
    click_connect "$name"
    wait_for_file_containing 30 "$E2E_LOBBY_LOG" "login refused, $reason"
    # The refusal is written before the lobby closes the connection; the program shows it once
    # it reads it, and goes back to logged out when the connection ends.
    local session
    session=$(sed -n "s/.*session \([0-9]*\): login refused, $reason\$/\1/p" "$E2E_LOBBY_LOG" | tail -n 1)
    wait_for_file_containing 20 "$E2E_LOBBY_LOG" "#$session disconnected"
    still_region_pixels 20 "$name" "$CHAT_PANEL" >/dev/null || fail "the chat of $name never settled"
    stop_client "$name"
    # Green, newest line on top; the angle brackets are text, so they come escaped.
    local archive
    archive=$(archive_of "$name")
    [ "$(line_of "$archive" '<font SIZE="-1" color="00FF00"> &gt; Bad login or password! &lt;</font>')" = 2 ] ||
        fail "the refusal is not the newest line of $name's chat: $(cat "$archive")"
    ! grep -qF "#$session $nick logged in" "$E2E_LOBBY_LOG" || fail "$name was let in"
}

refuse_case wrong Bob rubber "wrong password for Bob"
refuse_case twin Ace wings "Ace is already in the lobby"

# The first Ace is still in and was never refused.
stop_client ace
! grep -qF 'Bad login' "$(archive_of ace)" || fail "the right password was refused"

# A client of another version, over a raw socket: IncorrectVersion, then the connection closes.
frame() {
    local payload=$1 total=$((${#1} + 15))
    printf '\x08'
    # shellcheck disable=SC2059 # the two length bytes are built as escapes
    printf "\\x$(printf %02x $((total / 256 + 15)))\\x$(printf %02x $((total % 256)))"
    printf '\x00\x00\x09%s\x0b' "$payload"
}
exec 3<>"/dev/tcp/127.0.0.1/$E2E_LOBBY_PORT" || fail "cannot connect to the lobby"
frame $'Login\nBob\nrudder\n0.050' >&3
timeout 10 cat <&3 >"$E2E_TMP/old-version.bin" || fail "the lobby kept an old client's connection open"
exec 3<&-
grep -qaF IncorrectVersion "$E2E_TMP/old-version.bin" || fail "no IncorrectVersion for an old client"
! grep -qaF EnterSlot "$E2E_TMP/old-version.bin" || fail "an old client was let in"

e2e_log "PASS"
