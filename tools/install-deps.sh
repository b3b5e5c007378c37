#!/usr/bin/env bash
# Installs the Debian packages listed in the given files that are not installed yet.
# As root directly, otherwise through sudo, otherwise through su (root's password).
# Does nothing when all are present. KELVO_INSTALL_ONLY=NAME limits it to that
# one package of the lists (setup.sh installs make first this way).
set -euo pipefail
missing=()
for list in "$@"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    [[ -n "${KELVO_INSTALL_ONLY:-}" && "$pkg" != "$KELVO_INSTALL_ONLY" ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done < "$list"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing Debian packages: ${missing[*]}"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=900)
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    # su takes one shell line: every word is quoted, and the names come from our own lists.
    echo "sudo is not installed: su asks for root's password." >&2
    su root -c "$(printf '%q ' "$@")"
  fi
}
as_root "${apt[@]}" update
as_root "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
