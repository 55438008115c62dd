// Fuzzes the case file's pre-scan (FallZerleger): the input is a case file's
// content, and it is also read as a plan for a well-formed case file, which
// is checked the same way.
// For every input, cutting at every case, at a few bytes and whole gives the
// same cases, lines and entries, and the pieces' lines agree with their text.
// For every well-formed input without a document type whose root is
// Steuerfaelle or Steuerfall, the cases (their number, start offsets in the
// input and start lines) are the top-level Steuerfall elements of a full
// parse by libxml2's SAX2 parser, and the pieces hold the input's bytes.

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_eingabe.h"
#include "tavo/fall_leser.h"

namespace {

using tavo::host::FallEintrag;
using tavo::host::FallStueck;
using tavo::host::FallZerleger;

constexpr std::size_t kRejected = static_cast<std::size_t>(-1);

// What the pre-scan made of one text, its pieces taken together.
struct Schnitt {
  std::string text;                   // the pieces' texts joined
  std::vector<std::size_t> anfaenge;  // each case's offset in `text`; kRejected
  std::vector<long> zeilen;           // each case's line
  std::vector<int> nummern;           // each case's (first) number
  std::vector<int> anzahlen;          // ... and how many numbers it takes
  int naechste = 1;                   // the number the next case must have
  bool naechsteOffen = false;         // ... or a greater one, after a rejected element
  bool uebertragung = false;          // a transfer file
  std::vector<long> startZeilen;
  std::string eintraege;  // the entries made in place of bytes, described
  bool dateiFehler = false;
  bool abgelehnt = false;  // a case was rejected

  std::string beschreibung() const {
    std::string b;
    for (std::size_t i = 0; i < nummern.size(); ++i) {
      b += std::to_string(nummern[i]) + "x" + std::to_string(anzahlen[i]) + "@" +
           std::to_string(zeilen[i]) + "+" + std::to_string(anfaenge[i]) + " ";
    }
    b += "\n";
    // Before the error that ends the file, the bytes after the last case
    // that a small piece kept (blanks, comments, PIs, a prolog alone) are
    // read where a large piece drops them; the cases are the same.
    std::string gelesen = text;
    if (dateiFehler) {
      std::size_t bis = 0;
      for (std::size_t a : anfaenge) {
        if (a != kRejected) bis = a;
      }
      gelesen.resize(bis);
    } else {
      for (long z : startZeilen) b += std::to_string(z) + " ";
    }
    return b + "\n" + eintraege + "\n" + gelesen;
  }
};

long zeilenBis(const std::string& text, std::size_t ende) {
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + ende, '\n'));
}

