// The overview of a return of the host's years: the filled lines of the
// year's form, Kz 83 beside its computation, and enough pages for them.
#include "tavo/druck/uebersicht.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tavo/regeln/jahres_tabelle.h"

namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;
using tavo::druck::Element;

// Builds a case with Unterfallart 58 and tax office 2801, holding just the given fields.
TaVoAnmeldeSteuerFall fallMit(const std::string& zeitraum,
                              const std::vector<std::pair<std::string, std::string>>& felder) {
  TaVoAnmeldeSteuerFall fall(Unterfallart(58), Veranlagungszeitraum(zeitraum, "YYYYZZ"), 2801, "",
                             false);
  // Uses the same index 0 and numbers 1 and 1 with which the overview reads its fields.
  for (const auto& f : felder) fall.fuegeFeldHinzu(FeldSchluessel(0, f.first, 1, 1), f.second);
  return fall;
}

// The texts of every page in document order, one string per page.
std::vector<std::string> seitenTexte(const Element& wurzel) {
  std::vector<std::string> seiten;
  // A std::function, because the lambda has to call itself by name. Each text ends in a bar, so
  // that a search for |66| matches a whole cell; empty cells leave no trace.
  std::function<void(const Element&, std::string&)> sammle = [&](const Element& e, std::string& t) {
    if (!e.text.empty()) t += e.text + "|";
    for (const Element& k : e.kinder) sammle(k, t);
  };
  for (const Element& k : wurzel.kinder) {
    if (k.name != "fixierungen") continue;
    for (const Element& s : k.kinder) {
      seiten.emplace_back();
      sammle(s, seiten.back());
    }
  }
  return seiten;
}

// The expected 825,44 is the 19 % tax on 10000 plus the entered 160.00 minus the deduction:
// 1900.00 + 160.00 - 1234.56. The entered 700.00 differs on purpose, which shows that both figures
// are printed side by side.
TEST(UebersichtTest, FilledLinesWithComputedTaxAndKz83) {
  const TaVoAnmeldeSteuerFall fall = fallMit("202503", {{"09", "12345"},
                                                        {"SATZ_4_STEUERNUMMER", "2801012345678"},
                                                        {"81", "10000"},
                                                        {"35", "1000"},
                                                        {"36", "160.00"},
                                                        {"66", "1234.56"},
                                                        {"83", "700.00"}});
  const tavo::regeln::Pruefung pruefung = tavo::regeln::pruefe(fall);
  const std::vector<std::string> seiten = seitenTexte(tavo::druck::baueUebersicht(fall, pruefung));
  // Must hold before seiten[0] is touched, hence ASSERT and not EXPECT.
  ASSERT_EQ(1u, seiten.size());
  const std::string& s = seiten[0];
  for (const char* teil : {"Umsatzsteuer-Voranmeldung 2025|", "|Steuernummer|2801012345678|",
                           "|Finanzamt|2801|", "|M\xE4rz 2025 (202503)|",
                           // line (inferred), Kz, text, base, computed tax
                           "|(13)|81|Steuerpflichtige Ums\xE4"
                           "tze zum Steuersatz von 19 %|10.000|1.900,00|",
                           "|35/36|", "|1.000|160,00|", "|66|", "|- 1.234,56|",
                           "|700,00 EUR|nachgerechnet|825,44 EUR|"}) {
    EXPECT_NE(std::string::npos, s.find(teil)) << teil << "\n" << s;
  }
  EXPECT_EQ(std::string::npos, s.find("abgeleitet")) << "2025 rests on sources only";

  // A full return of 2021 (rows inferred) runs over to a second page; each
  // page is drawn.
  std::vector<std::pair<std::string, std::string>> voll;
  // Fills the Kz of each line the table has for June 2021, including lines the overview leaves out
  // of its rows.
  for (const tavo::regeln::JahresZeile* z : tavo::regeln::getJahresZeilen(58, 202106)) {
    voll.push_back({z->kz, z->art == tavo::regeln::WertArt::kBetragEuro ? "100" : "1.00"});
  }
  const TaVoAnmeldeSteuerFall gross = fallMit("202106", voll);
  const tavo::regeln::Pruefung p2021 = tavo::regeln::pruefe(gross);
  ASSERT_TRUE(p2021.abgeleitet);
  const std::vector<std::string> zwei = seitenTexte(tavo::druck::baueUebersicht(gross, p2021));
  // With 24 rows on the first page and the Kz 83 block after the last row, two pages mean 25 to 50
  // rows.
  ASSERT_EQ(2u, zwei.size());
  EXPECT_NE(std::string::npos, zwei[0].find("abgeleitet"));
  EXPECT_NE(std::string::npos, zwei[1].find("Fortsetzung"));
  std::string fehler;
  // Runs the generated tree through the template checks, so an unknown style or a box off the page
  // would show up here.
  const auto formular = tavo::druck::bereiteUebersichtVor(gross, p2021, &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  EXPECT_EQ(2, tavo::druck::seitenAnzahl(*formular));
  tavo::druck::Ressourcen ressourcen;
  // Without the resources only the drawing is skipped; the checks above have already run.
  if (!tavo::druck::Ressourcen::finde(&ressourcen, &fehler)) GTEST_SKIP() << fehler;
  tavo::druck::PdfDokument dokument(ressourcen);
  std::string pdf;
  // alsBytes runs only if fuegeHinzu succeeded, so fehler holds the message of the step that
  // failed.
  ASSERT_TRUE(dokument.fuegeHinzu(*formular, nullptr, {{"", "", "", "", "ein Befund"}}, "Befunde",
                                  &fehler) &&
              dokument.alsBytes(&pdf, &fehler))
      << fehler;
  // Position 0, since a PDF file opens with this marker.
  EXPECT_EQ(0u, pdf.find("%PDF-1."));
}

}  // namespace
