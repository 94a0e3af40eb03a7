#!/usr/bin/env bash
# Keeps translations/ziledit_en.ts in step with the texts of the windows (src/ui).
#
#   scripts/update-translations.sh [LUPDATE]           rewrites the file: texts new in the
#                                                      code come in unfinished, gone ones leave,
#                                                      moved ones keep their translation
#   scripts/update-translations.sh --check [LUPDATE]   changes nothing; fails when a text of
#                                                      the code is missing from the file or the
#                                                      file holds one the code no longer has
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
ts=translations/ziledit_en.ts
# No line numbers in the file: moving code about changes nothing in it.
# -I src: the headers tell which namespace a class is in, and so its context.
options=(-silent -no-obsolete -locations none -extensions cpp,h -I src -source-language ko_KR -target-language en)

if [ ! -x "$lupdate" ]; then
  echo "lupdate not found at $lupdate" >&2
  $check && exit 77
  exit 1
fi

if ! $check; then
  # A text moved to another class comes in under a new context; it keeps the translation
  # it had (refill-translations.py), and lupdate writes the file once more in its own form.
  before=$(mktemp)
  trap 'rm -f "$before"' EXIT
  cp "$ts" "$before"
  "$lupdate" "${options[@]}" src/ui -ts "$ts"
  python3 scripts/refill-translations.py "$before" "$ts"
  "$lupdate" "${options[@]}" src/ui -ts "$ts"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/ziledit_en.ts"
"$lupdate" "${options[@]}" src/ui -ts "$work/ziledit_en.ts"
count_messages() { grep -c '<message>' "$1" || true; }
unfinished=$(grep -c 'type="unfinished"' "$work/ziledit_en.ts" || true)
if [ "$unfinished" -ne 0 ] || [ "$(count_messages "$ts")" -ne "$(count_messages "$work/ziledit_en.ts")" ]; then
  echo "$ts does not match the texts of src/ui ($unfinished without a translation)." >&2
  echo "Run scripts/update-translations.sh, then translate the new entries. What changes:" >&2
  diff -u "$ts" "$work/ziledit_en.ts" >&2 || true
  exit 1
fi
echo "$ts matches the texts of src/ui."
