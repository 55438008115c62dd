// Drawing prepared forms into a PDF/A-1b document with libharu.

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_list.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_pdfa.h>
#include <hpdf_streams.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "formular.h"
#include "tavo/zeichensatz.h"

#ifndef TAVO_DRUCK_SCHRIFTEN_ORDNER
#define TAVO_DRUCK_SCHRIFTEN_ORDNER ""
#endif
#ifndef TAVO_DRUCK_ICC_PROFIL
#define TAVO_DRUCK_ICC_PROFIL ""
#endif

namespace tavo {
namespace druck {

namespace {

constexpr double kPunkteJeMm = 72.0 / 25.4;
const char* const kSchriftDateien[2][3] = {
    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf"},
    {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf"}};
const char* const kEntwurf = "Entwurf - nicht plausibel";

bool istDatei(const std::string& pfad) {
  struct stat info;
  return !pfad.empty() && ::stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The fonts are used in WinAnsiEncoding, the encoding PDF/A asks of
// TrueType text fonts. It holds every printable character of ISO 8859-15:
// the eight that set places where Latin-1 has others move to their
// WinAnsi positions; control characters become '?'.
std::string winAnsi(const std::string& latin9) {
  std::string ziel;
  ziel.reserve(latin9.size());
  for (const char c : latin9) {
    const unsigned char b = static_cast<unsigned char>(c);
    switch (b) {
      case 0xA4: ziel += '\x80'; break;  // euro sign
      case 0xA6: ziel += '\x8A'; break;  // S caron
      case 0xA8: ziel += '\x9A'; break;  // s caron
      case 0xB4: ziel += '\x8E'; break;  // Z caron
      case 0xB8: ziel += '\x9E'; break;  // z caron
      case 0xBC: ziel += '\x8C'; break;  // OE
      case 0xBD: ziel += '\x9C'; break;  // oe
      case 0xBE: ziel += '\x9F'; break;  // Y diaeresis
      default: ziel += (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) ? '?' : c;
    }
  }
  return ziel;
}

// Printable ASCII for the document information; the rest becomes '?'.
std::string ascii(const std::string& latin9) {
  std::string ziel;
  for (const char c : latin9) ziel += (c >= 0x20 && c < 0x7F) ? c : '?';
  return ziel;
}

std::string xmlText(const std::string& text) {
  std::string ziel;
  for (const char c : text) {
    switch (c) {
      case '&': ziel += "&amp;"; break;
      case '<': ziel += "&lt;"; break;
      case '>': ziel += "&gt;"; break;
      case '"': ziel += "&quot;"; break;
      default: ziel += c;
    }
  }
  return ziel;
}

// An amount in cents; none when the case gives no value.
using Cent = std::optional<long long>;
constexpr long long kMaxCent = 1000000000000000000LL / 100;  // far beyond any field

// "1500.00", "-12", "10000" or "3.5" as cents; false for anything else,
// which is then printed as the case holds it.
bool leseCent(const std::string& text, long long* cent) {
  std::size_t i = 0;
  bool negativ = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativ = text[i++] == '-';
  long long euro = 0;
  std::size_t ziffern = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (euro > kMaxCent / 100) return false;
    euro = euro * 10 + (text[i++] - '0');
    ++ziffern;
  }
  long long rest = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::size_t nach = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && nach < 2) {
      rest = rest * 10 + (text[i++] - '0');
      ++nach;
    }
    if (nach == 0) return false;
    if (nach == 1) rest *= 10;
  }
  if (ziffern == 0 || i != text.size()) return false;
  *cent = (negativ ? -1 : 1) * (euro * 100 + rest);
  return true;
}

std::string gruppiere(long long zahl, const std::string& trenner) {
  std::string ziffern = std::to_string(zahl);
  std::string ziel;
  const std::size_t n = ziffern.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) ziel += trenner;
    ziel += ziffern[i];
  }
  return ziel;
}

}  // namespace

