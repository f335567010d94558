#!/usr/bin/env bash
# Runs scripts/package into a temporary folder and checks what it made: the Debian package's
# fields and files, a stripped gulpo, the launcher entry and metainfo by desktop-file-validate
# and appstreamcli, the man page by groff (every option of --help in it); then unpacks the
# Debian package (dpkg-deb -x) and the .tar.gz into fresh folders and plays a level from each,
# started from a folder without assets.
# Usage: package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION APP_ID
set -euo pipefail
source="$1" build="$2" version="$3" id="$4"
temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

expect() {  # expect TEXT IN WHAT
  [[ "$2" == *"$1"* ]] || fail "expected \"$1\" in $3: $2"
}

# Runs a validator, shows what it said, and fails the check when it does.
validate() {
  local said
  if said="$("$@" 2>&1)"; then
    echo "$* says: ${said:-nothing}"
  else
    fail "$* says: $said"
  fi
}

if ! GULPO_PACKAGE_BUILD_DIR="$build" "$source/scripts/package" --out "$temp/out" \
       >"$temp/package.log" 2>&1; then
  cat "$temp/package.log" >&2
  echo "FAILED: scripts/package" >&2
  exit 1
fi
deb="$temp/out/gulpo_${version}_$(dpkg --print-architecture).deb"
tarball="$(echo "$temp"/out/gulpo-"$version"-linux-*.tar.gz)"
for package in "$deb" "$tarball"; do
  [ -f "$package" ] || { echo "FAILED: scripts/package made no $package" >&2; exit 1; }
done

[ "$(dpkg-deb --field "$deb" Package)" = gulpo ] || fail "the package is not named gulpo"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package is not version $version"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libc6 libstdc++6 libglfw3 libopenal1 libsqlite3-0; do
  expect "$library" "$depends" "the package's dependencies"
done

# The Debian package holds exactly the game's files, under /usr.
dpkg-deb -x "$deb" "$temp/deb"
tree="$temp/deb/usr"
shipped="$(cd "$tree" && find . -type f | sort)"
expected=(./bin/gulpo ./share/gulpo/startup.bake ./share/gulpo/assets/GameSettings.json
          ./share/gulpo/assets/levels/level01.json ./share/gulpo/fonts/DejaVuSans.ttf
          ./share/gulpo/fonts/DejaVuSans-Bold.ttf "./share/applications/$id.desktop"
          "./share/metainfo/$id.metainfo.xml" "./share/icons/hicolor/scalable/apps/$id.svg"
          ./share/man/man6/gulpo.6.gz ./share/doc/gulpo/copyright)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$shipped" || fail "not in the package: $file"
done
shipping='^\./(bin/gulpo|share/(gulpo|applications|metainfo|icons/hicolor|man/man6|doc/gulpo)/)'
unexpected="$(grep -vE "$shipping" <<<"$shipped" || true)"
[ -z "$unexpected" ] || fail "the package ships more than the game: $unexpected"
if readelf -S "$tree/bin/gulpo" | grep -qE '\.symtab|\.debug_'; then
  fail "bin/gulpo is not stripped"
fi
echo "gulpo: $(stat -c %s "$tree/bin/gulpo") bytes;" \
     "the packages: $(stat -c %s "$deb") and $(stat -c %s "$tarball") bytes"

# The launcher entry and the metainfo, as a desktop and a software centre read them.
desktop="$tree/share/applications/$id.desktop"
validate desktop-file-validate "$desktop"
metainfo="$tree/share/metainfo/$id.metainfo.xml"
validate appstreamcli validate --no-net --pedantic "$metainfo"
grep -qx "Exec=gulpo" "$desktop" ||
  fail "the launcher does not start gulpo: $(grep ^Exec "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "the launcher's icon is not $id"
newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)"
[ "$newest" = "<release version=\"$version\"" ] ||
  fail "the metainfo's newest release is $newest, not $version (CHANGELOG.md needs its heading)"

# The man page: roff without a warning, and every option that gulpo --help lists.
zcat "$tree/share/man/man6/gulpo.6.gz" >"$temp/gulpo.6"
validate groff -man -ww -z "$temp/gulpo.6"
page="$(groff -man -Tutf8 -P -cbou "$temp/gulpo.6" 2>/dev/null)"
expect "Gulpo $version" "$page" "the man page's footer"
options="$("$tree/bin/gulpo" --help | grep -oE '(^|[[:space:]])--[a-z-]+' | sort -u)"
[ -n "$options" ] || fail "gulpo --help lists no option"
for option in $options; do
  grep -qE "^ +$option( |,|$)" <<<"$page" || fail "the man page has no entry for $option"
done

# Plays a level with the gulpo of an unpacked tree, from a folder without assets, with a fresh
# data folder: it must find its assets and fonts from its own file.
play_from() {  # play_from TREE WHAT
  local out err
  mkdir -p "$temp/elsewhere"
  if ! out="$(cd "$temp/elsewhere" && "$1/bin/gulpo" --headless --levels 1 --verbose \
                --data-dir "$(mktemp -d "$temp/data.XXXX")" 2>"$temp/err")"; then
    fail "$2's gulpo exited with an error: $(cat "$temp/err")"
  fi
  err="$(cat "$temp/err")"
  expect "level 1: healthy 5/5 junk 0/3" "$out" "$2's level"
  expect "[info] font: $1/share/gulpo/fonts/DejaVuSans-Bold.ttf" "$err" "the fonts $2's gulpo read"
  echo "$2: $out"
}
play_from "$tree" "the Debian package"
mkdir "$temp/tar"
tar -xzf "$tarball" -C "$temp/tar"
play_from "$(echo "$temp"/tar/gulpo-"$version"-linux-*)" "the .tar.gz"

[ "$failures" -eq 0 ] && echo "package: all checks passed"
