#!/usr/bin/env python3
"""Writes kennzahl_tabelle_data.cpp: one record per field of every year with
its format, in one block per year."""

import sys

import tabellen

SKRIPT = "make_kennzahl_tabelle.py"
AUSGABE = "kennzahl_tabelle_data.cpp"
QUELLE = "kennzahl_tabelle.tsv"

# Widths of the text fields, terminating zero included.
BREITE = {"feldName": 32, "sachbereich": 4, "untersachbereich": 7, "kennzahl": 4,
          "sonderDruck": 11, "maxLaenge": 5, "maxMZI": 7, "muster": 65,
          "vorzeichenregel": 67, "datumsformat": 51, "vorgabe": 65, "jaWert": 11,
          "neinWert": 11, "blockName": 12}

# Values every record has.
ZEILENINDEX = 1
UNTERSACHBEREICH = ""
SONDERDRUCK = ""
EINGEFKZ = " "
MAXMZI = "1"
MAXLFNR = 1
BLOCK_LFNR = 1
KENNZAHL_SACHBEREICH = "1"  # address and record fields have none

TYP_ZAHL, TYP_JA, TYP_STRING = 3, 6, 8


def lies_format(nummer, text):
    """(typ, laenge, muster, vorzeichenregel, nachkommastellen, jaWert) of a format column."""
    teile = text.split(" ")
    art = teile[0]
    try:
        if art == "String" and len(teile) in (2, 3):
            return (TYP_STRING, int(teile[1]), teile[2] if len(teile) == 3 else "", None, None,
                    None)
        if art == "Ja" and len(teile) == 2:
            return (TYP_JA, None, None, None, None, teile[1])
        if art == "Zahl" and len(teile) == 4:
            return (TYP_ZAHL, int(teile[1]), None, teile[2], int(teile[3]), None)
    except ValueError:
        pass
    raise tabellen.Fehler("%s:%d: unknown format %r" % (QUELLE, nummer, text))


def format_text(f):
    """The initialiser of a format record; unused fields hold their marks."""
    typ, laenge, muster, regel, nachkomma, ja = f
    zahl = lambda z: "kOhneZahl" if z is None else str(z)
    text = lambda t, feld: tabellen.c_text(t or "", BREITE[feld], feld)
    zahl_art = typ == TYP_ZAHL
    return "{%d, %s, %s, %s, %s, %s, %s, %s, %s,\n     %s, %s, %s, %s}" % (
        typ, zahl(laenge), text(muster, "muster"), text(regel, "vorzeichenregel"),
        zahl(nachkomma), zahl(-1 if zahl_art else None), zahl(-1 if zahl_art else None),
        "'Y'" if zahl_art else "kOhneZeichen", "'N'" if zahl_art else "kOhneZeichen",
        text("", "datumsformat"), text("", "vorgabe"), text(ja, "jaWert"), text("", "neinWert"))


def beschreibung(f):
    typ, laenge, muster, regel, nachkomma, ja = f
    if typ == TYP_STRING:
        return "String %d%s" % (laenge, " " + muster if muster else "")
    if typ == TYP_JA:
        return "Ja " + ja
    return "Zahl %d %s %d" % (laenge, regel, nachkomma)


def lies_records():
    """{feldName: (feldtyp, hatFuehrende0, maxLaenge, format)} in source order."""
    records = {}
    formate = {}
    for feld, (nummer, feldtyp, fuehrende0, max_laenge, fmt) in tabellen.feld_zeilen().items():
        if nummer not in formate:
            formate[nummer] = lies_format(nummer, fmt)
        records[feld] = (feldtyp, fuehrende0, str(max_laenge), formate[nummer])
    return records


