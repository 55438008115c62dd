/* Tests of the C interface against the built plug-in (TAVO_PLUGIN): every
 * call with its main path, its errors and what it hands out; tables of
 * cases where one call meets many inputs. Exits non-zero on a failure. */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "tavo_c.h"

/* A failed check only raises this count and the test goes on; main turns it into the exit code. */
static int fehlschlaege = 0;

/* The do and while (0) make the macro a single statement, so it can stand after an if without
   braces. It does not leave the function: code after a failed check still runs, which is why many
   conditions test a pointer for null before they read through it. */
#define PRUEFE(bedingung)                                                                     \
  do {                                                                                        \
    if (!(bedingung)) {                                                                       \
      fprintf(stderr, "%s:%d: failed: %s (last error: %s)\n", __FILE__, __LINE__, #bedingung, \
              tavo_last_error());                                                             \
      ++fehlschlaege;                                                                         \
    }                                                                                         \
  } while (0)

/* The call is evaluated once and its status kept, so calls with an effect, such as tavo_close, do
   not run a second time for the message. The name s_ keeps clear of the variables called s in the
   tests; an argument that itself used s_ would mean the inner one. */
#define PRUEFE_STATUS(erwartet, aufruf)                                                \
  do {                                                                                 \
    tavo_status s_ = (aufruf);                                                         \
    if (s_ != (erwartet)) {                                                            \
      fprintf(stderr, "%s:%d: %s gave %s, not %s (%s)\n", __FILE__, __LINE__, #aufruf, \
              tavo_status_name(s_), tavo_status_name(erwartet), tavo_last_error());    \
      ++fehlschlaege;                                                                  \
    }                                                                                  \
  } while (0)

/* A null text gives 0, so a missing message fails the check instead of crashing it. An empty teil
   is found in any text that is not null; the accepted row of test_fall_anlegen relies on that. */
static int enthaelt(const char* text, const char* teil) {
  return text != NULL && strstr(text, teil) != NULL;
}

/* The typical advance return of March 2011: passes. */
static tavo_case* typischer_fall(void) {
  /* Field 83 repeats the 190.00 of field 36. test_rechnung sets the same four fields and expects
     19000 cent as the computed total. */
  static const struct {
    const char* name;
    const char* wert;
  } felder[] = {{"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}};
  tavo_case* c = NULL;
  size_t i;
  PRUEFE_STATUS(TAVO_OK, tavo_case_new(58, "201103", "2801", "201101", &c));
  for (i = 0; i < sizeof(felder) / sizeof(felder[0]); ++i) {
    PRUEFE_STATUS(TAVO_OK, tavo_case_set_field(c, felder[i].name, 0, 1, 1, felder[i].wert));
  }
  /* The caller owns the case and ends it with tavo_case_free. */
  return c;
}

static void test_oeffnen(void) {
  /* Starts at a value other than null, so that the check for null below shows that a failed open
     has written to p. */
  tavo_plugin* p = (tavo_plugin*)1;
  const char* text = NULL;
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_open(NULL, NULL));
  PRUEFE_STATUS(TAVO_E_NOT_FOUND, tavo_open("/nicht/da/libplausa.so", &p));
  PRUEFE(p == NULL);
  PRUEFE(enthaelt(tavo_last_error(), "/nicht/da/libplausa.so"));
  /* Must get further than the missing path above: the answer is TAVO_E_PLUGIN from the loading
     step, not TAVO_E_NOT_FOUND. */
  PRUEFE_STATUS(TAVO_E_PLUGIN, tavo_open(KEINE_BIBLIOTHEK, &p));
  PRUEFE(p == NULL && enthaelt(tavo_last_error(), "cannot load plug-in"));
  /* An empty path is an argument error; only a null path falls back to TAVO_PLUGIN. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_open("", &p));

  /* Null path: the plug-in of TAVO_PLUGIN. */
  PRUEFE_STATUS(TAVO_OK, tavo_open(NULL, &p));
  PRUEFE(p != NULL);
  PRUEFE_STATUS(TAVO_OK, tavo_version(p, TAVO_VERSION_PRODUCT, &text));
  /* This string and the file version below belong to one particular plug-in; with another one in
     TAVO_PLUGIN both expectations have to change. */
  PRUEFE(text != NULL && strcmp(text, "27, 6, 4, 0") == 0);
  PRUEFE_STATUS(TAVO_OK, tavo_version(p, TAVO_VERSION_FILE, &text));
  PRUEFE(text != NULL && strcmp(text, "2018, 4, 15, 0") == 0);
  PRUEFE_STATUS(TAVO_OK, tavo_version(p, TAVO_VERSION_PATH, &text));
  /* The path must come back character for character as the variable gives it, so a resolved or
     shortened form would fail here. */
  PRUEFE(text != NULL && strcmp(text, getenv("TAVO_PLUGIN")) == 0);
  /* 7 is none of the version kinds. The plug-in stays usable after the refusal, as the successful
     close below shows. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_version(p, 7, &text));
  PRUEFE(enthaelt(tavo_plugin_error(p), "unknown version kind"));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_version(p, TAVO_VERSION_FILE, NULL));
  PRUEFE_STATUS(TAVO_OK, tavo_close(p));
  /* p still holds the old address, so the library has to recognise an ended handle by itself and
     answer with a status. */
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_close(p)); /* twice */
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_version(p, TAVO_VERSION_PRODUCT, &text));
}

