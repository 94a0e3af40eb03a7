#!/usr/bin/env bash
# Drives zil's bash completion as bash would (COMP_WORDS, COMP_CWORD, then the
# function) in a folder of sample files, and checks what it offers.
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir frames
touch hero.zil HERO.ZIL walk.BMP walk.png sheet.json colours.pal gimp.gpl table.act out.gif notes.txt
# shellcheck source=/dev/null
source "$script" || exit 1

failures=0
# expect "WORDS" "OFFERED": completes the last word of WORDS (its cursor is at the end).
expect() {
  local -a words
  read -ra words <<<"$1"
  [[ $1 == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _zil
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  got=${got% }
  if [[ $got != "$2" ]]; then
    echo "FAIL: '$1' offered '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}

expect "zil " "--force --help --version add copy export flip gif help info new offsets palette remap replace sheet trim"
expect "zil --force " "add copy export flip gif info new offsets palette remap replace sheet trim"
expect "zil --force add --" "--help --transparent"
expect "zil pa" "palette"
expect "zil info " "HERO.ZIL frames hero.zil"
expect "zil add " "HERO.ZIL frames hero.zil"
expect "zil add hero.zil " "frames sheet.json walk.BMP walk.png"
expect "zil add --transparent " ""
expect "zil add --transparent 0 hero.zil walk.png " "frames sheet.json walk.BMP walk.png"
expect "zil add -" "--help --transparent"
expect "zil add hero.zil -" ""
expect "zil export -" "--help --png"
expect "zil palette hero.zil " "colours.pal frames gimp.gpl table.act walk.BMP walk.png"
expect "zil palette --export hero.zil " "colours.pal frames gimp.gpl table.act"
expect "zil remap hero.zil " "colours.pal frames gimp.gpl table.act walk.BMP walk.png"
expect "zil copy hero.zil " "HERO.ZIL frames hero.zil"
expect "zil export --png hero.zil " "frames"
expect "zil offsets hero.zil --" "--anchor --export --import --range --set --shift"
expect "zil offsets hero.zil --export " "frames notes.txt"
expect "zil offsets hero.zil --import " "frames notes.txt"
expect "zil offsets hero.zil --import notes.txt " ""
expect "zil offsets hero.zil --anchor " "bottom centre"
expect "zil offsets hero.zil --shift 3 " ""
expect "zil offsets hero.zil --shift 3 -2 --" "--anchor --export --import --range --set --shift"
expect "zil offsets -" "--help"
expect "zil sheet hero.zil " "frames walk.png"
expect "zil sheet hero.zil out.png --" "--columns --fps --hash --range"
expect "zil sheet hero.zil out.png --fps 12 --" "--columns --fps --hash --range"
expect "zil gif hero.zil " "frames out.gif"
expect "zil gif hero.zil out.gif --range 0-7 --" "--fps --range"
expect "zil gif -" "--fps --help --range"
expect "zil help -" ""
expect "zil help " "add copy export flip gif info new offsets palette remap replace sheet trim"
expect "zil trim hero.zil " ""
expect "zil replace -" "--help --transparent"
expect "zil replace hero.zil " ""
expect "zil replace --transparent 0 hero.zil 3 " "frames sheet.json walk.BMP walk.png"
expect "zil replace hero.zil 3 walk.png " "frames sheet.json walk.BMP walk.png"
expect "zil flip hero.zil --" "--horizontal --range --vertical"
expect "zil flip hero.zil --range 0-7 --" "--horizontal --range --vertical"
expect "zil unknown " ""

((failures == 0)) && echo "all completions as expected"
exit $((failures > 0))
