// Build tool: compresses the print templates into the template store.
//
//   vorlagen_packer TABLE DIRECTORY OUTPUT
//
// TABLE lists the templates, one row each (datenart, jahr, label, dateiname,
// laenge, separated by tabs; blank lines and lines starting with '#' are
// skipped). Every document DIRECTORY/dateiname must be exactly laenge bytes
// long; it is compressed in zlib format at the highest level, and OUTPUT
// becomes a C++ source holding the streams and their records in table order.
// Any fault (unreadable or malformed table, a missing document, a length that
// differs from laenge) is reported on standard error and ends the run with
// exit code 1, leaving OUTPUT as it was.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Zeile {
  std::string datenart;
  std::string jahr;
  std::string label;
  std::string dateiname;
  long laenge = 0;
  int nummer = 0;  // line number in the table, for messages
};

bool lies(const std::string& pfad, std::string* inhalt, std::string* fehler) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) {
    *fehler = "cannot open " + pfad + ": " + std::strerror(errno);
    return false;
  }
  inhalt->assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  if (datei.bad()) {
    *fehler = "cannot read " + pfad;
    return false;
  }
  return true;
}

std::vector<std::string> teile(const std::string& zeile) {
  std::vector<std::string> felder;
  std::string::size_type anfang = 0;
  for (;;) {
    const std::string::size_type tab = zeile.find('\t', anfang);
    felder.push_back(zeile.substr(anfang, tab - anfang));
    if (tab == std::string::npos) return felder;
    anfang = tab + 1;
  }
}