static void test_fall_anlegen(void) {
  /* The period needs exactly six digits: five, a hyphen or a leading blank are refused. The
     Finanzamt takes one to thirteen: the thirteen of "1234567890123" pass, none or fourteen fail,
     and so does "28O1" with a letter O. The accepted rows have an empty meldung, which matches any
     message. */
  static const struct {
    int art;
    const char* zeitraum;
    const char* finanzamt;
    tavo_status erwartet;
    const char* meldung;
  } faelle[] = {
      {58, "201103", "2801", TAVO_OK, ""},
      {57, "201100", "1234567890123", TAVO_OK, ""},
      {-1, "201103", "2801", TAVO_E_ARGUMENT, "data kind"},
      {58, "20113", "2801", TAVO_E_ARGUMENT, "six digits"},
      {58, "2011-3", "2801", TAVO_E_ARGUMENT, "six digits"},
      {58, " 201103", "2801", TAVO_E_ARGUMENT, "six digits"},
      {58, NULL, "2801", TAVO_E_ARGUMENT, "period is null"},
      {58, "201103", "", TAVO_E_ARGUMENT, "thirteen digits"},
      {58, "201103", "12345678901234", TAVO_E_ARGUMENT, "thirteen digits"},
      {58, "201103", "28O1", TAVO_E_ARGUMENT, "thirteen digits"},
      {58, "201103", NULL, TAVO_E_ARGUMENT, "is null"},
  };
  size_t i;
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    /* A value other than null again, so that a refused call must be seen to write null. */
    tavo_case* c = (tavo_case*)1;
    tavo_status s = tavo_case_new(faelle[i].art, faelle[i].zeitraum, faelle[i].finanzamt, NULL, &c);
    /* tavo_last_error has to give a text after a success too, since enthaelt answers 0 for null. */
    if (s != faelle[i].erwartet || !enthaelt(tavo_last_error(), faelle[i].meldung)) {
      fprintf(stderr, "case_new row %zu: %s, \"%s\"\n", i, tavo_status_name(s), tavo_last_error());
      ++fehlschlaege;
    }
    /* A handle comes out exactly when the status is TAVO_OK; a refused row therefore leaves
       nothing to free. */
    PRUEFE((s == TAVO_OK) == (c != NULL));
    if (c != NULL) PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  }
  /* With nowhere to put the handle the call must refuse; the null version before it is allowed, as
     the loop above shows. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_case_new(58, "201103", "2801", NULL, NULL));
}

static void test_felder(void) {
  /* The rows run in order on one case and the checks below build on that. Rows 0 and 1 give field
     0, row 2 field 1 and row 3 field 2; the six refused rows must add nothing, so three fields
     remain. The largest accepted number is 999999999, and 1000000000 is refused. A new accepted
     row changes the count and perhaps the positions. */
  static const struct {
    const char* name;
    int index, nr1, nr2;
    const char* wert;
    const char* meldung; /* NULL: accepted */
  } faelle[] = {
      {"35", 0, 1, 1, "1000", NULL},
      {"35", -1, 1, 1, "2000", NULL}, /* index -1 is index 0: changed in place */
      {"BERATER_ORT", 0, 1, 1, "M\xC3\xBCnchen \xE2\x82\xAC", NULL},
      {"Z", 999999999, 0, 999999999, "", NULL},
      {"", 0, 1, 1, "1", "empty"},
      {NULL, 0, 1, 1, "1", "null"},
      {"35", 0, 1, 1, NULL, "null"},
      {"35", -2, 1, 1, "1", "index is -1"},
      {"35", 0, -1, 1, "1", "nr1 and nr2"},
      {"35", 0, 1, 1000000000, "1", "nr1 and nr2"},
  };
  tavo_case* c = NULL;
  tavo_case_info info;
  tavo_field feld;
  size_t i;
  /* The version has an umlaut, so the check of info.version below also covers the way into the
     inner character set and back. */
  PRUEFE_STATUS(TAVO_OK, tavo_case_new(58, "201103", "2801", "2011\xC3\xA4", &c));
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    tavo_status s = tavo_case_set_field(c, faelle[i].name, faelle[i].index, faelle[i].nr1,
                                        faelle[i].nr2, faelle[i].wert);
    /* For a refused row the status alone is not enough: the message must name the right cause, or
       a row could fail for another reason unnoticed. */
    int gut = faelle[i].meldung == NULL
                  ? s == TAVO_OK
                  : s == TAVO_E_ARGUMENT && enthaelt(tavo_case_error(c), faelle[i].meldung);
    if (!gut) {
      fprintf(stderr, "set_field row %zu: %s, \"%s\"\n", i, tavo_status_name(s),
              tavo_case_error(c));
      ++fehlschlaege;
    }
  }
  PRUEFE_STATUS(TAVO_OK, tavo_case_get_info(c, &info));
  PRUEFE(info.kind == 58 && strcmp(info.period, "201103") == 0 &&
         strcmp(info.finanzamt, "2801") == 0 && info.svz == 0);
  PRUEFE(strcmp(info.version, "2011\xC3\xA4") == 0);
  PRUEFE(info.field_count == 3);
  PRUEFE_STATUS(TAVO_OK, tavo_case_get_field(c, 0, &feld));
  /* The second "35" replaced the value and kept the position. The index reads 0 although -1 was
     passed. */
  PRUEFE(strcmp(feld.name, "35") == 0 && strcmp(feld.value, "2000") == 0 && feld.index == 0);
  /* UTF-8 in, ISO 8859-15 inside, the same UTF-8 out (the euro sign too). */
  PRUEFE_STATUS(TAVO_OK, tavo_case_get_field(c, 1, &feld));
  PRUEFE(strcmp(feld.value, "M\xC3\xBCnchen \xE2\x82\xAC") == 0);
  PRUEFE_STATUS(TAVO_OK, tavo_case_get_field(c, 2, &feld));
  PRUEFE(feld.index == 999999999 && feld.nr1 == 0 && feld.nr2 == 999999999);
  /* 3 equals the number of fields and is thus the first index outside the case. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_case_get_field(c, 3, &feld));
  PRUEFE(enthaelt(tavo_case_error(c), "has 3 fields"));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_case_get_field(c, 0, NULL));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_case_get_info(c, NULL));

  /* The SVZ flag keeps the fields. */
  PRUEFE_STATUS(TAVO_OK, tavo_case_set_svz(c, 1));
  PRUEFE_STATUS(TAVO_OK, tavo_case_get_info(c, &info));
  PRUEFE(info.svz == 1 && info.field_count == 3);
  PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
}

