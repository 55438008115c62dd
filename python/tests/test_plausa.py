"""The Python module against the built plug-in and tavo (paths from ctest)."""

import json
import os
import subprocess
import threading

import pytest

import plausa

BEISPIELE = os.environ["PLAUSA_BEISPIELE"]
TAVO = os.environ["PLAUSA_TAVO"]

TYPISCH = {"09": "12345", "35": "1000", "36": "190.00", "83": "190.00"}


@pytest.fixture(scope="module")
def checker():
    with plausa.open() as c:
        yield c


def tavo_json(*argumente):
    lauf = subprocess.run([TAVO, *argumente, "--format", "json"], capture_output=True, check=False)
    return [json.loads(zeile) for zeile in lauf.stdout.decode("utf-8").splitlines()]


def test_typical_case_passes(checker):
    ergebnis = checker.validate(kind=58, period="201103", finanzamt="2801", version="201101",
                                fields=TYPISCH)
    assert ergebnis.passed and ergebnis.code == 0 and ergebnis.findings == []
    assert (ergebnis.kind, ergebnis.period) == (58, "201103")


@pytest.mark.parametrize("zeitraum, felder, schluessel, nummer, feld, meldung", [
    ("201103", {"09": "12345", "81": "10000", "83": "1900,00"},
     "Kennzahl_Dezimalpunkt_fehlt", 120, "83", "mit Dezimalpunkt und 2 Nachkommastellen"),
    ("201106", {"09": "12345 \u2713", "83": "0.00"},
     "formalePruefung", 0, "09", "Das Feld '$09$' enth\u00e4lt ein oder mehrere ung\u00fcltige Zeichen."),
    ("201104", {"09": "12345", "36": "190.00"}, "Kennzahl_Pflicht_fehlt", 90, "83",
     "Pflichtkennzahl nicht vorhanden"),
    ("201119", {"09": "12345", "83": "1.00"}, "AnmStZeitraum_UStVA_falsch", 10, "???????",
     "nur bei LST moeglich"),
    ("201107", {"09": "12345", "38": "1200", "83": "0.00"}, "Kennzahl_UStVA_Ungueltig", 60, "38",
     "nicht gueltig"),
    ("201103", {"09": "12345", "81": "12.5", "83": "1.00"},
     "Kennzahl_UStVA_Nicht_Numerisch", 208, "81", "ungueltige Zeichen"),
    ("201103", {"09": "12345", "35": "1000", "83": "1.00"},
     "Kennzahl_Paar_unvollstaendig", 92, "35", "gemeinsam anzugeben"),
])
def test_each_kind_of_finding_with_its_message(checker, zeitraum, felder, schluessel, nummer,
                                              feld, meldung):
    ergebnis = checker.validate(period=zeitraum, finanzamt="2801", version="201101", fields=felder)
    assert not ergebnis.passed and ergebnis.code == 1
    befund = ergebnis.findings[0]
    assert (befund.key, befund.number, befund.text if nummer else "", befund.field) == (
        schluessel, nummer, str(nummer) if nummer else "", feld)
    assert (befund.index, befund.nr1, befund.nr2) == (0, 1, 1)
    assert meldung in befund.message


def test_field_keys_with_positions(checker):
    # A tuple key (name, index, nr1, nr2) addresses the same field as the name
    # alone when it says (0 or -1, 1, 1).
    felder = {("09", 0, 1, 1): "12345", ("83", -1, 1, 1): "1900,00"}
    ergebnis = checker.validate(period="201103", finanzamt="2801", version="201101", fields=felder)
    assert [(b.key, b.field) for b in ergebnis.findings] == [
        ("Kennzahl_Dezimalpunkt_fehlt", "83"), ("Kennzahl_Pflicht_fehlt", "83")]


