/*
 * Fetches a print template from a plugin and turns template bytes into a tree of elements.
 * holeVorlage looks up a matching extension, has its factory create the service, inflates the data
 * with entpacke and checks the size against the service's record. leseVorlage takes uncompressed
 * XML, parses it with libxml2 and copies the nodes into Element objects, so nothing of the
 * parser's memory outlives the call. Element text is held in Latin-9, while names placed in error
 * messages are converted to UTF-8. Failures come back as false with a text in `fehler`.
 */
#include "tavo/druck/vorlage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "tavo/erweiterung.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace druck {

using tavo::tavoplugin::iface::IDruckvorlagenService;

namespace {

// No template comes near this; a stream that inflates further is refused
// rather than allowed to fill memory.
constexpr unsigned long kMaxVorlage = 64UL * 1024 * 1024;

// The first extension that lists both the code and the year in one pair wins, so registration
// order decides between duplicates. The caller does not own the result.
const tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung* findeErweiterung(
    const tavo::tavoplugin::TavoPlugin& registrierung, int unterfallart, int jahr) {
  for (const auto& e : registrierung.getErweiterungen()) {
    const auto* d =
        dynamic_cast<const tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung*>(e.get());
    if (d == nullptr) continue;
    for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
      if (paar.first.getCode() == unterfallart && paar.second.getJahr() == jahr) return d;
    }
  }
  return nullptr;
}

// libxml2 holds strings as UTF-8 whatever the document's encoding. Null becomes an empty string,
// so callers can pass optional content unchecked.
std::string zuLatin9(const xmlChar* text) {
  return text == nullptr ? std::string()
                         : tavo::host::utf8ToLatin9(reinterpret_cast<const char*>(text));
}

// Copies depth first. Text directly inside an element is joined across its children:
// <a>x<b>y</b>z</a> gives a the text "xz" and b the text "y". Comments and processing instructions
// are dropped.
void baue(const xmlNode* knoten, Element* element) {
  element->name = zuLatin9(knoten->name);
  element->zeile = static_cast<long>(xmlGetLineNo(knoten));
  for (const xmlAttr* a = knoten->properties; a != nullptr; a = a->next) {
    // The returned string is a separate allocation, so it must be released with xmlFree once
    // converted.
    xmlChar* wert = xmlNodeListGetString(knoten->doc, a->children, 1);
    element->attribute.emplace_back(zuLatin9(a->name), zuLatin9(wert));
    xmlFree(wert);
  }
  for (const xmlNode* k = knoten->children; k != nullptr; k = k->next) {
    if (k->type == XML_ELEMENT_NODE) {
      element->kinder.emplace_back();
      // The pointer to the new child stays valid during the recursion, which appends only to the
      // child's own lists; the next sibling is added after it returns.
      baue(k, &element->kinder.back());
    } else if (k->type == XML_TEXT_NODE || k->type == XML_CDATA_SECTION_NODE) {
      element->text += zuLatin9(k->content);
    }
  }
}

}  // namespace

// Inflates in 64 KiB pieces. After a failure `ziel` may hold partial output, so callers must use
// it only on true.
bool entpacke(const unsigned char* daten, long laenge, std::string* ziel, std::string* fehler) {
  ziel->clear();
  if (daten == nullptr || laenge <= 0) {
    *fehler = "the template is empty";
    return false;
  }
  z_stream strom;
  std::memset(&strom, 0, sizeof(strom));
  if (inflateInit(&strom) != Z_OK) {
    *fehler = "the inflater cannot be started";
    return false;
  }
  strom.next_in = const_cast<Bytef*>(daten);
  strom.avail_in = static_cast<uInt>(laenge);
  std::vector<unsigned char> puffer(64 * 1024);
  int ergebnis = Z_OK;
  while (ergebnis == Z_OK) {
    strom.next_out = puffer.data();
    strom.avail_out = static_cast<uInt>(puffer.size());
    ergebnis = inflate(&strom, Z_NO_FLUSH);
    ziel->append(reinterpret_cast<const char*>(puffer.data()), puffer.size() - strom.avail_out);
    // Checked after each piece, so the limit is overrun by at most one buffer. Replacing the
    // result, even Z_STREAM_END, makes the size message the one chosen below.
    if (ziel->size() > kMaxVorlage) {
      ergebnis = Z_MEM_ERROR;
      break;
    }
    if (ergebnis == Z_BUF_ERROR && strom.avail_in == 0) break;  // truncated
  }
  // Both conditions matter: if a stream of 90 bytes ends inside 100 bytes of input, avail_in is
  // still 10 and the template is refused.
  const bool vollstaendig = ergebnis == Z_STREAM_END && strom.avail_in == 0;
  inflateEnd(&strom);
  if (!vollstaendig) {
    *fehler = ergebnis == Z_STREAM_END ? "the template has bytes after its compressed stream"
              : ziel->size() > kMaxVorlage
                  ? "the template inflates to more than " + std::to_string(kMaxVorlage) + " bytes"
                  : "the template is not a complete zlib stream";
    return false;
  }
  return true;
}

