#!/usr/bin/env bash
# tavo validate against one kind of hostile input, named by the first
# argument (u_...: the same kinds of fault in a transfer file):
#   feindliche_eingaben_test.sh FALL TAVO PLUGIN
# The hostile file is given first, a good file after it. Expected: status 2, a
# message on standard error that names the hostile file and says what is
# wrong, the good file's result still on standard output, where the hostile
# file holds good cases they are reported too, no crash, and time and peak
# memory within bounds. Big inputs are generated here, in a temporary folder.
# Prints one line "ERGEBNIS fall status seconds peak-RSS-KB" for the record.
# MAX_RSS_MB (default 200, 1024 under a sanitizer, whose bookkeeping holds
# freed memory) and MAX_SEKUNDEN (default 120) set the bounds.
set -euo pipefail

fall="$1"
tavo="$2"
plugin="$3"
standard_rss_mb=200
if [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ]; then standard_rss_mb=1024; fi
max_rss_kb=$(( ${MAX_RSS_MB:-$standard_rss_mb} * 1024 ))
max_sekunden="${MAX_SEKUNDEN:-120}"

arbeit="$(mktemp -d)"
trap 'chmod -R u+rwx "$arbeit" 2>/dev/null; rm -rf "$arbeit"' EXIT
cd "$arbeit"

scheitern() {
  echo "FAIL ($fall): $*" >&2
  echo "--- stdout" >&2; cat aus.txt >&2 || true
  echo "--- stderr" >&2; head -c 4000 fehler.txt >&2 || true
  exit 1
}

kopf='<?xml version="1.0" encoding="UTF-8"?>'
fall_gut='<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101"><Feld name="09">12345</Feld><Feld name="35">1000</Feld><Feld name="36">190.00</Feld><Feld name="83">190.00</Feld></Steuerfall>'
fall_offen='<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">'
printf '%s\n<Steuerfaelle>%s</Steuerfaelle>\n' "$kopf" "$fall_gut" > gut.xml

# The same faults in the transfer format: returns in data blocks of an
# envelope.
u_kz='<Kz09>12345</Kz09><Kz35>1000</Kz35><Kz36>190.00</Kz36><Kz83>190.00</Kz83>'
u_anm='<Anmeldungssteuern art="UStVA" version="201101"><Erstellungsdatum>20110410</Erstellungsdatum>'
u_auf='<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>03</Zeitraum><Steuernummer>2801012345678</Steuernummer>'
u_zu='</Umsatzsteuervoranmeldung></Steuerfall>'
u_gut="<Block><Daten>$u_anm$u_auf$u_kz$u_zu</Anmeldungssteuern></Daten></Block>"
# A return whose return element holds what follows (up to u_ende).
u_offen="<Block><Daten>$u_anm$u_auf"
u_ende="$u_zu</Anmeldungssteuern></Daten></Block>"

boese="boese.xml"  # the hostile path given to tavo
meldung=""         # an extended regular expression the message must match
gute_faelle=0      # good cases inside the hostile file that must be reported
fehler_faelle=0    # cases 1 to n of the hostile file must each have an error line
optionen=()        # further options of validate