@pytest.mark.parametrize("argumente, ausnahme, text", [
    (dict(period="2011", finanzamt="2801"), plausa.InputError, "six digits"),
    (dict(period="201103", finanzamt="28x1"), plausa.InputError, "thirteen digits"),
    (dict(kind=-1, period="201103", finanzamt="2801"), plausa.InputError, "data kind"),
    (dict(period="201103", finanzamt="2801", fields={"35": 1000}), plausa.InputError, "not a str"),
    (dict(period="201103", finanzamt="2801", fields={"": "1"}), plausa.InputError, "empty"),
    (dict(period="201103", finanzamt="2801", fields={("35", -2, 1, 1): "1"}), plausa.InputError,
     "index is -1"),
    (dict(period="201103", finanzamt="2801", fields={35: "1"}), plausa.InputError, "field key"),
    (dict(period="201103", finanzamt="2801", fields=[("35", "1")]), plausa.InputError, "dict"),
    (dict(period="203003", finanzamt="2801"), plausa.UnsupportedError,
     "^Unterfallart 58 and year 2030 are not supported for validation; supported are "
     "Unterfallarten 57 and 58, years 2008 to 2013$"),
])
def test_bad_input_raises(checker, argumente, ausnahme, text):
    with pytest.raises(ausnahme, match=text):
        checker.validate(**argumente)


def test_exceptions_are_the_modules_own():
    assert issubclass(plausa.InputError, (plausa.Error, ValueError))
    assert issubclass(plausa.UnsupportedError, plausa.InputError)
    assert issubclass(plausa.NotFoundError, LookupError)
    with pytest.raises(plausa.NotFoundError, match="/nicht/da.so"):
        plausa.open("/nicht/da.so")
    with pytest.raises(plausa.PluginError, match="cannot load"):
        plausa.open(os.path.join(BEISPIELE, "README.md"))


def test_closed_checker_raises():
    c = plausa.open()
    c.close()
    c.close()  # twice is harmless
    assert c.closed
    for aufruf in (lambda: c.forms(58, 2011), lambda: c.validate(period="201103", finanzamt="1"),
                   lambda: c.product_version, lambda: c.validate_file("x.xml")):
        with pytest.raises(plausa.Error, match="closed"):
            aufruf()


def test_versions(checker):
    assert checker.product_version == "27, 6, 4, 0"
    assert checker.file_version == "2018, 4, 15, 0"
    assert checker.path == os.environ["TAVO_PLUGIN"]


@pytest.mark.parametrize("datei", sorted(d for d in os.listdir(BEISPIELE) if d.endswith(".xml")))
def test_validate_file_gives_what_tavo_gives(checker, datei):
    pfad = os.path.join(BEISPIELE, datei)
    erwartet = tavo_json("validate", pfad)
    ergebnisse = list(checker.validate_file(pfad))
    assert len(ergebnisse) == len(erwartet)
    for ergebnis, zeile in zip(ergebnisse, erwartet):
        assert ergebnis.case == zeile.get("case")
        if "error" in zeile:
            assert ergebnis.error is not None and ergebnis.error in zeile["error"]
            assert zeile["error"].startswith(f"line {ergebnis.line}:")
            continue
        assert ergebnis.error is None and ergebnis.code == zeile["result"]
        # tavo's lines also give each finding's label and value; the module
        # gives the rest of its members.
        gegeben = [{**vars_(b), "line": b.line} for b in ergebnis.findings]
        assert gegeben == [{n: f[n] for n in g} for g, f in zip(gegeben, zeile["findings"])]
        assert len(gegeben) == len(zeile["findings"])


def vars_(befund):
    return {n: getattr(befund, n)
            for n in ("key", "number", "text", "field", "index", "nr1", "nr2", "message")}


def test_validate_file_reports_a_missing_file(checker):
    ergebnisse = list(checker.validate_file("/nicht/da.xml"))
    assert len(ergebnisse) == 1 and ergebnisse[0].case is None and "cannot open" in ergebnisse[0].error


@pytest.mark.parametrize("ufa, jahr, name", [(58, 2011, "83"), (57, 2011, "38"), (58, 2008, "BERATER_ORT"),
                                             (58, 2011, "XX")])
def test_field_is_tavos_json(checker, ufa, jahr, name):
    (erwartet,) = tavo_json("field", str(ufa), str(jahr), name)
    assert checker.field(ufa, jahr, name) == (erwartet if erwartet["found"] else None)


def test_forms_and_template_are_tavos(checker):
    assert checker.forms(58, 2011) == tavo_json("forms", "58", "2011")[0]
    for zeitraum in (None, "201103"):
        argumente = ["template", "58", "2011"] + (["--period", zeitraum] if zeitraum else [])
        erwartet = subprocess.run([TAVO, *argumente], capture_output=True, check=True).stdout
        assert checker.template(58, 2011, period=zeitraum) == erwartet
    with pytest.raises(plausa.UnsupportedError, match="year 2030 are not supported for field"):
        checker.field(58, 2030, "83")
    with pytest.raises(plausa.InputError, match="six digits of the year 2011"):
        checker.template(58, 2011, period="201203")
    with pytest.raises(plausa.NotFoundError):
        checker.template(58, 2030)