bool Ressourcen::finde(Ressourcen* r, std::string* fehler) {
  const char* schriften = std::getenv("TAVO_DRUCK_SCHRIFTEN");
  const char* icc = std::getenv("TAVO_DRUCK_ICC");
  std::vector<std::string> ordner;
  if (schriften != nullptr && *schriften != '\0') {
    ordner = {schriften};
  } else {
    ordner = {TAVO_DRUCK_SCHRIFTEN_ORDNER, "/usr/share/fonts/truetype/liberation2",
              "/usr/share/fonts/truetype/liberation"};
  }
  r->schriftenOrdner.clear();
  for (const std::string& o : ordner) {
    bool alle = !o.empty();
    for (const auto& reihe : kSchriftDateien) {
      for (const char* datei : reihe) alle = alle && istDatei(o + "/" + datei);
    }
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

struct PdfDokument::Impl {
  Ressourcen ressourcen;
  HPDF_Doc pdf = nullptr;
  HPDF_STATUS fehler = HPDF_OK;
  HPDF_STATUS detail = 0;
  HPDF_Font schriften[2][3] = {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}};
  bool mitInfo = false;
  bool fertig = false;
  std::string titel, thema, stichwoerter;

  // Per page.
  HPDF_Page seite = nullptr;
  double seitenHoehe = 0;

  std::string meldung(const std::string& was) const {
    char text[160];
    std::snprintf(text, sizeof(text), "%s: the PDF library failed (error 0x%04X, detail %u)",
                  was.c_str(), static_cast<unsigned>(fehler), static_cast<unsigned>(detail));
    return text;
  }

  HPDF_Font schrift(Schrift s, Schnitt n) {
    const int i = s == Schrift::kSans ? 0 : 1;
    const int j = n == Schnitt::kNormal ? 0 : n == Schnitt::kFett ? 1 : 2;
    if (schriften[i][j] == nullptr) {
      const std::string pfad = ressourcen.schriftenOrdner + "/" + kSchriftDateien[i][j];
      const char* name = HPDF_LoadTTFontFromFile(pdf, pfad.c_str(), HPDF_TRUE);
      if (name != nullptr) schriften[i][j] = HPDF_GetFont(pdf, name, "WinAnsiEncoding");
    }
    return schriften[i][j];
  }

  double px(double mm) const { return mm * kPunkteJeMm; }
  double py(double mm) const { return (seitenHoehe - mm) * kPunkteJeMm; }

  void farbeFuellung(const Farbe& f) {
    HPDF_Page_SetRGBFill(seite, static_cast<HPDF_REAL>(f.r), static_cast<HPDF_REAL>(f.g),
                         static_cast<HPDF_REAL>(f.b));
  }
  void farbeStrich(const Farbe& f) {
    HPDF_Page_SetRGBStroke(seite, static_cast<HPDF_REAL>(f.r), static_cast<HPDF_REAL>(f.g),
                           static_cast<HPDF_REAL>(f.b));
  }

  double breite(HPDF_Font f, double groesse, const std::string& text) {
    if (text.empty() || f == nullptr) return 0;
    const std::size_t laenge = std::min<std::size_t>(text.size(), HPDF_LIMIT_MAX_STRING_LEN);
    const HPDF_TextWidth b = HPDF_Font_TextWidth(f, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                                 static_cast<HPDF_UINT>(laenge));
    return b.width * groesse / 1000.0 / kPunkteJeMm;  // millimetres
  }

  // How many bytes of `text` fit into `b` millimetres, in one pass.
  std::size_t passt(HPDF_Font f, double groesse, const std::string& text, double b,
                    std::size_t ab = 0) {
    if (text.size() <= ab || f == nullptr) return 0;
    const std::size_t laenge = std::min<std::size_t>(text.size() - ab, HPDF_LIMIT_MAX_STRING_LEN);
    return HPDF_Font_MeasureText(f, reinterpret_cast<const HPDF_BYTE*>(text.data() + ab),
                                 static_cast<HPDF_UINT>(laenge),
                                 static_cast<HPDF_REAL>(px(b + 0.01)),
                                 static_cast<HPDF_REAL>(groesse), 0, 0, HPDF_FALSE, nullptr);
  }

  // One line of text (WinAnsi bytes) in the box, vertically centred, aligned
  // as the style says, cut at the right when `kuerzen` and it is too wide.
  void zeile(const Stil& st, double x, double y, double b, double h, std::string text, bool kuerzen,
             Ausrichtung ausrichtung, double wortabstand = 0) {
    HPDF_Font f = schrift(st.schrift, st.schnitt);
    if (f == nullptr || text.empty()) return;
    // No line on any page holds more; the PDF library takes no longer text.
    if (text.size() > HPDF_LIMIT_MAX_STRING_LEN) text.resize(HPDF_LIMIT_MAX_STRING_LEN);
    if (kuerzen) {
      text.resize(passt(f, st.groesse, text, b));
      if (text.empty()) return;
    }
    const double w = breite(f, st.groesse, text);
    double links = x;
    if (ausrichtung == Ausrichtung::kRechts) links = x + b - w;
    if (ausrichtung == Ausrichtung::kMitte) links = x + (b - w) / 2;
    const double asc = HPDF_Font_GetAscent(f) * st.groesse / 1000.0 / kPunkteJeMm;
    const double desc = HPDF_Font_GetDescent(f) * st.groesse / 1000.0 / kPunkteJeMm;
    const double grundlinie = y + (h - (asc - desc)) / 2 + asc;
    farbeFuellung(st.farbe);
    HPDF_Page_BeginText(seite);
    HPDF_Page_SetFontAndSize(seite, f, static_cast<HPDF_REAL>(st.groesse));
    if (wortabstand != 0) HPDF_Page_SetWordSpace(seite, static_cast<HPDF_REAL>(wortabstand));
    HPDF_Page_TextOut(seite, static_cast<HPDF_REAL>(px(links)),
                      static_cast<HPDF_REAL>(py(grundlinie)), text.c_str());
    if (wortabstand != 0) HPDF_Page_SetWordSpace(seite, 0);
    HPDF_Page_EndText(seite);
  }

  void hintergrund(const Stil& st, double x, double y, double b, double h) {
    if (!st.mitHintergrund) return;
    farbeFuellung(st.hintergrund);
    HPDF_Page_Rectangle(seite, static_cast<HPDF_REAL>(px(x)), static_cast<HPDF_REAL>(py(y + h)),
                        static_cast<HPDF_REAL>(px(b)), static_cast<HPDF_REAL>(px(h)));
    HPDF_Page_Fill(seite);
  }

  void strichStil(const Stil& st) {
    HPDF_Page_SetLineWidth(seite, static_cast<HPDF_REAL>(px(st.strichstaerke)));
    farbeStrich(st.farbe);
    static const HPDF_UINT16 kStriche[] = {3, 2};
    static const HPDF_UINT16 kPunkte[] = {1, 2};
    if (st.muster == Muster::kGestrichelt) HPDF_Page_SetDash(seite, kStriche, 2, 0);
    if (st.muster == Muster::kPunktiert) HPDF_Page_SetDash(seite, kPunkte, 2, 0);
  }
  void strichEnde(const Stil& st) {
    if (st.muster != Muster::kDurchgehend) HPDF_Page_SetDash(seite, nullptr, 0, 0);
  }

  void kasten(const Stil& st, double x, double y, double b, double h, double teilung) {
    const bool strich = st.strichstaerke > 0;
    if (strich) strichStil(st);
    if (st.mitFuellung) farbeFuellung(st.fuellung);
    HPDF_Page_Rectangle(seite, static_cast<HPDF_REAL>(px(x)), static_cast<HPDF_REAL>(py(y + h)),
                        static_cast<HPDF_REAL>(px(b)), static_cast<HPDF_REAL>(px(h)));
    if (st.mitFuellung && strich) {
      HPDF_Page_FillStroke(seite);
    } else if (st.mitFuellung) {
      HPDF_Page_Fill(seite);
    } else if (strich) {
      HPDF_Page_Stroke(seite);
    } else {
      HPDF_Page_EndPath(seite);
    }
    if (strich && teilung > 0) {
      HPDF_Page_MoveTo(seite, static_cast<HPDF_REAL>(px(x + b - teilung)),
                       static_cast<HPDF_REAL>(py(y)));
      HPDF_Page_LineTo(seite, static_cast<HPDF_REAL>(px(x + b - teilung)),
                       static_cast<HPDF_REAL>(py(y + h)));
      HPDF_Page_Stroke(seite);
    }
    if (strich) strichEnde(st);
  }

  void linie(const Stil& st, double x1, double y1, double x2, double y2) {
    if (st.strichstaerke <= 0) return;
    strichStil(st);
    HPDF_Page_MoveTo(seite, static_cast<HPDF_REAL>(px(x1)), static_cast<HPDF_REAL>(py(y1)));
    HPDF_Page_LineTo(seite, static_cast<HPDF_REAL>(px(x2)), static_cast<HPDF_REAL>(py(y2)));
    HPDF_Page_Stroke(seite);
    strichEnde(st);
  }

  // Text wrapped at word boundaries into the width; a word wider than the
  // box is broken. Block alignment spreads every line but the last.
  void absatz(const Stil& st, double x, double y, double b, const std::string& text) {
    HPDF_Font f = schrift(st.schrift, st.schnitt);
    if (f == nullptr) return;
    std::vector<std::string> zeilen;
    std::string aktuell;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t ende = text.find(' ', i);
      if (ende == std::string::npos) ende = text.size();
      std::string wort = text.substr(i, ende - i);
      i = ende + 1;
      const std::string probe = aktuell.empty() ? wort : aktuell + " " + wort;
      if (breite(f, st.groesse, probe) <= b + 0.01) {
        aktuell = probe;
        continue;
      }
      if (!aktuell.empty()) zeilen.push_back(aktuell);
      aktuell.clear();
      std::size_t ab = 0;
      while (wort.size() - ab > 1) {
        const std::size_t n = std::max<std::size_t>(1, passt(f, st.groesse, wort, b, ab));
        if (ab + n >= wort.size()) break;
        zeilen.push_back(wort.substr(ab, n));
        ab += n;
      }
      aktuell = wort.substr(ab);
    }
    if (!aktuell.empty()) zeilen.push_back(aktuell);
    const double zeilenHoehe = st.groesse * st.zeilenabstand / kPunkteJeMm;
    for (std::size_t z = 0; z < zeilen.size(); ++z) {
      double wortabstand = 0;
      if (st.ausrichtung == Ausrichtung::kBlock && z + 1 < zeilen.size()) {
        const long luecken = static_cast<long>(std::count(zeilen[z].begin(), zeilen[z].end(), ' '));
        if (luecken > 0) {
          wortabstand = px(b - breite(f, st.groesse, zeilen[z])) / static_cast<double>(luecken);
        }
      }
      zeile(st, x, y + z * zeilenHoehe, b, zeilenHoehe, zeilen[z], false,
            st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung,
            wortabstand);
    }
  }

  void entwurf() {
    HPDF_Font f = schrift(Schrift::kSans, Schnitt::kFett);
    if (f == nullptr) return;
    const double groesse = 44;
    const double w = breite(f, groesse, kEntwurf);
    const double winkel = std::atan2(HPDF_Page_GetHeight(seite), HPDF_Page_GetWidth(seite));
    const double c = std::cos(winkel);
    const double s = std::sin(winkel);
    const double mx = HPDF_Page_GetWidth(seite) / 2;
    const double my = HPDF_Page_GetHeight(seite) / 2;
    const double halb = px(w) / 2;
    HPDF_Page_SetRGBStroke(seite, 0.85f, 0.1f, 0.1f);
    HPDF_Page_SetLineWidth(seite, 0.8f);
    HPDF_Page_BeginText(seite);
    HPDF_Page_SetFontAndSize(seite, f, static_cast<HPDF_REAL>(groesse));
    HPDF_Page_SetTextRenderingMode(seite, HPDF_STROKE);
    HPDF_Page_SetTextMatrix(seite, static_cast<HPDF_REAL>(c), static_cast<HPDF_REAL>(s),
                            static_cast<HPDF_REAL>(-s), static_cast<HPDF_REAL>(c),
                            static_cast<HPDF_REAL>(mx - c * halb + s * groesse / 3),
                            static_cast<HPDF_REAL>(my - s * halb - c * groesse / 3));
    HPDF_Page_ShowText(seite, kEntwurf);
    HPDF_Page_SetTextRenderingMode(seite, HPDF_FILL);
    HPDF_Page_EndText(seite);
    // The same once more, level in the top margin, where it is read first.
    Stil kopf;
    kopf.schnitt = Schnitt::kFett;
    kopf.groesse = 9;
    kopf.farbe = Farbe{0.85, 0.1, 0.1};
    zeile(kopf, 0, 1.5, HPDF_Page_GetWidth(seite) / kPunkteJeMm, 4, kEntwurf, false,
          Ausrichtung::kMitte);
  }

  HPDF_Page neueSeite(double breiteMm, double hoeheMm) {
    seite = HPDF_AddPage(pdf);
    if (seite == nullptr) return nullptr;
    seitenHoehe = hoeheMm;
    HPDF_Page_SetWidth(seite, static_cast<HPDF_REAL>(px(breiteMm)));
    HPDF_Page_SetHeight(seite, static_cast<HPDF_REAL>(px(hoeheMm)));
    return seite;
  }

  // The form objects of the pages drawn so far, per form and page; null
  // where one could not be made (the page then keeps its own drawing).
  std::map<std::pair<const Formular*, std::size_t>, HPDF_Dict> festeTeile;
  std::vector<std::shared_ptr<const Formular>> gezeichnet;  // keeps those addresses valid

  // Moves what the current page holds into a form object with the page's
  // fonts and empties the page; null when that fails.
  HPDF_Dict alsFormObjekt(const Seite& s) {
    auto* attr = static_cast<HPDF_PageAttr>(seite->attr);
    HPDF_Stream inhalt = attr->stream;
    const HPDF_UINT32 groesse = HPDF_Stream_Size(inhalt);
    std::string bytes(groesse, '\0');
    HPDF_UINT gelesen = groesse;
    if (groesse > 0 &&
        (HPDF_Stream_Seek(inhalt, 0, HPDF_SEEK_SET) != HPDF_OK ||
         HPDF_Stream_Read(inhalt, reinterpret_cast<HPDF_BYTE*>(&bytes[0]), &gelesen) != HPDF_OK ||
         gelesen != groesse)) {
      return nullptr;
    }
    HPDF_Dict teil = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    if (teil == nullptr) return nullptr;
    teil->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    teil->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    HPDF_Dict_AddName(teil, "Type", "XObject");
    HPDF_Dict_AddName(teil, "Subtype", "Form");
    HPDF_Box kasten = {0, 0, static_cast<HPDF_REAL>(px(s.breite)),
                       static_cast<HPDF_REAL>(px(s.hoehe))};
    HPDF_Dict_Add(teil, "BBox", HPDF_Box_Array_New(pdf->mmgr, kasten));
    HPDF_Dict mittel = HPDF_Dict_New(pdf->mmgr);
    HPDF_Dict schriftListe = HPDF_Dict_New(pdf->mmgr);
    HPDF_Dict_Add(teil, "Resources", mittel);
    HPDF_Dict_Add(mittel, "Font", schriftListe);
    if (attr->fonts != nullptr) {
      for (HPDF_UINT i = 0; i < attr->fonts->list->count; ++i) {
        auto* element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(attr->fonts->list, i));
        // The page holds the fonts through proxies; the form refers to the fonts.
        void* schriftObjekt = element->value;
        const auto* kopf = static_cast<const HPDF_Obj_Header*>(schriftObjekt);
        if ((kopf->obj_class & HPDF_OCLASS_ANY) == HPDF_OCLASS_PROXY) {
          schriftObjekt = static_cast<HPDF_Proxy>(schriftObjekt)->obj;
        }
        HPDF_Dict_Add(schriftListe, element->key, schriftObjekt);
      }
    }
    HPDF_Stream_Write(teil->stream, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                      static_cast<HPDF_UINT>(bytes.size()));
    HPDF_MemStream_FreeData(inhalt);
    return fehler == HPDF_OK ? teil : nullptr;
  }

  void zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf);
  void befundSeiten(const std::vector<std::string>& befunde, const std::string& ueberschrift);
  bool schliesse(std::string* fehlerText);
};

