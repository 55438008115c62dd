#!/usr/bin/env bash
# The tree's C and C++ sources follow .clang-format; the check itself fails on
# a file that does not.
set -euo pipefail
quelle="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf 'int  haupt( ) {return 0;}\n' > "$tmp/unformatiert.cpp"
if "$quelle/scripts/check-format" "$tmp/unformatiert.cpp" 2>/dev/null; then
  echo "check-format passed a misformatted file" >&2
  exit 1
fi
printf 'int haupt() { return 0; }\n' > "$tmp/formatiert.cpp"
"$quelle/scripts/check-format" "$tmp/formatiert.cpp"
"$quelle/scripts/check-format"
