"""The Python module against the built plug-in and tavo (paths from ctest)."""

import doctest
import json
import os
import pydoc
import subprocess
import sys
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
    assert (befund.key, befund.number, befund.text if nummer else "", befund.raw_field) == (
        schluessel, nummer, str(nummer) if nummer else "", feld)
    # A finding about the whole return names no field and has no label.
    assert befund.field == (None if feld == "???????" else feld)
    assert (befund.label is None) == (feld == "???????")
    assert befund.source == "plugin"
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
    (dict(period="201103", finanzamt="2801", fields={"36": 190.0}), TypeError,
     r"field '36' is a float; give it as a str, such as '190\.00'"),
    (dict(period="201103", finanzamt="2801", fields={"36": None}), TypeError,
     "must be a str or an int, not NoneType"),
    (dict(period="201103", finanzamt=2801.0), TypeError, "finanzamt must be a str or an int"),
    (dict(period=201103, finanzamt="2801"), TypeError, "period must be a str, not int"),
    (dict(kind="58", period="201103", finanzamt="2801"), TypeError, "kind must be an int"),
    (dict(period="201103", finanzamt=-2801), plausa.InputError, "'-2801' is not one to thirteen"),
    (dict(period="201103", finanzamt="2801", foo=1), TypeError,
     r"^Checker\.validate\(\) got an unexpected keyword argument 'foo'$"),
    (dict(finanzamt="2801"), TypeError, "missing 1 required keyword-only argument: 'period'"),
    (dict(period="201103", finanzamt="2801", fields={"": "1"}), plausa.InputError, "empty"),
    (dict(period="201103", finanzamt="2801", fields={("35", -2, 1, 1): "1"}), plausa.InputError,
     "index is -1"),
    (dict(period="201103", finanzamt="2801", fields={35: "1"}), plausa.InputError, "field key"),
    (dict(period="201103", finanzamt="2801", fields=[("35", "1")]), plausa.InputError, "dict"),
    (dict(period="203003", finanzamt="2801"), plausa.UnsupportedError,
     "^Unterfallart 58 and year 2030 are not supported for validation; supported are "
     "Unterfallarten 57 and 58, years 2008 to 2013 \\(the plug-in's rules\\); Unterfallarten 57 "
     "and 58, years 2014 to 2026 \\(the host's own rules\\)$"),
    # What the C interface cannot carry whole: a NUL would cut the text short.
    (dict(period="201103\x00", finanzamt="2801"), plausa.InputError, "period holds a NUL"),
    (dict(period="201103", finanzamt="2801", version="2011\x0001"), plausa.InputError,
     "version holds a NUL"),
    (dict(period="201103", finanzamt="2801", fields={"BER\x00ATER": "x"}), plausa.InputError,
     "field name holds a NUL"),
    (dict(period="201103", finanzamt="2801", fields={("83\x00", 0, 1, 1): "1.00"}),
     plausa.InputError, "field name holds a NUL"),
    (dict(period="201103", finanzamt="2801", fields={"83": "1.00\x00junk"}), plausa.InputError,
     "value of field '83' holds a NUL"),
    (dict(period="201103", finanzamt="\udc80"), plausa.InputError,
     "finanzamt holds a lone surrogate"),
    (dict(period="201103", finanzamt="2801", fields={"09": "a\ud800"}), plausa.InputError,
     "value of field '09' holds a lone surrogate"),
    (dict(period="201103", finanzamt="2801", fields={"\udfff": "1"}), plausa.InputError,
     "field name holds a lone surrogate"),
])
def test_bad_input_raises(checker, argumente, ausnahme, text):
    with pytest.raises(ausnahme, match=text):
        checker.validate(**argumente)
    # The checker goes on as before.
    assert checker.validate(period="201103", finanzamt="2801", version="201101",
                            fields=TYPISCH).passed


