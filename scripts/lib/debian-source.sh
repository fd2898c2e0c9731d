# Debian's source packages through apt's source entries for the archive this machine already uses.
# Sourced by the scripts that build for Windows what Debian has only as source.

# Adds the deb-src type beside every deb entry of the machine's own sources, once, when it has none.
ensure_source_entries() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local list=/etc/apt/sources.list.d/debian.sources
    [ -f "$list" ] || { echo "no deb-src entries and no $list to take them from" >&2; return 1; }
    sed -n 's/^Types: deb$/Types: deb-src/; p' "$list" |
      $sudo tee /etc/apt/sources.list.d/vomar-deb-src.sources >/dev/null
    $sudo apt-get update -q >/dev/null
  elif ! apt-cache showsrc dpkg >/dev/null 2>&1 || [ -z "$(apt-cache showsrc dpkg 2>/dev/null)" ]; then
    $sudo apt-get update -q >/dev/null
  fi
}

# The newest version of a source package the archive offers.
source_version() {
  ensure_source_entries
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# Fetches and unpacks a source package (its Debian patches applied) into a folder, once; prints the
# unpacked tree's path.
unpack_source() {
  local package=$1 version=$2 into=$3
  local tree
  tree=$(find "$into" -maxdepth 1 -type d -name "$package-*" -print -quit 2>/dev/null || true)
  if [ -z "$tree" ] || [ ! -f "$into/.unpacked" ]; then
    rm -rf "$into"/"$package"-* "$into/.unpacked"
    (cd "$into" && apt-get source -q --only-source "$package=$version" >&2)
    touch "$into/.unpacked"
    tree=$(find "$into" -maxdepth 1 -type d -name "$package-*" -print -quit)
  fi
  echo "$tree"
}
