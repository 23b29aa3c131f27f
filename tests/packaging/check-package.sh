#!/usr/bin/env bash
# Checks what a user gets when Vorla is installed.
#   check-package.sh install <build dir> <expected file list> <version>
#     `cmake --install` into a temporary prefix: exactly the expected files, a valid desktop
#     entry and AppStream metainfo, and icons of the size their folder names.
#   check-package.sh deb <build dir> <expected file list> <version>
#     the .deb CPack makes: the same files, and the libraries and Qt modules it needs as
#     dependencies.
set -euo pipefail
mode="$1" build="$2" expected="$3" version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

compare_files() {
  LC_ALL=C sort "$1" > "$work/actual"
  if ! diff -u "$expected" "$work/actual"; then fail "the installed files differ from $expected"; fi
}

# Width and height stored in a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

# A program's own library search path: an empty entry there is read by the loader as the
# current folder, so a library left in whatever folder the program starts from would be loaded.
check_library_path() {
  local runpath
  runpath="$(readelf -d "$1" | sed -n 's/.*Library r[a-z]*path: \[\(.*\)\]$/\1/p')"
  [ -z "$runpath" ] && return 0
  case ":$runpath:" in
    *::*) fail "$1 looks for libraries in the current folder (its search path is [$runpath])" ;;
  esac
}

check_install() {
  local root="$work/root"
  cmake --install "$build" --prefix "$root/usr" > /dev/null
  (cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||') > "$work/list"
  compare_files "$work/list"
  # The installed programs, and the ones scripts/run starts from the build tree.
  for program in "$root/usr/bin/vorla" "$root/usr/bin/vorla-service" "$build/src/app/vorla" \
      "$build/service/vorla-service"; do
    check_library_path "$program"
  done
  desktop-file-validate "$root/usr/share/applications/app.vorla.Vorla.desktop" \
    || fail "desktop-file-validate rejected the desktop entry"
  appstreamcli validate --no-net "$root/usr/share/metainfo/app.vorla.Vorla.metainfo.xml" \
    || fail "appstreamcli rejected the metainfo"
  grep -qx 'Exec=vorla %u' "$root/usr/share/applications/app.vorla.Vorla.desktop" || fail "Exec line"
  grep -qx 'MimeType=x-scheme-handler/vorla;' "$root/usr/share/applications/app.vorla.Vorla.desktop" \
    || fail "link handler missing"
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/app.vorla.Vorla.metainfo.xml" \
    || fail "the metainfo has no release entry for version $version"
  for png in "$root"/usr/share/icons/hicolor/*x*/apps/app.vorla.Vorla.png; do
    local folder
    folder="$(basename "$(dirname "$(dirname "$png")")")"
    [ "$(png_size "$png")" = "$folder" ] || fail "$png is $(png_size "$png"), not $folder"
  done
}

check_deb() {
  cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" \
    || { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
  local deb
  deb="$(ls "$work"/cpack/vorla_*.deb)"
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' > "$work/list"
  compare_files "$work/list"
  local depends
  depends="$(dpkg-deb --field "$deb" Depends)"
  for needed in libqt6quick6 libqt6core6 qml6-module-qtquick-controls qml6-module-qtquick-layouts fonts-inter \
      qt6-wayland; do
    grep -q "\b$needed\b" <<< "$depends" || fail "the package does not depend on $needed: $depends"
  done
  [ "$(dpkg-deb --field "$deb" Package)" = vorla ] || fail "package name"
  [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version"
}

case "$mode" in
  install) check_install ;;
  deb) check_deb ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
