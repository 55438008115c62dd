// The case file's reader: a piece of whole cases read with libxml2's SAX2
// push parser, and FallLeser, which reads a file piece by piece.

#include "tavo/fall_leser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fall_text.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/aehnlichkeit.h"
#include "tavo/meldungen.h"
#include "tavo/unterfallart.h"
#include "tavo/zeichensatz.h"
#include "uebertragung.h"

namespace tavo {
namespace host {
namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;

xmlParserInputPtr ladeNichts(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr /*ctxt*/) {
  return nullptr;
}

// A decimal number of one to `maxStellen` digits, optionally "-1".
bool leseZahl(std::string_view text, std::size_t maxStellen, bool minusEins, long* wert) {
  if (minusEins && text == "-1") {
    *wert = -1;
    return true;
  }
  if (text.empty() || text.size() > maxStellen) return false;
  long zahl = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    zahl = zahl * 10 + (c - '0');
  }
  *wert = zahl;
  return true;
}

}  // namespace

std::string zeitraumCodeFehler(const std::string& was, const std::string& zeitraum) {
  if (zeitraum.size() != 6) return std::string();
  const std::string code = zeitraum.substr(4);
  const int n = (code[0] - '0') * 10 + (code[1] - '0');
  if ((n >= 1 && n <= 12) || (n >= 41 && n <= 44) || n == 0 || n == 19) return std::string();
  return formatMeldung(Meldung::kKeinZeitraumCode, {was, zeitraum, code});
}

// Reading a piece: libxml2's SAX2 push parser over the head, the piece's
// bytes and the close, with the case, field and text logic of the format.

namespace {

// The parser reads no DTD, substitutes no entity, loads nothing from the
// network; it reports into our handlers only.
constexpr int kParserOptionen =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
const char kFuss[] = "</Steuerfaelle>";
// Field lines reserved with a case's first field: a typical return's.
constexpr std::size_t kFeldPlatz = 8;

// The attributes of the element being started, (name, value) in document
// order, as views of the parser's own text while its callback runs; a name
// with a prefix is joined in its slot. The slots are kept from element to
// element.
class Attribute {
 public:
  struct Paar {
    std::string_view first;
    std::string_view second;
    std::string verbunden;  // "prefix:local"
  };
  const Paar* begin() const { return platz_.data(); }
  const Paar* end() const { return platz_.data() + anzahl_; }
  // Room for `n` attributes, so that no slot moves while they are set.
  void leere(std::size_t n) {
    anzahl_ = 0;
    if (platz_.size() < n) platz_.resize(n);
  }
  Paar& neu() { return platz_[anzahl_++]; }

 private:
  std::vector<Paar> platz_;
  std::size_t anzahl_ = 0;
};

std::string_view ansicht(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

// The name `praefix:lokal`, or `lokal` without a prefix; `speicher` holds a
// joined name.
std::string_view setze(std::string* speicher, const xmlChar* praefix, const xmlChar* lokal) {
  if (praefix == nullptr) return ansicht(lokal);
  speicher->assign(reinterpret_cast<const char*>(praefix));
  speicher->push_back(':');
  speicher->append(reinterpret_cast<const char*>(lokal));
  return *speicher;
}

// The first byte of `text` from `von` that is not UTF-8, or npos.
std::size_t findeKeinUtf8(const std::string& text, std::size_t von) {
  std::size_t i = von;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t folge = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      folge = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      folge = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      folge = 3;
    } else {
      return i;
    }
    for (std::size_t k = 1; k <= folge; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return i;
      }
    }
    i += folge + 1;
  }
  return std::string::npos;
}

// `utf8` as ISO 8859-15.
std::string alsLatin9(std::string_view utf8) {
  return istAscii(utf8) ? std::string(utf8) : utf8ToLatin9(std::string(utf8));
}

std::string hexByte(unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[c >> 4] + kHex[c & 0xF];
}

class StueckParser {
 public:
  StueckParser(const FallStueck& stueck, std::vector<FallEintrag>* aus)
      : stueck_(stueck), aus_(aus) {}

  void lese() { leseBis(0, stueck_.mitProlog, std::string::npos); }

  // Reads from case `fall` (from the piece's start with `mitProlog`) up to
  // case `bis` (npos: the piece's end); false when a fault ended the file.
  bool leseBis(std::size_t fall, bool mitProlog, std::size_t bis) {
    while (true) {
      const Lauf lauf = parse(fall, mitProlog, bis);
      if (lauf.ende == Lauf::kFertig) return true;
      if (lauf.ende == Lauf::kDatei) return false;
      // A case was rejected: go on at the next case the pre-scan found.
      fall = lauf.naechsterFall;
      mitProlog = false;
      if (fall >= std::min(bis, stueck_.faelle.size())) return true;
    }
  }

 private:
  struct Lauf {
    enum { kFertig, kFall, kDatei } ende;
    std::size_t naechsterFall;
  };
  struct Offen {
    std::string name;
    long zeile;
  };
  struct Fehler {
    bool da = false;
    bool fatal = false;
    bool kodierung = false;
    int code = 0;
    long zeile = 0;
    long offset = -1;  // in the piece's bytes, where the parser stood
    std::string text;
    std::string str1;
    std::string str2;
    std::string eigenerText;
    std::vector<Offen> offen;  // the elements open at the error
  };
  struct Aufbau {
    bool aktiv = false;
    int tiefe = 0;
    FallEintrag eintrag;
    bool abgelehnt = false;
    int felder = 0;
    long bytes = 0;
    bool inFeld = false;
    FeldSchluessel schluessel;
    bool nameAscii = true;     // the field's name: schluessel.name is the file's
    std::string feldNameUtf8;  // else the file's
    std::string wert;          // the field's value, UTF-8
    std::string latin9;        // it converted, where it is not ASCII
    long feldZeile = 0;
  };

