#ifndef PLAUSA_FELDINFO_DATA_TABELLE_H_
#define PLAUSA_FELDINFO_DATA_TABELLE_H_

#include <string>

#include "tavo/logger.h"

namespace plausa {

// Base of the compiled-in field-information tables: holds the host logger of
// the table's category (not owned; null means no logging) and writes the
// trace lines the tables share, at level 1, each composed in the classic
// locale. A table object may be read by several threads at once.
class DataTabelle {
 public:
  virtual ~DataTabelle();

 protected:
  DataTabelle();
  DataTabelle(const DataTabelle&) = default;
  DataTabelle& operator=(const DataTabelle&) = default;

  // `klasse` is the class text such as "FeldTabelle()".
  void schreibeKonstruktorEinstieg(const char* klasse) const;
  void schreibeKonstruktorAusstieg(const char* klasse) const;
  void schreibeDestruktorEinstieg(const char* klasse) const;
  void schreibeDestruktorAusstieg(const char* klasse) const;
  // `name` is the logged name of a query.
  void schreibeEinstieg(const char* name) const;
  void schreibeAusstieg(const char* name) const;

  // Writes `anfang` followed by `klasseOderName` and `ende` at level 1.
  void schreibe(const char* anfang, const char* klasseOderName, const char* ende) const;
  // Writes `zeile` at `level` when the logger is enabled for it.
  void protokolliere(int level, const std::string& zeile) const;
  bool istAktiv(int level) const { return logger != nullptr && logger->isEnabled(level); }

  tavo::tools::Logger* logger;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_DATA_TABELLE_H_
