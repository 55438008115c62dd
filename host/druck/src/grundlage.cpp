// The fonts, their metrics and the colour profile, written once by libharu
// and cut into PDF objects; the cache of the forms' own drawings.

#include "grundlage.h"

#include <hpdf.h>
#include <hpdf_objects.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#ifndef TAVO_DRUCK_SCHRIFTEN_ORDNER
#define TAVO_DRUCK_SCHRIFTEN_ORDNER ""
#endif
#ifndef TAVO_DRUCK_ICC_PROFIL
#define TAVO_DRUCK_ICC_PROFIL ""
#endif

namespace tavo {
namespace druck {

namespace {

// In the order of schriftNummer.
const char* const kSchriftDateien[kSchriftAnzahl] = {
    "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
    "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf"};

// Follows symbolic links, so a link to a regular file counts; a folder, a missing path or an empty
// name does not.
bool istDatei(const std::string& pfad) {
  struct stat info;
  return !pfad.empty() && ::stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// libharu keeps type flags in the high bits of obj_id; the low 24 bits are the number the object
// carries in the written file.
int objektNummer(const void* objekt) {
  return static_cast<int>(static_cast<const HPDF_Obj_Header*>(objekt)->obj_id & 0x00FFFFFF);
}

// The numbers of the objects `objekt` refers to ("N 0 R" before its stream).
std::vector<int> verweise(const std::string& objekt) {
  std::size_t ende = objekt.find("stream");
  if (ende == std::string::npos) ende = objekt.size();
  std::vector<int> nummern;
  // Starting at " obj" passes over the object's own header. In "5 0 obj << /X 12 0 R >>" the match
  // is the " 0 R" after 12, and walking back over the digits yields 12. Stream data is left out
  // because its bytes could look like a reference by chance.
  for (std::size_t i = objekt.find(" obj"); i != std::string::npos && i < ende; ++i) {
    if (objekt.compare(i, 4, " 0 R") != 0) continue;
    std::size_t anfang = i;
    while (anfang > 0 && objekt[anfang - 1] >= '0' && objekt[anfang - 1] <= '9') --anfang;
    if (anfang < i) nummern.push_back(std::atoi(objekt.c_str() + anfang));
  }
  return nummern;
}

}  // namespace

bool Ressourcen::finde(Ressourcen* r, std::string* fehler) {
  const char* schriften = std::getenv("TAVO_DRUCK_SCHRIFTEN");
  const char* icc = std::getenv("TAVO_DRUCK_ICC");
  std::vector<std::string> ordner;
  // A variable that is set replaces the whole list, so a wrong folder there fails instead of
  // falling back to the usual places. Set but empty counts as not set.
  if (schriften != nullptr && *schriften != '\0') {
    ordner = {schriften};
  } else {
    ordner = {TAVO_DRUCK_SCHRIFTEN_ORDNER, "/usr/share/fonts/truetype/liberation2",
              "/usr/share/fonts/truetype/liberation"};
  }
  r->schriftenOrdner.clear();
  for (const std::string& o : ordner) {
    // A folder is taken only when it holds every font file; fonts are not gathered from several
    // folders.
    bool alle = !o.empty();
    for (const char* datei : kSchriftDateien) alle = alle && istDatei(o + "/" + datei);
    if (alle) {
      r->schriftenOrdner = o;
      break;
    }
  }
  if (r->schriftenOrdner.empty()) {
    *fehler =
        "the Liberation fonts (LiberationSans-*.ttf, LiberationMono-*.ttf) are not found in " +
        ordner.front() + (ordner.size() > 1 ? " or the usual places" : "") +
        " (Debian package fonts-liberation2)";
    return false;
  }
  std::vector<std::string> profile;
  if (icc != nullptr && *icc != '\0') {
    profile = {icc};
  } else {
    profile = {TAVO_DRUCK_ICC_PROFIL, "/usr/share/color/icc/sRGB.icc"};
  }
  r->iccProfil.clear();
  for (const std::string& p : profile) {
    if (istDatei(p)) {
      r->iccProfil = p;
      break;
    }
  }
  if (r->iccProfil.empty()) {
    *fehler = "no sRGB colour profile is found (" + profile.front() +
              "; Debian package icc-profiles-free)";
    return false;
  }
  return true;
}

std::shared_ptr<const Grundlage> Grundlage::fuer(const Ressourcen& ressourcen,
                                                 std::string* fehler) {
  static std::mutex sperre;
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const Grundlage>> gemacht;
  // Held while building too, so threads asking for the same pair of paths wait and then share one
  // Grundlage. A failed build is not stored, and the next call tries again.
  std::lock_guard<std::mutex> halt(sperre);
  const auto schluessel = std::make_pair(ressourcen.schriftenOrdner, ressourcen.iccProfil);
  const auto it = gemacht.find(schluessel);
  if (it != gemacht.end()) return it->second;
  std::shared_ptr<Grundlage> neu(new Grundlage);
  if (!neu->baue(ressourcen, fehler)) return nullptr;
  gemacht[schluessel] = neu;
  return neu;
}

bool Grundlage::baue(const Ressourcen& ressourcen, std::string* fehler) {
  struct Stand {
    HPDF_STATUS fehler = HPDF_OK, detail = 0;
  } stand;
  HPDF_Doc pdf = HPDF_New(
      [](HPDF_STATUS f, HPDF_STATUS d, void* nutzer) {
        // Keeps the first error only, since later ones are often just its consequences.
        auto* s = static_cast<Stand*>(nutzer);
        if (s->fehler == HPDF_OK) *s = Stand{f, d};
      },
      &stand);
  if (pdf == nullptr) {
    *fehler = "the PDF library cannot be started";
    return false;
  }
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  bool gut = true;
  for (int i = 0; i < kSchriftAnzahl && gut; ++i) {
    const std::string pfad = ressourcen.schriftenOrdner + "/" + kSchriftDateien[i];
    const char* name = HPDF_LoadTTFontFromFile(pdf, pfad.c_str(), HPDF_TRUE);
    HPDF_Font f = name == nullptr ? nullptr : HPDF_GetFont(pdf, name, "WinAnsiEncoding");
    if (f == nullptr) {
      *fehler = "the font " + pfad + " cannot be read";
      gut = false;
      break;
    }
    // Measuring every code marks its glyph as used: the embedded subset
    // holds every character a document may show.
    for (int c = 0x20; c < 0x100; ++c) {
      const HPDF_BYTE b = static_cast<HPDF_BYTE>(c);
      // Widths are in thousandths of the font size: 556 means 5.56 pt at 10 pt.
      masse_[i].breite[c] = static_cast<int>(HPDF_Font_TextWidth(f, &b, 1).width);
    }
    masse_[i].oberlaenge = HPDF_Font_GetAscent(f);
    masse_[i].unterlaenge = HPDF_Font_GetDescent(f);
    // The number is noted now because the font handle ends with HPDF_Free; zerlege uses it to find
    // the font again in the written bytes.
    schriftObjekte_[i] = objektNummer(f);
  }
  // The 3 is the number of colour components, as RGB has. After a font failure the profile is not
  // loaded, so the font's message stays.
  HPDF_OutputIntent profil =
      gut ? HPDF_LoadIccProfileFromFile(pdf, ressourcen.iccProfil.c_str(), 3) : nullptr;
  if (gut && profil == nullptr) {
    *fehler = "the colour profile " + ressourcen.iccProfil + " cannot be read";
    gut = false;
  }
  std::string bytes;
  if (gut) {
    profilObjekt_ = objektNummer(profil);
    HPDF_AddPage(pdf);
    gut = HPDF_SaveToStream(pdf) == HPDF_OK;
    HPDF_UINT32 groesse = HPDF_GetStreamSize(pdf);
    bytes.assign(groesse, '\0');
    // A read that reaches the end of the stream may report a status other than HPDF_OK, so
    // delivery of the full count is accepted as well.
    gut = gut &&
          (groesse == 0 ||
           HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(&bytes[0]), &groesse) == HPDF_OK ||
           groesse == bytes.size());
    if (!gut) {
      char text[120];
      std::snprintf(text, sizeof(text), "the PDF library failed (error 0x%04X, detail %u)",
                    static_cast<unsigned>(stand.fehler), static_cast<unsigned>(stand.detail));
      *fehler = text;
    }
  }
  // Reached on failure as well as success. The bytes are a copy and the objects are known by
  // number, so zerlege needs nothing of the library's document.
  HPDF_Free(pdf);
  return gut && zerlege(bytes, fehler);
}

// Cuts libharu's document into its objects by the offsets of its cross
// reference table, and keeps those of the fonts and the profile.
bool Grundlage::zerlege(const std::string& pdf, std::string* fehler) {
  const std::size_t start = pdf.rfind("startxref");
  // "startxref" and its line end take 10 characters; the decimal offset of the table follows.
  const std::size_t xref = start == std::string::npos
                               ? std::string::npos
                               : static_cast<std::size_t>(std::atol(pdf.c_str() + start + 10));
  unsigned erste = 0, anzahl = 0;
  // Only a table whose section begins at object 0 is accepted, because below an entry's position
  // serves as its object number.
  if (xref >= pdf.size() || std::sscanf(pdf.c_str() + xref, "xref %u %u", &erste, &anzahl) != 2 ||
      erste != 0) {
    *fehler = "the PDF library wrote no readable cross reference table";
    return false;
  }
  // Skips the "xref" line and the line with first number and count. Each entry then takes 20
  // bytes: a ten-digit offset, a five-digit generation and, at index 17, 'n' for an object in use.
  std::size_t zeile = pdf.find('\n', pdf.find('\n', xref) + 1) + 1;
  std::vector<std::pair<std::size_t, int>> orte;  // (offset, number)
  for (unsigned n = 0; n < anzahl && zeile + 18 <= pdf.size(); ++n, zeile += 20) {
    if (pdf[zeile + 17] == 'n') orte.emplace_back(std::strtoul(&pdf[zeile], nullptr, 10), n);
  }
  // An object's end is not recorded, so it is taken as the start of the next one in the file: with
  // offsets 17 and 210 the first spans bytes 17 to 209. The last ends at the table.
  std::sort(orte.begin(), orte.end());
  std::vector<std::string> alle(anzahl);
  for (std::size_t i = 0; i < orte.size(); ++i) {
    const std::size_t ende = i + 1 < orte.size() ? orte[i + 1].first : xref;
    if (orte[i].first >= ende || ende > pdf.size()) continue;
    alle[orte[i].second] = pdf.substr(orte[i].first, ende - orte[i].first);
  }
  objekte_.assign(anzahl, std::string());
  // The round after the last font handles the colour profile, whose set lands in the last place of
  // huellen_.
  for (int i = 0; i <= kSchriftAnzahl; ++i) {
    const int wurzel = i < kSchriftAnzahl ? schriftObjekte_[i] : profilObjekt_;
    std::vector<int> offen = {wurzel};
    std::set<int> gesehen;
    while (!offen.empty()) {
      const int n = offen.back();
      offen.pop_back();
      // `gesehen` ends cycles and keeps objects reached by two ways from being walked twice.
      if (n <= 0 || n >= static_cast<int>(anzahl) || !gesehen.insert(n).second) continue;
      if (alle[n].empty()) {
        *fehler = "the PDF library wrote no object " + std::to_string(n);
        return false;
      }
      objekte_[n] = alle[n];
      for (const int v : verweise(alle[n])) offen.push_back(v);
    }
    huellen_[i].assign(gesehen.begin(), gesehen.end());
  }
  return true;
}

// Bit i of `schriften` selects font i: 5 (binary 101) gives Sans Regular and Sans Italic. The
// profile's objects are always included, and the set lists shared objects once, in ascending
// order. The pointers lead into objekte_ and hold only as long as this Grundlage lives.
std::vector<std::pair<int, const std::string*>> Grundlage::objekte(unsigned schriften) const {
  std::set<int> nummern(huellen_[kSchriftAnzahl].begin(), huellen_[kSchriftAnzahl].end());
  for (int i = 0; i < kSchriftAnzahl; ++i) {
    if ((schriften >> i) & 1u) nummern.insert(huellen_[i].begin(), huellen_[i].end());
  }
  std::vector<std::pair<int, const std::string*>> liste;
  for (const int n : nummern) liste.emplace_back(n, &objekte_[n]);
  return liste;
}

std::shared_ptr<const Seitenbilder> Grundlage::seitenbilder(
    const Formular& formular, const std::function<Seitenbilder()>& zeichne) const {
  // Held while `zeichne` runs, so a form is drawn once even if several threads ask; `zeichne` must
  // not call seitenbilder on the same Grundlage, or it would deadlock.
  std::lock_guard<std::mutex> halt(sperre_);
  Bilder& b = bilder_[&formular];
  // The address alone is not enough: a new Formular may sit where a destroyed one was. The weak
  // pointer has then expired, and the form is drawn anew.
  if (b.bilder != nullptr && b.formular.lock().get() == &formular) return b.bilder;
  // Forms no longer alive give their place up.
  for (auto it = bilder_.begin(); it != bilder_.end();) {
    // The entry `b` refers to is spared, although its weak pointer is still empty or expired here;
    // erasing it would leave `b` dangling.
    it = it->first != &formular && it->second.formular.expired() ? bilder_.erase(it) : ++it;
  }
  // Requires that a shared_ptr owns `formular`. Only a weak reference is kept, so the cache does
  // not keep forms alive.
  b.formular = formular.shared_from_this();
  b.bilder = std::make_shared<const Seitenbilder>(zeichne());
  return b.bilder;
}

}  // namespace druck
}  // namespace tavo