namespace {

// The amounts of a case, computed in the order the template defines them.
std::vector<Cent> rechne(const Formular& formular, const Werte& werte,
                         std::vector<std::string>* roh) {
  std::vector<Cent> betraege(formular.anzahlBetraege);
  roh->assign(formular.anzahlBetraege, std::string());
  for (const auto& ort : formular.betragOrte) {
    const Schritt& s = formular.seiten[ort.first].schritte[ort.second];
    Cent wert;
    if (s.bezug >= 0) {
      wert = betraege[s.bezug];
      (*roh)[s.betrag] = (*roh)[s.bezug];
    } else if (s.berechnung.art == Berechnung::Art::kProzent) {
      const Cent& basis = betraege[s.berechnung.basis];
      if (basis) {
        // Commercial rounding: halves away from zero.
        const long long produkt = *basis * s.berechnung.satzHundertstel;
        const long long betrag = (std::llabs(produkt) + 5000) / 10000;
        wert = produkt < 0 ? -betrag : betrag;
      }
    } else if (s.berechnung.art == Berechnung::Art::kSumme) {
      for (const auto& [vorzeichen, index] : s.berechnung.summanden) {
        if (betraege[index]) wert = wert.value_or(0) + vorzeichen * *betraege[index];
      }
    } else {
      const auto it = werte.kennzahlen.find(s.kennzahl);
      long long cent = 0;
      if (it != werte.kennzahlen.end() && !it->second.empty()) {
        if (leseCent(it->second, &cent)) {
          wert = cent;
        } else {
          (*roh)[s.betrag] = it->second;  // printed as it stands
        }
      }
    }
    if (wert && std::llabs(*wert) > kMaxCent) wert.reset();
    betraege[s.betrag] = wert;
  }
  return betraege;
}

std::string feldWert(const Schritt& s, const Werte& werte) {
  auto hole = [](const std::map<std::string, std::string>& quelle,
                 const std::string& name) -> std::string {
    const auto it = quelle.find(name);
    return it == quelle.end() ? std::string() : it->second;
  };
  if (!s.kennzahl.empty()) return hole(werte.kennzahlen, s.kennzahl);
  if (!s.quelle.empty()) return hole(werte.quellen, s.quelle);
  std::string text;
  for (const auto& [quelle, vortext] : s.teile) {
    const std::string teil = hole(werte.quellen, quelle);
    if (teil.empty()) continue;
    // A separator only between parts; a prefix that is a word stays.
    const bool trenner = vortext.find_first_not_of(" ,;-/") == std::string::npos;
    if (!text.empty() || !trenner) text += vortext;
    text += teil;
  }
  return text;
}

std::string datum(const Stil& st, const std::string& wert) {
  if (wert.size() != 8 || wert.find_first_not_of("0123456789") != std::string::npos) return wert;
  const std::size_t t = st.eingabe.find("TT");
  const std::size_t m = st.eingabe.find("MM");
  const std::size_t j = st.eingabe.find("JJJJ");
  std::string ziel = st.ausgabe;
  auto setze = [&ziel](const char* platz, const std::string& teil) {
    const std::size_t p = ziel.find(platz);
    if (p != std::string::npos) ziel.replace(p, std::strlen(platz), teil);
  };
  setze("JJJJ", wert.substr(j, 4));
  setze("MM", wert.substr(m, 2));
  setze("TT", wert.substr(t, 2));
  return ziel;
}

}  // namespace

