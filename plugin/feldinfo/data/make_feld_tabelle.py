#!/usr/bin/env python3
"""Writes feld_tabelle_data.cpp: the fields of every form and year."""

import sys

import tabellen

SKRIPT = "make_feld_tabelle.py"
AUSGABE = "feld_tabelle_data.cpp"
FELDKENNUNG_BREITE = 32


def name_der_zeile(sort_id, feld):
    return "kFeld%d_%s" % (sort_id, feld)


def erzeuge():
    jahre = tabellen.felder_nach_jahr()
    aus = [tabellen.kopf(SKRIPT, ["feld_tabelle.tsv", "adressfelder.txt"]),
           '#include "feldinfo/feld_tabelle_data.h"\n\n',
           "namespace plausa {\n\nnamespace {\n\n"]
    # One row per field and form; the years refer to the rows they have.
    zeilen = []
    for felder in jahre.values():
        for _, sort_id, feld in felder:
            if (sort_id, feld) not in zeilen:
                zeilen.append((sort_id, feld))
    for sort_id, feld in zeilen:
        text = tabellen.c_text(feld, FELDKENNUNG_BREITE, "Feldkennung")
        zeile = "const FeldDataContainer %s = {%d, %s};\n" % (name_der_zeile(sort_id, feld),
                                                            sort_id, text)
        if len(zeile) > 101:
            zeile = "const FeldDataContainer %s =\n    {%d, %s};\n" % (
                name_der_zeile(sort_id, feld), sort_id, text)
        aus.append(zeile)
    for jahr, felder in jahre.items():
        aus.append("\n// %d: %s.\n" % (jahr, ", ".join(
            "%d %s rows" % (sum(1 for f in felder if f[0] == v), v)
            for v in dict.fromkeys(f[0] for f in felder))))
        aus.append("const FeldDataContainer* const kFelder%d[] = {\n" % jahr)
        for _, sort_id, feld in felder:
            aus.append("    &%s,\n" % name_der_zeile(sort_id, feld))
        aus.append("};\n")
        # sorted() is stable: the rows of one name keep their order.
        aus.append("const FeldDataContainer* const kFelderNachName%d[] = {\n" % jahr)
        for _, sort_id, feld in sorted(felder, key=lambda f: f[2].encode("latin-1")):
            aus.append("    &%s,\n" % name_der_zeile(sort_id, feld))
        aus.append("};\n")
    aus.append("\n}  // namespace\n\nconst FeldJahrDataContainer kFeldJahre[] = {\n")
    for jahr, felder in jahre.items():
        aus.append("    {%d, %d, kFelder%d, kFelderNachName%d},\n"
                   % (jahr, len(felder), jahr, jahr))
    aus.append("};\n\nconst std::size_t kFeldJahreAnzahl = %d;\n\n}  // namespace plausa\n"
               % len(jahre))
    return "".join(aus)


if __name__ == "__main__":
    sys.exit(tabellen.hauptprogramm(SKRIPT, AUSGABE, erzeuge))
