#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root (dpkg -x, no install) and checks it as a
# distribution would: exactly the expected files, the library dependencies read off the
# program, a stripped program without a build-tree library path, a desktop entry and a
# metainfo file the freedesktop validators accept, a man page that renders without warnings.
# Usage: package_test.sh PACKAGE.deb [EXPECTED_FILES]   Exit 77 (skipped) without dpkg-deb.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deb="${1:?usage: package_test.sh PACKAGE.deb [EXPECTED_FILES]}"
expected="${2:-$here/expected_files.txt}"

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is missing"
  exit 77
fi
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, its output shown only when it fails
  local name="$1"
  shift
  local output
  if output="$("$@" 2>&1)"; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$output" | sed 's/^/     /'
  fi
}

dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x could not unpack $deb"; exit 1; }
dpkg-deb -f "$deb" >"$scratch/control"

file_list() {
  (cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort)
}
same_files() {
  diff -u --label expected --label package <(grep -v '^#' "$expected") <(file_list)
}
control_field() {  # control_field NAME PATTERN: the field is there and matches
  grep -Eq "^$1: $2" "$scratch/control" || { grep "^$1:" "$scratch/control"; return 1; }
}
program_is_lean() {
  local exe="$root/usr/bin/hangarnet"
  [ -x "$exe" ] || { echo "usr/bin/hangarnet is not executable"; return 1; }
  if command -v file >/dev/null; then
    file "$exe" | grep -q ', stripped' || { file "$exe"; return 1; }
  fi
  if command -v readelf >/dev/null && readelf -d "$exe" | grep -E 'R(UN)?PATH'; then
    return 1
  fi
}
modes_are_plain() {  # root-owned, 0755 folders and the program, 0644 everything else
  dpkg-deb -c "$deb" | awk '
    $2 != "root/root" { print "owner " $2 ": " $6; bad = 1 }
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1 " " $6; bad = 1 }
    $1 ~ /^-/ && $6 != "./usr/bin/hangarnet" && $1 != "-rw-r--r--" { print $1 " " $6; bad = 1 }
    END { exit bad }'
}
no_maintainer_scripts() {  # nothing to run at install or removal (no ldconfig for a module)
    dpkg-deb -e "$deb" "$scratch/control.d" || return 1
    local file bad=0
    for file in "$scratch/control.d"/*; do
        case "$(basename "$file")" in
            control | md5sums) ;;
            *) basename "$file"; bad=1 ;;
        esac
    done
    return "$bad"
}
man_page_renders() {
  local page="$root/usr/share/man/man6/hangarnet.6.gz" warnings
  gzip -t "$page" || return 1
  warnings="$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}
tool_or_skip() {  # a missing validator does not fail the package
  command -v "$1" >/dev/null || { echo "(no $1 here: not checked)"; return 0; }
  "$@"
}

check "file list matches $(basename "$expected")" same_files
check "section games" control_field Section 'games$'
check "library dependencies from dpkg-shlibdeps" control_field Depends '.*libqt6widgets6 \(>= '
check "owners and modes" modes_are_plain
check "no maintainer scripts" no_maintainer_scripts
check "program stripped, no RPATH" program_is_lean
check "desktop-file-validate" \
  tool_or_skip desktop-file-validate "$root/usr/share/applications/hangarnet.desktop"
check "appstreamcli validate-tree" tool_or_skip appstreamcli validate-tree --no-net "$root"
if command -v groff >/dev/null; then
  check "man page renders without warnings" man_page_renders
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
