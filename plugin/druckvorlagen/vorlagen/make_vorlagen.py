#!/usr/bin/env python3
"""Writes the print templates of the VAT advance return.

One XML document per row of vorlagen.tsv: the advance return (form USt 1 A,
data kind 58) and the application for the deadline extension with the special
prepayment (form USt 1 H, data kind 57) for the years 2008 to 2014, and for 58
in 2011 a second document for the first half-year. Each document describes the
printed form for the host's print engine: page set-up, the fixed parts of every
page (texts, lines, frames, Kennzahl boxes, check boxes), the run data (where
each Kennzahl and address field of the year is printed and how) and the styles.

The documents are ISO-8859-15. Each must be exactly as long as its row's
laenge: the few bytes the content leaves short are closed by a blank-filled
comment after the root element. The script fails when a document's content is
longer than its laenge, when the filler would reach 1 % of it, or when a
document's Kennzahlen differ from those of its form and year.

Usage: make_vorlagen.py [--check | --groessen]
  --check     compare with the committed files instead of writing them;
  --groessen  print each document's content size against its laenge.
"""

import argparse
import os
import sys

HIER = os.path.dirname(os.path.abspath(__file__))
TABELLE = os.path.join(HIER, "vorlagen.tsv")
KODIERUNG = "iso-8859-15"
FUELLUNG_ANTEIL = 0.01  # the filler stays below this share of a document

# ---------------------------------------------------------------------------
# A small XML tree.


def zahl(wert):
    """Millimetres and points with one decimal."""
    return "%.1f" % wert


def maskiere(text, in_attribut=False):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    if in_attribut:
        text = text.replace('"', "&quot;")
    return text


class Knoten:
    """An element: tag, attributes in the order given, children or text.

    Attribute names are given as keywords; an underscore stands for a hyphen.
    None values are left out, floats are written with one decimal.
    """

    def __init__(self, tag, text=None, **attribute):
        self.tag = tag
        self.text = text
        self.attribute = []
        for name, wert in attribute.items():
            if wert is None:
                continue
            if isinstance(wert, float):
                wert = zahl(wert)
            self.attribute.append((name.rstrip("_").replace("_", "-"), str(wert)))
        self.kinder = []

    def dazu(self, kind):
        self.kinder.append(kind)
        return kind

    def neu(self, tag, text=None, **attribute):
        return self.dazu(Knoten(tag, text, **attribute))

    def schreibe(self, zeilen, tiefe):
        einzug = "  " * tiefe
        attribute = "".join(' %s="%s"' % (n, maskiere(w, True)) for n, w in self.attribute)
        if self.kinder:
            zeilen.append("%s<%s%s>" % (einzug, self.tag, attribute))
            for kind in self.kinder:
                kind.schreibe(zeilen, tiefe + 1)
            zeilen.append("%s</%s>" % (einzug, self.tag))
        elif self.text is not None:
            zeilen.append("%s<%s%s>%s</%s>" % (einzug, self.tag, attribute, maskiere(self.text),
                                              self.tag))
        else:
            zeilen.append("%s<%s%s/>" % (einzug, self.tag, attribute))


# ---------------------------------------------------------------------------
# What the print engine knows: its element classes, the page set-up and the
# styles.

REGISTRIERKLASSEN = [
    ("tavo.druck.element.SeitenElement", "seite"),
    ("tavo.druck.element.BereichElement", "bereich"),
    ("tavo.druck.element.TextElement", "text"),
    ("tavo.druck.element.AbsatzElement", "absatz"),
    ("tavo.druck.element.LinienElement", "linie"),
    ("tavo.druck.element.RahmenElement", "rahmen"),
    ("tavo.druck.element.KennzahlElement", "kennzahl"),
    ("tavo.druck.element.KaestchenElement", "kaestchen"),
    ("tavo.druck.element.FeldElement", "feld"),
    ("tavo.druck.element.BetragElement", "betrag"),
    ("tavo.druck.element.MarkierungElement", "markierung"),
]

# Text styles: name, font, cut, size (pt), alignment, colour, line spacing,
# background (or None).
TEXTFORMATE = [
    ("normal", "Helvetica", "normal", 8.0, "links", "#000000", 1.2, None),
    ("titel", "Helvetica", "fett", 13.0, "links", "#000000", 1.1, None),
    ("titel-jahr", "Helvetica", "fett", 18.0, "rechts", "#000000", 1.0, None),
    ("untertitel", "Helvetica", "fett", 9.0, "links", "#000000", 1.15, None),
    ("abschnitt", "Helvetica", "fett", 8.5, "links", "#000000", 1.2, "#E6E6E6"),
    ("unterabschnitt", "Helvetica", "fett", 7.5, "links", "#000000", 1.2, None),
    ("zeilentext", "Helvetica", "normal", 7.5, "links", "#000000", 1.15, None),
    ("zeilentext-fett", "Helvetica", "fett", 7.5, "links", "#000000", 1.15, None),
    ("zeilentext-klein", "Helvetica", "normal", 6.5, "links", "#000000", 1.1, None),
    ("zeilennummer", "Helvetica", "normal", 6.5, "rechts", "#4D4D4D", 1.0, None),
    ("spaltenkopf", "Helvetica", "fett", 6.5, "mitte", "#000000", 1.1, None),
    ("spaltenkopf-klein", "Helvetica", "normal", 6.0, "mitte", "#000000", 1.0, None),
    ("kennzahl", "Helvetica", "fett", 7.0, "mitte", "#000000", 1.0, "#C8C8C8"),
    ("kennzahl-amtlich", "Helvetica", "normal", 6.0, "mitte", "#000000", 1.0, "#E6E6E6"),
    ("wert", "Courier", "normal", 9.0, "links", "#000000", 1.0, None),
    ("wert-klein", "Courier", "normal", 8.0, "links", "#000000", 1.0, None),
    ("wert-mitte", "Courier", "fett", 10.0, "mitte", "#000000", 1.0, None),
    ("markierung", "Helvetica", "fett", 10.0, "mitte", "#000000", 1.0, None),
    ("kaestchentext", "Helvetica", "normal", 7.0, "links", "#000000", 1.0, None),
    ("zeitraumcode", "Helvetica", "normal", 5.5, "links", "#4D4D4D", 1.0, None),
    ("hinweis", "Helvetica", "normal", 6.5, "block", "#000000", 1.2, None),
    ("hinweis-fett", "Helvetica", "fett", 6.5, "links", "#000000", 1.2, None),
    ("fussnote", "Helvetica", "normal", 6.0, "links", "#000000", 1.1, None),
    ("amtlich", "Helvetica", "normal", 6.0, "links", "#000000", 1.1, "#F2F2F2"),
    ("anleitung", "Helvetica", "normal", 7.0, "block", "#000000", 1.25, None),
    ("anleitung-titel", "Helvetica", "fett", 8.0, "links", "#000000", 1.25, None),
    ("kopfzeile", "Helvetica", "normal", 7.0, "links", "#000000", 1.0, None),
    ("fusszeile", "Helvetica", "normal", 6.0, "links", "#4D4D4D", 1.0, None),
    ("fusszeile-rechts", "Helvetica", "normal", 6.0, "rechts", "#4D4D4D", 1.0, None),
    ("vermerk", "Helvetica", "kursiv", 7.0, "mitte", "#4D4D4D", 1.0, None),
]

# Line and frame styles: name, line width (mm), colour, dash pattern, fill.
LINIENFORMATE = [
    ("linie-fein", 0.1, "#000000", "durchgehend", None),
    ("linie-duenn", 0.2, "#000000", "durchgehend", None),
    ("linie-mittel", 0.4, "#000000", "durchgehend", None),
    ("linie-stark", 0.8, "#000000", "durchgehend", None),
    ("linie-raster", 0.1, "#999999", "punktiert", None),
    ("linie-unterschrift", 0.2, "#000000", "gestrichelt", None),
    ("wertrahmen", 0.2, "#000000", "durchgehend", "#FFFFFF"),
    ("summenrahmen", 0.4, "#000000", "durchgehend", "#F2F2F2"),
    ("bereichsrahmen", 0.3, "#000000", "durchgehend", None),
    ("amtsrahmen", 0.3, "#000000", "durchgehend", "#F2F2F2"),
    ("kaestchen", 0.2, "#000000", "durchgehend", "#FFFFFF"),
]


# Amount styles: name, cut, decimals.
BETRAGSFORMATE = [
    ("betrag-euro", "normal", "0"),
    ("betrag-cent", "normal", "2"),
    ("summe-cent", "fett", "2"),
]


def formatvorlagen():
    wurzel = Knoten("formatvorlagen", typ="PDF")
    for name, schrift, schnitt, groesse, ausrichtung, farbe, abstand, hintergrund in TEXTFORMATE:
        wurzel.neu("formatvorlage", name=name, art="text", schrift=schrift, schnitt=schnitt,
                   groesse=groesse, ausrichtung=ausrichtung, farbe=farbe,
                   zeilenabstand="%.2f" % abstand, hintergrund=hintergrund)
    for name, staerke, farbe, muster, fuellung in LINIENFORMATE:
        wurzel.neu("formatvorlage", name=name, art="linie", strichstaerke="%.1f" % staerke,
                   farbe=farbe, muster=muster, fuellung=fuellung)
    # Amounts: font and number format; cents stand in a column of their own.
    for name, schnitt, stellen in BETRAGSFORMATE:
        wurzel.neu("formatvorlage", name=name, art="betrag", schrift="Courier", schnitt=schnitt,
                   groesse="10.0", ausrichtung="rechts", farbe="#000000",
                   nachkommastellen=stellen, centbreite=CT_B if stellen == "2" else None,
                   dezimaltrenner=",", tausendertrenner=".", minus="voran")
    wurzel.neu("formatvorlage", name="datum", art="datum", eingabe="TTMMJJJJ",
               ausgabe="TT.MM.JJJJ")
    return wurzel


# The style an element of a class takes when it names none.
STANDARDFORMATE = [
    ("text", "normal"),
    ("absatz", "normal"),
    ("rahmen", "wertrahmen"),
    ("kennzahl", "kennzahl"),
    ("kaestchen", "kaestchen"),
    ("feld", "wert"),
    ("betrag", "betrag-euro"),
    ("markierung", "markierung"),
]


def ohne_standardformate(knoten):
    """Drops the style attributes that name their class's standard style."""
    standard = dict(STANDARDFORMATE)
    if knoten.tag in standard:
        knoten.attribute = [(n, w) for n, w in knoten.attribute
                            if not (n == "formatvorlage" and w == standard[knoten.tag])]
    for kind in knoten.kinder:
        ohne_standardformate(kind)