void PdfDokument::Impl::zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf) {
  std::vector<std::string> roh;
  std::vector<Cent> betraege;
  if (werte != nullptr) betraege = rechne(formular, *werte, &roh);
  for (std::size_t nr = 0; nr < formular.seiten.size(); ++nr) {
    const Seite& s = formular.seiten[nr];
    if (neueSeite(s.breite, s.hoehe) == nullptr) return;
    // Fields that close up: the places of each group, taken in turn.
    std::vector<std::vector<double>> plaetze(formular.anzahlGruppen);
    std::vector<std::size_t> naechster(formular.anzahlGruppen, 0);
    for (const Schritt& t : s.schritte) {
      if (t.gruppe >= 0) plaetze[t.gruppe].push_back(t.y);
    }
    // The form's own drawing is the same on every copy of the page: drawn
    // once per document into a form object that each copy shows.
    const auto schluessel = std::make_pair(&formular, nr);
    const auto vorhanden = festeTeile.find(schluessel);
    const bool festZeichnen = vorhanden == festeTeile.end();
    if (!festZeichnen && vorhanden->second != nullptr) {
      HPDF_Page_ExecuteXObject(seite, vorhanden->second);
    }
    for (int durchgang = festZeichnen ? 0 : 1; durchgang < 2; ++durchgang) {
      if (durchgang == 1 && festZeichnen) {
        HPDF_Dict teil = alsFormObjekt(s);
        festeTeile[schluessel] = teil;
        if (teil != nullptr) HPDF_Page_ExecuteXObject(seite, teil);
      }
      for (const Schritt& t : s.schritte) {
        const bool fest = t.art != Schritt::Art::kFeld && t.art != Schritt::Art::kBetrag &&
                          t.art != Schritt::Art::kMarkierung;
        if (fest != (durchgang == 0)) continue;
        const Stil& st = formular.stile[t.stil];
        switch (t.art) {
          case Schritt::Art::kText:
            hintergrund(st, t.x, t.y, t.breite, t.hoehe);
            zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(t.text), false,
                  st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung);
            break;
          case Schritt::Art::kAbsatz:
            hintergrund(st, t.x, t.y, t.breite, t.hoehe);
            absatz(st, t.x, t.y, t.breite, winAnsi(t.text));
            break;
          case Schritt::Art::kLinie: linie(st, t.x, t.y, t.breite, t.hoehe); break;
          case Schritt::Art::kRahmen:
          case Schritt::Art::kKaestchen: kasten(st, t.x, t.y, t.breite, t.hoehe, t.teilung); break;
          case Schritt::Art::kKennzahl:
            hintergrund(st, t.x, t.y, t.breite, t.hoehe);
            zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(t.text), true, Ausrichtung::kMitte);
            break;
          case Schritt::Art::kFeld: {
            if (werte == nullptr || t.nurAlsErsatz) break;
            const Schritt* quelle = &t;
            std::string wert = feldWert(t, *werte);
            if (wert.empty() && t.ersatz >= 0) {
              quelle = &s.schritte[t.ersatz];
              wert = feldWert(*quelle, *werte);
            }
            if (wert.empty()) break;
            if (quelle->maxLaenge > 0 && static_cast<long>(wert.size()) > quelle->maxLaenge) {
              wert.resize(static_cast<std::size_t>(quelle->maxLaenge));
            }
            if (quelle->datumStil >= 0) wert = datum(formular.stile[quelle->datumStil], wert);
            double y = quelle->y;
            if (t.gruppe >= 0) y = plaetze[t.gruppe][naechster[t.gruppe]++];
            const Stil& qs = formular.stile[quelle->stil];
            zeile(qs, quelle->x, y, quelle->breite, quelle->hoehe, winAnsi(wert), true,
                  qs.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : qs.ausrichtung);
            break;
          }
          case Schritt::Art::kBetrag: {
            if (werte == nullptr) break;
            if (!roh[t.betrag].empty() && !betraege[t.betrag]) {
              zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(roh[t.betrag]), true,
                    Ausrichtung::kRechts);
              break;
            }
            if (!betraege[t.betrag]) break;
            long long cent = *betraege[t.betrag];
            if (t.ohneVorzeichen) cent = std::llabs(cent);
            if (cent == 0 && !formular.nullDrucken) break;
            const bool negativ = cent < 0;
            const long long betrag = std::llabs(cent);
            std::string euro = gruppiere(betrag / 100, st.tausendertrenner);
            if (negativ) euro = st.minusVoran ? "-" + euro : euro + "-";
            char centText[4];
            std::snprintf(centText, sizeof(centText), "%02lld", betrag % 100);
            if (st.nachkommastellen == 0) {
              zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(euro), true, Ausrichtung::kRechts);
            } else if (st.centbreite > 0 && st.centbreite < t.breite) {
              zeile(st, t.x, t.y, t.breite - st.centbreite - 0.5, t.hoehe, winAnsi(euro), true,
                    Ausrichtung::kRechts);
              zeile(st, t.x + t.breite - st.centbreite, t.y, st.centbreite, t.hoehe, centText, true,
                    Ausrichtung::kMitte);
            } else {
              zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(euro + st.dezimaltrenner + centText),
                    true, Ausrichtung::kRechts);
            }
            break;
          }
          case Schritt::Art::kMarkierung: {
            if (werte == nullptr) break;
            const auto it = werte->quellen.find(t.quelle);
            if (it == werte->quellen.end()) break;
            for (const auto& [wert, kasten] : t.auswahl) {
              bool gleich = wert == it->second;
              if (t.text == "zahl") {
                char* e1 = nullptr;
                char* e2 = nullptr;
                const long a = std::strtol(wert.c_str(), &e1, 10);
                const long b = std::strtol(it->second.c_str(), &e2, 10);
                gleich =
                    !wert.empty() && !it->second.empty() && *e1 == '\0' && *e2 == '\0' && a == b;
              }
              if (!gleich) continue;
              const Kasten& k = formular.kaestchen[kasten];
              zeile(st, k.x, k.y, k.breite, k.hoehe, winAnsi(formular.markierungsZeichen), true,
                    Ausrichtung::kMitte);
            }
            break;
          }
        }
      }
    }
    if (mitEntwurf) entwurf();
  }
}

