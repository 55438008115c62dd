#!/usr/bin/python3
"""tavo print read back with poppler, qpdf and PDFBox.

  druck_pdf_test.py TAVO lage ART YEAR PERIOD
      Prints a case that fills every Kennzahl and simple field of the template
      and checks that pdftotext -bbox-layout finds each printed value inside
      the box of its template element (1 mm tolerance), the period's box
      marked, a too long value cut inside its box; pdffonts: every font
      embedded; qpdf --check passes.
      Every Kennzahl is written as the case format writes it (Kz 9 as "09");
      the tax office's number must stand in its frame.
  druck_pdf_test.py TAVO zeichnung ART YEAR PERIOD
      The empty form: no word of the template's texts touches the line of a
      frame, a rule or a section bar (word boxes from pdftotext -bbox-layout
      against the template's lines); no page claims that the return was
      transmitted; the title and subject keep their characters in the
      document information and the XMP metadata.
  druck_pdf_test.py TAVO befehl EXAMPLES_DIR
      The command: one document for many cases with draft marks and findings
      pages, --only-valid, one document per case, usage and output errors.
  druck_pdf_test.py TAVO parallel EXAMPLES_DIR
      Many cases on four threads, one document per case and all in one (run
      under ThreadSanitizer by the sanitizer stage).
  druck_pdf_test.py TAVO uebersicht
      A return of 2025 (the host's own rules, no template of the official form)
      printed as the overview: its lines and Kz 83 in the text, the draft mark
      and the findings page where it has findings, PDFBox's PDF/A-1b preflight.
  druck_pdf_test.py TAVO viele EXAMPLES_DIR
      8,200 cases with findings into one document: more pages than one level
      of the page tree holds.
  druck_pdf_test.py TAVO preflight ART YEAR PERIOD
      Prints one document of the template (a case where the year has a
      validation service, else the empty form) and runs PDFBox's PDF/A-1b
      preflight on it.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

MM = 72.0 / 25.4
TOLERANZ = 1.0 * MM
JARS = ["preflight", "pdfbox2", "fontbox2", "xmpbox", "commons-logging", "javax.activation",
        "jaxb-api"]
LANG = "Zuname\u00e4\u00f6\u00fc\u00df\u20ac\u0160\u0161\u017d\u017e\u0152\u0153\u0178" * 6


def lauf(befehl, **art):
    # tavo's messages in English, whatever the caller's locale.
    art.setdefault("env", dict(os.environ, LC_ALL="C.UTF-8"))
    return subprocess.run(befehl, capture_output=True, text=True, **art)


def vorlage(tavo, art, jahr, periode, ordner):
    ziel = os.path.join(ordner, "vorlage.xml")
    erg = lauf([tavo, "template", art, jahr, "--period", periode, "-o", ziel])
    assert erg.returncode == 0, erg.stderr
    return ET.parse(ziel).getroot()


def stile(wurzel):
    konf = {k.get("schluessel"): k.get("wert") for k in wurzel.iter("konfiguration")}
    return konf, {f.get("name"): f for f in wurzel.iter("formatvorlage")}


def gruppiere(zahl, trenner):
    text = str(zahl)
    teile = []
    while len(text) > 3:
        teile.insert(0, text[-3:])
        text = text[:-3]
    return trenner.join([text] + teile)


def erwartung(wurzel, periode):
    """The case's fields and, per element, the texts that must lie in its box:
    (page, name, box in mm, [texts])."""
    konf, vorlagen = stile(wurzel)
    felder = {}
    pruefungen = []
    lang_geprueft = False
    for bereich in wurzel.find("laufdaten"):
        seite = int(bereich.get("seite"))
        for e in bereich:
            kasten = tuple(float(e.get(a, "0")) for a in ("x", "y", "breite", "hoehe"))
            kz = e.get("kennzahl")
            quelle = e.get("quelle")
            if kz:
                kz_name = "%02d" % int(kz)  # as the case format writes it: "09"
            if e.tag == "betrag" and kz:
                stil = vorlagen[e.get("formatvorlage", konf.get("formatvorlage.betrag"))]
                n = int(kz)
                euro = n * 111
                trenner = stil.get("tausendertrenner", ".")
                if stil.get("nachkommastellen", "0") == "2":
                    felder[kz_name] = "%d.%02d" % (euro, n % 100)
                    cent = "%02d" % (n % 100)
                    if float(stil.get("centbreite", "0")) > 0:
                        texte = [gruppiere(euro, trenner), cent]
                    else:
                        texte = [gruppiere(euro, trenner) + stil.get("dezimaltrenner", ",") + cent]
                else:
                    felder[kz_name] = str(euro)
                    texte = [gruppiere(euro, trenner)]
                if e.get("vorzeichen") != "ohne":
                    pruefungen.append((seite, e.get("name"), kasten, texte))
            elif e.tag == "feld" and kz:
                felder[kz_name] = e.get("jawert", "1") if kz != "9" else "Kz9Wert"
                pruefungen.append((seite, e.get("name"), kasten, [felder[kz_name]]))
            elif e.tag == "feld" and quelle and not quelle.startswith("SATZ_4_AZ"):
                if quelle == "ERSTELLUNGS_DATUM":
                    felder[quelle] = "24122026"
                    text = "24.12.2026" if e.get("datumsformat") else "24122026"
                    pruefungen.append((seite, e.get("name"), kasten, [text]))
                    continue
                if quelle in felder:
                    continue
                laenge = int(e.get("maxlaenge", "20"))
                if not lang_geprueft and laenge >= 30:
                    # Far too long for the box: cut, and what shows stays inside.
                    felder[quelle] = LANG
                    pruefungen.append((seite, e.get("name"), kasten, ["~" + LANG[:laenge]]))
                    lang_geprueft = True
                    continue
                wert = ("\u00c4" + quelle.replace("_", "").lower())[:max(1, min(laenge, 10))]
                felder[quelle] = wert
                pruefungen.append((seite, e.get("name"), kasten, [wert]))
            elif e.tag == "markierung":
                code = periode[4:]
                for a in e.findall("auswahl"):
                    if int(a.get("wert")) == int(code):
                        box = next(k for k in wurzel.iter("kaestchen")
                                   if k.get("name") == a.get("kaestchen"))
                        kasten = tuple(float(box.get(x)) for x in ("x", "y", "breite", "hoehe"))
                        pruefungen.append((seite, a.get("kaestchen"), kasten,
                                           [konf.get("markierung.zeichen", "X")]))
    # The tax office's number in the frame the forms give it.
    for nr, seite in enumerate(wurzel.find("fixierungen"), 1):
        for r in seite.iter("rahmen"):
            if r.get("name") == "finanzamt":
                kasten = tuple(float(r.get(a)) for a in ("x", "y", "breite", "hoehe"))
                pruefungen.append((nr, "finanzamt", kasten, ["2801"]))
    return felder, pruefungen


def kanten(wurzel):
    """The lines of each page of the template as (y, left, right, half width,
    bar) in points: the top and bottom of every frame and box, horizontal
    rules, and the edges of every section bar (a text with a background;
    bar gives its top and bottom)."""
    konf, vorlagen = stile(wurzel)
    standard = {t: konf.get("formatvorlage." + t, konf.get("formatvorlage.standard"))
                for t in ("text", "absatz", "rahmen", "kaestchen", "kennzahl", "linie")}
    seiten = []
    for seite in wurzel.find("fixierungen"):
        liste = []
        for e in seite.iter():
            if e.tag not in standard:
                continue
            stil = vorlagen.get(e.get("formatvorlage", standard[e.tag]))
            attr = stil.attrib if stil is not None else {}
            halb = float(attr.get("strichstaerke", "0.2")) / 2 * MM
            if e.tag in ("rahmen", "kaestchen"):
                x, y, b, h = (float(e.get(a)) * MM for a in ("x", "y", "breite", "hoehe"))
                liste += [(y, x, x + b, halb, None), (y + h, x, x + b, halb, None)]
            elif e.tag == "linie" and e.get("y1") == e.get("y2"):
                x1, x2 = sorted(float(e.get(a)) * MM for a in ("x1", "x2"))
                liste.append((float(e.get("y1")) * MM, x1, x2, halb, None))
            elif e.tag in ("text", "absatz", "kennzahl") and "hintergrund" in attr:
                groesse = float(attr.get("groesse", "8"))
                x, y, b = (float(e.get(a)) * MM for a in ("x", "y", "breite"))
                h = float(e.get("hoehe")) * MM if e.get("hoehe") else \
                    groesse * float(attr.get("zeilenabstand", "1.2"))
                # A bar's own text stands on it: its edges count for the others.
                liste += [(y, x, x + b, 0.0, (y, y + h)), (y + h, x, x + b, 0.0, (y, y + h))]
        seiten.append(liste)
    return seiten


def ueberzeichnet(wurzel, seiten_woerter):
    """The words that touch a line of the template's pages."""
    fehler = []
    for nr, (linien, woerter_) in enumerate(zip(kanten(wurzel), seiten_woerter), 1):
        for text, (x0, y0, x1, y1) in woerter_:
            x0, y0, x1, y1 = x0 + 0.1, y0 + 0.1, x1 - 0.1, y1 - 0.1
            for y, links, rechts, halb, balken in linien:
                if balken and balken[0] <= (y0 + y1) / 2 <= balken[1]:
                    continue
                if x1 > links and x0 < rechts and y0 < y + halb and y1 > y - halb:
                    fehler.append("page %d: %r (%.1f to %.1f mm) touches the line at %.2f mm" %
                                  (nr, text, y0 / MM, y1 / MM, y / MM))
                    break
    return fehler