  // Parses from case `fall` (or from the piece's start) to the piece's end.
  Lauf parse(std::size_t fall, bool mitProlog, std::size_t bis) {
    // A transfer file's piece may begin before its first case, amid what
    // wraps the returns: a run from its first case reads those bytes too.
    const bool abAnfang = mitProlog || (stueck_.uebertragung && fall == 0);
    const std::size_t von =
        abAnfang ? 0 : (fall < stueck_.faelle.size() ? stueck_.faelle[fall].anfang : 0);
    const bool vonAnfang = von == 0;
    vonProlog_ = mitProlog;
    vonAnfang_ = vonAnfang;
    bisOffset_ = bis < stueck_.faelle.size() ? stueck_.faelle[bis].anfang : stueck_.text.size();
    bisFall_ = bis;
    basisZeile_ = vonAnfang ? stueck_.ersteZeile : stueck_.faelle[fall].zeile;
    startTag_ = vonAnfang ? 0 : stueck_.faelle[fall].startTag;
    fallIndex_ = vonAnfang ? 0 : fall;
    ersterFall_ = fallIndex_;
    erledigt_ = fallIndex_;
    huelle_ = nullptr;
    if (stueck_.uebertragung && !mitProlog) {
      huelle_ = vonAnfang ? stueck_.huelle.get() : stueck_.faelle[fall].huelle.get();
    }
    kopfTags_ = mitProlog ? 0 : stueck_.uebertragung ? (huelle_ ? huelle_->zeilen.size() : 0) : 1;
    wurzel_ = mitProlog ? Wurzel::kKeine : Wurzel::kSammlung;
    einheit_ = Einheit();
    knoten_.clear();
    imFall_ = false;
    tiefe_ = 0;
    ueberspringeAb_ = -1;
    offenAnzahl_ = 0;
    aufbau_ = Aufbau();
    fehler_ = Fehler();
    dateiEnde_ = false;
    textGemeldet_ = false;

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &StueckParser::beiStart;
    sax.endElementNs = &StueckParser::beiEnde;
    sax.characters = &StueckParser::beiText;
    sax.ignorableWhitespace = &StueckParser::beiText;
    sax.cdataBlock = &StueckParser::beiText;
    sax.comment = &StueckParser::beiKommentar;
    sax.processingInstruction = &StueckParser::beiPi;
    sax.internalSubset = &StueckParser::beiDoctype;
    sax.serror = &StueckParser::beiFehler;

    // libxml2 also reports encoding conversions outside the parser, through
    // the thread's handlers: ours while this piece is read.
    const xmlStructuredErrorFunc alterStrukturierter = xmlStructuredError;
    void* const alterStrukturKontext = xmlStructuredErrorContext;
    const xmlGenericErrorFunc alterGenerischer = xmlGenericError;
    void* const alterGenerischKontext = xmlGenericErrorContext;
    xmlSetStructuredErrorFunc(this, &StueckParser::beiFehler);
    xmlSetGenericErrorFunc(this, &StueckParser::beiGenerisch);

    // The parser is made with the first bytes, from which it tells the
    // encoding; made without them it fails on a later switch of encoding.
    const std::string& t = stueck_.text;
    const std::string* kopf = huelle_ != nullptr ? &huelle_->kopf : stueck_.kopf.get();
    const bool mitKopf = !mitProlog && kopf != nullptr;
    std::size_t anfang = von;
    const char* erste = mitKopf ? kopf->data() : t.data() + von;
    int ersteLaenge = mitKopf ? static_cast<int>(kopf->size())
                              : static_cast<int>(std::min<std::size_t>(4, bisOffset_ - von));
    if (!mitKopf) anfang += static_cast<std::size_t>(ersteLaenge);
    kopfLaenge_ = mitKopf ? kopf->size() : 0;
    vonOffset_ = von;
    ctxt_ = xmlCreatePushParserCtxt(&sax, this, erste, ersteLaenge, nullptr);
    if (ctxt_ != nullptr) {
      xmlCtxtUseOptions(ctxt_, kParserOptionen);
      // Pushed in slices, so that the parser's buffer stays small.
      constexpr std::size_t kScheibe = 64 * 1024;
      for (std::size_t i = anfang; i < bisOffset_ && !fehler_.da; i += kScheibe) {
        schiebe(t.data() + i, std::min(kScheibe, bisOffset_ - i), false);
      }
      if (stueck_.letztes && bisOffset_ == t.size()) {
        dateiEnde_ = true;
        schiebe(nullptr, 0, true);
      } else if (stueck_.uebertragung) {
        // A run that ends before a case closes what is open around that case.
        const std::string& fuss =
            bis < stueck_.faelle.size() ? stueck_.faelle[bis].huelle->fuss : stueck_.fuss;
        schiebe(fuss.data(), fuss.size(), true);
      } else {
        schiebe(kFuss, sizeof kFuss - 1, true);
      }
      xmlFreeParserCtxt(ctxt_);
      ctxt_ = nullptr;
    } else {
      fehler_.da = true;
      fehler_.text = "the XML parser cannot be started";
    }
    xmlSetStructuredErrorFunc(alterStrukturKontext, alterStrukturierter);
    xmlSetGenericErrorFunc(alterGenerischKontext, alterGenerischer);

    if (!fehler_.da) {
      if (wurzel_ == Wurzel::kKeine && dateiEnde_) {
        dateiFehler(ohneWurzelText(), basisZeile_, 0);
        return Lauf{Lauf::kDatei, 0};
      }
      return Lauf{Lauf::kFertig, 0};
    }
    return nachFehler();
  }

  void schiebe(const char* daten, std::size_t n, bool ende) {
    if (fehler_.da && fehler_.fatal) return;
    xmlParseChunk(ctxt_, daten, static_cast<int>(n), ende ? 1 : 0);
  }

  // After a fatal error: the case it fell into is rejected, or the file ends.
  Lauf nachFehler() {
    if (istKodierungsFehler()) {
      // The parser converts what it is given before it parses it: the byte
      // found says which case the fault is in, and the cases before it that
      // this run had not finished are read again without it.
      const std::size_t x = findeUngueltigesByte();
      std::size_t j = erledigt_;
      while (j + 1 < stueck_.faelle.size() && stueck_.faelle[j + 1].anfang <= x) ++j;
      if (x != std::string::npos && j < stueck_.faelle.size() && stueck_.faelle[j].anfang <= x) {
        if (j > erledigt_) {
          StueckParser davor(stueck_, aus_);
          const bool mitProlog = vonProlog_ && erledigt_ == ersterFall_;
          if (!davor.leseBis(mitProlog ? 0 : erledigt_, mitProlog, j)) return Lauf{Lauf::kDatei, 0};
        }
        FallEintrag e;
        e.art = FallEintrag::Art::kFall;
        e.nummer = stueck_.faelle[j].nummer;
        e.zeile = stueck_.faelle[j].zeile;
        e.fehler = kodierungsText(x);
        e.fehlerZeile = zeileVonOffset(x);
        aus_->push_back(std::move(e));
        return Lauf{Lauf::kFall, j + 1};
      }
    }
    const std::string text = inWorten();
    std::size_t fall = std::string::npos;
    if (aufbau_.aktiv || einheit_.aktiv) {
      fall = fallIndex_ - 1;
    } else if (fallIndex_ < std::min(bisFall_, stueck_.faelle.size()) && fehler_.offset >= 0 &&
               stueck_.faelle[fallIndex_].anfang <= static_cast<std::size_t>(fehler_.offset) &&
               wurzel_ != Wurzel::kKeine) {
      // In the start tag of the next case: one this run reads. A run that
      // ends before it has its own end there, and the case is read after.
      fall = fallIndex_;
    }
    if (fall != std::string::npos && fall < stueck_.faelle.size()) {
      FallEintrag e;
      e.art = FallEintrag::Art::kFall;
      e.nummer = stueck_.faelle[fall].nummer;
      e.zeile = stueck_.faelle[fall].zeile;
      e.fehler = text;
      e.fehlerZeile = fehler_.zeile;
      aus_->push_back(std::move(e));
      return Lauf{Lauf::kFall, fall + 1};
    }
    long nichtGelesen = 0;  // each return of a transfer file's element counts
    for (std::size_t i = std::min(fallIndex_, stueck_.faelle.size()); i < stueck_.faelle.size();
         ++i) {
      nichtGelesen += stueck_.faelle[i].anzahl;
    }
    dateiFehler(text, fehler_.zeile, nichtGelesen);
    return Lauf{Lauf::kDatei, 0};
  }

  void dateiFehler(const std::string& text, long zeile, long nichtGelesen) {
    FallEintrag e;
    e.art = FallEintrag::Art::kDateiFehler;
    e.fehler = text;
    e.zeile = zeile;
    e.fehlerZeile = zeile;
    e.nichtGelesen = nichtGelesen;
    aus_->push_back(std::move(e));
  }

  long zeileJetzt() const {
    const int z = ctxt_ != nullptr && ctxt_->input != nullptr ? ctxt_->input->line : 1;
    return basisZeile_ + (z > 0 ? z - 1 : 0);
  }

