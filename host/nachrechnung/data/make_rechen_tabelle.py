#!/usr/bin/env python3
"""Writes the computation table of the remaining advance payment (Kz 83) from
rechen_tabelle.tsv: the data unit src/rechen_tabelle_data.cpp and the readable
table per year docs/nachrechnung.md.

With --check it writes nothing and fails when a committed output differs from
what it would write.
"""

import argparse
import difflib
import os
import sys

DATEN = os.path.dirname(os.path.abspath(__file__))
KOMPONENTE = os.path.dirname(DATEN)
WURZEL = os.path.dirname(os.path.dirname(KOMPONENTE))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(WURZEL, "plugin", "feldinfo", "data"))
import tabellen  # noqa: E402  (the field tables' helpers)
SKRIPT = "make_rechen_tabelle.py"
QUELLE = "rechen_tabelle.tsv"
AUSGABEN = {
    "cpp": os.path.join(KOMPONENTE, "src", "rechen_tabelle_data.cpp"),
    "md": os.path.join(WURZEL, "docs", "nachrechnung.md"),
}
ARTEN = {"berechnet": "kBerechnet", "eingetragen": "kEingetragen", "betrag": "kBetrag",
         "ohne": None}
JAHRE = range(2008, 2014)
VORDRUCK = 58001  # USt1A in the field table
# Kennzahlen of the form that are no amounts, and the result.
KEINE_BETRAEGE = {"09", "10", "22", "26", "29"}
ERGEBNIS = "83"


class Fehler(Exception):
    """A source text that cannot be turned into a table."""


def kennzahl(nummer, text):
    if text == "-":
        return ""
    if len(text) != 2 or not text.isdigit():
        raise Fehler("%s:%d: not a two-digit Kennzahl: %r" % (QUELLE, nummer, text))
    return text


def monat(nummer, text):
    if len(text) != 6 or not text.isdigit() or not 1 <= int(text[4:]) <= 12:
        raise Fehler("%s:%d: not a month YYYYMM: %r" % (QUELLE, nummer, text))
    return int(text)


def lies():
    zeilen = []
    gesehen = set()
    with open(os.path.join(DATEN, QUELLE), encoding="utf-8") as datei:
        for nummer, zeile in enumerate(datei, 1):
            zeile = zeile.rstrip("\n")
            if not zeile.strip() or zeile.startswith("#"):
                continue
            teile = zeile.split("\t")
            if len(teile) != 10:
                raise Fehler("%s:%d: 10 columns expected, %d found" % (QUELLE, nummer, len(teile)))
            basis, steuer, art, satz, vorzeichen, minus, von, bis, bezeichnung, herkunft = teile
            z = {"basis": kennzahl(nummer, basis), "steuer": kennzahl(nummer, steuer),
                 "art": art, "von": monat(nummer, von), "bis": monat(nummer, bis),
                 "bezeichnung": bezeichnung, "herkunft": herkunft}
            if art not in ARTEN:
                raise Fehler("%s:%d: unknown art %r" % (QUELLE, nummer, art))
            # A computed line has a base and a rate and no tax field; an entered
            # one a base and a tax; an amount only its own field.
            form = (bool(z["basis"]), bool(z["steuer"]), satz != "-")
            erwartet = {"berechnet": (True, False, True), "eingetragen": (True, True, False),
                        "betrag": (False, True, False), "ohne": (True, False, False)}[art]
            if form != erwartet:
                raise Fehler("%s:%d: columns basis, steuer, satz do not fit %s"
                             % (QUELLE, nummer, art))
            if satz != "-" and not (satz.isdigit() and 0 < int(satz) < 100):
                raise Fehler("%s:%d: not a rate: %r" % (QUELLE, nummer, satz))
            z["satz"] = int(satz) if satz != "-" else 0
            if vorzeichen not in (("0",) if art == "ohne" else ("+", "-")) or \
                    minus not in ("ja", "nein"):
                raise Fehler("%s:%d: vorzeichen + or - (0 for ohne), minus ja or nein"
                             % (QUELLE, nummer))
            z["vorzeichen"] = {"+": 1, "-": -1, "0": 0}[vorzeichen]
            z["minus"] = minus == "ja"
            if z["von"] > z["bis"]:
                raise Fehler("%s:%d: von after bis" % (QUELLE, nummer))
            for kz in (z["basis"], z["steuer"]):
                if kz and kz in gesehen:
                    raise Fehler("%s:%d: Kennzahl %s in two lines" % (QUELLE, nummer, kz))
                gesehen.add(kz)
            for feld in ("bezeichnung", "herkunft"):
                try:
                    z[feld].encode("iso-8859-15")
                except UnicodeEncodeError:
                    raise Fehler("%s:%d: %s not in ISO 8859-15" % (QUELLE, nummer, feld)) from None
            zeilen.append(z)
    if ERGEBNIS in gesehen:
        raise Fehler("%s: Kz 83 is the result, not a line" % QUELLE)
    pruefe_gegen_feldtabelle(zeilen)
    return zeilen