Schnitt schneide(const std::string& inhalt, std::size_t stueckBytes) {
  Schnitt s;
  std::unique_ptr<FallZerleger> z = FallZerleger::ausText(inhalt, stueckBytes);
  FallStueck st;
  std::size_t stuecke = 0;
  while (z->naechstes(&st)) {
    PLAUSA_FUZZ_PRUEFE(++stuecke <= inhalt.size() + 2);
    PLAUSA_FUZZ_PRUEFE(!s.dateiFehler);  // nothing after the error that ends the file
    int nummer = st.ersteNummer;
    s.uebertragung = s.uebertragung || st.uebertragung;
    if (!st.eintrag || st.eintrag->art == FallEintrag::Art::kFall) {
      // The numbers run on without a gap; only after a rejected element of
      // a transfer file, whose further returns were not taken apart, they
      // go on after them.
      if (s.naechsteOffen && s.uebertragung) {
        PLAUSA_FUZZ_PRUEFE(nummer >= s.naechste);
      } else {
        PLAUSA_FUZZ_PRUEFE(nummer == s.naechste);
      }
    }
    // Without a rejected case before, the text joined is the file's: the
    // piece's first line and its cases' lines follow from it.
    if (!s.abgelehnt && !st.eintrag && (st.faelle.size() > 0 || !st.text.empty())) {
      PLAUSA_FUZZ_PRUEFE(st.ersteZeile == zeilenBis(s.text, s.text.size()));
    }
    for (const FallStueck::Fall& f : st.faelle) {
      PLAUSA_FUZZ_PRUEFE(f.anfang < st.text.size() && st.text[f.anfang] == '<');
      PLAUSA_FUZZ_PRUEFE(f.startTag < st.startZeilen.size() &&
                         st.startZeilen[f.startTag] == f.zeile);
      // An element of a transfer file holds one case for each of its
      // returns; they take the numbers from its own on.
      PLAUSA_FUZZ_PRUEFE(f.nummer == nummer && f.anzahl >= 1);
      PLAUSA_FUZZ_PRUEFE(f.anzahl == 1 || st.uebertragung);
      s.anfaenge.push_back(s.text.size() + f.anfang);
      s.zeilen.push_back(f.zeile);
      s.nummern.push_back(nummer);
      s.anzahlen.push_back(f.anzahl);
      nummer += f.anzahl;
      s.naechste = nummer;
      s.naechsteOffen = false;
      if (!s.abgelehnt) {
        PLAUSA_FUZZ_PRUEFE(f.zeile ==
                           zeilenBis(s.text, s.text.size()) + zeilenBis(st.text, f.anfang) - 1);
      }
    }
    if (st.eintrag) {
      const FallEintrag& e = *st.eintrag;
      PLAUSA_FUZZ_PRUEFE(st.text.empty() && st.faelle.empty() && !e.fehler.empty());
      if (e.art == FallEintrag::Art::kFall) {
        PLAUSA_FUZZ_PRUEFE(e.nummer == nummer);
        s.anfaenge.push_back(kRejected);
        s.zeilen.push_back(e.zeile);
        s.nummern.push_back(e.nummer);
        s.anzahlen.push_back(1);
        s.naechste = e.nummer + 1;
        s.naechsteOffen = true;
        s.abgelehnt = true;
      } else {
        PLAUSA_FUZZ_PRUEFE(e.art == FallEintrag::Art::kDateiFehler);
        s.dateiFehler = true;
      }
      s.eintraege += std::to_string(static_cast<int>(e.art)) + " " + std::to_string(e.nummer) +
                     " " + std::to_string(e.zeile) + " " + std::to_string(e.fehlerZeile) + " " +
                     std::to_string(e.nichtGelesen) + " " + e.fehler + "\n";
    }
    s.text += st.text;
    s.startZeilen.insert(s.startZeilen.end(), st.startZeilen.begin(), st.startZeilen.end());
  }
  FallStueck danach;
  PLAUSA_FUZZ_PRUEFE(!z->naechstes(&danach));  // done stays done
  return s;
}

// What the full parse finds: the top-level cases' offsets, the root's name
// and whether a start tag has more attributes than the pre-scan allows.
struct Parse {
  xmlParserCtxtPtr ctxt = nullptr;
  const char* daten = nullptr;
  int tiefe = 0;
  bool sammlung = false;
  bool einzelfall = false;
  bool doctype = false;
  int fallTiefe = 0;  // depth of the open top-level case, 0 when none
  std::string wurzel;
  bool zuVieleAttribute = false;  // or nested deeper than the pre-scan allows in a case
  bool fremd = false;             // an element other than a case in Steuerfaelle
  bool markupAusserhalb = false;  // a comment or PI outside every case, which is not kept
  std::vector<std::size_t> faelle;
};

std::string qname(const xmlChar* lokal, const xmlChar* praefix) {
  std::string name;
  if (praefix != nullptr) name = std::string(reinterpret_cast<const char*>(praefix)) + ":";
  return name + reinterpret_cast<const char*>(lokal);
}