void PdfDokument::Impl::befundSeiten(const std::vector<std::string>& befunde,
                                     const std::string& ueberschrift) {
  Stil titel;
  titel.schnitt = Schnitt::kFett;
  titel.groesse = 12;
  Stil text;
  text.groesse = 8.5;
  text.zeilenabstand = 1.3;
  const double links = 18, rechts = 192, oben = 20, unten = 280;
  double y = unten;
  for (std::size_t i = 0; i < befunde.size(); ++i) {
    if (y > unten - 10) {
      if (neueSeite(210, 297) == nullptr) return;
      const std::string kopf = winAnsi(ueberschrift);
      HPDF_Font f = schrift(titel.schrift, titel.schnitt);
      const double zeilen =
          std::max(1.0, std::ceil(breite(f, titel.groesse, kopf) / (rechts - links) + 0.15));
      absatz(titel, links, oben, rechts - links, kopf);
      y = oben + zeilen * titel.groesse * titel.zeilenabstand / kPunkteJeMm + 4;
      entwurf();
    }
    // Each finding as its own paragraph; a long one wraps.
    HPDF_Font f = schrift(text.schrift, text.schnitt);
    const std::string zeilenText = winAnsi(befunde[i]);
    const double zeilen =
        std::max(1.0, std::ceil(breite(f, text.groesse, zeilenText) / (rechts - links) + 0.15));
    absatz(text, links, y, rechts - links, zeilenText);
    y += zeilen * text.groesse * text.zeilenabstand / kPunkteJeMm + 1.5;
  }
}

