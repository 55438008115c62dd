#ifndef TAVO_MELDUNGEN_H_
#define TAVO_MELDUNGEN_H_

#include <cstddef>
#include <initializer_list>
#include <string>

#include "tavo/export.h"

namespace tavo {
namespace host {

// The host's own messages to people (the case reader's input errors, the
// form server's answers) in English and German, from one catalogue. A text
// names its parameters {1} to {9}; both texts of a message use the same ones.
// The texts are UTF-8. The plug-in's texts are not here: they keep their own.

enum class Sprache { kEnglisch, kDeutsch };

// The language of every message formatted from now on, for the whole
// process; English until set. Set it once before threads start (the CLI) or
// for a process that speaks one language (the form server).
TAVO_HOST_API void setSprache(Sprache sprache);
TAVO_HOST_API Sprache getSprache();

// The language a locale name asks for ("de_DE.UTF-8", "de": German; anything
// else, also empty or "C", English).
TAVO_HOST_API Sprache getSpracheVonLocale(const char* locale);

enum class Meldung {
  // The case reader: the file as XML.
  kNichtWohlgeformt,  // {1}: the parser's own text
  kKeinXmlBeiZeile,   // {1}: line
  kDateiLeer,
  kKeinXml,
  kKeineWurzel,
  kEndeVorWurzelEnde,
  kEndeInMarkup,       // {1}: line where the markup begins
  kInhaltNachWurzel,   // {1}: line
  kNacktesUnd,         // {1}: line
  kUnbekannteEntity,   // {1}: the entity quoted, {2}: line
  kKleinerInAttribut,  // {1}: line
  kNameZuLang,         // {1}: line
  kNichtGeschlossen,   // {1}: element quoted, {2}: its line, {3}: what follows
  kVorNaechstemFall,
  kVorEndTag,           // {1}: end tag quoted, {2}: line
  kEndTagOhneElement,   // {1}: end tag quoted, {2}: line, {3}: open element quoted, {4}: its line
  kEndeVorElementEnde,  // {1}: element quoted, {2}: its line
  kDoctype,
  kBytesUnlesbar,    // {1}: line, {2}: encoding quoted
  kByteOhneZeichen,  // {1}: byte, {2}: line, {3}: encoding quoted
  kByteKeinUtf8,     // {1}: byte, {2}: line
  kWohlLatin1,
  kDeklarationVorWurzel,
  kKodierungUnbekannt,  // {1}: encoding quoted
  kNichtAsciiKodierung,
  kUtf16Bom,
  kZweiBoms,
  kDeklarationZuLang,
  kKeineUebertragung,
  kWederFallNochUebertragung,  // {1}: root element quoted, {2}: suggestion
  kNichtLesbar,                // {1}: the system's reason
  kNichtOeffenbar,             // {1}: the system's reason
  // The case reader: elements and attributes.
  kTextAusserhalbFeld,
  kTextAusserhalbFall,
  kFalscheWurzel,        // {1}: name quoted, {2}: suggestion
  kUnbekanntesElement,   // {1}: name quoted, {2}: parent, {3}: suggestion
  kElementInFeld,        // {1}: name quoted
  kVorschlag,            // {1}: the name meant, quoted
  kUnbekanntesAttribut,  // {1}: name quoted, {2}: suggestion
  kAnElement,            // {1}: message, {2}: element
  kAttributUmrandet,     // {1}: attribute, {2}: value quoted
  kAttributFehlt,        // {1}: attribute
  kUnterfallartFalsch,   // {1}: value quoted
  kZeitraumFalsch,       // {1}: value quoted
  kKeinZeitraumCode,     // {1}: what gives the period, {2}: the period, {3}: its code
  kFinanzamtFalsch,      // {1}: value quoted
  kSvzFalsch,            // {1}: value quoted
  kFeldOhneName,
  kFeldNameLeer,
  kFeldNameUmrandet,  // {1}: name quoted
  kFeldIndexFalsch,   // {1}: name quoted, {2}: value quoted
  kFeldNummerFalsch,  // {1}: name quoted, {2}: attribute, {3}: value quoted
  kFallZuGross,       // {1}: bytes
  kZuVieleFelder,     // {1}: fields
  kFeldDoppelt,       // {1}: name quoted, {2}: index, {3}: nr1, {4}: nr2
  kFallNichtGebaut,
  kZeilenAngabe,  // {1}: line; the prefix of a message
  // The form server.
  kAnfrageFehlerhaft,
  kNichtGefunden,
  kMethodeNichtErlaubt,
  kKoerperZuGross,  // {1}: bytes
  kAnfragezeileZuLang,
  kKopfZuGross,
  kAnfrageFehlgeschlagen,
  kFehlerImServer,
  kZahlAusserhalb,  // {1}: the member
  kZahlImInhaltAusserhalb,
  kFremderHost,
  kFremdeSeite,
  kOhneOrigin,
  kOhneToken,
  kArtUndZeitraumFehlen,
  kArtNichtUnterstuetzt,  // {1}: kind, {2}: period
  kFallUnlesbar,
  kJsonZuTief,  // {1}: levels
  kKeinJson,    // {1}: the parser's reason
  kKeinJsonObjekt,
  kFallOhne,       // {1}: member
  kKeinText,       // {1}: member
  kKeineGanzzahl,  // {1}: member
  kSvzNichtBool,
  kFelderKeineListe,
  kFeldKeinObjekt,  // {1}: number
  kImFeld,          // {1}: number, {2}: message
  // A kind and year a service does not cover, and what it covers.
  kNichtUnterstuetztFuer,  // {1}: kind, {2}: year, {3}: service, {4}: what is covered
  kFuerPruefung,
  kFuerFeldInfo,
  kFuerDruckvorlagen,
  kNichtsAbgedeckt,
  kUndLetztes,  // {1}: the list so far, {2}: its last item
  kKeinJahr,
  kEinJahr,           // {1}: year
  kJahreVonBis,       // {1}: first year, {2}: last year
  kJahreListe,        // {1}: the years
  kRegelnDesPlugins,  // {1}: what they cover
  kRegelnDesHosts,    // {1}: what they cover
  // The transfer format.
  kSteuerfallAusserhalb,
  kElementInWert,           // {1}: element, {2}: the value's element
  kZweiteAnmeldung,         // {1}: element, {2}: the first return
  kArtNichtUStVA,           // {1}: art
  kAnmeldungZuGross,        // {1}: bytes
  kTextAusserhalbWerte,     // {1}: element
  kAnmeldungZuVieleFelder,  // {1}: fields
  kKommtDoppeltVor,         // {1}: element
  kKeinSteuerfall,
  kKeineAnmeldung,
  kAnmeldungOhne,       // {1}: the return, {2}: element
  kJahrFalsch,          // {1}: value
  kZeitraumCodeFalsch,  // {1}: value
  kJahrUndZeitraum,
  kAnmeldungJahresZeitraum,  // {1}: the return
  kSteuernummerFalsch,       // {1}: value
  kKeinDatum,                // {1}: element, {2}: value
  kEineAdresse,
  kDieAnmeldung,
  // The pre-scan's limits.
  kHuelleZuTief,
  kVerschluesselt,
  kAttributwertZuLang,
  kFallZuTief,
  kZuVielAusserhalb,
  kNulByte,
  kPiZuLang,
  kKommentarZuLang,
  kKommentarStriche,
  kFallRohZuGross,
  kZuVieleAttribute,
};

// One message of the catalogue; `kMeldungen` holds them in the order of the
// enumeration, one each.
struct MeldungsText {
  Meldung id;
  const char* englisch;
  const char* deutsch;
};
TAVO_HOST_API extern const MeldungsText kMeldungen[];
TAVO_HOST_API extern const std::size_t kMeldungsAnzahl;

// The text of `id` in `sprache` (or the process's language) with {N}
// replaced by the N-th of `parameter`; a parameter's own braces stay as
// they are.
TAVO_HOST_API std::string formatMeldung(Sprache sprache, Meldung id,
                                        std::initializer_list<std::string> parameter = {});
TAVO_HOST_API std::string formatMeldung(Meldung id,
                                        std::initializer_list<std::string> parameter = {});

}  // namespace host
}  // namespace tavo

#endif  // TAVO_MELDUNGEN_H_