def test_text_arguments_that_the_c_side_would_cut_raise(checker):
    gut = os.path.join(BEISPIELE, "ustva_monat_2011.xml")
    for aufruf, text in [
            (lambda: checker.validate_file(gut + "\x00x"), "path holds a NUL"),
            (lambda: checker.validate_file(gut.encode() + b"\x00x"), "path holds a NUL"),
            (lambda: checker.validate_file("gut\ud800.xml"), "path holds a lone surrogate"),
            (lambda: plausa.open("lib\udfffplausa.so"), "path holds a lone surrogate"),
            (lambda: checker.field(58, 2011, "83\x00"), "name holds a NUL"),
            (lambda: checker.field(58, 2011, "8\udc803"), "name holds a lone surrogate"),
            (lambda: checker.template(58, 2011, "201103\x00"), "period holds a NUL"),
            (lambda: plausa.open("libplausa.so\x00"), "path holds a NUL"),
            (lambda: checker.validate_many([{"period": "2011\x0003", "finanzamt": "1"}]),
             "return 0: period holds a NUL")]:
        with pytest.raises(plausa.InputError, match=text):
            aufruf()
    assert [e.error for e in checker.validate_file(gut)] == [None]


def test_numbers_may_be_ints(checker):
    # An int where the return holds a number: the tax office, a whole-euro
    # Kennzahl; the result is that of the digits as a str.
    als_text = checker.validate(period="201103", finanzamt="2801", version="201101", fields=TYPISCH)
    als_zahl = checker.validate(period="201103", finanzamt=2801, version="201101",
                                fields={**TYPISCH, "35": 1000})
    assert als_zahl.passed and als_text.passed
    falsch = checker.validate(period="201103", finanzamt=2801, version="201101",
                              fields={"09": "12345", "83": 190})
    assert falsch.findings[0].key == "Kennzahl_Dezimalpunkt_fehlt"
    assert falsch.findings[0].value == "190"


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


# Transfer files too, of every year.
@pytest.mark.parametrize("datei", sorted(d for d in os.listdir(BEISPIELE) if d.endswith(".xml")) +
                         ["transfer/" + d
                          for d in sorted(os.listdir(os.path.join(BEISPIELE, "transfer")))
                          if d.endswith(".xml")])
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
        # Every member of tavo's findings, under the name the JSON gives it
        # (the plug-in's placeholder for the whole return is raw_field).
        gegeben = [{**vars_(b), "field": b.raw_field, "line": b.line, "label": b.label,
                    "value": b.value} for b in ergebnis.findings]
        # The host's own rules (2014 to 2026) give no number: tavo leaves it
        # out and names their source, the module gives 0 and "".
        for g, f in zip(gegeben, zeile["findings"]):
            if f.get("source") == "host":
                assert (g.pop("number"), g.pop("text")) == (0, "")
                g["source"] = "host"
        assert gegeben == zeile["findings"]


def vars_(befund):
    return {n: getattr(befund, n)
            for n in ("key", "number", "text", "field", "index", "nr1", "nr2", "message")}


def test_validate_file_raises_what_open_raises(checker, tmp_path):
    with pytest.raises(FileNotFoundError) as fehler:
        checker.validate_file(tmp_path / "nope.xml")
    assert fehler.value.filename == str(tmp_path / "nope.xml")
    with pytest.raises(IsADirectoryError):
        checker.validate_file(tmp_path)
    # A name that is not UTF-8 is a name like any other.
    fremd = os.fsencode(tmp_path) + b"/f\xfc.xml"
    with pytest.raises(FileNotFoundError) as fehler:
        checker.validate_file(os.fsdecode(fremd))
    assert fehler.value.filename == os.fsdecode(fremd)
    with open(os.path.join(BEISPIELE, "ustva_monat_2011.xml"), "rb") as quelle:
        open(fremd, "wb").write(quelle.read())
    assert [e.passed for e in checker.validate_file(fremd)] == [True]
    assert "f\\udcfc.xml" in repr(checker.validate_file(os.fsdecode(fremd)))
    # A file that is there but holds no case file is a result, as in tavo.
    leer = tmp_path / "leer.xml"
    leer.write_bytes(b"")
    ergebnisse = list(checker.validate_file(leer))
    assert len(ergebnisse) == 1 and ergebnisse[0].case is None and ergebnisse[0].error


