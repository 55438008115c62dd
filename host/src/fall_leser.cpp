#include "tavo/fall_leser.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tavo/aehnlichkeit.h"
#include "tavo/unterfallart.h"
#include "tavo/veranlagungszeitraum.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace host {
namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// The parser reads no DTD, substitutes no entity, loads nothing from the
// network; it reports into our handler only. Big line numbers are kept for
// text nodes, which locate errors in text beyond line 65535.
constexpr int kParserOptionen =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

// libxml2 pushes what we hand out in pieces of 512 bytes and, within one
// push, keeps asking for more. Pieces shorter than that are pushed whole and
// end the push, so the parser never sees past the end of a piece before the
// reader has handed out the nodes in it. Ending a piece after each case
// makes a fault after a case unable to swallow it.
constexpr std::size_t kMaxStueck = 511;
constexpr std::size_t kPufferGroesse = 64 * 1024;
constexpr std::size_t kMaxDeklaration = 1024;
constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

bool istLeer(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool istNurLeer(const std::string& text) {
  for (const char c : text) {
    if (!istLeer(c)) return false;
  }
  return true;
}

std::string kleinAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Encodings in which every markup character is the ASCII byte, so that the
// bytes can be inspected before the parser decodes them.
bool istErlaubteKodierung(const std::string& name) {
  static const char* const kNamen[] = {"utf-8",       "utf8",         "us-ascii",  "ascii",
                                       "iso-8859-1",  "iso_8859-1",   "iso8859-1", "latin1",
                                       "latin-1",     "iso-latin-1",  "l1",        "iso-8859-15",
                                       "iso_8859-15", "iso8859-15",   "latin-9",   "latin9",
                                       "l9",          "windows-1252", "cp1252"};
  const std::string klein = kleinAscii(name);
  for (const char* n : kNamen) {
    if (klein == n) return true;
  }
  return false;
}

// A user's text inside a message: quoted, shortened, control characters
// written as \xNN.
std::string zitat(const std::string& utf8) {
  constexpr std::size_t kMaxZeichen = 40;
  std::string ergebnis = "\"";
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80) {
      if (zeichen == kMaxZeichen) {
        ergebnis += "...";
        break;
      }
      ++zeichen;
    }
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      ergebnis += "\\x";
      ergebnis += kHex[c >> 4];
      ergebnis += kHex[c & 0xF];
    } else {
      ergebnis += static_cast<char>(c);
    }
  }
  return sanitizeUtf8(ergebnis + "\"");
}

// Reads the raw bytes of a case file and hands them to libxml2 in pieces
// while following the markup: it counts lines, records the line of every start
// tag (the parser's own line numbers stop at 65535), checks the declared
// encoding, and refuses a document type declaration before the parser sees
// any of it.
class Vorleser {
 public:
  Vorleser() : puffer_(kPufferGroesse) {}
  ~Vorleser() {
    if (fd_ >= 0) ::close(fd_);
  }
  Vorleser(const Vorleser&) = delete;
  Vorleser& operator=(const Vorleser&) = delete;

