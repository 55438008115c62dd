#ifndef PLAUSA_DOMAIN_MELDUNGS_KATALOG_H_
#define PLAUSA_DOMAIN_MELDUNGS_KATALOG_H_

#include <cstddef>
#include <string>
#include <vector>

namespace plausa {

// The message texts that the Kennzahl checks and the tax-case validator report,
// under numeric codes in two independent parts: the record part (Satz) and the
// Kennzahl part. Looking up a code that a part does not hold enters it there
// with the empty text, so a catalogue must not be shared between threads; each
// plan and each validator run builds its own. A copyable value.
//
// The compiled-in texts are shared by all catalogues and never change; a
// catalogue itself holds only the codes entered by look-ups, so building and
// copying one costs next to nothing.
class MeldungsKatalog {
 public:
  // Fills both parts completely.
  MeldungsKatalog();

  // The text under `code` in the record part; the empty text for a code the
  // part does not hold, which is then entered with the empty text.
  std::string getSatzMeldung(int code);
  // The same text with the placeholders "%0%" to "%3%" filled by `p0` to `p3`
  // in this order, the first occurrence of each only; parameters left out
  // count as empty texts.
  std::string getSatzMeldung(int code, const std::string& p0);
  std::string getSatzMeldung(int code, const std::string& p0, const std::string& p1);
  std::string getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                             const std::string& p2);
  std::string getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                             const std::string& p2, const std::string& p3);

  // As getSatzMeldung(code), without the copy: the text stays valid until the
  // library is unloaded.
  const std::string& getSatzMeldungRef(int code);

  // As getSatzMeldung, for the Kennzahl part.
  std::string getKennzahlMeldung(int code);
  std::string getKennzahlMeldung(int code, const std::string& p0);
  std::string getKennzahlMeldung(int code, const std::string& p0, const std::string& p1);
  std::string getKennzahlMeldung(int code, const std::string& p0, const std::string& p1,
                                 const std::string& p2);
  std::string getKennzahlMeldung(int code, const std::string& p0, const std::string& p1,
                                 const std::string& p2, const std::string& p3);

  const std::string& getKennzahlMeldungRef(int code);

  // The compiled-in text of `code` in the record / Kennzahl part, or null when
  // the part has none; shared by every catalogue, valid until the library is
  // unloaded. Enters nothing.
  static const std::string* findeSatzText(int code);
  static const std::string* findeKennzahlText(int code);

  // The number of codes each part holds, entered ones included.
  std::size_t countSatzMeldungen() const;
  std::size_t countKennzahlMeldungen() const;

 private:
  // Codes a look-up entered with the empty text, ascending; the compiled-in
  // codes are never among them.
  std::vector<int> satzEingetragen;
  std::vector<int> kennzahlEingetragen;
};

}  // namespace plausa

#endif  // PLAUSA_DOMAIN_MELDUNGS_KATALOG_H_
