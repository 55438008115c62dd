#ifndef TAVO_DRUCK_UEBERSICHT_H_
#define TAVO_DRUCK_UEBERSICHT_H_

// The overview of a return of the years the host's own rules check (2014 to
// 2026), for which no template of the official form exists here: a header
// (tax number, tax office, period, year), a table of the filled lines (line,
// Kz, text, base, tax) from the host's year table and Kz 83 as computed
// beside the one entered. It is written as a template document and drawn by
// the print engine like any other, so that the draft mark and the findings
// page come out the same. Safe from any thread; texts ISO 8859-15.

#include <memory>
#include <string>

#include "tavo/druck/druck.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace druck {

// The template document of the overview of `fall` as `pruefung`
// (tavo::regeln::pruefe of the same case) found it: one or more pages.
Element baueUebersicht(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                       const tavo::regeln::Pruefung& pruefung);

// The overview prepared for drawing (with PdfDokument::fuegeHinzu, without
// values: the document holds them); null with a message when it cannot be.
std::shared_ptr<const Formular> bereiteUebersichtVor(
    const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, const tavo::regeln::Pruefung& pruefung,
    std::string* fehler);

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_UEBERSICHT_H_
