#!/usr/bin/env bash
# tavo validate stopped by SIGINT or SIGTERM wherever it waits: for a writer
# of a FIFO, for more input from a pipe that stays open, amid endless input,
# and on a full output pipe. Each run ends soon after the signal with status
# 130 and the interrupted line. /dev/zero ends by itself, as a file that is
# not XML.
#   abbruch_test.sh TAVO PLUGIN
set -euo pipefail

tavo="$1"
plugin="$2"
arbeit="$(mktemp -d)"
helfer=()
aufraeumen() {
  for p in "${helfer[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$arbeit"
}
trap aufraeumen EXIT
cd "$arbeit"
fehler=0
scheitern() {
  echo "FAIL ($1): $2" >&2
  head -c 2000 fehler.txt >&2 || true
  fehler=1
}
fall='<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101"><Feld name="09">12345</Feld><Feld name="83">190.00</Feld></Steuerfall>'

# Runs tavo validate on $1 with output to $2, sends signal $3 after half a
# second and checks how it ended.
pruefe() {
  local name="$1" eingabe="$2" ausgabe="$3" signal="$4"
  "$tavo" --plugin "$plugin" validate --show-passed "$eingabe" > "$ausgabe" 2> fehler.txt &
  local pid=$!
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { scheitern "$name" "ended before the signal"; return; }
  local start
  start=$(date +%s%N)
  kill -"$signal" "$pid"
  local status=0
  # A few seconds at most: the machine is shared.
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    scheitern "$name" "still running 5 s after SIG$signal"
    return
  fi
  wait "$pid" || status=$?
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "ERGEBNIS $name SIG$signal status=$status ms=$ms"
  [ "$status" -eq 130 ] || scheitern "$name" "status $status, expected 130"
  grep -qE '^tavo: interrupted after [0-9]+ cases?$' fehler.txt ||
    scheitern "$name" "no interrupted line"
}

# A FIFO that no writer opens.
mkfifo leer.fifo
pruefe fifo_ohne_schreiber leer.fifo /dev/null INT

# A pipe whose writer holds it open and writes nothing more.
mkfifo offen.fifo
( printf '<Steuerfaelle>\n%s\n' "$fall"; exec sleep 60 ) > offen.fifo &
helfer+=($!)
pruefe offene_pipe offen.fifo /dev/null TERM

# Endless cases.
mkfifo endlos.fifo
( echo '<Steuerfaelle>'; exec yes "$fall" ) > endlos.fifo 2>/dev/null &
helfer+=($!)
pruefe endlose_eingabe endlos.fifo /dev/null INT

# Output to a pipe that nobody reads.
mkfifo endlos2.fifo voll.fifo
( echo '<Steuerfaelle>'; exec yes "$fall" ) > endlos2.fifo 2>/dev/null &
helfer+=($!)
exec 4<>voll.fifo
pruefe volle_ausgabe endlos2.fifo voll.fifo TERM
exec 4>&-

# /dev/zero: not XML, at once.
status=0
timeout -k 2 5 "$tavo" --plugin "$plugin" validate /dev/zero > /dev/null 2> fehler.txt || status=$?
[ "$status" -eq 2 ] || scheitern dev_zero "status $status, expected 2"
grep -q 'not in an ASCII-compatible encoding' fehler.txt || scheitern dev_zero "no message"

[ "$fehler" -eq 0 ] && echo PASS
exit "$fehler"