def konfigurationen(v):
    wurzel = Knoten("konfigurationen")
    eintraege = [
        ("ausgabe.format", "PDF"),
        ("ausgabe.version", "1.4"),
        ("ausgabe.komprimieren", "ja"),
        ("ausgabe.schreibschutz", "nein"),
        ("druck.kopien", "1"),
        ("druck.duplex", "nein"),
        ("druck.skalierung", "keine"),
        ("druck.papierzufuhr", "automatisch"),
        ("seite.format", "A4"),
        ("seite.breite", "210.0"),
        ("seite.hoehe", "297.0"),
        ("seite.ausrichtung", "hochformat"),
        ("seite.rand.oben", "8.0"),
        ("seite.rand.unten", "8.0"),
        ("seite.rand.links", "6.0"),
        ("seite.rand.rechts", "8.0"),
        ("masseinheit", "mm"),
        ("ursprung", "oben-links"),
        ("zeichensatz", "ISO-8859-15"),
        ("schrift.standard", "Helvetica"),
        ("schrift.einbetten", "nein"),
        ("formatvorlage.standard", "normal"),
        ("dokument.titel", v.titel),
        ("dokument.thema", v.thema),
        ("dokument.stichwoerter", "Umsatzsteuer %s %s %s" % (v.vordruck_druck, v.jahr, v.datenart)),
        ("dokument.verfahren", "SorbelAnmeldung"),
        ("dokument.sprache", "de-DE"),
        ("zahlen.dezimaltrenner", ","),
        ("zahlen.tausendertrenner", "."),
        ("datum.format", "TT.MM.JJJJ"),
        ("vordruck.name", v.vordruck),
        ("vordruck.jahr", str(v.jahr)),
        ("vordruck.seiten", str(v.seitenzahl)),
        ("felder.leer", "ausblenden"),
        ("felder.ueberlauf", "kuerzen"),
        ("betraege.null", "drucken"),
        ("betraege.waehrung", "EUR"),
        ("markierung.zeichen", "X"),
        ("kennzahlen.anzeigen", "ja"),
        ("zeilennummern.anzeigen", "ja"),
    ]
    for schluessel, wert in eintraege:
        wurzel.neu("konfiguration", schluessel=schluessel, wert=wert)
    for element, format_ in STANDARDFORMATE:
        wurzel.neu("konfiguration", schluessel="formatvorlage." + element, wert=format_)
    return wurzel


# ---------------------------------------------------------------------------
# The fields.

# The fields come from the field tables (feldinfo/data/): the Kennzahlen of
# each form and year, the address and record fields of every form, and each
# field's type letter and length.
sys.path.insert(0, os.path.join(HIER, os.pardir, os.pardir, "feldinfo", "data"))
import tabellen  # noqa: E402

_FELDER = tabellen.feld_zeilen()
_KENNZAHLEN = tabellen.kennzahlen_nach_art()
_LETZTES_JAHR = max(jahr for jahr, _ in _KENNZAHLEN)

# Kennzahlen by how they are printed, their type letter: whole euros that may
# be negative (N), euros and cents that may be negative (P), whole euros
# without sign (U), euros and cents without sign (%), a "1" for yes (J), text
# (C).
KZ_ART = {feld: z[1] for feld, z in _FELDER.items() if feld.isdigit()}


def kennzahlen_des_jahres(datenart, jahr):
    """The Kennzahlen of the data kind's form; a year after the tables' last
    has that year's."""
    return _KENNZAHLEN[(min(jahr, _LETZTES_JAHR), datenart)]


ADRESSFELDER = tabellen.adressfelder()

# Printed length of the address and record fields: their maximum length.
FELDLAENGE = {feld: _FELDER[feld][3] for feld in ADRESSFELDER}


# German captions of the fields in the list of transmitted data.
PERSONENTEXTE = {
    "BEZEICHNUNG": "Firmenbezeichnung", "NAMENSVORSATZ": "Namensvorsatz", "VORNAME": "Vorname",
    "NAMENSZUSATZ": "Namenszusatz", "NACHNAME": "Name", "ANSCHRIFTEN_ZUSATZ": "Anschriftenzusatz",
    "STRASSE": "Straße", "HAUSNUMMER": "Hausnummer", "HSNR_ZUSATZ": "Hausnummernzusatz",
    "PLZ": "Postleitzahl", "ORT": "Ort", "AUSLANDS_PLZ": "Postleitzahl (Ausland)",
    "LAND": "Land", "GROSSKUNDEN_PLZ": "Großkunden-Postleitzahl", "POSTFACH": "Postfach",
    "POSTFACH_PLZ": "Postleitzahl des Postfachs", "POSTFACH_ORT": "Ort des Postfachs",
    "TELEFON": "Telefon", "EMAIL": "E-Mail-Adresse"}
PERSONENFOLGE = ["BEZEICHNUNG", "NAMENSVORSATZ", "VORNAME", "NAMENSZUSATZ", "NACHNAME",
                 "ANSCHRIFTEN_ZUSATZ", "STRASSE", "HAUSNUMMER", "HSNR_ZUSATZ", "PLZ", "ORT",
                 "AUSLANDS_PLZ", "LAND", "GROSSKUNDEN_PLZ", "POSTFACH", "POSTFACH_PLZ",
                 "POSTFACH_ORT", "TELEFON", "EMAIL"]
# The person fields of the tables: BERATER_ and UNTERNEHMER_ have the same.
PERSONENFELDER = sorted(f[len("BERATER_"):] for f in ADRESSFELDER if f.startswith("BERATER_"))
assert PERSONENFELDER == sorted(f[len("UNTERNEHMER_"):] for f in ADRESSFELDER
                                if f.startswith("UNTERNEHMER_"))
assert sorted(PERSONENFOLGE) == PERSONENFELDER

UEBERMITTLUNGSTEXTE = [
    ("DATENLIEFERANT_NAME", "Name des Datenlieferanten"),
    ("DATENLIEFERANT_STRASSE", "Straße"),
    ("DATENLIEFERANT_PLZ", "Postleitzahl"),
    ("DATENLIEFERANT_ORT", "Ort"),
    ("DATENLIEFERANT_TELEFON", "Telefon"),
    ("DATENLIEFERANT_EMAIL", "E-Mail-Adresse"),
    ("ERSTELLUNGS_DATUM", "Erstellt am"),
    ("EDS_TYP", "Art des Datensatzes"),
    ("EDS_TYP_VERSION", "Version des Datensatzes"),
    ("SATZ_4_STEUERNUMMER", "Steuernummer"),
    ("SATZ_4_AZ_JAHR", "Jahr des Anmeldungszeitraums"),
    ("SATZ_4_AZ_ZEITRAUM", "Anmeldungszeitraum"),
    ("SATZ_4_LFNR", "Laufende Nummer"),
    ("MANDANT_NUMMER", "Mandantennummer"),
    ("MANDANT_NAME", "Name des Mandanten"),
    ("MANDANT_VORNAME", "Vorname des Mandanten"),
    ("MANDANT_BEARBEITER_KENNZEICHEN", "Bearbeiterkennzeichen"),
]

MONATE = ["Jan.", "Feb.", "März", "April", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.",
          "Nov.", "Dez."]
QUARTALE = ["I. Kalendervierteljahr", "II. Kalendervierteljahr", "III. Kalendervierteljahr",
            "IV. Kalendervierteljahr"]

# ---------------------------------------------------------------------------
# Geometry of a form page (mm from the upper left corner).

SEITE_B, SEITE_H = 210.0, 297.0
ZNR_X, ZNR_B = 6.0, 7.0          # line numbers
TEXT_X, TEXT_B = 15.0, 104.0     # line texts
KZ1_X, KZ_B, KZ_H = 120.0, 7.0, 4.0
W1_X, W1_B = 127.5, 31.0         # left value column: tax base in whole euros
KZ2_X = 160.0
W2_X, W2_B, CT_B = 167.5, 33.5, 8.0  # right value column: tax in euros and cents
RECHTS = 201.0
ZEILE_H = 4.6


def text_zeilen(text, breite_zeichen=74):
    """How many printed lines a line text needs in the text column."""
    zeilen, laenge = 1, 0
    for wort in text.split():
        if laenge and laenge + 1 + len(wort) > breite_zeichen:
            zeilen += 1
            laenge = len(wort)
        else:
            laenge += (1 if laenge else 0) + len(wort)
    return zeilen