bool PdfDokument::Impl::schliesse(std::string* fehlerText) {
  if (fertig) {
    *fehlerText = "the document is already finished";
    return false;
  }
  fertig = true;
  if (fehler != HPDF_OK) {
    *fehlerText = meldung("drawing");
    return false;
  }
  if (HPDF_GetCurrentPage(pdf) == nullptr) {
    *fehlerText = "the document has no page";
    return false;
  }
  HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, ascii(titel).c_str());
  HPDF_SetInfoAttr(pdf, HPDF_INFO_SUBJECT, ascii(thema).c_str());
  HPDF_SetInfoAttr(pdf, HPDF_INFO_KEYWORDS, ascii(stichwoerter).c_str());
  HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "tavo print");
  HPDF_SetInfoAttr(pdf, HPDF_INFO_PRODUCER, "tavo print with libharu");
  // PDF/A-1b: the identifier, the sRGB output intent and the metadata, the
  // latter written here with its texts escaped for XML.
  {
    // The identifier is made from the local time (localtime, which shares the
    // C library's time-zone state): one document at a time.
    static std::mutex zeitSperre;
    std::lock_guard<std::mutex> sperre(zeitSperre);
    HPDF_PDFA_GenerateID(pdf);
  }
  HPDF_OutputIntent profil = HPDF_LoadIccProfileFromFile(pdf, ressourcen.iccProfil.c_str(), 3);
  if (profil != nullptr) HPDF_PDFA_AppendOutputIntents(pdf, "sRGB IEC61966-2.1", profil);
  const std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "<dc:format>application/pdf</dc:format>\n"
      "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
      xmlText(ascii(titel)) +
      "</rdf:li></rdf:Alt></dc:title>\n"
      "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
      xmlText(ascii(thema)) +
      "</rdf:li></rdf:Alt></dc:description>\n"
      "</rdf:Description>\n"
      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
      "<xmp:CreatorTool>tavo print</xmp:CreatorTool>\n"
      "</rdf:Description>\n"
      "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
      "<pdf:Producer>tavo print with libharu</pdf:Producer>\n"
      "<pdf:Keywords>" +
      xmlText(ascii(stichwoerter)) +
      "</pdf:Keywords>\n"
      "</rdf:Description>\n"
      "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
      "<pdfaid:part>1</pdfaid:part>\n"
      "<pdfaid:conformance>B</pdfaid:conformance>\n"
      "</rdf:Description>\n"
      "</rdf:RDF>\n"
      "</x:xmpmeta>\n"
      "<?xpacket end=\"w\"?>";
  HPDF_Dict metadaten = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
  if (metadaten != nullptr) {
    metadaten->filter = HPDF_STREAM_FILTER_NONE;
    HPDF_Dict_AddName(metadaten, "Type", "Metadata");
    HPDF_Dict_AddName(metadaten, "Subtype", "XML");
    HPDF_Stream_Write(metadaten->stream, reinterpret_cast<const HPDF_BYTE*>(xmp.data()),
                      static_cast<HPDF_UINT>(xmp.size()));
    HPDF_Dict_Add(pdf->catalog, "Metadata", metadaten);
  }
  if (fehler != HPDF_OK || profil == nullptr || metadaten == nullptr) {
    *fehlerText = profil == nullptr && fehler == HPDF_OK
                      ? "the colour profile " + ressourcen.iccProfil + " cannot be read"
                      : meldung("finishing the document");
    return false;
  }
  return true;
}