  // The error in the program's own words; the parser's text only where none
  // fit.
  std::string inWorten() const {
    const Fehler& f = fehler_;
    if (!f.eigenerText.empty()) return f.eigenerText;
    const std::string z = std::to_string(f.zeile);
    // Bytes that are not UTF-8 where UTF-8 is read, or undefined in the
    // declared encoding: named with their line.
    if (istKodierungsFehler()) {
      const std::size_t x = findeUngueltigesByte();
      if (x != std::string::npos) return kodierungsText(x);
      if (f.kodierung) {
        return formatMeldung(
            Meldung::kBytesUnlesbar,
            {z, zitat(latin9ToUtf8(stueck_.kodierung.empty() ? "UTF-8" : stueck_.kodierung))});
      }
    }
    if (dateiEnde_ && stueck_.offenSeit > 0 && f.zeile >= stueck_.offenSeit) {
      return formatMeldung(Meldung::kEndeInMarkup, {std::to_string(stueck_.offenSeit)});
    }
    if (dateiEnde_ && wurzel_ == Wurzel::kKeine &&
        (f.code == XML_ERR_DOCUMENT_EMPTY || f.code == XML_ERR_DOCUMENT_END)) {
      return ohneWurzelText();
    }
    if (f.code == XML_ERR_DOCUMENT_END && wurzel_ != Wurzel::kKeine && f.offen.empty()) {
      return formatMeldung(Meldung::kInhaltNachWurzel, {z});
    }
    const bool nacktesUnd =
        f.code == XML_ERR_ENTITYREF_SEMICOL_MISSING ||
        (f.code == XML_ERR_NAME_REQUIRED && f.text.find("EntityRef") != std::string::npos);
    if (dateiEnde_ && f.offen.size() == 1 && !aufbau_.aktiv &&
        (f.code == XML_ERR_DOCUMENT_END || f.code == XML_ERR_TAG_NOT_FINISHED ||
         f.code == XML_ERR_LTSLASH_REQUIRED)) {
      return formatMeldung(Meldung::kEndeVorWurzelEnde);
    }
    switch (f.code) {
      case XML_ERR_NAME_REQUIRED:
      case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        if (nacktesUnd) return formatMeldung(Meldung::kNacktesUnd, {z});
        break;
      case XML_ERR_UNDECLARED_ENTITY:
        return formatMeldung(Meldung::kUnbekannteEntity, {zitat("&" + f.str1 + ";"), z});
      case XML_ERR_LT_IN_ATTRIBUTE: return formatMeldung(Meldung::kKleinerInAttribut, {z});
      case XML_ERR_TAG_NAME_MISMATCH:
      case XML_ERR_TAG_NOT_FINISHED:
      case XML_ERR_DOCUMENT_END:
        if (!f.offen.empty()) return offenText(f);
        break;
      case XML_ERR_INTERNAL_ERROR:
        if (f.text.find("Huge input lookup") != std::string::npos) {
          return formatMeldung(Meldung::kNameZuLang, {z});
        }
        break;
      default: break;
    }
    if (f.text.empty()) return formatMeldung(Meldung::kKeinXmlBeiZeile, {z});
    return formatMeldung(Meldung::kNichtWohlgeformt, {sanitizeUtf8(f.text)});
  }

  // Why the file gave no root element: it holds nothing but blanks, or no
  // markup at all, or only a prolog.
  std::string ohneWurzelText() const {
    const std::string& t = stueck_.text;
    std::size_t i = vonProlog_ && t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
    if (vonProlog_ && i == t.size()) return formatMeldung(Meldung::kDateiLeer);
    if (vonProlog_ && t[i] != '<') return formatMeldung(Meldung::kKeinXml);
    return formatMeldung(Meldung::kKeineWurzel);
  }

  // An element left open, or an end tag that opens nothing.
  std::string offenText(const Fehler& f) const {
    const Offen& o = f.offen.back();
    const std::string z = std::to_string(f.zeile);
    if (f.code == XML_ERR_TAG_NAME_MISMATCH && !f.str2.empty()) {
      bool offenDarunter = false;
      for (std::size_t i = 0; i + 1 < f.offen.size(); ++i) {
        offenDarunter = offenDarunter || f.offen[i].name == f.str2;
      }
      const bool synthetisch = (stueck_.uebertragung ? f.offset >= static_cast<long>(bisOffset_)
                                                     : f.str2 == "Steuerfaelle") &&
                               !dateiEnde_ && !stueck_.letztes;
      if (offenDarunter || synthetisch) {
        return formatMeldung(
            Meldung::kNichtGeschlossen,
            {zitat(o.name), std::to_string(o.zeile),
             synthetisch ? formatMeldung(Meldung::kVorNaechstemFall)
                         : formatMeldung(Meldung::kVorEndTag, {zitat("</" + f.str2 + ">"), z})});
      }
      return formatMeldung(Meldung::kEndTagOhneElement,
                           {zitat("</" + f.str2 + ">"), z, zitat(o.name), std::to_string(o.zeile)});
    }
    return formatMeldung(Meldung::kEndeVorElementEnde, {zitat(o.name), std::to_string(o.zeile)});
  }

  bool istKodierungsFehler() const {
    return fehler_.kodierung || fehler_.code == XML_ERR_INVALID_CHAR ||
           fehler_.code == XML_ERR_INVALID_ENCODING;
  }

  bool istUtf8() const {
    const std::string k = kleinAscii(stueck_.kodierung);
    return k.empty() || k == "utf-8" || k == "utf8";
  }

  // The first byte this run had not finished reading that the declared
  // encoding (UTF-8 without one) does not define, or npos.
  std::size_t findeUngueltigesByte() const {
    const std::string& t = stueck_.text;
    const std::size_t von =
        vonAnfang_ && erledigt_ == ersterFall_
            ? 0
            : (erledigt_ < stueck_.faelle.size() ? stueck_.faelle[erledigt_].anfang : bisOffset_);
    if (istUtf8()) {
      const std::size_t i = findeKeinUtf8(t, von);
      return i < bisOffset_ ? i : std::string::npos;
    }
    const std::string k = kleinAscii(stueck_.kodierung);
    if (k == "windows-1252" || k == "cp1252") {
      for (std::size_t i = von; i < bisOffset_; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return i;
      }
    }
    return std::string::npos;
  }

  std::string kodierungsText(std::size_t x) const {
    const unsigned char c = static_cast<unsigned char>(stueck_.text[x]);
    const std::string byte = hexByte(c);
    const std::string zeile = std::to_string(zeileVonOffset(x));
    if (!istUtf8()) {
      return formatMeldung(Meldung::kByteOhneZeichen,
                           {byte, zeile, zitat(latin9ToUtf8(stueck_.kodierung))});
    }
    return formatMeldung(Meldung::kByteKeinUtf8, {byte, zeile}) +
           (c >= 0xA0 ? formatMeldung(Meldung::kWohlLatin1) : std::string());
  }

  long zeileVonOffset(std::size_t offset) const {
    return stueck_.ersteZeile +
           static_cast<long>(std::count(stueck_.text.begin(),
                                        stueck_.text.begin() + static_cast<std::ptrdiff_t>(offset),
                                        '\n'));
  }

  // --- SAX callbacks ---------------------------------------------------------

  static StueckParser* von(void* ctx) { return static_cast<StueckParser*>(ctx); }

  static void beiStart(void* ctx, const xmlChar* lokal, const xmlChar* praefix,
                       const xmlChar* /*uri*/, int anzahlNs, const xmlChar** ns,
                       int anzahlAttribute, int /*vorgegeben*/, const xmlChar** attribute) {
    StueckParser* p = von(ctx);
    const std::string_view name = setze(&p->name_, praefix, lokal);
    Attribute& attr = p->attr_;
    attr.leere(static_cast<std::size_t>(anzahlNs) + static_cast<std::size_t>(anzahlAttribute));
    static const xmlChar kXmlns[] = "xmlns";
    for (int i = 0; i < anzahlNs; ++i) {
      const xmlChar* pr = ns[2 * i];
      Attribute::Paar& a = attr.neu();
      a.first =
          pr == nullptr ? setze(&a.verbunden, nullptr, kXmlns) : setze(&a.verbunden, kXmlns, pr);
      a.second = ansicht(ns[2 * i + 1]);
    }
    for (int i = 0; i < anzahlAttribute; ++i) {
      const xmlChar** a = attribute + 5 * i;
      Attribute::Paar& paar = attr.neu();
      paar.first = setze(&paar.verbunden, a[1], a[0]);
      paar.second = std::string_view(reinterpret_cast<const char*>(a[3]),
                                     static_cast<std::size_t>(a[4] - a[3]));
    }
    p->start(name, attr);
  }

  static void beiEnde(void* ctx, const xmlChar* /*lokal*/, const xmlChar* /*praefix*/,
                      const xmlChar* /*uri*/) {
    von(ctx)->ende();
  }

  static void beiText(void* ctx, const xmlChar* text, int laenge) {
    von(ctx)->text(reinterpret_cast<const char*>(text), static_cast<std::size_t>(laenge));
  }

  static void beiKommentar(void* ctx, const xmlChar* /*text*/) { von(ctx)->textGemeldet_ = false; }
  static void beiPi(void* ctx, const xmlChar* /*ziel*/, const xmlChar* /*daten*/) {
    von(ctx)->textGemeldet_ = false;
  }

