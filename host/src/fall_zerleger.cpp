// The case file's pre-scan (FallZerleger): cuts a case file into pieces of
// whole cases before any of it reaches the XML parser.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fall_text.h"
#include "tavo/aehnlichkeit.h"
#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace host {
namespace {

constexpr std::size_t kMaxDeklaration = 1024;
constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

// The pre-scan follows the markup byte by byte, copies the bytes into the
// piece being filled (CR and CRLF as LF, as the parser would read them) and
// cuts pieces before a case's start tag.

constexpr std::size_t kLesePuffer = 1 << 20;
constexpr std::size_t kMaxAttributWert = 10000000;
constexpr std::size_t kMaxAusserhalb = 64UL * 1024 * 1024;
constexpr std::size_t kMaxName = 64;  // longer names are compared as "other"
// Room a piece gets beyond kStueckBytes: the case it is cut after, mostly.
constexpr std::size_t kStueckUeber = 16 * 1024;
// A typical case has a start tag in about every 48 bytes.
constexpr std::size_t kBytesJeStartTag = 32;
constexpr std::size_t kKurzerText = 32;  // text of a case followed byte by byte
// Elements open below a case's start tag at most, as the XML parser's own
// limit; a case file needs two.
constexpr long kMaxTiefe = 256;
// How long a wait for input lasts before the reading asks whether to stop.
constexpr int kWarteMs = 100;
// A transfer file: how deep and how big the elements around the returns may
// be (they are put before each piece again), and the run of base64 text
// outside every return from which a data part counts as encrypted.
constexpr std::size_t kMaxHuelle = 256;
constexpr std::size_t kMaxHuellBytes = 1024 * 1024;
constexpr std::size_t kMinDatenteil = 256;

// The bytes at which the scan of a start tag stops.
struct Zeichenklasse {
  bool an[256];
};
constexpr Zeichenklasse tagHalt() {
  Zeichenklasse k{};
  for (const char c : {'<', '>', '/', '"', '\'', '\n', '\r'})
    k.an[static_cast<unsigned char>(c)] = true;
  return k;
}
constexpr Zeichenklasse kTagHalt = tagHalt();

bool istNamensZeichen(unsigned char c) {
  return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>' || c == '<' ||
           c == '=' || c == '"' || c == '\'');
}

}  // namespace

struct FallZerleger::Impl {
  enum class Zustand {
    kText,
    kLt,          // after '<'
    kName,        // the name of a start or end tag
    kStartTag,    // in a start tag after its name
    kWert,        // attribute value in a start tag
    kEndTag,      // in an end tag after its name
    kLtBang,      // after "<!"
    kLtBangDash,  // after "<!-"
    kKommentar,
    kPi,
    kCdata,
    kDeklaration,  // "<!..." after the root element: the parser refuses it
  };
  enum class Ebene { kProlog, kSammlung, kFall, kEpilog };

  int fd = -1;
  std::size_t stueckBytes = kStueckBytes;
  bool vonText = false;
  std::string eingabe;  // ausText: the content
  std::size_t eingabePos = 0;
  std::vector<char> puffer;
  bool eof = false;
  bool fertig = false;              // the last piece has been made
  bool schluss = false;             // nothing after the current byte is scanned
  std::function<bool()> abbrechen;  // asked between blocks and while waiting
  bool abgebrochen = false;
  bool zaehlt = false;  // after a fault of the file: only counts the cases left
  long gezaehlt = 0;

  std::deque<FallStueck> bereit;
  FallStueck stueck;  // being filled
  std::shared_ptr<const std::string> kopf;

  // Kept apart: the scan's loop tests both, and read as one word right after
  // one of them was stored, they would wait for the store.
  Zustand zustand = Zustand::kText;
  long zeile = 1;
  Ebene ebene = Ebene::kProlog;
  bool einzelfall = false;  // the root is a Steuerfall
  bool nachCr = false;
  std::size_t dateiPos = 0;  // bytes of the file scanned
  std::size_t bomBytes = 0;

  // The tag being scanned.
  std::size_t ltPos = 0;  // offset in stueck.text of its '<'
  long ltZeile = 1;
  bool endTag = false;
  char name[kMaxName];
  std::size_t nameLaenge = 0;
  bool nameLang = false;
  bool schraegstrich = false;
  int attribute = 0;
  std::size_t wertLaenge = 0;
  char quote = '"';
  int striche = 0;
  int klammern = 0;
  bool fragezeichen = false;
  bool istDeklaration = false;
  std::string deklaration;

  // Structure: depth inside an unknown element between cases, and inside
  // the current case (with the Steuerfall elements nested in it).
  long fremdTiefe = 0;
  long fallTiefe = 0;
  long verschachtelt = 0;
  std::size_t fallAnfang = 0;  // dateiPos at the current case's start tag
  long fallZeile = 0;          // line of its '<'
  bool fallAbgelehnt = false;  // the current case's bytes are dropped
  int fallNummer = 0;
  std::size_t ausserhalb = 0;  // bytes since the last case ended
  bool nurLeer = true;         // ... all of them blank

  // A transfer file: an element open around the returns, its start tag on
  // one line.
  struct Huelle {
    std::string name;
    std::string tag;
    long zeile;
  };
  Eingabeformat format = Eingabeformat::kAuto;
  bool uebertragung = false;  // a transfer file
  std::vector<Huelle> huelle;
  std::shared_ptr<const FallStueck::Huelle> huelleJetzt;  // made from `huelle`, or null
  std::size_t huellBytes = 0;
  std::string fussBeiFallEnde;  // huellFuss() after the last complete case
  std::string wurzelName;
  long wurzelZeile = 1;
  bool einheitGesehen = false;  // an Anmeldungssteuern element was found
  int steuerfaelleImFall = 0;   // Steuerfall elements in the current one
  std::size_t datenLauf = 0;    // base64 characters in a row outside the returns
  long datenZeile = 0;
  bool datenGross = false;
  bool datenKlein = false;
  bool datenGemeldet = false;   // ... as an encrypted data part
  bool verschluesselt = false;  // an encrypted data part was reported

  Impl() : puffer(kLesePuffer) { beginneStueck(true); }
  ~Impl() {
    if (fd >= 0) ::close(fd);
  }

