#!/usr/bin/env bash
# Saves pictures of the running application, in light and in dark, for people
# to look at. Runs one screenshot program of the real interface under Xvfb on a
# fixture home (nothing of the real home, settings or Trash is touched):
# - ui_screenshots (the default): the Home screen in its three phases, the
#   clean-up overlay moving files and its summary, the tray panel and a grid of
#   finding cards;
# - ui_sheet_screenshots: the finding and review sheets, the previewer and the
#   History screen;
# - ui_startup_screenshots: the Startup Items screen, with and without messages;
# - ui_photos_screenshots: the Smart Photos screen, empty and with its grid.
#
#   tests/ui/screenshots.sh [BUILD_DIR [PROGRAM]]   (default: build; pictures in BUILD_DIR/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
program=${2:-ui_screenshots}
tool=$build/tests/ui/$program
out=$build/screenshots
if [[ ! -x $tool ]]; then
  echo "missing $tool: build the target $program first" >&2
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