class Seite:
    """One printed page: its fixed elements and its run data, laid out from
    the top down."""

    def __init__(self, vorlage, nr, name):
        self.vorlage = vorlage
        self.nr = nr
        self.fix = Knoten("seite", nr=nr, name=name, breite=SEITE_B, hoehe=SEITE_H,
                          formatvorlage="normal")
        self.lauf = []  # (block name, element)
        self.y = 0.0
        self.bereich = self.fix
        self.laufblock = "kopf"

    # Fixed elements -------------------------------------------------------

    def text(self, x, y, breite, text, format_="normal", hoehe=None, zeile=None):
        """A text; `zeile` is the form's line number, printed in the margin
        level with the text's last line."""
        if hoehe is not None:
            return self.bereich.neu("absatz", text, zeile=zeile, x=x, y=y, breite=breite,
                                    hoehe=hoehe, formatvorlage=format_)
        return self.bereich.neu("text", text, zeile=zeile, x=x, y=y, breite=breite,
                                formatvorlage=format_)

    def linie(self, x1, y1, x2, y2, format_="linie-duenn"):
        self.bereich.neu("linie", x1=x1, y1=y1, x2=x2, y2=y2, formatvorlage=format_)

    def rahmen(self, x, y, breite, hoehe, format_="wertrahmen", name=None, teilung=None):
        """A frame; `teilung` draws a thin divider that far from its right
        edge (the cents of an amount)."""
        self.bereich.neu("rahmen", name=name, x=x, y=y, breite=breite, hoehe=hoehe,
                         teilung=teilung, formatvorlage=format_)

    def kennzahl(self, x, y, nummer, format_="kennzahl"):
        self.bereich.neu("kennzahl", x=x, y=y, breite=KZ_B, hoehe=KZ_H, nummer=nummer,
                         formatvorlage=format_)

    def kaestchen(self, name, x, y, groesse=3.5):
        self.bereich.neu("kaestchen", name=name, x=x, y=y, breite=groesse, hoehe=groesse,
                         formatvorlage="kaestchen")

    def neuer_bereich(self, name, titel=None, laufblock=None):
        """Starts a group of fixed elements; the run data that follow go to
        the group `laufblock` (default: the same name)."""
        self.bereich = self.fix.neu("bereich", name=name, titel=titel)
        self.laufblock = laufblock or name

    def abschnitt(self, name, titel, laufblock=None):
        """A section: its heading band across the page."""
        self.neuer_bereich(name, laufblock=laufblock)
        self.rahmen(TEXT_X - 9.0, self.y, RECHTS - TEXT_X + 9.0, ZEILE_H, "summenrahmen")
        self.text(TEXT_X, self.y + 1.1, RECHTS - TEXT_X, titel, "abschnitt")
        self.y += ZEILE_H + 0.5

    # Run data -------------------------------------------------------------

    def daten(self, element):
        self.lauf.append((self.laufblock, element))
        return element

    def betrag(self, kz, x, y, breite):
        art = KZ_ART[kz]
        cent = art in ("P", "%")
        return self.daten(Knoten(
            "betrag", name="kz" + kz, kennzahl=kz.lstrip("0"), x=x, y=y + 0.6, breite=breite,
            hoehe=ZEILE_H - 1.2, formatvorlage="betrag-cent" if cent else "betrag-euro",
            vorzeichen="ohne" if art in ("U", "%") else None))

    def feld(self, name, quelle, x, y, breite, format_="wert", **mehr):
        return self.daten(Knoten("feld", name=name, quelle=quelle, x=x, y=y, breite=breite,
                                 hoehe=3.8, formatvorlage=format_,
                                 maxlaenge=str(FELDLAENGE.get(quelle, 0) or "") or None, **mehr))

    # Form lines -----------------------------------------------------------

    def zeilennummer(self, y, nr):
        self.text(ZNR_X, y + 1.3, ZNR_B, str(nr), "zeilennummer")

    def formzeile(self, nr, text, kz1=None, kz2=None, satz=None, summe=None,
                  format_="zeilentext", hinweis=None, leer=False):
        """A line of the form: number, text, and up to two value columns, the
        tax base (kz1) on the left and the tax (kz2) on the right. `satz`
        prints the tax computed from the base at that rate, `summe` a computed
        total (name, [(sign, Kennzahl or total)]); `leer` leaves an empty
        frame in the right column for a figure that is not transmitted."""
        zeilen = text_zeilen(text) + (text_zeilen(hinweis, 86) if hinweis else 0)
        hoehe = ZEILE_H if zeilen == 1 else ZEILE_H + (zeilen - 1) * 3.0
        y = self.y
        wy = y + hoehe - ZEILE_H
        if zeilen == 1:
            self.text(TEXT_X, y + 1.3, TEXT_B, text, format_, zeile=nr)
        else:
            self.text(TEXT_X, y + 0.8, TEXT_B, text, format_,
                      hoehe=hoehe - 1.0 - (3.0 if hinweis else 0.0), zeile=nr)
        if hinweis:
            self.text(TEXT_X, y + hoehe - 3.8, TEXT_B, hinweis, "zeilentext-klein")
        if kz1:
            self.kennzahl(KZ1_X, wy + 0.5, kz1.lstrip("0"))
            self.rahmen(W1_X, wy + 0.3, W1_B, ZEILE_H - 0.6)
            self.betrag(kz1, W1_X + 0.5, wy, W1_B - 1.0)
        if kz2:
            self.kennzahl(KZ2_X, wy + 0.5, kz2.lstrip("0"))
            self.rahmen(W2_X, wy + 0.3, W2_B, ZEILE_H - 0.6, teilung=CT_B)
            self.betrag(kz2, W2_X + 0.5, wy, W2_B - 1.0)
        if leer:
            self.rahmen(W2_X, wy + 0.3, W2_B, ZEILE_H - 0.6, teilung=CT_B)
        if satz:
            self.rahmen(W2_X, wy + 0.3, W2_B, ZEILE_H - 0.6, teilung=CT_B)
            b = self.daten(Knoten("betrag", name="steuer" + kz1, quelle="berechnung",
                                  x=W2_X + 0.5, y=wy + 0.6, breite=W2_B - 1.0,
                                  hoehe=ZEILE_H - 1.2, formatvorlage="betrag-cent"))
            b.neu("berechnung", art="prozent", basis="kz" + kz1, satz=satz, runden="kaufmaennisch")
        if summe:
            name, teile = summe
            self.rahmen(W2_X, wy + 0.3, W2_B, ZEILE_H - 0.6, "summenrahmen", teilung=CT_B)
            b = self.daten(Knoten("betrag", name=name, quelle="berechnung", x=W2_X + 0.5,
                                  y=wy + 0.6, breite=W2_B - 1.0, hoehe=ZEILE_H - 1.2,
                                  formatvorlage="summe-cent"))
            rechnung = b.neu("berechnung", art="summe")
            for vorzeichen, teil in teile:
                rechnung.neu("summand", vorzeichen=vorzeichen, quelle=teil)
        self.y += hoehe

    def janein(self, nr, text, kz, hinweis=None):
        """A line answered by a "1" in the box of its Kennzahl."""
        zeilen = text_zeilen(text, 86) + (text_zeilen(hinweis, 96) if hinweis else 0)
        hoehe = ZEILE_H + (zeilen - 1) * 3.0
        y = self.y
        wy = y + hoehe - ZEILE_H
        self.text(TEXT_X, y + 0.8, 130.0, text, "zeilentext", hoehe=hoehe - 1.0, zeile=nr)
        if hinweis:
            self.text(TEXT_X, y + hoehe - 3.8, 140.0, hinweis, "zeilentext-klein")
        self.kennzahl(KZ2_X + 16.0, wy + 0.5, kz.lstrip("0"))
        self.rahmen(KZ2_X + 24.0, wy + 0.3, 10.0, ZEILE_H - 0.6)
        self.daten(Knoten("feld", name="kz" + kz, kennzahl=kz.lstrip("0"), x=KZ2_X + 24.5,
                          y=wy + 0.6, breite=9.0, hoehe=ZEILE_H - 1.2, formatvorlage="wert-mitte",
                          jawert="1", maxlaenge="1"))
        self.y += hoehe

    def spaltenkoepfe(self, links, rechts):
        y = self.y
        if links:
            self.text(W1_X - 7.5, y + 0.6, W1_B + 7.5, links[0], "spaltenkopf")
            self.text(W1_X - 7.5, y + 3.4, W1_B + 7.5, links[1], "spaltenkopf-klein")
        self.text(W2_X - 7.5, y + 0.6, W2_B + 7.5, rechts[0], "spaltenkopf")
        self.text(W2_X - 7.5, y + 3.4, W2_B + 7.5, rechts[1], "spaltenkopf-klein")
        self.y += 6.5

    def ueberschrift(self, text, format_="unterabschnitt"):
        self.text(TEXT_X, self.y + 1.2, TEXT_B, text, format_)
        self.y += 4.5

    def hinweis(self, text, format_="hinweis", breite=None, zeichen=150):
        breite = breite or RECHTS - TEXT_X
        zeilen = text_zeilen(text, zeichen)
        hoehe = zeilen * 3.0 + 1.0
        self.text(TEXT_X, self.y + 0.5, breite, text, format_, hoehe=hoehe)
        self.y += hoehe + 0.5

    # Page frame -----------------------------------------------------------

    def kopf(self, titel, untertitel=None):
        """The head of a follow-on page: tax number, form name, year."""
        v = self.vorlage
        self.neuer_bereich("kopf%d" % self.nr, laufblock="kopf%d" % self.nr)
        self.text(TEXT_X - 9.0, 9.0, 30.0, "Steuernummer:", "kopfzeile")
        self.rahmen(TEXT_X + 14.0, 8.0, 48.0, 5.0)
        self.feld("steuernummer%d" % self.nr, "SATZ_4_STEUERNUMMER", TEXT_X + 15.0, 8.6, 46.0)
        self.text(120.0, 9.0, 60.0, titel, "untertitel")
        if untertitel:
            self.text(120.0, 13.0, 60.0, untertitel, "zeilentext-klein")
        self.text(181.0, 7.0, 20.0, str(v.jahr), "titel-jahr")
        self.text(TEXT_X - 9.0, 15.0, 30.0, "Unternehmer:", "kopfzeile")
        name = self.daten(Knoten("feld", name="unternehmer%d" % self.nr, x=TEXT_X + 15.0,
                                 y=14.6, breite=90.0, hoehe=3.8, formatvorlage="wert-klein",
                                 ersatzfeld="unternehmer%dname" % self.nr))
        name.neu("teil", quelle="UNTERNEHMER_BEZEICHNUNG")
        name = self.daten(Knoten("feld", name="unternehmer%dname" % self.nr, x=TEXT_X + 15.0,
                                 y=14.6, breite=90.0, hoehe=3.8, formatvorlage="wert-klein",
                                 nur_als_ersatz="ja"))
        name.neu("teil", quelle="UNTERNEHMER_VORNAME")
        name.neu("teil", quelle="UNTERNEHMER_NACHNAME", vortext=" ")
        self.text(120.0, 18.0, 30.0, "Zeitraum:", "kopfzeile")
        zeitraum = self.daten(Knoten("feld", name="zeitraum%d" % self.nr, x=135.0, y=17.6,
                                     breite=25.0, hoehe=3.8, formatvorlage="wert-klein"))
        zeitraum.neu("teil", quelle="SATZ_4_AZ_ZEITRAUM")
        zeitraum.neu("teil", quelle="SATZ_4_AZ_JAHR", vortext="/")
        self.text(ZNR_X, 21.0, ZNR_B, "Zeile", "zeilennummer")
        self.linie(TEXT_X - 9.0, 24.0, RECHTS, 24.0, "linie-mittel")
        self.y = 25.0

    def fuss(self):
        v = self.vorlage
        if self.y > 283.0:
            raise SystemExit("%s: Seite %d läuft in die Fußzeile (y = %.1f)" % (
                v.dateiname, self.nr, self.y))
        self.neuer_bereich("fuss%d" % self.nr, laufblock="fuss%d" % self.nr)
        self.linie(TEXT_X - 9.0, 284.0, RECHTS, 284.0, "linie-duenn")
        self.text(TEXT_X - 9.0, 285.5, 120.0, "%s %d - %s" % (v.vordruck_druck, v.jahr, v.titel),
                  "fusszeile")
        self.text(TEXT_X - 9.0, 288.5, 120.0,
                  "Diese Anmeldung wurde elektronisch an die Finanzverwaltung übermittelt.",
                  "fusszeile")
        self.text(150.0, 285.5, 51.0, "Seite %d von %d" % (self.nr, v.seitenzahl),
                  "fusszeile-rechts")
        self.text(150.0, 288.5, 30.0, "Erstellt am:", "fusszeile-rechts")
        self.feld("erstellt%d" % self.nr, "ERSTELLUNGS_DATUM", 181.0, 288.2, 20.0, "wert-klein",
                  datumsformat="datum")


# ---------------------------------------------------------------------------
# Parts both forms share.


def adressblock(s, praefix, x, y, breite, zeilenabstand=4.2):
    """The composed address of the entrepreneur or the adviser: name, street,
    town, post box, contact, one printed line each."""
    p = praefix
    zeilen = [
        ("bezeichnung", [(p + "BEZEICHNUNG", "")]),
        ("name", [(p + "NAMENSVORSATZ", ""), (p + "VORNAME", " "), (p + "NAMENSZUSATZ", " "),
                  (p + "NACHNAME", " ")]),
        ("zusatz", [(p + "ANSCHRIFTEN_ZUSATZ", "")]),
        ("strasse", [(p + "STRASSE", ""), (p + "HAUSNUMMER", " "), (p + "HSNR_ZUSATZ", " ")]),
        ("ort", [(p + "PLZ", ""), (p + "AUSLANDS_PLZ", ""), (p + "ORT", " "), (p + "LAND", ", ")]),
        ("postfach", [(p + "POSTFACH", "Postfach "), (p + "GROSSKUNDEN_PLZ", ", "),
                      (p + "POSTFACH_PLZ", ", "), (p + "POSTFACH_ORT", " ")]),
        ("kontakt", [(p + "TELEFON", "Telefon "), (p + "EMAIL", ", E-Mail ")]),
    ]
    for i, (name, teile) in enumerate(zeilen):
        f = s.daten(Knoten("feld", name=p.lower() + name, x=x, y=y + i * zeilenabstand,
                           breite=breite, hoehe=3.8, formatvorlage="wert",
                           leerzeile="entfernen"))
        for quelle, vor in teile:
            f.neu("teil", quelle=quelle, vortext=vor or None)