def fall_datei(ordner, art, periode, felder):
    zeilen = ['<?xml version="1.0" encoding="UTF-8"?>',
              '<Steuerfall unterfallart="%s" zeitraum="%s" finanzamt="2801" version="%s01"%s>'
              % (art, periode, periode[:4], ' svz="true"' if art == "57" else "")]
    for name, wert in felder.items():
        wert = wert.replace("&", "&amp;").replace("<", "&lt;")
        zeilen.append('  <Feld name="%s">%s</Feld>' % (name, wert))
    zeilen.append("</Steuerfall>")
    pfad = os.path.join(ordner, "fall.xml")
    with open(pfad, "w", encoding="utf-8") as datei:
        datei.write("\n".join(zeilen) + "\n")
    return pfad


def woerter(pdf):
    erg = lauf(["pdftotext", "-bbox-layout", pdf, "-"])
    assert erg.returncode == 0, erg.stderr
    seiten = []
    for seite in re.findall(r"<page .*?</page>", erg.stdout, re.S):
        liste = []
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                             r'yMax="([\d.]+)">(.*?)</word>', seite):
            text = (m.group(5).replace("&amp;", "&").replace("&lt;", "<")
                    .replace("&gt;", ">").replace("&quot;", '"'))
            liste.append((text, tuple(float(m.group(i)) for i in range(1, 5))))
        seiten.append(liste)
    return seiten


