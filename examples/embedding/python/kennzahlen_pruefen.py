#!/usr/bin/python3
"""Checks a CSV export of Kennzahlen, one advance return per row, and prints the findings.

The columns are ``unterfallart``, ``zeitraum`` (YYYYZZ), ``finanzamt``,
``version`` and one column per Kennzahl, named ``Kz`` and its number
(``Kz09``, ``Kz83``, ...); an empty cell leaves the Kennzahl out. The file is
UTF-8 with a header row, separated by semicolons or commas.

    kennzahlen_pruefen.py voranmeldungen.csv [--plugin PATH]

Exit status: 0 when every return passed, 1 when one received findings, 2 on
a row that cannot be checked or a file that cannot be read.
"""

import argparse
import csv
import sys

import plausa


def lies_zeilen(pfad):
    with open(pfad, newline="", encoding="utf-8-sig") as datei:
        probe = datei.read(4096)
        datei.seek(0)
        dialekt = csv.Sniffer().sniff(probe, delimiters=";,")
        yield from csv.DictReader(datei, dialect=dialekt)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--plugin", help="libplausa.so (default: where tavo finds it)")
    argumente = parser.parse_args()

    try:
        zeilen = list(lies_zeilen(argumente.csv))
        checker = plausa.open(argumente.plugin)
    except (OSError, csv.Error, UnicodeDecodeError) as fehler:
        print(f"{argumente.csv}: cannot be read: {fehler}", file=sys.stderr)
        return 2
    except plausa.Error as fehler:
        print(f"the plug-in cannot be used: {fehler}", file=sys.stderr)
        return 2
    status = 0
    with checker:
        for nummer, zeile in enumerate(zeilen, start=2):  # row 1 is the header
            felder = {spalte[2:]: wert for spalte, wert in zeile.items()
                      if spalte and spalte.startswith("Kz") and wert}
            titel = f"{argumente.csv}, row {nummer}"
            try:
                ergebnis = checker.validate(kind=int(zeile.get("unterfallart") or 58),
                                            period=zeile.get("zeitraum") or "",
                                            finanzamt=zeile.get("finanzamt") or "",
                                            version=zeile.get("version") or "",
                                            fields=felder)
            except (plausa.InputError, ValueError) as fehler:
                print(f"{titel}: not checked: {fehler}", file=sys.stderr)
                status = 2
                continue
            if ergebnis.passed:
                print(f"{titel}: Zeitraum {ergebnis.period}: passed")
                continue
            status = max(status, 1)
            print(f"{titel}: Zeitraum {ergebnis.period}: {len(ergebnis.findings)} finding(s)")
            for befund in ergebnis.findings:
                ort = f"Kz {befund.field}" if befund.field else "whole return"
                print(f"  {ort}: {befund.key} {befund.number}: {befund.message}")
    return status


if __name__ == "__main__":
    sys.exit(main())
