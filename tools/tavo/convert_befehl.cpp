// tavo convert: a case file from transfer files (or from any file the reader
// reads), so that a person can edit a return an accounting program wrote.

#include <string>
#include <vector>

#include "argumente.h"
#include "ausgabe.h"
#include "befehle.h"
#include "eingaben.h"
#include "tavo/fall_leser.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

namespace {

using tavo::host::FallEintrag;

struct ConvertOptionen {
  std::vector<std::string> dateien;
  std::string ziel;  // the case file to write
  tavo::host::Eingabeformat eingabeformat = tavo::host::Eingabeformat::kAuto;
};

// `text` inside a comment: no "--", no '-' at its end.
std::string alsKommentar(std::string text) {
  // Searches again from the same place, because the second '-' of a pair may begin the next one:
  // "---" becomes "- --", then "- - -".
  for (std::size_t i = text.find("--"); i != std::string::npos; i = text.find("--", i)) {
    text.insert(i + 1, " ");
  }
  // A '-' at the end would join the closing mark to "--->", which XML forbids.
  if (!text.empty() && text.back() == '-') text += ' ';
  return text;
}

// The case as a Steuerfall element, after a comment naming where it was read.
void schreibeFall(const std::string& datei, const FallEintrag& e, std::string* xml) {
  using tavo::host::latin9ToUtf8;
  const auto& fall = *e.fall;
  *xml += "  <!-- " + alsKommentar(nameFuerAnzeige(datei) + ":" + std::to_string(e.zeile)) +
          " -->\n  <Steuerfall unterfallart=\"" + std::to_string(fall.getUnterfallart().getCode()) +
          "\" zeitraum=\"" + maskiereXml(latin9ToUtf8(fall.getVeranlagungszeitraum().getWert())) +
          "\" finanzamt=\"" + std::to_string(fall.getFinanzamtsnummer()) + "\"";
  // From here on attributes are written only where they differ from the default: no version, no
  // svz, index 0, and 1 for nr1 and nr2.
  if (!fall.getVersion().empty())
    *xml += " version=\"" + maskiereXml(latin9ToUtf8(fall.getVersion())) + "\"";
  if (fall.istSVZAnmeldung()) *xml += " svz=\"true\"";
  *xml += ">\n";
  // By position, which keeps the order of the fields and repeated names. The same position is the
  // key into `feldTexte`.
  for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
    const FeldSchluessel& s = fall.getFeldSchluessel(i);
    *xml += "    <Feld name=\"" + maskiereXml(latin9ToUtf8(s.name)) + "\"";
    if (s.index != 0) *xml += " index=\"" + std::to_string(s.index) + "\"";
    if (s.nr1 != 1) *xml += " nr1=\"" + std::to_string(s.nr1) + "\"";
    if (s.nr2 != 1) *xml += " nr2=\"" + std::to_string(s.nr2) + "\"";
    // A character ISO 8859-15 cannot hold is written as the file had it.
    const auto text = e.feldTexte.find(i);
    *xml += ">" +
            maskiereXml(text != e.feldTexte.end() ? text->second
                                                  : latin9ToUtf8(fall.getFeldWertAn(i))) +
            "</Feld>\n";
  }
  *xml += "  </Steuerfall>\n";
}

