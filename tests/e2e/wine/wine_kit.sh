# shellcheck shell=bash disable=SC2034 # WINE_KIT_* are read by the sourcing test
# Real Wine for the end-to-end tests: a prefix of its own, a stand-in simulator built with the
# MinGW cross compiler and installed as il2.exe, the simulator's registry key, and the launch
# records the stand-in writes (see standin_simulator.c for their format).
#
# Source this file, then:
#   wine_kit_available || { echo "SKIP: $WINE_KIT_MISSING"; exit 77; }
#   exe=$(wine_kit_build_standin "$build_dir")           # cached by content in build_dir
#   wine_kit_make_prefix "$tmp/prefix" "$tmp/home"       # sets WINE_KIT_ENV
#   folder=$(wine_kit_install_standin "$exe" 'C:\Игры\IL2 Sturmovik')
#   wine_kit_set_simulator_key 'C:\Игры\IL2 Sturmovik'  # both registry views, saved to disk
#   env "${WINE_KIT_ENV[@]}" program-under-test ...      # the program then starts `wine`
#   record=$(wine_kit_wait_for_record "$folder" 20)
#   wine_kit_record_args "$record"                       # the arguments, one a line
#   wine_kit_stop                                        # wineserver -k, also on failure
#
# WINE_KIT_ENV holds the environment every Wine command of the prefix needs (WINEPREFIX, HOME,
# WINEDEBUG=-all, WINEDLLOVERRIDES so that no Mono or Gecko installer asks anything, and
# LC_ALL=C.UTF-8 so that Wine reads non-ASCII arguments right); give it to the program under
# test too, or at least WINEDEBUG and WINEDLLOVERRIDES. No display is needed; under a test's Xvfb, DISPLAY is
# passed on as it is.
#
# WINE_KIT_CACHE, when set to a folder (e.g. the build folder), keeps a booted prefix for each
# Wine version there; wine_kit_make_prefix then clones it in a fraction of a second instead of
# running wineboot for several seconds. The clone shares the prefix's program files (DLLs,
# executables, code pages) with the cache through hard links and has its own copy of the rest.

WINE_KIT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WINE_KIT_MISSING=""
WINE_KIT_PREFIX=""
WINE_KIT_HOME=""
WINE_KIT_ENV=()
WINE_KIT_OVERRIDES="mscoree,mshtml="

wine_kit_log() { printf '%s wine-kit: %s\n' "$(date +%H:%M:%S.%3N)" "$*" >&2; }
wine_kit_ms() { date +%s%3N; }

# True when real Wine can run the 64-bit stand-in here; otherwise false with the reason in
# WINE_KIT_MISSING.
wine_kit_available() {
    local tool
    for tool in wine wineboot wineserver x86_64-w64-mingw32-gcc sha256sum; do
        command -v "$tool" >/dev/null 2>&1 || {
            WINE_KIT_MISSING="$tool is not installed"
            return 1
        }
    done
    # Debian keeps the 64-bit loader out of PATH; upstream installs it as wine64.
    if ! command -v wine64 >/dev/null 2>&1 && [ ! -x /usr/lib/wine/wine64 ] &&
        [ ! -x /usr/lib64/wine/wine64 ] && [ ! -x /usr/lib/x86_64-linux-gnu/wine/wine64 ]; then
        WINE_KIT_MISSING="the 64-bit Wine loader (package wine64) is not installed"
        return 1
    fi
    WINE_KIT_MISSING=""
    return 0
}

