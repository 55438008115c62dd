// Fuzzes the print engine with hostile templates: the input is a template
// document. Reading and checking it must end in a tree or a message naming
// the template; a template that passes must draw, blank and with values,
// into a finished PDF.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tavo/druck/druck.h"
#include "tavo/druck/vorlage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  const std::string dokument(reinterpret_cast<const char*>(daten), laenge);
  tavo::druck::Element wurzel;
  std::string fehler;
  if (!tavo::druck::leseVorlage(dokument, "fuzz.xml", &wurzel, &fehler)) {
    if (fehler.rfind("fuzz.xml: ", 0) != 0) std::abort();
    return 0;
  }
  const auto formular = tavo::druck::bereiteVor(wurzel, "fuzz.xml", &fehler);
  if (formular == nullptr) {
    if (fehler.rfind("fuzz.xml: ", 0) != 0) std::abort();
    return 0;
  }
  // Big forms are checked, not drawn: drawing is linear in their size.
  if (tavo::druck::seitenAnzahl(*formular) > 8) return 0;
  static tavo::druck::Ressourcen ressourcen;
  static const bool mitSchriften = tavo::druck::Ressourcen::finde(&ressourcen, &fehler);
  if (!mitSchriften) return 0;
  tavo::druck::Werte werte;
  werte.kennzahlen["81"] = "123456789012";
  werte.kennzahlen["83"] = "-1.5";
  werte.quellen["NAME"] = std::string(300, 'M');
  werte.quellen["Z"] = "01";
  tavo::druck::PdfDokument pdf(ressourcen);
  if (!pdf.fuegeHinzu(*formular, nullptr, {}, "", &fehler)) std::abort();
  if (!pdf.fuegeHinzu(*formular, &werte, {{"", "", "", "", "Befund"}}, "Befunde", &fehler))
    std::abort();
  std::string bytes;
  if (!pdf.alsBytes(&bytes, &fehler)) std::abort();
  return 0;
}
