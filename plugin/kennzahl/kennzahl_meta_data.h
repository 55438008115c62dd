#ifndef PLAUSA_KENNZAHL_KENNZAHL_META_DATA_H_
#define PLAUSA_KENNZAHL_KENNZAHL_META_DATA_H_

#include <string>

namespace plausa {

// A tax base and the Kennzahl of the tax on it, which a case must carry
// together.
struct PAAR {
  int bemessungsgrundlage;
  int steuer;
};

// The rule record of one Kennzahl as the checks read it. A default object has
// every number and flag 0 and an empty maxWert. A copyable value.
class KennzahlMetaData {
 public:
  KennzahlMetaData();
  KennzahlMetaData(const KennzahlMetaData&) = default;
  KennzahlMetaData& operator=(const KennzahlMetaData&) = default;
  virtual ~KennzahlMetaData();

  void setKennzahl(int wert) { kennzahl = wert; }
  void setSonderregel(int wert) { sonderregel = wert; }
  void setGueltigAb(int wert) { gueltigAb = wert; }
  void setGueltigBis(int wert) { gueltigBis = wert; }
  void setMaxStellen(int wert) { maxStellen = wert; }
  void setMinStellen(int wert) { minStellen = wert; }
  void setMerkmal1(char wert) { merkmal1 = wert; }
  void setMerkmal2(char wert) { merkmal2 = wert; }
  void setPflicht(bool wert) { pflicht = wert; }
  void setInaktiv(bool wert) { inaktiv = wert; }
  void setNachkommastellen(int wert) { nachkommastellen = wert; }
  void setMaxWert(const std::string& wert) { maxWert = wert; }

  std::string getMaxWert() const { return maxWert; }

  int kennzahl;
  int sonderregel;
  int gueltigAb;
  int gueltigBis;
  int maxStellen;
  int minStellen;
  char merkmal1;
  char merkmal2;
  bool pflicht;
  bool inaktiv;  // the record has no rules (status "R" or "N")
  int nachkommastellen;
  std::string maxWert;
};

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_META_DATA_H_