  static void beiDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    StueckParser* p = von(ctx);
    p->eigenerFehler(formatMeldung(Meldung::kDoctype));
  }

  static void beiGenerisch(void* ctx, const char* /*format*/, ...) {
    // Text of an encoding conversion: our own words replace it.
    StueckParser* p = von(ctx);
    if (p != nullptr) p->kodierungsFehler_ = true;
  }

  static void beiFehler(void* ctx, xmlErrorPtr fehler) {
    StueckParser* p = von(ctx);
    if (p == nullptr || fehler == nullptr) return;
    if (fehler->domain == XML_FROM_I18N || fehler->domain == XML_FROM_IO) {
      p->kodierungsFehler_ = true;
    }
    if (fehler->level < XML_ERR_ERROR || fehler->domain == XML_FROM_NAMESPACE) return;
    if (p->fehler_.da) return;
    p->merkeFehler(fehler);
  }

  void merkeFehler(xmlErrorPtr fehler) {
    fehler_.da = true;
    fehler_.fatal = true;
    fehler_.code = fehler->code;
    fehler_.zeile = basisZeile_ + (fehler->line > 0 ? fehler->line - 1 : 0);
    fehler_.kodierung =
        kodierungsFehler_ || fehler->domain == XML_FROM_I18N || fehler->domain == XML_FROM_IO;
    std::string text = fehler->message != nullptr ? fehler->message : "";
    while (!text.empty() && istLeer(text.back())) text.pop_back();
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
    fehler_.text = text;
    fehler_.str1 = fehler->str1 != nullptr ? fehler->str1 : "";
    fehler_.str2 = fehler->str2 != nullptr ? fehler->str2 : "";
    fehler_.offen.assign(offen_.begin(),
                         offen_.begin() + static_cast<std::ptrdiff_t>(offenAnzahl_));
    // An error of the encoding conversion or of the input is raised while
    // libxml2 refills its input buffer, whose pointers may then point into
    // memory already given back: where the parser stands is not asked then
    // (the invalid byte itself tells the case of such a fault).
    const bool imPuffern = fehler->domain == XML_FROM_I18N || fehler->domain == XML_FROM_IO;
    if (ctxt_ != nullptr && !imPuffern) {
      // Where the parser stands, in bytes of the piece.
      const long verbraucht = xmlByteConsumed(ctxt_);
      fehler_.offset = verbraucht < 0 ? -1
                                      : verbraucht - static_cast<long>(kopfLaenge_) +
                                            static_cast<long>(vonOffset_);
    }
    // Not stopped here: libxml2 may be amid switching its input. What it
    // reports after this is not followed.
  }

  void eigenerFehler(const std::string& text) {
    if (fehler_.da) return;
    fehler_.da = true;
    fehler_.fatal = true;
    fehler_.zeile = zeileJetzt();
    fehler_.eigenerText = text;
    if (ctxt_ != nullptr) xmlStopParser(ctxt_);
  }

  // --- the format's states ---------------------------------------------------

  long naechsteStartZeile() {
    if (startTag_ < stueck_.startZeilen.size()) return stueck_.startZeilen[startTag_++];
    return zeileJetzt();
  }

  void oeffne(std::string_view name, long zeile) {
    if (offenAnzahl_ == offen_.size()) offen_.emplace_back();
    Offen& o = offen_[offenAnzahl_++];
    o.name.assign(name.data(), name.size());
    o.zeile = zeile;
  }

  void start(std::string_view name, const Attribute& attr) {
    if (fehler_.da) return;
    const int tiefe = tiefe_++;
    if (kopfTags_ > 0) {  // an element put before the run's bytes
      --kopfTags_;
      oeffne(name,
             huelle_ != nullptr ? huelle_->zeilen[static_cast<std::size_t>(tiefe)] : basisZeile_);
      return;
    }
    const long zeile = naechsteStartZeile();
    oeffne(name, zeile);
    textGemeldet_ = false;
    if (ueberspringeAb_ >= 0) return;
    if (stueck_.uebertragung) {
      startUeb(name, tiefe, zeile, attr);
    } else if (wurzel_ == Wurzel::kKeine) {
      startWurzel(name, attr, zeile);
    } else if (!aufbau_.aktiv) {
      startInSammlung(name, tiefe, zeile, attr);
    } else if (tiefe == aufbau_.tiefe + 1) {
      startInFall(name, tiefe, zeile, attr);
    } else if (tiefe == aufbau_.tiefe + 2 && aufbau_.inFeld) {
      startInFeld(name, tiefe, zeile);
    }
  }

  void ende() {
    if (fehler_.da) return;
    const int tiefe = --tiefe_;
    if (offenAnzahl_ > 0) --offenAnzahl_;
    textGemeldet_ = false;
    if (ueberspringeAb_ >= 0) {
      if (tiefe == ueberspringeAb_) ueberspringeAb_ = -1;
      return;
    }
    if (stueck_.uebertragung) {
      endeUeb(tiefe);
    } else if (aufbau_.aktiv) {
      if (tiefe == aufbau_.tiefe) {
        schliesseFall();
      } else if (tiefe == aufbau_.tiefe + 1 && aufbau_.inFeld) {
        schliesseFeld();
      }
    }
  }

  void text(const char* daten, std::size_t laenge) {
    if (fehler_.da) return;
    if (ueberspringeAb_ >= 0 || wurzel_ == Wurzel::kKeine) return;
    if (stueck_.uebertragung) {
      textUeb(daten, laenge);
      return;
    }
    const int tiefe = tiefe_ - 1;  // of the element holding the text
    if (aufbau_.aktiv && tiefe == aufbau_.tiefe + 1 && aufbau_.inFeld) {
      fuegeText(daten, laenge);
      return;
    }
    bool leer = true;
    for (std::size_t i = 0; i < laenge && leer; ++i) leer = istLeer(daten[i]);
    if (leer || textGemeldet_) return;
    if (aufbau_.aktiv && tiefe == aufbau_.tiefe) {
      fallFehler(formatMeldung(Meldung::kTextAusserhalbFeld), zeileJetzt());
    } else if (!aufbau_.aktiv && wurzel_ == Wurzel::kSammlung && tiefe == 0) {
      textGemeldet_ = true;
      sonstigerFehler(formatMeldung(Meldung::kTextAusserhalbFall), zeileJetzt());
    }
  }

  void startWurzel(std::string_view name, const Attribute& attr, long zeile) {
    if (name == "Steuerfaelle") {
      wurzel_ = Wurzel::kSammlung;
      if (attr.begin() != attr.end()) {
        std::string fehler;
        ordneAttribute(nullptr, 0, attr, nullptr, &fehler);
        sonstigerFehler(formatMeldung(Meldung::kAnElement, {fehler, "Steuerfaelle"}), zeile);
      }
      return;
    }
    if (name == "Steuerfall") {
      wurzel_ = Wurzel::kEinzelfall;
      beginneFall(0, zeile, attr);
      return;
    }
    eigenerFehler(formatMeldung(Meldung::kFalscheWurzel,
                                {zitat(name), vorschlag(name, {"Steuerfaelle", "Steuerfall"})}));
    fehler_.zeile = zeile;
  }

  void startInSammlung(std::string_view name, int tiefe, long zeile, const Attribute& attr) {
    if (wurzel_ != Wurzel::kSammlung || tiefe != 1) return;
    if (name == "Steuerfall") {
      beginneFall(tiefe, zeile, attr);
      return;
    }
    ueberspringeAb_ = tiefe;
    sonstigerFehler(formatMeldung(Meldung::kUnbekanntesElement,
                                  {zitat(name), "Steuerfaelle", vorschlag(name, {"Steuerfall"})}),
                    zeile);
  }

  void startInFall(std::string_view name, int tiefe, long zeile, const Attribute& attr) {
    if (name == "Feld") {
      beginneFeld(zeile, attr);
      return;
    }
    fallFehler(formatMeldung(Meldung::kUnbekanntesElement,
                             {zitat(name), "Steuerfall", vorschlag(name, {"Feld"})}),
               zeile);
    ueberspringeAb_ = tiefe;
  }

  void startInFeld(std::string_view name, int tiefe, long zeile) {
    fallFehler(formatMeldung(Meldung::kElementInFeld, {zitat(name)}), zeile);
    ueberspringeAb_ = tiefe;
  }

  void sonstigerFehler(const std::string& text, long zeile) {
    FallEintrag e;
    e.art = FallEintrag::Art::kFehler;
    e.fehler = text;
    e.zeile = zeile;
    e.fehlerZeile = zeile;
    aus_->push_back(std::move(e));
  }

  void fallFehler(const std::string& text, long zeile) {
    if (aufbau_.abgelehnt) return;
    aufbau_.abgelehnt = true;
    aufbau_.eintrag.fehler = text;
    aufbau_.eintrag.fehlerZeile = zeile;
    aufbau_.eintrag.fall.reset();
    aufbau_.eintrag.feldZeilen.clear();
    aufbau_.eintrag.feldTexte.clear();
  }

  // " (did you mean "X"?)" for the name among `namen` that `name` is a slip
  // of, or empty.
  static std::string vorschlag(std::string_view name, const std::vector<std::string>& namen) {
    const std::string naechster = findeAehnlichsten(std::string(name), namen);
    return naechster.empty() ? std::string()
                             : formatMeldung(Meldung::kVorschlag, {zitat(naechster)});
  }

  // The value of each attribute named in `namen` (null where it is missing);
  // false with `fehler` at the first attribute whose name is not among them.
  static bool ordneAttribute(const std::string_view* namen, std::size_t anzahl,
                             const Attribute& attr, const std::string_view** werte,
                             std::string* fehler) {
    for (std::size_t k = 0; k < anzahl; ++k) werte[k] = nullptr;
    for (const auto& a : attr) {
      std::size_t k = 0;
      while (k < anzahl && a.first != namen[k]) ++k;
      if (k == anzahl) {
        *fehler = formatMeldung(
            Meldung::kUnbekanntesAttribut,
            {zitat(a.first), vorschlag(a.first, std::vector<std::string>(namen, namen + anzahl))});
        return false;
      }
      if (werte[k] == nullptr) werte[k] = &a.second;
    }
    return true;
  }

  static bool umrandet(std::string_view wert) {
    return !wert.empty() && (istLeer(wert.front()) || istLeer(wert.back()));
  }

  void beginneFall(int tiefe, long zeile, const Attribute& attr) {
    aufbau_ = Aufbau();
    aufbau_.aktiv = true;
    aufbau_.tiefe = tiefe;
    aufbau_.eintrag.art = FallEintrag::Art::kFall;
    aufbau_.eintrag.nummer = stueck_.ersteNummer + static_cast<int>(fallIndex_++);
    aufbau_.eintrag.zeile = zeile;

    static constexpr std::string_view kNamen[] = {"unterfallart", "zeitraum", "finanzamt",
                                                  "version", "svz"};
    const std::string_view* werte[5];
    std::string fehler;
    if (!ordneAttribute(kNamen, std::size(kNamen), attr, werte, &fehler)) {
      fallFehler(formatMeldung(Meldung::kAnElement, {fehler, "Steuerfall"}), zeile);
      return;
    }
    for (const auto& a : attr) {
      if (umrandet(a.second)) {
        fallFehler(
            formatMeldung(Meldung::kAttributUmrandet, {std::string(a.first), zitat(a.second)}),
            zeile);
        return;
      }
    }
    const std::string_view* ufa = werte[0];
    const std::string_view* zeitraum = werte[1];
    const std::string_view* finanzamt = werte[2];
    const std::string_view* version = werte[3];
    const std::string_view* svz = werte[4];
    long ufaCode = 0;
    long finanzamtsnummer = 0;
    long unbenutzt = 0;
    if (ufa == nullptr) {
      fallFehler(formatMeldung(Meldung::kAttributFehlt, {"unterfallart"}), zeile);
    } else if (!leseZahl(*ufa, 9, false, &ufaCode)) {
      fallFehler(formatMeldung(Meldung::kUnterfallartFalsch, {zitat(*ufa)}), zeile);
    } else if (zeitraum == nullptr) {
      fallFehler(formatMeldung(Meldung::kAttributFehlt, {"zeitraum"}), zeile);
    } else if (zeitraum->size() != 6 || !leseZahl(*zeitraum, 6, false, &unbenutzt)) {
      fallFehler(formatMeldung(Meldung::kZeitraumFalsch, {zitat(*zeitraum)}), zeile);
    } else if (const std::string code = zeitraumCodeFehler("zeitraum", std::string(*zeitraum));
               !code.empty()) {
      fallFehler(code, zeile);
    } else if (finanzamt == nullptr) {
      fallFehler(formatMeldung(Meldung::kAttributFehlt, {"finanzamt"}), zeile);
    } else if (!leseZahl(*finanzamt, 13, false, &finanzamtsnummer)) {
      fallFehler(formatMeldung(Meldung::kFinanzamtFalsch, {zitat(*finanzamt)}), zeile);
    } else if (svz != nullptr && *svz != "true" && *svz != "false") {
      fallFehler(formatMeldung(Meldung::kSvzFalsch, {zitat(*svz)}), zeile);
    } else {
      aufbau_.eintrag.fall.reset(new TaVoAnmeldeSteuerFall(
          Unterfallart(static_cast<int>(ufaCode)), zeitraumVon(*zeitraum), finanzamtsnummer,
          version == nullptr ? std::string() : alsLatin9(*version),
          svz != nullptr && *svz == "true"));
    }
  }

  // The period of the text: the cases of a piece mostly share theirs, read
  // once.
  const Veranlagungszeitraum& zeitraumVon(std::string_view text) {
    if (!zeitraumGelesen_ || text != zeitraumText_) {
      zeitraumText_.assign(text.data(), text.size());
      zeitraum_ = Veranlagungszeitraum(zeitraumText_, "YYYYZZ");
      zeitraumGelesen_ = true;
    }
    return zeitraum_;
  }

  void beginneFeld(long zeile, const Attribute& attr) {
    aufbau_.inFeld = true;
    aufbau_.wert.clear();
    aufbau_.feldZeile = zeile;
    if (aufbau_.abgelehnt) return;
    static constexpr std::string_view kNamen[] = {"name", "index", "nr1", "nr2"};
    const std::string_view* werte[4];
    std::string fehler;
    if (!ordneAttribute(kNamen, std::size(kNamen), attr, werte, &fehler)) {
      fallFehler(formatMeldung(Meldung::kAnElement, {fehler, "Feld"}), zeile);
      return;
    }
    const std::string_view* name = werte[0];
    long zahlen[3] = {0, 1, 1};
    if (name == nullptr || name->empty()) {
      fallFehler(formatMeldung(name == nullptr ? Meldung::kFeldOhneName : Meldung::kFeldNameLeer),
                 zeile);
      return;
    }
    if (umrandet(*name)) {
      fallFehler(formatMeldung(Meldung::kFeldNameUmrandet, {zitat(*name)}), zeile);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      const std::string_view* text = werte[i + 1];
      if (text != nullptr && !leseZahl(*text, 9, i == 0, &zahlen[i])) {
        fallFehler(i == 0 ? formatMeldung(Meldung::kFeldIndexFalsch, {zitat(*name), zitat(*text)})
                          : formatMeldung(Meldung::kFeldNummerFalsch,
                                          {zitat(*name), std::string(kNamen[i + 1]), zitat(*text)}),
                   zeile);
        return;
      }
    }
    // The key's name is the file's where it is ASCII; the file's own text
    // stays beside it only where they differ.
    FeldSchluessel& s = aufbau_.schluessel;
    s.index = static_cast<int>(zahlen[0]);
    s.nr1 = static_cast<int>(zahlen[1]);
    s.nr2 = static_cast<int>(zahlen[2]);
    aufbau_.nameAscii = istAscii(*name);
    if (aufbau_.nameAscii) {
      s.name.assign(name->data(), name->size());
    } else {
      aufbau_.feldNameUtf8.assign(name->data(), name->size());
      s.name = utf8ToLatin9(aufbau_.feldNameUtf8);
    }
    aufbau_.bytes += static_cast<long>(name->size());
  }

  void fuegeText(const char* daten, std::size_t laenge) {
    if (aufbau_.abgelehnt) return;
    aufbau_.bytes += static_cast<long>(laenge);
    if (aufbau_.bytes > FallLeser::kMaxFallBytes) {
      fallFehler(formatMeldung(Meldung::kFallZuGross, {std::to_string(FallLeser::kMaxFallBytes)}),
                 aufbau_.feldZeile);
      return;
    }
    aufbau_.wert.append(daten, laenge);
  }

  void schliesseFeld() {
    aufbau_.inFeld = false;
    if (aufbau_.abgelehnt) return;
    if (++aufbau_.felder > FallLeser::kMaxFelder) {
      fallFehler(formatMeldung(Meldung::kZuVieleFelder, {std::to_string(FallLeser::kMaxFelder)}),
                 aufbau_.feldZeile);
      return;
    }
    if (aufbau_.eintrag.fall == nullptr) return;
    // An ASCII value goes in as the file holds it, without a converted copy.
    const bool ascii = istAscii(aufbau_.wert);
    if (!ascii) aufbau_.latin9 = utf8ToLatin9(aufbau_.wert);
    const std::string& wert = ascii ? aufbau_.wert : aufbau_.latin9;
    // The stand-in byte marks a character the case cannot hold: the file's
    // text is kept beside it, so that people see what was written.
    const bool ersetzt = wert.find(kErsatzzeichen) != std::string::npos;
    if (!aufbau_.eintrag.fall->fuegeFeldHinzu(aufbau_.schluessel, wert)) {
      const FeldSchluessel& s = aufbau_.schluessel;
      fallFehler(
          formatMeldung(Meldung::kFeldDoppelt,
                        {zitat(aufbau_.nameAscii ? s.name : aufbau_.feldNameUtf8),
                         std::to_string(s.index), std::to_string(s.nr1), std::to_string(s.nr2)}),
          aufbau_.feldZeile);
    } else {
      if (ersetzt) aufbau_.eintrag.feldTexte[aufbau_.eintrag.feldZeilen.size()] = aufbau_.wert;
      std::vector<long>& zeilen = aufbau_.eintrag.feldZeilen;
      // Room for a typical return's fields at once.
      if (zeilen.empty()) zeilen.reserve(kFeldPlatz);
      zeilen.push_back(aufbau_.feldZeile);
    }
    aufbau_.wert.clear();
  }

  // --- the transfer format ---------------------------------------------------
  // Outside every Anmeldungssteuern element nothing is read but that element;
  // inside one, every element is one the mapping knows (uebertragung.h), or
  // an input error. Its returns are kept until its end, then each becomes a
  // case with the fields of the data supplier and creation date before its
  // own; a fault of the Anmeldungssteuern element itself rejects each of them.

  struct UebFeld {
    std::string name;     // the field's
    std::string element;  // the element's local name, for messages
    std::string wert;     // UTF-8
    long zeile = 0;
  };
  struct UebFall {
    long zeile = 0;
    std::string fehler;
    long fehlerZeile = 0;
    std::string anmeldung;  // the return element's local name; empty: none yet
    int unterfallart = 0;
    bool svz = false;
    UebFeld jahr, zeitraum, steuernummer;  // `name` empty: not given
    std::vector<UebFeld> felder;
  };
  struct Einheit {
    bool aktiv = false;
    int tiefe = 0;
    long zeile = 0;
    int nummer = 0;
    std::string version;
    std::string fehler;
    long fehlerZeile = 0;
    long bytes = 0;
    std::vector<UebFeld> felder;
    std::vector<UebFall> faelle;
  };
  // An element open inside the Anmeldungssteuern element.
  struct UebKnoten {
    uebertragung::Ort ort;  // what its children are
    bool blatt;             // a value: its text is read into blatt_
    uebertragung::Rolle rolle;
    const char* praefix;
  };

  static std::string_view lokalerName(std::string_view name) {
    const std::size_t doppelpunkt = name.rfind(':');
    return doppelpunkt == std::string_view::npos ? name : name.substr(doppelpunkt + 1);
  }

  static bool istXmlns(std::string_view name) {
    return name == "xmlns" || name.compare(0, 6, "xmlns:") == 0;
  }

  // An input error of the return being read, else of the Anmeldungssteuern
  // element; the first one counts.
  void uebFehler(const std::string& text, long zeile) {
    std::string& fehler = imFall_ ? einheit_.faelle.back().fehler : einheit_.fehler;
    if (!fehler.empty()) return;
    fehler = text;
    (imFall_ ? einheit_.faelle.back().fehlerZeile : einheit_.fehlerZeile) = zeile;
  }

  void startUeb(std::string_view name, int tiefe, long zeile, const Attribute& attr) {
    using uebertragung::Rolle;
    const std::string_view lokal = lokalerName(name);
    if (wurzel_ == Wurzel::kKeine) wurzel_ = Wurzel::kSammlung;
    if (!einheit_.aktiv) {
      if (lokal == "Anmeldungssteuern") {
        beginneEinheit(tiefe, zeile, attr);
      } else if (lokal == "Steuerfall") {
        sonstigerFehler(formatMeldung(Meldung::kSteuerfallAusserhalb), zeile);
      }
      return;  // what wraps the returns is not read
    }
    const UebKnoten eltern = knoten_.back();
    if (eltern.blatt) {
      uebFehler(formatMeldung(Meldung::kElementInWert, {zitat(name), zitat(blatt_.element)}),
                zeile);
      ueberspringeAb_ = tiefe;
      return;
    }
    const uebertragung::Element e = uebertragung::finde(eltern.ort, lokal, eltern.praefix);
    if (e.rolle == Rolle::kUnbekannt) {
      const std::string naechster = uebertragung::naechsterName(eltern.ort, lokal);
      uebFehler(formatMeldung(
                    Meldung::kUnbekanntesElement,
                    {zitat(name), uebertragung::name(eltern.ort),
                     naechster.empty() ? std::string()
                                       : formatMeldung(Meldung::kVorschlag, {zitat(naechster)})}),
                zeile);
      ueberspringeAb_ = tiefe;
      return;
    }
    for (const auto& a : attr) {
      if (!istXmlns(a.first)) {
        uebFehler(formatMeldung(Meldung::kAnElement,
                                {formatMeldung(Meldung::kUnbekanntesAttribut, {zitat(a.first), ""}),
                                 zitat(name)}),
                  zeile);
        break;
      }
    }
    switch (e.rolle) {
      case Rolle::kLieferant:
        knoten_.push_back(UebKnoten{uebertragung::Ort::kLieferant, false, e.rolle, ""});
        return;
      case Rolle::kSteuerfall:
        einheit_.faelle.emplace_back();
        einheit_.faelle.back().zeile = zeile;
        imFall_ = true;
        knoten_.push_back(UebKnoten{uebertragung::Ort::kSteuerfall, false, e.rolle, ""});
        return;
      case Rolle::kAdresse:
        knoten_.push_back(UebKnoten{uebertragung::Ort::kAdresse, false, e.rolle, e.praefix});
        return;
      case Rolle::kAnmeldung: {
        UebFall& f = einheit_.faelle.back();
        if (!f.anmeldung.empty()) {
          uebFehler(formatMeldung(Meldung::kZweiteAnmeldung, {zitat(name), f.anmeldung}), zeile);
        } else {
          f.anmeldung.assign(lokal.data(), lokal.size());
          f.unterfallart = e.unterfallart;
          f.svz = e.svz;
        }
        knoten_.push_back(UebKnoten{uebertragung::Ort::kAnmeldung, false, e.rolle, ""});
        return;
      }
      default:  // a value
        blatt_.name = e.feld;
        blatt_.element.assign(lokal.data(), lokal.size());
        blatt_.wert.clear();
        blatt_.zeile = zeile;
        knoten_.push_back(UebKnoten{eltern.ort, true, e.rolle, ""});
        return;
    }
  }

  void beginneEinheit(int tiefe, long zeile, const Attribute& attr) {
    einheit_ = Einheit();
    einheit_.aktiv = true;
    einheit_.tiefe = tiefe;
    einheit_.zeile = zeile;
    einheit_.nummer = fallIndex_ < stueck_.faelle.size() ? stueck_.faelle[fallIndex_].nummer
                                                         : stueck_.ersteNummer;
    ++fallIndex_;
    knoten_.clear();
    knoten_.push_back(UebKnoten{uebertragung::Ort::kAnmeldungssteuern, false,
                                uebertragung::Rolle::kUnbekannt, ""});
    imFall_ = false;
    for (const auto& a : attr) {
      if (istXmlns(a.first)) continue;
      if (a.first == "version") {
        einheit_.version = alsLatin9(a.second);
      } else if (a.first == "art") {
        if (a.second != "UStVA") {
          uebFehler(formatMeldung(Meldung::kArtNichtUStVA, {zitat(a.second)}), zeile);
        }
      } else {
        uebFehler(formatMeldung(Meldung::kAnElement,
                                {formatMeldung(Meldung::kUnbekanntesAttribut, {zitat(a.first), ""}),
                                 "Anmeldungssteuern"}) +
                      vorschlag(a.first, {"art", "version"}),
                  zeile);
      }
    }
  }

  void textUeb(const char* daten, std::size_t laenge) {
    if (!einheit_.aktiv) return;
    if (knoten_.back().blatt) {
      einheit_.bytes += static_cast<long>(laenge);
      if (einheit_.bytes > FallLeser::kMaxFallBytes) {
        uebFehler(
            formatMeldung(Meldung::kAnmeldungZuGross, {std::to_string(FallLeser::kMaxFallBytes)}),
            blatt_.zeile);
        return;
      }
      blatt_.wert.append(daten, laenge);
      return;
    }
    bool leer = true;
    for (std::size_t i = 0; i < laenge && leer; ++i) leer = istLeer(daten[i]);
    if (leer || textGemeldet_) return;
    textGemeldet_ = true;
    // The parser stands after the text: its line is counted back.
    const char* ende = daten + laenge;
    const char* erstes = std::find_if(daten, ende, [](char c) { return !istLeer(c); });
    uebFehler(
        formatMeldung(Meldung::kTextAusserhalbWerte, {uebertragung::name(knoten_.back().ort)}),
        zeileJetzt() - static_cast<long>(std::count(erstes, ende, '\n')));
  }

  void endeUeb(int tiefe) {
    if (!einheit_.aktiv) return;
    if (tiefe == einheit_.tiefe) {
      schliesseEinheit();
      return;
    }
    if (knoten_.size() <= 1) return;
    const UebKnoten k = knoten_.back();
    knoten_.pop_back();
    if (k.blatt) {
      schliesseBlatt(k.rolle);
    } else if (k.ort == uebertragung::Ort::kSteuerfall) {
      imFall_ = false;
    }
  }

  void schliesseBlatt(uebertragung::Rolle rolle) {
    using uebertragung::Rolle;
    std::string problem;
    if (!uebertragung::wandleWert(blatt_.name, blatt_.element, &blatt_.wert, &problem)) {
      uebFehler(problem, blatt_.zeile);
      return;
    }
    if (!imFall_) {
      einheit_.felder.push_back(std::move(blatt_));
      return;
    }
    UebFall& f = einheit_.faelle.back();
    UebFeld* ziel = rolle == Rolle::kJahr           ? &f.jahr
                    : rolle == Rolle::kZeitraum     ? &f.zeitraum
                    : rolle == Rolle::kSteuernummer ? &f.steuernummer
                                                    : nullptr;
    if (ziel == nullptr) {
      if (f.felder.size() + einheit_.felder.size() >=
          static_cast<std::size_t>(FallLeser::kMaxFelder)) {
        uebFehler(formatMeldung(Meldung::kAnmeldungZuVieleFelder,
                                {std::to_string(FallLeser::kMaxFelder)}),
                  blatt_.zeile);
        return;
      }
      f.felder.push_back(std::move(blatt_));
      return;
    }
    if (!ziel->element.empty()) {
      uebFehler(formatMeldung(Meldung::kKommtDoppeltVor, {zitat(blatt_.element)}), blatt_.zeile);
      return;
    }
    *ziel = blatt_;
    if (rolle == Rolle::kSteuernummer) {
      blatt_.name = uebertragung::kSteuernummerFeld;
      f.felder.push_back(std::move(blatt_));
    }
  }

  // The Anmeldungssteuern element ends: its returns become cases.
  void schliesseEinheit() {
    einheit_.aktiv = false;
    imFall_ = false;
    erledigt_ = fallIndex_;
    if (einheit_.faelle.empty()) {
      FallEintrag e;
      e.art = FallEintrag::Art::kFall;
      e.nummer = einheit_.nummer;
      e.zeile = einheit_.zeile;
      e.fehler =
          einheit_.fehler.empty() ? formatMeldung(Meldung::kKeinSteuerfall) : einheit_.fehler;
      e.fehlerZeile = einheit_.fehler.empty() ? einheit_.zeile : einheit_.fehlerZeile;
      aus_->push_back(std::move(e));
      return;
    }
    for (std::size_t i = 0; i < einheit_.faelle.size(); ++i) {
      FallEintrag e;
      e.art = FallEintrag::Art::kFall;
      e.nummer = einheit_.nummer + static_cast<int>(i);
      e.zeile = einheit_.faelle[i].zeile;
      baueFall(einheit_.faelle[i], &e);
      aus_->push_back(std::move(e));
    }
  }

  static bool nurZiffern(const std::string& text, std::size_t anzahl) {
    if (text.size() != anzahl) return false;
    for (const char c : text) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }

  void baueFall(const UebFall& f, FallEintrag* e) {
    const auto ab = [e](const std::string& text, long zeile) {
      e->fehler = text;
      e->fehlerZeile = zeile;
    };
    if (!f.fehler.empty()) return ab(f.fehler, f.fehlerZeile);
    if (!einheit_.fehler.empty()) return ab(einheit_.fehler, einheit_.fehlerZeile);
    if (f.anmeldung.empty()) {
      return ab(formatMeldung(Meldung::kKeineAnmeldung), f.zeile);
    }
    if (f.jahr.element.empty()) {
      return ab(formatMeldung(Meldung::kAnmeldungOhne, {f.anmeldung, "Jahr"}), f.zeile);
    }
    if (!nurZiffern(f.jahr.wert, 4)) {
      return ab(formatMeldung(Meldung::kJahrFalsch, {zitat(f.jahr.wert)}), f.jahr.zeile);
    }
    std::string periode = f.jahr.wert;
    if (f.unterfallart == 58) {
      if (f.zeitraum.element.empty()) {
        return ab(formatMeldung(Meldung::kAnmeldungOhne, {f.anmeldung, "Zeitraum"}), f.zeile);
      }
      if (!nurZiffern(f.zeitraum.wert, 2)) {
        return ab(formatMeldung(Meldung::kZeitraumCodeFalsch, {zitat(f.zeitraum.wert)}),
                  f.zeitraum.zeile);
      }
      periode += f.zeitraum.wert;
      const std::string code =
          zeitraumCodeFehler(formatMeldung(Meldung::kJahrUndZeitraum), periode);
      if (!code.empty()) return ab(code, f.zeitraum.zeile);
    } else {
      if (!f.zeitraum.element.empty()) {
        return ab(formatMeldung(Meldung::kAnmeldungJahresZeitraum, {f.anmeldung}),
                  f.zeitraum.zeile);
      }
      periode += "00";
    }
    const UebFeld& stnr = f.steuernummer;
    if (stnr.element.empty()) {
      return ab(formatMeldung(Meldung::kAnmeldungOhne, {f.anmeldung, "Steuernummer"}), f.zeile);
    }
    if (!nurZiffern(stnr.wert, 13) || stnr.wert[4] != '0') {
      return ab(formatMeldung(Meldung::kSteuernummerFalsch, {zitat(stnr.wert)}), stnr.zeile);
    }
    e->fall.reset(new TaVoAnmeldeSteuerFall(Unterfallart(f.unterfallart), zeitraumVon(periode),
                                            std::atol(stnr.wert.substr(0, 4).c_str()),
                                            einheit_.version, f.svz));
    e->feldZeilen.reserve(einheit_.felder.size() + f.felder.size());
    const std::vector<UebFeld>* const listen[] = {&einheit_.felder, &f.felder};
    for (const std::vector<UebFeld>* felder : listen) {
      for (const UebFeld& feld : *felder) {
        if (!fuegeHinzu(feld, e)) {
          e->fall.reset();
          e->feldZeilen.clear();
          e->feldTexte.clear();
          return ab(formatMeldung(Meldung::kKommtDoppeltVor, {zitat(feld.element)}), feld.zeile);
        }
      }
    }
  }

  // The field into the case, as the case reader puts a Feld; false when the
  // case has it already.
  static bool fuegeHinzu(const UebFeld& feld, FallEintrag* e) {
    const bool ascii = istAscii(feld.wert);
    const std::string wert = ascii ? feld.wert : utf8ToLatin9(feld.wert);
    FeldSchluessel s;
    s.index = 0;
    s.name = feld.name;
    s.nr1 = 1;
    s.nr2 = 1;
    if (!e->fall->fuegeFeldHinzu(s, wert)) return false;
    if (wert.find(kErsatzzeichen) != std::string::npos) {
      e->feldTexte[e->feldZeilen.size()] = feld.wert;
    }
    e->feldZeilen.push_back(feld.zeile);
    return true;
  }

  void schliesseFall() {
    erledigt_ = fallIndex_;
    // The rest of aufbau_ counts only while it is active; the next case
    // begins it anew.
    aufbau_.aktiv = false;
    aus_->push_back(std::move(aufbau_.eintrag));
    FallEintrag& e = aus_->back();
    if (e.fall == nullptr && e.fehler.empty()) {
      e.fehler = formatMeldung(Meldung::kFallNichtGebaut);
      e.fehlerZeile = e.zeile;
    }
  }

  enum class Wurzel { kKeine, kSammlung, kEinzelfall };

  const FallStueck& stueck_;
  std::vector<FallEintrag>* aus_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  long basisZeile_ = 1;
  std::size_t startTag_ = 0;
  std::size_t fallIndex_ = 0;  // cases of the piece begun so far
  std::size_t ersterFall_ = 0;
  std::size_t erledigt_ = 0;    // the first case this run has not delivered
  bool vonProlog_ = false;      // the run began at the file's start
  bool vonAnfang_ = false;      // the run began at the piece's start
  std::size_t kopfLaenge_ = 0;  // bytes put before the piece's in this run
  std::size_t vonOffset_ = 0;   // the run's first byte of the piece
  std::size_t bisOffset_ = 0;   // the run ends before this byte of the piece
  std::size_t bisFall_ = 0;     // ... the start of this case (npos: the piece's end)
  // Elements put before the run's bytes (the root of a case file, what is
  // open around a transfer file's piece) not yet started, and what those are
  // of a transfer file.
  std::size_t kopfTags_ = 0;
  Einheit einheit_;                // the Anmeldungssteuern element being read
  std::vector<UebKnoten> knoten_;  // its open elements, from itself down
  UebFeld blatt_;                  // the value being read
  bool imFall_ = false;            // in a Steuerfall: einheit_.faelle.back()
  const FallStueck::Huelle* huelle_ = nullptr;
  Wurzel wurzel_ = Wurzel::kKeine;
  int tiefe_ = 0;
  int ueberspringeAb_ = -1;  // elements deeper than this belong to one being skipped
  // The open elements are the first offenAnzahl_; the slots after them keep
  // their strings' room for the next.
  std::vector<Offen> offen_;
  std::size_t offenAnzahl_ = 0;
  Aufbau aufbau_;
  Fehler fehler_;
  std::string name_;  // of the element being started
  Attribute attr_;
  bool zeitraumGelesen_ = false;  // zeitraum_ holds the period of zeitraumText_
  std::string zeitraumText_;
  Veranlagungszeitraum zeitraum_;
  bool kodierungsFehler_ = false;
  bool dateiEnde_ = false;
  bool textGemeldet_ = false;
};

}  // namespace