# wine_kit_build_standin BUILD_DIR: prints the path of the stand-in .exe, built into BUILD_DIR
# (created when missing) unless a build of the same source by the same compiler is there.
wine_kit_build_standin() {
    local dir=$1 source="$WINE_KIT_DIR/standin_simulator.c"
    local flags=(-municode -mwindows -O2 -s -Wall -Wextra)
    local hash exe temporary
    hash=$({
        cat "$source"
        x86_64-w64-mingw32-gcc --version | head -n 1
        echo "${flags[*]}"
    } | sha256sum | cut -c1-16)
    exe="$dir/standin-$hash.exe"
    if [ ! -f "$exe" ]; then
        mkdir -p "$dir" || return 1
        temporary=$(mktemp "$dir/standin.XXXXXX") || return 1
        wine_kit_log "building the stand-in $exe"
        if ! x86_64-w64-mingw32-gcc "${flags[@]}" -o "$temporary" "$source" -lshell32; then
            rm -f "$temporary"
            wine_kit_log "the stand-in did not compile"
            return 1
        fi
        chmod 755 "$temporary"
        mv -f "$temporary" "$exe" # whole or not at all, for tests building at the same time
    fi
    echo "$exe"
}

# wine_kit_russian_locale DIR: prints a folder for LOCPATH that holds the glibc locale
# ru_RU.UTF-8, compiled into DIR when missing (no system locale is touched). Wine derives the
# Windows ANSI code page from the locale: with LC_ALL=ru_RU.UTF-8 a program sees code page 1251,
# as the simulator does on a Russian Windows; with C.UTF-8 it sees 1252 and Cyrillic letters of
# its ANSI command line arrive as '?'. A locale name that glibc cannot load is worse: Wine then
# takes the Unix arguments for ASCII and garbles every non-ASCII byte, even in the program path.
wine_kit_russian_locale() {
    local dir=$1/locale work
    if [ ! -f "$dir/ru_RU.UTF-8/LC_CTYPE" ]; then
        command -v localedef >/dev/null 2>&1 || return 1
        mkdir -p "$dir" && work=$(mktemp -d "$dir/making.XXXXXX") || return 1
        local started
        started=$(wine_kit_ms)
        localedef -i ru_RU -f UTF-8 "$work/ru_RU.UTF-8" >/dev/null 2>&1
        wine_kit_log "localedef ru_RU.UTF-8: $(($(wine_kit_ms) - started)) ms"
        if [ ! -f "$work/ru_RU.UTF-8/LC_CTYPE" ]; then
            rm -rf "$work"
            wine_kit_log "localedef could not make ru_RU.UTF-8 (are the locale sources there?)"
            return 1
        fi
        mv -T "$work/ru_RU.UTF-8" "$dir/ru_RU.UTF-8" 2>/dev/null # or another test was first
        rm -rf "$work"
    fi
    echo "$dir"
}

# Runs a command with the prefix's environment.
wine_kit_run() { env "${WINE_KIT_ENV[@]}" "$@"; }

# wine_kit_make_prefix PREFIX HOME: a new 64-bit prefix (PREFIX must not exist yet) for a user
# whose home is HOME (created when missing). Sets WINE_KIT_PREFIX, WINE_KIT_HOME, WINE_KIT_ENV.
# The prefix's wineserver may still be running afterwards.
wine_kit_make_prefix() {
    local prefix=$1 home=$2
    [ -e "$prefix" ] && {
        wine_kit_log "$prefix exists already"
        return 1
    }
    mkdir -p "$home" "$(dirname "$prefix")" || return 1
    WINE_KIT_PREFIX=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
    WINE_KIT_HOME=$(cd "$home" && pwd)
    # Wine reads its arguments in the locale's character set: C would garble 'C:\Игры'.
    WINE_KIT_ENV=("WINEPREFIX=$WINE_KIT_PREFIX" "HOME=$WINE_KIT_HOME" WINEDEBUG=-all
        "WINEDLLOVERRIDES=$WINE_KIT_OVERRIDES" LC_ALL=C.UTF-8)
    if [ -n "${WINE_KIT_CACHE:-}" ]; then
        local template
        template=$(wine_kit_cached_prefix) || return 1
        wine_kit_clone_prefix "$template" "$WINE_KIT_PREFIX" "$WINE_KIT_HOME"
        return
    fi
    # The registry files appear only when wineserver exits; the drive shows the boot worked.
    if ! wine_kit_run wineboot -i >"$WINE_KIT_HOME/wineboot.txt" 2>&1 ||
        [ ! -d "$WINE_KIT_PREFIX/drive_c/windows/system32" ]; then
        wine_kit_log "wineboot -i failed: $(tail -n 5 "$WINE_KIT_HOME/wineboot.txt")"
        return 1
    fi
}