def zeitraum_auswahl(s, v, y, nur_jahr=False):
    """The period boxes; the box whose code matches the case's period is
    marked."""
    s.neuer_bereich("zeitraum", titel="Voranmeldungszeitraum", laufblock="zeitraum")
    jj = "%02d" % (v.jahr % 100)
    # The cross goes into the box named by the choice for the period code.
    auswahl = s.daten(Knoten("markierung", name="zeitraum", quelle="SATZ_4_AZ_ZEITRAUM",
                             formatvorlage="markierung", vergleich="zahl", sonst="keine"))
    s.text(110.0, y, 90.0, "Voranmeldungszeitraum", "unterabschnitt")
    s.text(110.0, y + 3.5, 45.0, "bei monatlicher Abgabe bitte ankreuzen", "zeilentext-klein")
    s.text(158.0, y + 3.5, 43.0, "bei vierteljährlicher Abgabe bitte ankreuzen",
           "zeilentext-klein")
    for i, monat in enumerate(MONATE):
        spalte, reihe = divmod(i, 4)
        x = 110.0 + spalte * 16.0
        yy = y + 7.5 + reihe * 5.0
        code = "%02d" % (i + 1)
        s.text(x, yy + 0.2, 6.0, "%s %s" % (jj, code), "zeitraumcode")
        s.kaestchen("zr" + code, x + 5.5, yy)
        s.text(x + 9.5, yy + 0.4, 7.0, monat, "kaestchentext")
        auswahl.neu("auswahl", wert=code, kaestchen="zr" + code)
    for i, quartal in enumerate(QUARTALE):
        yy = y + 7.5 + i * 5.0
        code = "%d" % (41 + i)
        s.text(158.0, yy + 0.2, 6.0, "%s %s" % (jj, code), "zeitraumcode")
        s.kaestchen("zr" + code, 163.5, yy)
        s.text(167.5, yy + 0.4, 33.0, quartal, "kaestchentext")
        auswahl.neu("auswahl", wert=code, kaestchen="zr" + code)


def erste_kopfzeilen(s, v, titel_zeilen):
    """Head of the first page: tax number, title, tax office and the
    entrepreneur's address."""
    s.neuer_bereich("kopf1", laufblock="kopf1")
    s.text(ZNR_X, 8.0, ZNR_B, "Zeile", "zeilennummer")
    for i in range(1, 4):
        s.zeilennummer(9.5 + i * 4.5, i)
    s.text(TEXT_X, 11.0, 30.0, "Steuernummer", "kopfzeile")
    s.rahmen(TEXT_X + 20.0, 9.8, 58.0, 5.2)
    s.feld("steuernummer", "SATZ_4_STEUERNUMMER", TEXT_X + 21.0, 10.5, 56.0)
    s.text(TEXT_X, 17.0, 90.0, "Eingangsstempel oder -datum", "zeilentext-klein")
    s.rahmen(TEXT_X, 19.0, 80.0, 14.0, "bereichsrahmen", name="eingangsstempel")
    y = 9.0
    for i, zeile in enumerate(titel_zeilen):
        s.text(110.0, y, 72.0, zeile, "titel" if i == 0 else "untertitel")
        y += 6.0 if i == 0 else 4.2
    s.text(181.0, 8.0, 20.0, str(v.jahr), "titel-jahr")
    for i in range(4, 9):
        s.zeilennummer(16.0 + i * 4.5, i)
    s.text(TEXT_X, 36.0, 20.0, "Finanzamt", "kopfzeile")
    s.rahmen(TEXT_X, 38.0, 80.0, 16.0, "bereichsrahmen", name="finanzamt")
    s.text(TEXT_X, 56.0, 95.0, "Unternehmer - ggf. abweichende Firmenbezeichnung -",
           "zeilentext-klein")
    s.text(TEXT_X, 58.8, 95.0, "Anschrift - Telefon - E-Mail-Adresse", "zeilentext-klein")
    s.rahmen(TEXT_X, 61.5, 92.0, 31.0, "bereichsrahmen", name="unternehmer")
    s.laufblock = "unternehmer"
    adressblock(s, "UNTERNEHMER_", TEXT_X + 1.5, 62.5, 89.0)


def hinweisblock(s, v):
    """The notes on the advance return of the year."""
    s.y += 4.0
    s.neuer_bereich("hinweise", laufblock="hinweise")
    s.text(TEXT_X, s.y, RECHTS - TEXT_X, "Hinweise zur Voranmeldung %d" % v.jahr, "hinweis-fett")
    s.y += 3.5
    for text in v.hinweise_voranmeldung:
        s.hinweis(text)


def zusammenfassung(s, posten, faelligkeit):
    """The summary of the return: each line repeats an amount printed on the
    form (by its name) or one worked out from them."""
    s.abschnitt("zusammenfassung", "Zusammenfassung", laufblock="zusammenfassung")
    for i, (text, quelle) in enumerate(posten):
        s.text(TEXT_X, s.y + 1.2, 140.0, text, "zeilentext-fett" if i == len(posten) - 1
               else "zeilentext")
        s.rahmen(W2_X, s.y + 0.3, W2_B, 4.0, "summenrahmen", teilung=CT_B)
        b = s.daten(Knoten("betrag", name="zusammenfassung%d" % (i + 1),
                           bezug=quelle if isinstance(quelle, str) else None,
                           quelle=None if isinstance(quelle, str) else "berechnung",
                           x=W2_X + 0.5, y=s.y + 0.6, breite=W2_B - 1.0, hoehe=3.4,
                           formatvorlage="summe-cent"))
        if not isinstance(quelle, str):
            rechnung = b.neu("berechnung", art="summe")
            for vorzeichen, teil in quelle:
                rechnung.neu("summand", vorzeichen=vorzeichen, quelle=teil)
        s.y += 4.6
    s.hinweis(faelligkeit, "fussnote")


def berechnungshilfe(s, jahr):
    """A table for working out the special prepayment by hand from the
    previous year's returns; nothing of it is transmitted."""
    s.abschnitt("berechnungshilfe", "Berechnungshilfe zur Sondervorauszahlung %d (wird nicht "
                "übermittelt)" % jahr, laufblock="berechnungshilfe")
    s.spaltenkoepfe(None, ("Betrag", "EUR                         Ct"))
    monate = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
              "September", "Oktober", "November", "Dezember"]
    for monat in monate:
        s.text(TEXT_X, s.y + 1.2, 140.0, "Verbleibende Umsatzsteuer-Vorauszahlung bzw. Überschuss "
               "(Kennzahl 83) für %s %d" % (monat, jahr - 1), "zeilentext")
        s.rahmen(W2_X, s.y + 0.3, W2_B, 4.0, teilung=CT_B)
        s.y += 4.6
    for text, format_ in (
            ("zuzüglich angerechnete Sondervorauszahlung %d (Kennzahl 39 der Voranmeldung für "
             "Dezember %d)" % (jahr - 1, jahr - 1), "zeilentext"),
            ("Summe (in Zeile 20 zu übertragen)", "zeilentext-fett"),
            ("Davon 1/11, auf volle Euro abgerundet (in Zeile 21 als Kennzahl 38 zu übertragen)",
             "zeilentext-fett")):
        s.text(TEXT_X, s.y + 1.2, 140.0, text, format_)
        s.rahmen(W2_X, s.y + 0.3, W2_B, 4.0, "summenrahmen", teilung=CT_B)
        s.y += 4.6
    s.hinweis("Bei vierteljährlicher Abgabe treten an die Stelle der Monate die vier "
              "Kalendervierteljahre; eine Sondervorauszahlung ist dann nicht zu leisten.",
              "fussnote")
    s.y += 1.0


def mitwirkung(s, y, text):
    """The adviser who took part, with the signature line."""
    s.neuer_bereich("mitwirkung", laufblock="berater")
    s.text(TEXT_X, y, 90.0, text, "zeilentext-klein", hoehe=6.0)
    s.rahmen(TEXT_X, y + 6.5, 92.0, 31.0, "bereichsrahmen", name="berater")
    adressblock(s, "BERATER_", TEXT_X + 1.5, y + 7.5, 89.0)
    s.linie(112.0, y + 31.0, RECHTS, y + 31.0, "linie-unterschrift")
    s.text(112.0, y + 32.0, 89.0, "Datum, Unterschrift", "zeilentext-klein")


def amtsbereich(s, y, zeilen):
    """The part the tax office fills in."""
    s.neuer_bereich("amtsbereich", titel="Vom Finanzamt auszufüllen", laufblock="amtsbereich")
    s.rahmen(112.0, y, 89.0, 44.0, "amtsrahmen", name="vom-finanzamt")
    s.text(113.5, y + 1.5, 86.0, "Vom Finanzamt auszufüllen", "hinweis-fett")
    yy = y + 6.0
    for kz, text in zeilen:
        if kz:
            s.kennzahl(113.5, yy, kz, "kennzahl-amtlich")
            s.rahmen(121.5, yy, 20.0, 4.0)
            s.text(143.0, yy + 0.5, 57.0, text, "amtlich")
            yy += 5.0
        else:
            h = text_zeilen(text, 58) * 2.8 + 0.6
            s.text(113.5, yy, 86.0, text, "amtlich", hoehe=h)
            yy += h + 0.6
    s.linie(113.5, y + 40.0, 199.0, y + 40.0, "linie-unterschrift")
    s.text(113.5, y + 40.5, 86.0, "Datum, Namenszeichen", "amtlich")


def uebermittlung(s, v, hinweise):
    """The list of everything transmitted with the case: the data supplier,
    the record fields, the client and both parties' fields one by one, in two
    columns."""
    s.abschnitt("uebermittlung", "Angaben zur elektronischen Übermittlung")
    s.hinweis(hinweise[0])

    def liste(paare, x0, breite_text, breite_wert):
        for quelle, text in paare:
            s.text(x0, s.y + 0.9, breite_text, text, "zeilentext")
            s.rahmen(x0 + breite_text, s.y + 0.2, breite_wert, 4.4)
            s.feld(quelle.lower(), quelle, x0 + breite_text + 0.8, s.y + 0.6, breite_wert - 1.6,
                   "wert-klein")
            s.y += 4.9

    def spalten(paare, breite_text, breite_wert):
        haelfte = (len(paare) + 1) // 2
        y0 = s.y
        liste(paare[:haelfte], TEXT_X, breite_text, breite_wert)
        y1 = s.y
        s.y = y0
        liste(paare[haelfte:], TEXT_X + 94.0, breite_text, breite_wert)
        s.y = max(y1, s.y) + 1.0

    spalten(UEBERMITTLUNGSTEXTE, 38.0, 54.0)
    s.ueberschrift("Hersteller- und Beraterkennung")
    s.text(TEXT_X, s.y + 0.9, 47.0, "Angaben zu Kennzahl 9", "zeilentext")
    s.kennzahl(TEXT_X + 48.0, s.y + 0.3, "9")
    s.rahmen(TEXT_X + 55.0, s.y + 0.2, 131.0, 4.4)
    s.daten(Knoten("feld", name="kz09", kennzahl="9", x=TEXT_X + 55.8, y=s.y + 0.6, breite=129.4,
                   hoehe=3.8, formatvorlage="wert-klein", maxlaenge="95"))
    s.y += 5.5
    s.hinweis(hinweise[1], "fussnote")
    # From 2014 on the parties appear only in their address blocks.
    if v.kompakt:
        s.hinweis("Die Angaben zum Unternehmer und zu dem Berater, der bei der Anfertigung "
                  "mitgewirkt hat, sind in den Anschriftenfeldern des Vordrucks wiedergegeben.",
                  "fussnote")
    else:
        for praefix, titel in (("UNTERNEHMER_", "Unternehmer"), ("BERATER_", "Berater")):
            s.abschnitt(praefix.lower().rstrip("_"), titel, laufblock=praefix.lower() + "felder")
            spalten([(praefix + f, PERSONENTEXTE[f]) for f in PERSONENFOLGE], 36.0, 56.0)
    for text in hinweise[2:]:
        s.hinweis(text, "fussnote")