  void beginneStueck(bool prolog) {
    stueck = FallStueck();
    // Room for a whole piece from the start: grown step by step, its bytes
    // would be copied again and again, and each step would be a block of the
    // heap to take and give back.
    const std::size_t platz = std::min(stueckBytes, kStueckBytes) + kStueckUeber;
    stueck.text.reserve(platz);
    stueck.startZeilen.reserve(platz / kBytesJeStartTag);
    stueck.mitProlog = prolog;
    stueck.kopf = kopf;
    if (uebertragung) {
      stueck.uebertragung = true;
      stueck.huelle = aktuelleHuelle();
    }
    stueck.kodierung = kodierung;
    stueck.ersteZeile = zeile;
    stueck.ersteNummer = fallNummer + 1;
  }

  // Closes the piece being filled (when it holds anything) and begins the
  // next one.
  void schliesseStueck() {
    flush();
    if (uebertragung) stueck.fuss = huellFuss();
    if (!stueck.text.empty() || stueck.mitProlog) bereit.push_back(std::move(stueck));
    beginneStueck(false);
  }

  // A transfer file's piece: the XML declaration and the start tags of the
  // elements open around it, and the end tags that close them.
  std::shared_ptr<const FallStueck::Huelle> aktuelleHuelle() {
    if (huelleJetzt == nullptr) {
      std::shared_ptr<FallStueck::Huelle> h = std::make_shared<FallStueck::Huelle>();
      h->kopf = kopfDeklaration;
      for (const Huelle& e : huelle) {
        h->kopf += e.tag;
        h->zeilen.push_back(e.zeile);
      }
      h->fuss = huellFuss();
      huelleJetzt = std::move(h);
    }
    return huelleJetzt;
  }
  std::string huellFuss() const {
    std::string f;
    for (auto it = huelle.rbegin(); it != huelle.rend(); ++it) f += "</" + it->name + ">";
    return f;
  }

  // An element around the returns is opened: its start tag is kept.
  void legeHuelleAn() {
    huelleJetzt.reset();
    if (kopiertNicht()) {  // only counted: its depth is what matters
      huelle.push_back(Huelle{std::string(), std::string(), ltZeile});
      return;
    }
    flush();
    std::string tag = stueck.text.substr(ltPos);
    tag.push_back('>');
    for (char& c : tag) {
      if (c == '\n') c = ' ';
    }
    std::size_t ende = 1;
    while (ende < tag.size() && istNamensZeichen(static_cast<unsigned char>(tag[ende]))) ++ende;
    huellBytes += tag.size();
    if (huelle.size() >= kMaxHuelle || huellBytes > kMaxHuellBytes) {
      dateiFehler(formatMeldung(Meldung::kHuelleZuTief,
                                {std::to_string(kMaxHuelle), std::to_string(kMaxHuellBytes)}),
                  ltZeile);
      return;
    }
    huelle.push_back(Huelle{tag.substr(1, ende - 1), std::move(tag), ltZeile});
  }

  // The root element decides what the file is, unless a person said so.
  void waehleFormat() {
    const bool fallWurzel = istName("Steuerfaelle") || istName("Steuerfall");
    uebertragung =
        format == Eingabeformat::kUebertragung || (format == Eingabeformat::kAuto && !fallWurzel);
    stueck.uebertragung = uebertragung;
    wurzelName.assign(name, nameLaenge);
    wurzelZeile = ltZeile;
  }

  // The local name (after any prefix) of the tag being scanned is `n`.
  bool lokalIst(std::string_view n) const {
    if (nameLang) return false;
    std::string_view v(name, nameLaenge);
    const std::size_t doppelpunkt = v.rfind(':');
    if (doppelpunkt != std::string_view::npos) v.remove_prefix(doppelpunkt + 1);
    return v == n;
  }

  // The tag being scanned is that of a case: a Steuerfall of a case file, an
  // Anmeldungssteuern of a transfer file.
  bool istFallName() const {
    return uebertragung ? lokalIst("Anmeldungssteuern") : istName("Steuerfall");
  }

  // A Steuerfall directly in an Anmeldungssteuern: each after the first is
  // one case more.
  void zaehleSteuerfall() {
    if (++steuerfaelleImFall == 1) return;
    ++fallNummer;
    if (zaehlt) {
      ++gezaehlt;
    } else if (!fallAbgelehnt && !stueck.faelle.empty()) {
      ++stueck.faelle.back().anzahl;
    }
  }

  // Text outside every return of a transfer file: a long run of base64, or
  // bytes XML cannot hold, is a data part that is encrypted or compressed.
  void pruefeDatenteil(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    const std::string text = formatMeldung(Meldung::kVerschluesselt);
    if (u < 0x20 && !istLeer(c)) {
      dateiFehler(text, zeile);
      return;
    }
    const bool b64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '+' || c == '/' || c == '=';
    if (!b64) {
      if (!istLeer(c)) beendeDatenLauf();
      return;
    }
    if (datenLauf++ == 0) datenZeile = zeile;
    datenGross = datenGross || (c >= 'A' && c <= 'Z');
    datenKlein = datenKlein || (c >= 'a' && c <= 'z');
    if (datenLauf >= kMinDatenteil && datenGross && datenKlein && !datenGemeldet) {
      datenGemeldet = true;
      verschluesselt = true;
      melde(text, datenZeile);
    }
  }

  // A run of base64 text ends: at other text or at markup.
  void beendeDatenLauf() {
    datenLauf = 0;
    datenGross = datenKlein = datenGemeldet = false;
  }

  // An input error outside every case; reading goes on.
  void melde(const std::string& text, long fehlerZeile) {
    schliesseStueck();
    FallStueck s;
    s.ersteNummer = fallNummer + 1;
    s.eintrag.reset(new FallEintrag());
    s.eintrag->art = FallEintrag::Art::kFehler;
    s.eintrag->zeile = fehlerZeile;
    s.eintrag->fehlerZeile = fehlerZeile;
    s.eintrag->fehler = text;
    bereit.push_back(std::move(s));
  }

