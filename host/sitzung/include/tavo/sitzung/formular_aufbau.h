#ifndef TAVO_SITZUNG_FORMULAR_AUFBAU_H_
#define TAVO_SITZUNG_FORMULAR_AUFBAU_H_

// The layout of a form as its print template draws it: sections, each under
// its heading, made of rows, each with its row text and the Kennzahlen and
// fields it holds, all in layout order (page by page, top to bottom as the
// template lists them). Built once from a template's element tree; the
// field information knows no label texts, the template does.
//
// Where things come from in a template:
// - the fixed part (`fixierungen`): per `seite` and `bereich`, texts and
//   paragraphs. One styled `abschnitt`, `unterabschnitt` or bold without a
//   row number opens a section (so does the `titel` of a `bereich`); one with
//   a row number (`zeile`) or in a row style opens a row. A `kennzahl`
//   element puts its Kennzahl into the current row; `rahmen` and `kaestchen`
//   boxes are remembered with the row they follow.
// - the running part (`laufdaten`): `betrag`, `feld` and `markierung`
//   elements name the Kennzahl (`kennzahl`) or the case fields (`quelle` of
//   the element or of its `teil`s) whose values are drawn. Each goes to the
//   row of the Kennzahl it names, else of the box it is drawn into (by
//   position on its page, or the `kaestchen` of a `markierung`), else to a
//   section of its own named after its `bereich`.
//
// Texts are the template's ISO 8859-15 bytes, blanks and line breaks folded
// to single spaces. Immutable once built; safe to share between threads.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/druck/vorlage.h"
#include "tavo/plugin_loader.h"

namespace tavo {
namespace sitzung {

// A Kennzahl, field or computed amount named in a row.
struct FormularEintrag {
  enum class Art {
    kKennzahl,
    kFeld,
    kBerechnet,  // an amount the form computes (a tax, a total); not a case field
  };
  Art art = Art::kFeld;
  std::string name;     // the Kennzahl without leading zeros ("9", "35"), the field name,
                        // or the template's name of a computed amount
  std::string element;  // the element that named it: kennzahl, betrag, feld, markierung
  long zeile = 0;       // its line in the template document
};

struct FormularZeile {
  std::string nummer;  // the form's row number ("29"), or empty
  std::string text;    // the row text, or empty for boxes without one
  std::vector<FormularEintrag> eintraege;
};

struct FormularAbschnitt {
  std::string ueberschrift;  // the heading, or empty
  int seite = 0;             // the page, from 1; 0 for a part of the running data
  std::vector<FormularZeile> zeilen;
};

class FormularAufbau {
 public:
  // Builds the layout from a template's root element (`tavoprint`). False
  // with a message when the tree is not a print template.
  static bool baue(const tavo::druck::Element& wurzel, FormularAufbau* aufbau, std::string* fehler);
  // Fetches the template of the kind and period through the plug-in and
  // builds its layout.
  static bool hole(const tavo::host::PluginLoader& plugin, int unterfallart,
                   const Veranlagungszeitraum& zeitraum, FormularAufbau* aufbau,
                   std::string* fehler);

  const std::vector<FormularAbschnitt>& getAbschnitte() const { return abschnitte_; }

  // Where the case field `feldName` is shown: a name of digits only is a
  // Kennzahl ("09" and "9" alike), any other a field. Null when the template
  // does not show it.
  const FormularZeile* findeZeile(const std::string& feldName) const;
  const FormularAbschnitt* findeAbschnitt(const std::string& feldName) const;

  // The label of a case field for people: the row text without its remarks
  // (in parentheses, or between dashes at its end), preceded by the section
  // heading where the row alone says too little (it continues the heading in
  // lower case, or has no text); `feldName` itself when the template does not
  // show the field.
  std::string getBezeichnung(const std::string& feldName) const;

 private:
  struct Ort {
    std::size_t abschnitt;
    std::size_t zeile;
  };
  const Ort* finde(const std::string& feldName) const;
  // Drops what says nothing and indexes every name by its best row.
  void ordne();

  std::vector<FormularAbschnitt> abschnitte_;
  std::map<std::string, Ort> orte_;  // by "kz:9" / "feld:NAME": first place shown

  friend class FormularBauer;
};

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_FORMULAR_AUFBAU_H_
