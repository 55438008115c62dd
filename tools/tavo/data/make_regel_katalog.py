#!/usr/bin/env python3
"""Writes tools/tavo/plugin_katalog_data.cpp: the plug-in's checks for `tavo rules`,
each with its message key, number, what it checks (the comment of its entry in
the plug-in's table of findings) and its text from the plug-in's message
catalogue. tavo meets the plug-in only through dlopen and the plug-in exports no
catalogue, so its facts are taken here from its sources, and a test fails when
they drift apart.

With --check it writes nothing and fails when the committed unit differs.
"""

import os
import re
import sys

DATEN = os.path.dirname(os.path.abspath(__file__))
TAVO = os.path.dirname(DATEN)
WURZEL = os.path.dirname(os.path.dirname(TAVO))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(WURZEL, "plugin", "feldinfo", "data"))
import tabellen  # noqa: E402

SKRIPT = "make_regel_katalog.py"
BEFUNDE = "plugin/domain/befund.h"
KATALOG = "plugin/domain/data/meldungs_katalog.tsv"
AUSGABE = os.path.join(TAVO, "plugin_katalog_data.cpp")
EINTRAG = re.compile(r'((?:^//[^\n]*\n)*)inline constexpr Befund k\w+ = \{"(\w+)",\s*(\d+),\s*'
                     r'Befund::(kSatzTeil|kKennzahlTeil)', re.M)


def lies_texte():
    texte = {}
    for nummer, teile in tabellen.zeilen(os.path.basename(KATALOG),
                                         os.path.join(WURZEL, os.path.dirname(KATALOG)), "utf-8"):
        teil, code, text = tabellen.spalten(KATALOG, nummer, teile, 3)
        texte[(teil, int(code))] = tabellen.text_in_anfuehrung(KATALOG, nummer, text).strip()
    return texte


def lies_befunde(texte):
    with open(os.path.join(WURZEL, BEFUNDE), encoding="utf-8") as datei:
        quelle = datei.read()
    eintraege = []
    for kommentar, schluessel, nummer, teil in EINTRAG.findall(quelle):
        zeilen = [z[2:].strip() for z in kommentar.splitlines()]
        text = " ".join(z for z in zeilen if z)
        # A comment over a group of entries names the group first; the last
        # sentence is the entry's own.
        saetze = [s for s in re.split(r"(?<=\.) (?=[A-Z])", text) if s]
        prueft = saetze[-1] if saetze else ""
        teil = "satz" if teil == "kSatzTeil" else "kennzahl"
        meldung = texte.get((teil, int(nummer)))
        if meldung is None or not prueft:
            raise tabellen.Fehler("%s: %s (%s %s) has no comment or no text in %s"
                                  % (BEFUNDE, schluessel, teil, nummer, KATALOG))
        eintraege.append((schluessel, int(nummer), prueft, meldung))
    if len(eintraege) < 10:
        raise tabellen.Fehler("%s: only %d findings read" % (BEFUNDE, len(eintraege)))
    return eintraege


def erzeuge():
    eintraege = lies_befunde(lies_texte())
    aus = [tabellen.kopf(SKRIPT, [BEFUNDE, KATALOG]),
           '#include "plugin_katalog_data.h"\n\n',
           "namespace tavo {\nnamespace cli {\n\n",
           "// schluessel, nummer, prueft, meldung\n",
           "const PluginRegel kPluginRegeln[] = {\n"]
    for schluessel, nummer, prueft, meldung in eintraege:
        aus.append('    {"%s", %d,\n     %s,\n     %s},\n' % (
            schluessel, nummer, tabellen.c_text(prueft, len(prueft) + 1, schluessel),
            tabellen.c_text(meldung, len(meldung.encode("iso-8859-15")) + 1, schluessel)))
    aus.append("};\n\nconst std::size_t kPluginRegelnAnzahl = %d;\n\n" % len(eintraege))
    aus.append("}  // namespace cli\n}  // namespace tavo\n")
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, os.path.basename(AUSGABE), erzeuge, ziel=TAVO))
