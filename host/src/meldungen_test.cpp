/*
 * Checks the message table for consistency and the formatting, the locale mapping and the case
 * reader's messages for their exact wording. The table test guards the rule that an id equals its
 * row index, on which the lookup depends. The last test runs small XML texts through the reader
 * with the process language set to German and then to English, so it changes state shared with
 * other tests in the same process and returns it to English at its end.
 */
#include "tavo/meldungen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tavo/fall_leser.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace host {
namespace {

// The numbers N of the parameters {N} a text names.
std::set<int> getParameter(const std::string& text) {
  // A set drops repeats and order, so a German sentence may name its parameters in another order
  // than the English one and still compare equal.
  std::set<int> nummern;
  // Written as i + 2 < size, because size - 2 would wrap around for texts shorter than two bytes.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      nummern.insert(text[i + 1] - '0');
    }
  }
  return nummern;
}

TEST(MeldungenTest, EveryMessageHasBothTextsWithTheSameParameters) {
  // The name here is the last id of the enumeration. Appending a message means naming the new last
  // id in this line as well as adding its row.
  ASSERT_EQ(static_cast<std::size_t>(Meldung::kZuVieleAttribute) + 1, kMeldungsAnzahl);
  for (std::size_t i = 0; i < kMeldungsAnzahl; ++i) {
    const MeldungsText& m = kMeldungen[i];
    SCOPED_TRACE(m.englisch);
    EXPECT_EQ(i, static_cast<std::size_t>(m.id));  // in the order of the enumeration
    // This one is an assertion because the checks below build a std::string from the pointer,
    // which must not be null.
    ASSERT_NE(nullptr, m.deutsch);
    EXPECT_STRNE("", m.englisch);
    EXPECT_STRNE(m.englisch, m.deutsch);
    const std::set<int> nummern = getParameter(m.englisch);
    EXPECT_EQ(nummern, getParameter(m.deutsch));
    // Numbered from 1 without a gap.
    if (!nummern.empty()) {
      // Without a gap the largest number equals the count: {1, 2, 3} gives 3 and 3, while {1, 3}
      // gives a count of 2 against a largest number of 3 and fails.
      EXPECT_EQ(static_cast<int>(nummern.size()), *nummern.rbegin());
    }
    // Valid UTF-8: the German umlauts are written as their bytes.
    EXPECT_EQ(std::string(m.deutsch), sanitizeUtf8(m.deutsch));
  }
}

TEST(MeldungenTest, FormatsInTheChosenLanguage) {
  EXPECT_EQ("the field \"83\" (index 0, nr1 1, nr2 1) appears twice",
            formatMeldung(Sprache::kEnglisch, Meldung::kFeldDoppelt, {"\"83\"", "0", "1", "1"}));
  EXPECT_EQ("das Feld \"83\" (index 0, nr1 1, nr2 1) kommt doppelt vor",
            formatMeldung(Sprache::kDeutsch, Meldung::kFeldDoppelt, {"\"83\"", "0", "1", "1"}));
  // A parameter's own braces are not read as parameters; a missing one stays.
  EXPECT_EQ("unknown attribute \"{2}\"{2}",
            formatMeldung(Sprache::kEnglisch, Meldung::kUnbekanntesAttribut, {"\"{2}\""}));
  // In the order the German sentence needs them.
  EXPECT_EQ(
      "das in Zeile 4 ge\xC3\xB6"
      "ffnete Element \"Feld\" ist nicht geschlossen",
      formatMeldung(Sprache::kDeutsch, Meldung::kNichtGeschlossen, {"\"Feld\"", "4", ""}));
}

TEST(MeldungenTest, GermanOnlyForAGermanLocale) {
  const struct {
    const char* locale;
    Sprache sprache;
  } kFaelle[] = {{"de_DE.UTF-8", Sprache::kDeutsch}, {"de", Sprache::kDeutsch},
                 {"de_CH", Sprache::kDeutsch},       {"de@euro", Sprache::kDeutsch},
                 {"deu", Sprache::kEnglisch},        {"en_US.UTF-8", Sprache::kEnglisch},
                 {"C", Sprache::kEnglisch},          {"", Sprache::kEnglisch},
                 {nullptr, Sprache::kEnglisch}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.locale == nullptr ? "null" : f.locale);
    EXPECT_EQ(f.sprache, getSpracheVonLocale(f.locale));
  }
}

TEST(MeldungenTest, TheReaderSpeaksTheProcesssLanguage) {
  FallLeser::initialisiere();
  // The first entry is used again after the loop for the English check, so it has to remain the
  // one without zeitraum.
  const struct {
    const char* datei;
    const char* deutsch;
  } kFaelle[] = {
      {"<Steuerfaelle><Steuerfall unterfallart=\"58\" finanzamt=\"1\"/></Steuerfaelle>",
       "das Attribut zeitraum fehlt"},
      {"<Steuerfaelle><Steuerfall unterfallart=\"58\" zeitraum=\"2011\" finanzamt=\"1\"/>"
       "</Steuerfaelle>",
       "zeitraum \"2011\" hat nicht sechs Ziffern (ein vierstelliges Jahr und ein zweistelliger "
       "Zeitraum-Code)"},
      {"<Steuerfaelle><Steuerfall unterfallart=\"58\" zeitraum=\"201101\" finanzamt=\"1\">"
       "<Fled/></Steuerfall></Steuerfaelle>",
       "unbekanntes Element \"Fled\" in Steuerfall (gemeint ist wohl \"Feld\")"},
      {"<Steuerfaelle><Steuerfall unterfallart=\"58\" zeitraum=\"201101\" finanzamt=\"1\" "
       "zeitram=\"1\"/></Steuerfaelle>",
       "unbekanntes Attribut \"zeitram\" (gemeint ist wohl \"zeitraum\") an Steuerfall"},
      {"<Steuerfaelle>", "die Datei endet, bevor das Wurzelelement geschlossen ist"},
      {"<Steuerfaelle><Steuerfall unterfallart=\"58\" zeitraum=\"201101\" finanzamt=\"1\">"
       "<Feld name=\"X\">M\xFCller</Feld></Steuerfall></Steuerfaelle>",
       "das Byte 0xFC in Zeile 1 ist kein g\xC3\xBC"
       "ltiges UTF-8; der Text sieht nach Latin-1 aus: bitte encoding=\"ISO-8859-15\" in der "
       "XML-Deklaration angeben"},
  };
  // Has to come before the reading, since the reader's error text follows the language set at that
  // time.
  setSprache(Sprache::kDeutsch);
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.datei);
    FallEintrag e;
    // A faulty case still counts as an entry: naechster answers true and the message arrives in
    // e.fehler.
    ASSERT_TRUE(FallLeser::ausText(f.datei)->naechster(&e));
    EXPECT_EQ(f.deutsch, e.fehler);
  }
  setSprache(Sprache::kEnglisch);
  FallEintrag e;
  ASSERT_TRUE(FallLeser::ausText(kFaelle[0].datei)->naechster(&e));
  EXPECT_EQ("the attribute zeitraum is missing", e.fehler);
}

}  // namespace
}  // namespace host
}  // namespace tavo