  // A fault of the file: the complete cases scanned so far are still read,
  // the rest is only counted.
  void dateiFehler(const std::string& text, long fehlerZeile) {
    if (zaehlt || fertig) return;
    flush();
    fehler.reset(new FallEintrag());
    fehler->art = FallEintrag::Art::kDateiFehler;
    fehler->fehler = text;
    fehler->zeile = fehlerZeile;
    fehler->fehlerZeile = fehlerZeile;
    // The case open at the fault is not read: of a transfer file, with the
    // returns it held so far.
    gezaehlt = ebene == Ebene::kFall && !fallAbgelehnt ? std::max(1, steuerfaelleImFall) : 0;
    if (ebene == Ebene::kFall && !stueck.faelle.empty() && !fallAbgelehnt) {
      stueck.faelle.pop_back();
    }
    if (!stueck.faelle.empty()) {
      stueck.text.resize(fallEnde);
      stueck.startZeilen.resize(startZeilenEnde);
      if (uebertragung) stueck.fuss = fussBeiFallEnde;
      bereit.push_back(std::move(stueck));
    }
    stueck = FallStueck();
    zaehlt = true;
  }

  // A limit that input without end would pass: the file ends there, and
  // the rest is neither read nor counted.
  void beendeBeiGrenze(const std::string& text, long fehlerZeile) {
    dateiFehler(text + "; the rest of the file is not read", fehlerZeile);
    schluss = true;
  }

  // The case being scanned is rejected at once: the piece ends before it, an
  // entry stands for it, and its further bytes are dropped.
  void lehneFallAb(const std::string& text, long fehlerZeile) {
    if (fallAbgelehnt || zaehlt) return;
    flush();
    const FallStueck::Fall fall = stueck.faelle.back();
    stueck.text.resize(fall.anfang);
    stueck.startZeilen.resize(fall.startTag);
    stueck.faelle.pop_back();
    if (uebertragung) stueck.fuss = huellFuss();
    // A piece of nothing but the prolog before a single case is not read.
    if (!stueck.text.empty() && !(einzelfall && stueck.faelle.empty())) {
      bereit.push_back(std::move(stueck));
    }
    FallStueck s;
    s.ersteNummer = fall.nummer;
    s.eintrag.reset(new FallEintrag());
    s.eintrag->art = FallEintrag::Art::kFall;
    s.eintrag->nummer = fall.nummer;
    s.eintrag->zeile = fall.zeile;
    s.eintrag->fehler = text;
    s.eintrag->fehlerZeile = fehlerZeile;
    bereit.push_back(std::move(s));
    beginneStueck(false);
    fallAbgelehnt = true;
    if (einzelfall) verwirft = true;
  }

  bool sollAbbrechen() {
    if (!abgebrochen && abbrechen && abbrechen()) abgebrochen = true;
    return abgebrochen;
  }

  // The next block of input; false after a read error or when the reading
  // is to stop. The file is open without blocking: a pipe, FIFO or terminal
  // is waited for in short steps, so that a wait for a writer that never
  // comes can be stopped.
  bool fuelle(std::size_t* n) {
    if (sollAbbrechen()) return false;
    if (vonText) {
      *n = std::min(puffer.size(), eingabe.size() - eingabePos);
      std::memcpy(puffer.data(), eingabe.data() + eingabePos, *n);
      eingabePos += *n;
    } else {
      while (true) {
        // Polled first: a FIFO that no writer has opened yet reads as empty.
        pollfd warte = {fd, POLLIN, 0};
        const int ereignisse = ::poll(&warte, 1, kWarteMs);
        if (sollAbbrechen()) return false;
        if (ereignisse == 0 || (ereignisse < 0 && errno == EINTR)) continue;
        const ssize_t r = ::read(fd, puffer.data(), puffer.size());
        if (r >= 0) {
          *n = static_cast<std::size_t>(r);
          break;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
          dateiFehler(formatMeldung(Meldung::kNichtLesbar, {std::strerror(errno)}), zeile);
          return false;
        }
      }
    }
    if (*n == 0) eof = true;
    return true;
  }

  bool naechstes(FallStueck* ziel) {
    while (bereit.empty() && !fertig && !abgebrochen) {
      std::size_t n = 0;
      if (eof || schluss || !fuelle(&n) || n == 0) {
        if (!abgebrochen) beendeDatei();
        break;
      }
      if (zaehlt && std::memchr(puffer.data(), '\0', n) != nullptr) {
        // After a fault only cases are counted; a NUL byte is no text, and
        // what follows it is not counted (an endless stream of them ends
        // here).
        n = static_cast<std::size_t>(static_cast<const char*>(std::memchr(puffer.data(), '\0', n)) -
                                     puffer.data());
        schluss = true;
      }
      scanneBlock(puffer.data(), n);
    }
    if (abgebrochen || bereit.empty()) return false;
    *ziel = std::move(bereit.front());
    bereit.pop_front();
    return true;
  }

  void scanneBlock(const char* daten, std::size_t n) {
    block_ = daten;
    kopierAb_ = 0;
    pos_ = 0;
    while (pos_ < n && !schluss) {
      if (ueberspringeFallText(daten, n) || ueberspringeLeere(daten, n)) continue;
      if (zustand == Zustand::kText && !nachCr && daten[pos_] == '<' &&
          (ebene == Ebene::kFall || ebene == Ebene::kSammlung) && scanneTag(daten, n)) {
        continue;
      }
      if (ueberspringeWert(daten, n) || ueberspringeStartTag(daten, n)) continue;
      scanne(daten[pos_]);
      ++pos_;
    }
    flush();
    block_ = nullptr;
  }

  // The runs of a block that the byte-wise scan need not follow: each moves
  // pos_ over one and answers true, or does nothing and answers false.