def test_eight_threads_give_the_serial_results(checker):
    faelle = [
        dict(period="201103", finanzamt="2801", version="201101", fields=TYPISCH),
        dict(period="201103", finanzamt="2801", version="201101",
             fields={"09": "12345", "81": "10000", "83": "1900,00"}),
        dict(period="201106", finanzamt="9198", version="201101",
             fields={"09": "12345 \u2713", "83": "0.00"}),
        dict(period="201104", finanzamt="2801", version="201101", fields={"36": "190.00"}),
    ]

    def zusammenfassung(ergebnis):
        return ergebnis.passed, [vars_(b) for b in ergebnis.findings]

    seriell = [zusammenfassung(checker.validate(**f)) for f in faelle]
    abweichungen = []

    def arbeite(nummer):
        for runde in range(300):
            i = (runde + nummer) % len(faelle)
            if zusammenfassung(checker.validate(**faelle[i])) != seriell[i]:
                abweichungen.append((nummer, runde))

    threads = [threading.Thread(target=arbeite, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert abweichungen == []


def test_validate_many_gives_the_single_results(checker):
    auftraege = [
        dict(period="201103", finanzamt="2801", version="201101", fields=TYPISCH),
        dict(kind=58, period="201103", finanzamt="2801", version="201101",
             fields={"09": "12345", "81": "10000", "83": "1900,00"}),
    ]
    assert [(e.passed, [vars_(b) for b in e.findings]) for e in checker.validate_many(auftraege)] == [
        (e.passed, [vars_(b) for b in e.findings]) for e in (checker.validate(**a) for a in auftraege)]
    assert checker.validate_many([]) == []
    with pytest.raises(plausa.InputError, match="return 1: the period '2011'"):
        checker.validate_many([auftraege[0], dict(period="2011", finanzamt="2801")])
    with pytest.raises(plausa.InputError, match="return 0: unknown argument 'feld'"):
        checker.validate_many([dict(period="201103", finanzamt="2801", feld={})])
    with pytest.raises(plausa.InputError, match="return 0: the value of field '35'"):
        checker.validate_many([dict(period="201103", finanzamt="2801", fields={"35": 1})])


@pytest.mark.parametrize("datei", ["ustva_monat_2011.xml", "ustva_quartal_2011.xml",
                                   "svz_anmeldung_2011.xml"])
def test_arithmetic_is_tavos(checker, datei):
    pfad = os.path.join(BEISPIELE, datei)
    erwartet = tavo_json("validate", "--arithmetic", pfad)
    ergebnisse = list(checker.validate_file(pfad, arithmetic=True))
    assert len(ergebnisse) == len(erwartet)
    for ergebnis, zeile in zip(ergebnisse, erwartet):
        rechnung = ergebnis.arithmetic
        if zeile.get("arithmetic") is None:
            assert not rechnung.applicable
            continue
        assert (rechnung.computed_cent, rechnung.entered_cent, rechnung.difference_cent,
                rechnung.tolerance_cent, rechnung.complete) == tuple(
            zeile["arithmetic"].get(n) for n in ("computed", "entered", "difference", "tolerance",
                                                 "complete"))


def test_arithmetic_finding_and_only_when_asked(checker):
    felder = {**TYPISCH, "83": "200.00"}
    ergebnis = checker.validate(period="201103", finanzamt="2801", version="201101", fields=felder,
                                arithmetic=True)
    assert ergebnis.passed  # the host's checks never change the plug-in's result
    rechnung = ergebnis.arithmetic
    assert (rechnung.computed_cent, rechnung.entered_cent, rechnung.difference_cent) == (
        19000, 20000, 1000)
    assert [(b.key, b.field) for b in rechnung.findings] == [("Rechnung_Kz83_Abweichung", "83")]
    assert "190,00 EUR" in rechnung.findings[0].message
    assert checker.validate(period="201103", finanzamt="2801", fields=felder).arithmetic is None