// A field that goes into a string literal: printable ASCII without quotes
// and backslashes keeps the generated source trivially correct.
bool istSchlicht(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < 0x21 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

// A file name without any directory part, so that the table cannot reach
// outside the template directory.
bool istDateiname(const std::string& name) {
  return istSchlicht(name) && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool liesTabelle(const std::string& pfad, std::vector<Zeile>* zeilen, std::string* fehler) {
  std::string text;
  if (!lies(pfad, &text, fehler)) return false;
  std::istringstream eingabe(text);
  std::string zeile;
  std::set<std::string> namen;
  for (int nummer = 1; std::getline(eingabe, zeile); ++nummer) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (zeile.empty() || zeile[0] == '#') continue;
    const std::string wo = pfad + ":" + std::to_string(nummer) + ": ";
    const std::vector<std::string> felder = teile(zeile);
    if (felder.size() != 5) {
      *fehler = wo + "expected 5 tab-separated fields, found " + std::to_string(felder.size());
      return false;
    }
    Zeile z;
    z.datenart = felder[0];
    z.jahr = felder[1];
    z.label = felder[2];
    z.dateiname = felder[3];
    z.nummer = nummer;
    for (const std::string* feld : {&z.datenart, &z.jahr, &z.label}) {
      if (!istSchlicht(*feld)) {
        *fehler = wo + "field '" + *feld + "' is empty or holds blanks, quotes or non-ASCII";
        return false;
      }
    }
    if (!istDateiname(z.dateiname)) {
      *fehler = wo + "'" + z.dateiname + "' is not a plain file name";
      return false;
    }
    if (!namen.insert(z.dateiname).second) {
      *fehler = wo + z.dateiname + " is listed twice";
      return false;
    }
    const std::string& laenge = felder[4];
    errno = 0;
    char* ende = nullptr;
    const long wert = std::strtol(laenge.c_str(), &ende, 10);
    if (laenge.empty() || *ende != '\0' || laenge[0] < '0' || laenge[0] > '9' || errno != 0 ||
        wert <= 0 || wert > std::numeric_limits<int>::max()) {
      *fehler = wo + "laenge '" + laenge + "' is not a positive length";
      return false;
    }
    z.laenge = wert;
    zeilen->push_back(z);
  }
  if (zeilen->empty()) {
    *fehler = pfad + ": the table lists no template";
    return false;
  }
  return true;
}

bool komprimiere(const std::string& daten, std::string* strom, std::string* fehler) {
  uLongf laenge = compressBound(static_cast<uLong>(daten.size()));
  std::vector<Bytef> puffer(laenge);
  const int ergebnis =
      compress2(puffer.data(), &laenge, reinterpret_cast<const Bytef*>(daten.data()),
                static_cast<uLong>(daten.size()), Z_BEST_COMPRESSION);
  if (ergebnis != Z_OK) {
    *fehler = "compress2 failed with code " + std::to_string(ergebnis);
    return false;
  }
  strom->assign(reinterpret_cast<const char*>(puffer.data()), laenge);
  return true;
}

void schreibeBytes(std::ostream& aus, const std::string& strom) {
  static const char kZiffern[] = "0123456789abcdef";
  for (std::string::size_type i = 0; i < strom.size(); ++i) {
    if (i % 16 == 0) aus << (i == 0 ? "    " : "\n    ");
    const unsigned char b = static_cast<unsigned char>(strom[i]);
    aus << "0x" << kZiffern[b >> 4] << kZiffern[b & 15] << ',';
    if (i % 16 != 15 && i + 1 != strom.size()) aus << ' ';
  }
  aus << '\n';
}

int fehlschlag(const std::string& text) {
  std::cerr << "vorlagen_packer: " << text << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return fehlschlag("usage: vorlagen_packer TABLE DIRECTORY OUTPUT");
  }
  const std::string tabelle = argv[1];
  const std::string verzeichnis = argv[2];
  const std::string ausgabe = argv[3];

  std::string fehler;
  std::vector<Zeile> zeilen;
  if (!liesTabelle(tabelle, &zeilen, &fehler)) return fehlschlag(fehler);

  std::ostringstream quelle;
  quelle << "// GENERATED BY vorlagen_packer from " << tabelle.substr(tabelle.rfind('/') + 1)
         << " and the documents it lists; DO NOT EDIT.\n"
            "#include \"druckvorlagen/vorlagen_data.h\"\n\n"
            "namespace plausa {\nnamespace intern {\nnamespace {\n\n";
  std::vector<std::size_t> laengen;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const Zeile& z = zeilen[i];
    const std::string pfad = verzeichnis + "/" + z.dateiname;
    std::string dokument;
    if (!lies(pfad, &dokument, &fehler)) return fehlschlag(fehler);
    if (dokument.size() != static_cast<std::size_t>(z.laenge)) {
      return fehlschlag(pfad + " is " + std::to_string(dokument.size()) +
                        " bytes long, but its laenge in " + tabelle + ":" +
                        std::to_string(z.nummer) + " is " + std::to_string(z.laenge));
    }
    std::string strom;
    if (!komprimiere(dokument, &strom, &fehler)) return fehlschlag(pfad + ": " + fehler);
    quelle << "// " << z.dateiname << ": " << z.laenge << " bytes, compressed to " << strom.size()
           << ".\nconst unsigned char kDaten" << i << "[] = {\n";
    schreibeBytes(quelle, strom);
    quelle << "};\n\n";
    laengen.push_back(strom.size());
  }
  quelle << "}  // namespace\n\nconst Druckvorlage kDruckvorlagen[] = {\n";
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const Zeile& z = zeilen[i];
    quelle << "    {kDaten" << i << ", " << laengen[i] << ", {\"" << z.label << "\", \""
           << z.datenart << "\", \"" << z.jahr << "\", \"" << z.dateiname << "\", " << z.laenge
           << "}},\n";
  }
  quelle << "};\n\nconst std::size_t kDruckvorlagenAnzahl = " << zeilen.size()
         << ";\n\n}  // namespace intern\n}  // namespace plausa\n";

  // Written beside the target and renamed, so that a failed run never leaves
  // a partial store that the build would take as up to date.
  const std::string neu = ausgabe + ".neu";
  {
    std::ofstream datei(neu, std::ios::binary | std::ios::trunc);
    datei << quelle.str();
    datei.close();
    if (!datei) {
      std::remove(neu.c_str());
      return fehlschlag("cannot write " + neu);
    }
  }
  if (std::rename(neu.c_str(), ausgabe.c_str()) != 0) {
    const std::string grund = std::strerror(errno);
    std::remove(neu.c_str());
    return fehlschlag("cannot replace " + ausgabe + ": " + grund);
  }
  return 0;
}