  // The text of a case up to its next markup or CR: only lines to count.
  // Mostly a few bytes: followed one by one up to a bound, a longer text
  // then with memchr.
  bool ueberspringeFallText(const char* daten, std::size_t n) {
    if (zustand != Zustand::kText || ebene != Ebene::kFall || nachCr) return false;
    const char* anfang = daten + pos_;
    const char* blockEnde = daten + n;
    const char* kurz = anfang + std::min<std::size_t>(n - pos_, kKurzerText);
    const char* ende = anfang;
    long zeilen = 0;
    while (ende < kurz && *ende != '<' && *ende != '\r') {
      zeilen += *ende == '\n';
      ++ende;
    }
    if (ende == kurz && ende < blockEnde) {
      const char* rest = ende;
      ende = static_cast<const char*>(std::memchr(rest, '<', blockEnde - rest));
      if (ende == nullptr) ende = blockEnde;
      const char* cr = static_cast<const char*>(std::memchr(rest, '\r', ende - rest));
      if (cr != nullptr) ende = cr;
      zeilen += std::count(rest, ende, '\n');
    }
    if (ende == anfang) return false;
    zeile += zeilen;
    dateiPos += static_cast<std::size_t>(ende - anfang);
    pos_ += static_cast<std::size_t>(ende - anfang);
    pruefeFallGroesse();
    return true;
  }

  // Blanks between cases: counted up to where a piece may end in them; the
  // byte-wise scan follows them from there.
  bool ueberspringeLeere(const char* daten, std::size_t n) {
    if (zustand != Zustand::kText || ebene != Ebene::kSammlung || nachCr || zaehlt || !nurLeer ||
        ausserhalb >= stueckBytes) {
      return false;
    }
    const std::size_t grenze = pos_ + std::min(n - pos_, stueckBytes - ausserhalb);
    std::size_t i = pos_;
    long zeilen = 0;
    while (i < grenze && (daten[i] == ' ' || daten[i] == '\t' || daten[i] == '\n')) {
      zeilen += daten[i] == '\n';
      ++i;
    }
    if (i == pos_) return false;
    ausserhalb += i - pos_;
    zeile += zeilen;
    dateiPos += i - pos_;
    pos_ = i;
    return true;
  }

  // An attribute value up to its quote (or a '<' or CR, which the byte-wise
  // scan follows).
  bool ueberspringeWert(const char* daten, std::size_t n) {
    if (zustand != Zustand::kWert || nachCr || zaehlt) return false;
    std::size_t i = pos_;
    while (i < n) {
      const char c = daten[i];
      if (c == quote || c == '<' || c == '\r') break;
      if (c == '\n') ++zeile;
      ++i;
    }
    if (i == pos_) return false;
    wertLaenge += i - pos_;
    dateiPos += i - pos_;
    zaehleMarkup(i - pos_);
    pos_ = i;
    if (wertLaenge > kMaxAttributWert) {
      zuGross(formatMeldung(Meldung::kAttributwertZuLang,
                            {std::to_string(zeile), std::to_string(kMaxAttributWert)}));
      wertLaenge = 0;
    }
    return true;
  }

  // Between the attributes of a start tag: only its end, a value's quote and
  // line ends matter.
  bool ueberspringeStartTag(const char* daten, std::size_t n) {
    if (zustand != Zustand::kStartTag || nachCr) return false;
    std::size_t i = pos_;
    while (i < n) {
      const char c = daten[i];
      if (c == '"' || c == '\'' || c == '>' || c == '<' || c == '\r') break;
      if (c == '\n') ++zeile;
      schraegstrich = c == '/';
      ++i;
    }
    if (i == pos_) return false;
    dateiPos += i - pos_;
    zaehleMarkup(i - pos_);
    pos_ = i;
    return true;
  }

  // A start tag's '<' and name, or a whole end tag, at pos_ when they lie in
  // the block: followed at once instead of byte by byte. False, and nothing
  // done, where the byte-wise scan must follow it.
  bool scanneTag(const char* daten, std::size_t n) {
    const char* p = daten + pos_;
    const char* e = daten + n;
    if (e - p < 3) return false;
    const bool ende = p[1] == '/';
    const char* q = p + (ende ? 2 : 1);
    const char* nameAnfang = q;
    if (!istNamensZeichen(static_cast<unsigned char>(*q)) || *q == '!' || *q == '?') return false;
    while (q < e && istNamensZeichen(static_cast<unsigned char>(*q))) ++q;
    if (q == e) return false;
    const char* r = q;
    if (ende) {
      while (r < e && (*r == ' ' || *r == '\t' || *r == '\n')) ++r;
      if (r == e || *r != '>') return false;
    }
    const std::size_t laenge = static_cast<std::size_t>(q - nameAnfang);
    nameLang = laenge > kMaxName;
    nameLaenge = std::min(laenge, kMaxName);
    std::memcpy(name, nameAnfang, nameLaenge);
    ltPos = groesse();
    ltZeile = zeile;
    if (ende) {
      // Its '>' is the current byte while the end tag is followed.
      zeile += std::count(q, r, '\n');
      dateiPos += static_cast<std::size_t>(r + 1 - p);
      pos_ += static_cast<std::size_t>(r - p);
      endeEndTag();
      ++pos_;
      return true;
    }
    // The byte after the name is the current one, as in the byte-wise scan.
    dateiPos += static_cast<std::size_t>(q - p);
    pos_ += static_cast<std::size_t>(q - p);
    zustand = Zustand::kStartTag;
    beginneStartTag();
    folgeStartTag(daten, n);
    return true;
  }

  // The rest of a start tag from the current byte up to its '>', when it lies
  // in the block and the byte-wise scan would meet nothing in it but lines,
  // attribute values and the tag's end: followed at once. Else nothing done.
  void folgeStartTag(const char* daten, std::size_t n) {
    if (zaehlt || kopiertNicht()) return;
    std::size_t i = pos_;
    long zeilen = 0;
    int werte = 0;
    bool strich = schraegstrich;
    char q = 0;  // the quote of the value being followed
    while (true) {
      // A run of bytes that matter only as what they are not: outside a
      // value, the last of them is not a '/'.
      const std::size_t von = i;
      while (i < n && !kTagHalt.an[static_cast<unsigned char>(daten[i])]) ++i;
      if (q == 0 && i > von) strich = false;
      if (i == n) return;
      const char c = daten[i];
      if (c == '<' || c == '\r') return;
      if (c == '\n') {
        ++zeilen;
        if (q == 0) strich = false;
      } else if (q != 0) {
        if (c == q) q = 0;
      } else if (c == '"' || c == '\'') {
        q = c;
        ++werte;
      } else if (c == '>') {
        break;
      } else {
        strich = true;  // a '/'
      }
      ++i;
    }
    // Where the limits of the byte-wise scan would be met, it follows the tag.
    if (attribute + werte > kMaxAttribute) return;
    if (ebene == Ebene::kFall && !stueck.faelle.empty() &&
        groesse() + (i - pos_) - stueck.faelle.back().anfang > kMaxFallRoh) {
      return;
    }
    attribute += werte;
    schraegstrich = strich;
    zeile += zeilen;
    dateiPos += i + 1 - pos_;
    pos_ = i;  // the '>' is the current byte while the tag ends
    zustand = Zustand::kText;
    endeStartTag();
    ++pos_;
  }