# ---------------------------------------------------------------------------
# Form USt 1 A: the advance return (data kind 58).


def paragraph_13b(jahr):
    """The parts of § 13b UStG that the lines on the recipient as tax debtor
    cite, by year."""
    if jahr <= 2009:
        return {"auslaender": "§ 13b Abs. 1 Satz 1 Nr. 1 und 5 UStG",
                "sicherung": "§ 13b Abs. 1 Satz 1 Nr. 2 und 3 UStG",
                "bau": "§ 13b Abs. 1 Satz 1 Nr. 4 UStG",
                "schuldner": "§ 13b Abs. 1 Satz 1 Nr. 1 bis 5 UStG"}
    if jahr == 2010:
        return {"auslaender": "§ 13b Abs. 2 Nr. 1 und 5 UStG",
                "sicherung": "§ 13b Abs. 2 Nr. 2 und 3 UStG",
                "bau": "§ 13b Abs. 2 Nr. 4 UStG", "schuldner": "§ 13b Abs. 2 UStG"}
    return {"auslaender": "§ 13b Abs. 2 Nr. 1 und 5 UStG",
            "sicherung": "§ 13b Abs. 2 Nr. 2 und 3 UStG",
            "bau": ("§ 13b Abs. 2 Nr. 4 und Nr. 6 bis 9 UStG" if jahr <= 2013 else
                    "§ 13b Abs. 2 Nr. 4, 6 bis 9 und 11 UStG"),
            "schuldner": "§ 13b Abs. 5 UStG"}


def ust1a(v):
    jahr = v.jahr
    p13b = paragraph_13b(jahr)
    seiten = []

    # Page 1 ---------------------------------------------------------------
    s = Seite(v, 1, "USt 1 A - Seite 1")
    erste_kopfzeilen(s, v, ["Umsatzsteuer-Voranmeldung", "Vordruck USt 1 A",
                            "Anmeldung der Umsatzsteuer-Vorauszahlung"])
    zeitraum_auswahl(s, v, 36.0)
    s.y = 93.0
    s.neuer_bereich("angaben", laufblock="angaben")
    for i in range(9, 15):
        s.zeilennummer(28.0 + i * 4.5, i)
    s.janein(15, "Berichtigte Anmeldung (falls ja, bitte eine \"1\" eintragen)", "10")
    s.janein(16, "Belege (Verträge, Rechnungen, Erläuterungen usw.) sind beigefügt bzw. werden "
             "gesondert eingereicht (falls ja, bitte eine \"1\" eintragen)", "22")
    s.y += 1.0
    s.abschnitt("anmeldung", "I. Anmeldung der Umsatzsteuer-Vorauszahlung", laufblock="umsaetze")
    s.ueberschrift("Lieferungen und sonstige Leistungen (einschließlich unentgeltlicher "
                   "Wertabgaben)")
    s.spaltenkoepfe(("Bemessungsgrundlage", "ohne Umsatzsteuer - volle EUR -"),
                    ("Steuer", "EUR                         Ct"))
    s.ueberschrift("Steuerfreie Umsätze mit Vorsteuerabzug")
    s.formzeile(20, "Innergemeinschaftliche Lieferungen (§ 4 Nr. 1 Buchst. b UStG) an Abnehmer "
                "mit USt-IdNr.", "41")
    s.formzeile(21, "neuer Fahrzeuge an Abnehmer ohne USt-IdNr.", "44")
    s.formzeile(22, "neuer Fahrzeuge außerhalb eines Unternehmens (§ 2a UStG)", "49")
    s.formzeile(23, "Weitere steuerfreie Umsätze mit Vorsteuerabzug (z.B. Ausfuhrlieferungen, "
                "Umsätze nach § 4 Nr. 2 bis 7 UStG)", "43")
    s.ueberschrift("Steuerfreie Umsätze ohne Vorsteuerabzug")
    s.formzeile(25, "Umsätze nach § 4 Nr. 8 bis 28 UStG", "48")
    s.ueberschrift("Steuerpflichtige Umsätze (Lieferungen und sonstige Leistungen einschl. "
                   "unentgeltlicher Wertabgaben)")
    s.formzeile(27, "zum Steuersatz von 19 %", "81", satz="19")
    s.formzeile(28, "zum Steuersatz von 7 %", "86", satz="7")
    s.formzeile(29, "zu anderen Steuersätzen", "35", "36")
    s.ueberschrift("Lieferungen land- und forstwirtschaftlicher Betriebe nach § 24 UStG")
    s.formzeile(31, "Lieferungen in das übrige Gemeinschaftsgebiet an Abnehmer mit USt-IdNr.",
                "77")
    s.formzeile(32, "Umsätze, für die eine Steuer nach § 24 UStG zu entrichten ist "
                "(Sägewerkserzeugnisse, Getränke und alkohol. Flüssigkeiten, z.B. Wein)",
                "76", "80")
    s.ueberschrift("Innergemeinschaftliche Erwerbe")
    s.formzeile(34, "Steuerfreie innergemeinschaftliche Erwerbe: Erwerbe nach § 4b UStG", "91")
    s.ueberschrift("Steuerpflichtige innergemeinschaftliche Erwerbe", "zeilentext-fett")
    s.formzeile(36, "zum Steuersatz von 19 %", "89", satz="19")
    s.formzeile(37, "zum Steuersatz von 7 %", "93", satz="7")
    s.formzeile(38, "zu anderen Steuersätzen", "95", "98")
    s.formzeile(39, "neuer Fahrzeuge (§ 1b Abs. 2 und 3 UStG) von Lieferern ohne USt-IdNr. zum "
                "allgemeinen Steuersatz", "94", "96")
    uebertrag = [("+", "steuer81"), ("+", "steuer86"), ("+", "kz36"), ("+", "kz80"),
                 ("+", "steuer89"), ("+", "steuer93"), ("+", "kz98"), ("+", "kz96")]
    s.formzeile(40, "Übertrag", summe=("uebertrag1", uebertrag), format_="zeilentext-fett")
    if not v.kompakt:
        hinweisblock(s, v)
    seiten.append(s)

    # Page 2 ---------------------------------------------------------------
    s = Seite(v, 2, "USt 1 A - Seite 2")
    s.kopf("Umsatzsteuer-Voranmeldung", "Vordruck USt 1 A - Seite 2")
    s.neuer_bereich("uebertrag", laufblock="umsaetze2")
    s.spaltenkoepfe(("Bemessungsgrundlage", "ohne Umsatzsteuer - volle EUR -"),
                    ("Steuer", "EUR                         Ct"))
    s.formzeile(41, "Übertrag", summe=("uebertrag2", [("+", "uebertrag1")]),
                format_="zeilentext-fett")
    s.ueberschrift("Ergänzende Angaben zu Umsätzen")
    nr = 43
    s.formzeile(nr, "Lieferungen des ersten Abnehmers bei innergemeinschaftlichen "
                "Dreiecksgeschäften (§ 25b Abs. 2 UStG)", "42")
    nr += 1
    if jahr >= 2011:
        s.formzeile(nr, "Steuerpflichtige Umsätze im Sinne des § 13b Abs. 2 Nr. 10 UStG, für die "
                    "der Leistungsempfänger die Steuer schuldet", "68")
        nr += 1
    if jahr <= 2009:
        s.formzeile(nr, "Steuerpflichtige Umsätze, für die der Leistungsempfänger die Steuer "
                    "nach %s schuldet" % p13b["schuldner"], "60")
        nr += 1
        s.formzeile(nr, "Nicht steuerbare Umsätze (Leistungsort nicht im Inland)", "45")
        nr += 1
    else:
        s.formzeile(nr, "Übrige steuerpflichtige Umsätze, für die der Leistungsempfänger die "
                    "Steuer nach %s schuldet" % p13b["schuldner"], "60")
        nr += 1
        s.formzeile(nr, "Nicht steuerbare sonstige Leistungen gem. § 18b Satz 1 Nr. 2 UStG",
                    "21")
        nr += 1
        s.formzeile(nr, "Übrige nicht steuerbare Umsätze (Leistungsort nicht im Inland)", "45")
        nr += 1
    nr += 1
    s.abschnitt("steuerschuldner", "Leistungsempfänger als Steuerschuldner (§ 13b UStG)",
                laufblock="steuerschuldner")
    s.spaltenkoepfe(("Bemessungsgrundlage", "ohne Umsatzsteuer - volle EUR -"),
                    ("Steuer", "EUR                         Ct"))
    if jahr >= 2010:
        s.formzeile(nr, "Steuerpflichtige sonstige Leistungen eines im übrigen "
                    "Gemeinschaftsgebiet ansässigen Unternehmers (§ 13b Abs. 1 UStG)", "46", "47")
        nr += 1
        s.formzeile(nr, "Andere Leistungen eines im Ausland ansässigen Unternehmers (%s)"
                    % p13b["auslaender"], "52", "53")
    else:
        s.formzeile(nr, "Leistungen eines im Ausland ansässigen Unternehmers (%s)"
                    % p13b["auslaender"], "52", "53")
    nr += 1
    s.formzeile(nr, "Lieferungen sicherungsübereigneter Gegenstände und Umsätze, die unter das "
                "GrEStG fallen (%s)" % p13b["sicherung"], "73", "74")
    nr += 1
    if jahr >= 2011:
        geraete = ("Mobilfunkgeräten und integrierten Schaltkreisen" if jahr <= 2013 else
                   "Mobilfunkgeräten, Tablet-Computern, Spielekonsolen und integrierten "
                   "Schaltkreisen")
        s.formzeile(nr, "Lieferungen von %s (§ 13b Abs. 2 Nr. 10 UStG)" % geraete, "78", "79")
        nr += 1
    if jahr >= 2011:
        s.formzeile(nr, "Andere Leistungen (%s)" % p13b["bau"], "84", "85")
    else:
        s.formzeile(nr, "Bauleistungen eines im Inland ansässigen Unternehmers (%s)"
                    % p13b["bau"], "84", "85")
    nr += 1
    summe_ust = [("+", "uebertrag2"), ("+", "kz53"), ("+", "kz74"), ("+", "kz85")]
    if jahr >= 2010:
        summe_ust.insert(1, ("+", "kz47"))
    if jahr >= 2011:
        summe_ust.insert(-1, ("+", "kz79"))
    s.formzeile(nr, "Umsatzsteuer", summe=("umsatzsteuer", summe_ust), format_="zeilentext-fett")
    nr += 1
    s.abschnitt("vorsteuer", "Abziehbare Vorsteuerbeträge", laufblock="vorsteuer")
    s.formzeile(nr, "Vorsteuerbeträge aus Rechnungen von anderen Unternehmern (§ 15 Abs. 1 Satz 1 "
                "Nr. 1 UStG), aus Leistungen im Sinne des § 13a Abs. 1 Nr. 6 UStG (§ 15 Abs. 1 "
                "Satz 1 Nr. 5 UStG) und aus innergemeinschaftlichen Dreiecksgeschäften (§ 25b "
                "Abs. 5 UStG)", None, "66")
    nr += 1
    s.formzeile(nr, "Vorsteuerbeträge aus dem innergemeinschaftlichen Erwerb von Gegenständen "
                "(§ 15 Abs. 1 Satz 1 Nr. 3 UStG)", None, "61")
    nr += 1
    s.formzeile(nr, "Entrichtete Einfuhrumsatzsteuer (§ 15 Abs. 1 Satz 1 Nr. 2 UStG)", None, "62")
    nr += 1
    s.formzeile(nr, "Vorsteuerbeträge aus Leistungen im Sinne des § 13b UStG (§ 15 Abs. 1 Satz 1 "
                "Nr. 4 UStG)", None, "67")
    nr += 1
    s.formzeile(nr, "Vorsteuerbeträge, die nach allgemeinen Durchschnittssätzen berechnet sind "
                "(§§ 23 und 23a UStG)", None, "63")
    nr += 1
    s.formzeile(nr, "Berichtigung des Vorsteuerabzugs (§ 15a UStG)", None, "64")
    nr += 1
    s.formzeile(nr, "Vorsteuerabzug für innergemeinschaftliche Lieferungen neuer Fahrzeuge "
                "außerhalb eines Unternehmens (§ 2a UStG) sowie von Kleinunternehmern im Sinne "
                "des § 19 Abs. 1 UStG (§ 15 Abs. 4a UStG)", None, "59")
    nr += 1
    s.formzeile(nr, "Verbleibender Betrag",
                summe=("verbleibend", [("+", "umsatzsteuer"), ("-", "kz66"), ("-", "kz61"),
                                       ("-", "kz62"), ("-", "kz67"), ("-", "kz63"),
                                       ("-", "kz64"), ("-", "kz59")]),
                format_="zeilentext-fett")
    nr += 1
    s.abschnitt("andere", "Andere Steuerbeträge", laufblock="andere")
    s.formzeile(nr, "Steuer infolge Wechsels der Besteuerungsform sowie Nachsteuer auf "
                "versteuerte Anzahlungen u. ä. wegen Steuersatzänderung", None, "65")
    nr += 1
    s.formzeile(nr, "In Rechnungen unrichtig oder unberechtigt ausgewiesene Steuerbeträge (§ 14c "
                "UStG) sowie Steuerbeträge, die nach § 4 Nr. 4a Satz 1 Buchst. a Satz 2, § 6a "
                "Abs. 4 Satz 2, § 17 Abs. 1 Satz 6 oder § 25b Abs. 2 UStG geschuldet werden",
                None, "69")
    nr += 1
    s.formzeile(nr, "Umsatzsteuer-Vorauszahlung/Überschuss",
                summe=("vorauszahlung", [("+", "verbleibend"), ("+", "kz65"), ("+", "kz69")]),
                format_="zeilentext-fett")
    nr += 1
    s.formzeile(nr, "Abzug der festgesetzten Sondervorauszahlung für Dauerfristverlängerung "
                "(nur auszufüllen in der letzten Voranmeldung des Besteuerungszeitraums, in der "
                "Regel Dezember)", None, "39")
    nr += 1
    s.formzeile(nr, "Verbleibende Umsatzsteuer-Vorauszahlung (bitte in jedem Fall ausfüllen) "
                "bzw. Verbleibender Überschuss - bitte dem Betrag ein Minuszeichen voranstellen -",
                None, "83", format_="zeilentext-fett")
    nr += 1
    s.abschnitt("sonstiges", "II. Sonstige Angaben und Unterschrift", laufblock="sonstiges")
    s.janein(nr, "Verrechnung des Erstattungsbetrags erwünscht / Erstattungsbetrag ist "
             "abgetreten (falls ja, bitte eine \"1\" eintragen)", "29",
             hinweis="Geben Sie bitte die Verrechnungswünsche auf einem besonderen Blatt oder auf "
             "dem beim Finanzamt erhältlichen Vordruck \"Verrechnungsantrag\" an.")
    nr += 1
    s.janein(nr, "Die Einzugsermächtigung wird ausnahmsweise (z.B. wegen Verrechnungswünschen) "
             "für diesen Voranmeldungszeitraum widerrufen (falls ja, bitte eine \"1\" "
             "eintragen)", "26",
             hinweis="Ein ggf. verbleibender Restbetrag ist gesondert zu entrichten.")
    seiten.append(s)

    # Page 3 ---------------------------------------------------------------
    s = Seite(v, 3, "USt 1 A - Seite 3")
    s.kopf("Umsatzsteuer-Voranmeldung", "Vordruck USt 1 A - Seite 3")
    y = s.y + 2.0
    mitwirkung(s, y, "Bei der Anfertigung dieser Steueranmeldung hat mitgewirkt: (Name, "
               "Anschrift, Telefon, E-Mail-Adresse)")
    s.y = y + 37.0
    s.neuer_bereich("datenschutz", laufblock="sonstiges")
    s.hinweis("Hinweis nach den Vorschriften der Datenschutzgesetze: Die mit der Steueranmeldung "
              "angeforderten Daten werden auf Grund der §§ 149 ff. der Abgabenordnung und der "
              "§§ 18, 18b des Umsatzsteuergesetzes erhoben. Die Angabe der Telefonnummern und der "
              "E-Mail-Adressen ist freiwillig.", breite=95.0, zeichen=64)
    amtsbereich(s, y, [
        (None, "Bearbeitungshinweis"),
        (None, "1. Die aufgeführten Daten sind mit Hilfe des geprüften und genehmigten Programms "
               "sowie ggf. unter Berücksichtigung der gespeicherten Daten maschinell zu "
               "verarbeiten."),
        (None, "2. Die weitere Bearbeitung richtet sich nach den Ergebnissen der maschinellen "
               "Verarbeitung."),
        ("19", "Kontrollzahl und/oder Datenerfassungsvermerk"),
        ("11", "Prüfvermerk"),
    ])
    s.y = y + 47.0
    uebermittlung(s, v, v.hinweise_uebermittlung)
    if v.kompakt:
        zusammenfassung(s, [
            ("Umsatzsteuer einschließlich der Steuer des Leistungsempfängers (§ 13b UStG)",
             "umsatzsteuer"),
            ("Abziehbare Vorsteuerbeträge und Berichtigungen",
             [("-", "verbleibend"), ("+", "umsatzsteuer")]),
            ("Verbleibende Umsatzsteuer-Vorauszahlung bzw. Überschuss (Kennzahl 83)", "kz83")],
            "Die Vorauszahlung ist am 10. Tag nach Ablauf des Voranmeldungszeitraums fällig, bei "
            "Dauerfristverlängerung einen Monat später.")
        hinweisblock(s, v)
    seiten.append(s)
    return seiten


