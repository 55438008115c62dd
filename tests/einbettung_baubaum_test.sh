#!/usr/bin/env bash
# The build tree is a CMake package of its own: the embedding examples
# configure and build against it (-DCMAKE_PREFIX_PATH=BUILD) and run with the
# build tree's plug-in, found without TAVO_PLUGIN.
#   einbettung_baubaum_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
quelle="$1"
bau="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for projekt in c host kennzahl; do
  if ! cmake -S "$quelle/examples/embedding/$projekt" -B "$tmp/$projekt" \
    -DCMAKE_PREFIX_PATH="$bau" -DCMAKE_BUILD_TYPE=Release >"$tmp/$projekt.log" 2>&1 ||
    ! cmake --build "$tmp/$projekt" >>"$tmp/$projekt.log" 2>&1; then
    cat "$tmp/$projekt.log" >&2
    echo "examples/embedding/$projekt does not build against $bau" >&2
    exit 1
  fi
done
ausgabe="$(env -u TAVO_PLUGIN "$tmp/c/tavo_c_beispiel" "$quelle/examples/ustva_monat_2011.xml")"
grep -qF "ustva_monat_2011.xml, case 1: passed" <<<"$ausgabe" || {
  echo "tavo_c_beispiel printed: $ausgabe" >&2
  exit 1
}
env -u TAVO_PLUGIN "$tmp/host/eigener_host" >/dev/null
"$tmp/kennzahl/kennzahl_pruefen" >/dev/null
echo "the embedding examples build and run against the build tree"
