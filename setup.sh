#!/bin/sh
# The README's two commands on a bare Debian 12 machine, where neither make nor
# sudo comes with the system:
#
#   sh setup.sh test    installs what the build needs, builds, runs every test
#   sh setup.sh run     the same set-up, then starts Kelvo
#
# The packages are installed as root directly, else through sudo, else through
# su (which asks for root's password). Then the make target of the same name runs.
set -eu
cd "$(dirname "$0")"

case ${1-} in
  test | run) target=$1 ;;
  *)
    echo "usage: sh setup.sh test | run" >&2
    exit 2
    ;;
esac

# bash is essential on Debian; the package list and its installer need it and make.
if ! command -v make > /dev/null 2>&1; then
  KELVO_INSTALL_ONLY=make bash tools/install-deps.sh tools/debian-packages.txt
fi
bash tools/install-deps.sh tools/debian-packages.txt
exec make "$target"