/* Validation: each kind of finding with its UTF-8 message. */
static void test_pruefen(tavo_plugin* p) {
  static const struct {
    int art;
    const char* zeitraum;
    const char* felder[4][2];
    int bestanden;
    const char* schluessel; /* of the first finding */
    int nummer;
    const char* feld;
    const char* meldung;
  } faelle[] = {
      {58,
       "201103",
       {{"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}},
       1,
       NULL,
       0,
       NULL,
       NULL},
      {58,
       "201103",
       {{"09", "12345"}, {"81", "10000"}, {"83", "1900,00"}, {NULL, NULL}},
       0,
       "Kennzahl_Dezimalpunkt_fehlt",
       120,
       "83",
       "mit Dezimalpunkt"},
      {58,
       "201106",
       {{"09", "12345 \xE2\x9C\x93"}, {"83", "0.00"}, {NULL, NULL}},
       0,
       "formalePruefung",
       0,
       "09",
       "Das Feld '$09$' enth\xC3\xA4lt ein oder mehrere ung\xC3\xBCltige Zeichen."},
      {58,
       "201104",
       {{"09", "12345"}, {"36", "190.00"}, {NULL, NULL}},
       0,
       "Kennzahl_Pflicht_fehlt",
       90,
       "83",
       "Pflichtkennzahl nicht vorhanden"},
      {58,
       "201119",
       {{"09", "12345"}, {"83", "1900.00"}, {NULL, NULL}},
       0,
       "AnmStZeitraum_UStVA_falsch",
       10,
       "???????",
       "nur bei LST"},
      {58,
       "201107",
       {{"09", "12345"}, {"38", "1200"}, {"83", "0.00"}, {NULL, NULL}},
       0,
       "Kennzahl_UStVA_Ungueltig",
       60,
       "38",
       "nicht gueltig"},
  };
  size_t i;
  size_t j;
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    tavo_case* c = NULL;
    tavo_result* r = NULL;
    tavo_result_info info;
    tavo_finding befund;
    PRUEFE_STATUS(TAVO_OK, tavo_case_new(faelle[i].art, faelle[i].zeitraum, "2801", "201101", &c));
    /* The limit of four is needed beside the null test, because the first row fills all four
       places and has no null name to stop at. */
    for (j = 0; j < 4 && faelle[i].felder[j][0] != NULL; ++j) {
      PRUEFE_STATUS(
          TAVO_OK, tavo_case_set_field(c, faelle[i].felder[j][0], 0, 1, 1, faelle[i].felder[j][1]));
    }
    PRUEFE_STATUS(TAVO_OK, tavo_validate(p, c, &r));
    PRUEFE_STATUS(TAVO_OK, tavo_result_get_info(r, &info));
    /* Both signs must agree: passed is 1 with code 0, or 0 with another code. As the comparison
       gives 0 or 1, bestanden must be exactly one of these. */
    if (info.passed != faelle[i].bestanden || (info.code == 0) != faelle[i].bestanden) {
      fprintf(stderr, "validate row %zu: passed %d, code %d\n", i, info.passed, info.code);
      ++fehlschlaege;
    }
    if (faelle[i].schluessel != NULL) {
      PRUEFE(info.finding_count >= 1);
      PRUEFE_STATUS(TAVO_OK, tavo_result_get_finding(r, 0, &befund));
      /* Key, number and field must match exactly, the message only in a fragment. Index 0 and nr1
         1 are the values the fields were set with, and the findings must carry them too. */
      if (strcmp(befund.key, faelle[i].schluessel) != 0 || befund.number != faelle[i].nummer ||
          strcmp(befund.field, faelle[i].feld) != 0 ||
          !enthaelt(befund.message, faelle[i].meldung) || befund.index != 0 || befund.nr1 != 1 ||
          befund.line != 0 /* a case not read from a file */) {
        fprintf(stderr, "validate row %zu: %s %d %s \"%s\"\n", i, befund.key, befund.number,
                befund.field, befund.message);
        ++fehlschlaege;
      }
    } else {
      PRUEFE(info.finding_count == 0);
    }
    /* An index equal to the count is the first one past the end. For the passing row that is 0, so
       an empty result is covered as well. */
    PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_result_get_finding(r, info.finding_count, &befund));
    PRUEFE(enthaelt(tavo_result_error(r), "there is none"));
    PRUEFE_STATUS(TAVO_OK, tavo_result_free(r));
    PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  }
}

