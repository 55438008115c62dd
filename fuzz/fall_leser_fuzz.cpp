// Fuzzes the case-file reader and the validation of what it reads: the input
// is a case file's content. Checks the reader's promises (cases numbered from
// 1 without gaps, every error with a message in UTF-8, a file error only as
// the last entry, an end after finitely many entries) and that the validation
// service answers 0 without findings or 1 with findings for every case read.
// For a well-formed input without a document type declaration, a read cut
// into pieces before every case delivers exactly what a read of the whole
// does: the pre-scan's boundaries are the parse's.

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feldinfo/feld_info_service_erweiterung_impl.h"
#include "frame/registrierung.h"
#include "fuzz_eingabe.h"
#include "tavo/daten_service.h"
#include "tavo/fall_leser.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/tavo_plugin.h"
#include "validation/plausa_validierungs_service.h"

namespace {

using tavo::host::FallEintrag;
using tavo::host::FallLeser;

// Well-formed UTF-8 without overlong forms, surrogates or code points above
// U+10FFFF.
bool istUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t folge;
    unsigned long wert;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      folge = 1;
      wert = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      folge = 2;
      wert = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      folge = 3;
      wert = c & 0x07;
    } else {
      return false;
    }
    if (i + folge >= text.size()) return false;
    for (std::size_t k = 1; k <= folge; ++k) {
      const unsigned char f = static_cast<unsigned char>(text[i + k]);
      if ((f & 0xC0) != 0x80) return false;
      wert = (wert << 6) | (f & 0x3F);
    }
    if ((folge == 2 && (wert < 0x800 || (wert >= 0xD800 && wert <= 0xDFFF))) ||
        (folge == 3 && (wert < 0x10000 || wert > 0x10FFFF))) {
      return false;
    }
    i += folge + 1;
  }
  return true;
}

// The validation service of the statically linked plug-in code, with the
// host's data services answered by its field-information service.
tavo::tavoplugin::iface::IValidierungsService& validierung() {
  static tavo::tavoplugin::iface::IValidierungsService* const dienst = [] {
    FallLeser::initialisiere();
    static tavo::tavoplugin::TavoPluginV1 registrierung;
    plausa::registrierung::registriereFeldInfo(registrierung);
    tavo::service::FeldInfoQuelle quelle;
    quelle.registrierung = &registrierung;
    quelle.fabrik = [](const std::string&) -> tavo::tavoplugin::iface::IService* {
      return &plausa::feldinfo::getFeldInfoService();
    };
    tavo::service::setzeFeldInfoQuelle(quelle);
    return dynamic_cast<tavo::tavoplugin::iface::IValidierungsService*>(
        plausa::getValidierungsService());
  }();
  PLAUSA_FUZZ_PRUEFE(dienst != nullptr);
  return *dienst;
}

void schweige(void* /*kontext*/, const char* /*format*/, ...) {}
void schweigeStrukturiert(void* /*kontext*/, xmlErrorPtr /*fehler*/) {}

// Well-formed XML as libxml2 reads it, loading and expanding nothing, and
// saying nothing about what is not.
bool istWohlgeformt(const std::string& text) {
  xmlSetGenericErrorFunc(nullptr, schweige);
  xmlSetStructuredErrorFunc(nullptr, schweigeStrukturiert);
  if (text.find("<!") != std::string::npos && text.find("<!DOCTYPE") != std::string::npos) {
    return false;
  }
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return false;
  const bool ohneDtd = doc->intSubset == nullptr;
  xmlFreeDoc(doc);
  return ohneDtd;
}

// What a reader delivers, as one text to compare.
std::string beschreibe(std::unique_ptr<FallLeser> leser) {
  std::string text;
  FallEintrag e;
  while (leser->naechster(&e)) {
    text += std::to_string(static_cast<int>(e.art)) + " " + std::to_string(e.nummer) + " " +
            std::to_string(e.zeile) + " " + std::to_string(e.fehlerZeile) + " " +
            std::to_string(e.nichtGelesen) + " " + e.fehler + "\n";
    if (e.fall == nullptr) continue;
    for (std::size_t i = 0; i < e.fall->getFeldAnzahl(); ++i) {
      text += " " + e.fall->getFeldSchluessel(i).name + "=" + e.fall->getFeldWertAn(i) + "@" +
              std::to_string(e.feldZeilen[i]) + "\n";
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  tavo::tavoplugin::iface::IValidierungsService& dienst = validierung();
  std::unique_ptr<FallLeser> leser =
      FallLeser::ausText(std::string(reinterpret_cast<const char*>(daten), laenge));
  const bool uebertragung =
      std::string_view(reinterpret_cast<const char*>(daten), laenge).find("Anmeldungssteuern") !=
      std::string_view::npos;
  FallEintrag eintrag;
  std::size_t eintraege = 0;
  int letzteNummer = 0;
  bool dateiFehler = false;
  while (leser->naechster(&eintrag)) {
    PLAUSA_FUZZ_PRUEFE(!dateiFehler);  // nothing after the error that ends the file
    PLAUSA_FUZZ_PRUEFE(++eintraege <= laenge + 2);
    PLAUSA_FUZZ_PRUEFE(istUtf8(eintrag.fehler));
    switch (eintrag.art) {
      case FallEintrag::Art::kDateiFehler:
        dateiFehler = true;
        PLAUSA_FUZZ_PRUEFE(!eintrag.fehler.empty() && !eintrag.fall);
        break;
      case FallEintrag::Art::kFehler:
        PLAUSA_FUZZ_PRUEFE(!eintrag.fehler.empty() && !eintrag.fall);
        break;
      case FallEintrag::Art::kFall: {
        // Of a transfer file, a broken Anmeldungssteuern element with several
        // returns costs their numbers.
        PLAUSA_FUZZ_PRUEFE(uebertragung ? eintrag.nummer > letzteNummer
                                        : eintrag.nummer == letzteNummer + 1);
        letzteNummer = eintrag.nummer;
        PLAUSA_FUZZ_PRUEFE(eintrag.fall != nullptr || !eintrag.fehler.empty());
        if (!eintrag.fall) break;
        PLAUSA_FUZZ_PRUEFE(eintrag.fall->getFeldAnzahl() <=
                           static_cast<std::size_t>(FallLeser::kMaxFelder));
        PruefErgebnis ergebnis;
        const int ergebnisCode = dienst.validate(*eintrag.fall, eintrag.fall->getUnterfallart(), 0,
                                                 ergebnis, "", nullptr);
        PLAUSA_FUZZ_PRUEFE(ergebnisCode == (ergebnis.hatFehler() ? 1 : 0));
        break;
      }
    }
  }
  PLAUSA_FUZZ_PRUEFE(!leser->naechster(&eintrag));  // done stays done

  const std::string text(reinterpret_cast<const char*>(daten), laenge);
  if (istWohlgeformt(text)) {
    PLAUSA_FUZZ_PRUEFE(beschreibe(FallLeser::ausText(text, std::string::npos)) ==
                       beschreibe(FallLeser::ausText(text, 1)));
  }
  return 0;
}