  // " (did you mean "Steuerfaelle"?)" for a root that is a slip of a case
  // file's.
  std::string wurzelVorschlag() const {
    const std::string naechster =
        findeAehnlichsten(latin9ToUtf8(wurzelName), {"Steuerfaelle", "Steuerfall"});
    return naechster.empty() ? std::string()
                             : formatMeldung(Meldung::kVorschlag, {zitat(naechster)});
  }

  void beendeDatei() {
    if (fertig) return;
    if (uebertragung && !einheitGesehen && !verschluesselt) {
      dateiFehler(format == Eingabeformat::kUebertragung
                      ? formatMeldung(Meldung::kKeineUebertragung)
                      : formatMeldung(Meldung::kWederFallNochUebertragung,
                                      {zitat(latin9ToUtf8(wurzelName)), wurzelVorschlag()}),
                  wurzelZeile);
    }
    fertig = true;
    if (zaehlt) {
      fehler->nichtGelesen = gezaehlt;
      FallStueck s;
      s.ersteNummer = fallNummer + 1;
      s.eintrag = std::move(fehler);
      bereit.push_back(std::move(s));
      return;
    }
    if (verwirft) return;
    stueck.letztes = true;
    if (zustand != Zustand::kText) stueck.offenSeit = ltZeile;
    bereit.push_back(std::move(stueck));
  }

  // Bytes are copied in runs: those of the current block from kopierAb_ up
  // to the current byte are owed to the piece until flush() appends them.
  bool kopiertNicht() const { return zaehlt || fallAbgelehnt || verwirft; }
  void flush() {
    if (block_ != nullptr && pos_ > kopierAb_ && !kopiertNicht()) {
      stueck.text.append(block_ + kopierAb_, pos_ - kopierAb_);
    }
    kopierAb_ = std::max(kopierAb_, pos_);
  }
  // The offset in stueck.text that the current byte gets.
  std::size_t groesse() const {
    return stueck.text.size() + (!kopiertNicht() && pos_ > kopierAb_ ? pos_ - kopierAb_ : 0);
  }
  // The current byte is not copied.
  void lasseAus() {
    flush();
    kopierAb_ = pos_ + 1;
  }

  void pruefeDeklaration() {
    // <?xml version="1.0" encoding="..."?>: only its encoding matters here.
    if (deklaration.compare(0, 3, "xml") != 0 || deklaration.size() < 4 ||
        !istLeer(deklaration[3])) {
      return;
    }
    std::string flach = "<?" + deklaration + "?>";
    for (char& c : flach) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    kopfDeklaration = flach;
    const std::size_t pos = deklaration.find("encoding");
    if (pos == std::string::npos) return;
    std::size_t i = pos + 8;
    while (i < deklaration.size() && (istLeer(deklaration[i]) || deklaration[i] == '=')) ++i;
    if (i >= deklaration.size()) return;
    const char q = deklaration[i];
    if (q != '"' && q != '\'') return;
    const std::size_t ende = deklaration.find(q, i + 1);
    if (ende == std::string::npos) return;
    kodierung = deklaration.substr(i + 1, ende - i - 1);
    stueck.kodierung = kodierung;
    if (!istErlaubteKodierung(kodierung)) {
      dateiFehler(formatMeldung(Meldung::kKodierungUnbekannt, {zitat(latin9ToUtf8(kodierung))}),
                  zeile);
    }
  }

  void verweigereDeklaration() {
    zustand = Zustand::kDeklaration;  // the rest is only counted, past its '>'
    dateiFehler(formatMeldung(Meldung::kDeklarationVorWurzel), zeile);
  }

  bool istName(std::string_view n) const {
    return !nameLang && std::string_view(name, nameLaenge) == n;
  }

  // A start tag's name is complete: where it stands in the structure.
  void beginneStartTag() {
    if (ebene == Ebene::kProlog) waehleFormat();
    if (datenLauf > 0) beendeDatenLauf();
    const bool istFall = istFallName();
    attribute = 0;
    schraegstrich = false;
    // A start tag still open was broken by a '<': its '>' will not come.
    wurzelTag = false;
    fallStartTag = false;
    switch (ebene) {
      case Ebene::kProlog:
        sammlungsWurzel = istName("Steuerfaelle");
        ebene = istFall ? Ebene::kFall : Ebene::kSammlung;
        einzelfall = istFall;
        wurzelTag = !istFall;
        if (!uebertragung) {
          kopf = std::make_shared<const std::string>(kopfDeklaration + "<Steuerfaelle>");
          stueck.kopf = kopf;
        }
        if (istFall) beginneFall();
        break;
      case Ebene::kSammlung:
        if (fremdTiefe == 0 && istFall) {
          if (ltPos >= stueckBytes && !zaehlt) {
            // Cut before this case: its '<' opens the next piece.
            flush();
            std::string rest = stueck.text.substr(ltPos);
            stueck.text.resize(ltPos);
            schliesseStueck();
            stueck.ersteZeile = ltZeile;
            stueck.text.assign(rest);  // into the room made for the piece
            ltPos = 0;
          }
          ebene = Ebene::kFall;
          beginneFall();
        } else if (fremdTiefe == 0 && !uebertragung && sammlungsWurzel) {
          // Reported as the parser would, and the end of the file: whatever
          // the element holds would be held whole, at any depth.
          const std::string roh(name, nameLaenge);
          const std::string text =
              kodierung.empty() || kleinAscii(kodierung) == "utf-8" ? roh : latin9ToUtf8(roh);
          const std::string naechster = findeAehnlichsten(text, {"Steuerfall"});
          dateiFehler(
              "unknown element " + zitat(text) + " in Steuerfaelle" +
                  (naechster.empty() ? std::string() : " (did you mean " + zitat(naechster) + "?)"),
              ltZeile);
        }
        break;
      case Ebene::kFall:
        if (istFall) {
          ++verschachtelt;
        } else if (uebertragung && fallTiefe == 0 && lokalIst("Steuerfall")) {
          zaehleSteuerfall();
        }
        break;
      case Ebene::kEpilog: break;
    }
    if (!fallAbgelehnt && !zaehlt && !verwirft) stueck.startZeilen.push_back(ltZeile);
  }

