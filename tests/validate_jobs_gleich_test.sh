#!/usr/bin/env bash
# tavo validate gives the same bytes on standard output and standard error,
# and the same exit status, with --jobs 1, 2, 8 and 64, in text and JSON,
# over the bundled examples, files of many pieces with broken cases, faults
# outside cases and encodings, a transfer file of many pieces with broken
# returns, and small forms of the hostile-input shapes:
#   validate_jobs_gleich_test.sh TAVO PLUGIN EXAMPLES
set -euo pipefail

tavo="$1"
plugin="$2"
beispiele="$3"

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"

fall='<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">
  <Feld name="09">12345</Feld>
  <Feld name="35">1000</Feld>
  <Feld name="36">190.00</Feld>
  <Feld name="83">190,00</Feld>
</Steuerfall>'

# Many pieces: a few thousand cases with a broken one every so often.
/usr/bin/python3 - "$fall" <<'PY'
import sys
fall = sys.argv[1] + '\n'
kaputt = ['M\xfcller', 'A & B', '1<Feld name="x">2', '1</Feld></Feld><Feld name="y">2',
          '<Feld name="35">doppelt</Feld>']
def schreibe(name, text, kodierung='latin-1'):
    open(name, 'wb').write(text.encode(kodierung))
teile = ['<?xml version="1.0" encoding="UTF-8"?>\n<!-- viele -->\n<Steuerfaelle>\n']
for i in range(6000):
    if i % 997 == 5:
        teile.append(fall.replace('12345', kaputt[(i // 997) % len(kaputt)]))
    elif i % 1499 == 7:
        teile.append('<Unbekannt a="1"><Steuerfall/></Unbekannt>\n' + fall)
    else:
        teile.append(fall.replace('1000', str(i)))
teile.append('</Steuerfaelle>\n')
schreibe('viele.xml', ''.join(teile))
schreibe('viele_crlf.xml', ''.join(teile).replace('\n', '\r\n'))
schreibe('viele_cr.xml', ''.join(teile).replace('\n', '\r'))
latin = ''.join(teile).replace('UTF-8', 'ISO-8859-15').replace('M\xfcller', 'Gr\xfc\xdfe \xa4')
schreibe('viele_latin9.xml', latin)
ende = ''.join(teile[:4000]) + 'Text & mehr\n' + ''.join(teile[4000:])
schreibe('bricht_ab.xml', ende)
schreibe('abgeschnitten.xml', ''.join(teile)[:300000])
# The shapes of the hostile-input table, small.
kopf = '<?xml version="1.0" encoding="UTF-8"?>\n<Steuerfaelle>\n'
offen = '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801">'
schreibe('h_attribute.xml', kopf + fall + offen + '<Feld name="35"' +
         ''.join(' a%d="1"' % i for i in range(2000)) + '/></Steuerfall>\n' + fall +
         '</Steuerfaelle>\n')
schreibe('h_leerraum.xml', kopf + fall + ' ' * 1500000 + '\n' * 300000 + fall * 3 +
         '</Steuerfaelle>\n')
schreibe('h_doctype.xml', '<?xml version="1.0"?>\n<!DOCTYPE Steuerfaelle [<!ENTITY e "x">]>\n' +
         '<Steuerfaelle>' + fall + '</Steuerfaelle>\n')
schreibe('h_entitaet.xml', kopf + fall + offen + '<Feld name="35">&e;</Feld></Steuerfall>\n' +
         fall + '</Steuerfaelle>\n')
schreibe('h_utf16.xml', '\xff\xfe' + kopf + fall + '</Steuerfaelle>\n')
schreibe('h_bom2.xml', '\xef\xbb\xbf\xef\xbb\xbf' + kopf + fall + '</Steuerfaelle>\n')
schreibe('h_1252.xml', kopf.replace('UTF-8', 'windows-1252') + fall + offen +
         '<Feld name="35">a\x81b</Feld></Steuerfall>\n' + fall + '</Steuerfaelle>\n')
schreibe('h_kodierung.xml', kopf.replace('UTF-8', 'X-KLINGONISCH') + fall + '</Steuerfaelle>\n')
schreibe('h_wurzel.xml', '<Faelle>' + fall + '</Faelle>\n')
schreibe('h_leer.xml', '')
# A transfer file of many pieces: an envelope of data blocks, one return
# each, with broken returns, a block of three returns and an encrypted one.
def rueckgabe(monat, innen):
    return ('<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>%02d</Zeitraum>\n'
            '<Steuernummer>2801012345678</Steuernummer>\n<Kz09>12345</Kz09>\n%s\n'
            '<Kz83>190.00</Kz83></Umsatzsteuervoranmeldung></Steuerfall>\n' % (monat, innen))
def block(rueckgaben):
    return ('<u:Block><u:Kopf><u:Nr>1</u:Nr></u:Kopf><u:Daten>\n'
            '<Anmeldungssteuern art="UStVA" version="201101">\n'
            '<DatenLieferant><Name>Gr\xfc\xdfe</Name></DatenLieferant>\n'
            '<Erstellungsdatum>20110410</Erstellungsdatum>\n' + ''.join(rueckgaben) +
            '</Anmeldungssteuern></u:Daten></u:Block>\n')
kaputt_t = ['<Kz81a>1</Kz81a>', '<Kz35>1000</Kz35><Kz35>1</Kz35>', '<Kz35>A & B</Kz35>',
            '<Kz35>1<x></Kz35>', '<Kz35><b/></Kz35>', 'Text']
teile = ['<?xml version="1.0" encoding="ISO-8859-15"?>\n<u:Umschlag xmlns:u="urn:u">\n'
         '<u:Kopf><u:Verschluesselung>PKCS#7</u:Verschluesselung></u:Kopf>\n<u:Teil>\n']
for i in range(6000):
    if i % 997 == 5:
        teile.append(block([rueckgabe(3, kaputt_t[(i // 997) % len(kaputt_t)])]))
    elif i % 1499 == 7:
        teile.append(block([rueckgabe(m, '<Kz35>%d</Kz35>' % i) for m in (1, 2, 13)]))
    elif i == 3001:
        teile.append('<u:Block><u:Daten>\n' + ('QUJDRGVmZ2hpamtsbW5vcA==' * 4 + '\n') * 20 +
                     '</u:Daten></u:Block>\n')
    else:
        teile.append(block([rueckgabe(3, '<Kz35>%d</Kz35><Kz36>190.00</Kz36>' % i)]))
teile.append('</u:Teil>\n</u:Umschlag>\n')
schreibe('transfer_viele.xml', ''.join(teile))
schreibe('transfer_abgeschnitten.xml', ''.join(teile)[:500000])
PY
head -c 200000 "$tavo" > h_binaer.xml

dateien=("$beispiele"/*.xml "$beispiele"/transfer/*.xml transfer_viele.xml transfer_abgeschnitten.xml viele.xml viele_crlf.xml viele_cr.xml viele_latin9.xml bricht_ab.xml
         abgeschnitten.xml h_*.xml)

vergleiche() {
  local name="$1"; shift
  local j
  for j in 1 2 8 64; do
    set +e
    "$tavo" --plugin "$plugin" validate --jobs "$j" "$@" > "aus.$j" 2> "fehler.$j"
    echo "$?" > "status.$j"
    set -e
  done
  for j in 2 8 64; do
    for teil in aus fehler status; do
      if ! cmp -s "$teil.1" "$teil.$j"; then
        echo "FAIL ($name): $teil of --jobs $j differs from --jobs 1" >&2
        diff "$teil.1" "$teil.$j" | head -20 >&2
        exit 1
      fi
    done
  done
  case "$(cat status.1)" in
    0|1|2) ;;
    *) echo "FAIL ($name): exit status $(cat status.1)" >&2; cat fehler.1 >&2; exit 1 ;;
  esac
  [ -s aus.1 ] || [ -s fehler.1 ] || { echo "FAIL ($name): no output" >&2; exit 1; }
  echo "same ($name): $(wc -l < aus.1) lines, $(wc -l < fehler.1) messages, status $(cat status.1)"
}

vergleiche text "${dateien[@]}"
vergleiche json --format json "${dateien[@]}"
vergleiche felder --format json --show-fields "${dateien[@]}"
for d in "${dateien[@]}"; do vergleiche "$(basename "$d")" --format json "$d"; done

# Every message is tavo's own: nothing from libxml2 unprefixed.
if grep -v '^tavo: ' fehler.1; then
  echo "FAIL: a message without the prefix 'tavo: '" >&2
  exit 1
fi
echo PASS
