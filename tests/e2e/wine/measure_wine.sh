#!/usr/bin/env bash
# How long real Wine takes on this machine, for sizing the time limits of the Wine tests:
#   - wineboot -i in a new prefix: until it returns, and until its wineserver has exited (only
#     then is the registry on disk);
#   - cloning a booted prefix (what WINE_KIT_CACHE does);
#   - `wine reg add` and the wait until system.reg holds the value (wineserver -w);
#   - from starting `wine C:\...\il2.exe ...` until the stand-in's launch record exists: cold
#     (no wineserver running for the prefix, so it starts one and Wine's session processes)
#     and warm (another program of the prefix is running).
#
#   tests/e2e/wine/measure_wine.sh [RUNS]      (RUNS of each, 3 by default)
# With DISPLAY set, Wine uses that X server; without, it runs without a display.
# Each run uses a new prefix under a temporary folder; about 700 MB per prefix, removed after.

source "$(dirname "$0")/wine_kit.sh"
set -uo pipefail

runs=${1:-3}
wine_kit_available || {
    echo "cannot measure: $WINE_KIT_MISSING" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-measure.XXXXXX") || exit 1
trap 'wine_kit_stop; rm -rf "$work"' EXIT

now() { date +%s.%N; }
since() { printf '%.2f' "$(echo "$(now) - $1" | bc)"; }

exe=$(wine_kit_build_standin "$work/build") || exit 1
echo "wine: $(wine --version 2>/dev/null), display: ${DISPLAY:-none}, runs: $runs"

for ((i = 1; i <= runs; i++)); do
    start=$(now)
    wine_kit_make_prefix "$work/boot$i/prefix" "$work/boot$i/home" || exit 1
    returned=$(since "$start")
    wine_kit_run wineserver -w
    wine_kit_remove_socket_folder "$WINE_KIT_PREFIX"
    echo "wineboot -i, run $i: returned after $returned s, wineserver gone after $(since "$start") s"
    [ "$i" -lt "$runs" ] && rm -rf "${work:?}/boot$i"
done

# The last booted prefix serves as the cache for the clone figure and the rest.
mkdir -p "$work/cache"
mv "$work/boot$runs" "$work/cache/template"
for ((i = 1; i <= runs; i++)); do
    start=$(now)
    wine_kit_clone_prefix "$work/cache/template" "$work/clone$i" "$work/cache/template/home"
    echo "clone of a booted prefix, run $i: $(since "$start") s"
    rm -rf "$work/clone$i"
done

mkdir -p "$work/run/home"
WINE_KIT_PREFIX=$work/cache/template/prefix
WINE_KIT_HOME=$work/run/home
# shellcheck disable=SC2034 # read by the kit's functions
WINE_KIT_ENV=("WINEPREFIX=$WINE_KIT_PREFIX" "HOME=$WINE_KIT_HOME" WINEDEBUG=-all
    "WINEDLLOVERRIDES=$WINE_KIT_OVERRIDES" LC_ALL=C.UTF-8)
folder=$(wine_kit_install_standin "$exe" 'C:\Игры\IL2 Sturmovik') || exit 1
holder=$(wine_kit_install_standin "$exe" 'C:\Holder') || exit 1

for ((i = 1; i <= runs; i++)); do
    start=$(now)
    wine_kit_run wine reg add "HKLM\\Software\\Measure\\Run$i" /v Directory /d 'C:\Игры' /f \
        >/dev/null 2>&1
    added=$(since "$start")
    wine_kit_run wineserver -w
    grep -qF "[Software\\\\Measure\\\\Run$i]" "$WINE_KIT_PREFIX/system.reg" || echo "not saved!"
    echo "reg add (cold), run $i: returned after $added s, in system.reg after $(since "$start") s"
done

# launch_time: seconds from starting wine until the stand-in's record exists.
launch_time() {
    wine_kit_clear_records "$folder"
    local start
    start=$(now)
    wine_kit_run setsid wine 'C:\Игры\IL2 Sturmovik\il2.exe' Ace -room Game 2 -type coop \
        -maxclients 16 </dev/null >/dev/null 2>&1 &
    wine_kit_wait_for_record "$folder" 60 >/dev/null || return 1
    since "$start"
    wine_kit_stop_standin "$folder"
    wait
    rm -f "$folder/stop"
}

for ((i = 1; i <= runs; i++)); do
    wine_kit_run wineserver -w
    echo "launch to record, cold, run $i: $(launch_time) s"
done

echo 600 >"$holder/standin-seconds.txt"
wine_kit_run setsid wine 'C:\Holder\il2.exe' </dev/null >/dev/null 2>&1 &
wine_kit_wait_for_record "$holder" 60 >/dev/null || exit 1
for ((i = 1; i <= runs; i++)); do
    echo "launch to record, warm, run $i: $(launch_time) s"
done
wine_kit_stop_standin "$holder"