# The booted prefix kept in WINE_KIT_CACHE for this Wine version, made when missing.
wine_kit_cached_prefix() {
    local version template work
    version=$(wine --version 2>/dev/null | tr -cs 'A-Za-z0-9.\n' '-')
    version=${version%-}
    template="$WINE_KIT_CACHE/wine-prefix-$version"
    if [ ! -f "$template/prefix/system.reg" ]; then
        mkdir -p "$WINE_KIT_CACHE" || return 1
        work=$(mktemp -d "$WINE_KIT_CACHE/wine-prefix.XXXXXX") || return 1
        mkdir "$work/home"
        wine_kit_log "booting the cached prefix $template"
        local started returned
        started=$(wine_kit_ms)
        env WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all \
            WINEDLLOVERRIDES="$WINE_KIT_OVERRIDES" wineboot -i >"$work/wineboot.txt" 2>&1
        returned=$(wine_kit_ms)
        # Its wineserver saves the registry when it exits.
        env WINEPREFIX="$work/prefix" wineserver -w
        wine_kit_log "wineboot -i returned after $((returned - started)) ms, its wineserver" \
            "exited after $(($(wine_kit_ms) - started)) ms"
        wine_kit_remove_socket_folder "$work/prefix"
        if [ ! -f "$work/prefix/system.reg" ]; then
            wine_kit_log "wineboot -i failed: $(tail -n 5 "$work/wineboot.txt")"
            rm -rf "$work"
            return 1
        fi
        # Another test may have made one meanwhile; either is fine.
        mv -T "$work" "$template" 2>/dev/null || rm -rf "$work"
    fi
    echo "$template"
}