def im_jahr(z, jahr):
    return z["von"] <= jahr * 100 + 12 and z["bis"] >= jahr * 100 + 1


def pruefe_gegen_feldtabelle(zeilen):
    """Every Kennzahl of a year's form is a line of that year or no amount."""
    felder = tabellen.felder_nach_jahr()
    for jahr in JAHRE:
        formular = {name for _, sort_id, name in felder.get(jahr, [])
                    if sort_id == VORDRUCK and name.isdigit()}
        hier = {kz for z in zeilen if im_jahr(z, jahr) for kz in (z["basis"], z["steuer"]) if kz}
        hier |= KEINE_BETRAEGE | {ERGEBNIS}
        if formular != hier:
            raise Fehler("%s: %d: only in the field table: %s; only here: %s" % (
                QUELLE, jahr, " ".join(sorted(formular - hier)) or "-",
                " ".join(sorted(hier - formular)) or "-"))


def c_text(text):
    """A C string literal of the ISO 8859-15 bytes of `text`, as the field
    tables write theirs."""
    return tabellen.c_text(text, len(text) + 1, "text")


def erzeuge_cpp(zeilen):
    aus = ["// GENERATED BY %s from %s; DO NOT EDIT.\n" % (SKRIPT, QUELLE),
           '#include "rechen_tabelle_data.h"\n\n',
           "namespace tavo {\nnamespace nachrechnung {\n\n",
           "// basis, steuer, art, satz, vorzeichen, minusErlaubt, von, bis, bezeichnung,\n"
           "// herkunft\n",
           "const RechenZeile kRechenZeilen[] = {\n"]
    zeilen = [z for z in zeilen if ARTEN[z["art"]]]
    for z in zeilen:
        aus.append('    {"%s", "%s", Art::%s, %d, %d, %s, %d, %d,\n     %s,\n     %s},\n' % (
            z["basis"], z["steuer"], ARTEN[z["art"]], z["satz"], z["vorzeichen"],
            "true" if z["minus"] else "false", z["von"], z["bis"], c_text(z["bezeichnung"]),
            c_text(z["herkunft"])))
    aus.append("};\n\nconst std::size_t kRechenZeilenAnzahl = %d;\n\n" % len(zeilen))
    aus.append("}  // namespace nachrechnung\n}  // namespace tavo\n")
    return "".join(aus)


def euro_zeile(z):
    if z["art"] == "berechnet":
        return "Kz %s × %d %%" % (z["basis"], z["satz"])
    if z["art"] == "eingetragen":
        return "Kz %s (Steuer zu Kz %s)" % (z["steuer"], z["basis"])
    return "Kz %s" % z["steuer"]


def zeitraum_text(z, jahr):
    von, bis = max(z["von"], jahr * 100 + 1), min(z["bis"], jahr * 100 + 12)
    if von == jahr * 100 + 1 and bis == jahr * 100 + 12:
        return ""
    return " (nur %02d/%d bis %02d/%d)" % (von % 100, jahr, bis % 100, jahr)