def im_kasten(lage, kasten):
    x, y, b, h = (v * MM for v in kasten)
    return (lage[0] >= x - TOLERANZ and lage[2] <= x + b + TOLERANZ and
            lage[1] >= y - TOLERANZ and lage[3] <= y + h + TOLERANZ)


def pruefe_lage(tavo, art, jahr, periode):
    with tempfile.TemporaryDirectory() as ordner:
        wurzel = vorlage(tavo, art, jahr, periode, ordner)
        felder, pruefungen = erwartung(wurzel, periode)
        assert len(pruefungen) > 5, "too few values to check"
        pdf = os.path.join(ordner, "fall.pdf")
        erg = lauf([tavo, "print", fall_datei(ordner, art, periode, felder), "-o", pdf])
        assert erg.returncode in (0, 1), erg.stderr
        seiten = woerter(pdf)
        fehler = []
        for seite, name, kasten, texte in pruefungen:
            for text in texte:
                if text.startswith("~"):
                    # A prefix of the long value, cut inside the box.
                    treffer = [w for w, l in seiten[seite - 1]
                               if len(w) >= 5 and text[1:].startswith(w) and im_kasten(l, kasten)]
                    ueber = [w for w, l in seiten[seite - 1]
                             if len(w) >= 5 and text[1:].startswith(w) and not im_kasten(l, kasten)]
                    if not treffer or ueber:
                        fehler.append("page %d, %s: the long value is not cut into %s" %
                                      (seite, name, kasten))
                    continue
                if not any(w == text and im_kasten(l, kasten) for w, l in seiten[seite - 1]):
                    naechste = [(w, l) for w, l in seiten[seite - 1] if w == text]
                    fehler.append("page %d, %s: %r not inside %s mm (found at %s)" %
                                  (seite, name, text, kasten, naechste[:2]))
        assert not fehler, "\n".join(fehler)

        erg = lauf(["pdffonts", pdf])
        assert erg.returncode == 0, erg.stderr
        zeilen = erg.stdout.splitlines()[2:]
        assert zeilen, erg.stdout
        for zeile in zeilen:
            assert zeile.split()[-5] == "yes", "font not embedded: " + zeile
        erg = lauf(["qpdf", "--check", pdf])
        assert erg.returncode == 0, erg.stdout + erg.stderr
        print("%d values in their boxes, %d fonts embedded, qpdf --check passed" %
              (sum(len(p[3]) for p in pruefungen), len(zeilen)))


