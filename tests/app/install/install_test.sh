#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree and plays a level from
# it, started from a folder without assets: gulpo must find its assets and fonts from its own
# file; --assets must still win. The build's own gulpo must find its assets the same way.
# Usage: install_test.sh CMAKE BUILD_DIR BUILD_GULPO
set -euo pipefail
cmake="$1" build="$2" built="$3"
temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs gulpo headless for one level from $temp; sets $out (standard output) and $err.
play() {
  local data
  data="$(mktemp -d "$temp/data.XXXX")"
  if ! out="$(cd "$temp" && "$@" --headless --levels 1 --verbose --data-dir "$data" \
                2>"$temp/err")"; then
    fail "$* exited with $?: $(cat "$temp/err")"
  fi
  err="$(cat "$temp/err")"
}

expect() {  # expect TEXT IN WHAT
  [[ "$2" == *"$1"* ]] || fail "expected \"$1\" in $3: $2"
}

"$cmake" --install "$build" --prefix "$temp/prefix" >/dev/null
for file in bin/gulpo share/gulpo/assets/GameSettings.json share/gulpo/assets/levels/level01.json \
            share/gulpo/fonts/DejaVuSans.ttf share/gulpo/fonts/DejaVuSans-Bold.ttf; do
  [ -f "$temp/prefix/$file" ] || fail "not installed: $file"
done
mv "$temp/prefix" "$temp/moved"

play "$temp/moved/bin/gulpo"
expect "level 1: healthy 5/5 junk 0/3" "$out" "the moved gulpo's level"
expect "[info] font: $temp/moved/share/gulpo/fonts/DejaVuSans-Bold.ttf" "$err" "the fonts it read"

cp -r "$temp/moved/share/gulpo/assets" "$temp/custom"
cat >"$temp/custom/levels/level01.json" <<'LEVEL'
{"class": "Level", "foodSpawnSettings": [{"delay": 1.0, "foodIndex": 0}, {"delay": 2.0, "foodIndex": 1}]}
LEVEL
play "$temp/moved/bin/gulpo" --assets "$temp/custom"
expect "level 1: healthy 2/2 junk 0/0" "$out" "the level of --assets"

play "$built"
expect "level 1: healthy 5/5 junk 0/3" "$out" "the build's gulpo from another folder"

[ "$failures" -eq 0 ] && echo "install: all checks passed"
