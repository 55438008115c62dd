#!/usr/bin/env python3
"""Writes the host's year table from jahres_tabelle.tsv: the computation of Kz 83
(host/nachrechnung/src/rechen_tabelle_data.cpp), the forms of the host's own rules
(host/regeln/src/jahres_tabelle_data.cpp), docs/nachrechnung.md and docs/years.md.

With --check it writes nothing and fails when a committed output differs from
what it would write.
"""

import argparse
import difflib
import os
import sys
from collections import defaultdict

DATEN = os.path.dirname(os.path.abspath(__file__))
KOMPONENTE = os.path.dirname(DATEN)
WURZEL = os.path.dirname(os.path.dirname(KOMPONENTE))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(WURZEL, "plugin", "feldinfo", "data"))
import tabellen  # noqa: E402  (the field tables' helpers)

SKRIPT = "make_jahres_tabelle.py"
QUELLE = "jahres_tabelle.tsv"
AUSGABEN = {
    "rechnung": os.path.join(WURZEL, "host", "nachrechnung", "src", "rechen_tabelle_data.cpp"),
    "regeln": os.path.join(KOMPONENTE, "src", "jahres_tabelle_data.cpp"),
    "nachrechnung": os.path.join(WURZEL, "docs", "nachrechnung.md"),
    "years": os.path.join(WURZEL, "docs", "years.md"),
}
SPALTEN = ["kz", "von", "bis", "art", "paar", "rechnung", "satz", "zeile", "text", "quelle",
           "sicherheit", "unterfallart", "minus"]
ARTEN = {"betrag_euro": "kBetragEuro", "betrag_cent": "kBetragCent", "steuer": "kSteuer",
         "kennzeichen": "kKennzeichen", "datum": "kDatum", "text": "kText"}
RECHNUNG = {"berechnet": "kBerechnet", "eingetragen_plus": "kEingetragenPlus", "plus": "kPlus",
            "abzug": "kAbzug", "ohne": "kOhne", "ergebnis": "kErgebnis"}
SICHERHEIT = {"Feldtabelle": "kFeldtabelle", "zwei Quellen": "kZweiQuellen",
              "eine Quelle": "kEineQuelle", "abgeleitet": "kAbgeleitet"}
SAETZE = {0, 5, 7, 16, 19}
PLUGIN_JAHRE = range(2008, 2014)
HOST_JAHRE = range(2014, 2027)
VORDRUCK = 58001  # USt1A in the field table
# Kennzahlen of the plug-in's forms that are no amounts, and the result.
KEINE_BETRAEGE = {"09", "10", "22", "26", "29"}
ERGEBNIS = "83"

# Lines no source gives for a range, taken from a neighbouring layout: for the
# months von..bis, the line of the same Kennzahl in month `vorbild`, less one
# from line `ab` on (where a later form inserted a line). Applied in this order,
# so that a range can build on one inferred before it.
ABLEITUNGEN = [
    (201401, 201712, 201812, None),  # the forms 2014-2017 as 2018
    (202001, 202012, 201912, None),  # 2020 as 2019
    (202501, 202512, 202612, None),  # 2025 as 2026 (Kz 23 has its own line)
    (202301, 202412, 202512, 13),    # 2025 inserted Kz 70 as line 12
]
# Single lines inferred from the form's steps: Kz 83 follows Kz 39 (line 67).
EINZELNE_ZEILEN = {("58", "83", 202101): 68}


class Fehler(Exception):
    """A source text that cannot be turned into a table."""


def monat(nummer, text):
    if len(text) != 6 or not text.isdigit() or not 1 <= int(text[4:]) <= 12:
        raise Fehler("%s:%d: not a month YYYYMM: %r" % (QUELLE, nummer, text))
    return int(text)


def monate(von, bis):
    j, m = divmod(von, 100)
    while j * 100 + m <= bis:
        yield j * 100 + m
        m += 1
        if m == 13:
            j, m = j + 1, 1


