// Drawing prepared forms into a PDF/A-1b document: the shared fonts, profile
// and form drawings of the Grundlage, the values of each case, and the
// document's own objects around them.

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "grundlage.h"
#include "inhalt.h"
#include "tavo/zeichensatz.h"
#include "vorbereitung.h"
#include "werte.h"
#include "zeichner.h"

namespace tavo {
namespace druck {

namespace {

// Kids of a node of the page tree.
constexpr std::size_t kZweige = 1024;

// Escapes character by character, so an input of "&lt;" becomes "&amp;lt;" and is read back
// unchanged. Bytes above 127 pass through, so text converted to UTF-8 beforehand stays intact.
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

// A text of the document information: UTF-16BE with its byte order mark, so
// that every character of ISO 8859-15 stays what it is.
std::string infoText(const std::string& latin9) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = tavo::host::latin9ToUtf8(latin9);
  std::string ziel = "<FEFF";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    unsigned zeichen = b;
    std::size_t laenge = 1;
    // Three bytes hold the euro sign: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC, written as
    // "20AC". The length check keeps a sequence cut off at the end from being read past the
    // string.
    if (b >= 0xE0 && i + 2 < utf8.size()) {
      zeichen = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      laenge = 3;
    } else if (b >= 0xC0 && i + 1 < utf8.size()) {
      // Two bytes hold the upper half of the set: C3 BC gives 0xC0 | 0x3C = 0xFC, written as
      // "00FC".
      zeichen = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      laenge = 2;
    }
    if (zeichen < 0x20) zeichen = '?';
    // Four hex digits, highest first. One UTF-16 unit is enough, since ISO 8859-15 has no
    // character above U+FFFF.
    for (int s = 12; s >= 0; s -= 4) ziel += kHex[(zeichen >> s) & 0xF];
    i += laenge;
  }
  return ziel + ">";
}

// Compresses into the zlib format that /FlateDecode reads. The target is first sized to
// compressBound, the worst case, so compress2 cannot run out of room; it then sets `groesse` to
// the length used and the string is cut to that. After a false return the content of `ziel` is not
// usable.
bool deflate(const std::string& roh, std::string* ziel) {
  uLongf groesse = compressBound(static_cast<uLong>(roh.size()));
  ziel->assign(groesse, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&(*ziel)[0]), &groesse,
                reinterpret_cast<const Bytef*>(roh.data()), static_cast<uLong>(roh.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return false;
  }
  ziel->resize(groesse);
  return true;
}

}  // namespace

// A document: its pages as content and the form drawings they show; written
// out as PDF once, around the Grundlage's objects.
struct PdfDokument::Impl {
  // `schriften` covers the page's own content stream, that is values, draft mark or findings. The
  // fonts of the form drawing are listed in that drawing's own resources.
  struct SeiteImDokument {
    double breite = 210, hoehe = 297;  // millimetres
    int bild = -1;                     // index into bilder, or none
    std::string strom;                 // deflated content
    unsigned schriften = 0;
  };
  // The shared pointer keeps the drawing alive until the document is written. It also keeps the
  // address used as key in bildIndex from being taken by another drawing.
  struct Bild {
    std::shared_ptr<const Seitenbilder> bilder;
    std::size_t nr = 0;
    double breite = 210, hoehe = 297;  // of its page, millimetres
  };

  Ressourcen ressourcen;
  std::shared_ptr<const Grundlage> grundlage;
  // Kept from the constructor, which has no way to return it, and handed out by fuegeHinzu and
  // alsBytes.
  std::string grundlageFehler;
  // Stays set once a page could not be compressed: later calls of fuegeHinzu report failure too,
  // and alsBytes refuses to write the incomplete document.
  bool fehlgeschlagen = false;
  bool mitInfo = false;
  bool fertig = false;
  std::string titel, thema, stichwoerter;
  std::vector<SeiteImDokument> seiten;
  std::vector<Bild> bilder;
  std::map<std::pair<const Seitenbilder*, std::size_t>, int> bildIndex;
  std::vector<std::shared_ptr<const Formular>> gezeichnet;  // keeps the forms alive

