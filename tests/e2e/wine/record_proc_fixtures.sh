#!/usr/bin/env bash
# Records, from real Wine, the fixtures of the platform tests in tests/platform/data/:
#   proc_wine_loader/   /proc as it looks while Wine's loader still runs the simulator
#                       (comm "wine64", argv[0] the loader, argv[1] the Windows path)
#   proc_wine_running/  /proc once the simulator runs (comm "il2.exe", argv[0] the Windows path)
#   proc_wine_timeline.txt  every change the sampler saw while the simulator started
#   wine_prefix/system.reg  the simulator's key in both registry views, as Wine writes it
# Each /proc folder holds <pid>/{comm,cmdline,stat} for the simulator's process, wineserver and
# (when running) Wine's own session processes, plus two processes that have nothing to do with
# Wine (a kernel thread and "sleep"), so that a process check can be pointed at it.
#
#   tests/e2e/wine/record_proc_fixtures.sh [OUT_DIR]     (default: tests/platform/data)

source "$(dirname "$0")/wine_kit.sh"
set -uo pipefail

out=${1:-$WINE_KIT_DIR/../../platform/data}
wine_kit_available || {
    echo "cannot record: $WINE_KIT_MISSING" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-record.XXXXXX") || exit 1
sleeper=""
trap 'wine_kit_stop; [ -n "$sleeper" ] && kill "$sleeper"; rm -rf "$work"' EXIT

cc -O2 -Wall -Wextra -o "$work/proc_sampler" "$WINE_KIT_DIR/proc_sampler.c" || exit 1
exe=$(wine_kit_build_standin "$work/build") || exit 1
wine_kit_make_prefix "$work/prefix" "$work/home" || exit 1
folder=$(wine_kit_install_standin "$exe" 'C:\Игры\IL2 Sturmovik') || exit 1

# The two views hold different folders, so a reader's choice of view shows. The second one has
# a Cyrillic letter before a hex digit, which Wine writes with four hex digits ("\x043a2").
wine_kit_set_simulator_key 'C:\Игры\IL2 Sturmovik' 64 || exit 1
wine_kit_set_simulator_key 'C:\Игры\Штурмовик2\IL2' 32 || exit 1
mkdir -p "$out/wine_prefix"
awk 'NR <= 5 { print; next }
     /^\[/ { keep = index($0, "\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]") > 0 }
     keep' "$WINE_KIT_PREFIX/system.reg" >"$out/wine_prefix/system.reg"

# Cold: no wineserver runs for the prefix, so the loader phase lasts long enough to be seen.
wine_kit_run wineserver -w
sleep 60 &
sleeper=$!
env "${WINE_KIT_ENV[@]}" LC_ALL=C.UTF-8 "$work/proc_sampler" 4 "$work/samples" "$folder" -- \
    wine 'C:\Игры\IL2 Sturmovik\il2.exe' Ace -room Game 2 -type coop -maxclients 16 ||
    exit 1
timeline="$work/samples/timeline.txt"
grep -q ' record launch-' "$timeline" || {
    echo "the stand-in wrote no record while sampled" >&2
    exit 1
}
launched=$(awk '$2 == "started" { print $3; exit }' "$timeline")

# The loader's last moment (just before the process took the simulator's name; the sampler notes
# changes only) and the end of sampling.
grep -qE "^[0-9]+ $launched [0-9]+ . wine64 /[^|]*/wine64[|]C:" "$timeline" || {
    echo "no sample of the loader phase" >&2
    exit 1
}
loader_at=$(awk -v pid="$launched" '$2 == pid && $5 == "il2.exe" { print $1 - 1; exit }' "$timeline")
end_at=$(awk '$1 ~ /^[0-9]+$/ { at = $1 } END { print at }' "$timeline")

# pid_of COMM AT: a process that at AT had that comm and a command line and had not ended.
pid_of() {
    awk -v name="$1" -v at="$2" '$1 ~ /^[0-9]+$/ && $2 ~ /^[0-9]+$/ && $1 <= at {
        comm[$2] = $5; state[$2] = $4; line[$2] = $6 }
        END { for (p in comm) if (comm[p] == name && line[p] != "" && state[p] !~ /[ZX-]/) {
            print p; exit } }' "$timeline"
}

# copy_process PID AT DEST: the last sample of PID at or before AT.
copy_process() {
    local sample
    sample=$(find "$work/samples" -maxdepth 1 -name "*-$1" | sort | awk -F/ -v at="$2" '{
        split($NF, part, "-"); if (part[1] + 0 <= at + 0) last = $0 } END { print last }')
    [ -n "$sample" ] || return 0
    mkdir -p "$3/$1"
    cp "$sample"/{comm,cmdline,stat} "$3/$1/"
}

# copy_live PID DEST: a process of this machine as it is now.
copy_live() {
    mkdir -p "$2/$1"
    local file
    for file in comm cmdline stat; do cat "/proc/$1/$file" >"$2/$1/$file"; done
}

compose() {
    local dest=$1 at=$2 pid
    shift 2
    rm -rf "$dest"
    mkdir -p "$dest"
    for pid in "$@"; do
        [ -n "$pid" ] && copy_process "$pid" "$at" "$dest"
    done
    copy_live 2 "$dest"
    copy_live "$sleeper" "$dest"
}

compose "$out/proc_wine_loader" "$loader_at" "$launched" "$(pid_of wineserver64 "$loader_at")"
server=$(pid_of wineserver64 "$end_at")
compose "$out/proc_wine_running" "$end_at" "$launched" "$server" \
    "$(pid_of services.exe "$end_at")" "$(pid_of explorer.exe "$end_at")" \
    "$(pid_of winedevice.exe "$end_at")"
cp "$timeline" "$out/proc_wine_timeline.txt"

echo "loader phase of pid $launched sampled until $loader_at µs; sampling ended at $end_at µs"
grep -E " record |^[0-9]+ $launched " "$timeline" | awk '!seen[$5 $6]++'
ls "$out/proc_wine_loader" "$out/proc_wine_running"