// Collects the whole result in memory and writes it once after all inputs are read. A usage error
// found before that leaves the target file untouched.
int befehlConvert(const ConvertOptionen& o, Umgebung&) {
  // The parser accepts a command line without -o, so the handler has to insist on it.
  if (o.ziel.empty()) {
    meldeFehler("convert needs -o OUT.xml (see 'tavo convert --help')");
    return kStatusFehler;
  }
  const std::vector<Eingabe> eingaben = sammleEingaben(o.dateien, "-");
  for (const Eingabe& eingabe : eingaben) {
    // Checked for all inputs before any is read, since writing the result would replace a source.
    if (eingabe.pfad == o.ziel) {
      meldeFehler("-o " + nameFuerAnzeige(o.ziel) + " is one of the inputs");
      return kStatusFehler;
    }
  }
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Written by tavo convert: each case after the file and line it was read from. -->\n"
      "<Steuerfaelle>\n";
  long faelle = 0;
  // Counts messages rather than lost cases: an error that leaves four later cases unread adds 1.
  long fehler = 0;
  for (const Eingabe& eingabe : eingaben) {
    const std::string name = nameFuerAnzeige(eingabe.name);
    // An input that could not be collected is reported and counted, and the others are still
    // converted.
    if (!eingabe.fehler.empty()) {
      meldeFehler(name + ": " + eingabe.fehler);
      ++fehler;
      continue;
    }
    tavo::host::FallLeser leser(eingabe.pfad, o.eingabeformat);
    FallEintrag e;
    // Each round gives either a case or an error, and the loop goes on after an error for as long
    // as the reader has more.
    while (leser.naechster(&e)) {
      if (e.art == FallEintrag::Art::kFall && e.fall != nullptr) {
        schreibeFall(eingabe.name, e, &xml);
        ++faelle;
        continue;
      }
      ++fehler;
      // Takes the line of the error itself where one is known, otherwise the line of the entry. A
      // case that failed also gets its number, as in "a.xml:12: case 3 not converted: " and the
      // reason.
      std::string text = name + ":" + std::to_string(e.fehlerZeile > 0 ? e.fehlerZeile : e.zeile) +
                         ": " +
                         (e.art == FallEintrag::Art::kFall
                              ? "case " + std::to_string(e.nummer) + " not converted: "
                              : std::string()) +
                         e.fehler;
      if (e.nichtGelesen > 0) {
        text += "; " + std::to_string(e.nichtGelesen) +
                (e.nichtGelesen == 1 ? " case after it was" : " cases after it were") + " not read";
      }
      meldeFehler(text);
    }
  }
  xml += "</Steuerfaelle>\n";
  std::string problem;
  // Written even after input errors, with the cases that could be read; the status still tells of
  // the errors.
  if (!schreibeDatei(o.ziel, xml, &problem)) {
    meldeFehler(problem);
    return kStatusFehler;
  }
  // The summary goes to standard error like the other messages, for example "tavo: converted 3
  // cases to out.xml (1 input error)".
  meldeFehler("converted " + std::to_string(faelle) + (faelle == 1 ? " case" : " cases") + " to " +
              nameFuerAnzeige(o.ziel) +
              (fehler > 0 ? " (" + std::to_string(fehler) +
                                (fehler == 1 ? " input error)" : " input errors)")
                          : std::string()));
  return fehler > 0 ? kStatusFehler : kStatusOk;
}

}  // namespace

BefehlEintrag convertBefehl() {
  using O = ConvertOptionen;
  return Befehl<O>("convert", "FILE... -o OUT.xml",
                   "Writes the cases of transfer files (as accounting programs write them) as\n"
                   "one case file, so that a person can read and edit them: every field in its\n"
                   "order, each case after a comment naming the file and line of its return.\n"
                   "The case file validates to the same findings. Input errors go to standard\n"
                   "error and their cases are left out.\n"
                   "\n"
                   "Exit status: 0 when every case was converted, 2 on a usage or input error.\n")
      .zweck("write the returns of transfer files as one case file")
      .option({"--output", "-o", "FILE", "the case file to write"}, text(&O::ziel))
      .option(kEingabeformatOption, eingabeformat(&O::eingabeformat))
      .positionen(1, -1,
                  [](O& o, const std::vector<std::string>& p, std::string*) {
                    // Kept in the order given, which is also the order of the cases in the result
                    // if sammleEingaben leaves it so.
                    o.dateien = p;
                    return true;
                  })
      .beispiele(
          "  tavo convert examples/transfer/monat_2011.xml -o monat_2011.xml\n"
          "  tavo convert examples/transfer/umschlag.xml -o umschlag.xml && tavo validate "
          "umschlag.xml\n")
      .lauf(befehlConvert);
}

}  // namespace cli
}  // namespace tavo
