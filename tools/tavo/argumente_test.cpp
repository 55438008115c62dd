/*
 * Checks the command line from raw arguments to a run handler, first with a one-command probe
 * table, then with the real table behind getBefehle(). The probe handler leaves its options in a
 * global that the test reads back, so a parse must be followed by a call of ausfuehrung before
 * that global is looked at. The refusal cases compare messages by substring, and the remaining
 * tests cover name suggestions, the layout of the help and the bounds of number reading.
 */
#include "argumente.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "befehle.h"
#include "tavo/aehnlichkeit.h"

namespace tavo {
namespace cli {
namespace {

// Takes the arguments by value because it puts a program name in front, as main() would get it; a
// case table passed in stays unchanged. Without `befehle` the real commands are used.
bool parse(std::vector<const char*> argumente, Aufruf* aufruf, std::string* fehler,
           const std::vector<BefehlEintrag>& befehle = getBefehle()) {
  argumente.insert(argumente.begin(), "tavo");
  return parseAufruf(static_cast<int>(argumente.size()), argumente.data(), befehle, aufruf, fehler);
}

// A command whose handler hands back the options it was given.
struct ProbeOptionen {
  bool json = false;
  bool leise = false;
  long jobs = 1;
  std::string ziel;
  std::vector<std::string> dateien;
};
// Overwritten as a whole by each run of the probe handler, so it shows the options of the latest
// run, not of the latest parse.
ProbeOptionen gGesehen;

std::vector<BefehlEintrag> probeTabelle() {
  using O = ProbeOptionen;
  // One option of each kind: a format, a switch, a number from 1 to 8 and a text. The -1 sets no
  // upper limit on the files, while at least one is needed.
  return {Befehl<O>("probe", "FILE...", "Probes.\n")
              .option(kFormatOption, format(&O::json))
              .option({"--quiet", "-q", nullptr, "quiet"}, schalter(&O::leise))
              .option({"--jobs", "-j", "N", "threads"}, ganzzahl("--jobs", &O::jobs, 1, 8))
              .option({"--output", "-o", "FILE", "target"}, text(&O::ziel))
              .positionen(1, -1,
                          [](O& o, const std::vector<std::string>& p, std::string*) {
                            o.dateien = p;
                            return true;
                          })
              .lauf([](const O& o, Umgebung&) {
                gGesehen = o;
                // Not one of the Status values, so a 7 coming back can be told from a status the
                // parser or a wrapper might have set.
                return 7;
              })};
}

TEST(ArgumenteTest, TypesOptionsOnceIntoTheCommandsStruct) {
  const std::vector<BefehlEintrag> tabelle = probeTabelle();
  Aufruf a;
  std::string fehler;
  // Options may stand before, between and after the files. "--" ends them, so "--b.xml" counts as
  // a file although it looks like an option, and a lone "-" is a file as well.
  ASSERT_TRUE(parse({"--plugin", "/p.so", "probe", "--format=json", "a.xml", "-q", "-j", "3", "-o",
                     "x", "--", "--b.xml", "-"},
                    &a, &fehler, tabelle))
      << fehler;
  EXPECT_EQ("/p.so", a.plugin);
  ASSERT_NE(nullptr, a.befehl);
  EXPECT_EQ("probe", a.befehl->name);
  Umgebung umgebung("");
  // Parsing does not run the handler. The call takes nothing but the Umgebung, so the parsed
  // options travel inside ausfuehrung.
  EXPECT_EQ(7, a.ausfuehrung(umgebung));
  EXPECT_TRUE(gGesehen.json);
  EXPECT_TRUE(gGesehen.leise);
  EXPECT_EQ(3, gGesehen.jobs);
  EXPECT_EQ("x", gGesehen.ziel);
  EXPECT_EQ((std::vector<std::string>{"a.xml", "--b.xml", "-"}), gGesehen.dateien);

  // The last of an option given twice wins; --plugin may follow the command.
  ASSERT_TRUE(parse({"probe", "a", "-j", "2", "--jobs=5", "--plugin=y.so"}, &a, &fehler, tabelle));
  EXPECT_EQ("y.so", a.plugin);
  a.ausfuehrung(umgebung);
  EXPECT_EQ(5, gGesehen.jobs);
  // The same Aufruf was used with --format=json before; false here shows that options start from
  // their defaults at each parse.
  EXPECT_FALSE(gGesehen.json);

  // With --help or --version nothing needs to fit.
  ASSERT_TRUE(parse({"probe", "--help"}, &a, &fehler, tabelle));
  EXPECT_TRUE(a.hilfe);
  // The missing FILE is no error beside --help, but no handler is bound either: a caller has to
  // look at `hilfe` before calling ausfuehrung.
  EXPECT_FALSE(a.ausfuehrung);
  ASSERT_TRUE(parse({"--version"}, &a, &fehler, tabelle));
  EXPECT_TRUE(a.version);
  // Null although the earlier parses had set a command in this same Aufruf.
  EXPECT_EQ(nullptr, a.befehl);
}

TEST(ArgumenteTest, RefusesWhatDoesNotFitAndSuggestsTheNearestName) {
  const struct {
    std::vector<const char*> argumente;
    // A part of the expected message, so a case can leave out wording it does not care about.
    const char* meldung;
  } kFaelle[] = {
      {{}, "no command given"},
      {{"check", "a.xml"}, "unknown command 'check'"},
      {{"validat", "a.xml"}, "unknown command 'validat' (did you mean 'validate'?)"},
      {{"fomrs", "58", "2011"}, "(did you mean 'forms'?)"},
      {{"validate"}, "validate needs more arguments"},
      {{"validate", "--fromat", "json", "a.xml"},
       "unknown option '--fromat' for validate (did you mean '--format'?)"},
      {{"validate", "--verison"}, "(did you mean '--version'?)"},
      {{"validate", "--zzz", "a.xml"}, "unknown option '--zzz' for validate\0"},
      {{"validate", "a.xml", "--format"}, "--format needs a value"},
      {{"validate", "--format", "xml", "a.xml"}, "--format is text or json, not 'xml'"},
      {{"validate", "--jobs", "0", "a.xml"}, "--jobs needs a number from 1 to 256, not '0'"},
      {{"validate", "--show-fields=yes", "a.xml"}, "takes no value"},
      {{"info", "extra"}, "unexpected argument 'extra' for info"},
      {{"info", "--jobs", "2"}, "unknown option '--jobs' for info"},
      {{"--format", "json", "info"}, "unknown option '--format'"},
      {{"field", "58", "2011"}, "field needs more arguments"},
      {{"field", "58", "11", "35"}, "YEAR must be four digits, not '11'"},
      {{"field", "x", "2011", "35"}, "UNTERFALLART must be a data kind number"},
      {{"field", "58", "2011", "35", "--nr1", "-1"}, "--nr1 needs a number"},
      {{"template", "58", "2011", "--period", "201203"}, "--period must be six digits"},
      {{"template", "58", "2011", "--period", "201113"},
       "--period 201113: 13 is no period code: months are 01 to 12, quarters 41 to 44"},
      {{"attribute", "a", "b"}, "unexpected argument 'b'"},
      {{"help", "a", "b"}, "unexpected argument 'b' for help"},
      {{"e\x1b[31mx"}, "unknown command 'e\\x1B[31mx'"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.meldung);
    Aufruf a;
    std::string fehler;
    EXPECT_FALSE(parse(f.argumente, &a, &fehler));
    EXPECT_NE(std::string::npos, fehler.find(f.meldung)) << fehler;
  }
  // The substring search above would also accept a message with a suggestion after it, so the
  // absence of one is checked separately.
  Aufruf a;
  std::string fehler;
  EXPECT_FALSE(parse({"validate", "--zzz", "a.xml"}, &a, &fehler));
  EXPECT_EQ(std::string::npos, fehler.find("did you mean")) << fehler;
}

// An empty `vorschlag` means that no name is near enough. Swapped letters ("inof"), a dropped one
// ("fild") and an extra ending still match: "validation" becomes "validate" by turning i into e
// and dropping o and n, three edits.
TEST(ArgumenteTest, SuggestsOnlyNamesWithinAFewSlips) {
  const std::vector<std::string> namen = {"validate", "info",     "field",
                                          "forms",    "--format", "--jobs"};
  const struct {
    const char* eingabe;
    const char* vorschlag;
  } kFaelle[] = {
      {"validat", "validate"},
      {"valdiate", "validate"},
      {"vlaidate", "validate"},
      {"inof", "info"},
      {"fild", "field"},
      {"--fromat", "--format"},
      {"--job", "--jobs"},
      {"xyz", ""},
      {"v", ""},
      {"", ""},
      {"validation", "validate"},
      {"finanzmat", ""},
  };
  for (const auto& f : kFaelle) {
    EXPECT_EQ(f.vorschlag, tavo::host::findeAehnlichsten(f.eingabe, namen)) << f.eingabe;
  }
}

TEST(ArgumenteTest, EveryCommandHasHelpWithExamples) {
  const std::string allgemein = getAllgemeineHilfe(getBefehle());
  for (const BefehlEintrag& b : getBefehle()) {
    // One line per command in the general help: its name, then what it does.
    EXPECT_FALSE(b.zweck.empty()) << b.name;
    // The line break and two spaces tie the name to the start of its line, and the space after it
    // keeps a longer name with the same beginning from matching.
    EXPECT_NE(std::string::npos, allgemein.find("\n  " + b.name + " ")) << allgemein;
    // The purpose has to end its line, so a `zweck` that the help wrapped would fail here.
    EXPECT_NE(std::string::npos, allgemein.find(" " + b.zweck + "\n")) << allgemein;
    const std::string hilfe = getBefehlsHilfe(b);
    // Position 0, not just any match: the help of a command begins with its usage line.
    EXPECT_EQ(0u, hilfe.find("Usage: tavo [--plugin PATH] " + b.name)) << hilfe;
    // The first example must call the command itself; later ones are free.
    EXPECT_NE(std::string::npos, hilfe.find("Examples:\n  tavo " + b.name)) << hilfe;
    for (const OptionBeschreibung& o : b.optionen) EXPECT_NE(std::string::npos, hilfe.find(o.name));
  }
}

TEST(ArgumenteTest, LeseGanzzahlTakesDigitsWithinBounds) {
  // Outside the accepted range, so the 8 below can only come from the call.
  long wert = -1;
  EXPECT_TRUE(leseGanzzahl("8", 1, 256, &wert));
  EXPECT_EQ(8, wert);
  // Stricter than strtol, which would take "+3", " 3" and the 3 of "3x". The last text has 20
  // digits and exceeds even a 64-bit long, so overflow has to be refused too.
  for (const char* text : {"", "0", "257", "-1", "+3", " 3", "3x", "99999999999999999999"}) {
    EXPECT_FALSE(leseGanzzahl(text, 1, 256, &wert)) << text;
  }
}

}  // namespace
}  // namespace cli
}  // namespace tavo