# ---------------------------------------------------------------------------
# Form USt 1 H: the application for the deadline extension and the special
# prepayment (data kind 57).


def ust1h(v):
    jahr = v.jahr
    seiten = []
    s = Seite(v, 1, "USt 1 H - Seite 1")
    erste_kopfzeilen(s, v, ["Antrag auf Dauerfristverlängerung",
                            "Anmeldung der Sondervorauszahlung",
                            "(§§ 46 bis 48 UStDV)", "Vordruck USt 1 H"])
    s.neuer_bereich("fristen", laufblock="angaben")
    s.text(110.0, 36.0, 90.0, "Hinweis zur Abgabefrist", "unterabschnitt")
    s.y = 40.0
    for text in v.hinweise_frist:
        zeilen = text_zeilen(text, 60)
        s.text(110.0, s.y, 91.0, text, "hinweis", hoehe=zeilen * 3.0 + 0.5)
        s.y += zeilen * 3.0 + 1.0
    s.y = 94.0
    s.neuer_bereich("angaben", laufblock="angaben")
    for i in range(9, 15):
        s.zeilennummer(28.0 + i * 4.5, i)
    s.janein(15, "Berichtigte Anmeldung (falls ja, bitte eine \"1\" eintragen)", "10")
    s.y += 1.0
    s.abschnitt("antrag", "I. Antrag auf Dauerfristverlängerung (Fälle der §§ 46 und 47 UStDV)",
                laufblock="antrag")
    s.zeilennummer(s.y, 17)
    s.hinweis("Ich/Wir beantrage(n), die Fristen für die Abgabe der Umsatzsteuer-Voranmeldungen "
              "und für die Entrichtung der Umsatzsteuer-Vorauszahlungen um einen Monat zu "
              "verlängern.", "zeilentext")
    s.zeilennummer(s.y, 18)
    s.hinweis("Das Finanzamt kann den Antrag ablehnen oder die Fristverlängerung widerrufen, wenn "
              "der Steueranspruch gefährdet erscheint. Dieser Abschnitt ist gegenstandslos, wenn "
              "Dauerfristverlängerung bereits gewährt worden ist.", "zeilentext-klein")
    s.y += 1.0
    s.abschnitt("berechnung", "II. Berechnung und Anmeldung der Sondervorauszahlung bei "
                "monatlicher Abgabe der Voranmeldungen (Fall des § 47 UStDV)",
                laufblock="sondervorauszahlung")
    s.spaltenkoepfe(None, ("Betrag", "EUR                         Ct"))
    s.formzeile(20, "Summe der verbleibenden Umsatzsteuer-Vorauszahlungen zuzüglich der "
                "angerechneten Sondervorauszahlung für das Kalenderjahr %d" % (jahr - 1),
                leer=True)
    s.formzeile(21, "Davon 1/11 = Sondervorauszahlung %d" % jahr, None, "38",
                format_="zeilentext-fett")
    s.zeilennummer(s.y, 22)
    s.hinweis(v.hinweis_sondervorauszahlung, "zeilentext-klein")
    s.y += 1.0
    s.abschnitt("sonstiges", "III. Sonstige Angaben und Unterschrift", laufblock="sonstiges")
    s.janein(24, "Verrechnung des Erstattungsbetrags erwünscht / Erstattungsbetrag ist "
             "abgetreten (falls ja, bitte eine \"1\" eintragen)", "29",
             hinweis="Geben Sie bitte die Verrechnungswünsche auf einem besonderen Blatt oder auf "
             "dem beim Finanzamt erhältlichen Vordruck \"Verrechnungsantrag\" an.")
    s.janein(25, "Die Einzugsermächtigung wird ausnahmsweise (z.B. wegen Verrechnungswünschen) "
             "für die Sondervorauszahlung dieses Jahres widerrufen (falls ja, bitte eine \"1\" "
             "eintragen)", "26",
             hinweis="Ein ggf. verbleibender Restbetrag ist gesondert zu entrichten.")
    y = s.y + 2.0
    mitwirkung(s, y, "Bei der Anfertigung dieses Antrags / dieser Anmeldung hat mitgewirkt: "
               "(Name, Anschrift, Telefon, E-Mail-Adresse)")
    s.y = y + 37.0
    s.neuer_bereich("datenschutz", laufblock="sonstiges")
    s.hinweis("Hinweis nach den Vorschriften der Datenschutzgesetze: Die mit dem Antrag und der "
              "Steueranmeldung angeforderten Daten werden auf Grund der §§ 149 ff. der "
              "Abgabenordnung und der §§ 18, 18b des Umsatzsteuergesetzes sowie der §§ 46 bis 48 "
              "UStDV erhoben. Die Angabe der Telefonnummern und der E-Mail-Adressen ist "
              "freiwillig.", breite=95.0, zeichen=64)
    amtsbereich(s, y, [
        (None, "Bearbeitungshinweis"),
        (None, "1. Die aufgeführten Daten sind mit Hilfe des geprüften und genehmigten Programms "
               "sowie ggf. unter Berücksichtigung der gespeicherten Daten maschinell zu "
               "verarbeiten."),
        (None, "2. Die weitere Bearbeitung richtet sich nach den Ergebnissen der maschinellen "
               "Verarbeitung."),
        ("19", "Kontrollzahl und/oder Datenerfassungsvermerk"),
        ("12", "Die Fristverlängerung ist gewährt"),
    ])
    seiten.append(s)

    s = Seite(v, 2, "USt 1 H - Seite 2")
    s.kopf("Berechnungshilfe und Anleitung", v.vordruck_druck)
    berechnungshilfe(s, jahr)
    s.abschnitt("anleitung", "Anleitung zum Antrag auf Dauerfristverlängerung und zur Anmeldung "
                "der Sondervorauszahlung %d" % jahr, laufblock="anleitung")
    for titel, absaetze in v.anleitung:
        for i, absatz in enumerate(absaetze):
            hoehe = text_zeilen(absatz, 128) * 3.0 + 1.5 + (4.5 if i == 0 else 0.0)
            if s.y + hoehe > 280.0:
                seiten.append(s)
                s = Seite(v, len(seiten) + 1, "USt 1 H - Seite %d" % (len(seiten) + 1))
                s.kopf("Anleitung zum Vordruck USt 1 H (Fortsetzung)", v.vordruck_druck)
                s.neuer_bereich("anleitung%d" % s.nr, laufblock="anleitung")
            if i == 0:
                s.text(TEXT_X, s.y + 1.0, RECHTS - TEXT_X, titel, "anleitung-titel")
                s.y += 4.5
            s.hinweis(absatz, "anleitung", zeichen=128)
    seiten.append(s)

    s = Seite(v, len(seiten) + 1, "USt 1 H - Seite %d" % (len(seiten) + 1))
    s.kopf("Angaben zur Übermittlung", v.vordruck_druck)
    uebermittlung(s, v, v.hinweise_uebermittlung)
    if v.kompakt:
        zusammenfassung(s, [("Sondervorauszahlung %d (Kennzahl 38)" % jahr, "kz38")],
                        "Die Sondervorauszahlung ist am 10. Februar %d fällig." % jahr)
    seiten.append(s)
    return seiten