def test_label_value_and_source(checker):
    zeichen, = checker.validate(period="201106", finanzamt="2801", version="201101",
                                fields={"09": "12345 \u2713", "83": "0.00"}).findings
    # The value as given, also where the plug-in's character set cannot hold it.
    assert (zeichen.field, zeichen.value, zeichen.label) == ("09", "12345 \u2713",
                                                            "Angaben zu Kennzahl 9")
    ergebnis = checker.validate(period="201104", finanzamt="2801", version="201101",
                                fields={"09": "12345", "36": "190.00"}, arithmetic=True)
    pflicht, paar = ergebnis.findings
    # A field the return does not hold has a label but no value.
    assert (pflicht.key, pflicht.field, pflicht.value) == ("Kennzahl_Pflicht_fehlt", "83", None)
    assert pflicht.label == ("Verbleibende Umsatzsteuer-Vorauszahlung bzw. Verbleibender "
                             "\u00dcberschuss")
    assert (paar.field, paar.value, paar.label) == (
        "36", "190.00", "Steuerpflichtige Ums\u00e4tze: zu anderen Steuers\u00e4tzen")
    assert {b.source for b in ergebnis.findings} == {"plugin"}
    abweichung = checker.validate(period="201103", finanzamt="2801", version="201101",
                                  fields={**TYPISCH, "83": "200.00"}, arithmetic=True)
    assert [b.source for b in abweichung.arithmetic.findings] == ["host"]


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
    with pytest.raises(TypeError, match="return 0: the value of field '35' is a float"):
        checker.validate_many([dict(period="201103", finanzamt="2801", fields={"35": 1.5})])
    with pytest.raises(plausa.InputError, match="return 0: the argument 'finanzamt' is missing"):
        checker.validate_many([dict(period="201103")])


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


def test_every_public_name_is_documented():
    fehlend = []
    for name in plausa.__all__:
        objekt = getattr(plausa, name)
        if not (objekt.__doc__ or "").strip():
            fehlend.append(name)
        if isinstance(objekt, type) and not issubclass(objekt, BaseException):
            for glied, wert in vars(objekt).items():
                if not glied.startswith("_") and not (getattr(wert, "__doc__", "") or "").strip():
                    fehlend.append(f"{name}.{glied}")
    assert fehlend == []
    # Each call says what it takes, returns and raises, with an example.
    for aufruf in ("validate", "validate_many", "validate_file", "field", "forms", "template"):
        text = getattr(plausa.Checker, aufruf).__doc__
        assert [t for t in ("Args:", "Returns:", "Raises:", "Example::") if t not in text] == [], aufruf
    hilfe = pydoc.render_doc(plausa.Checker.validate, renderer=pydoc.plaintext)
    assert "validate(self, *, kind=58, period, finanzamt, fields=None" in hilfe
    assert "UnsupportedError" in hilfe and "Example" in hilfe


def test_repr_says_what_a_result_holds(checker):
    ergebnis = checker.validate(period="201104", finanzamt="2801", version="201101",
                                fields={"09": "12345", "36": "190.00"}, arithmetic=True)
    assert repr(ergebnis.findings[0]) == (
        "Finding(key='Kennzahl_Pflicht_fehlt', number=90, text='90', field='83', index=0, nr1=1, "
        "nr2=1, line=0, label='Verbleibende Umsatzsteuer-Vorauszahlung bzw. Verbleibender "
        "\u00dcberschuss', value=None, message='Pflichtkennzahl nicht vorhanden')")
    assert repr(ergebnis) == (
        f"Result(kind=58, period='201104', passed=False, code=1, findings={ergebnis.findings!r}, "
        f"arithmetic={ergebnis.arithmetic!r})")
    assert repr(ergebnis.arithmetic).startswith(
        "Arithmetic(applicable=True, computed_cent=19000, entered_cent=None, difference_cent=None,")
    abweichung = checker.validate(period="201103", finanzamt="2801", version="201101",
                                  fields={**TYPISCH, "83": "200.00"}, arithmetic=True)
    assert repr(abweichung.arithmetic.findings[0]).startswith(
        "ArithmeticFinding(key='Rechnung_Kz83_Abweichung', field='83', message='")
    datei = os.path.join(BEISPIELE, "typische_fehler.xml")
    ergebnisse = checker.validate_file(datei)
    assert repr(ergebnisse) == f"FileResults(path={datei!r}, results_read=0, done=False)"
    fehler = [e for e in ergebnisse if e.error]
    assert repr(fehler[0]) == f"Result(case={fehler[0].case}, line={fehler[0].line}, error={fehler[0].error!r})"
    assert repr(ergebnisse).endswith("done=True)")
    assert repr(checker) == f"<plausa.Checker path={checker.path!r} product_version='27, 6, 4, 0'>"