  void beginneFall() {
    ++fallNummer;
    fallTiefe = 0;
    verschachtelt = 0;
    fallAnfang = dateiPos;
    fallZeile = ltZeile;
    fallAbgelehnt = false;
    fallStartTag = true;
    einheitGesehen = true;
    steuerfaelleImFall = 0;
    if (zaehlt) {
      ++gezaehlt;
      return;
    }
    if (stueck.faelle.empty()) stueck.ersteNummer = fallNummer;
    stueck.faelle.push_back(FallStueck::Fall{ltPos, ltZeile, stueck.startZeilen.size(), fallNummer,
                                             1, uebertragung ? aktuelleHuelle() : nullptr});
    ausserhalb = 0;
    nurLeer = true;
  }

  // The start tag ends with '>'.
  void endeStartTag() {
    const bool eigener = fallStartTag;
    fallStartTag = false;
    if (wurzelTag) {
      wurzelTag = false;
      if (schraegstrich) {
        ebene = Ebene::kEpilog;
      } else if (uebertragung) {
        legeHuelleAn();
      }
      return;
    }
    if (ebene == Ebene::kSammlung) {
      if (schraegstrich) return;
      if (uebertragung) {
        legeHuelleAn();
      } else {
        ++fremdTiefe;
      }
    } else if (ebene == Ebene::kFall) {
      if (eigener) {
        if (schraegstrich) beendeFall();
      } else if (!schraegstrich) {
        if (++fallTiefe > kMaxTiefe) {
          zuGross(formatMeldung(Meldung::kFallZuTief,
                                {std::to_string(zeile), std::to_string(kMaxTiefe)}));
        }
      } else if (istFallName() && verschachtelt > 0) {
        --verschachtelt;
      }
    }
  }

  void beendeFall() {
    ebene = einzelfall ? Ebene::kEpilog : Ebene::kSammlung;
    if (fallAbgelehnt) {
      // The next piece begins after the rejected case's '>'.
      flush();
      fallAbgelehnt = false;
      stueck.ersteZeile = zeile;
      kopierAb_ = pos_ + 1;
      fallEnde = stueck.text.size();
    } else {
      fallEnde = groesse() + 1;
    }
    startZeilenEnde = stueck.startZeilen.size();
    if (uebertragung) fussBeiFallEnde = huellFuss();
    ausserhalb = 0;
    nurLeer = true;
  }

  void endeEndTag() {
    if (datenLauf > 0) beendeDatenLauf();
    const bool istFall = istFallName();
    if (ebene == Ebene::kFall) {
      if (istFall && verschachtelt == 0) {
        // Closes the case, whatever its children left open or closed twice.
        beendeFall();
      } else {
        if (istFall) --verschachtelt;
        if (fallTiefe > 0) --fallTiefe;
      }
    } else if (ebene == Ebene::kSammlung && uebertragung) {
      if (!huelle.empty()) {
        huellBytes -= huelle.back().tag.size();
        huelle.pop_back();
        huelleJetzt.reset();
      }
      if (huelle.empty()) ebene = Ebene::kEpilog;
    } else if (ebene == Ebene::kSammlung) {
      if (fremdTiefe > 0) {
        --fremdTiefe;
      } else if (istName("Steuerfaelle")) {
        ebene = Ebene::kEpilog;
      }
    }
  }

  // `n` bytes of markup kept outside any case, or of a case.
  void zaehleMarkup(std::size_t n) {
    if (ebene == Ebene::kFall) {
      pruefeFallGroesse();
      return;
    }
    if (zaehlt) return;
    nurLeer = false;
    ausserhalb += n;
    if (ausserhalb > kMaxAusserhalb) {
      beendeBeiGrenze(formatMeldung(Meldung::kZuVielAusserhalb, {std::to_string(kMaxAusserhalb)}),
                      zeile);
    }
  }

  void zaehleAusserhalb(char c) {
    if (ebene == Ebene::kFall || zaehlt) return;
    // Blanks between cases may go on: pieces end in them. Before and after
    // the root's content they are held.
    if (++ausserhalb > kMaxAusserhalb && (!nurLeer || ebene != Ebene::kSammlung)) {
      beendeBeiGrenze(formatMeldung(Meldung::kZuVielAusserhalb, {std::to_string(kMaxAusserhalb)}),
                      zeile);
      return;
    }
    if (ebene != Ebene::kSammlung) return;
    if (!istLeer(c)) nurLeer = false;
    if (uebertragung) {
      pruefeDatenteil(c);
      if (zaehlt) return;
    }
    // A long run of blank lines between cases: the piece may end in it. An
    // LF begins the next piece; the LF a CR became is already in this one.
    if (nurLeer && ausserhalb > stueckBytes && fremdTiefe == 0 && zustand == Zustand::kText) {
      schliesseStueck();
      stueck.ersteZeile = c == '\n' && !nachCr ? zeile - 1 : zeile;
      ausserhalb = 0;
    }
  }