int FallStueck::anzahlFaelle() const {
  int n = eintrag != nullptr && eintrag->art == FallEintrag::Art::kFall ? 1 : 0;
  for (const Fall& f : faelle) n += f.anzahl;  // an element of a transfer file: its returns
  return n;
}

void FallStueck::lese(std::vector<FallEintrag>* eintraege) const {
  if (eintrag != nullptr) {
    FallEintrag e;
    e.art = eintrag->art;
    e.nummer = eintrag->nummer;
    e.zeile = eintrag->zeile;
    e.fehlerZeile = eintrag->fehlerZeile;
    e.fehler = eintrag->fehler;
    e.nichtGelesen = eintrag->nichtGelesen;
    eintraege->push_back(std::move(e));
    return;
  }
  StueckParser(*this, eintraege).lese();
}

void FallStueck::leseInLaeufen(std::size_t faelleJeLauf,
                               const std::function<void(std::vector<FallEintrag>&)>& weiter) const {
  std::vector<FallEintrag> eintraege;
  const std::size_t n = faelle.size();
  if (eintrag != nullptr || mitProlog || faelleJeLauf == 0 || n <= faelleJeLauf) {
    eintraege.reserve(static_cast<std::size_t>(anzahlFaelle()) + 1);
    lese(&eintraege);
    weiter(eintraege);
    return;
  }
  eintraege.reserve(faelleJeLauf + 1);
  std::size_t von = 0;
  while (von + faelleJeLauf < n) {
    const std::size_t bis = von + faelleJeLauf;
    const bool weiterLesen = StueckParser(*this, &eintraege).leseBis(von, false, bis);
    // A run that ends before a case reads as the whole piece does up to there
    // only when it held nothing but whole, well-formed cases: whatever else
    // it met might read otherwise with the next case after it. Then the rest
    // is read in one run, as lese() reads it.
    bool sauber = weiterLesen && eintraege.size() == bis - von;
    for (std::size_t i = 0; sauber && i < eintraege.size(); ++i) {
      sauber = eintraege[i].art == FallEintrag::Art::kFall && eintraege[i].fall != nullptr;
    }
    if (!sauber) {
      eintraege.clear();
      break;
    }
    weiter(eintraege);
    eintraege.clear();
    von = bis;
  }
  StueckParser(*this, &eintraege).leseBis(von, false, std::string::npos);
  weiter(eintraege);
}