  bool oeffne(const std::string& pfad) {
    fd_ = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      setzeFehler(std::string("cannot open the file: ") + std::strerror(errno), 0);
      return false;
    }
    return true;
  }
  void setzeText(const std::string& text) {
    text_ = text;
    vonText_ = true;
  }

  // The libxml2 read callback: up to `len` bytes into `ziel`; 0 at the end,
  // -1 on an error (fehler() then says which).
  int lese(char* ziel, int len) {
    if (hatFehler_ || len <= 0) return -1;
    const std::size_t maxStueck = std::min<std::size_t>(static_cast<std::size_t>(len), kMaxStueck);
    const std::size_t scanGrenze = std::max<std::size_t>(maxStueck, 8);
    while (true) {
      while (scan_ < ende_ && !anGrenze_ && !hatFehler_ && scan_ - ausgabe_ < scanGrenze) {
        scanne(puffer_[scan_]);
        ++scan_;
      }
      if (hatFehler_) return -1;
      const std::size_t sicher = unentschieden_ ? unentschiedenStart_ : scan_;
      if (sicher > ausgabe_) {
        const std::size_t n = std::min(sicher - ausgabe_, maxStueck);
        std::memcpy(ziel, puffer_.data() + ausgabe_, n);
        ausgabe_ += n;
        if (ausgabe_ == scan_) anGrenze_ = false;
        return static_cast<int>(n);
      }
      if (eof_) {
        // An unfinished "<", "<!" or "<!-" at the very end: the parser
        // reports it.
        if (scan_ > ausgabe_) {
          unentschieden_ = false;
          continue;
        }
        return 0;
      }
      if (!fuelle()) return -1;
    }
  }

  bool hatFehler() const { return hatFehler_; }
  // What the byte scan has seen so far: no start tag yet, the elements still
  // open, and whether the whole input has been scanned.
  bool imProlog() const { return imProlog_; }
  int offeneElemente() const { return tiefe_; }
  bool amEnde() const { return eof_ && scan_ == ende_; }
  const std::string& fehler() const { return fehler_; }
  long fehlerZeile() const { return fehlerZeile_; }
  long zeile() const { return zeile_; }

  // The line of the next start tag the parser reports, in document order.
  long naechsteStartZeile() {
    if (startZeilen_.empty()) return 0;
    const long z = startZeilen_.front();
    startZeilen_.pop_front();
    return z;
  }

 private:
  enum class Zustand {
    kText,
    kLt,          // after '<'
    kLtBang,      // after "<!"
    kLtBangDash,  // after "<!-"
    kKommentar,
    kPi,
    kCdata,
    kStartTag,
    kWert,  // attribute value in a start tag
    kEndTag,
    kDeklaration,  // "<!..." after the root element: the parser refuses it
  };

  void setzeFehler(const std::string& text, long zeile) {
    if (hatFehler_) return;
    hatFehler_ = true;
    fehler_ = text;
    fehlerZeile_ = zeile;
  }

  bool fuelle() {
    if (ausgabe_ > 0) {
      std::memmove(puffer_.data(), puffer_.data() + ausgabe_, ende_ - ausgabe_);
      ende_ -= ausgabe_;
      scan_ -= ausgabe_;
      if (unentschieden_) unentschiedenStart_ -= ausgabe_;
      ausgabe_ = 0;
    }
    const std::size_t frei = puffer_.size() - ende_;
    std::size_t gelesen = 0;
    if (vonText_) {
      gelesen = std::min(frei, text_.size() - textPos_);
      std::memcpy(puffer_.data() + ende_, text_.data() + textPos_, gelesen);
      textPos_ += gelesen;
    } else {
      ssize_t n;
      do {
        n = ::read(fd_, puffer_.data() + ende_, frei);
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        setzeFehler(std::string("cannot read the file: ") + std::strerror(errno), zeile_);
        return false;
      }
      gelesen = static_cast<std::size_t>(n);
    }
    if (gelesen == 0) eof_ = true;
    ende_ += gelesen;
    return true;
  }

  void beginneUnentschieden() {
    if (imProlog_) {
      unentschieden_ = true;
      unentschiedenStart_ = scan_;
    }
  }

  void verweigereDeklaration() {
    setzeFehler(
        "a document type or markup declaration (\"<!\") before the root element is not "
        "allowed; the file is not read",
        zeile_);
  }

  void pruefeDeklaration() {
    // <?xml version="1.0" encoding="..."?>: only its encoding matters here.
    if (deklaration_.compare(0, 3, "xml") != 0 || deklaration_.size() < 4 ||
        !istLeer(deklaration_[3])) {
      return;
    }
    const std::size_t pos = deklaration_.find("encoding");
    if (pos == std::string::npos) return;
    std::size_t i = pos + 8;
    while (i < deklaration_.size() && (istLeer(deklaration_[i]) || deklaration_[i] == '=')) ++i;
    if (i >= deklaration_.size()) return;
    const char quote = deklaration_[i];
    if (quote != '"' && quote != '\'') return;
    const std::size_t ende = deklaration_.find(quote, i + 1);
    if (ende == std::string::npos) return;
    const std::string name = deklaration_.substr(i + 1, ende - i - 1);
    if (!istErlaubteKodierung(name)) {
      setzeFehler("the encoding " + zitat(latin9ToUtf8(name)) +
                      " is not supported (UTF-8, ISO-8859-15 and ISO-8859-1 are)",
                  zeile_);
    }
  }

  // Follows one byte of markup.
  void scanne(char c) {
    const std::size_t position = bytes_++;
    if (c == '\n') ++zeile_;
    if (c == '\0' && imProlog_) {
      setzeFehler(
          "the file is not in an ASCII-compatible encoding (UTF-16 and UTF-32 are not "
          "supported)",
          zeile_);
      return;
    }
    switch (zustand_) {
      case Zustand::kText:
        if (c == '<') {
          zustand_ = Zustand::kLt;
          tagZeile_ = zeile_;
          beginneUnentschieden();
          istDeklaration_ = position == bomBytes_;
        } else if (position == bomBytes_ && position < 3 &&
                   static_cast<unsigned char>(c) == kBom[position]) {
          ++bomBytes_;  // a byte-order mark in front of the XML declaration
        }
        break;
      case Zustand::kLt:
        if (c != '!') unentschieden_ = false;
        if (c == '/') {
          zustand_ = Zustand::kEndTag;
        } else if (c == '?') {
          zustand_ = Zustand::kPi;
          fragezeichen_ = false;
          deklaration_.clear();
        } else if (c == '!') {
          zustand_ = Zustand::kLtBang;
        } else {
          zustand_ = Zustand::kStartTag;
          schraegstrich_ = false;
          startZeilen_.push_back(tagZeile_);
          imProlog_ = false;
        }
        break;
      case Zustand::kLtBang:
        if (c == '-') {
          zustand_ = Zustand::kLtBangDash;
        } else if (imProlog_) {
          verweigereDeklaration();
        } else if (c == '[') {
          zustand_ = Zustand::kCdata;
          klammern_ = 0;
        } else {
          zustand_ = Zustand::kDeklaration;
        }
        break;
      case Zustand::kLtBangDash:
        if (c == '-') {
          unentschieden_ = false;
          zustand_ = Zustand::kKommentar;
          striche_ = 0;
        } else if (imProlog_) {
          verweigereDeklaration();
        } else {
          zustand_ = Zustand::kDeklaration;
        }
        break;
      case Zustand::kKommentar:
        if (c == '>' && striche_ >= 2) {
          zustand_ = Zustand::kText;
        } else {
          striche_ = c == '-' ? striche_ + 1 : 0;
        }
        break;
      case Zustand::kPi:
        if (c == '>' && fragezeichen_) {
          zustand_ = Zustand::kText;
          if (istDeklaration_) {
            deklaration_.pop_back();  // the '?'
            pruefeDeklaration();
          }
        } else {
          fragezeichen_ = c == '?';
          if (istDeklaration_) {
            if (deklaration_.size() >= kMaxDeklaration) {
              setzeFehler("the XML declaration is too long", zeile_);
              return;
            }
            deklaration_ += c;
          }
        }
        break;
      case Zustand::kCdata:
        if (c == '>' && klammern_ >= 2) {
          zustand_ = Zustand::kText;
        } else {
          klammern_ = c == ']' ? klammern_ + 1 : 0;
        }
        break;
      case Zustand::kStartTag:
        if (c == '"' || c == '\'') {
          zustand_ = Zustand::kWert;
          quote_ = c;
        } else if (c == '>') {
          zustand_ = Zustand::kText;
          if (!schraegstrich_) ++tiefe_;
          if (tiefe_ <= 1) anGrenze_ = true;
        } else {
          schraegstrich_ = c == '/';
        }
        break;
      case Zustand::kWert:
        if (c == quote_) zustand_ = Zustand::kStartTag;
        break;
      case Zustand::kEndTag:
        if (c == '>') {
          zustand_ = Zustand::kText;
          if (tiefe_ > 0) --tiefe_;
          if (tiefe_ <= 1) anGrenze_ = true;
        }
        break;
      case Zustand::kDeklaration:
        if (c == '>') zustand_ = Zustand::kText;
        break;
    }
  }

  int fd_ = -1;
  bool vonText_ = false;
  std::string text_;
  std::size_t textPos_ = 0;
  bool eof_ = false;

  // puffer_[ausgabe_, scan_) is scanned but not handed out, [scan_, ende_)
  // read but not scanned.
  std::vector<char> puffer_;
  std::size_t ausgabe_ = 0;
  std::size_t scan_ = 0;
  std::size_t ende_ = 0;
  bool anGrenze_ = false;       // a piece ends at scan_
  bool unentschieden_ = false;  // a '<' in the prolog whose kind is not known yet
  std::size_t unentschiedenStart_ = 0;

  Zustand zustand_ = Zustand::kText;
  std::size_t bytes_ = 0;
  long zeile_ = 1;
  long tagZeile_ = 1;
  bool imProlog_ = true;
  std::size_t bomBytes_ = 0;
  bool istDeklaration_ = false;
  std::string deklaration_;
  bool fragezeichen_ = false;
  bool schraegstrich_ = false;
  int striche_ = 0;
  int klammern_ = 0;
  char quote_ = '"';
  int tiefe_ = 0;
  std::deque<long> startZeilen_;

  bool hatFehler_ = false;
  std::string fehler_;
  long fehlerZeile_ = 0;
};