static void test_pruefen_fehler(tavo_plugin* p) {
  tavo_case* c = NULL;
  /* Not null at first, so the check below shows that a failed validation clears the result. */
  tavo_result* r = (tavo_result*)1;
  /* The period 203003 has six digits and is accepted here; that the year is not supported shows
     only when the plug-in validates. */
  PRUEFE_STATUS(TAVO_OK, tavo_case_new(58, "203003", "2801", NULL, &c));
  PRUEFE_STATUS(TAVO_E_UNSUPPORTED, tavo_validate(p, c, &r));
  PRUEFE(r == NULL);
  PRUEFE(enthaelt(tavo_plugin_error(p), "Unterfallart 58 and year 2030"));
  /* The same case gave TAVO_E_UNSUPPORTED above, so the missing result pointer is reported ahead
     of the unsupported year. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_validate(p, c, NULL));
  PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
}

/* Null, ended and wrong handles are refused by every call that takes one. */
static void test_handles(tavo_plugin* p) {
  tavo_case* c = typischer_fall();
  tavo_result* r = NULL;
  tavo_reader* leser = NULL;
  tavo_case_info fi;
  tavo_field feld;
  tavo_result_info ri;
  tavo_finding befund;
  tavo_entry eintrag;
  const char* text = NULL;
  char* json = NULL;
  size_t groesse = 0;
  tavo_case* lebend = typischer_fall(); /* made first: no handle ended below shares its address */
  /* Case, result and reader are first made live and then freed, so that c, r and leser hold
     addresses that once were valid handles. */
  PRUEFE_STATUS(TAVO_OK, tavo_validate(p, c, &r));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_memory("", 0, &leser));
  PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  PRUEFE_STATUS(TAVO_OK, tavo_result_free(r));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));
  {
    /* Each handle-taking call with a null, an ended and a wrong handle. */
    tavo_plugin* const plugins[] = {NULL, (tavo_plugin*)(void*)c};
    /* In this list and the next two p is a live handle of another kind. A call that only asked
       whether the handle is live would accept it, so the kind must be checked too. */
    tavo_case* const faelle[] = {NULL, c, (tavo_case*)(void*)p};
    tavo_result* const ergebnisse[] = {NULL, r, (tavo_result*)(void*)p};
    tavo_reader* const leserliste[] = {NULL, leser, (tavo_reader*)(void*)p};
    size_t i;
    /* Two rounds here against three below: an ended plug-in is missing because p is needed by the
       later tests. test_oeffnen covers that case. */
    for (i = 0; i < 2; ++i) {
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_close(plugins[i]));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_version(plugins[i], TAVO_VERSION_FILE, &text));
      /* The case is live, so only the plug-in handle can be the cause. The call may overwrite r,
         but ergebnisse took its copy of the ended handle before. */
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_validate(plugins[i], lebend, &r));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_field_info_json(plugins[i], 58, 2011, "83", 0, 0, &json));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_forms_json(plugins[i], 58, 2011, &json));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_template(plugins[i], 58, 2011, NULL, &json, &groesse));
      /* A refused call must leave both outputs empty, so that a caller does not free or read
         something it never received. */
      PRUEFE(json == NULL && groesse == 0);
    }
    for (i = 0; i < 3; ++i) {
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_case_free(faelle[i]));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_case_set_svz(faelle[i], 1));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_case_set_field(faelle[i], "35", 0, 1, 1, "1"));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_case_get_info(faelle[i], &fi));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_case_get_field(faelle[i], 0, &feld));
      /* Here the plug-in is the live one and the case is at fault, which the message checked next
         has to say. */
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_validate(p, faelle[i], &r));
      PRUEFE(enthaelt(tavo_last_error(), "case handle"));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_result_free(ergebnisse[i]));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_result_get_info(ergebnisse[i], &ri));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_result_get_finding(ergebnisse[i], 0, &befund));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_free(leserliste[i]));
      PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_next(leserliste[i], &eintrag));
    }
    /* This free succeeds only if the refused calls have left the live case alone. */
    PRUEFE_STATUS(TAVO_OK, tavo_case_free(lebend));
  }
  /* The message of a call belongs to its handle only. */
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_next(leser, &eintrag));
  PRUEFE(enthaelt(tavo_reader_error(leser), "reader handle is not a live one"));
  /* The case c was refused in the loop as well, but the latest message is the reader's; asking
     through c must give an empty text and not that one. */
  PRUEFE(strcmp(tavo_case_error(c), "") == 0);
  PRUEFE(strcmp(tavo_plugin_error(NULL), "") == 0);
}

/* What the JSON lines add to a finding: the form's label and the value as
 * given, kept as given where the plug-in's character set cannot hold it. */
static void test_befund_details(tavo_plugin* p) {
  /* The label is compared by a fragment, the value exactly. The second row has a label but no
     value, because field 83 was not given at all; the third has neither. The label text is split
     after \x9C because a hex escape takes in all hex digits that follow: the b and e of the next
     word would become part of it. */
  static const struct {
    const char* zeitraum;
    const char* felder[2][2];
    const char* schluessel; /* of the first finding */
    const char* label;      /* NULL: none */
    const char* wert;       /* NULL: none */
  } faelle[] = {
      {"201106",
       {{"09", "12345 \xE2\x9C\x93"}, {"83", "0.00"}},
       "formalePruefung",
       "Kennzahl 9",
       "12345 \xE2\x9C\x93"},
      {"201104",
       {{"09", "12345"}, {"36", "190.00"}},
       "Kennzahl_Pflicht_fehlt",
       "Verbleibende Umsatzsteuer-Vorauszahlung bzw. Verbleibender \xC3\x9C"
       "berschuss",
       NULL},
      {"201119", {{"09", "12345"}, {"83", "1900.00"}}, "AnmStZeitraum_UStVA_falsch", NULL, NULL},
  };
  size_t i;
  size_t j;
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    tavo_case* c = NULL;
    tavo_result* r = NULL;
    tavo_finding befund;
    tavo_finding_detail detail;
    PRUEFE_STATUS(TAVO_OK, tavo_case_new(58, faelle[i].zeitraum, "2801", "201101", &c));
    for (j = 0; j < 2; ++j) {
      PRUEFE_STATUS(
          TAVO_OK, tavo_case_set_field(c, faelle[i].felder[j][0], 0, 1, 1, faelle[i].felder[j][1]));
    }
    PRUEFE_STATUS(TAVO_OK, tavo_validate(p, c, &r));
    PRUEFE_STATUS(TAVO_OK, tavo_result_get_finding(r, 0, &befund));
    PRUEFE_STATUS(TAVO_OK, tavo_result_get_finding_detail(r, 0, &detail));
    /* Where the table has null the pointer itself must be null; an empty string would not do. */
    if (strcmp(befund.key, faelle[i].schluessel) != 0 ||
        (faelle[i].label == NULL
             ? detail.label != NULL
             : detail.label == NULL || !enthaelt(detail.label, faelle[i].label)) ||
        (faelle[i].wert == NULL
             ? detail.value != NULL
             : detail.value == NULL || strcmp(detail.value, faelle[i].wert) != 0)) {
      fprintf(stderr, "finding detail row %zu: %s label \"%s\" value \"%s\"\n", i, befund.key,
              detail.label != NULL ? detail.label : "(null)",
              detail.value != NULL ? detail.value : "(null)");
      ++fehlschlaege;
    }
    PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_result_get_finding_detail(r, 99, &detail));
    PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_result_get_finding_detail(r, 0, NULL));
    PRUEFE_STATUS(TAVO_OK, tavo_result_free(r));
    /* r keeps its address after the free, so this asks through an ended handle. */
    PRUEFE_STATUS(TAVO_E_HANDLE, tavo_result_get_finding_detail(r, 0, &detail));
    PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  }
}