def test_open_finds_the_plugin_where_tavo_does():
    # Without TAVO_PLUGIN, the module in the build tree finds the build
    # tree's plug-in, as tavo does.
    umgebung = {n: w for n, w in os.environ.items() if n != "TAVO_PLUGIN"}
    lauf = subprocess.run([sys.executable, "-c", "import plausa; print(plausa.open().path)"],
                          env=umgebung, capture_output=True, text=True, check=False)
    assert lauf.returncode == 0, lauf.stderr
    assert os.path.realpath(lauf.stdout.strip()) == os.path.realpath(os.environ["TAVO_PLUGIN"])


def test_unsupported_year_has_tavos_words(checker, tmp_path):
    datei = tmp_path / "jahr2030.xml"
    datei.write_text('<Steuerfaelle><Steuerfall unterfallart="58" zeitraum="203003" '
                     'finanzamt="2801"/></Steuerfaelle>\n')
    (zeile,) = tavo_json("validate", str(datei))
    with pytest.raises(plausa.UnsupportedError) as fehler:
        checker.validate(period="203003", finanzamt="2801")
    assert zeile["error"] == f"line 1: {fehler.value}"
    # In a file it is the case's input error, as in tavo.
    (ergebnis,) = checker.validate_file(datei)
    assert ergebnis.error == str(fehler.value)


def test_docstring_examples_run(checker, monkeypatch):
    # The examples of the documentation, run as written from the source tree.
    monkeypatch.chdir(os.path.dirname(BEISPIELE))
    namen = [plausa.open, plausa.Checker] + [getattr(plausa.Checker, n) for n in dir(plausa.Checker)
                                             if not n.startswith("_")]
    namen += [getattr(plausa, n) for n in ("Result", "Finding", "Arithmetic", "ArithmeticFinding",
                                           "FileResults")]
    gescheitert = []
    for objekt in namen:
        name = getattr(objekt, "__name__", None) or getattr(objekt.fget, "__name__")
        test = doctest.DocTestParser().get_doctest(objekt.__doc__ or "", {"checker": checker,
                                                   "plausa": plausa}, name, None, 0)
        lauf = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
        lauf.run(test, out=lambda text: gescheitert.append(text))
    assert gescheitert == []
KIND = r"""
import sys
import plausa
ergebnisse = plausa.open().validate_file(sys.argv[1])
print("bereit", flush=True)
try:
    if sys.argv[2] == "list":
        print(len(list(ergebnisse)), flush=True)
    else:
        next(ergebnisse)
except KeyboardInterrupt:
    print("unterbrochen", flush=True)
"""


@pytest.mark.parametrize("art", ["fifo", "pipe", "list"])
def test_ctrl_c_interrupts_validate_file(tmp_path, art):
    """Ctrl-C while the reader waits for a writer or for more input, and
    while list() validates a big file: KeyboardInterrupt, within seconds."""
    import signal
    import sys
    import time

    schreiber = None
    if art == "fifo":
        pfad = tmp_path / "fifo"
        os.mkfifo(pfad)
    elif art == "pipe":
        lesen, schreiben = os.pipe()
        schreiber = os.fdopen(schreiben, "wb")
        schreiber.write(b"<Steuerfaelle>\n")
        schreiber.flush()
        pfad = f"/dev/fd/{lesen}"
    else:
        fall = ('<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" '
                'version="201101"><Feld name="09">12345</Feld><Feld name="83">190.00</Feld>'
                "</Steuerfall>\n")
        pfad = tmp_path / "gross.xml"
        pfad.write_text("<Steuerfaelle>\n" + fall * 400000 + "</Steuerfaelle>\n")
    kind = subprocess.Popen([sys.executable, "-c", KIND, str(pfad), art],
                            stdout=subprocess.PIPE, pass_fds=() if schreiber is None else (lesen,))
    try:
        assert kind.stdout.readline() == b"bereit\n"
        time.sleep(0.5)
        start = time.monotonic()
        kind.send_signal(signal.SIGINT)
        aus, _ = kind.communicate(timeout=20)
        assert aus == b"unterbrochen\n"
        assert time.monotonic() - start < 5
    finally:
        kind.kill()
        kind.wait()
        if schreiber is not None:
            schreiber.close()
            os.close(lesen)