PdfDokument::PdfDokument(const Ressourcen& ressourcen) : impl_(new Impl) {
  impl_->ressourcen = ressourcen;
  // libharu reports through this and returns; the first error is kept.
  impl_->pdf = HPDF_New(
      [](HPDF_STATUS fehler, HPDF_STATUS detail, void* nutzer) {
        auto* impl = static_cast<Impl*>(nutzer);
        if (impl->fehler == HPDF_OK) {
          impl->fehler = fehler;
          impl->detail = detail;
        }
      },
      impl_.get());
  if (impl_->pdf != nullptr) {
    HPDF_SetCompressionMode(impl_->pdf, HPDF_COMP_ALL);
    impl_->pdf->pdf_version = HPDF_VER_14;
  }
}

PdfDokument::~PdfDokument() {
  if (impl_->pdf != nullptr) HPDF_Free(impl_->pdf);
}

bool PdfDokument::fuegeHinzu(const Formular& formular, const Werte* werte,
                             const std::vector<std::string>& befunde,
                             const std::string& ueberschrift, std::string* fehler) {
  if (impl_->pdf == nullptr || impl_->fertig) {
    *fehler = impl_->pdf == nullptr ? "the PDF library cannot be started"
                                    : "the document is already finished";
    return false;
  }
  if (!impl_->mitInfo) {
    impl_->mitInfo = true;
    impl_->titel = formular.titel;
    impl_->thema = formular.thema;
    impl_->stichwoerter = formular.stichwoerter;
  }
  if (impl_->gezeichnet.empty() || impl_->gezeichnet.back().get() != &formular) {
    bool bekannt = false;
    for (const auto& f : impl_->gezeichnet) bekannt = bekannt || f.get() == &formular;
    if (!bekannt) impl_->gezeichnet.push_back(formular.shared_from_this());
  }
  impl_->zeichne(formular, werte, !befunde.empty());
  if (!befunde.empty()) impl_->befundSeiten(befunde, ueberschrift);
  if (impl_->fehler != HPDF_OK) {
    *fehler = impl_->meldung(tavo::host::latin9ToUtf8(formular.name));
    return false;
  }
  return true;
}

