#!/usr/bin/env python3
"""The transfer-format fixtures end to end: each validates to its expected
output (tests/uebertragung/NAME.erwartet), prints, and converts to a case file
that validates to the same findings; every finding on a field points at the
line of that field's element.

    uebertragung_e2e_test.py TAVO PLUGIN REPO [--schreibe]

--schreibe writes the expected outputs anew (to be read before committing)."""
import glob
import json
import os
import subprocess
import sys
import tempfile

tavo, plugin, repo = sys.argv[1:4]
schreibe = "--schreibe" in sys.argv[4:]
os.chdir(repo)


def lauf(*argumente):
    return subprocess.run([tavo, "--plugin", plugin] + list(argumente), capture_output=True,
                          text=True, timeout=120)


def ohne_ort(zeile):
    """A JSON line without where it stands: what must be the same after convert."""
    d = json.loads(zeile)
    for k in ("file", "line", "case"):
        d.pop(k, None)
    for b in d.get("findings", []):
        b.pop("line", None)
    if "error" in d:
        d["error"] = d["error"].split(": ", 1)[1]
    return d


fixtures = sorted(glob.glob("examples/transfer/*.xml"))
assert len(fixtures) >= 9, fixtures
fehler = []
with tempfile.TemporaryDirectory() as ordner:
    for datei in fixtures:
        name = os.path.basename(datei)[:-4]
        # The expected output, text and JSON lines, exactly.
        text = lauf("validate", "--jobs", "1", "--show-passed", "--show-fields", datei)
        js = lauf("validate", "--jobs", "1", "--format", "json", datei)
        ist = ("status %d\n--- stdout\n%s--- stderr\n%s--- json\n%s" %
               (text.returncode, text.stdout, text.stderr, js.stdout))
        erwartet_pfad = os.path.join("tests/uebertragung", name + ".erwartet")
        if schreibe:
            open(erwartet_pfad, "w", encoding="utf-8").write(ist)
        elif open(erwartet_pfad, encoding="utf-8").read() != ist:
            fehler.append("%s: output differs from %s:\n%s" % (datei, erwartet_pfad, ist))

        # Findings on a field stand on the line of its element.
        quelle = open(datei, "rb").read().decode("latin-1").split("\n")
        for zeile in js.stdout.splitlines():
            for b in json.loads(zeile).get("findings", []):
                if b["field"].isdigit():
                    element = "Kz" + b["field"]
                    if element not in quelle[b["line"] - 1]:
                        fehler.append("%s: a finding on %s points at line %d: %r" %
                                      (datei, element, b["line"], quelle[b["line"] - 1]))

        # Converted: the same findings, case by case.
        ziel = os.path.join(ordner, name + ".xml")
        konvertiert = lauf("convert", datei, "-o", ziel)
        if konvertiert.returncode not in (0, 2) or not os.path.exists(ziel):
            fehler.append("%s: convert: %s" % (datei, konvertiert.stderr))
            continue
        if "<!-- %s:" % datei not in open(ziel, encoding="utf-8").read() and \
                js.stdout.count('"result"') > 0:
            fehler.append("%s: the converted file names no source line" % datei)
        nach = lauf("validate", "--jobs", "1", "--format", "json", ziel)
        vorher = [ohne_ort(z) for z in js.stdout.splitlines()
                  if '"code":"encrypted"' not in z]
        nachher = [ohne_ort(z) for z in nach.stdout.splitlines()]
        if vorher != nachher:
            fehler.append("%s: the converted file validates otherwise:\n%s\n%s" %
                          (datei, vorher, nachher))

        # Printed: a PDF for every case the plug-in checks.
        pdf = os.path.join(ordner, name + ".pdf")
        gedruckt = lauf("print", datei, "-o", pdf)
        pruefbar = '"result"' in js.stdout
        if pruefbar and (gedruckt.returncode not in (0, 1) or
                         not open(pdf, "rb").read(5) == b"%PDF-"):
            fehler.append("%s: print: status %d %s" % (datei, gedruckt.returncode,
                                                        gedruckt.stderr))
        if not pruefbar and gedruckt.returncode != 2:
            fehler.append("%s: print of no checkable case: status %d" %
                          (datei, gedruckt.returncode))

if schreibe:
    print("wrote the expected outputs of %d fixtures" % len(fixtures))
    sys.exit(0)
if fehler:
    print("\n".join(fehler), file=sys.stderr)
    sys.exit(1)
print("PASS: %d fixtures validate as expected, convert to the same findings and print" %
      len(fixtures))
