#ifndef PLAUSA_FRAME_FABRIK_NAMEN_H_
#define PLAUSA_FRAME_FABRIK_NAMEN_H_

// The names of the service factories: each one is the name of an export (the
// macro stands where the function is defined) and the text the registration
// hands the host (the constant). exports.txt lists the same names for the
// linker; the export test fails when the two differ.

#define PLAUSA_FABRIK_PRUEFUNG tavo_plugin_get_check_service
#define PLAUSA_FABRIK_VERARBEITUNGSINFORMATION tavo_plugin_get_verarbeitungsinformationsservice
#define PLAUSA_FABRIK_FELDINFO PLUGIN_NAMESPACE_get_feldinfo_service_instance
// The print-template factories: the prefix, then data kind and year
// ("..._57_2008").
#define PLAUSA_FABRIK_DRUCKVORLAGEN_PRAEFIX tavo_plugin_get_druckvorlagen_service_

#define PLAUSA_FABRIK_TEXT(name) PLAUSA_FABRIK_TEXT_(name)
#define PLAUSA_FABRIK_TEXT_(name) #name
// The name of the print-template factory of a data kind and year.
#define PLAUSA_FABRIK_DRUCKVORLAGEN(datenart, jahr) \
  PLAUSA_FABRIK_VERBINDE_(PLAUSA_FABRIK_DRUCKVORLAGEN_PRAEFIX, datenart, jahr)
#define PLAUSA_FABRIK_VERBINDE_(praefix, datenart, jahr) \
  PLAUSA_FABRIK_VERBINDE2_(praefix, datenart, jahr)
#define PLAUSA_FABRIK_VERBINDE2_(praefix, datenart, jahr) praefix##datenart##_##jahr

namespace plausa {
namespace fabrik {

inline constexpr char kPruefung[] = PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_PRUEFUNG);
inline constexpr char kVerarbeitungsinformation[] =
    PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_VERARBEITUNGSINFORMATION);
inline constexpr char kFeldInfo[] = PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_FELDINFO);
inline constexpr char kDruckvorlagenPraefix[] =
    PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_DRUCKVORLAGEN_PRAEFIX);

}  // namespace fabrik
}  // namespace plausa

#endif  // PLAUSA_FRAME_FABRIK_NAMEN_H_