void beiStart(void* ctx, const xmlChar* lokal, const xmlChar* praefix, const xmlChar*,
              int namespaces, const xmlChar**, int attribute, int, const xmlChar**) {
  Parse& p = *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  const std::string name = qname(lokal, praefix);
  ++p.tiefe;
  if (namespaces + attribute > FallZerleger::kMaxAttribute) p.zuVieleAttribute = true;
  if (p.tiefe == 1) {
    p.wurzel = name;
    p.sammlung = name == "Steuerfaelle";
    p.einzelfall = name == "Steuerfall";
  }
  if (p.fallTiefe > 0 && p.tiefe - p.fallTiefe > 256) p.zuVieleAttribute = true;
  if (p.tiefe == 2 && p.sammlung && name != "Steuerfall" && p.fallTiefe == 0) p.fremd = true;
  if (name != "Steuerfall") return;
  const bool oben = (p.tiefe == 1 && p.einzelfall) || (p.tiefe == 2 && p.sammlung);
  if (!oben) return;
  // The parser stands at the end of the start tag; its '<' is the last one
  // before, as no '<' may stand inside a tag.
  std::size_t anfang = static_cast<std::size_t>(xmlByteConsumed(p.ctxt));
  while (anfang > 0 && p.daten[anfang - 1] != '<') --anfang;
  PLAUSA_FUZZ_PRUEFE(anfang > 0);
  p.faelle.push_back(anfang - 1);
  p.fallTiefe = p.tiefe;
}

void beiEnde(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  Parse& p = *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  if (p.tiefe == p.fallTiefe) p.fallTiefe = 0;
  --p.tiefe;
}

void beiDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private)->doctype = true;
}

void beiMarkup(void* ctx) {
  Parse& p = *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  if (p.fallTiefe == 0) p.markupAusserhalb = true;
}
void beiKommentar(void* ctx, const xmlChar*) { beiMarkup(ctx); }
void beiPi(void* ctx, const xmlChar*, const xmlChar*) { beiMarkup(ctx); }

void still(void*, xmlErrorPtr) {}

// Parses the bytes in full, loading and expanding nothing; false when they
// are not well-formed.
bool parseGanz(const std::string& text, Parse* p) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = beiStart;
  sax.endElementNs = beiEnde;
  sax.internalSubset = beiDoctype;
  sax.comment = beiKommentar;
  sax.processingInstruction = beiPi;
  sax.serror = still;
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  if (ctxt == nullptr) return false;
  xmlSAXHandlerPtr vorher = ctxt->sax;
  ctxt->sax = &sax;
  ctxt->userData = ctxt;
  ctxt->_private = p;
  p->ctxt = ctxt;
  p->daten = text.data();
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(ctxt);
  const bool wohlgeformt = ctxt->wellFormed != 0;
  ctxt->sax = vorher;
  // Entity declarations make the parser start a document of its own.
  if (ctxt->myDoc != nullptr) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  return wohlgeformt;
}

// The encoding the input declares at its start, or "" for none.
std::string deklarierteKodierung(const std::string& text) {
  const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (text.compare(start, 5, "<?xml") != 0) return "";
  const std::size_t ende = text.find("?>", start);
  const std::size_t pos = text.find("encoding", start);
  if (ende == std::string::npos || pos == std::string::npos || pos > ende) return "";
  std::size_t i = pos + 8;
  while (i < ende && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                      text[i] == '=')) {
    ++i;
  }
  const std::size_t schluss = text.find(text[i], i + 1);
  return schluss < ende ? text.substr(i + 1, schluss - i - 1) : "?";
}

bool istUtf8Name(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name.empty() || name == "utf-8";
}

// The input with its line ends as LF, as the pieces hold it, and for each of
// its bytes the offset in the input it came from.
std::string alsLf(const std::string& roh, std::vector<std::size_t>* herkunft) {
  std::string text;
  for (std::size_t i = 0; i < roh.size(); ++i) {
    if (roh[i] == '\r' && i + 1 < roh.size() && roh[i + 1] == '\n') continue;  // its LF stays
    text.push_back(roh[i] == '\r' ? '\n' : roh[i]);
    herkunft->push_back(roh[i] == '\n' && i > 0 && roh[i - 1] == '\r' ? i - 1 : i);
  }
  return text;
}

// Lines the plain way: LF, CR LF and a lone CR end a line.
long zeileBei(const std::string& daten, std::size_t offset) {
  long zeile = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (daten[i] == '\n' || (daten[i] == '\r' && (i + 1 >= daten.size() || daten[i + 1] != '\n'))) {
      ++zeile;
    }
  }
  return zeile;
}

