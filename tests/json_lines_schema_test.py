#!/usr/bin/python3
"""Checks every line tavo validate --format json writes against the schema in
docs/json-lines.schema.json: over every example, with and without
--show-fields, and over a set of input errors of every kind.

    json_lines_schema_test.py TAVO PLUGIN EXAMPLES SCHEMA
"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


def main():
    tavo, plugin, beispiele, schema_pfad = sys.argv[1:5]
    with open(schema_pfad, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    pruefer = jsonschema.Draft7Validator(schema)

    gut = ('<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">'
           '<Feld name="09">12345</Feld><Feld name="83">540.00</Feld></Steuerfall>')
    fehlerhaft = {
        "kaputt.xml": "<Steuerfaelle>" + gut + '<Steuerfall unterfallart="58"',
        "doctype.xml": '<?xml version="1.0"?>\n<!DOCTYPE a [<!ENTITY e "x">]>\n<a/>',
        "doppelt.xml": ('<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801">'
                        '<Feld name="83">1.00</Feld><Feld name="83">2.00</Feld></Steuerfall>'),
        "art.xml": '<Steuerfall unterfallart="59" zeitraum="201103" finanzamt="2801"/>',
        "attribut.xml": '<Steuerfall unterfallart="58" zeitraum="201103" finanzmat="2801"/>',
        "element.xml": ('<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801">'
                        '<Fled/></Steuerfall>'),
        "kodierung.xml": '<?xml version="1.0" encoding="X-UNBEKANNT"?><Steuerfall/>',
        "wert.xml": ('<Steuerfall unterfallart="58" zeitraum="201106" finanzamt="2801">'
                     '<Feld name="09">12345 \u2713</Feld></Steuerfall>'),
    }
    laeufe = []
    beispiel_dateien = sorted(os.path.join(beispiele, n) for n in os.listdir(beispiele)
                              if n.endswith(".xml"))
    with tempfile.TemporaryDirectory() as ordner:
        pfade = []
        for name, inhalt in fehlerhaft.items():
            pfad = os.path.join(ordner, name)
            with open(pfad, "w", encoding="utf-8") as f:
                f.write(inhalt)
            pfade.append(pfad)
        roh = os.path.join(ordner.encode(), b"name\xff\x1b.xml")
        with open(roh, "w", encoding="utf-8") as f:
            f.write(gut)
        leer = os.path.join(ordner, "leer")
        os.mkdir(leer)
        for zusatz in ([], ["--show-fields"], ["--arithmetic"]):
            laeufe.append([tavo, "--plugin", plugin, "validate", "--format", "json"] + zusatz +
                          beispiel_dateien)
        laeufe.append([tavo, "--plugin", plugin, "validate", "--format", "json"] + pfade +
                      [os.path.join(ordner, "fehlt.xml"), leer])
        laeufe.append([os.fsencode(tavo), b"--plugin", os.fsencode(plugin), b"validate",
                       b"--format", b"json", roh])

        zeilen = 0
        fehler = 0
        for befehl in laeufe:
            lauf = subprocess.run(befehl, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  check=False)
            if lauf.returncode not in (0, 1, 2):
                print("exit status %d: %r" % (lauf.returncode, befehl))
                fehler += 1
            for zeile in lauf.stdout.decode("utf-8").splitlines():
                zeilen += 1
                objekt = json.loads(zeile)
                for f in pruefer.iter_errors(objekt):
                    print("%s\n  in %s" % (f.message, zeile[:300]))
                    fehler += 1
        if zeilen == 0:
            print("no line to check")
            fehler += 1
    print("%d lines checked, %d faults" % (zeilen, fehler))
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
