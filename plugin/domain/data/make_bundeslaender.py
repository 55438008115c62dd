#!/usr/bin/env python3
"""Writes bundesland_data.cpp: the federal states by Landesnummer."""

import os
import sys

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, os.pardir, os.pardir, "feldinfo", "data"))
import tabellen  # noqa: E402

SKRIPT = "make_bundeslaender.py"
AUSGABE = "bundesland_data.cpp"
QUELLE = "bundeslaender.tsv"


def erzeuge():
    aus = [tabellen.kopf(SKRIPT, [QUELLE]),
           '#include "domain/bundesland_data.h"\n\n',
           "namespace tavo {\nnamespace pluginbasis {\nnamespace common {\n\n",
           "const BundeslandEintrag kBundeslandTabelle[] = {\n"]
    for nummer, teile in tabellen.zeilen(QUELLE, HIER):
        land, landesnummer, name, kuerzel = tabellen.spalten(QUELLE, nummer, teile, 4)
        land = tabellen.zahl(QUELLE, nummer, land)
        landesnummer = tabellen.zahl(QUELLE, nummer, landesnummer)
        if not 0 <= land <= 16 or not 0 <= landesnummer <= 99:
            raise tabellen.Fehler("%s:%d: nummer 0 to 16, landesnummer 0 to 99" % (QUELLE, nummer))
        aus.append("    {%d, %d, %s, %s},\n" % (
            land, landesnummer, tabellen.c_text(name, len(name) + 1, "name"),
            tabellen.c_text(kuerzel, 3, "kuerzel")))
    aus.append("};\n\nconst std::size_t kBundeslandTabelleGroesse =\n"
               "    sizeof(kBundeslandTabelle) / sizeof(kBundeslandTabelle[0]);\n\n"
               "}  // namespace common\n}  // namespace pluginbasis\n}  // namespace tavo\n")
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge, os.path.dirname(HIER)))