def lies():
    zeilen = []
    with open(os.path.join(DATEN, QUELLE), encoding="utf-8") as datei:
        kopf = None
        for nummer, text in enumerate(datei, 1):
            text = text.rstrip("\n")
            if not text.strip() or text.startswith("#"):
                continue
            teile = text.split("\t")
            if kopf is None:
                if teile != SPALTEN:
                    raise Fehler("%s:%d: header %s expected" % (QUELLE, nummer, SPALTEN))
                kopf = teile
                continue
            if len(teile) != len(SPALTEN):
                raise Fehler("%s:%d: %d columns expected, %d found"
                             % (QUELLE, nummer, len(SPALTEN), len(teile)))
            z = dict(zip(SPALTEN, teile))
            z["nummer"] = nummer
            wo = "%s:%d (Kz %s)" % (QUELLE, nummer, z["kz"])
            if not (z["kz"].isdigit() and (len(z["kz"]) == 2 or
                                           (len(z["kz"]) == 3 and z["kz"][0] != "0"))):
                raise Fehler("%s: not a Kennzahl (two digits, or three without a leading zero)"
                             % wo)
            z["von"], z["bis"] = monat(nummer, z["von"]), monat(nummer, z["bis"])
            if z["von"] > z["bis"]:
                raise Fehler("%s: von after bis" % wo)
            for spalte, werte in (("art", ARTEN), ("rechnung", RECHNUNG),
                                  ("sicherheit", SICHERHEIT)):
                if z[spalte] not in werte:
                    raise Fehler("%s: unknown %s %r" % (wo, spalte, z[spalte]))
            if z["unterfallart"] not in ("57", "58") or z["minus"] not in ("ja", "nein"):
                raise Fehler("%s: unterfallart 57 or 58, minus ja or nein" % wo)
            if z["rechnung"] == "berechnet":
                if not z["satz"].isdigit() or int(z["satz"]) not in SAETZE:
                    raise Fehler("%s: a computed line needs a rate in %s" % (wo, sorted(SAETZE)))
                if z["art"] != "betrag_euro":
                    raise Fehler("%s: a computed line needs a base in whole euros" % wo)
            elif z["satz"]:
                raise Fehler("%s: a rate on a line that is not computed" % wo)
            z["satz"] = int(z["satz"] or 0)
            if (z["rechnung"] == "ergebnis") != (z["kz"] == ERGEBNIS and z["unterfallart"] == "58"):
                raise Fehler("%s: only Kz 83 of kind 58 is the result" % wo)
            if z["art"] in ("kennzeichen", "datum", "text") and z["rechnung"] != "ohne":
                raise Fehler("%s: a %s never enters Kz 83" % (wo, z["art"]))
            if z["unterfallart"] == "57" and z["rechnung"] != "ohne":
                raise Fehler("%s: kind 57 has no Kz 83" % wo)
            if z["zeile"] and not (z["zeile"].isdigit() and int(z["zeile"]) > 0):
                raise Fehler("%s: not a line number: %r" % (wo, z["zeile"]))
            z["zeile"] = int(z["zeile"] or 0)
            z["abgeleitet_zeile"] = False
            for feld in ("text", "quelle"):
                if not z[feld].strip():
                    raise Fehler("%s: %s is empty" % (wo, feld))
                try:
                    z[feld].encode("iso-8859-15")
                except UnicodeEncodeError:
                    raise Fehler("%s: %s not in ISO 8859-15" % (wo, feld)) from None
            plugin = z["bis"] // 100 in PLUGIN_JAHRE
            if plugin != (z["von"] // 100 in PLUGIN_JAHRE) or plugin != (z["sicherheit"] == "Feldtabelle"):
                raise Fehler("%s: a row is of 2008-2013 (Feldtabelle) or of 2014-2026" % wo)
            if not plugin and z["bis"] // 100 not in HOST_JAHRE:
                raise Fehler("%s: after 2026" % wo)
            zeilen.append(z)
    pruefe(zeilen)
    leite_zeilen_ab(zeilen)
    return zeilen


def deckung(zeilen):
    """(kind, kz, month) -> row; fails on overlapping ranges."""
    bedeckt = {}
    for z in zeilen:
        for m in monate(z["von"], z["bis"]):
            schluessel = (z["unterfallart"], z["kz"], m)
            if schluessel in bedeckt:
                raise Fehler("%s:%d: Kz %s overlaps line %d in %d"
                             % (QUELLE, z["nummer"], z["kz"], bedeckt[schluessel]["nummer"], m))
            bedeckt[schluessel] = z
    return bedeckt


def pruefe(zeilen):
    bedeckt = deckung(zeilen)
    for (art, kz, m), z in bedeckt.items():
        if z["rechnung"] == "eingetragen_plus" and not z["paar"]:
            raise Fehler("%s:%d: an entered tax needs its base" % (QUELLE, z["nummer"]))
        if not z["paar"]:
            continue
        partner = bedeckt.get((art, z["paar"], m))
        if partner is None or partner["paar"] != kz:
            raise Fehler("%s:%d: Kz %s has no partner Kz %s pointing back in %d"
                         % (QUELLE, z["nummer"], kz, z["paar"], m))
        formen = {(z["art"], z["rechnung"]), (partner["art"], partner["rechnung"])}
        if formen != {("betrag_euro", "ohne"), ("steuer", "eingetragen_plus")}:
            raise Fehler("%s:%d: a pair is a base (betrag_euro, ohne) and its entered tax"
                         % (QUELLE, z["nummer"]))
    for m in monate(HOST_JAHRE[0] * 100 + 1, HOST_JAHRE[-1] * 100 + 12):
        for kz in (ERGEBNIS, "09"):
            if ("58", kz, m) not in bedeckt:
                raise Fehler("%s: kind 58 has no Kz %s in %d" % (QUELLE, kz, m))
    for jahr in HOST_JAHRE:
        if ("57", "38", jahr * 100 + 1) not in bedeckt:
            raise Fehler("%s: kind 57 has no Kz 38 in %d" % (QUELLE, jahr))
    pruefe_gegen_feldtabelle(zeilen)


def im_jahr(z, jahr):
    return z["von"] <= jahr * 100 + 12 and z["bis"] >= jahr * 100 + 1


def pruefe_gegen_feldtabelle(zeilen):
    """Every Kennzahl of a plug-in year's form is a line of that year or no amount."""
    felder = tabellen.felder_nach_jahr()
    for jahr in PLUGIN_JAHRE:
        formular = {name for _, sort_id, name in felder.get(jahr, [])
                    if sort_id == VORDRUCK and name.isdigit()}
        hier = {z["kz"] for z in zeilen if im_jahr(z, jahr)} | KEINE_BETRAEGE | {ERGEBNIS}
        if formular != hier:
            raise Fehler("%s: %d: only in the field table: %s; only here: %s" % (
                QUELLE, jahr, " ".join(sorted(formular - hier)) or "-",
                " ".join(sorted(hier - formular)) or "-"))


def leite_zeilen_ab(zeilen):
    """Fills the lines no source gives from the neighbouring layouts."""
    for von, bis, vorbild, ab in ABLEITUNGEN:
        bedeckt = deckung(zeilen)
        for z in zeilen:
            if z["zeile"] or not von <= z["von"] <= bis or z["unterfallart"] != "58":
                continue
            muster = bedeckt.get(("58", z["kz"], vorbild))
            if muster is None or not muster["zeile"]:
                continue
            zeile = muster["zeile"]
            if ab is not None and zeile >= ab:
                zeile -= 1
            z["zeile"], z["abgeleitet_zeile"] = zeile, True
    for (art, kz, m), zeile in EINZELNE_ZEILEN.items():
        z = deckung(zeilen)[(art, kz, m)]
        if not z["zeile"]:
            z["zeile"], z["abgeleitet_zeile"] = zeile, True


def c_text(text):
    """A C string literal of the ISO 8859-15 bytes of `text`."""
    return tabellen.c_text(text, len(text.encode("iso-8859-15")) + 1, "text")


def rechen_zeilen(zeilen):
    """The lines of the computation in form order: a computed base, a base with
    its entered tax, an amount; a base without tax last ("ohne")."""
    nach_kz = {(z["kz"], z["von"]): z for z in zeilen if z["unterfallart"] == "58"}
    aus = []
    for z in zeilen:
        if z["unterfallart"] != "58":
            continue
        r = dict(z, basis="", steuer="", herkunft=z["quelle"], bezeichnung=z["text"])
        if z["rechnung"] == "berechnet":
            r.update(art="berechnet", basis=z["kz"], vorzeichen=1, minus=True)
        elif z["rechnung"] in ("plus", "abzug"):
            r.update(art="betrag", steuer=z["kz"], vorzeichen=1 if z["rechnung"] == "plus" else -1,
                     minus=z["minus"] == "ja")
        elif z["rechnung"] == "ohne" and z["paar"]:
            steuer = nach_kz.get((z["paar"], z["von"]))
            if steuer is None or steuer["bis"] != z["bis"]:
                raise Fehler("%s:%d: the tax of a base has the base's range" % (QUELLE, z["nummer"]))
            r.update(art="eingetragen", basis=z["kz"], steuer=z["paar"], vorzeichen=1,
                     minus=steuer["minus"] == "ja")
        elif z["rechnung"] == "ohne" and z["art"] in ("betrag_euro", "betrag_cent"):
            r.update(art="ohne", basis=z["kz"], vorzeichen=0, minus=True)
        else:
            continue
        aus.append(r)
    # The plug-in's years in the order of their rows; the later years in the
    # order of their lines on the form, as far as known.
    alt = [r for r in aus if r["von"] // 100 in PLUGIN_JAHRE]
    neu = [r for r in aus if r["von"] // 100 in HOST_JAHRE]
    neu.sort(key=lambda r: (r["zeile"] or 999, r["kz"]))
    for r in alt + neu:
        if r["art"] != "ohne" and len(r["kz"]) != 2:
            raise Fehler("%s:%d: a line of the computation needs a two-digit Kennzahl"
                         % (QUELLE, r["nummer"]))
    return alt + neu


RECHEN_ARTEN = {"berechnet": "kBerechnet", "eingetragen": "kEingetragen", "betrag": "kBetrag"}


def erzeuge_rechnung(rz):
    aus = ["// GENERATED BY %s from host/regeln/data/%s; DO NOT EDIT.\n" % (SKRIPT, QUELLE),
           '#include "rechen_tabelle_data.h"\n\n',
           "namespace tavo {\nnamespace nachrechnung {\n\n",
           "// basis, steuer, art, satz, vorzeichen, minusErlaubt, von, bis, bezeichnung,\n"
           "// herkunft\n",
           "const RechenZeile kRechenZeilen[] = {\n"]
    rz = [r for r in rz if r["art"] in RECHEN_ARTEN]
    for r in rz:
        aus.append('    {"%s", "%s", Art::%s, %d, %d, %s, %d, %d,\n     %s,\n     %s},\n' % (
            r["basis"], r["steuer"], RECHEN_ARTEN[r["art"]], r["satz"], r["vorzeichen"],
            "true" if r["minus"] else "false", r["von"], r["bis"], c_text(r["bezeichnung"]),
            c_text(r["herkunft"])))
    aus.append("};\n\nconst std::size_t kRechenZeilenAnzahl = %d;\n\n" % len(rz))
    aus.append("}  // namespace nachrechnung\n}  // namespace tavo\n")
    return "".join(aus)


def erzeuge_regeln(zeilen):
    aus = ["// GENERATED BY %s from %s; DO NOT EDIT.\n" % (SKRIPT, QUELLE),
           '#include "jahres_tabelle_data.h"\n\n',
           "namespace tavo {\nnamespace regeln {\n\n",
           "// unterfallart, kz, von, bis, art, paar, rechnung, satz, zeile, zeileAbgeleitet,\n"
           "// minusErlaubt, sicherheit, text, quelle\n",
           "const JahresZeile kJahresZeilen[] = {\n"]
    for z in zeilen:
        aus.append('    {%s, "%s", %d, %d, WertArt::%s, "%s", Rechnung::%s, %d, %d, %s, %s,\n'
                   '     Sicherheit::%s,\n     %s,\n     %s},\n' % (
                       z["unterfallart"], z["kz"], z["von"], z["bis"], ARTEN[z["art"]], z["paar"],
                       RECHNUNG[z["rechnung"]], z["satz"], z["zeile"],
                       "true" if z["abgeleitet_zeile"] else "false",
                       "true" if z["minus"] == "ja" else "false", SICHERHEIT[z["sicherheit"]],
                       c_text(z["text"]), c_text(z["quelle"])))
    aus.append("};\n\nconst std::size_t kJahresZeilenAnzahl = %d;\n\n" % len(zeilen))
    aus.append("}  // namespace regeln\n}  // namespace tavo\n")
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


def herkunft_md(z, jahr):
    if jahr in PLUGIN_JAHRE:
        return z["herkunft"]
    return "%s (Quellen: docs/years.md)" % z["sicherheit"]


def erzeuge_nachrechnung(rz):
    aus = ["<!-- GENERATED BY %s from host/regeln/data/%s; DO NOT EDIT. -->\n\n"
           % (SKRIPT, QUELLE),
           "# Nachrechnung der Umsatzsteuer-Voranmeldung (Kz 83)\n\n",
           "`tavo validate --arithmetic` rechnet die verbleibende Umsatzsteuer-Vorauszahlung\n"
           "(Kz 83) jeder Voranmeldung (Unterfallart 58) aus ihren Zeilen nach und vergleicht sie\n"
           "mit der eingetragenen Kz 83. Alle Beträge werden in ganzen Cent gerechnet.\n"
           "Für die Jahre 2014 bis 2026 gehört die Nachrechnung zu den eigenen Regeln des Hosts\n"
           "und läuft bei jeder Prüfung (docs/years.md).\n\n",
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
    for jahr in list(PLUGIN_JAHRE) + list(HOST_JAHRE):
        aus.append("\n## %d\n\n" % jahr)
        aus.append("| Zeile | Kennzahl | Betrag | +/− | Herkunft |\n|---|---|---|---|---|\n")
        for z in rz:
            if not im_jahr(z, jahr) or z["art"] == "ohne":
                continue
            kz = z["basis"] + ("/" + z["steuer"] if z["basis"] and z["steuer"] else z["steuer"])
            aus.append("| %s%s | %s | %s | %s | %s |\n" % (
                z["bezeichnung"], zeitraum_text(z, jahr), kz, euro_zeile(z),
                "+" if z["vorzeichen"] > 0 else "−", herkunft_md(z, jahr)))
        aus.append("| **Verbleibende Umsatzsteuer-Vorauszahlung** | 83 | Summe | = | "
                   "Ergebnis; verglichen mit der eingetragenen Kz 83 |\n")
        aus.append("\nOhne Steuer in dieser Voranmeldung, nicht in der Summe:\n\n"
                   "| Zeile | Kennzahl | Herkunft |\n|---|---|---|\n")
        for z in rz:
            if im_jahr(z, jahr) and z["art"] == "ohne":
                aus.append("| %s%s | %s | %s |\n" % (z["bezeichnung"], zeitraum_text(z, jahr),
                                                    z["basis"], herkunft_md(z, jahr)))
    return "".join(aus)


ROLLE_MD = {"berechnet": "+ Bemessungsgrundlage × %d %%", "eingetragen_plus": "+ eingetragen",
            "plus": "+", "abzug": "−", "ohne": "", "ergebnis": "= Ergebnis"}


def erzeuge_years(zeilen):
    aus = ["<!-- GENERATED BY %s from host/regeln/data/%s; DO NOT EDIT. -->\n\n"
           % (SKRIPT, QUELLE),
           "# The forms of 2014 to 2026\n\n",
           "The plug-in checks the years 2008 to 2013. For 2014 to 2026 the host checks each\n"
           "return by its own rules (`tavo rules`) against the year's form below, taken from\n"
           "the host's year table. Each row says how sure it is: *zwei Quellen* (two\n"
           "independent sources), *eine Quelle* (one), *abgeleitet* (carried over from a\n"
           "neighbouring year without a source of its own). A case of a period with inferred\n"
           "rows is checked all the same and says so (`inferred` in the text output,\n"
           "`\"inferred\":true` in JSON). A line number in brackets is inferred from a\n"
           "neighbouring layout.\n\n",
           "Kz 83 = Σ(computed: base × rate, to the cent) + Σ(entered taxes) + Σ(added)\n"
           "− Σ(deducted, Kz 39 included). Rows without a role never enter it.\n"]
    for art, name in (("58", "Umsatzsteuer-Voranmeldung (Unterfallart 58)"),
                      ("57", "Sondervorauszahlung (Unterfallart 57)")):
        for jahr in HOST_JAHRE:
            hier = [z for z in zeilen if z["unterfallart"] == art and im_jahr(z, jahr)]
            aus.append("\n## %d: %s\n\n" % (jahr, name))
            if art == "58":
                rechnung = defaultdict(list)
                for z in hier:
                    eintrag = z["kz"] + zeitraum_text(z, jahr)
                    if z["rechnung"] == "berechnet":
                        eintrag = "%s × %d %%%s" % (z["kz"], z["satz"], zeitraum_text(z, jahr))
                    rechnung[z["rechnung"]].append(eintrag)
                aus.append("Kz 83 = %s + %s + %s − (%s)\n\n" % (
                    " + ".join(rechnung["berechnet"]), " + ".join(rechnung["eingetragen_plus"]),
                    " + ".join(rechnung["plus"]), " + ".join(rechnung["abzug"])))
            aus.append("| line | Kz | text | value | Kz 83 | certainty | source |\n"
                       "|---|---|---|---|---|---|---|\n")
            for z in sorted(hier, key=lambda z: (z["zeile"] or 999, z["kz"], z["von"])):
                zeile = "" if not z["zeile"] else (
                    "(%d)" % z["zeile"] if z["abgeleitet_zeile"] else str(z["zeile"]))
                rolle = ROLLE_MD[z["rechnung"]]
                if "%d" in rolle:
                    rolle = rolle % z["satz"]
                wert = z["art"] + ("" if z["minus"] == "ja" else ", never negative")
                aus.append("| %s | %s | %s%s | %s | %s | %s | %s |\n" % (
                    zeile, z["kz"], z["text"], zeitraum_text(z, jahr), wert, rolle,
                    z["sicherheit"], z["quelle"]))
    return "".join(aus)


def main():
    parser = argparse.ArgumentParser(description="Writes the host's year table.")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed outputs instead of writing them")
    args = parser.parse_args()
    try:
        zeilen = lies()
        rz = rechen_zeilen(zeilen)
        texte = {"rechnung": erzeuge_rechnung(rz), "regeln": erzeuge_regeln(zeilen),
                 "nachrechnung": erzeuge_nachrechnung(rz), "years": erzeuge_years(zeilen)}
    except (Fehler, tabellen.Fehler, OSError) as fehler:
        print("%s: %s" % (SKRIPT, fehler), file=sys.stderr)
        return 2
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