void vergleicheMitParse(const std::string& roh, const Schnitt& s) {
  if (roh.size() > static_cast<std::size_t>(INT32_MAX)) return;
  if (!istUtf8Name(deklarierteKodierung(roh))) return;
  // libxml2 takes a NUL byte after the root for the end of the input.
  if (roh.find('\0') != std::string::npos) return;
  Parse p;
  if (!parseGanz(roh, &p) || p.doctype || !(p.sammlung || p.einzelfall)) return;

  if (p.fremd) {
    // Another element between cases ends the file there.
    PLAUSA_FUZZ_PRUEFE(s.dateiFehler);
  } else if (!p.zuVieleAttribute) {
    // Nothing rejected: every case where the parse has it, every byte kept
    // but those of comments and PIs outside the cases.
    PLAUSA_FUZZ_PRUEFE(s.eintraege.empty());
    PLAUSA_FUZZ_PRUEFE(s.anfaenge.size() == p.faelle.size());
    std::vector<std::size_t> herkunft;
    const bool alles = !p.markupAusserhalb;
    if (alles) PLAUSA_FUZZ_PRUEFE(s.text == alsLf(roh, &herkunft));
    for (std::size_t i = 0; i < p.faelle.size(); ++i) {
      PLAUSA_FUZZ_PRUEFE(s.nummern[i] == static_cast<int>(i + 1));
      if (alles) PLAUSA_FUZZ_PRUEFE(herkunft[s.anfaenge[i]] == p.faelle[i]);
      PLAUSA_FUZZ_PRUEFE(s.zeilen[i] == zeileBei(roh, p.faelle[i]));
    }
  } else if (!s.dateiFehler) {
    // Over-long attribute lists inside cases only: those cases are
    // rejected, every case keeps its number and its line.
    PLAUSA_FUZZ_PRUEFE(s.abgelehnt);
    PLAUSA_FUZZ_PRUEFE(s.zeilen.size() == p.faelle.size());
    for (std::size_t i = 0; i < p.faelle.size(); ++i) {
      PLAUSA_FUZZ_PRUEFE(s.zeilen[i] == zeileBei(roh, p.faelle[i]));
    }
  }
}

// A well-formed case file built from the fuzz input, so that the comparison
// with the full parse is reached for most inputs: cases with attribute lists
// of either quote (sometimes over the cap), fields, nested and foreign
// elements, text, comments, CDATA sections and PIs whose contents look like
// markup, and every kind of line end. Every take from the input is a
// statement of its own, so that each compiler builds the same file.
class Bauplan {
 public:
  explicit Bauplan(plausa::fuzz::FuzzEingabe* ein) : ein_(*ein) {}

  std::string datei() {
    const std::uint8_t art = ein_.byte();
    std::string d;
    if (art & 1) d += "\xEF\xBB\xBF";
    if (art & 2) d += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    d += zwischen();
    if (art % 5 == 0) {
      d += fall();
    } else {
      const int n = 1 + ein_.byte() % 8;
      d += "<Steuerfaelle" + attribute() + ">";
      for (int i = 0; i < n; ++i) {
        d += zwischen();
        d += ein_.byte() % 4 == 0 ? element(fremderName(), 1) : fall();
      }
      d += zwischen();
      d += "</Steuerfaelle" + leer() + ">";
    }
    d += zwischen();
    return d;
  }