static void test_leser(tavo_plugin* p) {
  static const char datei[] =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"
      "<Steuerfaelle>\n"
      "  <Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
      "    <Feld name=\"09\">12345</Feld><Feld name=\"BERATER_ORT\">K\xF6ln \xA4</Feld>\n"
      "  </Steuerfall>\n"
      "  <Steuerfall unterfallart=\"58\" zeitraum=\"2011-3\" finanzamt=\"2801\"/>\n"
      "  <!-- x -->verirrt<!-- y -->\n"
      "  <Steuerfall unterfallart=\"58\" zeitraum=\"201104\" finanzamt=\"2801\">\n"
      "    <Feld name=\"83\">1.00</Feld>\n"
      "  </Steuerfall>\n"
      "</Steuerfaelle>\n";
  /* The faulty case keeps its number 2, so the next one is 3. The stray text takes no number, and
     for entries that are not cases the number is not compared. */
  static const struct {
    tavo_entry_kind art;
    int nummer;
    long zeile;
    const char* fehler; /* NULL: none */
  } erwartet[] = {
      {TAVO_ENTRY_CASE, 1, 3, NULL},
      {TAVO_ENTRY_CASE, 2, 6, "six digits"},
      {TAVO_ENTRY_ERROR, 0, 7, "text outside"},
      {TAVO_ENTRY_CASE, 3, 8, NULL},
      {TAVO_ENTRY_END, 0, 0, NULL},
  };
  tavo_reader* leser = NULL;
  tavo_entry eintrag;
  tavo_field feld;
  size_t i;
  /* The size leaves out the zero byte that ends the string literal, which is not part of the
     document. */
  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_memory(datei, sizeof(datei) - 1, &leser));
  for (i = 0; i < sizeof(erwartet) / sizeof(erwartet[0]); ++i) {
    /* The status is TAVO_OK for faulty entries as well: the trouble with one entry stands in
       eintrag.error, and reading goes on with the next. */
    PRUEFE_STATUS(TAVO_OK, tavo_reader_next(leser, &eintrag));
    /* The last condition ties the handle to the entry: eintrag.c is set exactly for a case without
       an error, here the entries 0 and 3. */
    if (eintrag.kind != erwartet[i].art ||
        (erwartet[i].art == TAVO_ENTRY_CASE && eintrag.number != erwartet[i].nummer) ||
        eintrag.line != erwartet[i].zeile ||
        (erwartet[i].fehler == NULL ? eintrag.error != NULL
                                    : !enthaelt(eintrag.error, erwartet[i].fehler)) ||
        (eintrag.c != NULL) != (eintrag.kind == TAVO_ENTRY_CASE && erwartet[i].fehler == NULL)) {
      fprintf(stderr, "reader entry %zu: kind %d, number %d, line %ld, error \"%s\"\n", i,
              (int)eintrag.kind, eintrag.number, eintrag.line,
              eintrag.error != NULL ? eintrag.error : "(null)");
      ++fehlschlaege;
    }
    if (i == 0 && eintrag.c != NULL) {
      /* Read as ISO 8859-15, handed out as UTF-8. */
      PRUEFE_STATUS(TAVO_OK, tavo_case_get_field(eintrag.c, 1, &feld));
      PRUEFE(strcmp(feld.value, "K\xC3\xB6ln \xE2\x82\xAC") == 0);
    }
    if (eintrag.c != NULL) {
      tavo_result* r = NULL;
      tavo_finding befund;
      PRUEFE_STATUS(TAVO_OK, tavo_validate(p, eintrag.c, &r));
      /* The third case has no version: that finding names no field of the
       * case and stands on the case's line. */
      if (i == 3) {
        PRUEFE_STATUS(TAVO_OK, tavo_result_get_finding(r, 0, &befund));
        PRUEFE(befund.line == 8);
      }
      /* The result goes before the case it came from, and both before the next entry is read. */
      PRUEFE_STATUS(TAVO_OK, tavo_result_free(r));
      PRUEFE_STATUS(TAVO_OK, tavo_case_free(eintrag.c)); /* the caller's */
    }
  }
  PRUEFE_STATUS(TAVO_OK, tavo_reader_next(leser, &eintrag)); /* still the end */
  PRUEFE(eintrag.kind == TAVO_ENTRY_END && eintrag.c == NULL);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));

  /* A file: the bundled monthly return; a missing file is the one entry. */
  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_file(BEISPIELE "/ustva_monat_2011.xml", &leser));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_next(leser, &eintrag));
  PRUEFE(eintrag.kind == TAVO_ENTRY_CASE && eintrag.c != NULL && eintrag.number == 1);
  /* One entry is read and the reader is then freed before its end, which must work too. */
  if (eintrag.c != NULL) tavo_case_free(eintrag.c);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));
  /* Opening succeeds although the file is missing. The failure comes as the first entry, and after
     it the reader is at its end. */
  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_file("/nicht/da.xml", &leser));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_next(leser, &eintrag));
  PRUEFE(eintrag.kind == TAVO_ENTRY_FILE_ERROR && eintrag.c == NULL && eintrag.error != NULL);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_next(leser, &eintrag));
  PRUEFE(eintrag.kind == TAVO_ENTRY_END);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));

  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_reader_open_file(NULL, &leser));
  /* Null is refused with a length of 3. An empty text of length 0 is a valid input, as
     test_handles shows. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_reader_open_memory(NULL, 3, &leser));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_reader_open_memory(datei, 3, NULL));
}

static void test_feldinfo(tavo_plugin* p) {
  char* json = NULL;
  PRUEFE_STATUS(TAVO_OK, tavo_field_info_json(p, 58, 2011, "83", 0, 0, &json));
  /* Only the start of the text is fixed. The 44 characters end with the digits of the second 83,
     so a change to the expected text needs a new count. */
  PRUEFE(json != NULL &&
         strncmp(json, "{\"found\":true,\"feldName\":\"83\",\"kennzahl\":\"83\"", 44) == 0);
  PRUEFE(enthaelt(json, "\"format\":{\"klasse\":\"FeldFormatZahl\",\"typ\":\"P\""));
  tavo_free(json);
  /* An unknown field is an answer and not an error: the status is TAVO_OK, and the short text has
     to be freed like any other. */
  PRUEFE_STATUS(TAVO_OK, tavo_field_info_json(p, 58, 2011, "XX", 0, 0, &json));
  PRUEFE(json != NULL && strcmp(json, "{\"found\":false}") == 0);
  tavo_free(json);
  /* json still points to the freed text here, so the null check below shows that the failing call
     has cleared it. */
  PRUEFE_STATUS(TAVO_E_UNSUPPORTED, tavo_field_info_json(p, 58, 2030, "83", 0, 0, &json));
  /* The words of tavo, naming what is supported. */
  PRUEFE(json == NULL && strcmp(tavo_plugin_error(p),
                                "Unterfallart 58 and year 2030 are not supported for field "
                                "information; supported are Unterfallarten 57 and 58, years "
                                "2008 to 2013") == 0);
  /* The year 11 is an argument error, while 2030 above is a proper year that is merely not
     supported. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_field_info_json(p, 58, 11, "83", 0, 0, &json));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_field_info_json(p, 58, 2011, NULL, 0, 0, &json));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_field_info_json(p, 58, 2011, "83", -1, 0, &json));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_field_info_json(p, 58, 2011, "83", 0, 0, NULL));

  /* The whole text is compared, so the order of the keys and the missing blanks are part of what
     is tested. */
  PRUEFE_STATUS(TAVO_OK, tavo_forms_json(p, 58, 2011, &json));
  PRUEFE(json != NULL &&
         strcmp(json,
                "[{\"vordruckName\":\"USt1A\",\"sortId\":58001,\"unterfallart\":58,"
                "\"zeitraum\":\"2011\",\"zusatzwert1\":1,\"zusatzwert2\":0}]") == 0);
  tavo_free(json);
  PRUEFE_STATUS(TAVO_E_UNSUPPORTED, tavo_forms_json(p, 58, 2030, &json)); /* as tavo */
  PRUEFE(json == NULL && enthaelt(tavo_plugin_error(p), "year 2030 are not supported"));
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_forms_json(p, 58, 2011, NULL));
}