case "$fall" in
  leer)
    : > "$boese"
    meldung='the file is empty' ;;
  verzeichnis)
    boese="ordner.xml"; mkdir "$boese"
    meldung="folder holds no" ;;
  unlesbar)
    if [ "$(id -u)" -eq 0 ]; then
      # Root reads every file whatever its mode: take a path below a file.
      printf '%s' "$fall_gut" > datei.xml
      boese="datei.xml/fall.xml"
      meldung='cannot (open|read)'
    else
      printf '%s' "$fall_gut" > "$boese"; chmod 000 "$boese"
      meldung='cannot (open|read).*(ermission|denied)'
    fi ;;
  binaer)
    # A program file: binary garbage that stays the same from run to run.
    cp "$tavo" "$boese"
    meldung='encoding|not well-formed|not proper' ;;
  abgeschnitten)
    printf '%s\n<Steuerfaelle>\n%s\n%s<Feld name="35">10' "$kopf" "$fall_gut" "$fall_offen" > "$boese"
    meldung='not well-formed|ends|truncat|end of' ; gute_faelle=1 ;;
  falsche_wurzel)
    printf '%s\n<Steuerfaelle2>%s</Steuerfaelle2>\n' "$kopf" "$fall_gut" > "$boese"
    meldung='root element' ;;
  attribute)
    {
      printf '%s\n<Steuerfaelle>\n' "$kopf"
      echo '<Steuerfall zeitraum="201103" finanzamt="2801"/>'
      echo '<Steuerfall unterfallart="58" finanzamt="2801"/>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103"/>'
      echo '<Steuerfall unterfallart="5x" zeitraum="201103" finanzamt="2801"/>'
      echo '<Steuerfall unterfallart="58" zeitraum="20113" finanzamt="2801"/>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="28 01"/>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" svz="ja"/>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld>1</Feld></Steuerfall>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld name="35" nr1="x">1</Feld></Steuerfall>'
      echo '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld name="35" index="99999999999999999999">1</Feld></Steuerfall>'
      echo "$fall_gut"
      echo '</Steuerfaelle>'
    } > "$boese"
    meldung='case 1:.*unterfallart' ; gute_faelle=1 ; fehler_faelle=10 ;;
  grosser_wert)
    { printf '%s\n<Steuerfaelle>%s%s<Feld name="35">' "$kopf" "$fall_gut" "$fall_offen"
      head -c 100000000 /dev/zero | tr '\0' '7'
      printf '</Feld></Steuerfall></Steuerfaelle>\n'; } > "$boese"
    meldung='longer than|too long|bytes' ; gute_faelle=1 ;;
  million_felder)
    { printf '%s\n<Steuerfaelle>%s\n' "$kopf" "$fall_offen"
      awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "<Feld name=\"F%d\">1</Feld>\n", i }'
      printf '</Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_gut"; } > "$boese"
    meldung='case 1:.*fields' ; gute_faelle=1 ; fehler_faelle=1 ;;
  tiefe_schachtelung)
    { printf '%s\n<Steuerfaelle>%s%s<Feld name="35">' "$kopf" "$fall_gut" "$fall_offen"
      awk 'BEGIN { for (i = 0; i < 100000; i++) printf "<a>"; for (i = 0; i < 100000; i++) printf "</a>" }'
      printf '</Feld></Steuerfall></Steuerfaelle>\n'; } > "$boese"
    meldung='depth|deep|nest|inside a Feld' ;;
  ungueltiges_utf8)
    printf '%s\n<Steuerfaelle>%s<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld name="35">\xff\xfe\xc3(</Feld></Steuerfall></Steuerfaelle>\n' "$kopf" "$fall_gut" > "$boese"
    meldung='UTF-8|encoding' ;;
  unbekannte_kodierung)
    printf '<?xml version="1.0" encoding="X-KLINGONISCH-9"?>\n<Steuerfaelle>%s</Steuerfaelle>\n' "$fall_gut" > "$boese"
    meldung='X-KLINGONISCH-9|encoding' ;;
  milliarde_lacher)
    {
      echo '<?xml version="1.0"?>'
      echo '<!DOCTYPE Steuerfaelle ['
      echo '<!ENTITY l0 "ha">'
      for i in 1 2 3 4 5 6 7 8 9; do
        printf '<!ENTITY l%d "' "$i"
        for k in 1 2 3 4 5 6 7 8 9 10; do printf '&l%d;' $((i - 1)); done
        echo '">'
      done
      echo ']>'
      echo '<Steuerfaelle><Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld name="35">&l9;</Feld></Steuerfall></Steuerfaelle>'
    } > "$boese"
    meldung='DOCTYPE|document type|declaration' ;;
  attribute_million)
    # One start tag with a million attributes: refused before the parser
    # sees it, its case only.
    { printf '%s\n<Steuerfaelle>%s\n%s\n<Feld name="35"' "$kopf" "$fall_gut" "$fall_offen"
      awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf " a%d=\"1\"", i }'
      printf '/></Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_gut"; } > "$boese"
    meldung='boese.xml:4: case 2: the start tag "Feld" on line 4 has more than 32 attributes'
    gute_faelle=2 ; max_sekunden=20 ;;
  grosser_attributwert)
    { printf '%s\n<Steuerfaelle>%s\n%s<Feld name="' "$kopf" "$fall_gut" "$fall_offen"
      head -c 11000000 /dev/zero | tr '\0' 'n'
      printf '">1</Feld></Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_gut"; } > "$boese"
    meldung='case 2: an attribute value on line 3 is longer than 10000000 bytes' ; gute_faelle=2 ;;
  leerraum_zwischen_faellen)
    # Blanks between cases are no text to hold; the broken case after them
    # costs only itself.
    { printf '%s\n<Steuerfaelle>%s\n' "$kopf" "$fall_gut"
      head -c 12000000 /dev/zero | tr '\0' ' '
      printf '\n%s<Feld name="35">A & B</Feld></Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_offen" "$fall_gut"
    } > "$boese"
    meldung='boese.xml:4: case 2: a bare "&" on line 4' ; gute_faelle=2 ;;
  utf16_bom)
    printf '\xff\xfe<?xml version="1.0"?><Steuerfaelle>%s</Steuerfaelle>\n' "$fall_gut" > "$boese"
    meldung='UTF-16 byte-order mark' ;;
  doppelte_bom)
    printf '\xef\xbb\xbf\xef\xbb\xbf<Steuerfaelle>%s</Steuerfaelle>\n' "$fall_gut" > "$boese"
    meldung='two byte-order marks' ;;
  windows1252_undefiniert)
    printf '<?xml version="1.0" encoding="windows-1252"?>\n<Steuerfaelle>\n%s<Feld name="BERATER_ORT">a\x81b</Feld></Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_offen" "$fall_gut" > "$boese"
    meldung='boese.xml:3: case 1: the byte 0x81 on line 3 has no character in "windows-1252"'
    gute_faelle=1 ;;
  cr_zeilen)
    printf '<Steuerfaelle>\r%s\r%s\r<Feld name="35">1</Feld>\r<Feld name="35">2</Feld>\r</Steuerfall>\r</Steuerfaelle>\r' "$fall_gut" "$fall_offen" > "$boese"
    meldung='boese.xml:5: case 2: the field "35" .* appears twice' ; gute_faelle=1 ;;
  grosse_faelle)
    # Cases of 9 MB each, with their fields in the output, on every thread:
    # memory stays bounded by the bytes in flight.
    {
      printf '%s\n<Steuerfaelle>\n' "$kopf"
      awk -v faelle=24 'BEGIN {
        wert = sprintf("%1000s", ""); gsub(/ /, "x", wert)
        for (f = 0; f < faelle; f++) {
          print "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">"
          for (i = 0; i < 9000; i++) printf "<Feld name=\"f%d\">%s</Feld>\n", i, wert
          print "</Steuerfall>"
        }
      }'
      printf '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" x="1"/>\n</Steuerfaelle>\n'
    } > "$boese"
    meldung='case 25: unknown attribute' ; optionen=(--show-fields --jobs 16)
    # A sanitizer's own bookkeeping holds freed memory: there the general
    # bound applies.
    if [ -z "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ]; then max_rss_kb=$(( 200 * 1024 )); fi ;;
  tiefe_ausserhalb)
    # Elements left open between cases: the first one ends the file, its
    # content is not held.
    { printf '%s\n<Steuerfaelle>%s\n' "$kopf" "$fall_gut"
      head -c 5000000 /dev/zero | sed 's/\x0/<a>/g'; } > "$boese"
    meldung='boese.xml:3: unknown element "a" in Steuerfaelle' ; gute_faelle=1 ; max_sekunden=20 ;;
  tiefe_im_fall)
    { printf '%s\n<Steuerfaelle>%s\n%s' "$kopf" "$fall_gut" "$fall_offen"
      head -c 5000000 /dev/zero | sed 's/\x0/<a>/g'
      printf '</Steuerfall>\n%s\n</Steuerfaelle>\n' "$fall_gut"; } > "$boese"
    meldung='case 2: the elements on line 3 are nested more than 256 levels deep' ; gute_faelle=2
    max_sekunden=20 ;;
  offener_kommentar)
    { printf '%s\n<Steuerfaelle>%s\n<!--' "$kopf" "$fall_gut"
      head -c 200000000 /dev/zero | tr '\0' 'k'; } > "$boese"
    meldung='boese.xml:3: the comment that begins on line 3 is longer than 67108864 bytes'
    gute_faelle=1 ; max_sekunden=20 ;;
  langer_kommentar)
    # A comment beyond the XML parser's own limit, closed: not held, and the
    # cases after it are read.
    { printf '%s\n<Steuerfaelle>%s\n<!--' "$kopf" "$fall_gut"
      head -c 20000000 /dev/zero | tr '\0' 'k'
      printf -- '-->\n%s\n%s<Feld name="35">A & B</Feld></Steuerfall>\n</Steuerfaelle>\n' \
        "$fall_gut" "$fall_offen"; } > "$boese"
    meldung='boese.xml:5: case 3: a bare "&" on line 5' ; gute_faelle=2 ; max_sekunden=20 ;;
  lange_pi)
    { printf '%s\n<Steuerfaelle>%s\n<?pi ' "$kopf" "$fall_gut"
      head -c 200000000 /dev/zero | tr '\0' 'p'
      printf '?>\n%s\n</Steuerfaelle>\n' "$fall_gut"; } > "$boese"
    meldung='the processing instruction that begins on line 3 is longer than 67108864 bytes'
    gute_faelle=1 ; max_sekunden=20 ;;
  nul_zwischen_faellen)
    { printf '%s\n<Steuerfaelle>%s\n' "$kopf" "$fall_gut"
      head -c 100000000 /dev/zero; } > "$boese"
    meldung='boese.xml:3: the byte 0x00 on line 3 is not XML text' ; gute_faelle=1 ; max_sekunden=20 ;;
  externe_entitaet)
    echo 'GEHEIM-4711' > geheim.txt
    printf '<?xml version="1.0"?>\n<!DOCTYPE Steuerfaelle [<!ENTITY e SYSTEM "file://%s/geheim.txt">]>\n<Steuerfaelle><Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"><Feld name="BERATER_ORT">&e;</Feld></Steuerfall></Steuerfaelle>\n' "$arbeit" > "$boese"
    meldung='DOCTYPE|document type|declaration' ;;
  u_abgeschnitten)
    printf '%s\n<Umschlag>\n%s\n%s<Kz35>10' "$kopf" "$u_gut" "$u_offen" > "$boese"
    meldung='case 2: the file ends' ; gute_faelle=1 ;;
  u_ohne_anmeldung)
    printf '%s\n<Umschlag><Kopf>x</Kopf><Steuerfall/></Umschlag>\n' "$kopf" > "$boese"
    meldung='neither a case file .* nor a transfer file' ;;
  u_rueckgaben)
    {
      printf '%s\n<Umschlag>\n' "$kopf"
      echo "$u_offen<Kz8l>1</Kz8l>$u_ende"
      echo "<Block><Daten>$u_anm<Steuerfall><Umsatzsteuervoranmeldung><Zeitraum>03</Zeitraum><Steuernummer>2801012345678</Steuernummer>$u_ende"
      echo "<Block><Daten>$u_anm<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>03</Zeitraum><Steuernummer>28 01</Steuernummer>$u_ende"
      echo "<Block><Daten>$u_anm<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>45</Zeitraum><Steuernummer>2801012345678</Steuernummer>$u_ende"
      echo "$u_offen<Kz35>1</Kz35><Kz35>2</Kz35>$u_ende"
      echo "$u_offen<Kz35 nr1=\"x\">1</Kz35>$u_ende"
      echo "$u_offen<Kz35><Kz36>1</Kz36></Kz35>$u_ende"
      echo "<Block><Daten><Anmeldungssteuern vresion=\"201101\">$u_auf$u_kz$u_ende"
      echo "<Block><Daten>$u_anm<Steuerfall/></Anmeldungssteuern></Daten></Block>"
      echo "<Block><Daten><Anmeldungssteuern/></Daten></Block>"
      echo "$u_gut"
      echo '</Umschlag>'
    } > "$boese"
    meldung='case 1: unknown element "Kz8l"' ; gute_faelle=1 ; fehler_faelle=10 ;;
  u_grosser_wert)
    { printf '%s\n<Umschlag>%s%s<Kz35>' "$kopf" "$u_gut" "$u_offen"
      head -c 100000000 /dev/zero | tr '\0' '7'
      printf '</Kz35>%s</Umschlag>\n' "$u_ende"; } > "$boese"
    meldung='the case on line 2 is larger than 67108864 bytes; the rest of the file is not read'
    gute_faelle=1 ;;
  u_million_felder)
    { printf '%s\n<Umschlag>%s\n' "$kopf" "$u_offen"
      awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "<Kz35>%d</Kz35>\n", i }'
      printf '%s\n%s\n</Umschlag>\n' "$u_ende" "$u_gut"; } > "$boese"
    meldung='case 1:.*fields' ; gute_faelle=1 ; fehler_faelle=1 ;;
  u_tiefe_schachtelung)
    { printf '%s\n<Umschlag>%s%s<Kz35>' "$kopf" "$u_gut" "$u_offen"
      awk 'BEGIN { for (i = 0; i < 100000; i++) printf "<a>"; for (i = 0; i < 100000; i++) printf "</a>" }'
      printf '</Kz35>%s</Umschlag>\n' "$u_ende"; } > "$boese"
    meldung='depth|deep|nest|inside' ; gute_faelle=1 ;;
  u_tiefe_huelle)
    # What wraps the returns is put before each piece again: bounded.
    { printf '%s\n' "$kopf"
      awk 'BEGIN { for (i = 0; i < 100000; i++) printf "<a>"; }'
      printf '%s' "$u_gut"
      awk 'BEGIN { for (i = 0; i < 100000; i++) printf "</a>" }'; } > "$boese"
    meldung='nested deeper than 256' ;;
  u_ungueltiges_utf8)
    printf '%s\n<Umschlag>%s%s<Kz35>\xff\xfe\xc3(</Kz35>%s</Umschlag>\n' "$kopf" "$u_gut" "$u_offen" "$u_ende" > "$boese"
    meldung='case 2: the byte 0xFF on line 2 is not valid UTF-8' ; gute_faelle=1 ;;
  u_milliarde_lacher)
    {
      echo '<?xml version="1.0"?>'
      echo '<!DOCTYPE Umschlag ['
      echo '<!ENTITY l0 "ha">'
      for i in 1 2 3 4 5 6 7 8 9; do
        printf '<!ENTITY l%d "' "$i"
        for k in 1 2 3 4 5 6 7 8 9 10; do printf '&l%d;' $((i - 1)); done
        echo '">'
      done
      echo ']>'
      echo "<Umschlag>$u_offen<Kz35>&l9;</Kz35>$u_ende</Umschlag>"
    } > "$boese"
    meldung='document type' ;;
  u_externe_entitaet)
    echo 'GEHEIM-4711' > geheim.txt
    printf '%s\n<Umschlag>%s%s<Kz35>&e;</Kz35>%s</Umschlag>\n' "$kopf" "$u_gut" "$u_offen" "$u_ende" > "$boese"
    meldung='case 2: the entity "&e;" on line 2 is not defined' ; gute_faelle=1 ;;
  u_attribute_million)
    { printf '%s\n<Umschlag>%s\n%s\n<Kz35' "$kopf" "$u_gut" "$u_offen"
      awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf " a%d=\"1\"", i }'
      printf '/>%s\n%s\n</Umschlag>\n' "$u_ende" "$u_gut"; } > "$boese"
    meldung='boese.xml:4: case 2: the start tag "Kz35" on line 4 has more than 32 attributes'
    gute_faelle=2 ; max_sekunden=20 ;;
  u_grosser_attributwert)
    { printf '%s\n<Umschlag>%s\n<Block><Daten><Anmeldungssteuern version="' "$kopf" "$u_gut"
      head -c 11000000 /dev/zero | tr '\0' 'n'
      printf '">%s%s%s\n%s\n</Umschlag>\n' "$u_auf" "$u_kz" "$u_ende" "$u_gut"; } > "$boese"
    meldung='case 2: an attribute value on line 3 is longer than 10000000 bytes' ; gute_faelle=2 ;;
  u_leerraum_zwischen_faellen)
    { printf '%s\n<Umschlag>%s\n' "$kopf" "$u_gut"
      head -c 12000000 /dev/zero | tr '\0' ' '
      printf '\n%s<Kz35>A & B</Kz35>%s\n%s\n</Umschlag>\n' "$u_offen" "$u_ende" "$u_gut"
    } > "$boese"
    meldung='boese.xml:4: case 2: a bare "&" on line 4' ; gute_faelle=2 ;;
  u_verschluesselt)
    { printf '%s\n<Umschlag><Kopf><Verschluesselung>PKCS#7</Verschluesselung></Kopf>\n<Block><Daten>\n' "$kopf"
      head -c 3000 "$tavo" | base64
      printf '</Daten></Block>\n%s\n</Umschlag>\n' "$u_gut"; } > "$boese"
    meldung='boese.xml:4: the data part is encrypted or compressed' ; gute_faelle=1 ;;
  *)
    echo "unknown case $fall" >&2; exit 2 ;;