  // Compresses before adding, so a failure leaves `seiten` unchanged. `bild` is an index into
  // `bilder`, or -1 for a page without a form drawing.
  bool fuegeSeiteHinzu(double breite, double hoehe, int bild, const Inhalt& inhalt) {
    SeiteImDokument s;
    s.breite = breite;
    s.hoehe = hoehe;
    s.bild = bild;
    s.schriften = inhalt.schriften();
    if (!deflate(inhalt.bytes(), &s.strom)) return false;
    seiten.push_back(std::move(s));
    return true;
  }
  // Gives the index in `bilder` for page `nr` of a drawing, adding it at first use. A form of two
  // pages drawn for 100 cases from the same Seitenbilder makes 200 pages but two entries here, and
  // so two form objects in the file.
  int bildFuer(const std::shared_ptr<const Seitenbilder>& b, std::size_t nr, const Seite& s) {
    const auto schluessel = std::make_pair(b.get(), nr);
    const auto it = bildIndex.find(schluessel);
    if (it != bildIndex.end()) return it->second;
    bilder.push_back(Bild{b, nr, s.breite, s.hoehe});
    return bildIndex[schluessel] = static_cast<int>(bilder.size()) - 1;
  }

  bool zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf,
               std::vector<Kuerzung>* kuerzungen);
  void befundSeiten(const std::vector<BefundZeile>& befunde, const std::string& ueberschrift);
  std::string schriftListe(unsigned maske) const;  // a resource dictionary's fonts
  std::string schreibe() const;
};

namespace {

// Gives one entry per page of the form in the order of its pages; zeichne and bildFuer rely on
// this when they use the page index for the drawing.
Seitenbilder zeichneFest(const Grundlage& g, const Formular& formular) {
  Seitenbilder bilder;
  for (const Seite& s : formular.seiten) {
    Inhalt inhalt;
    Zeichner(g, &inhalt, s.hoehe).fest(formular, s);
    Seitenbild bild;
    bild.schriften = inhalt.schriften();
    deflate(inhalt.bytes(), &bild.strom);
    bilder.push_back(std::move(bild));
  }
  return bilder;
}

}  // namespace

// Adds one page to the document per page of the form. With `werte` null the pages show the form's
// own drawing, plus the draft mark if asked for. On false, pages added before the failure remain
// in `seiten`, so the caller must mark the document as failed.
bool PdfDokument::Impl::zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf,
                                std::vector<Kuerzung>* kuerzungen) {
  const std::shared_ptr<const Seitenbilder> fest = grundlage->seitenbilder(
      formular, [this, &formular] { return zeichneFest(*grundlage, formular); });
  std::vector<std::string> roh;
  std::vector<Cent> betraege;
  // Computed once for the whole form before the first page is drawn, then passed to each page
  // together with the raw texts.
  if (werte != nullptr) betraege = rechne(formular, *werte, &roh);
  for (std::size_t nr = 0; nr < formular.seiten.size(); ++nr) {
    const Seite& s = formular.seiten[nr];
    Inhalt inhalt;
    // The form drawing comes first so that values and draft mark are painted over it. X0 is a name
    // local to the page; schreibe binds it to the object of this page's `bild`.
    inhalt.op("q /X0 Do Q");
    Zeichner zeichner(*grundlage, &inhalt, s.hoehe);
    zeichner.meldeKuerzungen(kuerzungen, static_cast<int>(nr) + 1);
    if (werte != nullptr) zeichner.werte(formular, s, *werte, betraege, roh);
    if (mitEntwurf) zeichner.entwurf(s.breite);
    if (!fuegeSeiteHinzu(s.breite, s.hoehe, bildFuer(fest, nr, s), inhalt)) return false;
  }
  return true;
}