def preflight(tavo, art, jahr, periode):
    with tempfile.TemporaryDirectory() as ordner:
        wurzel = vorlage(tavo, art, jahr, periode, ordner)
        felder, _ = erwartung(wurzel, periode)
        pdf = os.path.join(ordner, "fall.pdf")
        erg = lauf([tavo, "print", fall_datei(ordner, art, periode, felder), "-o", pdf])
        if erg.returncode == 2:  # no validation service for the year: the empty form
            erg = lauf([tavo, "print", "--blank", art, jahr, "--period", periode, "-o", pdf])
        assert erg.returncode in (0, 1), erg.stderr
        klassenpfad = ":".join("/usr/share/java/%s.jar" % j for j in JARS)
        erg = lauf(["java", "-cp", klassenpfad, "org.apache.pdfbox.preflight.Validator_A1b", pdf])
        assert erg.returncode == 0 and "is a valid PDF/A-1b file" in erg.stdout, \
            erg.stdout + erg.stderr
        print(erg.stdout.strip())


def metadaten(pdf):
    """Title and subject from the document information and from the XMP."""
    info = lauf(["pdfinfo", pdf]).stdout
    xmp = lauf(["pdfinfo", "-meta", pdf]).stdout
    titel = re.search(r"^Title:\s+(.*)$", info, re.M).group(1)
    thema = re.search(r"^Subject:\s+(.*)$", info, re.M).group(1)
    xtitel = re.search(r"<dc:title>.*?<rdf:li[^>]*>(.*?)</rdf:li>", xmp, re.S).group(1)
    xthema = re.search(r"<dc:description>.*?<rdf:li[^>]*>(.*?)</rdf:li>", xmp, re.S).group(1)
    return titel, thema, xtitel, xthema


UEBERMITTELT = "elektronisch an die Finanzverwaltung"


def zeichnung(tavo, art, jahr, periode):
    with tempfile.TemporaryDirectory() as ordner:
        wurzel = vorlage(tavo, art, jahr, periode, ordner)
        pdf = os.path.join(ordner, "leer.pdf")
        erg = lauf([tavo, "print", "--blank", art, jahr, "--period", periode, "-o", pdf])
        assert erg.returncode == 0, erg.stderr
        fehler = ueberzeichnet(wurzel, woerter(pdf))
        assert not fehler, "\n".join(fehler)
        texte = seiten_texte(pdf)
        assert not [t for t in texte if UEBERMITTELT in t], "a blank form claims a transmission"
        konf, _ = stile(wurzel)
        erwartet = (konf["dokument.titel"], konf["dokument.thema"])
        titel, thema, xtitel, xthema = metadaten(pdf)
        assert (titel, thema) == erwartet, (titel, thema, erwartet)
        assert (xtitel, xthema) == erwartet, (xtitel, xthema, erwartet)
        print("%d pages, no text on a line, no transmission claimed, title %r" %
              (len(texte), titel))


def seiten_texte(pdf):
    erg = lauf(["pdftotext", "-layout", pdf, "-"])
    assert erg.returncode == 0, erg.stderr
    return erg.stdout.split("\f")[:-1]


