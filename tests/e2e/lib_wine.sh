# Helpers for the end-to-end tests with the real Wine, sourced after lib.sh: each program gets a
# Wine prefix of its own, cloned from one booted prefix per build folder, with the stand-in
# simulator (tests/e2e/wine/standin_simulator.c, built with the MinGW cross compiler) installed
# on drive C: and the simulator's registry key written by `wine reg add` in both views. The
# program finds the simulator through the registry and starts it through the real `wine`; the
# stand-in writes what it was given into a launch record beside itself and stays running until
# told to stop.
#
#   wine_e2e_begin LIMIT_SECONDS      e2e_begin, the stand-in and a Russian UTF-8 locale
#   make_wine_client NAME NICK PASS WINDOWS_FOLDER [setting]
#   start_client NAME X               (lib.sh)
#   record=$(wait_for_launch NAME SECONDS)
#
# WINE_KIT_CACHE (the build folder's wine-kit/ under CTest) keeps the booted prefix, the built
# stand-in and the compiled locale between tests and runs.

source "$(dirname "${BASH_SOURCE[0]}")/wine/wine_kit.sh"

WINE_E2E_STANDIN=""
WINE_E2E_LOCPATH=""
declare -A WINE_E2E_PREFIX WINE_E2E_FOLDER

# wine_e2e_begin LIMIT_SECONDS: skips the test when Wine or the MinGW compiler is missing, else
# begins it and gets the stand-in and the locale ready.
wine_e2e_begin() {
    if ! wine_kit_available; then
        e2e_log "SKIP: $WINE_KIT_MISSING (scripts/setup installs wine, wine64 and g++-mingw-w64-x86-64)"
        exit 77
    fi
    e2e_begin "$1"
    : "${WINE_KIT_CACHE:=$E2E_TMP/wine-kit}"
    export WINE_KIT_CACHE
    WINE_E2E_STANDIN=$(wine_kit_build_standin "$WINE_KIT_CACHE") || fail "the stand-in did not build"
    # The simulator reads its command line in the ANSI code page Wine derives from the locale;
    # the program picks ru_RU.UTF-8 for code page 1251 when glibc can load it.
    WINE_E2E_LOCPATH=$(wine_kit_russian_locale "$WINE_KIT_CACHE") ||
        fail "no ru_RU.UTF-8 locale could be compiled (the package locales holds its sources)"
}

# make_wine_client NAME NICK PASS WINDOWS_FOLDER [setting]: make_client with a real prefix whose
# registry names WINDOWS_FOLDER (on drive C:, e.g. 'C:\Игры\IL2 Sturmovik') and which holds the
# stand-in there as il2.exe; settings without GamePath and with Wine=wine. The program finds
# the prefix through WINEPREFIX, or with "setting" through its "WinePrefix" setting while its
# WINEPREFIX names a folder that does not exist. NICK is written as it is (code page bytes).
# The program's environment also gets the private locales (LOCPATH) and LC_ALL=C, so that the
# locale the simulator runs in is the program's choice.
make_wine_client() {
    local name=$1 nick=$2 pass=$3 folder=$4 how=${5:-environment}
    local dir="$E2E_TMP/$name" prefix
    make_client "$name" "$nick" "$pass"
    prefix="$dir/games/il2 prefix"
    local started made
    started=$(wine_kit_ms)
    wine_kit_make_prefix "$prefix" "$dir/home" || fail "no Wine prefix for $name"
    made=$(wine_kit_ms)
    WINE_E2E_PREFIX[$name]=$WINE_KIT_PREFIX
    E2E_EXIT_HOOKS+=("wine_kit_stop '$WINE_KIT_PREFIX'")
    WINE_E2E_FOLDER[$name]=$(wine_kit_install_standin "$WINE_E2E_STANDIN" "$folder") ||
        fail "the stand-in was not installed for $name"
    # Until the test lets it end.
    echo 600 >"${WINE_E2E_FOLDER[$name]}/standin-seconds.txt"
    wine_kit_set_simulator_key "$folder" || fail "the registry key was not saved for $name"
    e2e_log "prefix of $name: made in $((made - started)) ms, registry key saved" \
        "$(($(wine_kit_ms) - made)) ms later"

    local settings
    settings=$(printf '[System]\r\nHost=127.0.0.1\r\nPort=%s\r\nNick=%s\r\nPass=%s\r\nWine=wine\r\n' \
        "$E2E_LOBBY_PORT" "$nick" "$pass")
    local environment=("WINEDEBUG=-all" "WINEDLLOVERRIDES=$WINE_KIT_OVERRIDES"
        "LOCPATH=$WINE_E2E_LOCPATH" LC_ALL=C)
    if [ "$how" = setting ]; then
        settings+=$(printf '\r\nWinePrefix=%s' "$WINE_KIT_PREFIX")
        environment+=("WINEPREFIX=$dir/no prefix here")
    else
        environment+=("WINEPREFIX=$WINE_KIT_PREFIX")
    fi
    printf '%s\r\n' "$settings" >"$dir/hangarnet.ini"
    # shellcheck disable=SC2034 # lib.sh's table, read by start_client
    CLIENT_ENV[$name]=$(printf '%s\n' "${environment[@]}")
}

# wait_for_launch NAME SECONDS [N]: the path of launch record N (1 by default) of the stand-in of
# client NAME, once written.
wait_for_launch() {
    wine_kit_wait_for_record "${WINE_E2E_FOLDER[$1]}" "$2" "${3:-1}" ||
        fail "the simulator of $1 was not started (or wrote nothing) within $2 s"
}

# The program's working folder as Wine shows it: drive Z: is the root.
# shellcheck disable=SC1003 # a backslash, meant literally
windows_folder_of() { printf 'Z:%s' "$(cd "$E2E_TMP/$1" && pwd -P | tr / '\\')"; }

# expect_arguments RECORD WHAT ARGUMENT...: the stand-in got exactly these arguments (argv[0]
# first), split by CommandLineToArgvW and by the C runtime alike.
expect_arguments() {
    local record=$1 what=$2
    shift 2
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$(wine_kit_record_args "$record")" = "$expected" ] ||
        fail "$what: the simulator got $(wine_kit_record_args "$record" | paste -sd '|') instead of $(paste -sd '|' <<<"$expected")"
    [ "$(wine_kit_record_crt_args "$record")" = "$expected" ] ||
        fail "$what: the C runtime split the line into $(wine_kit_record_crt_args "$record" | paste -sd '|')"
}

# The simulator of client NAME is running (a process named il2.exe in its prefix).
simulator_pid() {
    local pid
    for pid in $(pgrep -x il2.exe); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
            grep -qxF "WINEPREFIX=${WINE_E2E_PREFIX[$1]}" && echo "$pid"
    done
}
simulator_running() { [ -n "$(simulator_pid "$1")" ]; }

# end_simulator NAME: the stand-in of client NAME ends and is gone.
end_simulator() {
    wine_kit_stop_standin "${WINE_E2E_FOLDER[$1]}"
    wait_until 20 eval "! simulator_running $1" || fail "the simulator of $1 did not end"
}
