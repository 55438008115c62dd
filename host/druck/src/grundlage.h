#ifndef TAVO_DRUCK_SRC_GRUNDLAGE_H_
#define TAVO_DRUCK_SRC_GRUNDLAGE_H_

// What every document of a process shares, made once per set of resources:
// the six fonts embedded with every character of WinAnsiEncoding, their
// metrics, and the sRGB profile, as finished PDF objects (written once by
// libharu and kept as bytes); and the drawing of each form's own content,
// deflated once. A document copies these bytes and adds only its values.
//
// A Grundlage is immutable once made but for its cache of drawings, which a
// lock guards: any thread may use one.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "inhalt.h"
#include "tavo/druck/druck.h"
#include "vorbereitung.h"

namespace tavo {
namespace druck {

// A form's own content of one page: a deflated content stream and the fonts
// it uses.
struct Seitenbild {
  std::string strom;
  unsigned schriften = 0;
};
using Seitenbilder = std::vector<Seitenbild>;

class Grundlage {
 public:
  // The shared part for `ressourcen`, made on first use; null with a
  // message when a font or the profile cannot be read.
  static std::shared_ptr<const Grundlage> fuer(const Ressourcen& ressourcen, std::string* fehler);

  const Schriftmass& mass(int schrift) const { return masse_[schrift]; }
  int schriftObjekt(int schrift) const { return schriftObjekte_[schrift]; }
  int profilObjekt() const { return profilObjekt_; }
  // The first object number a document's own objects may take.
  int naechstesObjekt() const { return static_cast<int>(objekte_.size()); }
  // The objects of the fonts in `schriften` (bit i: font i) and of the
  // profile, as (number, bytes from "N 0 obj" to "endobj"), ascending.
  std::vector<std::pair<int, const std::string*>> objekte(unsigned schriften) const;

  // The form's own drawing of each page, made by `zeichne` the first time
  // a form is asked for.
  std::shared_ptr<const Seitenbilder> seitenbilder(
      const Formular& formular, const std::function<Seitenbilder()>& zeichne) const;

 private:
  Grundlage() = default;
  bool baue(const Ressourcen& ressourcen, std::string* fehler);
  bool zerlege(const std::string& pdf, std::string* fehler);
  std::vector<int> huelle(int objekt) const;

  Schriftmass masse_[kSchriftAnzahl];
  int schriftObjekte_[kSchriftAnzahl] = {};
  int profilObjekt_ = 0;
  std::vector<std::string> objekte_;              // by number; empty where not kept
  std::vector<int> huellen_[kSchriftAnzahl + 1];  // the objects of each font, then the profile

  struct Bilder {
    std::weak_ptr<const Formular> formular;  // to tell a new form at an old address
    std::shared_ptr<const Seitenbilder> bilder;
  };
  mutable std::mutex sperre_;
  mutable std::map<const Formular*, Bilder> bilder_;
};

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_SRC_GRUNDLAGE_H_
