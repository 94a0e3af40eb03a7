#!/usr/bin/env bash
# validate.sh TOOL ARGUMENTS...: runs a validator, failing on a non-zero exit or on
# anything it writes to stderr (groff reports warnings only there and still exits 0).
# Exits 77, which ctest counts as skipped, when the tool is not installed.
set -uo pipefail
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "$tool is not installed: skipped"
  exit 77
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$@" 2>"$errors"
status=$?
cat "$errors" >&2
if ((status != 0)) || [[ -s $errors ]]; then
  echo "$tool found problems (exit status $status)"
  exit 1
fi