bool holeVorlage(const tavo::host::PluginLoader& plugin, int unterfallart,
                 const Veranlagungszeitraum& zeitraum, VorlagenDokument* dokument,
                 std::string* fehler) {
  const int jahr = zeitraum.getJahr();
  const std::string wofuer =
      "Unterfallart " + std::to_string(unterfallart) + " and year " + std::to_string(jahr);
  const auto* erweiterung = findeErweiterung(plugin.getRegistrierung(), unterfallart, jahr);
  if (erweiterung == nullptr) {
    *fehler = "no print template is registered for " + wofuer;
    return false;
  }
  tavo::host::EigenerService service(
      plugin.erzeugeService(erweiterung->getServiceFactoryName(), fehler));
  if (service == nullptr) return false;
  // A borrowed pointer into the object held by `service`, which must therefore outlive its use.
  auto* vorlagen = dynamic_cast<IDruckvorlagenService*>(service.get());
  if (vorlagen == nullptr) {
    *fehler = "'" + erweiterung->getServiceFactoryName() + "' gave no print-template service";
    return false;
  }
  const Unterfallart art(unterfallart);
  const unsigned char* daten = nullptr;
  int laenge = 0;
  DruckvorlagenInfo info;
  if (!vorlagen->getDruckvorlage(art, zeitraum, daten, laenge) ||
      !vorlagen->getDruckvorlagenInfo(art, zeitraum, info) || daten == nullptr || laenge <= 0) {
    *fehler = "the print-template service gives no template for " + wofuer;
    return false;
  }
  std::string bytes;
  if (!entpacke(daten, laenge, &bytes, fehler)) {
    *fehler = tavo::host::latin9ToUtf8(info.dateiname) + ": " + *fehler;
    return false;
  }
  if (info.laenge != static_cast<long>(bytes.size())) {
    *fehler = tavo::host::latin9ToUtf8(info.dateiname) + ": the template inflates to " +
              std::to_string(bytes.size()) + " bytes, its record says " +
              std::to_string(info.laenge);
    return false;
  }
  // The caller's document is written only after every check has passed; a failed call leaves it as
  // it was.
  dokument->info = std::move(info);
  dokument->bytes = std::move(bytes);
  return true;
}

// Null means the attribute is absent; one present but empty gives a pointer to an empty string.
const std::string* Element::attribut(const std::string& schluessel) const {
  for (const auto& a : attribute) {
    if (a.first == schluessel) return &a.second;
  }
  return nullptr;
}

// `standard` applies only to an absent attribute; an empty one is returned as empty.
std::string Element::attribut(const std::string& schluessel, const std::string& standard) const {
  const std::string* wert = attribut(schluessel);
  return wert != nullptr ? *wert : standard;
}

bool leseVorlage(const std::string& bytes, const std::string& name, Element* wurzel,
                 std::string* fehler) {
  *wurzel = Element();
  const std::string kopf = tavo::host::latin9ToUtf8(name) + ": ";
  // This bound also keeps the size within the int that the parser call takes.
  if (bytes.size() > kMaxVorlage) {
    *fehler = kopf + "the template is larger than " + std::to_string(kMaxVorlage) + " bytes";
    return false;
  }
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> kontext(xmlNewParserCtxt(),
                                                                     xmlFreeParserCtxt);
  if (kontext == nullptr) {
    *fehler = kopf + "the XML parser cannot be started";
    return false;
  }
  // No DTD is loaded, no entity substituted and nothing fetched from the
  // network; errors are reported from the context, not printed.
  const int optionen =
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlCtxtReadMemory(kontext.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr, optionen),
      xmlFreeDoc);
  if (doc == nullptr) {
    // The error record belongs to `kontext`, so its message is copied while the context is alive.
    const xmlError* e = xmlCtxtGetLastError(kontext.get());
    std::string text = e != nullptr && e->message != nullptr ? e->message : "unknown error";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    *fehler = kopf + "the template is not well-formed XML" +
              (e != nullptr && e->line > 0 ? " (line " + std::to_string(e->line) + ")" : "") +
              ": " + tavo::host::sanitizeUtf8(text);
    return false;
  }
  // Even a bare <!DOCTYPE x> creates an internal subset and is refused.
  if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
    *fehler = kopf + "the template has a document type declaration, which is not allowed";
    return false;
  }
  // Comments and processing instructions may stand before the root, so the first child need not be
  // an element. The root's name is not checked here.
  for (const xmlNode* k = doc->children; k != nullptr; k = k->next) {
    if (k->type == XML_ELEMENT_NODE) {
      baue(k, wurzel);
      return true;
    }
  }
  *fehler = kopf + "the template has no root element";
  return false;
}

}  // namespace druck
}  // namespace tavo