// Lays the findings out as a table on A4 pages without a form drawing, repeating title and column
// heads on each page. Lengths are millimetres and y grows downwards from the top edge. An empty
// list adds no page.
void PdfDokument::Impl::befundSeiten(const std::vector<BefundZeile>& befunde,
                                     const std::string& ueberschrift) {
  Stil titel;
  titel.schnitt = Schnitt::kFett;
  titel.groesse = 12;
  Stil text;
  text.groesse = 8;
  text.zeilenabstand = 1.3;
  Stil kopf = text;
  kopf.schnitt = Schnitt::kFett;
  Stil strich;
  strich.strichstaerke = 0.15;
  const double links = 18, rechts = 192, oben = 20, unten = 280, luecke = 2;
  // The columns' left edges; the last ends at `rechts`.
  static const double kSpalten[] = {18, 30, 46, 96, 126};
  static const BefundZeile kKopf = {"Zeile", "Kz", "Bezeichnung", "Wert", "Meldung"};
  // Draws `z` at `y` and gives its height; a row of only a message spans the
  // table.
  const auto zeile = [&](Zeichner& zeichner, const Stil& st, const BefundZeile& z, double y) {
    // In the order of kSpalten: index s picks both the text and its left edge.
    const std::string* f[] = {&z.zeile, &z.kz, &z.bezeichnung, &z.wert, &z.meldung};
    if (f[0]->empty() && f[1]->empty() && f[2]->empty() && f[3]->empty()) {
      return zeichner.absatz(st, links, y, rechts - links, winAnsi(z.meldung));
    }
    double hoehe = 0;
    for (std::size_t s = 0; s < 5; ++s) {
      // A cell ends `luecke` before the next column. The first runs from 18 to 30 - 2 = 28, so it
      // is 10 wide; the last runs from 126 to 192, so it is 66 wide.
      const double ende = s + 1 < 5 ? kSpalten[s + 1] - luecke : rechts;
      hoehe =
          std::max(hoehe, zeichner.absatz(st, kSpalten[s], y, ende - kSpalten[s], winAnsi(*f[s])));
    }
    return hoehe;
  };
  double y = unten;
  Inhalt inhalt;
  std::unique_ptr<Zeichner> zeichner;
  for (const BefundZeile& befund : befunde) {
    // Measured on a scratch page first, so that no row is split by a page end.
    Inhalt probe;
    Zeichner messer(*grundlage, &probe, 297);
    const double hoehe = zeile(messer, text, befund, 0);
    // A row of height 6 at y = 275 would end at 281, past 280, and moves to a new page. The second
    // test, y above 40, keeps a row too tall for any page from leaving behind a page that has
    // little more than its heads.
    if (zeichner == nullptr || (y + hoehe > unten && y > oben + 20)) {
      if (zeichner != nullptr) {
        zeichner->entwurf(210);
        // The call stands before the ||, so the page is added even if an earlier one has failed.
        fehlgeschlagen = !fuegeSeiteHinzu(210, 297, -1, inhalt) || fehlgeschlagen;
        // Emptied in place: the next Zeichner gets the address of this same object, and the
        // finished page has already been compressed into `seiten`.
        inhalt = Inhalt();
      }
      zeichner.reset(new Zeichner(*grundlage, &inhalt, 297));
      y = oben + zeichner->absatz(titel, links, oben, rechts - links, winAnsi(ueberschrift)) + 4;
      y += zeile(*zeichner, kopf, kKopf, y) + 0.8;
      zeichner->linie(strich, links, y, rechts, y);
      y += 1.2;
    }
    y += zeile(*zeichner, text, befund, y) + 0.8;
    zeichner->linie(strich, links, y, rechts, y);
    y += 1.2;
  }
  // The loop closes a page when the next one begins, so the last page is closed here.
  if (zeichner != nullptr) {
    zeichner->entwurf(210);
    fehlgeschlagen = !fuegeSeiteHinzu(210, 297, -1, inhalt) || fehlgeschlagen;
  }
}