static void test_vorlage(tavo_plugin* p) {
  /* A period is optional but must fit the year: 201103 goes with 2011, 201203 does not. An unknown
     kind or year gives TAVO_E_NOT_FOUND here, not the TAVO_E_UNSUPPORTED of the field information.
     2014 has a template although the field information stops at 2013. Rows 0 and 1 must stay
     first, as the loop compares them by position. */
  static const struct {
    int art, jahr;
    const char* zeitraum;
    tavo_status erwartet;
  } faelle[] = {
      {58, 2011, NULL, TAVO_OK},           {58, 2011, "201103", TAVO_OK},
      {57, 2014, NULL, TAVO_OK},           {58, 2011, "201203", TAVO_E_ARGUMENT},
      {58, 2011, "2011", TAVO_E_ARGUMENT}, {58, 2030, NULL, TAVO_E_NOT_FOUND},
      {59, 2011, NULL, TAVO_E_NOT_FOUND},
  };
  size_t i;
  /* Holds the template of row 0 past its round, so that row 1 can be compared with it. */
  char* erste = NULL;
  size_t ersteGroesse = 0;
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    char* daten = NULL;
    size_t groesse = 0;
    tavo_status s =
        tavo_template(p, faelle[i].art, faelle[i].jahr, faelle[i].zeitraum, &daten, &groesse);
    /* The data must be there exactly when the status is TAVO_OK. */
    if (s != faelle[i].erwartet || (s == TAVO_OK) != (daten != NULL)) {
      fprintf(stderr, "template row %zu: %s (%s)\n", i, tavo_status_name(s), tavo_last_error());
      ++fehlschlaege;
    }
    if (daten != NULL) {
      /* The zero byte stands just behind the reported size and is not counted in it, so the
         template can be used as a C string too. */
      PRUEFE(groesse > 100 && strncmp(daten, "<?xml", 5) == 0 && daten[groesse] == '\0');
    }
    /* Row 0 hands its block to erste and is not freed here; the other rows free theirs in the same
       round. For row 1 the sizes are compared first, so memcmp runs only on equal sizes and stays
       within both blocks. */
    if (i == 0) {
      erste = daten;
      ersteGroesse = groesse;
    } else if (i == 1 && daten != NULL && erste != NULL) {
      /* The first half-year of 2011 has a template of its own. */
      PRUEFE(groesse != ersteGroesse || memcmp(daten, erste, groesse) != 0);
      tavo_free(daten);
    } else {
      tavo_free(daten);
    }
  }
  tavo_free(erste);
  /* A valid pointer for the size does not make up for the missing one for the data; ersteGroesse
     merely serves as that pointer. */
  PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_template(p, 58, 2011, NULL, NULL, &ersteGroesse));
}