# ---------------------------------------------------------------------------
# Texts that change with the year.

ANLEITUNG_USt1H = [
    ("1. Dauerfristverlängerung", [
        "Das Finanzamt hat dem Unternehmer auf Antrag die Fristen für die Übermittlung der "
        "Voranmeldungen und für die Entrichtung der Vorauszahlungen (§ 18 Abs. 1, 2 und 2a UStG) "
        "um einen Monat zu verlängern (Dauerfristverlängerung). Der Antrag ist bis zu dem "
        "Zeitpunkt zu stellen, an dem die Voranmeldung zu übermitteln ist, für die die "
        "Fristverlängerung erstmals gelten soll.",
        "Die einmal gewährte Dauerfristverlängerung gilt so lange fort, bis der Unternehmer "
        "seinen Antrag zurücknimmt oder das Finanzamt die Fristverlängerung widerruft. Der Antrag "
        "muss deshalb nicht jedes Jahr wiederholt werden. Das Finanzamt hat den Antrag "
        "abzulehnen oder eine bereits gewährte Fristverlängerung zu widerrufen, wenn der "
        "Steueranspruch gefährdet erscheint.",
    ]),
    ("2. Sondervorauszahlung", [
        "Unternehmer, die ihre Voranmeldungen monatlich zu übermitteln haben, erhalten die "
        "Fristverlängerung nur, wenn sie eine Sondervorauszahlung auf die Steuer eines jeden "
        "Kalenderjahres entrichten. Die Sondervorauszahlung beträgt ein Elftel der Summe der "
        "Vorauszahlungen für das vorangegangene Kalenderjahr. Sie ist für jedes Kalenderjahr, "
        "für das die Fristverlängerung gilt, bis zum 10. Februar zu berechnen, anzumelden und "
        "zu entrichten.",
        "In die Summe der Vorauszahlungen des vorangegangenen Kalenderjahres sind die "
        "verbleibenden Vorauszahlungen (Kennzahl 83 der Voranmeldungen) einzubeziehen; "
        "Überschüsse sind abzuziehen. Die angerechnete Sondervorauszahlung des Vorjahres "
        "(Kennzahl 39 der Dezember-Voranmeldung) ist der Summe wieder hinzuzurechnen, damit sie "
        "die Bemessung nicht mindert.",
        "Hat der Unternehmer seine gewerbliche oder berufliche Tätigkeit nur in einem Teil des "
        "vorangegangenen Kalenderjahres ausgeübt, ist die Summe der Vorauszahlungen dieses "
        "Zeitraums in eine Jahressumme umzurechnen. Hat er die Tätigkeit im laufenden "
        "Kalenderjahr begonnen, ist die Sondervorauszahlung auf der Grundlage der zu "
        "erwartenden Vorauszahlungen dieses Kalenderjahres zu berechnen.",
        "Die festgesetzte Sondervorauszahlung wird in der Regel bei der Berechnung der "
        "Vorauszahlung für den Dezember (Kennzahl 39 der Voranmeldung) angerechnet. Wird die "
        "Dauerfristverlängerung im Laufe des Jahres zurückgenommen oder widerrufen, ist die "
        "Sondervorauszahlung in der letzten Voranmeldung des Jahres anzurechnen, für die die "
        "Fristverlängerung gilt.",
    ]),
    ("3. Vierteljährliche Abgabe", [
        "Unternehmer, die ihre Voranmeldungen vierteljährlich zu übermitteln haben, müssen keine "
        "Sondervorauszahlung leisten. Für sie genügt ein Antrag auf Dauerfristverlängerung; der "
        "Abschnitt II des Vordrucks ist nicht auszufüllen. Der Antrag ist bis zum 10. April des "
        "Jahres zu stellen, für das die Fristverlängerung erstmals gelten soll.",
    ]),
    ("4. Übermittlung und Zahlung", [
        "Der Antrag und die Anmeldung der Sondervorauszahlung sind nach amtlich vorgeschriebenem "
        "Datensatz durch Datenfernübertragung zu übermitteln. Auf Antrag kann das Finanzamt zur "
        "Vermeidung unbilliger Härten auf eine elektronische Übermittlung verzichten; in diesem "
        "Fall ist der amtlich vorgeschriebene Vordruck zu verwenden.",
        "Die Sondervorauszahlung ist eine Steueranmeldung, die einer Steuerfestsetzung unter "
        "dem Vorbehalt der Nachprüfung gleichsteht. Sie ist am 10. Februar fällig. Ist dem "
        "Finanzamt eine Einzugsermächtigung erteilt, wird der Betrag vom Konto abgebucht, es sei "
        "denn, die Einzugsermächtigung wird für die Sondervorauszahlung ausnahmsweise "
        "widerrufen (Zeile 25).",
        "Ergibt sich ein Erstattungsbetrag, etwa bei der Berichtigung einer zu hoch angemeldeten "
        "Sondervorauszahlung, und soll dieser verrechnet werden oder ist er abgetreten, ist in "
        "Zeile 24 eine \"1\" einzutragen. Die Verrechnungswünsche sind dem Finanzamt gesondert "
        "mitzuteilen.",
    ]),
    ("5. Berichtigte Anmeldung", [
        "Wird eine bereits übermittelte Anmeldung der Sondervorauszahlung berichtigt, ist in "
        "Zeile 15 eine \"1\" einzutragen. Die berichtigte Anmeldung ist vollständig zu "
        "übermitteln; sie ersetzt die frühere Anmeldung.",
    ]),
    ("6. Hinweise zu einzelnen Zeilen", [
        "Zeile 17: Der Antrag auf Dauerfristverlängerung ist nur einmal zu stellen. Ist die "
        "Fristverlängerung bereits gewährt, genügt in den folgenden Jahren die Anmeldung der "
        "Sondervorauszahlung in Abschnitt II. Unternehmer mit vierteljährlicher Abgabe stellen "
        "den Antrag ohne Abschnitt II.",
        "Zeile 20: Einzutragen ist die Summe der verbleibenden Vorauszahlungen (Kennzahl 83) der "
        "Voranmeldungen für die Monate Januar bis Dezember des Vorjahres zuzüglich der im "
        "Vorjahr angerechneten Sondervorauszahlung (Kennzahl 39). Überschüsse mindern die Summe. "
        "Berichtigte Voranmeldungen sind mit den berichtigten Beträgen zu berücksichtigen, "
        "soweit sie bis zur Anmeldung der Sondervorauszahlung übermittelt worden sind. Die "
        "Berechnungshilfe auf dieser Seite kann dazu verwendet werden.",
        "Zeile 21: Die Sondervorauszahlung (Kennzahl 38) ist in vollen Euro anzugeben; Beträge "
        "unter einem Euro bleiben unberücksichtigt. Ergibt die Berechnung keinen positiven "
        "Betrag, ist keine Sondervorauszahlung zu entrichten; die Dauerfristverlängerung gilt "
        "gleichwohl.",
        "Zeile 24 und 25: Die Kennzahlen 29 und 26 sind nur mit \"1\" zu belegen, wenn die "
        "beschriebene Erklärung abgegeben werden soll; andernfalls bleiben sie leer.",
    ]),
    ("7. Beginn und Ende der unternehmerischen Tätigkeit", [
        "Unternehmer, die ihre berufliche oder gewerbliche Tätigkeit aufnehmen, haben im "
        "Kalenderjahr der Aufnahme und im folgenden Kalenderjahr ihre Voranmeldungen monatlich "
        "zu übermitteln (§ 18 Abs. 2 Satz 4 UStG). Wird für diese Zeit eine "
        "Dauerfristverlängerung beantragt, ist die Sondervorauszahlung nach den voraussichtlichen "
        "Vorauszahlungen des laufenden Kalenderjahres zu berechnen.",
        "Endet die unternehmerische Tätigkeit im Laufe des Kalenderjahres, ist die "
        "Sondervorauszahlung in der Voranmeldung für den letzten Voranmeldungszeitraum "
        "anzurechnen. Ein sich danach ergebender Überschuss wird erstattet, soweit keine "
        "Verrechnung mit anderen Steuerschulden erfolgt.",
    ]),
    ("8. Festsetzung durch das Finanzamt", [
        "Das Finanzamt kann die Sondervorauszahlung abweichend von der Anmeldung festsetzen, "
        "wenn die Summe der Vorauszahlungen des Vorjahres unzutreffend ermittelt worden ist oder "
        "sich die Verhältnisse des Unternehmers wesentlich geändert haben. Ein zu niedrig "
        "angemeldeter Betrag wird nachgefordert, ein zu hoch angemeldeter Betrag erstattet oder "
        "verrechnet.",
        "Wird die Anmeldung nicht oder nicht fristgerecht übermittelt, kann das Finanzamt einen "
        "Verspätungszuschlag festsetzen (§ 152 AO). Wird die Sondervorauszahlung nicht bis zum "
        "Ablauf des Fälligkeitstages entrichtet, entstehen Säumniszuschläge (§ 240 AO).",
    ]),
]

