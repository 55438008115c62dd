#ifndef TAVO_DRUCK_SRC_VORBEREITUNG_H_
#define TAVO_DRUCK_SRC_VORBEREITUNG_H_

// The prepared form: pages of drawing steps with resolved styles, positions
// in millimetres from the top left corner of the page.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tavo/druck/druck.h"

namespace tavo {
namespace druck {

struct Farbe {
  double r = 0, g = 0, b = 0;
};

enum class Schrift { kSans, kMono };
enum class Schnitt { kNormal, kFett, kKursiv };
enum class Ausrichtung { kLinks, kMitte, kRechts, kBlock };
enum class Muster { kDurchgehend, kGestrichelt, kPunktiert };

struct Stil {
  enum class Art { kText, kLinie, kBetrag, kDatum } art = Art::kText;
  // Text and amounts.
  Schrift schrift = Schrift::kSans;
  Schnitt schnitt = Schnitt::kNormal;
  double groesse = 8;  // points
  Ausrichtung ausrichtung = Ausrichtung::kLinks;
  Farbe farbe;
  double zeilenabstand = 1.2;
  bool mitHintergrund = false;
  Farbe hintergrund;
  // Lines.
  double strichstaerke = 0.2;  // millimetres
  Muster muster = Muster::kDurchgehend;
  bool mitFuellung = false;
  Farbe fuellung;
  // Amounts.
  int nachkommastellen = 0;
  double centbreite = 0;  // millimetres; 0: the cents follow the separator
  std::string dezimaltrenner = ",";
  std::string tausendertrenner = ".";
  bool minusVoran = true;
  // Dates: the digits of `eingabe` (TT, MM, JJJJ) placed as `ausgabe` shows.
  std::string eingabe, ausgabe;
};

struct Berechnung {
  enum class Art { kKeine, kProzent, kSumme } art = Art::kKeine;
  int basis = -1;                              // amount index (kProzent)
  long satzHundertstel = 0;                    // the rate in hundredths of a per cent
  std::vector<std::pair<int, int>> summanden;  // (+1 or -1, amount index)
};

struct Schritt {
  enum class Art {
    kText,
    kAbsatz,
    kLinie,
    kRahmen,
    kKaestchen,
    kKennzahl,
    kFeld,
    kBetrag,
    kMarkierung
  } art = Art::kText;
  std::string element;  // its element and line, for messages
  long zeile = 0;
  std::string name;                            // the template's name of it, where it gives one
  double x = 0, y = 0, breite = 0, hoehe = 0;  // x2/y2 of a line in breite/hoehe
  int stil = -1;
  std::string text;                  // fixed text; a Kennzahl's number
  bool nurWennUebermittelt = false;  // a text that claims the return was sent
  double teilung = 0;                // rahmen: divider this far from the right edge
  // Fields.
  std::string kennzahl;  // the value of this Kennzahl (its number, see kennzahlNummer) ...
  std::string quelle;    // ... or of this source
  std::vector<std::pair<std::string, std::string>> teile;  // ... or joined: (source, prefix)
  long maxLaenge = 0;
  int ersatz = -1;  // step drawn in its place when it is empty
  bool nurAlsErsatz = false;
  bool leerzeileEntfernen = false;
  int datumStil = -1;
  int gruppe = -1;  // fields that close up when one is empty share a group
  // Amounts.
  int betrag = -1;  // amount index of this step
  int bezug = -1;   // shows another amount
  Berechnung berechnung;
  bool ohneVorzeichen = false;
  // Marks: (value, box index) and the boxes.
  std::vector<std::pair<std::string, int>> auswahl;
};

struct Kasten {
  std::string name;
  int seite = 0;
  double x = 0, y = 0, breite = 0, hoehe = 0;
};

struct Seite {
  std::string name;
  double breite = 210, hoehe = 297;
  std::vector<Schritt> schritte;
};

// A Kennzahl's number as the print engine keys it: without leading zeros
// ("09" and "9" are Kennzahl 9); a text that is not all digits as it is.
std::string kennzahlNummer(const std::string& name);

// Made only by bereiteVor, always owned by a shared_ptr: a document keeps
// the forms it draws alive, as it keys their form objects by address.
class Formular : public std::enable_shared_from_this<Formular> {
 public:
  std::string name;  // file name of the template
  std::string titel, thema, stichwoerter;
  std::vector<Stil> stile;
  std::vector<Seite> seiten;
  std::vector<Kasten> kaestchen;
  int anzahlBetraege = 0;
  std::vector<std::pair<int, int>> betragOrte;  // (page, step) of each amount, in order
  int anzahlGruppen = 0;
  std::string markierungsZeichen = "X";
  bool leereAusblenden = true;
  bool nullDrucken = true;
  int kennzahlStil = -1;  // for the findings page: text styles in use
  int textStil = -1;
};

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_SRC_VORBEREITUNG_H_
