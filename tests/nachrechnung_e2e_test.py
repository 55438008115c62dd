#!/usr/bin/env python3
"""tavo validate --arithmetic run as a user does: the host's findings beside
the plug-in's, marked by their source, the exit status, and the default
output untouched.

    nachrechnung_e2e_test.py TAVO PLUGIN
"""

import json
import os
import subprocess
import sys
import tempfile

VOLL = [("09", "12345"), ("81", "10000"), ("86", "2000"), ("35", "1000"), ("36", "160.00"),
        ("76", "500"), ("80", "27.50"), ("89", "3000"), ("93", "100"), ("95", "200"),
        ("98", "32.00"), ("94", "20000"), ("96", "3800.00"), ("46", "4000"), ("47", "760.00"),
        ("52", "1000"), ("53", "190.00"), ("73", "5000"), ("74", "950.00"), ("78", "1500"),
        ("79", "285.00"), ("84", "2000"), ("85", "380.00"), ("68", "7777"), ("66", "1234.56"),
        ("61", "570.00"), ("62", "300.00"), ("67", "1520.00"), ("63", "10.00"), ("64", "-20.00"),
        ("59", "100.00"), ("65", "12.34"), ("69", "5.66"), ("39", "500.00")]

# (case, fields; expected findings "source:key@field"; expected "arithmetic")
# A full return of July 2011: the taxes 1.900,00 + 140,00 + 160,00 + 27,50 +
# 570,00 + 7,00 + 32,00 + 3.800,00 + 760,00 + 190,00 + 950,00 + 285,00 +
# 380,00 + 12,34 + 5,66 = 9.219,50, less 1.234,56 + 570,00 + 300,00 + 1.520,00
# + 10,00 - 20,00 + 100,00 + 500,00 = 4.214,56: Kz 83 5.004,94; four computed
# lines allow 52 cents.
FAELLE = [
    ('unterfallart="58" zeitraum="201107" version="201102"', VOLL + [("83", "5004.94")],
     [], {"computed": 500494, "entered": 500494, "difference": 0, "tolerance": 52,
          "complete": True}),
    ('unterfallart="58" zeitraum="201107" version="201102"', VOLL + [("83", "5005.47")],
     ["host:Rechnung_Kz83_Abweichung@83"],
     {"computed": 500494, "entered": 500547, "difference": 53, "tolerance": 52,
      "complete": True}),
    ('unterfallart="58" zeitraum="200912" version="200901"',
     [("09", "12345"), ("35", "1000"), ("36", "2000.00"), ("83", "2000.00")],
     ["host:Rechnung_Steuer_zu_hoch@36"],
     {"computed": 200000, "entered": 200000, "difference": 0, "tolerance": 0, "complete": True}),
    # The plug-in's pair rule reports the base without its tax; the host not again.
    ('unterfallart="58" zeitraum="201003" version="201001"',
     [("09", "12345"), ("35", "1000"), ("83", "0.00")],
     ["plugin:Kennzahl_Paar_unvollstaendig@35"],
     {"computed": 0, "entered": 0, "difference": 0, "tolerance": 0, "complete": True}),
    # A refused amount is left out, and Kz 83 is not compared.
    ('unterfallart="58" zeitraum="201301" version="201301"',
     [("09", "12345"), ("66", "12,00"), ("83", "-12.00")],
     ["plugin:Kennzahl_Dezimalpunkt_fehlt@66", "host:Rechnung_Wert_ausgelassen@66"],
     {"computed": 0, "entered": -1200, "difference": None, "tolerance": 0, "complete": False}),
    ('unterfallart="57" zeitraum="201100" version="201101" svz="true"',
     [("09", "12345"), ("38", "1200")], [], None),
]


def datei(pfad, faelle):
    teile = ['<?xml version="1.0" encoding="UTF-8"?>\n<Steuerfaelle>\n']
    for kopf, felder, _, _ in faelle:
        teile.append('<Steuerfall %s finanzamt="2801">\n' % kopf)
        teile.extend('  <Feld name="%s">%s</Feld>\n' % f for f in felder)
        teile.append("</Steuerfall>\n")
    teile.append("</Steuerfaelle>\n")
    with open(pfad, "w", encoding="utf-8") as d:
        d.write("".join(teile))


def lauf(tavo, plugin, *argumente):
    return subprocess.run([tavo, "--plugin", plugin, "validate", *argumente],
                          capture_output=True, text=True, timeout=60, check=False)


def main():
    tavo, plugin = sys.argv[1], sys.argv[2]
    fehler = []
    with tempfile.TemporaryDirectory() as ordner:
        pfad = os.path.join(ordner, "faelle.xml")
        datei(pfad, FAELLE)

        mit = lauf(tavo, plugin, "--arithmetic", "--format", "json", pfad)
        if mit.returncode != 1:
            fehler.append("--arithmetic: status %d, expected 1" % mit.returncode)
        zeilen = [json.loads(z) for z in mit.stdout.splitlines()]
        if len(zeilen) != len(FAELLE):
            fehler.append("%d lines for %d cases" % (len(zeilen), len(FAELLE)))
        for nummer, (zeile, fall) in enumerate(zip(zeilen, FAELLE), 1):
            befunde = ["%s:%s@%s" % (b.get("source"), b["key"], b["field"])
                       for b in zeile["findings"]]
            if befunde != fall[2]:
                fehler.append("case %d: findings %s, expected %s" % (nummer, befunde, fall[2]))
            if zeile.get("arithmetic", "absent") != fall[3]:
                fehler.append("case %d: arithmetic %s, expected %s"
                              % (nummer, zeile.get("arithmetic", "absent"), fall[3]))
        # The host's findings never change the plug-in's result.
        if zeilen and zeilen[1]["result"] != 0:
            fehler.append("case 2: result %s, expected the plug-in's 0" % zeilen[1]["result"])

        # Without the option the output is the plug-in's alone.
        ohne = lauf(tavo, plugin, "--format", "json", pfad)
        if '"source"' in ohne.stdout or '"arithmetic"' in ohne.stdout or "Rechnung_" in ohne.stdout:
            fehler.append("without --arithmetic: host output present")
        # The second case alone: the plug-in passes it, the host does not.
        nur_host = os.path.join(ordner, "nur_host.xml")
        datei(nur_host, FAELLE[1:2])
        for argumente, status in ((["--arithmetic"], 1), ([], 0)):
            r = lauf(tavo, plugin, *argumente, nur_host)
            if r.returncode != status:
                fehler.append("%s: status %d, expected %d" % (argumente, r.returncode, status))
        # The finding names the line of its field, in text and JSON.
        with open(nur_host, encoding="utf-8") as d:
            zeile = next(n for n, z in enumerate(d, 1) if '<Feld name="83">' in z)
        r = lauf(tavo, plugin, "--arithmetic", nur_host)
        erwartet = ("  %s:%d: Rechnung_Kz83_Abweichung (host), field 83 = \"5005.47\": Kz 83 "
                    "(5.005,47 EUR) weicht um 0,53 EUR von der Nachrechnung ab: berechnet "
                    "5.004,94 EUR.\n" % (nur_host, zeile))
        if erwartet not in r.stdout:
            fehler.append("text output lacks the host's finding:\n" + r.stdout)
        r = lauf(tavo, plugin, "--arithmetic", "--format", "json", nur_host)
        befund = json.loads(r.stdout)["findings"][0]
        if befund.get("line") != zeile:
            fehler.append("JSON: the host's finding has line %s, expected %d"
                          % (befund.get("line"), zeile))
    for f in fehler:
        print("FAIL: " + f, file=sys.stderr)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