bool PdfDokument::alsBytes(std::string* ziel, std::string* fehler) {
  if (!impl_->schliesse(fehler)) return false;
  if (HPDF_SaveToStream(impl_->pdf) != HPDF_OK) {
    *fehler = impl_->meldung("writing the document");
    return false;
  }
  const HPDF_UINT32 groesse = HPDF_GetStreamSize(impl_->pdf);
  ziel->assign(groesse, '\0');
  HPDF_UINT32 gelesen = groesse;
  if (groesse > 0 &&
      HPDF_ReadFromStream(impl_->pdf, reinterpret_cast<HPDF_BYTE*>(&(*ziel)[0]), &gelesen) !=
          HPDF_OK &&
      gelesen != groesse) {
    *fehler = impl_->meldung("reading the document back");
    return false;
  }
  ziel->resize(gelesen);
  return true;
}

bool PdfDokument::speichere(const std::string& pfad, std::string* fehler) {
  std::string bytes;
  if (!alsBytes(&bytes, fehler)) return false;
  // Written beside the target and renamed, so that no half-written file
  // remains under the name.
  const std::string vorlaeufig = pfad + ".tmp" + std::to_string(::getpid());
  std::FILE* datei = std::fopen(vorlaeufig.c_str(), "wb");
  if (datei == nullptr) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(errno);
    return false;
  }
  const bool geschrieben = std::fwrite(bytes.data(), 1, bytes.size(), datei) == bytes.size();
  const int nr = errno;
  if (std::fclose(datei) != 0 || !geschrieben ||
      std::rename(vorlaeufig.c_str(), pfad.c_str()) != 0) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(geschrieben ? errno : nr);
    std::remove(vorlaeufig.c_str());
    return false;
  }
  return true;
}

Werte werteAus(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall) {
  Werte w;
  for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
    const std::string& name = fall.getFeldSchluessel(i).getName();
    const std::string& wert = fall.getFeldWertAn(i);
    const bool kennzahl =
        !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    auto& ziel = kennzahl ? w.kennzahlen : w.quellen;
    ziel.emplace(name, wert);
  }
  const Veranlagungszeitraum& z = fall.getVeranlagungszeitraum();
  const std::string& periode = z.getWert();
  w.quellen["SATZ_4_AZ_JAHR"] = std::to_string(z.getJahr());
  if (periode.size() >= 6) w.quellen["SATZ_4_AZ_ZEITRAUM"] = periode.substr(4, 2);
  return w;
}

}  // namespace druck
}  // namespace tavo
