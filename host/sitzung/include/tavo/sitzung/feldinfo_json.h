#ifndef TAVO_SITZUNG_FELDINFO_JSON_H_
#define TAVO_SITZUNG_FELDINFO_JSON_H_

#include <list>
#include <string>

#include "tavo/feld_format.h"
#include "tavo/formular.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/sitzung/mitglieder.h"

namespace tavo {
namespace sitzung {

// The field information of the field-information service as lists of named
// members, from which `tavo field`/`tavo forms` write text and JSON and the C
// API its JSON. Plug-in texts are ISO 8859-15 and come out as UTF-8. Pure
// functions on any thread.

// The meta information's members in output order, the format aside.
Mitglieder getFeldInfoMitglieder(const tavo::data::KennzahlMetaInformation& info);

// The format's class ("klasse") and type letter ("typ"), then the
// constructor arguments of that class under their record names.
Mitglieder getFormatMitglieder(const tavo::tavoplugin::iface::IFeldFormat& format);

// One form of getVordrucke.
Mitglieder getFormularMitglieder(const tavo::common::Formular& formular);

// The object of `tavo field --format json`: {"found":false} when the service
// did not find the field, else its meta information and format.
std::string feldInfoJson(bool gefunden, const tavo::data::KennzahlMetaInformation& info);

// The list of `tavo forms --format json`.
std::string formulareJson(const std::list<tavo::common::Formular>& vordrucke);

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_FELDINFO_JSON_H_
