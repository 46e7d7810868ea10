#!/usr/bin/env bash
# Encodes escaped messages, decodes the frames back in several chunkings, and checks the escape
# rules, the error lines and the exit codes of hangarnet-wire.
set -u
wire=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name expected actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

printf '%s\n' 'Login\nBob\npw\n0.051' 'Chat\nBob: back\\slash \xC0\xFF\x01' '' 'EnterSlot\n1\x08\x09\x0B' >"$work/in.txt"
"$wire" encode "$work/in.txt" >"$work/frames.bin"
check "encode exit" 0 $?
check "frame bytes" 77 "$(stat -c %s "$work/frames.bin")"
expected=$(printf '%s\n' 'Login\nBob\npw\n0.051' 'Chat\nBob: back\\slash \xC0\xFF\x01' 'EnterSlot\n1\x08\x09\x0B')
for chunk in "" "--chunk 1" "--chunk 5"; do
    # shellcheck disable=SC2086
    out=$("$wire" decode $chunk "$work/frames.bin" 2>"$work/err")
    check "decode $chunk" "$expected" "$out"
    check "decode $chunk stderr" "" "$(cat "$work/err")"
done
check "stdin" "$expected" "$("$wire" decode <"$work/frames.bin")"

# Garbage before a frame and an unfinished frame at the end are reported on stderr.
{ printf 'junk'; cat "$work/frames.bin"; printf '\x08\x10'; } >"$work/dirty.bin"
out=$("$wire" decode "$work/dirty.bin" 2>"$work/err")
check "dirty exit" 0 $?
check "dirty messages" "$expected" "$out"
check "dirty errors" "2" "$(grep -c '^error: ' "$work/err")"

printf '%s\n' 'ok' 'bad\q' 'bad\x4' 'end\' >"$work/bad.txt"
"$wire" encode "$work/bad.txt" >"$work/bad.bin" 2>"$work/err"
check "bad escape exit" 1 $?
check "bad escape errors" 3 "$(grep -c '^error: line [234]: ' "$work/err")"
check "good line still encoded" "ok" "$("$wire" decode "$work/bad.bin")"

# Replay: the whole client applies the stream; a countdown run to its end launches the join.
printf '%s\n' 'EnterSlot\n10.0.0.1\nAce\n2\n0\n1\n' 'EnterSlot\n10.0.0.2\nBob\n2\n3\n1\n' \
    'SlotName\n2\nAbend \xE9' 'RunGame\n2\n10.0.0.1' 'LimitPlayers\n2\nxx' >"$work/game.txt"
"$wire" encode "$work/game.txt" >"$work/game.bin"
"$wire" replay --nick Bob --slot 2 --chunk 3 --ticks 20 "$work/game.bin" >"$work/game.json"
check "replay exit" 0 $?
for needle in '"hostAddress": "10.0.0.1"' 'C: 10.0.0.1:21000 -name \"Bob\"' \
    "'xx' is not a valid integer value" '"Abend é"' '"Login\nBob\n?\n0.051"' '"rungame.wav"'; do
    grep -qF -- "$needle" "$work/game.json" || check "replay holds $needle" "found" "missing"
done
"$wire" replay "$work/game.bin" 2>/dev/null
check "replay without nick" 2 $?

"$wire" decode "$work/missing.bin" 2>/dev/null
check "missing file exit" 1 $?
"$wire" frobnicate 2>/dev/null
check "unknown command exit" 2 $?

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