/* The host's arithmetic checks: Kennzahl 83 against the computed total. */
static void test_rechnung(tavo_plugin* p) {
  /* Amounts are in cent, and the difference is the entered value minus the computed one. In row 1,
     200.00 is 20000, less 19000 leaves 1000 and one finding. Kind 57 is not covered by the check,
     so its row expects zeros and no finding. */
  static const struct {
    int art;
    const char* zeitraum;
    const char* kz83;
    int anwendbar;
    long long berechnet;
    long long differenz;
    const char* schluessel; /* of the one finding, or NULL */
  } faelle[] = {
      {58, "201103", "190.00", 1, 19000, 0, NULL},
      {58, "201103", "200.00", 1, 19000, 1000, "Rechnung_"},
      {57, "201100", "190.00", 0, 0, 0, NULL},
  };
  size_t i;
  for (i = 0; i < sizeof(faelle) / sizeof(faelle[0]); ++i) {
    tavo_case* c = NULL;
    tavo_result* r = NULL;
    tavo_arithmetic* a = NULL;
    tavo_arithmetic_info info;
    tavo_arithmetic_finding befund;
    PRUEFE_STATUS(TAVO_OK, tavo_case_new(faelle[i].art, faelle[i].zeitraum, "2801", "201101", &c));
    tavo_case_set_field(c, "09", 0, 1, 1, "12345");
    tavo_case_set_field(c, "35", 0, 1, 1, "1000");
    tavo_case_set_field(c, "36", 0, 1, 1, "190.00");
    tavo_case_set_field(c, "83", 0, 1, 1, faelle[i].kz83);
    PRUEFE_STATUS(TAVO_OK, tavo_validate(p, c, &r));
    PRUEFE_STATUS(TAVO_OK, tavo_check_arithmetic(c, r, &a));
    PRUEFE_STATUS(TAVO_OK, tavo_arithmetic_get_info(a, &info));
    /* The entered value and the difference are compared only where the check applies; elsewhere
       the computed total must be 0. The 1u and 0u keep the comparison with the count unsigned. */
    if (info.applicable != faelle[i].anwendbar || info.computed_cent != faelle[i].berechnet ||
        (faelle[i].anwendbar && (!info.has_entered || !info.has_difference ||
                                 info.difference_cent != faelle[i].differenz)) ||
        info.finding_count != (faelle[i].schluessel != NULL ? 1u : 0u)) {
      fprintf(stderr,
              "arithmetic row %zu: applicable %d, computed %lld, difference %lld, %zu findings\n",
              i, info.applicable, info.computed_cent, info.difference_cent, info.finding_count);
      ++fehlschlaege;
    }
    if (faelle[i].schluessel != NULL && info.finding_count == 1) {
      PRUEFE_STATUS(TAVO_OK, tavo_arithmetic_get_finding(a, 0, &befund));
      PRUEFE(enthaelt(befund.key, faelle[i].schluessel) && strcmp(befund.field, "83") == 0 &&
             befund.message[0] != '\0');
    }
    /* As with the results of the plug-in, the count itself is the first index that is refused: 0
       for a check without findings, 1 for the row with one. */
    PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_arithmetic_get_finding(a, info.finding_count, &befund));
    PRUEFE(enthaelt(tavo_arithmetic_error(a), "there is none"));
    PRUEFE_STATUS(TAVO_OK, tavo_arithmetic_free(a));
    PRUEFE_STATUS(TAVO_E_HANDLE, tavo_arithmetic_free(a));
    PRUEFE_STATUS(TAVO_E_HANDLE, tavo_arithmetic_get_info(a, &info));
    /* Without the plug-in's result, and with handles that are not live. */
    PRUEFE_STATUS(TAVO_OK, tavo_check_arithmetic(c, NULL, &a));
    PRUEFE_STATUS(TAVO_OK, tavo_arithmetic_free(a));
    PRUEFE_STATUS(TAVO_E_HANDLE, tavo_check_arithmetic(c, (const tavo_result*)(void*)c, &a));
    /* a still holds the handle freed above, so null here means that the refused call has cleared
       it. */
    PRUEFE(a == NULL);
    PRUEFE_STATUS(TAVO_E_HANDLE, tavo_check_arithmetic(NULL, r, &a));
    PRUEFE_STATUS(TAVO_E_ARGUMENT, tavo_check_arithmetic(c, r, NULL));
    PRUEFE_STATUS(TAVO_OK, tavo_result_free(r));
    PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  }
}

/* The monotonic clock does not jump when the system time is set. Its start is arbitrary, so only
   differences between two calls mean something. */
static double jetzt(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Waits 200000000 ns, that is 0.2 s, so that the main thread has time to reach its wait in
   tavo_reader_next. The reader must stay live until this thread is joined. */
static void* spaeter_abbrechen(void* leser) {
  const struct timespec pause = {0, 200000000L};
  nanosleep(&pause, NULL);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_cancel((tavo_reader*)leser));
  return NULL;
}

/* A signal handler receives no argument of its own, so the reader reaches bei_alarm through this
   variable. It must be set before alarm is called. */
static tavo_reader* alarm_leser = NULL;
static void bei_alarm(int signal) {
  (void)signal;
  tavo_reader_cancel(alarm_leser);
}

/* Counts the questions and is not set back, so a second test with this check would have to start
   it at 0 again. */
static int fragen = 0;
/* Answers 0, 0 and then 1: a nonzero answer asks the reader to stop. The reader must therefore ask
   repeatedly while it waits, as a single question would not end the wait. */
static int nach_drei_fragen(void* daten) {
  (void)daten;
  return ++fragen >= 3;
}

/* A reader waiting for a writer that never comes is cancelled from another
 * thread, from a signal handler and by its own check; every later call
 * answers the same. */