# wine_kit_clone_prefix TEMPLATE PREFIX HOME: PREFIX as a copy of TEMPLATE/prefix whose program
# files are hard links; the user's folders that Wine linked to the home it was booted with are
# linked to HOME instead.
wine_kit_clone_prefix() {
    local template=$1 prefix=$2 home=$3 file link
    cp -al "$template/prefix" "$prefix" || return 1
    # Only files that Wine reads and never writes stay shared.
    while IFS= read -r -d '' file; do
        cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"
    done < <(find "$prefix" -type f -links +1 ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.sys' \
        ! -iname '*.drv' ! -iname '*.nls' ! -iname '*.manifest' -print0)
    while IFS= read -r -d '' link; do
        case "$(readlink "$link")" in
            /*) ln -sfn "$home" "$link" ;; # Desktop, Documents and so on
        esac
    done < <(find "$prefix/drive_c/users" -type l -print0)
    return 0
}

# The native folder of a Windows folder on drive C: of the prefix.
wine_kit_native_folder() {
    local windows=$1 rest
    case "$windows" in
        [Cc]:\\*) rest=${windows:3} ;;
        [Cc]:) rest="" ;;
        *)
            wine_kit_log "not a folder on drive C: $windows"
            return 1
            ;;
    esac
    rest=${rest//\\//}
    echo "$WINE_KIT_PREFIX/drive_c${rest:+/$rest}"
}

# wine_kit_install_standin EXE WINDOWS_FOLDER [NAME]: copies the stand-in into the folder of
# drive C: (e.g. 'C:\Игры\IL2 Sturmovik') as NAME (il2.exe); prints the native folder.
wine_kit_install_standin() {
    local exe=$1 folder native
    folder=$2
    native=$(wine_kit_native_folder "$folder") || return 1
    mkdir -p "$native" && cp "$exe" "$native/${3:-il2.exe}" || return 1
    echo "$native"
}

# wine_kit_set_simulator_key DIRECTORY [VIEWS]: value "Directory" of the simulator's key in
# HKEY_LOCAL_MACHINE, in the 64-bit view (Software\...), the 32-bit view
# (Software\Wow6432Node\...) or both (VIEWS: 64, 32 or both, the default). Waits until Wine has
# written it to system.reg: Wine keeps the registry in wineserver's memory and saves it 30 s after
# a change or when wineserver exits, so this waits for every process of the prefix to end.
wine_kit_set_simulator_key() {
    local directory=$1 views=${2:-both} view section
    local key='Software\1C\IL-2 Sturmovik Forgotten Battles'
    local out="$WINE_KIT_HOME/reg.txt"
    [ "$views" = both ] && views="64 32"
    for view in $views; do
        wine_kit_run wine reg add "HKLM\\$key" /v Directory /t REG_SZ /d "$directory" /f \
            "/reg:$view" >"$out" 2>&1 || {
            wine_kit_log "reg add /reg:$view failed: $(cat "$out")"
            return 1
        }
    done
    wine_kit_run wineserver -w
    for view in $views; do
        section=${key//\\/\\\\}
        [ "$view" = 32 ] && section=${section/Software/Software\\\\Wow6432Node}
        grep -qF "[$section]" "$WINE_KIT_PREFIX/system.reg" || {
            wine_kit_log "[$section] is not in system.reg"
            return 1
        }
    done
}

# wine_kit_wait_for_record FOLDER SECONDS [N]: waits until the stand-in in FOLDER has written
# record N (1 when not given: the first launch since the records were cleared); prints its path.
wine_kit_wait_for_record() {
    local folder=$1 seconds=$2 record="$1/launch-${3:-1}.txt"
    local deadline=$((SECONDS + seconds))
    while true; do
        if [ -f "$record" ]; then
            echo "$record"
            return 0
        fi
        ((SECONDS < deadline)) || {
            wine_kit_log "no record $(basename "$record") in $folder after $seconds s"
            return 1
        }
        sleep 0.05
    done
}

# Removes the launch records of the stand-in in FOLDER, e.g. before the next launch.
wine_kit_clear_records() { rm -f "$1"/launch-*.txt "$1"/writing-*.tmp; }

# wine_kit_record_args RECORD: the arguments the stand-in got (CommandLineToArgvW), one a line,
# the program first. wine_kit_record_crt_args: the same as its C runtime split them.
wine_kit_record_args() { sed -n 's/^arg //p' "$1"; }
wine_kit_record_crt_args() { sed -n 's/^crtarg //p' "$1"; }

# wine_kit_record_field RECORD KEY: one field (cmdline, cwd, exe, argc, crtargc).
wine_kit_record_field() { sed -n "s/^$2 //p" "$1" | head -n 1; }

# Makes the stand-in in FOLDER end now (it looks for the file "stop" ten times a second).
wine_kit_stop_standin() { : >"$1/stop"; }

# wine_kit_stop [PREFIX]: ends every Wine process of the prefix (the last one made when not
# given) and its wineserver (which saves the registry first).
wine_kit_stop() {
    local prefix=${1:-$WINE_KIT_PREFIX}
    [ -n "$prefix" ] && [ -d "$prefix" ] || return 0
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    # -k returns once the signals are sent; -w waits for the server to be gone.
    WINEPREFIX=$prefix timeout 10 wineserver -w >/dev/null 2>&1
    wine_kit_remove_socket_folder "$prefix"
    return 0
}

# Debian's Wine keeps a prefix's server socket in a folder of /tmp named in the prefix's file
# "wineserver"; nothing removes it, and tests would leave one per prefix behind. Call it once
# the prefix's wineserver has exited.
wine_kit_remove_socket_folder() {
    local socket_folder
    socket_folder=$(cat "$1/wineserver" 2>/dev/null)
    if [[ "$socket_folder" =~ ^wine-[A-Za-z0-9]+$ ]]; then
        rm -rf "${TMPDIR:-/tmp}/${socket_folder:?}" "/tmp/${socket_folder:?}"
        rm -f "$1/wineserver"
    fi
}