def erzeuge_md(zeilen):
    aus = ["<!-- GENERATED BY %s from host/nachrechnung/data/%s; DO NOT EDIT. -->\n\n"
           % (SKRIPT, QUELLE),
           "# Nachrechnung der Umsatzsteuer-Voranmeldung (Kz 83)\n\n",
           "`tavo validate --arithmetic` rechnet die verbleibende Umsatzsteuer-Vorauszahlung\n"
           "(Kz 83) jeder Voranmeldung (Unterfallart 58) aus ihren Zeilen nach und vergleicht sie\n"
           "mit der eingetragenen Kz 83. Alle Beträge werden in ganzen Cent gerechnet.\n\n",
           "- Bemessungsgrundlagen stehen in vollen Euro. Wo der Vordruck die Steuer berechnet,\n"
           "  ist sie Bemessungsgrundlage × Steuersatz, kaufmännisch auf den Cent gerundet.\n",
           "- Eingetragene Steuern und Beträge zählen so, wie sie eingetragen sind.\n",
           "- Kz 83 = Summe der Zeilen mit „+“ − Summe der Zeilen mit „−“.\n",
           "- Toleranz: Eine Bemessungsgrundlage in vollen Euro steht für einen bis zu\n"
           "  0,99 Euro größeren oder kleineren Betrag. Je berechneter Zeile mit einer\n"
           "  Bemessungsgrundlage ungleich 0 darf Kz 83 daher um die Steuer auf 0,99 Euro\n"
           "  abweichen (19 %: 0,19 Euro, 7 %: 0,07 Euro). Erst eine größere Differenz ist\n"
           "  ein Befund.\n",
           "- Werte, die das Plug-in zurückweist oder die sich nicht lesen lassen, bleiben\n"
           "  außerhalb der Summe; das wird als Befund gesagt, und Kz 83 wird dann nicht\n"
           "  verglichen.\n",
           "- Je eingetragener Steuer: Befund, wenn sie betragsmäßig größer ist als ihre\n"
           "  Bemessungsgrundlage (plus 0,99 Euro), wenn sie das andere Vorzeichen hat, oder wenn\n"
           "  zu einer Bemessungsgrundlage ungleich 0 die Steuer fehlt oder 0 ist (nicht, wo das\n"
           "  Plug-in das unvollständige Paar schon meldet).\n\n",
           "Befunde: `Rechnung_Kz83_Abweichung`, `Rechnung_Steuer_zu_hoch`,\n"
           "`Rechnung_Steuer_Vorzeichen`, `Rechnung_Steuer_fehlt`, `Rechnung_Wert_ausgelassen`;\n"
           "in JSON mit `\"source\":\"host\"`.\n"]
    for jahr in JAHRE:
        aus.append("\n## %d\n\n" % jahr)
        aus.append("| Zeile | Kennzahl | Betrag | +/− | Herkunft |\n|---|---|---|---|---|\n")
        for z in zeilen:
            if not im_jahr(z, jahr) or z["art"] == "ohne":
                continue
            kz = z["basis"] + ("/" + z["steuer"] if z["basis"] and z["steuer"] else z["steuer"])
            aus.append("| %s%s | %s | %s | %s | %s |\n" % (
                z["bezeichnung"], zeitraum_text(z, jahr), kz, euro_zeile(z),
                "+" if z["vorzeichen"] > 0 else "−", z["herkunft"]))
        aus.append("| **Verbleibende Umsatzsteuer-Vorauszahlung** | 83 | Summe | = | "
                   "Ergebnis; verglichen mit der eingetragenen Kz 83 |\n")
        aus.append("\nOhne Steuer in dieser Voranmeldung, nicht in der Summe:\n\n"
                   "| Zeile | Kennzahl | Herkunft |\n|---|---|---|\n")
        for z in zeilen:
            if im_jahr(z, jahr) and z["art"] == "ohne":
                aus.append("| %s%s | %s | %s |\n" % (z["bezeichnung"], zeitraum_text(z, jahr),
                                                    z["basis"], z["herkunft"]))
    return "".join(aus)


def main():
    parser = argparse.ArgumentParser(description="Writes the computation table of Kz 83.")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed outputs instead of writing them")
    args = parser.parse_args()
    try:
        zeilen = lies()
    except (Fehler, OSError) as fehler:
        print("%s: %s" % (SKRIPT, fehler), file=sys.stderr)
        return 2
    texte = {"cpp": erzeuge_cpp(zeilen), "md": erzeuge_md(zeilen)}
    status = 0
    for art, pfad in AUSGABEN.items():
        if args.check:
            try:
                with open(pfad, encoding="utf-8") as datei:
                    alt = datei.read()
            except OSError as fehler:
                print("%s: %s" % (SKRIPT, fehler), file=sys.stderr)
                status = 1
                continue
            if alt != texte[art]:
                sys.stderr.writelines(difflib.unified_diff(
                    alt.splitlines(True), texte[art].splitlines(True), pfad, "regenerated"))
                print("%s: %s is out of date; build the target regenerate-tables"
                      % (SKRIPT, pfad), file=sys.stderr)
                status = 1
        else:
            os.makedirs(os.path.dirname(pfad), exist_ok=True)
            with open(pfad, "w", encoding="utf-8", newline="\n") as datei:
                datei.write(texte[art])
    return status


if __name__ == "__main__":
    sys.exit(main())
