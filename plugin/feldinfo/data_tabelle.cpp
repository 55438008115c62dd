/*
 * Composes the trace lines of the field-information tables and passes them to the host's logger.
 * Constructor and destructor lines go through one helper that checks the level first, while the
 * entry and exit lines of queries are left to Ablaufverfolgung.
 */
#include "feldinfo/data_tabelle.h"

#include <locale>
#include <sstream>

#include "frame/ablaufverfolgung.h"

namespace plausa {

// While the logger is null, istAktiv answers false and the lines written here are dropped.
DataTabelle::DataTabelle() : logger(nullptr) {}

DataTabelle::~DataTabelle() = default;

void DataTabelle::schreibe(const char* anfang, const char* klasseOderName, const char* ende) const {
  // Checked before composing, so a disabled trace costs no stream.
  if (!istAktiv(1)) return;
  std::ostringstream zeile;
  zeile.imbue(std::locale::classic());
  zeile << anfang << klasseOderName << ende;
  logger->log(zeile.str(), 1);
}

void DataTabelle::protokolliere(int level, const std::string& zeile) const {
  if (istAktiv(level)) logger->log(zeile, level);
}

void DataTabelle::schreibeKonstruktorEinstieg(const char* klasse) const {
  // The "{{" is closed by the "}}" of the matching exit line.
  schreibe("Konstruktor Einstieg >>", klasse, "<< {{");
}

void DataTabelle::schreibeKonstruktorAusstieg(const char* klasse) const {
  schreibe("}} Konstruktor Ausstieg >>", klasse, "<<");
}

// The entry line of the destructors has always been spelled this way; readers
// of the logs match it as it stands.
void DataTabelle::schreibeDestruktorEinstieg(const char* klasse) const {
  schreibe("Destruktor Einsteig >>", klasse, "<< {{");
}

void DataTabelle::schreibeDestruktorAusstieg(const char* klasse) const {
  schreibe("}} Destruktor Ausstieg >>", klasse, "<<");
}

void DataTabelle::schreibeEinstieg(const char* name) const {
  tavo::pluginbasis::intern::Ablaufverfolgung::schreibeEintritt(logger, name);
}

void DataTabelle::schreibeAusstieg(const char* name) const {
  tavo::pluginbasis::intern::Ablaufverfolgung::schreibeAustritt(logger, name);
}

}  // namespace plausa
