#!/usr/bin/env bash
# Installs a build into a fresh temporary prefix and checks what a desktop
# needs of it: the program in bin/, the desktop entry in share/applications/
# named after Kelvo's identifier, accepted by desktop-file-validate and naming
# the installed program and icon, and the scalable icon in the hicolor theme;
# nothing else.
#
#   install-test.sh BUILD_DIR APP_ID DATA_DIR
set -euo pipefail
build=$1
id=$2
data=$3
if ! command -v desktop-file-validate > /dev/null; then
  echo "desktop-file-validate is missing (Debian package desktop-file-utils)" >&2
  exit 77
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" > /dev/null

entry=share/applications/$id.desktop
icon=share/icons/hicolor/scalable/apps/$id.svg
expected=$(printf '%s\n' bin/kelvo "$entry" "$icon" | sort)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[[ $installed == "$expected" ]] || fail "installed files differ:"$'\n'"$installed"$'\n'"expected:"$'\n'"$expected"

[[ -x $prefix/bin/kelvo ]] || fail "bin/kelvo is not executable"
[[ $(head -c 4 "$prefix/bin/kelvo" | od -An -c | tr -d ' ') == '177ELF' ]] || fail "bin/kelvo is not a program"

report=$(desktop-file-validate "$prefix/$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"

value() { sed -n "s/^$1=//p" "$prefix/$entry"; }
[[ $(value Type) == Application ]] || fail "Type is not Application"
[[ $(value Name) == Kelvo ]] || fail "Name is not Kelvo"
exec_line=$(value Exec)
[[ -x $prefix/bin/${exec_line%% *} ]] || fail "Exec ($exec_line) names no installed program"
[[ $(value Icon) == "$id" ]] || fail "Icon is not $id"
cmp -s "$prefix/$icon" "$data/$id.svg" || fail "the installed icon is not data/$id.svg"
grep -q '<svg' "$prefix/$icon" || fail "the icon is not an SVG"
echo "installed and valid: $entry, $icon, bin/kelvo"
