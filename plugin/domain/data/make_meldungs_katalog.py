#!/usr/bin/env python3
"""Writes meldungs_katalog_data.cpp: the message texts of both catalogue parts."""

import os
import sys

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, os.pardir, os.pardir, "feldinfo", "data"))
import tabellen  # noqa: E402

SKRIPT = "make_meldungs_katalog.py"
AUSGABE = "meldungs_katalog_data.cpp"
QUELLE = "meldungs_katalog.tsv"
TEILE = {"satz": "kSatzMeldungen", "kennzahl": "kKennzahlMeldungen"}


def erzeuge():
    texte = {teil: [] for teil in TEILE}
    for nummer, teile in tabellen.zeilen(QUELLE, HIER, "utf-8"):
        teil, code, text = tabellen.spalten(QUELLE, nummer, teile, 3)
        if teil not in TEILE:
            raise tabellen.Fehler("%s:%d: unknown part %r" % (QUELLE, nummer, teil))
        code = tabellen.zahl(QUELLE, nummer, code)
        if texte[teil] and texte[teil][-1][0] >= code:
            raise tabellen.Fehler("%s:%d: code %d does not ascend" % (QUELLE, nummer, code))
        text = tabellen.text_in_anfuehrung(QUELLE, nummer, text)
        literal = tabellen.c_text(text, len(text.encode("iso-8859-15")) + 1, "text %d" % code)
        texte[teil].append((code, literal))
    aus = [tabellen.kopf(SKRIPT, [QUELLE]),
           '#include "domain/meldungs_katalog_data.h"\n\n',
           "namespace plausa {\n\n",
           "// clang-format off\n",
           "// One entry per line, so that every text can be read and compared as a whole;\n",
           "// trailing blanks belong to the texts.\n"]
    for teil, name in TEILE.items():
        aus.append("\nconst MeldungsText %s[] = {\n" % name)
        for code, literal in texte[teil]:
            aus.append("    {%d, %s},\n" % (code, literal))
        aus.append("};\n")
    aus.append("\n// clang-format on\n\n"
               "const std::size_t kSatzMeldungenAnzahl = sizeof(kSatzMeldungen) / "
               "sizeof(kSatzMeldungen[0]);\n"
               "const std::size_t kKennzahlMeldungenAnzahl =\n"
               "    sizeof(kKennzahlMeldungen) / sizeof(kKennzahlMeldungen[0]);\n\n"
               "}  // namespace plausa\n")
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge, os.path.dirname(HIER)))
