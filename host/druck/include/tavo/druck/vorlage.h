#ifndef TAVO_DRUCK_VORLAGE_H_
#define TAVO_DRUCK_VORLAGE_H_

// Print templates as a host meets them: fetched through the plug-in's
// print-template service and read into a tree of elements.
//
// Every function is safe on any thread (once libxml2 is initialised, e.g. by
// FallLeser::initialisiere, before threads start); a fetch calls the plug-in's
// factory and service, which the plug-in allows on any thread. Failures are
// values: false and a message a user can act on, naming the template.

#include <string>
#include <utility>
#include <vector>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/plugin_loader.h"

namespace tavo {
namespace druck {

// A template document as the plug-in hands it out, inflated.
struct VorlagenDokument {
  DruckvorlagenInfo info;  // its record (label, kind, year, file name, length)
  std::string bytes;       // the XML document, ISO 8859-15, info.laenge bytes
};

// Fetches the template of `unterfallart` (57 or 58) for `zeitraum`: the
// print-template extension registered for the kind and the period's year
// names the factory; its service gives the zlib stream for the period (the
// service decides between the 2011 templates of kind 58) and the record. The
// stream is inflated and its length checked against the record. False with a
// message when no template is registered, the service fails or the stream is
// damaged.
bool holeVorlage(const tavo::host::PluginLoader& plugin, int unterfallart,
                 const Veranlagungszeitraum& zeitraum, VorlagenDokument* dokument,
                 std::string* fehler);

// Inflates the zlib stream `daten` (`laenge` bytes) into `ziel`. False with a
// message when the stream is damaged, truncated, followed by other bytes or
// inflates beyond 64 MiB.
bool entpacke(const unsigned char* daten, long laenge, std::string* ziel, std::string* fehler);

// One element of a template document. Names and texts are ISO 8859-15 bytes,
// whatever encoding the document declared.
struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attribute;  // in document order
  std::string text;  // the character data directly inside it, joined, whitespace kept
  std::vector<Element> kinder;
  long zeile = 0;  // line of its start tag in the document

  // The value of attribute `name`, or null when it has none.
  const std::string* attribut(const std::string& name) const;
  // The value of attribute `name`, or `standard` when it has none.
  std::string attribut(const std::string& name, const std::string& standard) const;
};

// Parses `bytes` into the tree below `wurzel` (the root element). Nothing is
// loaded from outside and no entity expanded: a document with a document
// type declaration is refused, as is one that is not well formed; comments
// and processing instructions are skipped. `name` (the template's file name)
// heads every message.
bool leseVorlage(const std::string& bytes, const std::string& name, Element* wurzel,
                 std::string* fehler);

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_VORLAGE_H_
