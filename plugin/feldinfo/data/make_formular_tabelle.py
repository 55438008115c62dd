#!/usr/bin/env python3
"""Writes formular_tabelle_data.cpp: the forms of every year."""

import sys

import tabellen

SKRIPT = "make_formular_tabelle.py"
AUSGABE = "formular_tabelle_data.cpp"
QUELLE = "formular_tabelle.tsv"
VORDRUCKNAME_BREITE = 12


def erzeuge():
    aus = [tabellen.kopf(SKRIPT, [QUELLE]),
           '#include "feldinfo/formular_tabelle_data.h"\n\n',
           "namespace plausa {\n\n",
           "// jahr, vordruckName, unterfallArt, sortId, zusatzwert1, zusatzwert2\n",
           "const FormularDataContainer kFormulare[] = {\n"]
    anzahl = 0
    for nummer, teile in tabellen.zeilen(QUELLE):
        jahr, name, ufa, sort_id, z1, z2 = tabellen.spalten(QUELLE, nummer, teile, 6)
        zahlen = [tabellen.zahl(QUELLE, nummer, t) for t in (jahr, ufa, sort_id, z1, z2)]
        if zahlen[2] < 0:
            raise tabellen.Fehler("%s:%d: negative sort id" % (QUELLE, nummer))
        aus.append("    {%d, %s, %d, %du, %d, %d},\n" % (
            zahlen[0], tabellen.c_text(name, VORDRUCKNAME_BREITE, "vordruckName"),
            zahlen[1], zahlen[2], zahlen[3], zahlen[4]))
        anzahl += 1
    aus.append("};\n\nconst std::size_t kFormulareAnzahl = %d;\n\n}  // namespace plausa\n"
               % anzahl)
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge))