def befehl(tavo, beispiele):
    fehler = os.path.join(beispiele, "typische_fehler.xml")
    monat = os.path.join(beispiele, "ustva_monat_2011.xml")
    svz = os.path.join(beispiele, "svz_anmeldung_2011.xml")
    with tempfile.TemporaryDirectory() as ordner:
        alle = os.path.join(ordner, "alle.pdf")
        erg = lauf([tavo, "print", fehler, monat, svz, "-o", alle, "--jobs", "3"])
        # The two input errors of the file: status 2, the other cases printed.
        assert erg.returncode == 2, erg.stderr
        assert "case 7" in erg.stderr and "case 8" in erg.stderr, erg.stderr
        seiten = seiten_texte(alle)
        befund_seiten = [t for t in seiten if "Befunde:" in t]
        entwurf = [t for t in seiten if "Entwurf - nicht plausibel" in t]
        assert len(befund_seiten) == 6, len(befund_seiten)
        assert "Kennzahl_Dezimalpunkt_fehlt" in befund_seiten[0], befund_seiten[0]
        # Each finding with its message; the last page of each case lists them.
        assert "Pflichtkennzahl nicht vorhanden" in befund_seiten[0], befund_seiten[0]
        # Kz 83 as the host computes it: 19 % of 10,000 euros.
        assert "Kz 83 nachgerechnet: 1.900,00 EUR" in befund_seiten[0], befund_seiten[0]
        # A German table of the findings, the file by its name, no path, none
        # of the command line's English.
        for seite in befund_seiten:
            assert re.search(r"Zeile\s+Kz\s+Bezeichnung\s+Wert\s+Meldung", seite), seite
            assert "Befunde: typische_fehler.xml, Fall " in seite, seite
            assert beispiele not in seite and ".xml:" not in seite, seite
            assert not re.search(r"\bcase \d|whole return|validate returned", seite), seite
        # Fall 1: line 8, Kz 83 with its label and the file's value, then the message.
        assert re.search(r"^8\s+83\s+Verbleibende\s+1900,00\s+Als gueltiger Wert",
                         befund_seiten[0], re.M), befund_seiten[0]
        # The clean cases at the end: 3 pages of the return, 4 of the
        # application, without the mark.
        assert all("Entwurf" not in t for t in seiten[-7:]), "a clean case carries the mark"
        assert len(entwurf) == len(seiten) - 7, (len(entwurf), len(seiten))
        # Nothing was transmitted: no page says so. The footer's creation
        # date is the day of the print (the cases give none).
        assert not [t for t in seiten if UEBERMITTELT in t], "a page claims a transmission"
        heute = [time.strftime("%d.%m.%Y", time.localtime(time.time() + d)) for d in (-60, 0)]
        assert re.search(r"Erstellt am:\s+(%s)" % "|".join(heute), seiten[-1]), seiten[-1][-300:]

        # A value longer than its field: said on standard error, and on the
        # findings page of a draft.
        lang = os.path.join(ordner, "lang.xml")
        with open(monat, encoding="utf-8") as quelle, open(lang, "w", encoding="utf-8") as aus:
            kanzlei = "Steuerkanzlei Schmid und Partner mbB, Niederlassung Bremen-Nord"
            aus.write(quelle.read().replace(
                '<Feld name="09">', '<Feld name="BERATER_BEZEICHNUNG">%s</Feld>\n'
                '    <Feld name="09">' % kanzlei))
        erg = lauf([tavo, "print", lang, "-o", os.path.join(ordner, "lang.pdf")])
        assert erg.returncode == 0, erg.stderr
        assert ('case 1: BERATER_BEZEICHNUNG is printed cut to "Steuerkanzlei Schmid" (20 of 63 '
                'characters; field berater_bezeichnung, page 3)') in erg.stderr, erg.stderr
        with open(lang, encoding="utf-8") as quelle:
            entwurf_text = quelle.read().replace('<Feld name="83">540.00</Feld>', "")
        with open(lang, "w", encoding="utf-8") as aus:
            aus.write(entwurf_text)
        erg = lauf([tavo, "print", lang, "-o", os.path.join(ordner, "lang.pdf")])
        assert erg.returncode == 1 and "printed cut" in erg.stderr, erg.stderr
        befund = seiten_texte(os.path.join(ordner, "lang.pdf"))[-1]
        assert 'Gek\u00fcrzt gedruckt (Seite 3, BERATER_BEZEICHNUNG): "Steuerkanzlei Schmid"' \
            in befund, befund
        os.remove(lang)
        os.remove(os.path.join(ordner, "lang.pdf"))

        gueltig = os.path.join(ordner, "gueltig.pdf")
        erg = lauf([tavo, "print", "--only-valid", fehler, monat, "-o", gueltig])
        assert erg.returncode == 2, erg.stderr
        seiten = seiten_texte(gueltig)
        assert len(seiten) == 3 and all("Entwurf" not in t for t in seiten), len(seiten)
        assert "6 of them skipped" in erg.stderr, erg.stderr

        ziel = os.path.join(ordner, "einzeln") + "/"
        os.mkdir(ziel)
        erg = lauf([tavo, "print", monat, svz, fehler, "-o", ziel, "--jobs", "2"])
        assert erg.returncode == 2, erg.stderr
        namen = sorted(os.listdir(ziel))
        erwartet = sorted(["ustva_monat_2011_1.pdf", "svz_anmeldung_2011_1.pdf"] +
                          ["typische_fehler_%d.pdf" % i for i in range(1, 7)])
        assert namen == erwartet, namen
        assert len(seiten_texte(os.path.join(ziel, "svz_anmeldung_2011_1.pdf"))) == 4

        # Usage and output errors: status 2 and no file left behind.
        for argumente, meldung in [
            ([monat], "print needs -o"),
            ([monat, "-o", os.path.join(ordner, "fehlt") + "/"], "does not exist"),
            ([monat, "-o", os.path.join(ordner, "fehlt", "x.pdf")], "cannot write"),
            (["--blank", "58", "2011", "--period", "201203", "-o", alle], "--period must be"),
            (["--blank", "58", "2011", "--period", "201113", "-o", alle],
             "--period 201113: 13 is no period code: months are 01 to 12, quarters 41 to 44"),
            (["--blank", "58", "2007", "-o", os.path.join(ordner, "x.pdf")],
             "no print template is registered"),
            ([monat, "--jobs", "0", "-o", alle], "--jobs needs"),
        ]:
            erg = lauf([tavo, "print"] + argumente)
            assert erg.returncode == 2 and meldung in erg.stderr, (argumente, erg.stderr)
            # A file that could not be written claims no case printed.
            assert not re.search(r"printed [1-9]", erg.stderr), (argumente, erg.stderr)
        assert sorted(os.listdir(ordner)) == ["alle.pdf", "einzeln", "gueltig.pdf"], \
            os.listdir(ordner)
        print("print command behaves")