namespace {

// The XMP metadata of a document, its texts in UTF-8.
std::string xmpMetadaten(const std::string& titel, const std::string& thema,
                         const std::string& stichwoerter) {
  // PDF/A-1 wants these entries to agree with the information dictionary that schreibe writes:
  // title, description with Subject, Keywords, CreatorTool with Creator, and Producer. A change to
  // one side needs the same change to the other. The texts are converted to UTF-8 first and
  // escaped afterwards.
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "<dc:format>application/pdf</dc:format>\n"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         xmlText(tavo::host::latin9ToUtf8(titel)) +
         "</rdf:li></rdf:Alt></dc:title>\n"
         "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         xmlText(tavo::host::latin9ToUtf8(thema)) +
         "</rdf:li></rdf:Alt></dc:description>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
         "<xmp:CreatorTool>tavo print</xmp:CreatorTool>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
         "<pdf:Producer>tavo print</pdf:Producer>\n"
         "<pdf:Keywords>" +
         xmlText(tavo::host::latin9ToUtf8(stichwoerter)) +
         "</pdf:Keywords>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
         "<pdfaid:part>1</pdfaid:part>\n"
         "<pdfaid:conformance>B</pdfaid:conformance>\n"
         "</rdf:Description>\n"
         "</rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

std::string verweis(int nummer) { return std::to_string(nummer) + " 0 R"; }

// Converts millimetres to points: 210 by 297 gives "[0 0 595.276 841.890]".
std::string massBox(double b, double h) {
  char text[80];
  std::snprintf(text, sizeof(text), "[0 0 %.3f %.3f]", b * kPunkteJeMm, h * kPunkteJeMm);
  return text;
}

// A PDF file being written: its bytes and where each object starts (0 for a
// number it does not use).
struct Ausgabe {
  // The second line is a comment of four bytes above 127, which marks the file as binary for
  // programs that transfer it.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  // The index is the object number. Zero can stand for "not used" because the header occupies
  // offset 0. Entry 0 must exist before the first beginne(), or that object would get the number
  // 0; schreibe sees to this by filling in the shared range first.
  std::vector<std::size_t> orte;

  // Opens an object under the next number. The caller must close it with "endobj" before opening
  // another, as objects cannot be nested; strom does that itself.
  int beginne() {
    orte.push_back(pdf.size());
    const int nummer = static_cast<int>(orte.size()) - 1;
    pdf += std::to_string(nummer) + " 0 obj\n";
    return nummer;
  }
  // Reserves a number so that others can refer to an object before it is written. Unless
  // beginne(int) follows later, the number is listed as free and references to it lead nowhere.
  int vormerken() {
    orte.push_back(0);
    return static_cast<int>(orte.size()) - 1;
  }
  void beginne(int vorgemerkt) {
    orte[vorgemerkt] = pdf.size();
    pdf += std::to_string(vorgemerkt) + " 0 obj\n";
  }
  // Completes an object already opened by beginne. `kopf` holds further dictionary entries, and
  // `daten` must already be deflated if `flate` is set. /Length leaves out the line break before
  // "endstream".
  void strom(const std::string& kopf, const std::string& daten, bool flate) {
    pdf += "<< " + kopf + (flate ? " /Filter /FlateDecode" : "") + " /Length " +
           std::to_string(daten.size()) + " >>\nstream\n";
    pdf += daten;
    pdf += "\nendstream\nendobj\n";
  }
  // The identifier: a hash of the bytes from `ab` on and of the moment.
  std::string kennung(std::size_t ab) const {
    // h1 depends on the bytes alone; h2 starts from the clock and takes in h1 at the end. Equal
    // content written at different moments thus shares the first 16 digits and differs in the last
    // 16.
    std::uint64_t h1 = 1469598103934665603ULL, h2 = 0x9E3779B97F4A7C15ULL;
    h2 ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (std::size_t i = ab; i < pdf.size(); ++i) {
      h1 = (h1 ^ static_cast<unsigned char>(pdf[i])) * 1099511628211ULL;
    }
    h2 = (h2 ^ h1) * 0xBF58476D1CE4E5B9ULL;
    char id[40];
    std::snprintf(id, sizeof(id), "%016llX%016llX", static_cast<unsigned long long>(h1),
                  static_cast<unsigned long long>(h2));
    return id;
  }
  // The cross reference table and the trailer. Numbers not in use are free,
  // each chained to the next.
  void schliesse(int katalog, int info, const std::string& id) {
    // Every object must be written by now, since the table records the offsets in `orte` and
    // startxref points to this position.
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(orte.size()) + "\n";
    std::vector<std::size_t> frei;
    for (std::size_t n = 1; n < orte.size(); ++n) {
      if (orte[n] == 0) frei.push_back(n);
    }
    char eintrag[40];
    for (std::size_t n = 0; n < orte.size(); ++n) {
      if (n == 0 || orte[n] == 0) {
        // `frei` is ascending, so upper_bound finds the next free number. With 3 and 7 free, entry
        // 0 points to 3, 3 to 7, and 7 back to 0, which ends the chain.
        const auto it = std::upper_bound(frei.begin(), frei.end(), n);
        std::snprintf(eintrag, sizeof(eintrag), "%010zu 65535 f\r\n",
                      it == frei.end() ? std::size_t{0} : *it);
      } else {
        // An entry must be exactly 20 bytes including its line end, because readers compute an
        // entry's position from its number: 10 + 1 + 5 + 1 + 1 + 2.
        std::snprintf(eintrag, sizeof(eintrag), "%010zu 00000 n\r\n", orte[n]);
      }
      pdf += eintrag;
    }
    pdf += "trailer\n<< /Size " + std::to_string(orte.size()) + " /Root " + verweis(katalog) +
           " /Info " + verweis(info) + " /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  }
};

}  // namespace

// Uses the names that Inhalt::schrift writes into the content: a mask of 5 (bits 0 and 2) lists
// /F0 and /F2.
std::string PdfDokument::Impl::schriftListe(unsigned maske) const {
  std::string liste = "/Font <<";
  for (int i = 0; i < kSchriftAnzahl; ++i) {
    if ((maske >> i) & 1u) {
      liste += " /F" + std::to_string(i) + " " + verweis(grundlage->schriftObjekt(i));
    }
  }
  return liste + " >>";
}

// The document's bytes: the Grundlage's objects under their own numbers, then
// the form drawings, the pages, the metadata, the catalogue and the
// information, the cross reference table and the trailer.
std::string PdfDokument::Impl::schreibe() const {
  // Collects the fonts of pages and form drawings, so that a font used by either is embedded and
  // the others are left out.
  unsigned schriften = 0;
  for (const SeiteImDokument& s : seiten) schriften |= s.schriften;
  for (const Bild& b : bilder) schriften |= (*b.bilder)[b.nr].schriften;
  Ausgabe a;
  // Sets aside the numbers of the shared objects, whose bytes already contain their own numbers
  // and therefore cannot be renumbered. Those not copied keep 0 and become free entries; the
  // document's own objects start after this range.
  a.orte.assign(grundlage->naechstesObjekt(), 0);
  for (const auto& [nummer, bytes] : grundlage->objekte(schriften)) {
    a.orte[nummer] = a.pdf.size();
    a.pdf += *bytes;
  }
  // The identifier is hashed from here on, leaving out the shared objects.
  const std::size_t eigene = a.pdf.size();
  // Runs parallel to `bilder`, so a page's `bild` also finds the object number here.
  std::vector<int> bildObjekte;
  for (const Bild& b : bilder) {
    const Seitenbild& bild = (*b.bilder)[b.nr];
    bildObjekte.push_back(a.beginne());
    a.strom("/Type /XObject /Subtype /Form /BBox " + massBox(b.breite, b.hoehe) +
                " /Resources << " + schriftListe(bild.schriften) + " >>",
            bild.strom, true);
  }
  // The page tree in levels of at most kZweige kids a node, up to one root:
  // PDF/A keeps an array within 8,191 elements, and a document of many
  // cases has more pages than that.
  struct Knoten {
    int objekt = 0;
    std::string kinder;
    std::size_t seiten = 0;
  };
  std::vector<std::vector<Knoten>> ebenen;
  for (std::size_t unten = seiten.size();;) {
    // Rounds up: 3000 pages need (3000 + 1023) / 1024 = 3 nodes, and those 3 need one root. Up to
    // 1024 pages the single node of the lowest level is the root itself.
    const std::size_t n = std::max<std::size_t>(1, (unten + kZweige - 1) / kZweige);
    ebenen.emplace_back(n);
    // Numbers are reserved now because pages and lower nodes name their parent before it is
    // written.
    for (Knoten& k : ebenen.back()) k.objekt = a.vormerken();
    if (n == 1) break;
    unten = n;
  }
  for (std::size_t i = 0; i < seiten.size(); ++i) {
    const SeiteImDokument& s = seiten[i];
    Knoten& eltern = ebenen[0][i / kZweige];
    // The content stream is written out completely before the page object is opened, as the two
    // may not overlap.
    const int inhalt = a.beginne();
    a.strom("", s.strom, true);
    eltern.kinder += verweis(a.beginne()) + " ";
    ++eltern.seiten;
    a.pdf += "<< /Type /Page /Parent " + verweis(eltern.objekt) + " /MediaBox " +
             massBox(s.breite, s.hoehe) + " /Resources << " + schriftListe(s.schriften);
    if (s.bild >= 0) a.pdf += " /XObject << /X0 " + verweis(bildObjekte[s.bild]) + " >>";
    a.pdf += " >> /Contents " + verweis(inhalt) + " >>\nendobj\n";
  }
  // Goes from the lowest level up, so a node has received all its kids and its page count before
  // it is written. /Count is the number of pages below, not of direct kids: for 3000 pages the
  // nodes hold 1024, 1024 and 952, and the root 3000.
  for (std::size_t e = 0; e < ebenen.size(); ++e) {
    for (std::size_t j = 0; j < ebenen[e].size(); ++j) {
      const Knoten& k = ebenen[e][j];
      std::string eltern;
      if (e + 1 < ebenen.size()) {
        Knoten& oben = ebenen[e + 1][j / kZweige];
        oben.kinder += verweis(k.objekt) + " ";
        oben.seiten += k.seiten;
        eltern = " /Parent " + verweis(oben.objekt);
      }
      a.beginne(k.objekt);
      a.pdf += "<< /Type /Pages" + eltern + " /Kids [" + k.kinder + "] /Count " +
               std::to_string(k.seiten) + " >>\nendobj\n";
    }
  }
  const int wurzelSeiten = ebenen.back()[0].objekt;
  const int metadaten = a.beginne();
  // Left uncompressed because PDF/A-1 forbids a filter on the metadata stream.
  a.strom("/Type /Metadata /Subtype /XML", xmpMetadaten(titel, thema, stichwoerter), false);
  const int katalog = a.beginne();
  a.pdf += "<< /Type /Catalog /Pages " + verweis(wurzelSeiten) + " /Metadata " +
           verweis(metadaten) +
           " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier "
           "(sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1) /DestOutputProfile " +
           verweis(grundlage->profilObjekt()) + " >>] >>\nendobj\n";
  const int info = a.beginne();
  a.pdf += "<< /Title " + infoText(titel) + " /Subject " + infoText(thema) + " /Keywords " +
           infoText(stichwoerter) + " /Creator (tavo print) /Producer (tavo print) >>\nendobj\n";
  // The identifier is computed after the last object and before the table is appended, so it
  // covers all the document's own objects.
  a.schliesse(katalog, info, a.kennung(eigene));
  // A member of a local variable is not moved on return by itself; without std::move the whole
  // file would be copied.
  return std::move(a.pdf);
}

PdfDokument::PdfDokument(const Ressourcen& ressourcen) : impl_(new Impl) {
  impl_->ressourcen = ressourcen;
  // A failure is not reported here: `grundlage` stays null, and fuegeHinzu and alsBytes return
  // false with the stored message.
  impl_->grundlage = Grundlage::fuer(ressourcen, &impl_->grundlageFehler);
}

PdfDokument::~PdfDokument() = default;

// Adds one case: the form's pages, then the table of `befunde` if there are any, which also puts
// the draft mark on the form's pages. `formular` must be owned by a shared_ptr, because
// shared_from_this is called on it.
bool PdfDokument::fuegeHinzu(const Formular& formular, const Werte* werte,
                             const std::vector<BefundZeile>& befunde,
                             const std::string& ueberschrift, std::string* fehler,
                             std::vector<Kuerzung>* kuerzungen) {
  if (impl_->grundlage == nullptr || impl_->fertig) {
    *fehler =
        impl_->grundlage == nullptr ? impl_->grundlageFehler : "the document is already finished";
    return false;
  }
  // Title, subject and keywords come from the first form added; those of later forms are not used.
  if (!impl_->mitInfo) {
    impl_->mitInfo = true;
    impl_->titel = formular.titel;
    impl_->thema = formular.thema;
    impl_->stichwoerter = formular.stichwoerter;
  }
  // Compares with the last form first, so a run of cases on one form skips the search through the
  // list.
  if (impl_->gezeichnet.empty() || impl_->gezeichnet.back().get() != &formular) {
    bool bekannt = false;
    for (const auto& f : impl_->gezeichnet) bekannt = bekannt || f.get() == &formular;
    if (!bekannt) impl_->gezeichnet.push_back(formular.shared_from_this());
  }
  std::vector<Kuerzung> gekuerzt;
  if (!impl_->zeichne(formular, werte, !befunde.empty(), &gekuerzt)) impl_->fehlgeschlagen = true;
  if (!befunde.empty()) {
    std::vector<BefundZeile> liste = befunde;
    // Shortened values are listed as messages behind the findings, but do not start a findings
    // table themselves: without findings they reach the caller through `kuerzungen` alone. With
    // the other fields empty, such a row spans the table.
    for (const Kuerzung& k : gekuerzt) {
      BefundZeile z;
      z.meldung =
          "Gek\xFC"
          "rzt gedruckt (Seite " +
          std::to_string(k.seite) + ", " + k.quelle + "): \"" + k.gedruckt + "\" statt \"" +
          k.wert + "\"";
      liste.push_back(std::move(z));
    }
    impl_->befundSeiten(liste, ueberschrift);
  }
  if (kuerzungen != nullptr)
    kuerzungen->insert(kuerzungen->end(), gekuerzt.begin(), gekuerzt.end());
  if (impl_->fehlgeschlagen) {
    *fehler = tavo::host::latin9ToUtf8(formular.name) + ": a page cannot be compressed";
    return false;
  }
  return true;
}

// Writes the document once. `fertig` is set before the remaining checks, so an attempt that fails
// there, for example for lack of pages, also ends the document.
bool PdfDokument::alsBytes(std::string* ziel, std::string* fehler) {
  if (impl_->fertig || impl_->grundlage == nullptr) {
    *fehler = impl_->fertig ? "the document is already finished" : impl_->grundlageFehler;
    return false;
  }
  impl_->fertig = true;
  if (impl_->fehlgeschlagen) {
    *fehler = "drawing the document failed";
    return false;
  }
  if (impl_->seiten.empty()) {
    *fehler = "the document has no page";
    return false;
  }
  *ziel = impl_->schreibe();
  return true;
}

// Finishes the document through alsBytes, so a second call fails even if the first could not write
// its file.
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
  // A short write is remembered rather than returned at once, so that the file is still closed and
  // removed below. errno is saved because fclose may overwrite it.
  const bool geschrieben = std::fwrite(bytes.data(), 1, bytes.size(), datei) == bytes.size();
  const int nr = errno;
  // fclose comes first so that it runs in any case; it also flushes buffered bytes, so a full disk
  // may show up only here. The rename is reached only when both writing and closing succeeded.
  if (std::fclose(datei) != 0 || !geschrieben ||
      std::rename(vorlaeufig.c_str(), pfad.c_str()) != 0) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(geschrieben ? errno : nr);
    std::remove(vorlaeufig.c_str());
    return false;
  }
  return true;
}

// Finds the shortenings without making a document: the values are drawn into an Inhalt that is
// thrown away, with the same calls and page numbers from 1 as in Impl::zeichne. The form's own
// drawing and the compression are left out. False means that the shared resources could not be
// loaded.
bool findeKuerzungen(const Formular& formular, const Werte& werte, const Ressourcen& ressourcen,
                     std::vector<Kuerzung>* kuerzungen, std::string* fehler) {
  const std::shared_ptr<const Grundlage> g = Grundlage::fuer(ressourcen, fehler);
  if (g == nullptr) return false;
  std::vector<std::string> roh;
  const std::vector<Cent> betraege = rechne(formular, werte, &roh);
  for (std::size_t nr = 0; nr < formular.seiten.size(); ++nr) {
    Inhalt inhalt;
    Zeichner zeichner(*g, &inhalt, formular.seiten[nr].hoehe);
    zeichner.meldeKuerzungen(kuerzungen, static_cast<int>(nr) + 1);
    zeichner.werte(formular, formular.seiten[nr], werte, betraege, roh);
  }
  return true;
}

}  // namespace druck
}  // namespace tavo
