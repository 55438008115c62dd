// Runs the tavo program as a user does and checks what it writes and how it
// exits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugin_pfad.h"

namespace {

// Result of one run. `status` keeps -1 unless the child was collected after a normal exit, so a
// failed fork or a death by signal matches none of the codes the tests expect (0, 1, 2 and 130).
// The two strings hold the complete captured streams.
struct Lauf {
  int status = -1;
  std::string aus;
  std::string fehler;
};

// Reads in binary so that byte counts and comparisons are exact. A file that cannot be opened
// gives an empty string instead of an error; the polling loop in tavo() relies on that, because it
// may look before the child has created its output file.
std::string liesDatei(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

// Every test runs in a process of its own, possibly beside the others: the
// process id keeps their files apart.
std::string temp(const std::string& name) {
  // TempDir() supplies the trailing separator. The same name gives the same path again within one
  // process, so a later schreibe() with that name replaces the earlier file. Paths must be made in
  // the test process itself: a forked child has another process id and would get another path.
  return ::testing::TempDir() + "tavo_e2e_" + std::to_string(getpid()) + "_" + name;
}

// Gives back a path whose file is complete: the unnamed stream is destroyed at the end of its
// statement, which flushes and closes it before tavo() can start a reader. The whole length of
// `inhalt` is written, NUL bytes included.
std::string schreibe(const std::string& name, const std::string& inhalt) {
  const std::string pfad = temp(name);
  std::ofstream(pfad, std::ios::binary) << inhalt;
  return pfad;
}

// Runs tavo with the test's plug-in and `argumente`, from the examples
// folder, so that file names in the output stay short.
// `eingabe` names the file standard input reads; `abbrechenNach` sends
// SIGINT once standard output holds that many bytes. The locale is that of
// `locale` (LC_ALL, LC_MESSAGES, LANG; null unsets), by default none, so that
// messages are English whatever the test's own environment.
using Locale = std::array<const char*, 3>;
// Forks, lets the child redirect its streams into files and become the program, then waits and
// reads the files back. Files rather than pipes mean that a large output cannot block the child
// while the parent is waiting. Since the child changes folder before it opens `eingabe`, a
// relative path there is resolved in the examples folder.
Lauf tavo(const std::vector<std::string>& argumente, bool mitPlugin = true,
          const char* pluginUmgebung = nullptr, const char* eingabe = nullptr,
          long abbrechenNach = 0, const Locale& locale = {nullptr, nullptr, nullptr}) {
  const std::string ausPfad = temp("stdout");
  const std::string fehlerPfad = temp("stderr");
  std::vector<std::string> alle = {TAVO_PROGRAMM};
  const std::string plugin = pluginPfad();
  // The plug-in option goes in front of the test's own arguments, and so before the command word.
  // Tests that pass their own --plugin or TAVO_PLUGIN switch this off with `mitPlugin` false.
  if (mitPlugin && !plugin.empty()) {
    alle.push_back("--plugin");
    alle.push_back(plugin);
  }
  alle.insert(alle.end(), argumente.begin(), argumente.end());
  // The pointers refer into the strings of `alle`, so `alle` must not change from here to execv;
  // growing it could move the strings. execv wants writable char pointers and a null pointer at
  // the end.
  std::vector<char*> argv;
  for (std::string& a : alle) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  // Nothing of an earlier run may be taken for this one's output.
  std::remove(ausPfad.c_str());
  std::remove(fehlerPfad.c_str());
  const pid_t kind = fork();
  // Environment, descriptors and folder are changed after the fork, so they apply to the child
  // alone and the next run starts again from the test's own state.
  if (kind == 0) {
    // Null leaves an inherited TAVO_PLUGIN as it is; it does not unset it.
    if (pluginUmgebung != nullptr) setenv("TAVO_PLUGIN", pluginUmgebung, 1);
    // The order must match the entries of Locale, as the loop pairs them by index.
    const char* const kNamen[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
      // Null and "" differ here: null removes the variable, "" leaves it set but empty. The case
      // "empty LC_ALL is unset" needs the second form.
      if (locale[i] != nullptr) {
        setenv(kNamen[i], locale[i], 1);
      } else {
        unsetenv(kNamen[i]);
      }
    }
    const int aus = open(ausPfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fehler = open(fehlerPfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The conditions run from left to right, so both output files are open and in place before the
    // folder changes. Any failure ends the child with 127, a status no test expects, so a broken
    // setup shows up as a failed test.
    if (aus < 0 || fehler < 0 || dup2(aus, 1) < 0 || dup2(fehler, 2) < 0 ||
        chdir(TAVO_BEISPIELE) != 0) {
      // _exit rather than exit: the child is a copy of the test process and must not run its exit
      // handlers or write out its buffered output a second time.
      _exit(127);
    }
    // Without `eingabe` the child keeps the standard input of the test process.
    if (eingabe != nullptr) {
      const int ein = open(eingabe, O_RDONLY);
      if (ein < 0 || dup2(ein, 0) < 0) _exit(127);
    }
    // execv returns only when it has failed, so the next line is reached only then.
    execv(argv[0], argv.data());
    _exit(127);
  }
  Lauf lauf;
  int status = 0;
  // The test on `kind` matters beyond waiting: after a failed fork it is -1, and kill(-1, ...)
  // would signal every process the user may signal. Output left by an earlier run would reach the
  // threshold at once, which is why the files are removed before the fork.
  if (kind > 0 && abbrechenNach > 0) {
    // WNOHANG gives 0 while the child is still running, so the loop ends when the child has ended
    // or when the signal has been sent.
    while (waitpid(kind, &status, WNOHANG) == 0) {
      // What counts is what has reached the file, not what the program still holds in its buffers.
      if (liesDatei(ausPfad).size() >= static_cast<std::size_t>(abbrechenNach)) {
        kill(kind, SIGINT);
        break;
      }
      // Ten milliseconds between looks; each look reads the output file from the start.
      usleep(10000);
    }
  }
  // A child killed by a signal is not WIFEXITED, so its status stays -1. A test that expects 130
  // after SIGINT therefore shows that the program handled the signal and exited by itself.
  if (kind > 0 && waitpid(kind, &status, 0) == kind && WIFEXITED(status)) {
    lauf.status = WEXITSTATUS(status);
  }
  // Read only after the wait, when the child can add nothing more.
  lauf.aus = liesDatei(ausPfad);
  lauf.fehler = liesDatei(fehlerPfad);
  return lauf;
}

// Splits at newlines and drops them. A final newline adds no empty entry: "a\nb\n" gives two
// lines, and so does "a\nb". A test that cares whether the last line is finished has to look at
// the text itself.
std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> ergebnis;
  std::istringstream strom(text);
  std::string zeile;
  while (std::getline(strom, zeile)) ergebnis.push_back(zeile);
  return ergebnis;
}

bool enthaelt(const std::string& text, const std::string& teil) {
  return text.find(teil) != std::string::npos;
}

// One case that passes, on one line with its own newline and without the <Steuerfaelle> root, so
// that tests can repeat it and put it between other cases. Each copy moves what follows down by
// exactly one line, which the expected line numbers count on.
const char kGuterFall[] =
    "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" version=\"201101\">"
    "<Feld name=\"09\">12345</Feld><Feld name=\"83\">540.00</Feld></Steuerfall>\n";

// The lines follow the order of the arguments, not of the alphabet, and case numbers start again
// at 1 in each file: the quarterly file gives cases 1 and 2, the file after it case 1 again.
TEST(TavoValidateTest, JsonLinesForEachKindOfCase) {
  const Lauf lauf = tavo({"validate", "--format", "json", "ustva_monat_2011.xml",
                          "ustva_quartal_2011.xml", "svz_anmeldung_2011.xml"});
  EXPECT_EQ(0, lauf.status) << lauf.fehler;
  EXPECT_EQ("", lauf.fehler);
  const std::vector<std::string> erwartet = {
      "{\"file\":\"ustva_monat_2011.xml\",\"case\":1,\"line\":6,\"unterfallart\":58,"
      "\"zeitraum\":\"201103\",\"finanzamt\":2801,\"version\":\"201101\",\"result\":0,"
      "\"findings\":[]}",
      "{\"file\":\"ustva_quartal_2011.xml\",\"case\":1,\"line\":6,\"unterfallart\":58,"
      "\"zeitraum\":\"201143\",\"finanzamt\":9198,\"version\":\"201102\",\"result\":0,"
      "\"findings\":[]}",
      "{\"file\":\"ustva_quartal_2011.xml\",\"case\":2,\"line\":15,\"unterfallart\":58,"
      "\"zeitraum\":\"201144\",\"finanzamt\":9198,\"version\":\"201102\",\"result\":0,"
      "\"findings\":[]}",
      "{\"file\":\"svz_anmeldung_2011.xml\",\"case\":1,\"line\":6,\"unterfallart\":57,"
      "\"zeitraum\":\"201100\",\"finanzamt\":2801,\"version\":\"201101\",\"result\":0,"
      "\"findings\":[]}",
  };
  EXPECT_EQ(erwartet, zeilen(lauf.aus));
}

// Two cases with one finding cause each: field 38 is not valid in period 201107, and the second
// case holds a character outside the character set. Findings without input errors give status 1.
TEST(TavoValidateTest, JsonFindingsAndFieldsMemberByMember) {
  const std::string datei = schreibe(
      "befunde.xml",
      "<Steuerfaelle>\n"
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201107\" finanzamt=\"2801\" version=\"201101\">"
      "<Feld name=\"09\">12345</Feld><Feld name=\"38\">1200</Feld><Feld name=\"83\">0.00</Feld>"
      "</Steuerfall>\n"
      "<Steuerfall unterfallart=\"57\" zeitraum=\"201100\" finanzamt=\"2801\" svz=\"true\">"
      "<Feld name=\"09\">Gr\xC3\xBC\xC3\x9F\x65 \xE2\x9C\x93</Feld></Steuerfall>\n"
      "</Steuerfaelle>\n");
  const Lauf lauf = tavo({"validate", "--format", "json", "--show-fields", datei});
  EXPECT_EQ(1, lauf.status) << lauf.fehler;
  const std::vector<std::string> z = zeilen(lauf.aus);
  ASSERT_EQ(2u, z.size()) << lauf.aus;
  // Compared as a whole, so the order of the members, their types and the blank at the end of the
  // message are all fixed. With --show-fields the "fields" list follows "findings".
  EXPECT_EQ("{\"file\":\"" + datei +
                "\",\"case\":1,\"line\":2,\"unterfallart\":58,\"zeitraum\":\"201107\","
                "\"finanzamt\":2801,\"version\":\"201101\",\"result\":1,"
                "\"findings\":[{\"key\":\"Kennzahl_UStVA_Ungueltig\",\"number\":60,\"text\":\"60\","
                "\"field\":\"38\",\"index\":0,\"nr1\":1,\"nr2\":1,\"line\":2,"
                "\"label\":\"38\",\"value\":\"1200\",\"message\":\"Kennzahl ist in "
                "diesem Anmeldungszeitraum nicht gueltig. \"}],"
                "\"fields\":[{\"name\":\"09\",\"index\":0,\"nr1\":1,\"nr2\":1,\"value\":\"12345\"},"
                "{\"name\":\"38\",\"index\":0,\"nr1\":1,\"nr2\":1,\"value\":\"1200\"},"
                "{\"name\":\"83\",\"index\":0,\"nr1\":1,\"nr2\":1,\"value\":\"0.00\"}]}",
            z[0]);
  // The character the set cannot hold reaches the plug-in as 0x1A; its
  // message comes out in UTF-8.
  EXPECT_TRUE(enthaelt(z[1],
                       "\"case\":2,\"line\":3,\"unterfallart\":57,\"zeitraum\":\"201100\","
                       "\"finanzamt\":2801,\"version\":\"\",\"result\":1"))
      << z[1];
  // Checked apart from the text of the message: a refused character has number 0 and is told apart
  // by its "text" member.
  EXPECT_TRUE(enthaelt(z[1],
                       "\"key\":\"formalePruefung\",\"number\":0,"
                       "\"text\":\"ZeichenNichtImZeichensatz\",\"field\":\"09\""))
      << z[1];
  EXPECT_TRUE(enthaelt(z[1], "ung\xC3\xBCltige Zeichen")) << z[1];
  // The finding gives the value as the file holds it, the field list as the
  // plug-in does.
  EXPECT_TRUE(enthaelt(z[1], "\"value\":\"Gr\xC3\xBC\xC3\x9F\x65 \xE2\x9C\x93\",\"message\""))
      << z[1];
  EXPECT_TRUE(enthaelt(z[1], "\"value\":\"Gr\xC3\xBC\xC3\x9F\x65 \\u001a\"}")) << z[1];
}

// The example file has eight cases: six are validated and have findings, two are refused as input
// errors. Both kinds occur, and status 2 for input errors outranks status 1 for findings.
TEST(TavoValidateTest, TextOutputForPeople) {
  const Lauf lauf = tavo({"validate", "typische_fehler.xml"});
  EXPECT_EQ(2, lauf.status);
  const std::vector<std::string> z = zeilen(lauf.aus);
  // Ten findings with a line each, and the summary. The two input errors go to standard error and
  // do not count here.
  ASSERT_EQ(11u, z.size()) << lauf.aus;
  // The literal is split after \x9C because the "b" that follows is a hex digit and would become
  // part of the escape.
  EXPECT_EQ(
      "typische_fehler.xml:8: case 1, Kz 83 \"Verbleibende Umsatzsteuer-Vorauszahlung bzw. "
      "Verbleibender \xC3\x9C"
      "berschuss\" = \"1900,00\": Kennzahl_Dezimalpunkt_fehlt 120: Als "
      "gueltiger Wert ist ein Eurobetrag mit Dezimalpunkt und 2 Nachkommastellen (als "
      "Centbetrag) anzugeben.",
      z[0]);
  EXPECT_EQ(
      "typische_fehler.xml:13: case 2, Kz 36 \"Steuerpflichtige Ums\xC3\xA4tze: zu anderen "
      "Steuers\xC3\xA4tzen\" = \"190.00\": Kennzahl_Paar_unvollstaendig 92: Fehler in Satz2: Die "
      "Bemessungsgrundlage und die dazugehoerige Steuer sind immer gemeinsam anzugeben.",
      z[3]);
  // A finding that belongs to no single field says "whole return" where the others name their Kz.
  EXPECT_EQ(
      "typische_fehler.xml:23: case 4, whole return: AnmStZeitraum_UStVA_falsch 10: Fehler in "
      "Satz2: Zeitraum der Steueranmeldung = 19 ist nur bei LST moeglich.",
      z[6]);
  // The refused character itself, as the file holds it.
  EXPECT_TRUE(enthaelt(lauf.aus,
                       "case 5, Kz 09 \"Angaben zu Kennzahl 9\" = \"12345 \xE2\x9C\x93\": "
                       "formalePruefung ZeichenNichtImZeichensatz: Das Feld '$09$' "
                       "enth\xC3\xA4lt"))
      << lauf.aus;
  // The refused cases 7 and 8 are missing from the "6 cases validated" and are counted as input
  // errors instead.
  EXPECT_EQ("6 cases validated in 1 file: 0 passed, 6 with findings (10 findings), 2 input errors",
            z.back());
  // Equality, not a search: standard error holds these two lines and nothing else.
  EXPECT_EQ(
      "tavo: typische_fehler.xml:40: case 7: zeitraum \"2011-08\" is not six digits (a four-digit "
      "year and a two-digit period code)\n"
      "tavo: typische_fehler.xml:48: case 8: the field \"83\" (index 0, nr1 1, nr2 1) appears "
      "twice\n",
      lauf.fehler);

  // Passed cases are quiet unless asked for; -q drops the summary;
  // --statistics counts per key, most frequent first.
  const struct {
    std::vector<std::string> argumente;
    int status;
    std::string aus;
  } kFaelle[] = {
      {{"validate", "ustva_monat_2011.xml"},
       0,
       "1 case validated in 1 file: 1 passed, 0 with findings\n"},
      {{"validate", "--show-passed", "ustva_monat_2011.xml"},
       0,
       "ustva_monat_2011.xml:6: case 1: passed\n"
       "1 case validated in 1 file: 1 passed, 0 with findings\n"},
      {{"validate", "-q", "ustva_monat_2011.xml", "ustva_quartal_2011.xml"}, 0, ""},
      {{"validate", "-q", "--color=always", "svz_anmeldung_2011.xml", "--show-passed"},
       0,
       "\x1b[1msvz_anmeldung_2011.xml:6:\x1b[0m case 1: \x1b[32mpassed\x1b[0m\n"},
  };
  for (const auto& f : kFaelle) {
    const Lauf l = tavo(f.argumente);
    EXPECT_EQ(f.status, l.status) << l.fehler;
    EXPECT_EQ(f.aus, l.aus);
  }
  // The search text begins with the end of the summary line, which proves that the table follows
  // it directly. The two keys found twice come first, in alphabetical order.
  const Lauf statistik = tavo({"validate", "--statistics", "typische_fehler.xml"});
  EXPECT_TRUE(enthaelt(statistik.aus,
                       "(10 findings), 2 input errors\n"
                       "Findings by message key:\n"
                       "      2  Kennzahl_Pflicht_fehlt\n"
                       "      2  Kennzahl_UStVA_Ungueltiger_Zeitraum\n"
                       "      1  AnmStZeitraum_UStVA_falsch\n"))
      << statistik.aus;
}

// The text output gives a case's findings in line order (the plug-in's order,
// then the host's, where lines are equal); JSON keeps the plug-in's order.
// --color always colours the input errors on standard error as well.
TEST(TavoValidateTest, FindingsInLineOrderAndColouredDiagnostics) {
  const std::string datei = schreibe(
      "reihenfolge.xml",
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" "
      "version=\"201101\">\n<Feld name=\"09\">12345</Feld>\n<Feld name=\"36\">190.00</Feld>\n"
      "<Feld name=\"81\">1,5</Feld>\n</Steuerfall>\n");
  // --arithmetic adds the host's finding on field 81, and -q takes away the summary, so the four
  // lines are all findings.
  Lauf lauf = tavo({"validate", "--arithmetic", "-q", datei});
  std::vector<std::string> z = zeilen(lauf.aus);
  ASSERT_EQ(4u, z.size()) << lauf.aus;
  const char* kErwartet[] = {":1: case 1, Kz 83 ", ":3: case 1, Kz 36 ",
                             ":4: case 1, Kz 81 \"Steuerpflichtige Ums\xC3\xA4tze: zum Steuersatz "
                             "von 19 %\" = \"1,5\": Kennzahl_UStVA_Nicht_Numerisch 208",
                             ":4: case 1, Kz 81 \"Steuerpflichtige Ums\xC3\xA4tze: zum Steuersatz "
                             "von 19 %\" = \"1,5\": Rechnung_Wert_ausgelassen (host)"};
  for (std::size_t i = 0; i < z.size(); ++i) {
    EXPECT_EQ(0u, z[i].find(datei + kErwartet[i])) << z[i];
  }
  // The same case in JSON: 81 comes before 83, although 83 has the smaller line and leads in the
  // text.
  lauf = tavo({"validate", "--format", "json", datei});
  EXPECT_LT(lauf.aus.find("\"field\":\"81\""), lauf.aus.find("\"field\":\"83\"")) << lauf.aus;

  // Both formats, because --color always acts on standard error even when standard output holds
  // JSON.
  for (const char* format : {"text", "json"}) {
    lauf = tavo({"validate", "--color", "always", "--format", format, "typische_fehler.xml"});
    EXPECT_TRUE(enthaelt(lauf.fehler,
                         "tavo: \x1b[1mtypische_fehler.xml:48:\x1b[0m case 8: \x1b[1;31mthe field "
                         "\"83\" (index 0, nr1 1, nr2 1) appears twice\x1b[0m\n"))
        << lauf.fehler;
  }
  // Not on a terminal, auto means no colour.
  lauf = tavo({"validate", "typische_fehler.xml"});
  // tavo() sends both streams to files, so neither is a terminal. One escape byte anywhere in them
  // would fail this.
  EXPECT_FALSE(enthaelt(lauf.aus + lauf.fehler, "\x1b")) << lauf.fehler;
}

// --statistics: the table after the summary, alone with -q, and in JSON a
// line of its own after the case lines; combinations that cannot apply are
// usage errors.
TEST(TavoValidateTest, StatisticsInTextQuietAndJson) {
  // The first rows only; the tests compare this as the beginning of the output or search around
  // it.
  const char kTabelle[] =
      "Findings by message key:\n"
      "      2  Kennzahl_Pflicht_fehlt\n"
      "      2  Kennzahl_UStVA_Ungueltiger_Zeitraum\n"
      "      1  AnmStZeitraum_UStVA_falsch\n";
  Lauf lauf = tavo({"validate", "--statistics", "-q", "typische_fehler.xml"});
  EXPECT_EQ(2, lauf.status);
  EXPECT_EQ(0u, lauf.aus.find(kTabelle)) << lauf.aus;
  // The heading and eight keys: two keys found twice and six found once make the ten findings.
  EXPECT_EQ(9u, zeilen(lauf.aus).size()) << lauf.aus;  // the table and nothing else
  EXPECT_TRUE(enthaelt(lauf.fehler, "appears twice")) << lauf.fehler;

  // Two files give ten lines: eight for the cases of the first file, the refused ones included,
  // one for the second file and one for the summary.
  lauf = tavo({"validate", "--format", "json", "--statistics", "typische_fehler.xml",
               "ustva_monat_2011.xml"});
  std::vector<std::string> z = zeilen(lauf.aus);
  ASSERT_EQ(10u, z.size()) << lauf.aus;
  EXPECT_EQ(0u, z[0].find("{\"file\":\"typische_fehler.xml\",\"case\":1,")) << z[0];
  // Cuts the summary after its first key. The text searched for is nine characters long, so adding
  // 10 also takes in the comma behind it. The seven cases are six with findings and one passed;
  // the two input errors are counted apart.
  EXPECT_EQ(
      "{\"summary\":{\"files\":2,\"files_not_read\":0,\"cases\":7,\"passed\":1,"
      "\"with_findings\":6,\"findings\":10,\"input_errors\":2,\"cases_not_read\":0,"
      "\"by_key\":[{\"key\":\"Kennzahl_Pflicht_fehlt\",\"count\":2},",
      z.back().substr(0, z.back().find("count\":2}") + 10));
  // With -q the case lines go and the summary object stays as the only line.
  lauf = tavo({"validate", "--format", "json", "--statistics", "-q", "typische_fehler.xml"});
  ASSERT_EQ(1u, zeilen(lauf.aus).size()) << lauf.aus;
  EXPECT_EQ(0u, lauf.aus.find("{\"summary\":{\"files\":1,")) << lauf.aus;

  // A file that cannot be opened is no file read.
  lauf = tavo({"validate", "fehlt.xml", "ustva_monat_2011.xml"});
  // The missing file is no part of "1 file" but still counts as an input error, though it has no
  // case.
  EXPECT_EQ(
      "1 case validated in 1 file (1 file could not be read): 1 passed, 0 with findings, 1 input "
      "error\n",
      lauf.aus);

  // -q with --statistics leaves the table alone, so options that ask for more lines contradict it;
  // -q with --show-passed but without --statistics is accepted. The files named here need not
  // exist, as the arguments are refused first.
  const struct {
    std::vector<std::string> argumente;
    const char* meldung;
  } kNutzung[] = {
      {{"validate", "--statistics", "-q", "--show-passed", "a.xml"}, "--show-passed cannot apply"},
      {{"validate", "-q", "--show-fields", "--statistics", "a.xml"}, "--show-fields cannot apply"},
      {{"validate", "--stdin-filename", "b.xml", "a.xml"}, "but no FILE is -"},
  };
  for (const auto& f : kNutzung) {
    lauf = tavo(f.argumente);
    EXPECT_EQ(2, lauf.status);
    EXPECT_EQ("", lauf.aus);
    EXPECT_TRUE(enthaelt(lauf.fehler, f.meldung)) << lauf.fehler;
  }
}

// Puts one broken value into a file of ten cases and expects ten lines: an error for that case and
// an ordinary result, with the right line number, for the nine others.
TEST(TavoValidateTest, ABrokenCaseCostsOnlyItself) {
  const struct {
    const char* name;
    const char* wert;  // in place of case k's value of field 35
    // Searched for in a JSON line, so quotes inside the message must be written as JSON escapes
    // them, with a backslash.
    const char* meldung;
  } kKaputt[] = {
      {"broken bytes", "M\xFCller", "the byte 0xFC on line"},
      {"bare ampersand", "A & B", "a bare \\\"&\\\" on line"},
      {"unclosed tag", "1<Feld name=\"x\">2", "is not closed before the end tag"},
      {"stray end tag", "1</Feld></Feld><Feld name=\"y\">2", "closes no open element"},
  };
  // The values fit into an existing <Feld>...</Feld>. "broken bytes" puts a lone 0xFC into a file
  // declared as UTF-8. "stray end tag" opens a new Feld after the surplus end tag, so that the
  // closing tag of the frame has a partner again and exactly one tag is wrong.
  for (const auto& k : kKaputt) {
    // The first, a middle and the last case: finding the way back to the next case must work with
    // nothing before the broken one and with nothing after it.
    for (const int kaputt : {1, 5, 10}) {
      SCOPED_TRACE(std::string(k.name) + " in case " + std::to_string(kaputt));
      std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Steuerfaelle>\n";
      for (int i = 1; i <= 10; ++i) {
        text +=
            "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" "
            "version=\"201101\">\n<Feld name=\"09\">12345</Feld>\n<Feld name=\"35\">" +
            (i == kaputt ? std::string(k.wert) : std::to_string(i)) +
            "</Feld>\n<Feld name=\"36\">0.00</Feld>\n<Feld name=\"83\">0.00</Feld>\n"
            "</Steuerfall>\n";
      }
      const std::string datei = schreibe("zehn.xml", text + "</Steuerfaelle>\n");
      const Lauf lauf = tavo({"validate", "--format", "json", datei});
      EXPECT_EQ(2, lauf.status) << lauf.fehler;
      const std::vector<std::string> z = zeilen(lauf.aus);
      ASSERT_EQ(10u, z.size()) << lauf.aus;
      for (int i = 1; i <= 10; ++i) {
        const std::string& zeile = z[static_cast<std::size_t>(i - 1)];
        // The broken case keeps its place and number, so line i of the output is always case i.
        const std::string kopf = "{\"file\":\"" + datei + "\",\"case\":" + std::to_string(i) + ",";
        EXPECT_EQ(0u, zeile.find(kopf)) << zeile;
        if (i == kaputt) {
          EXPECT_TRUE(enthaelt(zeile, "\"error\":\"line ")) << zeile;
          EXPECT_TRUE(enthaelt(zeile, k.meldung)) << zeile;
        } else {
          EXPECT_TRUE(enthaelt(zeile, "\"line\":" + std::to_string(3 + 6 * (i - 1)) + ","))
              << zeile;
          EXPECT_TRUE(enthaelt(zeile, "\"result\":")) << zeile;
        }
      }
      // JSON on standard output does not replace the message on standard error; the error is given
      // in both.
      EXPECT_TRUE(enthaelt(lauf.fehler, "case " + std::to_string(kaputt) + ": ")) << lauf.fehler;
    }
  }
}

TEST(TavoValidateTest, InputErrorsInTheLanguageOfTheLocaleOrOfLang) {
  // Two cases with one input error each, a missing attribute and a bad value, so that each run has
  // two messages whose language can be compared.
  const std::string datei = schreibe(
      "sprache.xml",
      "<Steuerfaelle>\n<Steuerfall unterfallart=\"58\" finanzamt=\"2801\"/>\n"
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"abc\"/>\n</Steuerfaelle>\n");
  // Entry i here and entry i of kEnglisch are the same message; the loop below expects one and
  // rules out the other.
  const char* const kDeutsch[] = {"das Attribut zeitraum fehlt",
                                  "finanzamt \"abc\" besteht nicht aus einer bis dreizehn Ziffern"};
  const char* const kEnglisch[] = {"the attribute zeitraum is missing",
                                   "finanzamt \"abc\" is not one to thirteen digits"};
  // The rows follow the POSIX order: LC_ALL before LC_MESSAGES before LANG, with an empty variable
  // counting as unset. --lang stands above all three.
  const struct {
    const char* name;
    std::vector<std::string> lang;  // before the command
    Locale locale;
    bool deutsch;
  } kFaelle[] = {
      {"no locale", {}, {nullptr, nullptr, nullptr}, false},
      {"LANG German", {}, {nullptr, nullptr, "de_DE.UTF-8"}, true},
      {"LC_MESSAGES before LANG", {}, {nullptr, "de_AT", "en_US.UTF-8"}, true},
      {"LC_ALL before both", {}, {"C", "de_DE", "de_DE"}, false},
      {"empty LC_ALL is unset", {}, {"", nullptr, "de_DE"}, true},
      {"--lang de", {"--lang", "de"}, {nullptr, nullptr, nullptr}, true},
      {"--lang en over LANG", {"--lang=en"}, {nullptr, nullptr, "de_DE.UTF-8"}, false},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> argumente = f.lang;
    // --lang belongs to the program and not to the command, so it has to come before "validate".
    argumente.insert(argumente.end(), {"validate", datei});
    const Lauf lauf = tavo(argumente, true, nullptr, nullptr, 0, f.locale);
    EXPECT_EQ(2, lauf.status) << lauf.fehler;
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(enthaelt(lauf.fehler, f.deutsch ? kDeutsch[i] : kEnglisch[i])) << lauf.fehler;
      // Looking for the other language too catches output that mixes both.
      EXPECT_FALSE(enthaelt(lauf.fehler, f.deutsch ? kEnglisch[i] : kDeutsch[i])) << lauf.fehler;
    }
  }
  // JSON lines are for programs: English with their codes, whatever the locale.
  const Lauf json = tavo({"--lang", "de", "validate", "--format", "json", datei});
  // Taken from standard output, where the JSON lines are; --lang de was given and the text is
  // English all the same.
  EXPECT_TRUE(enthaelt(json.aus, "\"code\":\"attribute\"")) << json.aus;
  EXPECT_TRUE(enthaelt(json.aus, "line 3: finanzamt \\\"abc\\\" is not one")) << json.aus;
  // The pre-scan's limits speak the same language: a NUL byte between cases,
  // a comment holding "--".
  const std::string grenzen =
      schreibe("grenzen.xml", std::string("<Steuerfaelle>\n") + kGuterFall +
                                  std::string("\n\0\n", 3) + "</Steuerfaelle>\n");
  const std::string kommentar =
      schreibe("kommentar.xml",
               std::string("<Steuerfaelle>\n<!-- a -- b -->\n") + kGuterFall + "</Steuerfaelle>\n");
  const struct {
    std::string datei;
    const char* deutsch;
    const char* englisch;
  } kGrenzen[] = {
      {grenzen, "das Byte 0x00 in Zeile", "the byte 0x00 on line"},
      {kommentar, "der Kommentar ab Zeile 2 enth\xC3\xA4lt \"--\"",
       "the comment that begins on line 2 holds \"--\""},
  };
  for (const auto& g : kGrenzen) {
    SCOPED_TRACE(g.englisch);
    const Lauf de = tavo({"--lang", "de", "validate", g.datei});
    EXPECT_TRUE(enthaelt(de.fehler, g.deutsch)) << de.fehler;
    const Lauf en = tavo({"validate", g.datei});
    EXPECT_TRUE(enthaelt(en.fehler, g.englisch)) << en.fehler;
  }
  // A language that is not offered is an error, not a silent return to English.
  const Lauf falsch = tavo({"--lang", "fr", "validate", datei});
  EXPECT_EQ(2, falsch.status);
  EXPECT_TRUE(enthaelt(falsch.fehler, "option --lang takes de or en, not 'fr'")) << falsch.fehler;
}

// Runs each faulty file together with a good one. Whatever is wrong with the first, the second
// must still be validated, the error must appear once in the JSON lines and also on standard
// error, and the status is 2.
TEST(TavoValidateTest, EveryInputErrorGivesStatusTwoAndTheRestIsReported) {
  const std::string gut =
      schreibe("gut.xml", std::string("<Steuerfaelle>") + kGuterFall + "</Steuerfaelle>");
  const std::string kopf = std::string("<Steuerfaelle>\n") + kGuterFall;
  // Most rows put a good case before the faulty one and another after it, hence 2 in `gute`.
  // "kaputt.xml" breaks off in its second case, so one is left. "doppelt.xml" shows that an index
  // of -1 names the same field as no index at all.
  const struct {
    std::string name;
    std::string inhalt;  // empty: the file does not exist
    int fall;            // the case the error belongs to; 0: none
    int gute;            // cases of the file still reported
    // Searched for both on standard error and in the JSON line. That works because none of these
    // texts holds a double quote, which JSON would escape.
    const char* meldung;
    const char* code;
  } kFaelle[] = {
      {"fehlt.xml", "", 0, 0, "cannot open the file", "io"},
      {"kaputt.xml", kopf + "<Steuerfall unterfallart=\"58\"", 2, 1,
       "the file ends inside the markup that begins on line 3", "xml-syntax"},
      {"wurzel.xml", "<Faelle/>", 0, 0, "root element", "structure"},
      {"attribut_fehlt.xml",
       kopf + "<Steuerfall zeitraum=\"201103\" finanzamt=\"2801\"/>\n" + kGuterFall +
           "</Steuerfaelle>",
       2, 2, "unterfallart is missing", "attribute"},
      {"tippfehler.xml",
       kopf + "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzmat=\"2801\"/>\n" +
           kGuterFall + "</Steuerfaelle>",
       2, 2, "(did you mean", "attribute"},
      {"attribut_falsch.xml",
       kopf + "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\" 2801\"/>\n" +
           kGuterFall + "</Steuerfaelle>",
       2, 2, "blanks", "attribute"},
      {"element.xml",
       kopf +
           "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\"><Wert/>"
           "</Steuerfall>\n" +
           kGuterFall + "</Steuerfaelle>",
       2, 2, "unknown element", "structure"},
      {"doppelt.xml",
       kopf +
           "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">"
           "<Feld name=\"83\">1.00</Feld><Feld name=\"83\" index=\"-1\">2.00</Feld>"
           "</Steuerfall>\n" +
           kGuterFall + "</Steuerfaelle>",
       2, 2, "appears twice", "duplicate-field"},
      {"ohne_service.xml",
       kopf + "<Steuerfall unterfallart=\"58\" zeitraum=\"202703\" finanzamt=\"2801\"/>\n" +
           kGuterFall + "</Steuerfaelle>",
       2, 2,
       "Unterfallart 58 and year 2027 are not supported for validation; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2013 (the plug-in's rules); Unterfallarten 57 "
       "and 58, years 2014 to 2026 (the host's own rules)",
       "unsupported-kind-year"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    const std::string pfad = f.inhalt.empty() ? temp(f.name) : schreibe(f.name, f.inhalt);
    // The process id may have been used before, so a file of this name could be left from an
    // earlier run.
    if (f.inhalt.empty()) std::remove(pfad.c_str());
    const Lauf lauf = tavo({"validate", "--format", "json", pfad, gut});
    EXPECT_EQ(2, lauf.status);
    EXPECT_TRUE(enthaelt(lauf.fehler, "tavo: " + pfad)) << lauf.fehler;
    EXPECT_TRUE(enthaelt(lauf.fehler, f.meldung)) << lauf.fehler;
    // The table has only the start of the suggestion, since the full text has quotes that JSON
    // writes differently. The whole of it is checked here, on standard error.
    if (f.name == "tippfehler.xml") {
      EXPECT_TRUE(
          enthaelt(lauf.fehler, "unknown attribute \"finanzmat\" (did you mean \"finanzamt\"?)"))
          << lauf.fehler;
    }
    const std::vector<std::string> z = zeilen(lauf.aus);
    // The good cases of the faulty file, one line for its error and one for the good file:
    // "attribut_fehlt.xml" gives 2 + 2 = 4, "fehlt.xml" gives 0 + 2 = 2.
    ASSERT_EQ(static_cast<std::size_t>(f.gute + 2), z.size()) << lauf.aus;
    int fehlerZeilen = 0;
    for (const std::string& zeile : z) {
      if (!enthaelt(zeile, "\"error\":")) continue;
      ++fehlerZeilen;
      // An error of the file as a whole has no "case" member; "line" then follows "file" directly.
      const std::string fall = f.fall > 0 ? ",\"case\":" + std::to_string(f.fall) : "";
      EXPECT_EQ(0u, zeile.find("{\"file\":\"" + pfad + "\"" + fall + ",\"line\":")) << zeile;
      EXPECT_TRUE(enthaelt(zeile, std::string(",\"code\":\"") + f.code + "\",\"error\":\""))
          << zeile;
      EXPECT_TRUE(enthaelt(zeile, f.meldung)) << zeile;
    }
    EXPECT_EQ(1, fehlerZeilen);
    EXPECT_EQ("{\"file\":\"" + gut +
                  "\",\"case\":1,\"line\":1,\"unterfallart\":58,\"zeitraum\":\"201103\","
                  "\"finanzamt\":2801,\"version\":\"201101\",\"result\":0,\"findings\":[]}",
              z.back());
  }
}

// The field refers to an external entity that names another file. Had it been loaded, its text
// would be the value of field 09 and --show-fields would print it.
TEST(TavoValidateTest, ADoctypeIsRefusedAndNothingIsLoaded) {
  const std::string geheim = schreibe("geheim.txt", "STRENG-GEHEIMER-INHALT");
  const std::string datei = schreibe(
      "xxe.xml",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Steuerfall [\n  <!ENTITY xxe SYSTEM \"file://" + geheim +
          "\">\n]>\n<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" "
          "finanzamt=\"2801\"><Feld name=\"09\">&xxe;</Feld></Steuerfall>\n");
  for (const char* format : {"json", "text"}) {
    const Lauf lauf = tavo({"validate", "--format", format, "--show-fields", datei});
    EXPECT_EQ(2, lauf.status);
    // The search is case-sensitive, so the capitals match the content of the other file but not
    // its name, geheim.txt.
    EXPECT_FALSE(enthaelt(lauf.aus + lauf.fehler, "GEHEIM"));
    EXPECT_TRUE(enthaelt(lauf.fehler, datei + ":2: a document type")) << lauf.fehler;
    if (std::string(format) == "json") {
      // The whole output is one line about the file, without a case number. It says how many cases
      // were not read, so the reader of the JSON learns that something is missing.
      EXPECT_EQ(
          "{\"file\":\"" + datei +
              "\",\"line\":2,\"code\":\"doctype\",\"error\":\"line 2: a document type or markup "
              "declaration (\\\"<!\\\") before the root element is not allowed; the file is "
              "not read; 1 case after line 2 was not read\"}\n",
          lauf.aus);
    }
  }
}

TEST(TavoValidateTest, FoldersStandardInputAndMissingPaths) {
  const std::string ordner = temp("ordner");
  // The order counts: mkdir makes one level at a time, so the empty name creates the folder itself
  // first, and /a must come before /a/leer.
  for (const char* d : {"", "/b", "/a", "/a/leer"}) mkdir((ordner + d).c_str(), 0700);
  const std::string gut = std::string("<Steuerfaelle>") + kGuterFall + "</Steuerfaelle>";
  // Written in another order than the expected one, so that the sorted output cannot come from the
  // order of creation. notiz.txt holds a valid case as well and must be passed over for its ending
  // alone.
  for (const char* d : {"/b/z.xml", "/a/y.xml", "/x.xml", "/a/notiz.txt"}) {
    std::ofstream(ordner + d, std::ios::binary) << gut;
  }
  const std::string leer = temp("leerer_ordner");
  mkdir(leer.c_str(), 0700);
  const std::string fehlt = temp("fehlt.xml");
  const std::string eingabe = schreibe("eingabe.xml", gut);

  // A folder: every *.xml below it in byte order of the path; the rest goes
  // on past a missing path and a folder without case files.
  Lauf lauf = tavo({"validate", "--show-passed", "-q", ordner, fehlt, leer});
  EXPECT_EQ(2, lauf.status);
  EXPECT_EQ(ordner + "/a/y.xml:1: case 1: passed\n" + ordner + "/b/z.xml:1: case 1: passed\n" +
                ordner + "/x.xml:1: case 1: passed\n",
            lauf.aus);
  // Nothing is said about /a/leer: an empty folder is an error only when no case file is found
  // below a folder that was named as an argument. The system's text is English because tavo()
  // clears the locale.
  EXPECT_EQ("tavo: " + fehlt + ": cannot open the file: No such file or directory\n" +
                "tavo: " + leer + ": the folder holds no *.xml file\n",
            lauf.fehler);
  lauf = tavo({"validate", "--format", "json", leer});
  EXPECT_EQ("{\"file\":\"" + leer +
                "\",\"line\":0,\"code\":\"io\",\"error\":\"the folder holds no *.xml file\"}\n",
            lauf.aus);

  // - is standard input, named - or as --stdin-filename says.
  lauf = tavo({"validate", "--show-passed", "-"}, true, nullptr, eingabe.c_str());
  EXPECT_EQ(0, lauf.status) << lauf.fehler;
  EXPECT_EQ("-:1: case 1: passed\n1 case validated in 1 file: 1 passed, 0 with findings\n",
            lauf.aus);
  // The given name takes the place of "-" in the output; the input is still read from standard
  // input.
  lauf = tavo({"validate", "--format", "json", "--stdin-filename", "stapel.xml", "-"}, true,
              nullptr, eingabe.c_str());
  EXPECT_EQ(0u, lauf.aus.find("{\"file\":\"stapel.xml\",\"case\":1,")) << lauf.aus;
}

// Covers -o and what is done with a file name that holds an escape sequence or a byte that is not
// UTF-8.
TEST(TavoValidateTest, OutputFileAndNamesThatWouldMoveTheTerminal) {
  const std::string gut = std::string("<Steuerfaelle>") + kGuterFall + "</Steuerfaelle>";
  const std::string eingabe = schreibe("ziel_eingabe.xml", gut);
  const std::string ziel = temp("ergebnis.jsonl");
  Lauf lauf = tavo({"validate", "--format", "json", "-o", ziel, eingabe});
  EXPECT_EQ(0, lauf.status) << lauf.fehler;
  // With -o nothing is left on standard output, not even a summary.
  EXPECT_EQ("", lauf.aus);
  EXPECT_EQ(0u, liesDatei(ziel).find("{\"file\":\"" + eingabe + "\",\"case\":1,"));
  // Writing over an input would destroy it: refused, the input kept.
  lauf = tavo({"validate", eingabe, "--output", eingabe});
  EXPECT_EQ(2, lauf.status);
  EXPECT_TRUE(enthaelt(lauf.fehler, "is one of the inputs")) << lauf.fehler;
  // Comparing the content shows that the refusal came before the file was opened for writing,
  // which would have emptied it.
  EXPECT_EQ(gut, liesDatei(eingabe));

  // Control characters of a name are escaped on the terminal; JSON keeps a
  // name that is not UTF-8 in file_bytes.
  const std::string boese = schreibe("e\x1b[31mx\xFF.xml", gut);
  // The name as it must be shown: the single byte 0x1B becomes the four characters \x1B, and 0xFF
  // likewise. The "[31m" after it is ordinary text and stays.
  const std::string sichtbar = temp("e\\x1B[31mx\\xFF.xml");
  lauf = tavo({"validate", "--show-passed", boese, boese + ".fehlt"});
  EXPECT_EQ(sichtbar + ":1: case 1: passed\n", zeilen(lauf.aus)[0] + "\n");
  EXPECT_EQ(0u, lauf.fehler.find("tavo: " + sichtbar + ".fehlt: cannot open")) << lauf.fehler;
  // Neither stream may hold the raw escape byte, not even in the message about the missing file.
  EXPECT_FALSE(enthaelt(lauf.aus + lauf.fehler, "\x1b"));
  lauf = tavo({"validate", "--format", "json", boese});
  EXPECT_TRUE(enthaelt(lauf.aus, "\\u001b[31mx\xEF\xBF\xBD.xml\",\"file_bytes\":\"")) << lauf.aus;
}

// Interrupts a long run once 4000 bytes of output have arrived, then checks that whatever was
// written is complete and that the count in the message agrees with it.
TEST(TavoValidateTest, CtrlCStopsAfterTheLinesInFlight) {
  std::string viele = "<Steuerfaelle>\n";
  // So many cases that the run is still going when the threshold is seen; a short file could be
  // finished before the signal.
  for (int i = 0; i < 200000; ++i) viele += kGuterFall;
  viele += "</Steuerfaelle>\n";
  const std::string datei = schreibe("viele.xml", viele);
  for (const char* format : {"json", "text"}) {
    SCOPED_TRACE(format);
    // --show-passed is needed for the text format: these cases all pass, and without it no case
    // lines would be written and the threshold would not be reached.
    const Lauf lauf = tavo({"validate", "--jobs", "4", "--show-passed", "--format", format, datei},
                           true, nullptr, nullptr, 4000);
    // 128 + 2, the usual status for an end by SIGINT, here returned by the program itself.
    EXPECT_EQ(130, lauf.status) << lauf.fehler;
    ASSERT_EQ(0u, lauf.fehler.find("tavo: interrupted after ")) << lauf.fehler;
    const std::vector<std::string> z = zeilen(lauf.aus);
    ASSERT_GT(z.size(), 10u);
    // Fewer lines than cases proves that the run really was cut short.
    EXPECT_LT(z.size(), 200000u);
    EXPECT_EQ('\n', lauf.aus.back());  // no line cut
    // Leaves out the last line, which in the text format is the summary and not a case.
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
      ASSERT_TRUE(enthaelt(z[i], std::string(format) == "json" ? "\"findings\":[]}" : ": passed"))
          << z[i];
    }
    if (std::string(format) == "text") {
      EXPECT_TRUE(enthaelt(z.back(), "cases validated in 1 file")) << z.back();
      // The text output is the case lines and one summary, so 51 lines must go with "50 cases" in
      // the message.
      EXPECT_TRUE(enthaelt(lauf.fehler, std::to_string(z.size() - 1) + " cases\n")) << lauf.fehler;
    }
  }
}

// Compares a run with one job to a run with eight, byte for byte on both streams. The cases are
// computed from their index, without random numbers, so a difference can be repeated.
TEST(TavoValidateTest, ParallelRunsWriteWhatASerialRunWrites) {
  // A few thousand cases of every outcome: passed, findings, rejected,
  // without service.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Steuerfaelle>\n";
  for (int i = 0; i < 4000; ++i) {
    // Months run through 1 to 12. Every 97th case, from i = 0, gets the malformed period "2011x1";
    // of the others, every 89th is in 2015. For i = 89 the month is 1 + 89 % 12 = 6 and the period
    // "201506".
    const int monat = 1 + i % 12;
    const std::string zeitraum = i % 97 == 0 ? "2011x1"
                                             : (i % 89 == 0 ? "2015" : "2011") +
                                                   std::string(monat < 10 ? "0" : "") +
                                                   std::to_string(monat);
    // The divisors 3, 5, 7 and 11 spread the variations so that they meet in many combinations.
    // For i = 22, field 35 is 22, field 36 is 22.00 and field 83 is left out; for i = 7, field 35
    // is -7.
    text += "<Steuerfall unterfallart=\"" + std::string(i % 5 == 0 ? "57" : "58") +
            "\" zeitraum=\"" + zeitraum + "\" finanzamt=\"2801\" version=\"2011" +
            (monat > 6 && i % 3 == 0 ? "02" : "01") + "\">\n" +
            "  <Feld name=\"09\">12345</Feld>\n" + "  <Feld name=\"35\">" +
            std::to_string((i % 7 == 0 ? -1 : 1) * i) + "</Feld>\n" + "  <Feld name=\"36\">" +
            std::to_string(i) + ".00</Feld>\n" +
            (i % 11 == 0 ? "" : "  <Feld name=\"83\">" + std::to_string(i % 500) + ".00</Feld>\n") +
            "</Steuerfall>\n";
  }
  text += "</Steuerfaelle>\n";
  const std::string datei = schreibe("viele.xml", text);
  for (const char* format : {"json", "text"}) {
    SCOPED_TRACE(format);
    const Lauf eins = tavo({"validate", "--format", format, "--jobs", "1", datei});
    const Lauf acht = tavo({"validate", "--format", format, "--jobs", "8", datei});
    // The malformed periods are input errors, so 2 is the right status for this file and not a
    // failure.
    EXPECT_EQ(2, eins.status);
    EXPECT_EQ(eins.status, acht.status);
    EXPECT_EQ(eins.aus, acht.aus);
    EXPECT_EQ(eins.fehler, acht.fehler);
    if (std::string(format) == "json") {
      const std::vector<std::string> z = zeilen(eins.aus);
      // Refused cases have a line as well, so the number of lines equals the number of cases.
      ASSERT_EQ(4000u, z.size());
      for (std::size_t i = 0; i < z.size(); ++i) {
        // Equal outputs alone would not prove the order; this ties line i to case i + 1.
        ASSERT_TRUE(enthaelt(z[i], "\"case\":" + std::to_string(i + 1) + ",")) << z[i];
      }
    }
  }
}

// 2014 to 2026: the host's own rules, with their source on every case, the
// inferred rows said, and Kz 83 computed without --arithmetic.
TEST(TavoValidateTest, LaterYearsAreCheckedByTheHostsOwnRules) {
  const std::string datei = schreibe(
      "spaeter.xml",
      "<Steuerfaelle>\n"
      "<Steuerfall unterfallart=\"58\" zeitraum=\"202603\" finanzamt=\"2801\" version=\"2026\">"
      "<Feld name=\"09\">12345</Feld><Feld name=\"81\">1000</Feld><Feld name=\"500\">1</Feld>"
      "<Feld name=\"83\">190.00</Feld></Steuerfall>\n"
      "<Steuerfall unterfallart=\"58\" zeitraum=\"202007\" finanzamt=\"2801\">"
      "<Feld name=\"35\">1000</Feld><Feld name=\"36\">160.00</Feld>"
      "<Feld name=\"87\">5</Feld><Feld name=\"83\">160.00</Feld></Steuerfall>\n"
      "<Steuerfall unterfallart=\"57\" zeitraum=\"202600\" finanzamt=\"2801\" svz=\"true\">"
      "<Feld name=\"09\">12345</Feld></Steuerfall>\n"
      "</Steuerfaelle>\n");
  Lauf lauf = tavo({"validate", "--show-passed", datei});
  EXPECT_EQ(1, lauf.status) << lauf.fehler;
  // The remark on inferred rows appears for cases 2 and 3 only. That agrees with the "abgeleitet"
  // lists of the info command, which name 2020 for kind 58 and 2026 for kind 57, but not 2026 for
  // kind 58.
  EXPECT_EQ(
      datei + ":2: case 1: passed (host rules)\n" + datei +
          ":3: case 2, Kz 87 = \"5\": Regel_Kennzahl_unbekannt (host): Kz 87 gibt es im "
          "Vordruck 2020 nicht; es gibt sie 2023 bis 2026.\n" +
          datei +
          ":3: case 2: inferred: some rows of this year's form are carried over from a "
          "neighbouring year, not sourced (docs/years.md)\n" +
          datei +
          ":4: case 3, Kz 38 \"Sondervorauszahlung: 1/11 der Summe der Vorauszahlungen des "
          "Vorjahres (zzgl. Sondervorauszahlung des Vorjahres)\": Regel_Pflicht_fehlt (host): "
          "Kz 38 fehlt; sie ist im Vordruck "
          "2026 Pflicht.\n" +
          datei +
          ":4: case 3: inferred: some rows of this year's form are carried over from a "
          "neighbouring year, not sourced (docs/years.md)\n" +
          "3 cases validated in 1 file: 1 passed, 2 with findings (2 findings)\n",
      lauf.aus);
  lauf = tavo({"validate", "--format", "json", datei});
  const std::vector<std::string> z = zeilen(lauf.aus);
  ASSERT_EQ(3u, z.size());
  // Amounts are in cents: 190.00 is written as 19000, and a difference of 0 means that the entered
  // and the computed tax agree.
  EXPECT_TRUE(enthaelt(z[0],
                       "\"result\":0,\"rules\":\"host\",\"findings\":[],\"arithmetic\":"
                       "{\"computed\":19000,\"entered\":19000,\"difference\":0,"))
      << z[0];
  EXPECT_TRUE(enthaelt(z[1],
                       "\"result\":1,\"rules\":\"host\",\"inferred\":true,\"findings\":"
                       "[{\"key\":\"Regel_Kennzahl_unbekannt\",\"source\":\"host\",\"field\":"
                       "\"87\""))
      << z[1];
  // The case of kind 57 has no computed result; the member is there with null instead of being
  // left out.
  EXPECT_TRUE(enthaelt(z[2], "\"arithmetic\":null}")) << z[2];
  // field and forms answer from the year table for these years.
  lauf = tavo({"field", "58", "2023", "87", "--format", "json"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(0u, lauf.aus.find("{\"found\":true,\"feldName\":\"87\",\"kennzahl\":\"87\",\"source\":"
                              "\"host\",\"rows\":[{\"from\":\"202301\",\"to\":\"202412\",\"line\":"
                              "14,\"lineInferred\":false,"))
      << lauf.aus;
  lauf = tavo({"field", "58", "2022", "87"});
  // The form of 2022 does not have the field yet, so the answer is "not found", status 1, and not
  // a usage error.
  EXPECT_EQ(1, lauf.status);
  lauf = tavo({"forms", "58", "2020"});
  EXPECT_EQ(
      "USt1A: unterfallart 58, zeitraum 2020, 46 Kennzahlen, from the host's year table "
      "(some rows inferred)\n",
      lauf.aus);
  // The plug-in's years name their source only beside the host's arithmetic.
  lauf = tavo({"validate", "--format", "json", "ustva_monat_2011.xml"});
  EXPECT_FALSE(enthaelt(lauf.aus, "\"rules\""));
  lauf = tavo({"validate", "--format", "json", "--arithmetic", "ustva_monat_2011.xml"});
  EXPECT_TRUE(enthaelt(lauf.aus, "\"result\":0,\"rules\":\"plugin\",\"findings\""));
}

// Every row must end before any work is done: nothing on standard output, the reason on standard
// error. The files named need not exist.
TEST(TavoCommandLineTest, UsageErrorsGiveStatusTwoAndAUsageMessage) {
  const struct {
    std::vector<std::string> argumente;
    const char* meldung;
  } kFaelle[] = {
      {{}, "no command given"},
      {{"validate"}, "validate needs more arguments"},
      {{"validate", "--formt", "json", "x.xml"}, "unknown option '--formt'"},
      {{"validate", "--format", "xml", "x.xml"}, "--format is text or json"},
      {{"validate", "--jobs", "0", "x.xml"}, "--jobs needs a number"},
      {{"info", "--format"}, "--format needs a value"},
      {{"template", "58", "2011", "--period", "201203"}, "--period must be six digits"},
      {{"field", "58", "11", "35"}, "YEAR must be four digits"},
      {{"frobnicate"}, "unknown command"},
      {{"validat", "x.xml"}, "unknown command 'validat' (did you mean 'validate'?)"},
      {{"validate", "--fromat", "json", "x.xml"}, "(did you mean '--format'?)"},
      {{"help", "fild"}, "unknown command 'fild' (did you mean 'field'?)"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.meldung);
    const Lauf lauf = tavo(f.argumente);
    EXPECT_EQ(2, lauf.status);
    EXPECT_EQ("", lauf.aus);
    EXPECT_TRUE(enthaelt(lauf.fehler, f.meldung)) << lauf.fehler;
  }
  for (const auto& argumente : {std::vector<std::string>{"validate", "--help"},
                                std::vector<std::string>{"help", "validate"}}) {
    // Run without --plugin, and both ways of asking must lead to the same usage text.
    const Lauf hilfe = tavo(argumente, false);
    EXPECT_EQ(0, hilfe.status);
    EXPECT_EQ(0u, hilfe.aus.find("Usage: tavo [--plugin PATH] validate")) << hilfe.aus;
  }
  const Lauf version = tavo({"--version"});
  EXPECT_EQ(0, version.status) << version.fehler;
  EXPECT_EQ(0u, version.aus.find("tavo ")) << version.aus;
  // The versions come from the plug-in, so these lines also show that it was loaded.
  EXPECT_TRUE(enthaelt(version.aus, "  produktVersion:   27, 6, 4, 0\n")) << version.aus;
  EXPECT_TRUE(enthaelt(version.aus, "  fileVersion:      2018, 4, 15, 0\n")) << version.aus;
  // `mitPlugin` is false so that the option is not given twice, with two different paths.
  const Lauf ohnePlugin = tavo({"--plugin", temp("kein_plugin.so"), "info"}, false);
  EXPECT_EQ(2, ohnePlugin.status);
  EXPECT_TRUE(enthaelt(ohnePlugin.fehler, "cannot load plug-in")) << ohnePlugin.fehler;
  // A plug-in named by TAVO_PLUGIN is not replaced by the one of the build
  // tree when it is missing.
  const std::string fehlt = temp("fehlendes_plugin.so");
  const Lauf umgebung = tavo({"info"}, false, fehlt.c_str());
  EXPECT_EQ(2, umgebung.status);
  EXPECT_TRUE(enthaelt(umgebung.fehler, fehlt)) << umgebung.fehler;
  // The same way with a plug-in that exists, so that the failure before it is known to come from
  // the missing file and not from the variable.
  EXPECT_EQ(0, tavo({"info"}, false, pluginPfad().c_str()).status);
}

TEST(TavoCommandsTest, AnUnsupportedKindOrYearIsOneMessageWithStatusTwo) {
  // The common end of the expected messages, newline included, because standard error is compared
  // as a whole.
  const std::string kValidierung = "supported are Unterfallarten 57 and 58, years 2008 to 2013\n";
  const struct {
    std::vector<std::string> argumente;
    std::string fehler;
  } kFaelle[] = {
      {{"field", "58", "2027", "35"},
       "tavo: Unterfallart 58 and year 2027 are not supported for field information; " +
           kValidierung},
      {{"field", "59", "2011", "35"},
       "tavo: Unterfallart 59 and year 2011 are not supported for field information; " +
           kValidierung},
      {{"field", "0", "2011", "35", "--format", "json"},
       "tavo: Unterfallart 0 and year 2011 are not supported for field information; " +
           kValidierung},
      {{"forms", "58", "2007"},
       "tavo: Unterfallart 58 and year 2007 are not supported for field information; " +
           kValidierung},
      {{"template", "57", "2007"},
       "tavo: Unterfallart 57 and year 2007 are not supported for print templates; supported "
       "are Unterfallarten 57 and 58, years 2008 to 2014\n"},
  };
  for (const auto& f : kFaelle) {
    const Lauf lauf = tavo(f.argumente);
    EXPECT_EQ(2, lauf.status) << f.fehler;
    EXPECT_EQ("", lauf.aus);
    EXPECT_EQ(f.fehler, lauf.fehler);
  }
  // In a file the same condition is an input error of its case: the message gains the file, line
  // and case number and names the range of both sets of rules.
  const std::string datei = schreibe(
      "jahr.xml", "<Steuerfall unterfallart=\"59\" zeitraum=\"201103\" finanzamt=\"2801\"/>");
  const Lauf lauf = tavo({"validate", datei});
  EXPECT_EQ(2, lauf.status);
  EXPECT_EQ("tavo: " + datei +
                ":1: case 1: Unterfallart 59 and year 2011 are not supported for validation; "
                "supported are Unterfallarten 57 and 58, years 2008 to 2013 (the plug-in's "
                "rules); Unterfallarten 57 and 58, years 2014 to 2026 (the host's own rules)\n",
            lauf.fehler);
}

TEST(TavoCommandsTest, InfoFieldFormsTemplateAndAttribute) {
  Lauf lauf = tavo({"info", "--format", "json"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(0u, lauf.aus.find("{\"produktVersion\":\"27, 6, 4, 0\",\"fileVersion\":\"2018, 4, "
                              "15, 0\",\"types\":[1],\"erweiterungen\":[{\"art\":\"validierung\","
                              "\"factory\":\"tavo_plugin_get_check_service\",\"flags\":{},"
                              "\"vorbedingungen\":[0],\"zeitraeume\":{\"57\":[\"2008\",\"2009\","
                              "\"2010\",\"2011\",\"2012\",\"2013\"],\"58\":["))
      << lauf.aus;
  EXPECT_TRUE(enthaelt(lauf.aus,
                       "{\"art\":\"druckvorlagen\",\"factory\":"
                       "\"tavo_plugin_get_druckvorlagen_service_58_2014\",\"flags\":{"
                       "\"0\":true},\"unterfallarten\":[{\"unterfallart\":58,"
                       "\"zeitraum\":\"2014\"}]},{\"art\":\"feldinfo\",\"factory\":"
                       "\"PLUGIN_NAMESPACE_get_feldinfo_service_instance\",\"flags\":{},"
                       "\"zeitraeume\":{\"57\":["));
  // The end of the extension list and the start of the list of rules, so that their order is fixed
  // too.
  EXPECT_TRUE(enthaelt(lauf.aus, "\"2013\"]}}],\"regeln\":[{\"quelle\":\"plugin\",\"57\":[2008,"));
  // Which rules check which years, and which years' forms have inferred rows.
  EXPECT_TRUE(enthaelt(lauf.aus, "{\"quelle\":\"host\",\"57\":[2014,") &&
              enthaelt(lauf.aus,
                       "\"abgeleitet\":{\"57\":[2019,2020,2021,2022,2023,2024,2025,"
                       "2026],\"58\":[2019,2020,2021,2022,2023,2024]}}]}\n"))
      << lauf.aus;
  // The text is written from the same members: each extension a numbered block.
  lauf = tavo({"info"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_TRUE(enthaelt(lauf.aus,
                       "  erweiterungen:        17\n"
                       "   1. art:              validierung\n"
                       "      factory:          tavo_plugin_get_check_service\n"
                       "      flags:            none\n"
                       "      vorbedingungen:   [0]\n"
                       "      zeitraeume:\n"
                       "        57:             [\"2008\", \"2009\", \"2010\", \"2011\", \"2012\", "
                       "\"2013\"]\n"))
      << lauf.aus;
  // Numbers are set to a width of two, so this block has one blank less in front than the first.
  EXPECT_TRUE(enthaelt(lauf.aus, "  17. art:              feldinfo\n")) << lauf.aus;

  lauf = tavo({"field", "58", "2008", "35", "--format", "json"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(
      "{\"found\":true,\"feldName\":\"35\",\"kennzahl\":\"35\",\"sachbereich\":\"1\","
      "\"untersachbereich\":\"\",\"sonderDruck\":\"\",\"zeilenindex\":1,\"lfdNrVordruck\":1,"
      "\"hatFuehrende0\":false,\"maxLaenge\":13,\"maxMZI\":1,\"eingefKZ\":0,\"format\":{\"klasse\":"
      "\"FeldFormatZahl\",\"typ\":\"N\",\"laenge\":13,\"vorzeichenregel\":\"NurMinusVorzeichen\","
      "\"nachkommastellen\":0,\"zusatzzahl1\":-1,\"zusatzzahl2\":-1,\"kennzeichen1\":\"Y\","
      "\"kennzeichen2\":\"N\"}}\n",
      lauf.aus);
  // JSON answers "found": false on standard output, while the text format below leaves that empty
  // and writes a message. The status is 1 in both.
  lauf = tavo({"field", "58", "2008", "NICHTDA", "--format", "json"});
  EXPECT_EQ(1, lauf.status);
  EXPECT_EQ("{\"found\":false}\n", lauf.aus);

  // The text says what the field is; a name the service does not know is a
  // message on standard error with the nearest known name.
  lauf = tavo({"field", "58", "2011", "83"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(0u, lauf.aus.find("Field 83 (Unterfallart 58, year 2011, nr1 0, nr2 0)\n"
                              "  label:            Verbleibende Umsatzsteuer-Vorauszahlung bzw. "
                              "Verbleibender \xC3\x9C"
                              "berschuss (row 67)\n"
                              "  value:            amount in euros and cents, up to 13 digits, "
                              "may be negative\n"))
      << lauf.aus;
  // A suggestion is made for a missing leading zero, for surplus zeros and for two letters
  // exchanged. The rows whose message ends right after the year expect none.
  const struct {
    const char* name;
    const char* meldung;
  } kUnbekannt[] = {
      {"9",
       "tavo: the field '9' is not known for Unterfallart 58 and year 2011 (did you mean "
       "'09'?)\n"},
      {"0083", "(did you mean '83'?)\n"},
      {"BERATER_OTR", "(did you mean 'BERATER_ORT'?)\n"},
      {"NICHTDA", "is not known for Unterfallart 58 and year 2011\n"},
      {"99", "is not known for Unterfallart 58 and year 2011\n"},  // 49 is another Kz
      // The print's computed tax "steuer81" is no field to suggest.
      {"steuer8", "is not known for Unterfallart 58 and year 2011\n"},
  };
  for (const auto& f : kUnbekannt) {
    lauf = tavo({"field", "58", "2011", f.name});
    EXPECT_EQ(1, lauf.status);
    EXPECT_EQ("", lauf.aus);
    EXPECT_TRUE(enthaelt(lauf.fehler, f.meldung)) << lauf.fehler;
  }

  lauf = tavo({"forms", "58", "2012"});
  EXPECT_EQ("USt1A: sortId 58001, unterfallart 58, zeitraum 2012, zusatzwert1 1, zusatzwert2 0\n",
            lauf.aus);
  lauf = tavo({"forms", "58", "2012", "--format", "json"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(
      "[{\"vordruckName\":\"USt1A\",\"sortId\":58001,\"unterfallart\":58,\"zeitraum\":"
      "\"2012\",\"zusatzwert1\":1,\"zusatzwert2\":0}]\n",
      lauf.aus);

  const std::string vorlage = temp("vorlage.xml");
  lauf = tavo({"template", "57", "2008", "-o", vorlage});
  EXPECT_EQ(0, lauf.status) << lauf.fehler;
  // Only the size is compared, which is enough to notice a template that was cut off, changed or
  // taken from another year.
  EXPECT_EQ(69342u, liesDatei(vorlage).size());
  // The period changes the template: 82533 bytes for 201106 against 83340 without one.
  lauf = tavo({"template", "58", "2011", "--period", "201106"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(82533u, lauf.aus.size());
  lauf = tavo({"template", "58", "2011"});
  EXPECT_EQ(83340u, lauf.aus.size());
  // One year past the last one that has print templates, 2014.
  lauf = tavo({"template", "58", "2015"});
  EXPECT_EQ(2, lauf.status);

  lauf = tavo({"attribute", "allowNonAuthenticatedTransmission"});
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ("false\n", lauf.aus);
  // An attribute without a value gives status 1 and an empty standard output, so a script cannot
  // take the message for the value.
  lauf = tavo({"attribute", "validateXmlFull"});
  EXPECT_EQ(1, lauf.status);
  EXPECT_EQ("", lauf.aus);
  EXPECT_TRUE(enthaelt(lauf.fehler, "validateXmlFull")) << lauf.fehler;
  lauf = tavo({"attribute", "isBetaVersio"});
  EXPECT_EQ(1, lauf.status);
  EXPECT_EQ(
      "tavo: the attribute 'isBetaVersio' has no value (did you mean 'isBetaVersion'?); "
      "attributes with a value: allowNonAuthenticatedTransmission, isBetaVersion\n",
      lauf.fehler);
}

// Run without --plugin throughout, although the list covers the plug-in's checks as well as the
// host's.
TEST(TavoCommandsTest, RulesListAndExplainEveryCheck) {
  Lauf lauf = tavo({"rules"}, false);
  EXPECT_EQ(0, lauf.status) << lauf.fehler;
  const std::vector<std::string> liste = zeilen(lauf.aus);
  EXPECT_GT(liste.size(), 30u);
  EXPECT_TRUE(enthaelt(lauf.aus,
                       "Kennzahl_Pflicht_fehlt 90 (plugin, 2008-2013, 57 and 58): A mandatory "
                       "Kennzahl is missing.\n"));
  // The newline in front makes sure that the key begins its line.
  EXPECT_TRUE(enthaelt(lauf.aus, "\nRegel_Steuer_zu_hoch (host, 2014-2026, 58): A tax larger"));
  lauf = tavo({"rules", "Regel_Kennzahl_unbekannt"}, false);
  EXPECT_EQ(0, lauf.status);
  EXPECT_EQ(
      "key:     Regel_Kennzahl_unbekannt\n"
      "source:  host\n"
      "years:   2014-2026, 57 and 58\n"
      "checks:  A Kennzahl the year's form does not have, or not in that period; names the years "
      "it exists in.\n"
      "message: <Kz> gibt es im Vordruck <Jahr> nicht; es gibt sie <Jahre>.\n",
      lauf.aus);
  // A check of the plug-in carries a "number", which is the 120 that the text output of a finding
  // shows after this key.
  lauf = tavo({"rules", "Kennzahl_Dezimalpunkt_fehlt", "--format", "json"}, false);
  EXPECT_EQ(
      "{\"key\":\"Kennzahl_Dezimalpunkt_fehlt\",\"number\":120,\"source\":\"plugin\",\"years\":"
      "\"2008-2013, 57 and 58\",\"checks\":\"An amount in cents written without its decimal "
      "point.\",\"message\":\"Als gueltiger Wert ist ein Eurobetrag mit Dezimalpunkt und 2 "
      "Nachkommastellen (als Centbetrag) anzugeben.\"}\n",
      lauf.aus);
  lauf = tavo({"rules", "--format", "json"}, false);
  EXPECT_EQ(0u, lauf.aus.find("[{\"key\":\"AnmStZeitraum_UStVA_falsch\""));
  EXPECT_TRUE(enthaelt(lauf.aus, "\"message\":\"Die Steuer <Kz> (<Betrag>) ist h\xC3\xB6her"));
  lauf = tavo({"rules", "Regel_Steuer_zu_hoh"}, false);
  // An unknown key is status 2 here, unlike an unknown field or attribute, which gives 1.
  EXPECT_EQ(2, lauf.status);
  EXPECT_EQ("", lauf.aus);
  EXPECT_EQ(
      "tavo: no check has the key 'Regel_Steuer_zu_hoh' (did you mean 'Regel_Steuer_zu_hoch'?)\n",
      lauf.fehler);
}

}  // namespace
