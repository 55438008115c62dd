#!/usr/bin/env python3
"""Writes kennzahl_regeln_data.cpp: the rules of the Kennzahlen 0 to 99 and
the Kennzahlen that come in pairs."""

import os
import sys

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, os.pardir, os.pardir, "feldinfo", "data"))
import tabellen  # noqa: E402

SKRIPT = "make_kennzahl_regeln.py"
AUSGABE = "kennzahl_regeln_data.cpp"
REGELN = "kennzahl_regeln.tsv"
PAARE = "kennzahl_paare.tsv"
# The columns of a rule that are texts, with their widths (zero included).
TEXTE = {1: 2, 6: 2, 7: 14}
# How the columns are aligned: numbers to the right in this many places, texts
# with their comma to the left in this many.
BREITEN = [2, 4, 4, 4, 1, 1, 4, 16, 1, 1, 2, 1, 2]


def regel(nummer, teile):
    werte = []
    for spalte, wert in enumerate(tabellen.spalten(REGELN, nummer, teile, 13)):
        letzte = spalte == 12
        if spalte in TEXTE:
            text = "" if wert == "-" else wert
            literal = tabellen.c_text(text, TEXTE[spalte], "column %d" % (spalte + 1)) + ","
            werte.append(literal.ljust(BREITEN[spalte]))
        else:
            zahl = str(tabellen.zahl(REGELN, nummer, wert))
            werte.append(zahl.rjust(BREITEN[spalte]) + ("" if letzte else ","))
    return "{" + " ".join(werte) + "}"


def erzeuge():
    aus = [tabellen.kopf(SKRIPT, [REGELN, PAARE]),
           '#include "kennzahl/kennzahl_regeln_data.h"\n\n',
           "namespace plausa {\n\n",
           "// clang-format off\n",
           "const KennzahlDefinition kennzahlDefinitionen[] = {\n",
           "    // kennzahl, status, gueltigAb, gueltigBis, merkmal1, merkmal2, typ, maxWert,\n",
           "    // nachkommastellen, minStellen, maxStellen, pflicht, sonderregel\n"]
    erwartet = 0
    for nummer, teile in tabellen.zeilen(REGELN, HIER):
        if teile and teile[0] != str(erwartet):
            raise tabellen.Fehler("%s:%d: Kennzahl %d expected" % (REGELN, nummer, erwartet))
        aus.append("    %s,\n" % regel(nummer, teile))
        erwartet += 1
    if erwartet != 100:
        raise tabellen.Fehler("%s: 100 Kennzahlen expected, %d found" % (REGELN, erwartet))
    paare = []
    for nummer, teile in tabellen.zeilen(PAARE, HIER):
        basis, steuer = (tabellen.zahl(PAARE, nummer, t)
                         for t in tabellen.spalten(PAARE, nummer, teile, 2))
        paare.append("{%d, %d}," % (basis, steuer))
    if len(paare) != 10:
        raise tabellen.Fehler("%s: 10 pairs expected, %d found" % (PAARE, len(paare)))
    aus.append("};\n\nconst PAAR kennzahlPaare[] = {\n")
    for i in range(0, len(paare), 5):
        aus.append("    %s\n" % " ".join(paare[i:i + 5]))
    aus.append("};\n// clang-format on\n\nconst int kennzahlPaarAnzahl = %d;\n\n"
               "}  // namespace plausa\n" % len(paare))
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge, os.path.dirname(HIER)))
