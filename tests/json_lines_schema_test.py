#!/usr/bin/python3
"""Checks every line tavo validate --format json writes against the schema in
docs/json-lines.schema.json: over every example, with and without
--show-fields, --arithmetic and --statistics, and over a set of input errors
of every kind; and that lines the schema must refuse are refused. With NODE
and AJV_SCRIPT the same lines go through strict ajv as well
(tests/schema/ajv_pruefung.js).

    json_lines_schema_test.py TAVO PLUGIN EXAMPLES SCHEMA [NODE AJV_SCRIPT]
"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


# Lines the schema must refuse: a host finding with a plug-in's number, a
# plug-in finding without one, an unknown key, a summary without its counts.
_BEFUND = ('"field":"83","index":0,"nr1":1,"nr2":1,"line":8,"label":null,"value":null,'
           '"message":"m"')
_FALL = ('{"file":"f.xml","case":1,"line":1,"unterfallart":58,"zeitraum":"201103",'
         '"finanzamt":2801,"version":"","result":1,"findings":[%s]}')
kFalsch = [
    _FALL % ('{"key":"Rechnung_X","source":"host","number":1,"text":"1",' + _BEFUND + '}'),
    _FALL % ('{"key":"K",' + _BEFUND + '}'),
    _FALL % ('{"key":"K","number":1,"text":"1",' + _BEFUND + ',"extra":1}'),
    '{"summary":{"files":1,"cases":1}}',
]


def pruefe_mit_ajv(ajv, schema_pfad, ordner, zeilen):
    """The faults strict ajv finds: the schema must compile, every line of
    `zeilen` pass and each line of kFalsch be refused."""
    node, skript = ajv
    fehler = 0
    proben = [("gut.jsonl", zeilen, 0)]
    proben += [("falsch%d.jsonl" % i, [z], 1) for i, z in enumerate(kFalsch)]
    for name, liste, erwartet in proben:
        pfad = os.path.join(ordner, name)
        with open(pfad, "w", encoding="utf-8") as f:
            f.write("\n".join(liste) + "\n")
        lauf = subprocess.run([node, skript, schema_pfad, pfad], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, check=False)
        if lauf.returncode != erwartet:
            print("ajv, exit status %d where %d was due:\n%s" %
                  (lauf.returncode, erwartet, lauf.stdout.decode("utf-8", "replace")))
            fehler += 1
    return fehler


def main():
    tavo, plugin, beispiele, schema_pfad = sys.argv[1:5]
    ajv = sys.argv[5:7]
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
        for zusatz in ([], ["--show-fields"], ["--arithmetic"], ["--statistics"]):
            laeufe.append([tavo, "--plugin", plugin, "validate", "--format", "json"] + zusatz +
                          beispiel_dateien)
        laeufe.append([tavo, "--plugin", plugin, "validate", "--format", "json", "--statistics"] +
                      pfade + [os.path.join(ordner, "fehlt.xml"), leer])
        laeufe.append([os.fsencode(tavo), b"--plugin", os.fsencode(plugin), b"validate",
                       b"--format", b"json", roh])

        alle = []
        fehler = 0
        for befehl in laeufe:
            lauf = subprocess.run(befehl, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  check=False)
            if lauf.returncode not in (0, 1, 2):
                print("exit status %d: %r" % (lauf.returncode, befehl))
                fehler += 1
            alle.extend(lauf.stdout.decode("utf-8").splitlines())
        for zeile in alle:
            for f in pruefer.iter_errors(json.loads(zeile)):
                print("%s\n  in %s" % (f.message, zeile[:300]))
                fehler += 1
        if not any(z.startswith('{"summary":') for z in alle) or len(alle) < 20:
            print("too few lines to check, or no summary line")
            fehler += 1
        zeilen = len(alle)
        for zeile in kFalsch:
            if pruefer.is_valid(json.loads(zeile)):
                print("accepted, but must be refused: " + zeile)
                fehler += 1
        if ajv:
            fehler += pruefe_mit_ajv(ajv, schema_pfad, ordner, alle)
    print("%d lines checked, %d faults" % (zeilen, fehler))
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