def parallel(tavo, beispiele):
    def faelle(name):
        text = open(os.path.join(beispiele, name), encoding="utf-8").read()
        return text[text.index("<Steuerfall "):text.rindex("</Steuerfall>") + len("</Steuerfall>")]
    with tempfile.TemporaryDirectory() as ordner:
        datei = os.path.join(ordner, "viele.xml")
        with open(datei, "w", encoding="utf-8") as aus:
            aus.write('<?xml version="1.0" encoding="UTF-8"?>\n<Steuerfaelle>\n' +
                      faelle("ustva_monat_2011.xml") * 40 + faelle("svz_anmeldung_2011.xml") * 8 +
                      "\n</Steuerfaelle>\n")
        ziel = os.path.join(ordner, "je_fall") + "/"
        os.mkdir(ziel)
        erg = lauf([tavo, "print", datei, "--jobs", "4", "-o", ziel])
        assert erg.returncode == 0, erg.stderr
        assert len(os.listdir(ziel)) == 48, sorted(os.listdir(ziel))
        alle = os.path.join(ordner, "alle.pdf")
        erg = lauf([tavo, "print", datei, "--jobs", "4", "-o", alle])
        assert erg.returncode == 0, erg.stderr
        erg = lauf(["pdfinfo", alle])
        assert re.search(r"^Pages:\s+152$", erg.stdout, re.M), erg.stdout
        print("48 cases printed on four threads")


