#!/usr/bin/env bash
# Real Wine without the program: a new prefix, the simulator's registry key in both views, the
# stand-in installed as C:\Игры\IL2 Sturmovik\il2.exe, and then the stand-in started through
# `wine` with the argument vectors the program's launcher makes: wine, the simulator path as the
# program knows it, then the rest of the command line split by the Windows rules. Prints what
# the stand-in received and fails when any argument differs from what was passed.
#
#   tests/e2e/wine/try_real_wine.sh [BUILD_DIR]
# BUILD_DIR keeps the built stand-in and the compiled locale between runs; WINE_KIT_CACHE (see
# wine_kit.sh) keeps a booted prefix. Exit 77 when Wine or the MinGW compiler is missing.

source "$(dirname "$0")/wine_kit.sh"
set -uo pipefail

wine_kit_available || {
    echo "SKIP: $WINE_KIT_MISSING"
    exit 77
}
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-try.XXXXXX") || exit 1
trap 'wine_kit_stop; rm -rf "$work"' EXIT
build=$(realpath -m "${1:-$work/build}") # the wine runs below start in another folder
failures=0

exe=$(wine_kit_build_standin "$build") || exit 1
wine_kit_make_prefix "$work/prefix" "$work/home" || exit 1
folder=$(wine_kit_install_standin "$exe" 'C:\Игры\IL2 Sturmovik') || exit 1
echo 1 >"$folder/standin-seconds.txt"
wine_kit_set_simulator_key 'C:\Игры\IL2 Sturmovik' || exit 1
echo "== system.reg"
grep -F -A2 'IL-2 Sturmovik Forgotten Battles]' "$WINE_KIT_PREFIX/system.reg"

# The simulator reads its ANSI command line, so Wine should run it in a Russian locale.
if locales=$(wine_kit_russian_locale "$build"); then
    WINE_KIT_ENV+=("LOCPATH=$locales" LC_ALL=ru_RU.UTF-8)
else
    WINE_KIT_ENV+=(LC_ALL=C.UTF-8)
fi
echo "== locale: ${WINE_KIT_ENV[-1]}"

# The program starts the simulator from its own folder, with no terminal.
mkdir -p "$work/program"

# try LABEL COMMAND_LINE PROGRAM ARGUMENTS...: starts `wine PROGRAM ARGUMENTS...` and compares
# what the stand-in got (both its CommandLineToArgvW and its C runtime split).
try() {
    local label=$1 line=$2
    shift 2
    local expected record
    expected=$(printf '%s\n' "$@")
    wine_kit_clear_records "$folder"
    (cd "$work/program" && exec setsid env "${WINE_KIT_ENV[@]}" wine "$@") \
        </dev/null >"$work/wine-out.txt" 2>&1 &
    record=$(wine_kit_wait_for_record "$folder" 60) || {
        cat "$work/wine-out.txt"
        exit 1
    }
    echo "== $label"
    echo "command line of the program: $line"
    printf 'argv given to wine:'
    printf ' [%s]' wine "$@"
    echo
    cat "$record"
    if [ "$(wine_kit_record_args "$record")" != "$expected" ] ||
        [ "$(wine_kit_record_crt_args "$record")" != "$expected" ]; then
        echo "MISMATCH: the stand-in did not get the arguments given to wine"
        failures=$((failures + 1))
    fi
    wait
}

simulator='C:\Игры\IL2 Sturmovik\il2.exe'
try host "$simulator Пилот -room Game 2 -type coop -maxclients 16" \
    "$simulator" Пилот -room Game 2 -type coop -maxclients 16
try join "$simulator 127.0.0.1:21000 -name \"Ace Пилот\"" \
    "$simulator" 127.0.0.1:21000 -name 'Ace Пилот'
# Arguments whose quoting Wine has to get right when it rebuilds the Windows command line.
# shellcheck disable=SC1003 # the backslashes are meant literally
try quoting "(no command line: arguments given as they are)" \
    "$simulator" '' 'two words' 'q"uote' 'trail\' 'with blank\' 'x\"y' 'a"b c"d' 'end\\' \
    '\\server\share\' \
    "$(printf 'tab\there')" '%PATH%' '^&|<>' 'Ёж'

if ((failures > 0)); then
    echo "FAIL: $failures launches gave the stand-in other arguments"
    exit 1
fi
echo "PASS"