 private:
  std::string wahl(std::initializer_list<const char*> teile) {
    const std::size_t i = ein_.byte() % teile.size();
    return *(teile.begin() + i);
  }
  std::string folge(std::initializer_list<const char*> teile) {
    std::string text;
    const int n = ein_.byte() % 5;
    for (int i = 0; i < n; ++i) text += wahl(teile);
    return text;
  }
  std::string leer() { return folge({" ", "\t", "\n", "\r\n", "\r"}); }
  std::string zwischen() {
    std::string text;
    const int n = ein_.byte() % 3;
    for (int i = 0; i < n; ++i) {
      switch (ein_.byte() % 3) {
        case 0: text += leer(); break;
        case 1:
          text +=
              "<!--" + folge({"<Steuerfall>", "x", " ", "-x", ">", "]]>", "?>", "'", "\r"}) + "-->";
          break;
        default:
          text += "<?p " + folge({"<Steuerfall>", "x", "?x", ">", "--", "]]>", "'", "\n"}) + "?>";
      }
    }
    return text;
  }
  std::string attribute() {
    std::string text;
    const int auswahl = ein_.byte();
    const int n =
        auswahl % 16 == 0 ? FallZerleger::kMaxAttribute - 1 + auswahl / 16 % 3 : auswahl % 6;
    for (int i = 0; i < n; ++i) {
      const char quote = ein_.byte() % 2 ? '"' : '\'';
      text += wahl({" ", "\t", "\n", "\r\n "}) + "a" + std::to_string(i);
      text += wahl({"=", " = "}) + quote;
      text += folge({"x", ">", "&lt;", "/>", "\n", "\r", "-->", "?>", "]]>"});
      text += (quote == '"' ? "'" : "\"") + std::string(1, quote);
    }
    return text;
  }
  std::string inhalt(int tiefe) {
    std::string text;
    const int n = ein_.byte() % 6;
    for (int i = 0; i < n; ++i) {
      switch (ein_.byte() % 6) {
        case 0: text += element("Feld", tiefe); break;
        case 1:
          text += folge({"x", "&lt;", "&amp;", ">", "'", "\"", " ", "\n", "\r\n", "\r", "]x"});
          break;
        case 2:
          text += "<![CDATA[" + folge({"<Steuerfall>", "</Steuerfall>", "]x", "]]x", ">"}) + "]]>";
          break;
        case 3:
          if (tiefe < 4) text += element(fremderName(), tiefe + 1);
          break;
        default: text += zwischen();
      }
    }
    return text;
  }
  // Names that must not count as cases: a Steuerfall inside a case or inside
  // a foreign element, a prefixed one, and names longer than the part the
  // pre-scan compares.
  std::string fremderName() {
    switch (ein_.byte() % 6) {
      case 0:
      case 1: return "Steuerfall";
      case 2: return "p:Steuerfall";
      case 3: return std::string(70, 'L') + wahl({"a", "b"});
      case 4: return "Steuerfallx";
      default: return "Fremd";
    }
  }
  std::string element(const std::string& name, int tiefe) {
    std::string text = "<" + name + attribute();
    text += leer();
    if (name.compare(0, 2, "p:") == 0) text += " xmlns:p='u'";
    if (ein_.byte() % 3 == 0) return text + "/>";
    text += ">" + inhalt(tiefe + 1);
    return text + "</" + name + leer() + ">";
  }
  std::string fall() { return element("Steuerfall", 1); }

  plausa::fuzz::FuzzEingabe& ein_;
};

// A cut at `stueckBytes` gives what a cut at every case gives; if not, both
// are shown.
void pruefeGleich(const std::string& text, std::size_t stueckBytes, const std::string& soll) {
  const std::string ist = schneide(text, stueckBytes).beschreibung();
  if (ist == soll) return;
  std::fprintf(stderr, "cut at every case:\n%s\ncut at %zu bytes:\n%s\n", soll.c_str(), stueckBytes,
               ist.c_str());
  plausa::fuzz::verletzt("every piece size gives the same cases");
}

void pruefe(const std::string& text, std::size_t stueckBytes) {
  const Schnitt jeder = schneide(text, 1);
  const std::string b = jeder.beschreibung();
  pruefeGleich(text, stueckBytes, b);
  if (text.size() > FallZerleger::kStueckBytes) pruefeGleich(text, FallZerleger::kStueckBytes, b);
  pruefeGleich(text, static_cast<std::size_t>(-1), b);
  vergleicheMitParse(text, jeder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* roh, std::size_t laenge) {
  static const bool bereit = [] {
    xmlInitParser();
    return true;
  }();
  (void)bereit;
  const std::size_t stueckBytes = laenge > 0 ? roh[0] % 61 + 2 : 2;
  pruefe(std::string(reinterpret_cast<const char*>(roh), laenge), stueckBytes);
  plausa::fuzz::FuzzEingabe ein(roh, laenge);
  pruefe(Bauplan(&ein).datei(), stueckBytes);
  return 0;
}