def erzeuge():
    jahre = tabellen.felder_nach_jahr()
    if list(jahre) != list(range(2008, 2014)):
        raise tabellen.Fehler("the years must be 2008 to 2013, found %s" % list(jahre))
    records = lies_records()
    # A year holds one record per field of its forms.
    felder_des_jahres = {j: sorted({f[2] for f in felder}) for j, felder in jahre.items()}
    benutzt = {feld for felder in felder_des_jahres.values() for feld in felder}
    fehlend = sorted(benutzt - set(records))
    if fehlend:
        raise tabellen.Fehler("%s: no record for %s" % (QUELLE, ", ".join(fehlend)))
    ueberzaehlig = sorted(set(records) - benutzt)
    if ueberzaehlig:
        raise tabellen.Fehler("%s: no form has %s" % (QUELLE, ", ".join(ueberzaehlig)))

    formate = list(dict.fromkeys(r[3] for r in records.values()))
    aus = [tabellen.kopf(SKRIPT, [QUELLE, "feld_tabelle.tsv", "adressfelder.txt"]),
           '#include "feldinfo/kennzahl_tabelle_data.h"\n\n',
           "#include <cstdint>\n\n",
           "namespace plausa {\n\nnamespace {\n\n",
           "// Marks of the fields a format type does not use.\n",
           "constexpr std::int32_t kOhneZahl = INT32_MIN;\n",
           "constexpr char kOhneZeichen = 7;\n\n",
           "// typ, laenge, muster, vorzeichenregel, nachkommastellen, zusatzzahl1,\n",
           "// zusatzzahl2, kennzeichen1, kennzeichen2, datumsformat, vorgabe, jaWert, neinWert\n"]
    for i, f in enumerate(formate, 1):
        aus.append("const FeldFormatDataContainer kFormat%02d =  // %s\n    %s;\n"
                   % (i, beschreibung(f), format_text(f)))
    aus.append("\nconst AuswahlDataContainer kOhneAuswahl = {0, nullptr};\n\n")
    aus.append("// feldName, zeilenindex, sachbereich, untersachbereich, kennzahl, feldtyp,\n"
               "// hatFuehrende0, sonderDruck, maxLaenge, eingefKZ, maxMZI, maxLfNr, format,\n"
               "// auswahl\n")
    for feld in sorted(records):
        feldtyp, fuehrende0, max_laenge, f = records[feld]
        ist_kennzahl = feld.isdigit()
        t = lambda text, name: tabellen.c_text(text, BREITE[name], "%s of %s" % (name, feld))
        aus.append("const KennzahlDataContainer kKz_%s = {\n    %s, %d, %s, %s, %s, %s, %d, %s, %s, "
                   "%s, %s, %du,\n    &kFormat%02d, &kOhneAuswahl};\n" % (
                       feld, t(feld, "feldName"), ZEILENINDEX,
                       t(KENNZAHL_SACHBEREICH if ist_kennzahl else "", "sachbereich"),
                       t(UNTERSACHBEREICH, "untersachbereich"),
                       t(str(int(feld)) if ist_kennzahl else "", "kennzahl"),
                       tabellen.c_zeichen(feldtyp), fuehrende0, t(SONDERDRUCK, "sonderDruck"),
                       t(max_laenge, "maxLaenge"), tabellen.c_zeichen(EINGEFKZ),
                       t(MAXMZI, "maxMZI"), MAXLFNR, formate.index(f) + 1))
    for jahr, felder in felder_des_jahres.items():
        aus.append("\n// %d: %d records, sorted by feldName.\n" % (jahr, len(felder)))
        aus.append("const KennzahlDataContainer* const kKennzahlen%d[] = {\n" % jahr)
        for feld in felder:
            aus.append("    &kKz_%s,\n" % feld)
        aus.append("};\n")
        aus.append("const KennzahlBlockDataContainer kBlock%d = {%s, %d, %d, kKennzahlen%d};\n"
                   % (jahr, tabellen.c_text("%d_%05d" % (jahr, BLOCK_LFNR), BREITE["blockName"],
                                            "block name"), BLOCK_LFNR, len(felder), jahr))
        aus.append("const KennzahlBlockDataContainer* const kBlocks%d[] = {&kBlock%d};\n"
                   % (jahr, jahr))
    aus.append("\n}  // namespace\n\nconst KennzahlJahrDataContainer kKennzahlJahre[] = {\n")
    for jahr in felder_des_jahres:
        aus.append('    {"%d", %d, 1, kBlocks%d},\n' % (jahr, jahr, jahr))
    aus.append("};\n\nconst std::size_t kKennzahlJahreAnzahl = %d;\n\n}  // namespace plausa\n"
               % len(felder_des_jahres))
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge))