  // Follows one byte.
  void scanne(char roh) {
    ++dateiPos;
    char c = roh;
    if (c == '\n' && nachCr) {  // the LF of a CRLF: already counted and copied
      nachCr = false;
      lasseAus();
      return;
    }
    nachCr = c == '\r';
    if (c == '\r') {
      flush();
      if (!kopiertNicht()) stueck.text.push_back('\n');
      kopierAb_ = pos_ + 1;
      c = '\n';
    }
    if (c == '\n') ++zeile;
    const unsigned char u = static_cast<unsigned char>(c);
    if (ebene == Ebene::kProlog && !zaehlt && pruefePrologByte(c, u)) return;
    if (c == '\0' && ebene != Ebene::kProlog && ebene != Ebene::kFall) {
      // No XML text holds it: the file is not read from here, and after a
      // fault the counting stops (an endless stream of them ends).
      if (zaehlt) {
        schluss = true;
      } else {
        dateiFehler(formatMeldung(Meldung::kNulByte, {std::to_string(zeile)}), zeile);
      }
      return;
    }
    if (!scanneZustand(c, u)) return;
    if (ebene == Ebene::kFall) {
      pruefeFallGroesse();
    } else if (zustand != Zustand::kText && !zaehlt) {
      // Markup outside any case: its bytes kept count as text's do; those
      // of a comment or processing instruction are bounded on their own.
      if (!wirftWeg || c == '\n') zaehleAusserhalb(c);
      if (wirftWeg && ++markupLaenge > kMaxFallRoh) {
        beendeBeiGrenze(
            formatMeldung(zustand == Zustand::kPi ? Meldung::kPiZuLang : Meldung::kKommentarZuLang,
                          {std::to_string(ltZeile), std::to_string(kMaxFallRoh)}),
            ltZeile);
      }
    }
  }

  // The byte order marks and what else the first bytes show of the file's
  // encoding; true when the byte is taken (a mark) or ends the file.
  bool pruefePrologByte(char c, unsigned char u) {
    const std::size_t position = dateiPos - 1;
    if (c == '\0') {
      dateiFehler(formatMeldung(Meldung::kNichtAsciiKodierung), zeile);
      return true;
    }
    if (position == 0) erstesByte = u;
    if (position == 1 && (u == 0xFE || u == 0xFF) && (erstesByte == 0xFE || erstesByte == 0xFF) &&
        erstesByte != u) {
      dateiFehler(formatMeldung(Meldung::kUtf16Bom), zeile);
      return true;
    }
    if (zustand == Zustand::kText && position == bomBytes && position < 6 &&
        u == kBom[position % 3]) {
      if (++bomBytes == 6) dateiFehler(formatMeldung(Meldung::kZweiBoms), zeile);
      return true;
    }
    return false;
  }

  // One byte in the current state; false when the scan of the byte ends
  // here (a fault of the file, or a '<' that breaks a value).
  bool scanneZustand(char c, unsigned char u) {
    switch (zustand) {
      case Zustand::kText: scanneText(c); break;
      case Zustand::kLt: scanneLt(c, u); break;
      case Zustand::kName: scanneName(c, u); break;
      case Zustand::kStartTag: scanneStartTag(c); break;
      case Zustand::kWert: return scanneWert(c);
      case Zustand::kEndTag:
        if (c == '>') {
          zustand = Zustand::kText;
          endeEndTag();
        }
        break;
      case Zustand::kLtBang: scanneLtBang(c); break;
      case Zustand::kLtBangDash: scanneLtBangDash(c); break;
      case Zustand::kKommentar:
        if (c == '>' && striche >= 2) {
          zustand = Zustand::kText;
          if (wirftWeg) endeWeggelassenes("-->");
        } else {
          if (wirftWeg) {
            if (striche >= 2) {
              dateiFehler(formatMeldung(Meldung::kKommentarStriche, {std::to_string(ltZeile)}),
                          zeile);
              return false;
            }
            lasseWeg(c);
          }
          striche = c == '-' ? striche + 1 : 0;
        }
        break;
      case Zustand::kPi: return scannePi(c);
      case Zustand::kCdata:
        if (c == '>' && klammern >= 2) {
          zustand = Zustand::kText;
        } else {
          klammern = c == ']' ? klammern + 1 : 0;
        }
        break;
      case Zustand::kDeklaration:
        if (c == '>') zustand = Zustand::kText;
        break;
    }
    return true;
  }

  // A '<' begins markup at the current byte.
  void beginneMarkup() {
    zustand = Zustand::kLt;
    ltPos = groesse();
    ltZeile = zeile;
  }

  void scanneText(char c) {
    if (c != '<') {
      zaehleAusserhalb(c);
      return;
    }
    beginneMarkup();
    istDeklaration = dateiPos - 1 == (bomBytes >= 3 ? 3 : 0) && ebene == Ebene::kProlog;
  }

  void scanneLt(char c, unsigned char u) {
    if (c == '/') {
      zustand = Zustand::kName;
      endTag = true;
      nameLaenge = 0;
      nameLang = false;
    } else if (c == '?') {
      zustand = Zustand::kPi;
      fragezeichen = false;
      deklaration.clear();
      wirftWeg = false;
      if (!istDeklaration) beginneWeglassen();
      piZiel = true;
      zielLaenge = 0;
    } else if (c == '!') {
      zustand = Zustand::kLtBang;
    } else if (c == '<') {
      beginneMarkup();
    } else if (istNamensZeichen(u)) {
      zustand = Zustand::kName;
      endTag = false;
      name[0] = c;
      nameLaenge = 1;
      nameLang = false;
    } else {
      zustand = Zustand::kText;  // the parser reports it
    }
  }

  void scanneName(char c, unsigned char u) {
    if (istNamensZeichen(u)) {
      if (nameLaenge < kMaxName) {
        name[nameLaenge++] = c;
      } else {
        nameLang = true;
      }
      return;
    }
    if (endTag) {
      zustand = Zustand::kEndTag;
      if (c == '>') {
        zustand = Zustand::kText;
        endeEndTag();
      }
      return;
    }
    beginneStartTag();
    zustand = Zustand::kStartTag;
    scanneStartTag(c);
  }

  bool scanneWert(char c) {
    if (c == quote) {
      zustand = Zustand::kStartTag;
    } else if (c == '<') {
      // Not allowed in a value: the tag is broken; follow the '<' as markup.
      beginneMarkup();
      return false;
    } else if (++wertLaenge > kMaxAttributWert) {
      zuGross(formatMeldung(Meldung::kAttributwertZuLang,
                            {std::to_string(zeile), std::to_string(kMaxAttributWert)}));
      wertLaenge = 0;
    }
    return true;
  }