int leseRueckruf(void* kontext, char* ziel, int len) {
  return static_cast<Vorleser*>(kontext)->lese(ziel, len);
}

xmlParserInputPtr ladeNichts(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr /*ctxt*/) {
  return nullptr;
}

std::string xmlText(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// A decimal number of one to `maxStellen` digits, optionally "-1".
bool leseZahl(const std::string& text, std::size_t maxStellen, bool minusEins, long* wert) {
  if (minusEins && text == "-1") {
    *wert = -1;
    return true;
  }
  if (text.empty() || text.size() > maxStellen) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *wert = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

struct FallLeser::Impl {
  // The case being read.
  struct Aufbau {
    bool aktiv = false;
    int tiefe = 0;
    FallEintrag eintrag;
    bool abgelehnt = false;
    int felder = 0;
    long bytes = 0;
    bool inFeld = false;
    FeldSchluessel schluessel;
    std::string feldNameUtf8;
    std::string wert;
    long feldZeile = 0;
  };

  Vorleser quelle;
  xmlTextReaderPtr reader = nullptr;
  bool begonnen = false;
  bool fertig = false;
  enum class Wurzel { kKeine, kSammlung, kEinzelfall } wurzel = Wurzel::kKeine;
  int fallNummer = 0;
  int ueberspringeAb = -1;  // nodes deeper than this belong to an element being skipped
  Aufbau aufbau;

  bool hatXmlFehler = false;
  bool xmlFehlerFatal = false;
  int xmlFehlerCode = 0;
  std::string xmlFehler;
  long xmlFehlerZeile = 0;

  ~Impl() {
    if (reader != nullptr) xmlFreeTextReader(reader);
  }

  // Keeps the first fatal error, and the first other error in case no fatal
  // one comes (the parser reports its size limits as plain errors).
  static void fehlerRueckruf(void* kontext, xmlErrorPtr fehler) {
    Impl* impl = static_cast<Impl*>(kontext);
    if (fehler == nullptr || fehler->level < XML_ERR_ERROR ||
        fehler->domain == XML_FROM_NAMESPACE) {
      return;
    }
    const bool fatal = fehler->level == XML_ERR_FATAL;
    if (impl->hatXmlFehler && (impl->xmlFehlerFatal || !fatal)) return;
    impl->hatXmlFehler = true;
    impl->xmlFehlerFatal = fatal;
    impl->xmlFehlerZeile = fehler->line;
    impl->xmlFehlerCode = fehler->code;
    std::string text = xmlText(reinterpret_cast<const xmlChar*>(fehler->message));
    while (!text.empty() && istLeer(text.back())) text.pop_back();
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
    if (fehler->code == XML_ERR_NO_MEMORY && text.find("huge text node") != std::string::npos) {
      impl->xmlFehler = "a text is longer than 10000000 bytes, the XML parser's limit";
    } else {
      impl->xmlFehler = "not well-formed XML: " + sanitizeUtf8(text);
    }
  }

  void dateiFehler(FallEintrag* e, const std::string& text, long zeile) {
    fertig = true;
    *e = FallEintrag();
    e->art = FallEintrag::Art::kDateiFehler;
    e->fehler = text;
    e->zeile = zeile;
    e->fehlerZeile = zeile;
  }

  // The parser words an input that stops before its root element is complete
  // as extra content at the end; the byte scan knows better.
  bool endetVorzeitig() const {
    return (xmlFehlerCode == XML_ERR_DOCUMENT_END || xmlFehlerCode == XML_ERR_DOCUMENT_EMPTY) &&
           quelle.amEnde() && (quelle.imProlog() || quelle.offeneElemente() > 0);
  }

  void leseFehler(FallEintrag* e) {
    if (quelle.hatFehler()) {
      dateiFehler(e, quelle.fehler(), quelle.fehlerZeile());
    } else if (hatXmlFehler && endetVorzeitig()) {
      dateiFehler(e,
                  quelle.imProlog() ? "the file holds no root element"
                                    : "the file ends before the root element is closed",
                  xmlFehlerZeile);
    } else if (hatXmlFehler) {
      dateiFehler(e, xmlFehler, xmlFehlerZeile);
    } else {
      dateiFehler(e, "the file cannot be read as XML", quelle.zeile());
    }
  }

  void sonstigerFehler(FallEintrag* e, const std::string& text, long zeile) {
    *e = FallEintrag();
    e->art = FallEintrag::Art::kFehler;
    e->fehler = text;
    e->zeile = zeile;
    e->fehlerZeile = zeile;
  }

  long knotenZeile() const {
    const xmlNodePtr knoten = xmlTextReaderCurrentNode(reader);
    const long z = knoten == nullptr ? 0 : xmlGetLineNo(knoten);
    return z > 0 ? z : quelle.zeile();
  }

  std::string elementName() const { return xmlText(xmlTextReaderConstName(reader)); }

  void fallFehler(const std::string& text, long zeile) {
    if (aufbau.abgelehnt) return;
    aufbau.abgelehnt = true;
    aufbau.eintrag.fehler = text;
    aufbau.eintrag.fehlerZeile = zeile;
    aufbau.eintrag.fall.reset();
  }

  // Collects the attributes of the current element; false with `fehler` at
  // the first one whose name is not in `erlaubt`.
  bool leseAttribute(const std::vector<std::string>& erlaubt,
                     std::vector<std::pair<std::string, std::string>>* attribute,
                     std::string* fehler) {
    bool ok = true;
    if (xmlTextReaderMoveToFirstAttribute(reader) == 1) {
      do {
        const std::string name = elementName();
        const std::string wert = xmlText(xmlTextReaderConstValue(reader));
        bool bekannt = false;
        for (const std::string& e : erlaubt) bekannt = bekannt || e == name;
        if (!bekannt && ok) {
          ok = false;
          *fehler = "unknown attribute " + zitat(name);
          const std::string naechster = findeAehnlichsten(name, erlaubt);
          if (!naechster.empty()) *fehler += " (did you mean " + zitat(naechster) + "?)";
        }
        attribute->emplace_back(name, wert);
      } while (xmlTextReaderMoveToNextAttribute(reader) == 1);
      xmlTextReaderMoveToElement(reader);
    }
    return ok;
  }

  static const std::string* finde(const std::vector<std::pair<std::string, std::string>>& attr,
                                  const char* name) {
    for (const auto& a : attr) {
      if (a.first == name) return &a.second;
    }
    return nullptr;
  }

  static bool umrandet(const std::string& wert) {
    return !wert.empty() && (istLeer(wert.front()) || istLeer(wert.back()));
  }

  void beginneFall(int tiefe, long zeile) {
    aufbau = Aufbau();
    aufbau.aktiv = true;
    aufbau.tiefe = tiefe;
    aufbau.eintrag.art = FallEintrag::Art::kFall;
    aufbau.eintrag.nummer = ++fallNummer;
    aufbau.eintrag.zeile = zeile;

    std::vector<std::pair<std::string, std::string>> attr;
    std::string fehler;
    if (!leseAttribute({"unterfallart", "zeitraum", "finanzamt", "version", "svz"}, &attr,
                       &fehler)) {
      fallFehler(fehler + " on Steuerfall", zeile);
      return;
    }
    for (const auto& a : attr) {
      if (umrandet(a.second)) {
        fallFehler("the attribute " + a.first + " has blanks around its value " + zitat(a.second),
                   zeile);
        return;
      }
    }
    const std::string* ufa = finde(attr, "unterfallart");
    const std::string* zeitraum = finde(attr, "zeitraum");
    const std::string* finanzamt = finde(attr, "finanzamt");
    const std::string* version = finde(attr, "version");
    const std::string* svz = finde(attr, "svz");
    long ufaCode = 0;
    long finanzamtsnummer = 0;
    long unbenutzt = 0;
    if (ufa == nullptr) {
      fallFehler("the attribute unterfallart is missing", zeile);
    } else if (!leseZahl(*ufa, 9, false, &ufaCode)) {
      fallFehler("unterfallart " + zitat(*ufa) + " is not a data kind number such as 58", zeile);
    } else if (zeitraum == nullptr) {
      fallFehler("the attribute zeitraum is missing", zeile);
    } else if (zeitraum->size() != 6 || !leseZahl(*zeitraum, 6, false, &unbenutzt)) {
      fallFehler("zeitraum " + zitat(*zeitraum) +
                     " is not six digits (a four-digit year and a two-digit period code)",
                 zeile);
    } else if (finanzamt == nullptr) {
      fallFehler("the attribute finanzamt is missing", zeile);
    } else if (!leseZahl(*finanzamt, 13, false, &finanzamtsnummer)) {
      fallFehler("finanzamt " + zitat(*finanzamt) + " is not one to thirteen digits", zeile);
    } else if (svz != nullptr && *svz != "true" && *svz != "false") {
      fallFehler("svz " + zitat(*svz) + " is neither true nor false", zeile);
    } else {
      aufbau.eintrag.fall.reset(new TaVoAnmeldeSteuerFall(
          Unterfallart(static_cast<int>(ufaCode)), Veranlagungszeitraum(*zeitraum, "YYYYZZ"),
          finanzamtsnummer, version == nullptr ? std::string() : utf8ToLatin9(*version),
          svz != nullptr && *svz == "true"));
    }
  }

  void beginneFeld(long zeile) {
    aufbau.inFeld = true;
    aufbau.wert.clear();
    aufbau.feldZeile = zeile;
    if (aufbau.abgelehnt) return;
    std::vector<std::pair<std::string, std::string>> attr;
    std::string fehler;
    if (!leseAttribute({"name", "index", "nr1", "nr2"}, &attr, &fehler)) {
      fallFehler(fehler + " on Feld", zeile);
      return;
    }
    const std::string* name = finde(attr, "name");
    long werte[3] = {0, 1, 1};
    const char* const kNamen[3] = {"index", "nr1", "nr2"};
    if (name == nullptr || name->empty()) {
      fallFehler(
          name == nullptr ? "a Feld without the attribute name" : "a Feld with an empty name",
          zeile);
      return;
    }
    if (umrandet(*name)) {
      fallFehler("the Feld name " + zitat(*name) + " has blanks around it", zeile);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      const std::string* text = finde(attr, kNamen[i]);
      if (text != nullptr && !leseZahl(*text, 9, i == 0, &werte[i])) {
        fallFehler(std::string("the Feld ") + zitat(*name) + " has " + kNamen[i] + " " +
                       zitat(*text) +
                       (i == 0 ? ", which is not -1 or a number of up to nine digits"
                               : ", which is not a number of up to nine digits"),
                   zeile);
        return;
      }
    }
    aufbau.feldNameUtf8 = *name;
    aufbau.schluessel = FeldSchluessel(static_cast<int>(werte[0]), utf8ToLatin9(*name),
                                       static_cast<int>(werte[1]), static_cast<int>(werte[2]));
    aufbau.bytes += static_cast<long>(name->size());
  }

  void fuegeText(const std::string& text) {
    if (aufbau.abgelehnt) return;
    aufbau.bytes += static_cast<long>(text.size());
    if (aufbau.bytes > kMaxFallBytes) {
      fallFehler("the case holds more than " + std::to_string(kMaxFallBytes) +
                     " bytes of field names and values",
                 aufbau.feldZeile);
      return;
    }
    aufbau.wert += text;
  }

  void schliesseFeld() {
    aufbau.inFeld = false;
    if (aufbau.abgelehnt) return;
    if (++aufbau.felder > kMaxFelder) {
      fallFehler("the case has more than " + std::to_string(kMaxFelder) + " fields",
                 aufbau.feldZeile);
      return;
    }
    if (aufbau.eintrag.fall == nullptr) return;
    std::string wert = utf8ToLatin9(aufbau.wert);
    // The stand-in byte marks a character the case cannot hold: the file's
    // text is kept beside it, so that people see what was written.
    const bool ersetzt = wert.find(kErsatzzeichen) != std::string::npos;
    if (!aufbau.eintrag.fall->fuegeFeldHinzu(aufbau.schluessel, wert)) {
      const FeldSchluessel& s = aufbau.schluessel;
      fallFehler("the field " + zitat(aufbau.feldNameUtf8) + " (index " + std::to_string(s.index) +
                     ", nr1 " + std::to_string(s.nr1) + ", nr2 " + std::to_string(s.nr2) +
                     ") appears twice",
                 aufbau.feldZeile);
    } else {
      if (ersetzt) aufbau.eintrag.feldTexte[aufbau.eintrag.feldZeilen.size()] = aufbau.wert;
      aufbau.eintrag.feldZeilen.push_back(aufbau.feldZeile);
    }
    aufbau.wert.clear();
  }

  void schliesseFall(FallEintrag* e) {
    aufbau.aktiv = false;
    *e = std::move(aufbau.eintrag);
    if (e->fall == nullptr && e->fehler.empty()) {
      e->fehler = "the case could not be built";
      e->fehlerZeile = e->zeile;
    }
    aufbau = Aufbau();
  }

  // Handles the reader's current node; true when it completed an entry.
  bool verarbeite(FallEintrag* e) {
    const int typ = xmlTextReaderNodeType(reader);
    const int tiefe = xmlTextReaderDepth(reader);
    const bool istElement = typ == XML_READER_TYPE_ELEMENT;
    const long zeile = istElement ? quelle.naechsteStartZeile() : 0;
    const bool leer = istElement && xmlTextReaderIsEmptyElement(reader) == 1;
    const bool istText = typ == XML_READER_TYPE_TEXT || typ == XML_READER_TYPE_CDATA ||
                         typ == XML_READER_TYPE_WHITESPACE ||
                         typ == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
    const bool istEnde = typ == XML_READER_TYPE_END_ELEMENT;

    if (typ == XML_READER_TYPE_DOCUMENT_TYPE) {
      dateiFehler(e, "a document type declaration is not allowed; the file is not read",
                  knotenZeile());
      return true;
    }
    if (ueberspringeAb >= 0) {
      if (tiefe > ueberspringeAb) return false;
      if (istEnde && tiefe == ueberspringeAb) {
        ueberspringeAb = -1;
        return false;
      }
      ueberspringeAb = -1;
    }
    const bool istEntitaet =
        typ == XML_READER_TYPE_ENTITY_REFERENCE || typ == XML_READER_TYPE_ENTITY;

    if (wurzel == Wurzel::kKeine) {
      if (!istElement) return false;
      const std::string name = elementName();
      if (name == "Steuerfaelle") {
        wurzel = Wurzel::kSammlung;
        std::vector<std::pair<std::string, std::string>> attr;
        std::string fehler;
        if (!leseAttribute({}, &attr, &fehler)) {
          sonstigerFehler(e, fehler + " on Steuerfaelle", zeile);
          return true;
        }
        return false;
      }
      if (name == "Steuerfall") {
        wurzel = Wurzel::kEinzelfall;
        beginneFall(tiefe, zeile);
        if (leer) {
          schliesseFall(e);
          return true;
        }
        return false;
      }
      dateiFehler(e, "the root element is " + zitat(name) + "; expected Steuerfaelle or Steuerfall",
                  zeile);
      return true;
    }

    if (!aufbau.aktiv) {
      if (wurzel != Wurzel::kSammlung || tiefe != 1) return false;
      if (istElement) {
        const std::string name = elementName();
        if (name == "Steuerfall") {
          beginneFall(tiefe, zeile);
          if (leer) {
            schliesseFall(e);
            return true;
          }
          return false;
        }
        if (!leer) ueberspringeAb = tiefe;
        sonstigerFehler(e, "unknown element " + zitat(name) + " in Steuerfaelle", zeile);
        return true;
      }
      if (istText && !istNurLeer(xmlText(xmlTextReaderConstValue(reader)))) {
        sonstigerFehler(e, "text outside a Steuerfall element", knotenZeile());
        return true;
      }
      if (istEntitaet) {
        sonstigerFehler(e, "an entity reference outside a Steuerfall element", knotenZeile());
        return true;
      }
      return false;
    }

    // Inside a case.
    const int fallTiefe = aufbau.tiefe;
    if (istEnde && tiefe == fallTiefe) {
      schliesseFall(e);
      return true;
    }
    if (tiefe == fallTiefe + 1) {
      if (istElement) {
        const std::string name = elementName();
        if (name == "Feld") {
          beginneFeld(zeile);
          if (leer) schliesseFeld();
        } else {
          fallFehler("unknown element " + zitat(name) + " in Steuerfall", zeile);
          if (!leer) ueberspringeAb = tiefe;
        }
      } else if (istEnde) {
        if (aufbau.inFeld) schliesseFeld();
      } else if (istText) {
        if (!istNurLeer(xmlText(xmlTextReaderConstValue(reader)))) {
          fallFehler("text outside a Feld element", knotenZeile());
        }
      } else if (istEntitaet) {
        fallFehler("an entity reference in Steuerfall", knotenZeile());
      }
      return false;
    }
    if (tiefe == fallTiefe + 2 && aufbau.inFeld) {
      if (istText) {
        fuegeText(xmlText(xmlTextReaderConstValue(reader)));
      } else if (istElement) {
        fallFehler("element " + zitat(elementName()) + " inside a Feld; a value is text only",
                   zeile);
        if (!leer) ueberspringeAb = tiefe;
      } else if (istEntitaet) {
        fallFehler("an entity reference inside a Feld", knotenZeile());
      }
    }
    return false;
  }

  bool starte(FallEintrag* e) {
    begonnen = true;
    if (quelle.hatFehler()) {
      leseFehler(e);
      return true;
    }
    reader = xmlReaderForIO(leseRueckruf, nullptr, &quelle, nullptr, nullptr, kParserOptionen);
    if (reader == nullptr) {
      leseFehler(e);
      return true;
    }
    xmlTextReaderSetStructuredErrorHandler(reader, &Impl::fehlerRueckruf, this);
    xmlTextReaderSetParserProp(reader, XML_PARSER_LOADDTD, 0);
    xmlTextReaderSetParserProp(reader, XML_PARSER_DEFAULTATTRS, 0);
    xmlTextReaderSetParserProp(reader, XML_PARSER_VALIDATE, 0);
    xmlTextReaderSetParserProp(reader, XML_PARSER_SUBST_ENTITIES, 0);
    return false;
  }

  bool naechster(FallEintrag* e) {
    if (fertig) return false;
    if (!begonnen && starte(e)) return true;
    while (true) {
      const int r = xmlTextReaderRead(reader);
      if (r < 0 || (r == 0 && (quelle.hatFehler() || hatXmlFehler))) {
        leseFehler(e);
        return true;
      }
      if (r == 0) {
        fertig = true;
        if (wurzel == Wurzel::kKeine) {
          dateiFehler(e, "the file holds no root element", quelle.zeile());
          return true;
        }
        return false;
      }
      if (verarbeite(e)) return true;
    }
  }
};

long FallEintrag::zeileVonFeld(int index, const std::string& name, int nr1, int nr2) const {
  if (fall == nullptr) return zeile;
  const std::size_t i = fall->getFeldPosition(index, name, nr1, nr2);
  return i < feldZeilen.size() ? feldZeilen[i] : zeile;
}

void FallLeser::initialisiere() {
  xmlInitParser();
  xmlSetExternalEntityLoader(ladeNichts);
}

FallLeser::FallLeser() : impl_(new Impl) {}

FallLeser::FallLeser(const std::string& pfad) : impl_(new Impl) { impl_->quelle.oeffne(pfad); }

std::unique_ptr<FallLeser> FallLeser::ausText(const std::string& inhalt) {
  std::unique_ptr<FallLeser> leser(new FallLeser());
  leser->impl_->quelle.setzeText(inhalt);
  return leser;
}

FallLeser::~FallLeser() = default;

bool FallLeser::naechster(FallEintrag* eintrag) { return impl_->naechster(eintrag); }

}  // namespace host
}  // namespace tavo