esac

# A sanitizer makes every byte several times slower: the bound grows with it.
if [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ]; then
  max_sekunden=$(( max_sekunden * 4 ))
fi

messung=()
[ -x /usr/bin/time ] && messung=(/usr/bin/time -v -o zeit.txt)
start=$(date +%s.%N)
set +e
timeout -k 5 "$max_sekunden" "${messung[@]}" "$tavo" --plugin "$plugin" validate --format json \
  "${optionen[@]}" "$boese" gut.xml > aus.txt 2> fehler.txt
status=$?
set -e
ende=$(date +%s.%N)
sekunden=$(awk -v a="$start" -v b="$ende" 'BEGIN { printf "%.2f", b - a }')
rss_kb="?"
if [ -f zeit.txt ]; then
  rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' zeit.txt)
  # time -v writes its own line about the status into its file only.
fi
echo "ERGEBNIS $fall status=$status sekunden=$sekunden rss_kb=$rss_kb"

[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || scheitern "took longer than ${max_sekunden}s"
[ "$status" -eq 2 ] || scheitern "exit status $status, expected 2"
if grep -qE 'Sanitizer|runtime error|Segmentation|Aborted' fehler.txt; then
  scheitern "crash or sanitizer report"
fi
grep -qF "$boese" fehler.txt || scheitern "no message names $boese"
if grep -qv '^tavo: ' fehler.txt; then
  scheitern "a message on standard error without the prefix 'tavo: '"
fi
grep -qE "$meldung" fehler.txt || scheitern "the message does not match /$meldung/"
grep -q '"file":"gut.xml","case":1,.*"result":0' aus.txt || scheitern "the good file's result is missing"
grep -qF "\"file\":\"$boese\"" aus.txt || scheitern "no JSON line for $boese"
gefunden=$(grep -F "\"file\":\"$boese\"" aus.txt | grep -c '"result":0' || true)
[ "$gefunden" -ge "$gute_faelle" ] || scheitern "the good case(s) of $boese are missing"
for ((k = 1; k <= fehler_faelle; k++)); do
  grep -qF "\"file\":\"$boese\",\"case\":$k,\"line\":" aus.txt ||
    scheitern "no error line for case $k of $boese"
done
if grep -q 'GEHEIM-4711' aus.txt fehler.txt; then
  scheitern "the content of a local file reached the output"
fi
if [ "$rss_kb" != "?" ] && [ "$rss_kb" -gt "$max_rss_kb" ]; then
  scheitern "peak memory ${rss_kb} KB above ${max_rss_kb} KB"
fi
echo "PASS ($fall)"
