#!/usr/bin/python3
"""Runs every command example as written: the Examples of `tavo help COMMAND`
for each command that `tavo help` lists, and every `$ ` line of README.md and
examples/README.md, and checks the exit status and the first line of output
(standard output and error together, as a terminal shows them) of each.

    beispiele_test.py TAVO SOURCE_DIR BUILD_DIR

The commands run in a scratch folder laid out like the source tree: `examples`
and `build` are links to the sources' examples and to the build tree, `tavo`
is on the PATH, `xdg-open` is a stand-in that only notes what it was asked
to open, and COLUMNS says a terminal 120 wide. An example of the READMEs whose next line shows output must
begin its output with that line; the others, and the help's, with the first
line in kErwartet below. A `tavo serve` example is stopped with SIGINT once it
has printed its first line. Every example needs its entry in kErwartet, and
every entry an example, so that neither is left behind when the other moves.
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

# Example -> (exit status, start of the first line); None for an example
# that only a README shows, with the line after it (or none) as its output.
kErwartet = {
    # tavo help validate
    "tavo validate examples/ustva_monat_2011.xml":
        (0, "1 case validated in 1 file: 1 passed, 0 with findings"),
    "tavo validate --statistics -q examples/":
        (2, "tavo: examples/transfer/verschluesselt.xml:22: the data part is encrypted or compressed: tavo reads the plain Anmeldungssteuern data only"),
    "tavo validate --stdin-filename batch.xml - < examples/ustva_monat_2011.xml":
        (0, "1 case validated in 1 file: 1 passed, 0 with findings"),
    "tavo validate --format json --jobs 4 examples/*.xml > results.jsonl":
        (2, "tavo: examples/typische_fehler.xml:40: case 7: zeitraum"),
    # tavo help info
    "tavo info": (0, "Plug-in: "),
    "tavo --plugin build/plugin/frame/libplausa.so info --format json":
        (0, '{"produktVersion":'),
    # tavo help field, forms, template
    "tavo field 58 2011 35": (0, "Field 35 (Unterfallart 58, year 2011, nr1 0, nr2 0)"),
    "tavo field 57 2010 BERATER_ORT --format json": (0, '{"found":true,"feldName":"BERATER_ORT"'),
    "tavo forms 58 2012": (0, "USt1A: sortId 58001"),
    "tavo forms 57 2010 --format json": (0, '[{"vordruckName":"'),
    "tavo template 57 2008 -o 2008_57.xml": (0, "tavo: wrote "),
    "tavo template 58 2011 --period 201105 | head": (0, "<?xml "),
    # tavo help print
    "tavo print examples/ustva_monat_2011.xml -o maerz.pdf":
        (0, "tavo: printed 1 case to maerz.pdf (0 with findings)"),
    "mkdir -p ausdrucke && tavo print --jobs 4 examples/ -o ausdrucke/":
        (2, "tavo: examples/transfer/verschluesselt.xml:22: the data part is encrypted or compressed: tavo reads the plain Anmeldungssteuern data only"),
    # tavo help convert
    "tavo convert examples/transfer/monat_2011.xml -o monat_2011.xml":
        (0, "tavo: converted 1 case to monat_2011.xml"),
    "tavo convert examples/transfer/umschlag.xml -o umschlag.xml && tavo validate umschlag.xml":
        (0, "tavo: converted 2 cases to umschlag.xml"),
    "tavo print --blank 57 2012 -o svz_2012_leer.pdf":
        (0, "tavo: wrote the empty form of Unterfallart 57, 2012 to svz_2012_leer.pdf"),
    # tavo help attribute, serve, help
    "tavo rules": (0, "AnmStZeitraum_UStVA_falsch 10 (plugin, 2008-2013, 57 and 58)"),
    "tavo rules Kennzahl_Pflicht_fehlt": (0, "key:     Kennzahl_Pflicht_fehlt"),
    "tavo rules Regel_Steuer_zu_hoch --format json": (0, '{"key":"Regel_Steuer_zu_hoch"'),
    "tavo attribute isBetaVersion": (0, "false"),
    "tavo attribute allowNonAuthenticatedTransmission": (0, "false"),
    "tavo serve --open": (0, "tavo serve: listening on http://127.0.0.1:"),
    "tavo serve --port 8058": (0, "tavo serve: listening on http://127.0.0.1:8058/"),
    "tavo help validate": (0, "Usage: tavo [--plugin PATH] validate [OPTION...] FILE..."),
    # README.md
    "build/tools/tavo/tavo validate examples/typische_fehler.xml": (2, None),
    # examples/README.md
    "echo $?": (0, None),
    "tavo validate --show-passed examples/ustva_quartal_2011.xml examples/svz_anmeldung_2011.xml":
        (0, None),
    "tavo validate examples/typische_fehler.xml": (2, None),
    'tavo validate --format json examples/typische_fehler.xml 2>/dev/null | sed -n "6,8p"':
        (0, None),
    "tavo validate --format json --show-fields examples/svz_anmeldung_2011.xml": (0, None),
    "tavo validate --arithmetic --format json examples/ustva_monat_2011.xml": (0, None),
    'tavo validate --arithmetic examples/typische_fehler.xml 2>/dev/null | sed -n "1,3p"':
        (0, None),
    "mkdir ausdrucke": (0, None),
    "tavo print examples/*.xml --only-valid -o ausdrucke/": (2, None),
    "ls -C ausdrucke": (0, None),
}


def hilfe_beispiele(tavo, umgebung):
    """The commands `tavo help` lists, and the Examples lines of their help
    (with no output shown)."""
    allgemein = subprocess.run([tavo, "help"], stdout=subprocess.PIPE, check=True, env=umgebung,
                               universal_newlines=True).stdout
    befehle = re.findall(r"^  ([a-z]+)   ", allgemein.split("Commands:\n", 1)[1], re.M)
    beispiele = []
    for befehl in befehle:
        text = subprocess.run([tavo, "help", befehl], stdout=subprocess.PIPE, check=True,
                              env=umgebung, universal_newlines=True).stdout
        teil = text.split("\nExamples:\n", 1)
        if len(teil) != 2:
            raise SystemExit("tavo help %s has no examples" % befehl)
        beispiele += [(z.strip(), None) for z in teil[1].splitlines() if z.strip()]
    return befehle, beispiele


def readme_beispiele(pfad):
    """(command, the line shown after it or None) for every `$ ` line."""
    with open(pfad, encoding="utf-8") as f:
        zeilen = f.read().splitlines()
    beispiele = []
    for i, zeile in enumerate(zeilen):
        eingerueckt = zeile.lstrip()
        if not eingerueckt.startswith("$ "):
            continue
        rand = len(zeile) - len(eingerueckt)
        folgend = zeilen[i + 1] if i + 1 < len(zeilen) else ""
        gezeigt = folgend[rand:] if folgend.strip() and not folgend.lstrip().startswith(
            ("$ ", "```")) else ""
        beispiele.append((eingerueckt[2:], gezeigt))
    return beispiele


def fuehre_aus(befehl, ordner, umgebung):
    """Exit status and output of `befehl` in bash in `ordner`; a server is
    stopped once it has printed its first line."""
    lauf = subprocess.Popen(["bash", "-c", befehl], cwd=ordner, env=umgebung,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    if befehl.startswith("tavo serve"):
        ende = time.monotonic() + 30
        ausgabe = b""
        while b"\n" not in ausgabe and time.monotonic() < ende:
            if select.select([lauf.stdout], [], [], 1)[0]:
                stueck = os.read(lauf.stdout.fileno(), 4096)
                if not stueck:
                    break
                ausgabe += stueck
        os.killpg(lauf.pid, signal.SIGINT)
        rest, _ = lauf.communicate(timeout=30)
        return lauf.returncode, (ausgabe + rest).decode("utf-8", "replace")
    ausgabe, _ = lauf.communicate(timeout=120)
    return lauf.returncode, ausgabe.decode("utf-8", "replace")


def pruefe(herkunft, liste, ordner, umgebung, fehler):
    """Runs the examples of one help or README in order, in `ordner`."""
    letzter = 0
    for befehl, gezeigt in liste:
        if befehl not in kErwartet:
            fehler.append("%s: no expectation for the example %r" % (herkunft, befehl))
            continue
        status, anfang = kErwartet[befehl]
        if befehl == "echo $?":
            ausgabe = "%d\n" % letzter
        else:
            letzter, ausgabe = fuehre_aus(befehl, ordner, umgebung)
            if letzter != status:
                fehler.append("%s: %r exited with %d, not %d:\n%s" %
                              (herkunft, befehl, letzter, status, ausgabe[:2000]))
                continue
        ist = ausgabe.split("\n", 1)[0]
        if gezeigt is None and anfang is None:
            fehler.append("%s: nothing says what %r should print" % (herkunft, befehl))
        if gezeigt is not None and ist != gezeigt:
            fehler.append("%s: %r begins with\n  %r; the README shows\n  %r" %
                          (herkunft, befehl, ist, gezeigt))
        if anfang is not None and not ist.startswith(anfang):
            fehler.append("%s: %r begins with\n  %r, not\n  %r" % (herkunft, befehl, ist, anfang))


def main():
    tavo, quellen, bau = (os.path.abspath(a) for a in sys.argv[1:4])
    fehler = []
    with tempfile.TemporaryDirectory() as wurzel:
        programme = os.path.join(wurzel, "bin")
        os.mkdir(programme)
        os.symlink(tavo, os.path.join(programme, "tavo"))
        geoeffnet = os.path.join(wurzel, "geoeffnet")
        with open(os.path.join(programme, "xdg-open"), "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\necho "$@" >> %s\n' % geoeffnet)
        os.chmod(os.path.join(programme, "xdg-open"), 0o755)
        umgebung = dict(os.environ, PATH=programme + os.pathsep + os.environ.get("PATH", ""),
                        LC_ALL="C.UTF-8", COLUMNS="120")
        for name in ("TAVO_PLUGIN", "NO_COLOR", "TAVO_LOG"):
            umgebung.pop(name, None)

        befehle, beispiele = hilfe_beispiele(tavo, umgebung)
        quellen_beispiele = [("tavo help", beispiele)]
        for readme in ("README.md", os.path.join("examples", "README.md")):
            quellen_beispiele.append((readme, readme_beispiele(os.path.join(quellen, readme))))
        gesehen = set()
        for nummer, (herkunft, liste) in enumerate(quellen_beispiele):
            # A fresh folder for each, laid out like the source tree.
            ordner = os.path.join(wurzel, "lauf%d" % nummer)
            os.mkdir(ordner)
            os.symlink(os.path.join(quellen, "examples"), os.path.join(ordner, "examples"))
            os.symlink(bau, os.path.join(ordner, "build"))
            pruefe(herkunft, liste, ordner, umgebung, fehler)
            gesehen.update(b for b, _ in liste)
        if not os.path.exists(geoeffnet):
            fehler.append("tavo serve --open did not ask xdg-open to open the page")
    for befehl in sorted(set(kErwartet) - gesehen):
        fehler.append("kErwartet lists %r, which no help or README shows" % befehl)
    for f in fehler:
        print(f)
    print("%d examples of %d commands and 2 READMEs run, %d faults" %
          (len(gesehen), len(befehle), len(fehler)))
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