static void test_abbruch(void) {
  /* mkdtemp replaces the six X in place, so this must be an array and not a pointer to a literal. */
  char ordner[] = "/tmp/tavo_c_abbruchXXXXXX";
  char fifo[64];
  tavo_reader* leser = NULL;
  tavo_entry eintrag;
  pthread_t faden;
  struct sigaction alarm_aktion;
  double start;
  tavo_case* c = NULL;
  if (mkdtemp(ordner) == NULL) {
    /* A string literal is never null, so the negation is 0: the check fails and prints the name of
       the call. */
    PRUEFE(!"mkdtemp");
    return;
  }
  snprintf(fifo, sizeof fifo, "%s/fifo", ordner);
  /* Nobody opens the fifo for writing, so without a cancellation the reader would go on waiting. */
  PRUEFE(mkfifo(fifo, 0600) == 0);

  /* Opening must return at once even for a fifo; the wait belongs to tavo_reader_next, where it
     can be cancelled. */
  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_file(fifo, &leser));
  PRUEFE(pthread_create(&faden, NULL, spaeter_abbrechen, leser) == 0);
  start = jetzt();
  PRUEFE_STATUS(TAVO_E_CANCELLED, tavo_reader_next(leser, &eintrag));
  /* The cancellation comes after about 0.2 s. The limit of 5 s leaves room for a slow machine and
     still tells a late end from a prompt one. */
  PRUEFE(jetzt() - start < 5.0);
  PRUEFE(enthaelt(tavo_reader_error(leser), "cancelled"));
  /* Joined before the reader is freed, so that the other thread has finished its cancel call on
     the handle. */
  pthread_join(faden, NULL);
  PRUEFE_STATUS(TAVO_E_CANCELLED, tavo_reader_next(leser, &eintrag));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));

  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_file(fifo, &alarm_leser));
  /* Clearing the structure leaves sa_flags at 0. Without SA_RESTART, a blocking system call that
     the signal interrupts is not restarted automatically. */
  memset(&alarm_aktion, 0, sizeof alarm_aktion);
  alarm_aktion.sa_handler = bei_alarm;
  sigemptyset(&alarm_aktion.sa_mask);
  sigaction(SIGALRM, &alarm_aktion, NULL);
  /* Comes after sigaction, because the default action of SIGALRM ends the process. */
  alarm(1);
  start = jetzt();
  PRUEFE_STATUS(TAVO_E_CANCELLED, tavo_reader_next(alarm_leser, &eintrag));
  /* One second for the alarm and the same 5 s of room as above. */
  PRUEFE(jetzt() - start < 6.0);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(alarm_leser));

  PRUEFE_STATUS(TAVO_OK, tavo_reader_open_file(fifo, &leser));
  PRUEFE_STATUS(TAVO_OK, tavo_reader_set_cancel_check(leser, nach_drei_fragen, NULL));
  PRUEFE_STATUS(TAVO_E_CANCELLED, tavo_reader_next(leser, &eintrag));
  /* Three questions are the least that can end the wait; a further one after that does no harm. */
  PRUEFE(fragen >= 3);
  PRUEFE_STATUS(TAVO_OK, tavo_reader_free(leser));

  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_cancel(NULL));
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_cancel(leser)); /* ended */
  PRUEFE_STATUS(TAVO_OK, tavo_case_new(58, "201103", "2801", "", &c));
  /* The case is live but of another kind, so tavo_reader_cancel too must tell the kinds apart. */
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_cancel((tavo_reader*)c));
  PRUEFE_STATUS(TAVO_OK, tavo_case_free(c));
  PRUEFE_STATUS(TAVO_E_HANDLE, tavo_reader_set_cancel_check(NULL, NULL, NULL));
  /* The fifo goes first, since rmdir removes only an empty directory. */
  unlink(fifo);
  rmdir(ordner);
}

int main(void) {
  tavo_plugin* p = NULL;
  /* Compares the version in the header this test was compiled with against the one the library
     reports, so a mismatch shows up before the other tests. */
  PRUEFE(tavo_api_version() == TAVO_C_API_VERSION);
  PRUEFE(strcmp(tavo_status_name(TAVO_E_HANDLE), "TAVO_E_HANDLE") == 0);
  PRUEFE(strcmp(tavo_status_name(TAVO_E_CANCELLED), "TAVO_E_CANCELLED") == 0);
  PRUEFE(strcmp(tavo_status_name(TAVO_E_BUSY), "TAVO_E_BUSY") == 0);
  /* A status outside the list gets a fixed text and not null, so the result can be printed without
     a check. */
  PRUEFE(strcmp(tavo_status_name(99), "(unknown status)") == 0);
  /* These four tests take no open plug-in; test_oeffnen opens and closes one of its own. */
  test_oeffnen();
  test_fall_anlegen();
  test_felder();
  test_abbruch();
  /* The same plug-in as in test_oeffnen, this time by its path and after an earlier close, so
     opening it again must work. If that fails it is already counted, and the tests that need p are
     left out. */
  PRUEFE_STATUS(TAVO_OK, tavo_open(getenv("TAVO_PLUGIN"), &p));
  if (p != NULL) {
    test_pruefen(p);
    test_pruefen_fehler(p);
    test_befund_details(p);
    test_handles(p);
    test_leser(p);
    test_feldinfo(p);
    test_vorlage(p);
    test_rechnung(p);
    /* Succeeds only if p is still live after test_handles has passed it to calls as a handle of
       the wrong kind. */
    PRUEFE_STATUS(TAVO_OK, tavo_close(p));
  }
  /* Null must be accepted like in free, so callers can release an output that was never filled.
     The call returns nothing to check; getting past it is the test. */
  tavo_free(NULL);
  if (fehlschlaege > 0) {
    fprintf(stderr, "%d failure(s)\n", fehlschlaege);
    return 1;
  }
  puts("tavo_c_test: all passed");
  return 0;
}
