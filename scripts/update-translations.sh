#!/usr/bin/env bash
# Keeps the translations (translations/ziledit_ko.ts, translations/ziledit_en.ts) in step
# with the texts of the windows (src/ui).
#
#   scripts/update-translations.sh [LUPDATE]           rewrites the files: texts new in the
#                                                      code come in unfinished, gone ones leave,
#                                                      moved ones keep their translation
#   scripts/update-translations.sh --check [LUPDATE]   changes nothing; fails when a text of
#                                                      the code is missing from a file, a file
#                                                      holds one the code no longer has, or an
#                                                      entry is unfinished
#
# LUPDATE defaults to Qt 6's lupdate. --check exits with 77 (a skipped test) without it.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
lupdate=${1:-/usr/lib/qt6/bin/lupdate}
# Each file with the language it translates into.
translations=(translations/ziledit_ko.ts:ko_KR translations/ziledit_en.ts:en)
# No line numbers in the files: moving code about changes nothing in them.
# -I src: the headers tell which namespace a class is in, and so its context.
options=(-silent -no-obsolete -locations none -extensions cpp,h -I src -source-language ko_KR)

if [ ! -x "$lupdate" ]; then
  echo "lupdate not found at $lupdate" >&2
  $check && exit 77
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

update() {  # FILE LANGUAGE
  # A text moved to another class comes in under a new context; it keeps the translation
  # it had (refill-translations.py), and lupdate writes the file once more in its own form.
  local ts=$1 language=$2 before="$work/before.ts"
  cp "$ts" "$before"
  "$lupdate" "${options[@]}" -target-language "$language" src/ui -ts "$ts"
  python3 scripts/refill-translations.py "$before" "$ts"
  "$lupdate" "${options[@]}" -target-language "$language" src/ui -ts "$ts"
}

check() {  # FILE LANGUAGE
  local ts=$1 language=$2 fresh
  fresh="$work/$(basename "$ts")"
  cp "$ts" "$fresh"
  "$lupdate" "${options[@]}" -target-language "$language" src/ui -ts "$fresh"
  local unfinished
  unfinished=$(grep -c 'type="unfinished"' "$fresh" || true)
  if [ "$unfinished" -ne 0 ] || [ "$(grep -c '<message' "$ts" || true)" -ne "$(grep -c '<message' "$fresh" || true)" ]; then
    echo "$ts does not match the texts of src/ui ($unfinished without a translation)." >&2
    echo "Run scripts/update-translations.sh, then translate the new entries. What changes:" >&2
    diff -u "$ts" "$fresh" >&2 || true
    return 1
  fi
  echo "$ts matches the texts of src/ui."
}

status=0
for entry in "${translations[@]}"; do
  if $check; then
    check "${entry%%:*}" "${entry##*:}" || status=1
  else
    update "${entry%%:*}" "${entry##*:}"
  fi
done
exit $status
