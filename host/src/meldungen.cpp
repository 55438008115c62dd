/*
 * Builds the host's user-visible messages in English or German from one table of text pairs. The
 * numeric value of a message id is used directly as the row index, so the table must follow the
 * order of the enumeration without gaps. A process-wide language setting picks the column when a
 * caller names no language, and a caller can also name one to bypass it. Placeholders {1} to {9}
 * in the chosen text are replaced by the caller's strings, each language placing them where its
 * grammar needs them. Some rows are fragments that callers format first and then pass as a
 * parameter of another message.
 */
#include "tavo/meldungen.h"

#include <atomic>
#include <cstring>

namespace tavo {
namespace host {

namespace {

// The language is held as an int in an atomic, so one thread may change it while others format
// messages, without a lock. The value is process-wide, not per thread or per request, and stays
// English until setSprache is called. Because the initialiser is a constant, it is in place before
// dynamic initialisers of other globals run, so messages formatted that early already find a valid
// language.
std::atomic<int> gSprache{static_cast<int>(Sprache::kEnglisch)};

}  // namespace

// German umlauts are written as their UTF-8 bytes; a literal is closed after
// an escape so that no following letter joins it.
const MeldungsText kMeldungen[] = {
    {Meldung::kNichtWohlgeformt, "not well-formed XML (the parser says: {1})",
     "kein wohlgeformtes XML (der Parser meldet: {1})"},
    {Meldung::kKeinXmlBeiZeile, "the file cannot be read as XML near line {1}",
     "die Datei ist bei Zeile {1} nicht als XML lesbar"},
    {Meldung::kDateiLeer, "the file is empty", "die Datei ist leer"},
    {Meldung::kKeinXml, "the file is not XML (it does not begin with \"<\")",
     "die Datei ist kein XML (sie beginnt nicht mit \"<\")"},
    {Meldung::kKeineWurzel, "the file holds no root element",
     "die Datei enth\xC3\xA4"
     "lt kein Wurzelelement"},
    {Meldung::kEndeVorWurzelEnde, "the file ends before the root element is closed",
     "die Datei endet, bevor das Wurzelelement geschlossen ist"},
    {Meldung::kEndeInMarkup,
     "the file ends inside the markup that begins on line {1} (a tag, comment, CDATA section "
     "or processing instruction)",
     "die Datei endet innerhalb des Markups ab Zeile {1} (ein Tag, Kommentar, CDATA-Abschnitt "
     "oder eine Verarbeitungsanweisung)"},
    {Meldung::kInhaltNachWurzel,
     "there is content after the end of the root element on line {1} (only comments, "
     "processing instructions and blanks may follow it)",
     "nach dem Ende des Wurzelelements steht in Zeile {1} noch Inhalt (danach d\xC3\xBC"
     "rfen nur Kommentare, Verarbeitungsanweisungen und Leerraum folgen)"},
    {Meldung::kNacktesUnd, "a bare \"&\" on line {1}: write &amp; for the character &",
     "ein einzelnes \"&\" in Zeile {1}: f\xC3\xBC"
     "r das Zeichen & bitte &amp; schreiben"},
    {Meldung::kUnbekannteEntity,
     "the entity {1} on line {2} is not defined; entities are not read (write &amp; for the "
     "character &)",
     "die Entity {1} in Zeile {2} ist nicht definiert; Entities werden nicht gelesen (f\xC3\xBC"
     "r das Zeichen & bitte &amp; schreiben)"},
    {Meldung::kKleinerInAttribut, "a \"<\" in an attribute value on line {1}: write &lt;",
     "ein \"<\" in einem Attributwert in Zeile {1}: bitte &lt; schreiben"},
    {Meldung::kNameZuLang,
     "a name or value on line {1} is longer than the XML parser's limit of 10000000 bytes",
     "ein Name oder Wert in Zeile {1} ist l\xC3\xA4"
     "nger als die Grenze des XML-Parsers von 10000000 Bytes"},
    {Meldung::kNichtGeschlossen, "the element {1} opened on line {2} is not closed{3}",
     "das in Zeile {2} ge\xC3\xB6"
     "ffnete Element {1} ist nicht geschlossen{3}"},
    {Meldung::kVorNaechstemFall, " before the next case",
     " vor dem n\xC3\xA4"
     "chsten Fall"},
    {Meldung::kVorEndTag, " before the end tag {1} on line {2}",
     " vor dem End-Tag {1} in Zeile {2}"},
    {Meldung::kEndTagOhneElement,
     "the end tag {1} on line {2} closes no open element ({3} opened on line {4} is open)",
     "das End-Tag {1} in Zeile {2} schlie\xC3\x9F"
     "t kein offenes Element ({3} aus Zeile {4} ist offen)"},
    {Meldung::kEndeVorElementEnde,
     "the file ends before the element {1} opened on line {2} is closed",
     "die Datei endet, bevor das in Zeile {2} ge\xC3\xB6"
     "ffnete Element {1} geschlossen ist"},
    {Meldung::kDoctype, "a document type declaration is not allowed; the file is not read",
     "eine Dokumenttyp-Deklaration ist nicht erlaubt; die Datei wird nicht gelesen"},
    {Meldung::kBytesUnlesbar, "bytes near line {1} cannot be read in the encoding {2}",
     "Bytes bei Zeile {1} sind in der Kodierung {2} nicht lesbar"},
    {Meldung::kByteOhneZeichen, "the byte {1} on line {2} has no character in {3}",
     "das Byte {1} in Zeile {2} ist in {3} kein Zeichen"},
    {Meldung::kByteKeinUtf8, "the byte {1} on line {2} is not valid UTF-8",
     "das Byte {1} in Zeile {2} ist kein g\xC3\xBC"
     "ltiges UTF-8"},
    {Meldung::kWohlLatin1,
     "; the text looks like Latin-1: declare encoding=\"ISO-8859-15\" in the XML declaration",
     "; der Text sieht nach Latin-1 aus: bitte encoding=\"ISO-8859-15\" in der XML-Deklaration "
     "angeben"},
    {Meldung::kDeklarationVorWurzel,
     "a document type or markup declaration (\"<!\") before the root element is not allowed; "
     "the file is not read",
     "eine Dokumenttyp- oder Markup-Deklaration (\"<!\") vor dem Wurzelelement ist nicht "
     "erlaubt; die Datei wird nicht gelesen"},
    {Meldung::kKodierungUnbekannt,
     "the encoding {1} is not supported (UTF-8, ISO-8859-15 and ISO-8859-1 are)",
     "die Kodierung {1} wird nicht unterst\xC3\xBC"
     "tzt (nur UTF-8, ISO-8859-15 und ISO-8859-1)"},
    {Meldung::kNichtAsciiKodierung,
     "the file is not in an ASCII-compatible encoding (UTF-16 and UTF-32 are not supported)",
     "die Datei ist nicht in einer ASCII-kompatiblen Kodierung (UTF-16 und UTF-32 werden "
     "nicht unterst\xC3\xBC"
     "tzt)"},
    {Meldung::kUtf16Bom,
     "the file begins with a UTF-16 byte-order mark; only UTF-8, ISO-8859-15 and ISO-8859-1 "
     "files are read",
     "die Datei beginnt mit einer UTF-16-Bytereihenfolge-Marke; gelesen werden nur Dateien in "
     "UTF-8, ISO-8859-15 und ISO-8859-1"},
    {Meldung::kZweiBoms, "the file begins with two byte-order marks",
     "die Datei beginnt mit zwei Bytereihenfolge-Marken"},
    {Meldung::kDeklarationZuLang, "the XML declaration is too long",
     "die XML-Deklaration ist zu lang"},
    {Meldung::kKeineUebertragung,
     "the file holds no Anmeldungssteuern element: it is no transfer file",
     "die Datei enth\xC3\xA4"
     "lt kein Element Anmeldungssteuern: sie ist keine Datei des \xC3\x9C"
     "bertragungsformats"},
    {Meldung::kWederFallNochUebertragung,
     "the file is neither a case file (its root element would be Steuerfaelle or Steuerfall) "
     "nor a transfer file (it holds no Anmeldungssteuern element); its root element is {1}{2}",
     "die Datei ist weder eine Fall-Datei (ihr Wurzelelement w\xC3\xA4"
     "re Steuerfaelle oder Steuerfall) noch eine Datei des \xC3\x9C"
     "bertragungsformats (sie enth\xC3\xA4"
     "lt kein Element Anmeldungssteuern); ihr Wurzelelement ist {1}{2}"},
    {Meldung::kNichtLesbar, "cannot read the file: {1}", "die Datei ist nicht lesbar: {1}"},
    {Meldung::kNichtOeffenbar, "cannot open the file: {1}",
     "die Datei l\xC3\xA4"
     "sst sich nicht \xC3\xB6"
     "ffnen: {1}"},
    {Meldung::kTextAusserhalbFeld, "text outside a Feld element",
     "Text au\xC3\x9F"
     "erhalb eines Feld-Elements"},
    {Meldung::kTextAusserhalbFall, "text outside a Steuerfall element",
     "Text au\xC3\x9F"
     "erhalb eines Steuerfall-Elements"},
    {Meldung::kFalscheWurzel, "the root element is {1}; expected Steuerfaelle or Steuerfall{2}",
     "das Wurzelelement ist {1}; erwartet wird Steuerfaelle oder Steuerfall{2}"},
    {Meldung::kUnbekanntesElement, "unknown element {1} in {2}{3}",
     "unbekanntes Element {1} in {2}{3}"},
    {Meldung::kElementInFeld, "element {1} inside a Feld; a value is text only",
     "Element {1} innerhalb eines Feld-Elements; ein Wert ist nur Text"},
    {Meldung::kVorschlag, " (did you mean {1}?)", " (gemeint ist wohl {1})"},
    {Meldung::kUnbekanntesAttribut, "unknown attribute {1}{2}", "unbekanntes Attribut {1}{2}"},
    {Meldung::kAnElement, "{1} on {2}", "{1} an {2}"},
    {Meldung::kAttributUmrandet, "the attribute {1} has blanks around its value {2}",
     "der Wert {2} des Attributs {1} hat Leerzeichen am Anfang oder Ende"},
    {Meldung::kAttributFehlt, "the attribute {1} is missing", "das Attribut {1} fehlt"},
    {Meldung::kUnterfallartFalsch, "unterfallart {1} is not a data kind number such as 58",
     "unterfallart {1} ist keine Nummer einer Datenart wie 58"},
    {Meldung::kZeitraumFalsch,
     "zeitraum {1} is not six digits (a four-digit year and a two-digit period code)",
     "zeitraum {1} hat nicht sechs Ziffern (ein vierstelliges Jahr und ein zweistelliger "
     "Zeitraum-Code)"},
    {Meldung::kKeinZeitraumCode,
     "{1} {2}: {3} is no period code: months are 01 to 12, quarters 41 to 44",
     "{1} {2}: {3} ist kein Zeitraum-Code: Monate sind 01 bis 12, Quartale 41 bis 44"},
    {Meldung::kFinanzamtFalsch, "finanzamt {1} is not one to thirteen digits",
     "finanzamt {1} besteht nicht aus einer bis dreizehn Ziffern"},
    {Meldung::kSvzFalsch, "svz {1} is neither true nor false", "svz {1} ist weder true noch false"},
    {Meldung::kFeldOhneName, "a Feld without the attribute name",
     "ein Feld ohne das Attribut name"},
    {Meldung::kFeldNameLeer, "a Feld with an empty name", "ein Feld mit leerem Namen"},
    {Meldung::kFeldNameUmrandet, "the Feld name {1} has blanks around it",
     "der Feldname {1} hat Leerzeichen am Anfang oder Ende"},
    {Meldung::kFeldIndexFalsch,
     "the Feld {1} has index {2}, which is not -1 or a number of up to nine digits",
     "das Feld {1} hat index {2}; das ist weder -1 noch eine Zahl mit bis zu neun Ziffern"},
    {Meldung::kFeldNummerFalsch,
     "the Feld {1} has {2} {3}, which is not a number of up to nine digits",
     "das Feld {1} hat {2} {3}; das ist keine Zahl mit bis zu neun Ziffern"},
    {Meldung::kFallZuGross, "the case holds more than {1} bytes of field names and values",
     "der Fall enth\xC3\xA4"
     "lt mehr als {1} Bytes an Feldnamen und Werten"},
    {Meldung::kZuVieleFelder, "the case has more than {1} fields",
     "der Fall hat mehr als {1} Felder"},
    {Meldung::kFeldDoppelt, "the field {1} (index {2}, nr1 {3}, nr2 {4}) appears twice",
     "das Feld {1} (index {2}, nr1 {3}, nr2 {4}) kommt doppelt vor"},
    {Meldung::kFallNichtGebaut, "the case could not be built",
     "der Fall konnte nicht aufgebaut werden"},
    {Meldung::kZeilenAngabe, "line {1}: ", "Zeile {1}: "},
    {Meldung::kAnfrageFehlerhaft, "the request is malformed", "die Anfrage ist fehlerhaft"},
    {Meldung::kNichtGefunden, "not found", "nicht gefunden"},
    {Meldung::kMethodeNichtErlaubt, "method not allowed", "Methode nicht erlaubt"},
    {Meldung::kKoerperZuGross, "the body is larger than {1} bytes",
     "der Inhalt der Anfrage ist gr\xC3\xB6\xC3\x9F"
     "er als {1} Bytes"},
    {Meldung::kAnfragezeileZuLang, "the request line is too long", "die Anfragezeile ist zu lang"},
    {Meldung::kKopfZuGross, "the request head is too large",
     "der Kopf der Anfrage ist zu gro\xC3\x9F"},
    {Meldung::kAnfrageFehlgeschlagen, "the request failed", "die Anfrage ist fehlgeschlagen"},
    {Meldung::kFehlerImServer, "the request failed inside the server",
     "die Anfrage ist im Server fehlgeschlagen"},
    {Meldung::kZahlAusserhalb, "'{1}' holds a number out of range",
     "'{1}' enth\xC3\xA4"
     "lt eine Zahl au\xC3\x9F"
     "erhalb des Wertebereichs"},
    {Meldung::kZahlImInhaltAusserhalb, "a number in the body is out of range",
     "eine Zahl im Inhalt liegt au\xC3\x9F"
     "erhalb des Wertebereichs"},
    {Meldung::kFremderHost,
     "this server answers only requests addressed to 127.0.0.1, [::1] or localhost with its "
     "port",
     "dieser Server beantwortet nur Anfragen an 127.0.0.1, [::1] oder localhost mit seinem "
     "Port"},
    {Meldung::kFremdeSeite, "requests from other sites are refused",
     "Anfragen von anderen Seiten werden abgelehnt"},
    {Meldung::kOhneOrigin, "a request that changes state needs the Origin of this server",
     "eine \xC3\x84nderung braucht den Origin dieses Servers"},
    {Meldung::kOhneToken, "the request lacks this run's token; reload the page",
     "der Anfrage fehlt das Token dieser Sitzung; bitte die Seite neu laden"},
    {Meldung::kArtUndZeitraumFehlen, "give unterfallart (two digits) and zeitraum (YYYYZZ)",
     "bitte unterfallart (zwei Ziffern) und zeitraum (JJJJZZ) angeben"},
    {Meldung::kArtNichtUnterstuetzt, "Unterfallart {1} with the period {2} is not supported",
     "Unterfallart {1} mit dem Zeitraum {2} wird nicht unterst\xC3\xBC"
     "tzt"},
    {Meldung::kFallUnlesbar, "the case cannot be read", "der Fall ist nicht lesbar"},
    {Meldung::kJsonZuTief, "the JSON nests deeper than {1} levels",
     "das JSON ist tiefer als {1} Ebenen verschachtelt"},
    {Meldung::kKeinJson, "the body is not valid JSON: {1}",
     "der Inhalt der Anfrage ist kein g\xC3\xBC"
     "ltiges JSON: {1}"},
    {Meldung::kKeinJsonObjekt, "the body must be a JSON object with the case",
     "der Inhalt der Anfrage muss ein JSON-Objekt mit dem Fall sein"},
    {Meldung::kFallOhne, "the case has no '{1}'", "dem Fall fehlt '{1}'"},
    {Meldung::kKeinText, "'{1}' must be a string", "'{1}' muss ein Text sein"},
    {Meldung::kKeineGanzzahl, "'{1}' must be a whole number", "'{1}' muss eine ganze Zahl sein"},
    {Meldung::kSvzNichtBool, "'svz' must be true or false", "'svz' muss true oder false sein"},
    {Meldung::kFelderKeineListe, "'fields' must be a list of fields",
     "'fields' muss eine Liste von Feldern sein"},
    {Meldung::kFeldKeinObjekt, "field {1} is not an object", "Feld {1} ist kein Objekt"},
    {Meldung::kImFeld, "field {1}: {2}", "Feld {1}: {2}"},
    {Meldung::kNichtUnterstuetztFuer,
     "Unterfallart {1} and year {2} are not supported for {3}; supported are {4}",
     "Unterfallart {1} und Jahr {2} werden f\xC3\xBCr {3} nicht unterst\xC3\xBC"
     "tzt; unterst\xC3\xBC"
     "tzt werden {4}"},
    {Meldung::kFuerPruefung, "validation",
     "die Pr\xC3\xBC"
     "fung"},
    {Meldung::kFuerFeldInfo, "field information", "die Feldinformationen"},
    {Meldung::kFuerDruckvorlagen, "print templates", "die Druckvorlagen"},
    {Meldung::kNichtsAbgedeckt, "none", "keine"},
    {Meldung::kUndLetztes, "{1} and {2}", "{1} und {2}"},
    {Meldung::kKeinJahr, "no year", "kein Jahr"},
    {Meldung::kEinJahr, "year {1}", "Jahr {1}"},
    {Meldung::kJahreVonBis, "years {1} to {2}", "Jahre {1} bis {2}"},
    {Meldung::kJahreListe, "years {1}", "Jahre {1}"},
    {Meldung::kRegelnDesPlugins, "{1} (the plug-in's rules)", "{1} (Regeln des Plug-ins)"},
    {Meldung::kRegelnDesHosts, "{1} (the host's own rules)", "{1} (eigene Regeln des Hosts)"},
    {Meldung::kSteuerfallAusserhalb,
     "a Steuerfall outside any Anmeldungssteuern element is not read",
     "ein Steuerfall au\xC3\x9F"
     "erhalb eines Anmeldungssteuern-Elements wird nicht gelesen"},
    {Meldung::kElementInWert, "element {1} inside {2}; a value is text only",
     "Element {1} innerhalb von {2}; ein Wert ist nur Text"},
    {Meldung::kZweiteAnmeldung, "a second return {1} in one Steuerfall ({2} is the first)",
     "eine zweite Anmeldung {1} in einem Steuerfall ({2} ist die erste)"},
    {Meldung::kArtNichtUStVA,
     "art {1} on Anmeldungssteuern: only VAT advance returns (art UStVA) are read",
     "art {1} an Anmeldungssteuern: gelesen werden nur Umsatzsteuer-Voranmeldungen (art UStVA)"},
    {Meldung::kAnmeldungZuGross, "the return holds more than {1} bytes of values",
     "die Anmeldung enth\xC3\xA4"
     "lt mehr als {1} Bytes an Werten"},
    {Meldung::kTextAusserhalbWerte, "text outside the value elements of {1}",
     "Text au\xC3\x9F"
     "erhalb der Wert-Elemente von {1}"},
    {Meldung::kAnmeldungZuVieleFelder, "the return has more than {1} fields",
     "die Anmeldung hat mehr als {1} Felder"},
    {Meldung::kKommtDoppeltVor, "{1} appears twice", "{1} kommt doppelt vor"},
    {Meldung::kKeinSteuerfall, "the Anmeldungssteuern element holds no Steuerfall (no return)",
     "das Anmeldungssteuern-Element enth\xC3\xA4"
     "lt keinen Steuerfall (keine Anmeldung)"},
    {Meldung::kKeineAnmeldung,
     "the Steuerfall holds no return (Umsatzsteuervoranmeldung, Dauerfristverlaengerung or "
     "Umsatzsteuersondervorauszahlung)",
     "der Steuerfall enth\xC3\xA4"
     "lt keine Anmeldung (Umsatzsteuervoranmeldung, Dauerfristverlaengerung oder "
     "Umsatzsteuersondervorauszahlung)"},
    {Meldung::kAnmeldungOhne, "the {1} has no {2}", "der {1} fehlt {2}"},
    {Meldung::kJahrFalsch, "Jahr {1} is not a four-digit year",
     "Jahr {1} ist keine vierstellige Jahreszahl"},
    {Meldung::kZeitraumCodeFalsch,
     "Zeitraum {1} is not a two-digit period code (months 01 to 12, quarters 41 to 44)",
     "Zeitraum {1} ist kein zweistelliger Zeitraum-Code (Monate 01 bis 12, Quartale 41 bis 44)"},
    {Meldung::kJahrUndZeitraum, "Jahr and Zeitraum give", "Jahr und Zeitraum ergeben"},
    {Meldung::kAnmeldungJahresZeitraum, "the {1} has no Zeitraum: it is for the whole year",
     "die {1} hat keinen Zeitraum: sie gilt f\xC3\xBCr das ganze Jahr"},
    {Meldung::kSteuernummerFalsch,
     "Steuernummer {1} is not of the 13-digit form (four digits of the tax office, 0, eight "
     "digits)",
     "Steuernummer {1} hat nicht die 13-stellige Form (vier Ziffern des Finanzamts, 0, acht "
     "Ziffern)"},
    {Meldung::kKeinDatum, "{1} {2} is not a date of the form YYYYMMDD",
     "{1} {2} ist kein Datum der Form JJJJMMTT"},
    {Meldung::kEineAdresse, "an address", "einer Adresse"},
    {Meldung::kDieAnmeldung, "the return", "der Anmeldung"},
    {Meldung::kHuelleZuTief,
     "the elements around the returns are nested deeper than {1} or their start tags hold more "
     "than {2} bytes",
     "die Elemente um die Anmeldungen sind tiefer als {1} Ebenen verschachtelt oder ihre "
     "Start-Tags enthalten mehr als {2} Bytes"},
    {Meldung::kVerschluesselt,
     "the data part is encrypted or compressed: tavo reads the plain Anmeldungssteuern data only",
     "der Datenteil ist verschl\xC3\xBCsselt oder komprimiert: tavo liest nur die "
     "unverschl\xC3\xBCsselten Anmeldungssteuern-Daten"},
    {Meldung::kAttributwertZuLang, "an attribute value on line {1} is longer than {2} bytes",
     "ein Attributwert in Zeile {1} ist l\xC3\xA4nger als {2} Bytes"},
    {Meldung::kFallZuTief,
     "the elements on line {1} are nested more than {2} levels deep in the case",
     "die Elemente in Zeile {1} sind im Fall tiefer als {2} Ebenen verschachtelt"},
    {Meldung::kZuVielAusserhalb, "more than {1} bytes outside any Steuerfall element",
     "mehr als {1} Bytes au\xC3\x9F"
     "erhalb jedes Steuerfall-Elements"},
    {Meldung::kNulByte,
     "the byte 0x00 on line {1} is not XML text; the file is not read from there",
     "das Byte 0x00 in Zeile {1} ist kein XML-Text; die Datei wird ab dort nicht gelesen"},
    {Meldung::kPiZuLang,
     "the processing instruction that begins on line {1} is longer than {2} bytes",
     "die Verarbeitungsanweisung ab Zeile {1} ist l\xC3\xA4nger als {2} Bytes"},
    {Meldung::kKommentarZuLang, "the comment that begins on line {1} is longer than {2} bytes",
     "der Kommentar ab Zeile {1} ist l\xC3\xA4nger als {2} Bytes"},
    {Meldung::kKommentarStriche,
     "the comment that begins on line {1} holds \"--\", which only its end \"-->\" may",
     "der Kommentar ab Zeile {1} enth\xC3\xA4lt \"--\", was nur sein Ende \"-->\" darf"},
    {Meldung::kFallRohZuGross, "the case on line {1} is larger than {2} bytes",
     "der Fall in Zeile {1} ist gr\xC3\xB6\xC3\x9F"
     "er als {2} Bytes"},
    {Meldung::kZuVieleAttribute, "the start tag {1} on line {2} has more than {3} attributes",
     "das Start-Tag {1} in Zeile {2} hat mehr als {3} Attribute"},
};
// The count comes from the table itself, so it grows with each added row and serves as the bound
// check in formatMeldung. It can't tell whether the rows are in the right order: a row inserted at
// the wrong position shifts the text of the ids after it, and nothing here notices at run time.
// The unit test compares each row's id with its index for that reason. An id added at the end of
// the enumeration without a row lies beyond this count and formats as an empty string.
const std::size_t kMeldungsAnzahl = sizeof(kMeldungen) / sizeof(kMeldungen[0]);

// Takes effect for messages formatted after the store; strings already returned keep their
// language, since they are finished text. A message composed of fragments by several calls to
// formatMeldung can therefore mix both languages if the setting changes between those calls.
void setSprache(Sprache sprache) { gSprache.store(static_cast<int>(sprache)); }

// The cast back is exact because the stored ints come from Sprache values, either the initial one
// or the argument of setSprache. The answer is a snapshot: another thread may change the setting
// right after the load, so code that needs one language across several messages should read it
// once and pass it on.
Sprache getSprache() { return static_cast<Sprache>(gSprache.load()); }

// Maps a POSIX-style locale name to a message language by its language part alone; territory,
// character set and modifier don't matter. It only computes the answer and leaves the process
// setting untouched, so the caller has to hand the result to setSprache. What isn't recognised as
// German falls back to English, including "C", the empty string and names in capitals such as
// "DE", since the comparison is case-sensitive.
Sprache getSpracheVonLocale(const char* locale) {
  // A null pointer is accepted, which lets a caller pass the result of getenv for an unset
  // variable straight in. The test has to come before the indexing below.
  if (locale == nullptr) return Sprache::kEnglisch;
  // The && chain reads one character at a time and stops at the first mismatch, so it doesn't read
  // past the terminator of a short name: for "d" the second comparison meets '\0' and locale[2] is
  // left alone. The third character must end the name or be one of the separators "_", "." or "@".
  // So "de", "de_CH" and "de@euro" are German, while "deu" is not, because 'u' is neither the end
  // nor a separator.
  const bool deutsch =
      locale[0] == 'd' && locale[1] == 'e' && (locale[2] == '\0' || std::strchr("_.@", locale[2]));
  return deutsch ? Sprache::kDeutsch : Sprache::kEnglisch;
}

// Looks up the row, picks the column and copies the text while replacing placeholders in a single
// pass. The number in braces is the position in `parameter`, counted from 1, not the order of
// appearance. For kNichtGeschlossen with {"\"Feld\"", "4", ""} the German text meets {2} first and
// takes "4", then {1} takes "\"Feld\"", and {3} takes the empty string and disappears. It reads
// only its arguments and the constant table, so threads may call it at the same time.
std::string formatMeldung(Sprache sprache, Meldung id,
                          std::initializer_list<std::string> parameter) {
  const std::size_t i = static_cast<std::size_t>(id);
  // An id beyond the table gives an empty string instead of an out-of-bounds read. An id converted
  // from a negative number is caught too, because the conversion to the unsigned size_t turns it
  // into a very large index.
  if (i >= kMeldungsAnzahl) return std::string();
  // Only kDeutsch selects the German column; each other value, even one cast from a stray int,
  // gets English. The pointer refers to the table's literal, so nothing needs to be freed.
  const char* muster =
      sprache == Sprache::kDeutsch ? kMeldungen[i].deutsch : kMeldungen[i].englisch;
  std::string text;
  // The loop walks the pattern and not the growing result, so text that came from a parameter
  // isn't scanned again. A file's element name containing "{2}" therefore shows up literally and
  // can't pull in another parameter. Working byte by byte is fine for the UTF-8 umlauts: the bytes
  // of a multi-byte character are all 0x80 or above and can't be mistaken for a brace or a digit.
  for (const char* p = muster; *p != '\0'; ++p) {
    // Yields the zero-based parameter index if a placeholder starts at p, so "{1}" gives 0 and
    // "{9}" gives 8. Otherwise it yields a number past the end of the list, which makes the test
    // below fail. The comparisons run left to right and each needs a non-zero character before the
    // next one is read, so a brace at the end of the pattern doesn't lead past the terminator.
    // Exactly one digit is accepted: "{0}" and "{10}" are copied as ordinary text.
    const std::size_t n = p[0] == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}'
                              ? static_cast<std::size_t>(p[1] - '1')
                              : parameter.size() + 9;
    // This one test covers both ordinary characters and placeholders without a matching parameter.
    // With one parameter given, "{2}" has index 1, which is not below the size 1, so it is left
    // visible in the message. Surplus parameters are ignored without notice.
    if (n < parameter.size()) {
      // std::initializer_list has no index operator, hence the access through begin(); the test
      // above keeps n inside the list. An empty parameter appends nothing, which is how optional
      // endings are left out. Fragments such as kVorschlag bring their own leading blank, so
      // omitting them leaves no double or trailing blank.
      text += parameter.begin()[n];
      // Skips the digit and the closing brace on top of the loop's own ++p, three characters in
      // all. Without it the rest of the placeholder, such as "1}", would be copied after the
      // parameter.
      p += 2;
    } else {
      // For a placeholder that stays unfilled only the "{" is copied here; the digit and the "}"
      // follow in the next two rounds as ordinary characters, so it appears unchanged.
      text += *p;
    }
  }
  return text;
}

// Reads the process language once and uses it for the whole message, so a single call can't mix
// languages even if setSprache runs meanwhile. Code that must answer in a fixed language, whatever
// the setting, calls the three-argument overload instead.
std::string formatMeldung(Meldung id, std::initializer_list<std::string> parameter) {
  return formatMeldung(getSprache(), id, parameter);
}

}  // namespace host
}  // namespace tavo
