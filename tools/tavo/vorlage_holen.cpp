/*
 * Fetches a compressed print template from the plug-in and returns it inflated together with its
 * record. The year of the period picks the registered extension, whose factory name yields the
 * service; that service then supplies the compressed bytes and the record. The bytes are inflated
 * in chunks under a size limit, and the result is accepted only if its length equals the one in
 * the record. Each step returns false on failure, so later steps can rely on the earlier ones.
 */
#include "vorlage_holen.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "plugin_zugang.h"
#include "tavo/iface/druckvorlagen_service.h"

namespace tavo {
namespace cli {

using tavo::tavoplugin::iface::IDruckvorlagenService;

namespace {

// No template comes near this; a stream that inflates further is refused
// rather than allowed to fill the disk.
constexpr unsigned long kMaxVorlage = 64UL * 1024 * 1024;

// Inflates the zlib stream `daten` into `ziel`; false with a message.
bool entpacke(const unsigned char* daten, int laenge, std::string* ziel, std::string* fehler) {
  z_stream strom;
  // Zeroed allocator fields make zlib use its default allocation functions, and inflateInit reads
  // them.
  std::memset(&strom, 0, sizeof(strom));
  if (inflateInit(&strom) != Z_OK) {
    *fehler = "the inflater cannot be started";
    return false;
  }
  // zlib declares next_in without const by default, but inflate only reads the input.
  strom.next_in = const_cast<Bytef*>(daten);
  strom.avail_in = static_cast<uInt>(laenge);
  std::vector<unsigned char> puffer(64 * 1024);
  int ergebnis = Z_OK;
  while (ergebnis == Z_OK) {
    strom.next_out = puffer.data();
    strom.avail_out = static_cast<uInt>(puffer.size());
    ergebnis = inflate(&strom, Z_NO_FLUSH);
    // avail_out is what inflate left unused, so the difference is what this round produced. A
    // template of 150000 bytes arrives at most 65536 at a time.
    ziel->append(reinterpret_cast<const char*>(puffer.data()), puffer.size() - strom.avail_out);
    // Tested after each chunk, so the excess is at most one buffer. The error code replaces even
    // Z_STREAM_END, so an oversized template is refused although its stream ended properly.
    if (ziel->size() > kMaxVorlage) {
      ergebnis = Z_MEM_ERROR;
      break;
    }
    if (ergebnis == Z_BUF_ERROR && strom.avail_in == 0) break;  // truncated
  }
  // Both conditions count: the stream must have reached its end, and no input may remain behind
  // it.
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

}  // namespace

// On false, `dokument` and `info` may already hold partial or rejected data, so callers must go by
// the return value.
bool holeVorlage(const tavo::host::PluginLoader& plugin, int ufa, const Veranlagungszeitraum& zeitraum,
                 std::string* dokument, DruckvorlagenInfo* info, std::string* fehler) {
  const int jahr = zeitraum.getJahr();
  const auto* erweiterung = findeDruckvorlagen(plugin.getRegistrierung(), ufa, jahr);
  if (erweiterung == nullptr) {
    *fehler = "no print template is registered for Unterfallart " + std::to_string(ufa) +
              " and year " + std::to_string(jahr);
    return false;
  }
  // Holds the service until the function returns; `daten` comes from it and is inflated before
  // then.
  EigenerService service(plugin.erzeugeService(erweiterung->getServiceFactoryName(), fehler));
  if (service == nullptr) return false;
  auto* vorlagen = dynamic_cast<IDruckvorlagenService*>(service.get());
  if (vorlagen == nullptr) {
    *fehler = "'" + erweiterung->getServiceFactoryName() + "' gave no print-template service";
    return false;
  }
  const Unterfallart art(ufa);
  const unsigned char* daten = nullptr;
  int laenge = 0;
  // The pointer and length tests protect entpacke, which casts the length to an unsigned type.
  if (!vorlagen->getDruckvorlage(art, zeitraum, daten, laenge) ||
      !vorlagen->getDruckvorlagenInfo(art, zeitraum, *info) || daten == nullptr || laenge <= 0) {
    *fehler = "the print-template service gives no template for Unterfallart " +
              std::to_string(ufa) + " and year " + std::to_string(jahr);
    return false;
  }
  // entpacke appends, so content left from an earlier call would falsify the length check.
  dokument->clear();
  if (!entpacke(daten, laenge, dokument, fehler)) return false;
  // The record gives the inflated length, not `laenge`, which counts the compressed bytes.
  if (info->laenge != static_cast<long>(dokument->size())) {
    *fehler = "the template inflates to " + std::to_string(dokument->size()) +
              " bytes, its record says " + std::to_string(info->laenge);
    return false;
  }
  return true;
}

}  // namespace cli
}  // namespace tavo