  void scanneLtBang(char c) {
    if (c == '-') {
      zustand = Zustand::kLtBangDash;
    } else if (ebene == Ebene::kProlog) {
      verweigereDeklaration();
    } else if (c == '[') {
      zustand = Zustand::kCdata;
      klammern = 0;
    } else {
      zustand = Zustand::kDeklaration;
    }
  }

  void scanneLtBangDash(char c) {
    if (c == '-') {
      zustand = Zustand::kKommentar;
      striche = 0;
      beginneWeglassen();
    } else if (ebene == Ebene::kProlog) {
      verweigereDeklaration();
    } else {
      zustand = Zustand::kDeklaration;
    }
  }

  // A processing instruction; the XML declaration's text is kept and checked
  // at its end. False when an over-long declaration ends the file.
  bool scannePi(char c) {
    if (wirftWeg && piZiel) {
      if (istLeer(c) || c == '?') {
        piZiel = false;
        // An XML declaration out of place is kept whole for the parser to
        // name.
        if (zielLaenge == 3) wirftWeg = false;
      } else {
        const char k = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        zielLaenge = zielLaenge < 3 && k == "xml"[zielLaenge] ? zielLaenge + 1 : 4;
      }
    }
    if (c == '>' && fragezeichen) {
      zustand = Zustand::kText;
      if (wirftWeg) endeWeggelassenes("?>");
      if (istDeklaration) {
        deklaration.pop_back();  // the '?'
        pruefeDeklaration();
      }
      return true;
    }
    fragezeichen = c == '?';
    if (wirftWeg && !piZiel) lasseWeg(c);
    if (!istDeklaration) return true;
    if (deklaration.size() >= kMaxDeklaration) {
      dateiFehler(formatMeldung(Meldung::kDeklarationZuLang), zeile);
      return false;
    }
    deklaration += c;
    return true;
  }

  // A case larger than kMaxFallRoh bytes, read or rejected, ends the file:
  // whatever it is, it is no return, and it may never end.
  void pruefeFallGroesse() {
    if (ebene != Ebene::kFall || zaehlt || dateiPos - fallAnfang <= kMaxFallRoh) return;
    beendeBeiGrenze(formatMeldung(Meldung::kFallRohZuGross,
                                  {std::to_string(fallZeile), std::to_string(kMaxFallRoh)}),
                    zeile);
  }

  // A comment or processing instruction begins. Outside any case its bytes
  // are not kept: the piece holds its opening, its line ends and its close,
  // so that lines are counted as before and the parser still sees one.
  void beginneWeglassen() {
    wirftWeg = ebene != Ebene::kFall && !kopiertNicht();
    markupLaenge = 0;
  }
  void lasseWeg(char c) {
    if (c != '\n') lasseAus();
  }
  void endeWeggelassenes(const char* ende) {
    flush();
    if (!kopiertNicht()) stueck.text.append(ende);
    kopierAb_ = pos_ + 1;
    wirftWeg = false;
  }
  void scanneStartTag(char c) {
    if (c == '"' || c == '\'') {
      zustand = Zustand::kWert;
      quote = c;
      wertLaenge = 0;
      if (++attribute > kMaxAttribute) {
        zuGross(formatMeldung(Meldung::kZuVieleAttribute,
                              {zitat(std::string(name, nameLaenge)), std::to_string(ltZeile),
                               std::to_string(kMaxAttribute)}));
      }
    } else if (c == '>') {
      zustand = Zustand::kText;
      endeStartTag();
    } else if (c == '<') {
      beginneMarkup();  // the tag is broken; follow the '<' as markup
    } else {
      schraegstrich = c == '/';
    }
  }

  // A limit of the pre-scan: the case is rejected, outside a case the file
  // ends.
  void zuGross(const std::string& text) {
    if (zaehlt) return;
    if (ebene == Ebene::kFall) {
      lehneFallAb(text, zeile);
    } else {
      dateiFehler(text, zeile);
    }
  }

  std::string kopfDeklaration;
  std::string kodierung;
  bool wurzelTag = false;        // the root's start tag is being scanned
  bool fallStartTag = false;     // a case's own start tag is being scanned
  bool verwirft = false;         // a single case was rejected: nothing more is read
  bool wirftWeg = false;         // the comment or PI being scanned is not kept
  bool sammlungsWurzel = false;  // the root is Steuerfaelle
  bool piZiel = false;           // in the target of a processing instruction
  int zielLaenge = 0;            // bytes of "xml" it begins with; 4: it does not
  std::size_t markupLaenge = 0;
  unsigned char erstesByte = 0;
  const char* block_ = nullptr;  // the block being scanned
  std::size_t pos_ = 0;          // the current byte's index in it
  std::size_t kopierAb_ = 0;     // the first byte of it not yet copied or left out
  std::size_t fallEnde = 0;      // stueck.text's size after its last complete case
  std::size_t startZeilenEnde = 0;
  std::unique_ptr<FallEintrag> fehler;  // the fault that ends the file
};

FallZerleger::FallZerleger() : impl_(new Impl) {}

FallZerleger::FallZerleger(const std::string& pfad, Eingabeformat format) : impl_(new Impl) {
  impl_->format = format;
  // Without blocking: the open of a FIFO would wait for a writer.
  impl_->fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (impl_->fd < 0) {
    impl_->dateiFehler(formatMeldung(Meldung::kNichtOeffenbar, {std::strerror(errno)}), 0);
    impl_->eof = true;
  }
}

std::unique_ptr<FallZerleger> FallZerleger::ausText(const std::string& inhalt,
                                                    std::size_t stueckBytes, Eingabeformat format) {
  std::unique_ptr<FallZerleger> z(new FallZerleger());
  z->impl_->format = format;
  z->impl_->vonText = true;
  z->impl_->stueckBytes = stueckBytes;
  z->impl_->eingabe = inhalt;
  return z;
}

FallZerleger::~FallZerleger() = default;

bool FallZerleger::naechstes(FallStueck* stueck) { return impl_->naechstes(stueck); }

void FallZerleger::setzeAbbruch(std::function<bool()> abbrechen) {
  impl_->abbrechen = std::move(abbrechen);
}

bool FallZerleger::abgebrochen() const { return impl_->abgebrochen; }

}  // namespace host
}  // namespace tavo
