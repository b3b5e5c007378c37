#!/usr/bin/env bash
# Installs a build into a fresh temporary prefix and checks what a desktop
# needs of it: the program in bin/, stripped; the desktop entry in
# share/applications/ named after Kelvo's identifier, accepted by
# desktop-file-validate, whose Exec and Icon resolve in the installed tree as a
# desktop resolves them; and the scalable icon in the hicolor theme; nothing else.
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
if command -v readelf > /dev/null; then
  sections=$(readelf -S --wide "$prefix/bin/kelvo")
  [[ $sections != *.debug_* && $sections != *.symtab* ]] || fail "bin/kelvo is not stripped"
fi

report=$(desktop-file-validate "$prefix/$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"

value() { sed -n "s/^$1=//p" "$prefix/$entry"; }
[[ $(value Type) == Application ]] || fail "Type is not Application"
[[ $(value Name) == Kelvo ]] || fail "Name is not Kelvo"
# Exec's program: a bare name is looked up on PATH, here only the prefix's bin/;
# an absolute one must lie in the prefix.
exec_line=$(value Exec)
program=${exec_line%% *}
if [[ $program == /* ]]; then
  [[ $program == "$prefix"/* && -x $program ]] || fail "Exec ($exec_line) names no installed program"
else
  [[ $program != */* ]] || fail "Exec ($exec_line) is a relative path"
  found=$(PATH=$prefix/bin command -v "$program") || fail "Exec ($exec_line) names no installed program"
  [[ $found == "$prefix/bin/$program" ]] || fail "Exec ($exec_line) resolves to $found"
fi
# Icon: a theme name, looked up in the hicolor theme's apps folders and in
# pixmaps, as the icon theme rules do.
icon_name=$(value Icon)
[[ $icon_name == "$id" ]] || fail "Icon is not $id"
shopt -s nullglob
matches=("$prefix"/share/icons/hicolor/*/apps/"$icon_name".{svg,png} "$prefix"/share/pixmaps/"$icon_name".{svg,png})
shopt -u nullglob
[[ ${#matches[@]} -gt 0 ]] || fail "Icon ($icon_name) resolves to no installed icon"
cmp -s "$prefix/$icon" "$data/$id.svg" || fail "the installed icon is not data/$id.svg"
grep -q '<svg' "$prefix/$icon" || fail "the icon is not an SVG"
echo "installed and valid: $entry, $icon, bin/kelvo"