long FallEintrag::zeileVonFeld(int index, const std::string& name, int nr1, int nr2) const {
  if (fall == nullptr) return zeile;
  const std::size_t i = fall->getFeldPosition(index, name, nr1, nr2);
  return i < feldZeilen.size() ? feldZeilen[i] : zeile;
}

void FallLeser::initialisiere() {
  xmlInitParser();
  xmlSetExternalEntityLoader(ladeNichts);
}

FallLeser::FallLeser(std::unique_ptr<FallZerleger> zerleger) : zerleger_(std::move(zerleger)) {}

FallLeser::FallLeser(const std::string& pfad, Eingabeformat format)
    : zerleger_(new FallZerleger(pfad, format)) {}

std::unique_ptr<FallLeser> FallLeser::ausText(const std::string& inhalt, std::size_t stueckBytes,
                                              Eingabeformat format) {
  return std::unique_ptr<FallLeser>(
      new FallLeser(FallZerleger::ausText(inhalt, stueckBytes, format)));
}

FallLeser::~FallLeser() = default;

void FallLeser::setzeAbbruch(std::function<bool()> abbrechen) {
  abbrechen_ = abbrechen;
  zerleger_->setzeAbbruch(std::move(abbrechen));
}

bool FallLeser::abgebrochen() const { return abgebrochen_ || zerleger_->abgebrochen(); }

bool FallLeser::naechster(FallEintrag* eintrag) {
  if (abgebrochen_ || (abbrechen_ && abbrechen_())) {
    abgebrochen_ = true;
    return false;
  }
  while (naechsterEintrag_ == eintraege_.size()) {
    eintraege_.clear();
    naechsterEintrag_ = 0;
    FallStueck stueck;
    if (fertig_ || !zerleger_->naechstes(&stueck)) {
      fertig_ = true;
      return false;
    }
    stueck.lese(&eintraege_);
    if (!eintraege_.empty() && eintraege_.back().art == FallEintrag::Art::kDateiFehler) {
      // The rest of the file is not read, only its cases counted.
      fertig_ = true;
      FallStueck rest;
      while (zerleger_->naechstes(&rest)) {
        eintraege_.back().nichtGelesen += rest.anzahlFaelle();
        if (rest.eintrag != nullptr && rest.eintrag->art == FallEintrag::Art::kDateiFehler) {
          eintraege_.back().nichtGelesen += rest.eintrag->nichtGelesen;
        }
      }
    }
  }
  *eintrag = std::move(eintraege_[naechsterEintrag_++]);
  return true;
}

}  // namespace host
}  // namespace tavo