HINWEISE_UEBERMITTLUNG = [
    "Die folgenden Angaben sind mit der Steueranmeldung übermittelt worden. Sie dienen der "
    "Zuordnung der Anmeldung beim Finanzamt und beim Datenlieferanten und sind nicht Bestandteil "
    "des amtlichen Vordrucks.",
    "Kennzahl 9 enthält die Kennung des Herstellers der Software und gegebenenfalls die Angaben "
    "des Beraters, die der Datenlieferant an das Finanzamt übermittelt.",
    "Bei Rückfragen wenden Sie sich bitte an den oben genannten Datenlieferanten oder an Ihren "
    "steuerlichen Berater. Bewahren Sie diesen Ausdruck zusammen mit Ihren Unterlagen auf.",
]


def hinweise_voranmeldung(jahr, erstes_halbjahr):
    """The notes below the first page of the advance return: the deadline and
    the summary statement, then what changed in the year."""
    hinweise = [
        "Die Voranmeldung ist bis zum 10. Tag nach Ablauf des Voranmeldungszeitraums nach "
        "amtlich vorgeschriebenem Datensatz durch Datenfernübertragung zu übermitteln; bis zu "
        "diesem Tag ist auch die Vorauszahlung zu entrichten. Ist eine Dauerfristverlängerung "
        "gewährt, verlängern sich beide Fristen um einen Monat.",
        "Innergemeinschaftliche Lieferungen (Kennzahlen 41 und 44) und Lieferungen des ersten "
        "Abnehmers bei innergemeinschaftlichen Dreiecksgeschäften (Kennzahl 42) sind zusätzlich "
        "in der Zusammenfassenden Meldung anzugeben.",
    ]
    if jahr <= 2009:
        hinweise.append(
            "Die Bemessungsgrundlagen sind in vollen Euro anzugeben; die Steuer zu den "
            "Kennzahlen 81, 86, 89 und 93 wird im Ausdruck aus der Bemessungsgrundlage berechnet. "
            "Negative Beträge tragen ein vorangestelltes Minuszeichen.")
    if erstes_halbjahr:
        hinweise.append("Die Kennzahlen 68, 78 und 79 sind erst für Umsätze nach dem 30. Juni "
                        "2011 auszufüllen.")
    elif jahr >= 2010:
        hinweise.append(
            "Seit dem 1. Januar 2010 sind sonstige Leistungen, für die der im übrigen "
            "Gemeinschaftsgebiet ansässige Leistungsempfänger die Steuer schuldet, in Kennzahl 21 "
            "anzugeben; sie sind auch in der Zusammenfassenden Meldung zu melden (§ 18a UStG).")
    if jahr >= 2014:
        hinweise.append(
            "Der Leistungsempfänger schuldet die Steuer für Lieferungen von Mobilfunkgeräten, "
            "Tablet-Computern, Spielekonsolen und integrierten Schaltkreisen, seit dem 1. Oktober "
            "2014 auch von Edelmetallen und unedlen Metallen, wenn die Summe der Entgelte im "
            "Rahmen eines wirtschaftlich zusammenhängenden Vorgangs mindestens 5.000 EUR beträgt "
            "(§ 13b Abs. 2 Nr. 10 und 11 UStG).")
        hinweise.append(
            "Seit dem 1. Oktober 2014 schuldet der Leistungsempfänger die Steuer für "
            "Bauleistungen nur, wenn er selbst nachhaltig entsprechende Leistungen erbringt; das "
            "Finanzamt bescheinigt dies (§ 13b Abs. 5 Satz 2 UStG).")
    elif jahr >= 2011 and not erstes_halbjahr:
        hinweise.append(
            "Seit dem 1. Juli 2011 schuldet der Leistungsempfänger die Steuer für Lieferungen von "
            "Mobilfunkgeräten und integrierten Schaltkreisen, wenn die Summe der Entgelte im "
            "Rahmen eines wirtschaftlich zusammenhängenden Vorgangs mindestens 5.000 EUR beträgt "
            "(§ 13b Abs. 2 Nr. 10 UStG). Der leistende Unternehmer gibt diese Umsätze in "
            "Kennzahl 68 an, der Leistungsempfänger in den Kennzahlen 78 und 79.")
    return hinweise


def hinweise_frist(jahr):
    return [
        "Der Antrag auf Dauerfristverlängerung ist bis zum 10. Februar %d zu stellen, bei "
        "vierteljährlicher Abgabe der Voranmeldungen bis zum 10. April %d." % (jahr, jahr),
        "Die Sondervorauszahlung für %d ist bis zum 10. Februar %d anzumelden und zu "
        "entrichten." % (jahr, jahr),
    ]


class Vorlage:
    """Everything that distinguishes one template document."""

    def __init__(self, datenart, jahr, label, dateiname, laenge):
        self.datenart = datenart
        self.jahr = jahr
        self.label = label
        self.dateiname = dateiname
        self.laenge = laenge
        self.erstes_halbjahr = dateiname.startswith("%dHJ1" % jahr)
        self.kompakt = jahr >= 2014
        self.branch_quelle = "1.0.0.4.0" if self.erstes_halbjahr else None
        self.seitenzahl = 0  # known once the pages are laid out
        if datenart == "58":
            self.vordruck = "USt1A"
            self.vordruck_druck = "USt 1 A"
            self.titel = "Umsatzsteuer-Voranmeldung %d" % jahr
            self.thema = "Anmeldung der Umsatzsteuer-Vorauszahlung"
            if self.erstes_halbjahr:
                self.thema += " (Januar bis Juni)"
        else:
            self.vordruck = "USt1H"
            self.vordruck_druck = "USt 1 H"
            self.titel = ("Antrag auf Dauerfristverlängerung / Anmeldung der Sondervorauszahlung "
                          "%d" % jahr)
            self.thema = "Dauerfristverlängerung und Sondervorauszahlung (§§ 46 bis 48 UStDV)"
        self.hinweise_uebermittlung = HINWEISE_UEBERMITTLUNG
        self.hinweise_frist = hinweise_frist(jahr)
        self.hinweis_sondervorauszahlung = (
            "Die Sondervorauszahlung beträgt ein Elftel der Summe der Vorauszahlungen für das "
            "Kalenderjahr %d; sie wird in der Regel in der Voranmeldung für Dezember %d "
            "angerechnet." % (jahr - 1, jahr))
        self.anleitung = ANLEITUNG_USt1H
        if self.kompakt:
            self.anleitung = ANLEITUNG_USt1H + [("9. Authentifizierte Übermittlung", [
                "Seit dem 1. Januar 2013 sind der Antrag und die Anmeldung der "
                "Sondervorauszahlung mit einem elektronischen Zertifikat authentifiziert zu "
                "übermitteln. Das Zertifikat weist den Übermittelnden gegenüber der "
                "Finanzverwaltung aus; ohne Authentifizierung übermittelte Daten werden nicht "
                "angenommen."])]
        self.hinweise_voranmeldung = hinweise_voranmeldung(jahr, self.erstes_halbjahr)


# ---------------------------------------------------------------------------
# The document.


def inhalt(v):
    """The document without its filler."""
    seiten = ust1a(v) if v.datenart == "58" else ust1h(v)
    v.seitenzahl = len(seiten)
    for s in seiten:
        s.fuss()
    wurzel = Knoten("tavoprint", template="anmst", tv_veranlagungszeitraum=str(v.jahr),
                    tv_datenart=v.datenart, tv_label=v.label, tv_branch_quelle=v.branch_quelle)
    for klasse, element in REGISTRIERKLASSEN:
        wurzel.neu("registrierklasse", klassenname=klasse, elementname=element)
    wurzel.dazu(konfigurationen(v))
    fix = wurzel.neu("fixierungen", typ="PDF")
    for s in seiten:
        fix.dazu(s.fix)
    lauf = wurzel.neu("laufdaten")
    kennzahlen = set()
    adressen = set()
    for s in seiten:
        bloecke = {}
        for block, element in s.lauf:
            if block not in bloecke:
                bloecke[block] = lauf.neu("bereich", name=block, seite=s.nr)
            bloecke[block].dazu(element)
            for knoten in [element] + element.kinder:
                a = dict(knoten.attribute)
                if "kennzahl" in a and knoten.tag in ("betrag", "feld"):
                    kennzahlen.add(a["kennzahl"].zfill(2))
                if "quelle" in a and a["quelle"] in FELDLAENGE:
                    adressen.add(a["quelle"])
    erwartet = set(kennzahlen_des_jahres(v.datenart, v.jahr))
    if kennzahlen != erwartet:
        raise SystemExit("%s: Kennzahlen %s fehlen, %s sind zu viel" % (
            v.dateiname, sorted(erwartet - kennzahlen), sorted(kennzahlen - erwartet)))
    if adressen != set(ADRESSFELDER):
        raise SystemExit("%s: Felder %s fehlen" % (v.dateiname, sorted(set(ADRESSFELDER) -
                                                                         adressen)))
    wurzel.dazu(formatvorlagen())
    ohne_standardformate(fix)
    ohne_standardformate(lauf)

    zeilen = ['<?xml version="1.0" encoding="ISO-8859-15"?>']
    wurzel.schreibe(zeilen, 0)
    return ("\n".join(zeilen) + "\n").encode(KODIERUNG)


def dokument(v):
    daten = inhalt(v)
    return daten + fuellung(v, len(daten))


def fuellung(v, laenge):
    """Closes the document to its laenge: a comment padded with blanks, or
    blanks alone when not even an empty comment fits."""
    rest = v.laenge - laenge
    if rest < 0:
        raise SystemExit("%s: %d Bytes zu lang (laenge %d)" % (v.dateiname, -rest, v.laenge))
    if rest >= FUELLUNG_ANTEIL * v.laenge:
        raise SystemExit("%s: %d Bytes zu kurz (laenge %d)" % (v.dateiname, rest, v.laenge))
    kommentar = "<!-- Ende der Druckvorlage %s" % v.dateiname
    if rest >= len(kommentar) + len(" -->\n"):
        return (kommentar + " " * (rest - len(kommentar) - len("-->\n")) + "-->\n").encode(KODIERUNG)
    return b" " * (rest - 1) + b"\n" if rest else b""


def lies_tabelle():
    vorlagen = []
    with open(TABELLE, encoding="ascii") as f:
        for zeile in f:
            if zeile.startswith("#") or not zeile.strip():
                continue
            datenart, jahr, label, dateiname, laenge = zeile.rstrip("\n").split("\t")
            vorlagen.append(Vorlage(datenart, int(jahr), label, dateiname, int(laenge)))
    return vorlagen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing them")
    parser.add_argument("--groessen", action="store_true",
                        help="print each document's content size against its laenge")
    args = parser.parse_args()
    fehler = 0
    for v in lies_tabelle():
        if args.groessen:
            groesse = len(inhalt(v))
            print("%-16s %6d %6d %+6d (Spielraum %d)" % (
                v.dateiname, v.laenge, groesse, v.laenge - groesse,
                int(FUELLUNG_ANTEIL * v.laenge)))
            continue
        daten = dokument(v)
        pfad = os.path.join(HIER, v.dateiname)
        if args.check:
            with open(pfad, "rb") as f:
                if f.read() != daten:
                    print("%s ist nicht aktuell" % v.dateiname, file=sys.stderr)
                    fehler = 1
            continue
        with open(pfad, "wb") as f:
            f.write(daten)
    return fehler


if __name__ == "__main__":
    sys.exit(main())
