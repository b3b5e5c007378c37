#!/usr/bin/env bash
# Saves pictures of the sheets, the previewer and the History screen, in light
# and in dark, for people to look at. Runs the real interface under Xvfb on a
# fixture home (nothing of the real home, settings or Trash is touched).
#
#   tests/ui/sheet_screenshots.sh [BUILD_DIR]   (pictures in BUILD_DIR/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
tool=$build/tests/ui/ui_sheet_screenshots
out=$build/screenshots
if [[ ! -x $tool ]]; then
  echo "missing $tool: build the target ui_sheet_screenshots first" >&2
  exit 1
fi
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): no pictures taken" >&2
  exit 77
fi
mkdir -p "$out"
for scheme in light dark; do
  xvfb-run -a -s "-screen 0 1600x1000x24" "$tool" "$out" "$scheme"
done
ls -1 "$out"/sheet-*.png "$out"/preview-*.png "$out"/history-*.png