def uebersicht(tavo):
    fall = ('<Steuerfall unterfallart="58" zeitraum="202503" finanzamt="2801" version="2025">'
            '<Feld name="09">12345</Feld><Feld name="81">10000</Feld>'
            '<Feld name="35">1000</Feld><Feld name="36">160.00</Feld>'
            '<Feld name="66">1234.56</Feld><Feld name="83">%s</Feld></Steuerfall>')
    klassenpfad = ":".join("/usr/share/java/%s.jar" % j for j in JARS)
    with tempfile.TemporaryDirectory() as ordner:
        for kz83, status in (("825.44", 0), ("900.00", 1)):
            datei = os.path.join(ordner, "fall.xml")
            with open(datei, "w", encoding="utf-8") as aus:
                aus.write(fall % kz83)
            pdf = os.path.join(ordner, "fall.pdf")
            erg = lauf([tavo, "print", datei, "-o", pdf])
            assert erg.returncode == status, erg.stderr
            seiten = seiten_texte(pdf)
            assert len(seiten) == 1 + status, seiten
            text = " ".join(seiten[0].split())
            for teil in ("Umsatzsteuer-Voranmeldung 2025", "kein amtlicher Vordruck",
                         "M\u00e4rz 2025 (202503)", "(13) 81", "10.000 1.900,00",
                         "35/36", "1.000 160,00", "- 1.234,56", "nachgerechnet 825,44 EUR",
                         "eingetragen %s EUR" % kz83.replace(".", ",")):
                assert teil in text, (teil, text)
            assert ("Entwurf" in text) == bool(status), text
            if status:
                assert "(Rechnung_Kz83_Abweichung, Host)" in " ".join(seiten[1].split()), seiten[1]
            erg = lauf(["java", "-cp", klassenpfad, "org.apache.pdfbox.preflight.Validator_A1b",
                        pdf])
            assert erg.returncode == 0 and "is a valid PDF/A-1b file" in erg.stdout, \
                erg.stdout + erg.stderr


def viele(tavo, beispiele):
    # More cases with findings than one level of the page tree holds (32,767
    # pages, four a case): all in one document.
    text = open(os.path.join(beispiele, "typische_fehler.xml"), encoding="utf-8").read()
    fall = text[text.index("<Steuerfall "):text.index("</Steuerfall>") + len("</Steuerfall>")]
    with tempfile.TemporaryDirectory() as ordner:
        datei = os.path.join(ordner, "viele.xml")
        with open(datei, "w", encoding="utf-8") as aus:
            aus.write('<?xml version="1.0" encoding="UTF-8"?>\n<Steuerfaelle>\n' +
                      (fall + "\n") * 8200 + "</Steuerfaelle>\n")
        alle = os.path.join(ordner, "alle.pdf")
        erg = lauf([tavo, "print", datei, "-o", alle])
        assert erg.returncode == 1, erg.stderr
        assert "printed 8200 cases to" in erg.stderr and "skipped" not in erg.stderr, erg.stderr
        erg = lauf(["pdfinfo", alle])
        seiten = int(re.search(r"^Pages:\s+(\d+)$", erg.stdout, re.M).group(1))
        assert seiten > 32767, erg.stdout
        erg = lauf(["qpdf", "--check", alle])
        assert erg.returncode == 0, erg.stdout + erg.stderr
        # PDF/A keeps every array within 8,191 elements: the page tree too.
        offen = os.path.join(ordner, "offen.pdf")
        erg = lauf(["qpdf", "--qdf", "--object-streams=disable", alle, offen])
        assert erg.returncode == 0, erg.stderr
        with open(offen, "rb") as datei:
            kinder = [len(re.findall(rb"\d+ 0 R", liste))
                      for liste in re.findall(rb"/Kids \[([^\]]*)\]", datei.read())]
        assert sum(kinder) > seiten and max(kinder) <= 8191, (len(kinder), max(kinder))
        print("8200 cases printed into one document of %d pages" % seiten)


def main():
    if sys.argv[2] == "uebersicht":
        uebersicht(sys.argv[1])
        return
    if sys.argv[2] in ("befehl", "parallel", "viele"):
        {"befehl": befehl, "parallel": parallel, "viele": viele}[sys.argv[2]](sys.argv[1],
                                                                            sys.argv[3])
        return
    tavo, was, art, jahr, periode = sys.argv[1:6]
    {"lage": pruefe_lage, "preflight": preflight, "zeichnung": zeichnung}[was](
        tavo, art, jahr, periode)


if __name__ == "__main__":
    main()
