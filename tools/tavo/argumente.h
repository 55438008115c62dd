#ifndef TAVO_TOOLS_ARGUMENTE_H_
#define TAVO_TOOLS_ARGUMENTE_H_

// The command table's machinery. A command is one `Befehl<O>`: its name, its
// help, the options it takes (each with the code that types its value into
// the command's options struct O), its positional arguments and its handler.
// The command line is split and typed once, before the plug-in is loaded; a
// handler sees only its finished struct and never an option string.
//
// Adding a command: write `BefehlEintrag xyzBefehl()` in the command's own
// unit (see validate_befehl.cpp) and list it in getBefehle() (befehle.cpp).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"
#include "tavo/plugin_loader.h"
#include "tavo/sitzung.h"

namespace tavo {
namespace cli {

// One option as the user sees it: "--format" with a value, "--quiet"
// without one (`wertName` null). `kurz` is an optional alias ("-o").
struct OptionBeschreibung {
  const char* name;
  const char* kurz;
  const char* wertName;
  const char* hilfe;  // one line for the command's help
};

// What every command may use. The plug-in is loaded on first use, so that
// help and usage errors never depend on it. Main thread only.
class Umgebung {
 public:
  explicit Umgebung(std::string pluginPfad) : pluginPfad_(std::move(pluginPfad)) {}
  // The session on the loaded plug-in, or null after its reason was written
  // to standard error.
  const tavo::sitzung::Sitzung* sitzung();
  // Its plug-in, or null as above.
  const tavo::host::PluginLoader* plugin();

 private:
  std::string pluginPfad_;
  std::unique_ptr<tavo::sitzung::Sitzung> sitzung_;
  bool versucht_ = false;
};

// A typed command, ready to run: returns the exit status.
using Ausfuehrung = std::function<int(Umgebung&)>;

// The command line split against a command's options, before typing.
struct RohAufruf {
  std::vector<std::pair<std::size_t, std::string>> optionen;  // index into optionen, value
  std::vector<std::string> positionen;
};

// A command in the table, its options struct erased.
struct BefehlEintrag {
  std::string name;
  std::string argumente;     // the positional part of the usage line ("FILE...")
  std::string zweck;         // what it does, in one line of the general help
  std::string beschreibung;  // the help text between usage and options
  std::string beispiele;     // the help text after the options
  std::vector<OptionBeschreibung> optionen;
  int minPositionen = 0;
  int maxPositionen = 0;  // -1: any number
  // Types the split command line; false with a message for the user.
  std::function<bool(const RohAufruf&, Ausfuehrung*, std::string*)> binde;
};

// Builds the table entry of a command whose options land in an O.
template <class O>
class Befehl {
 public:
  using Setzer = std::function<bool(O&, const std::string& wert, std::string* fehler)>;
  using PositionsSetzer =
      std::function<bool(O&, const std::vector<std::string>& positionen, std::string* fehler)>;

  Befehl(const char* name, const char* argumente, const char* beschreibung) {
    eintrag_.name = name;
    eintrag_.argumente = argumente;
    eintrag_.beschreibung = beschreibung;
  }
  // An option; `setze` gets the value (empty for a switch) and types it.
  Befehl& option(OptionBeschreibung beschreibung, Setzer setze) {
    eintrag_.optionen.push_back(beschreibung);
    setzer_.push_back(std::move(setze));
    return *this;
  }
  Befehl& positionen(int minimum, int maximum, PositionsSetzer setze) {
    eintrag_.minPositionen = minimum;
    eintrag_.maxPositionen = maximum;
    positionsSetzer_ = std::move(setze);
    return *this;
  }
  Befehl& zweck(const char* text) {
    eintrag_.zweck = text;
    return *this;
  }
  Befehl& beispiele(const char* text) {
    eintrag_.beispiele = text;
    return *this;
  }
  // The handler of a command that needs the plug-in: it runs only once the
  // plug-in is loaded; else the status is 2, the reason told.
  BefehlEintrag laufMitPlugin(std::function<int(const O&, const tavo::sitzung::Sitzung&)> handler) {
    return lauf([handler](const O& o, Umgebung& umgebung) {
      const tavo::sitzung::Sitzung* sitzung = umgebung.sitzung();
      return sitzung != nullptr ? handler(o, *sitzung) : 2;
    });
  }
  BefehlEintrag lauf(std::function<int(const O&, Umgebung&)> handler) {
    BefehlEintrag e = eintrag_;
    const std::vector<Setzer> setzer = setzer_;
    const PositionsSetzer positionsSetzer = positionsSetzer_;
    e.binde = [setzer, positionsSetzer, handler](const RohAufruf& roh, Ausfuehrung* ausfuehrung,
                                                 std::string* fehler) {
      auto optionen = std::make_shared<O>();
      for (const auto& o : roh.optionen) {
        if (!setzer[o.first](*optionen, o.second, fehler)) return false;
      }
      if (positionsSetzer && !positionsSetzer(*optionen, roh.positionen, fehler)) return false;
      *ausfuehrung = [optionen, handler](Umgebung& umgebung) {
        return handler(*optionen, umgebung);
      };
      return true;
    };
    return e;
  }

 private:
  BefehlEintrag eintrag_;
  std::vector<Setzer> setzer_;
  PositionsSetzer positionsSetzer_;
};

// Setters for the usual kinds of option.
template <class O>
typename Befehl<O>::Setzer schalter(bool O::*ziel) {
  return [ziel](O& o, const std::string&, std::string*) {
    o.*ziel = true;
    return true;
  };
}
template <class O>
typename Befehl<O>::Setzer text(std::string O::*ziel) {
  return [ziel](O& o, const std::string& wert, std::string*) {
    o.*ziel = wert;
    return true;
  };
}
// Reads a whole number written in decimal digits only, within [minimum,
// maximum].
bool leseGanzzahl(const std::string& text, long minimum, long maximum, long* wert);
template <class O>
typename Befehl<O>::Setzer ganzzahl(const char* name, long O::*ziel, long minimum, long maximum) {
  return [=](O& o, const std::string& wert, std::string* fehler) {
    if (leseGanzzahl(wert, minimum, maximum, &(o.*ziel))) return true;
    *fehler = std::string(name) + " needs a number from " + std::to_string(minimum) + " to " +
              std::to_string(maximum) + ", not '" + wert + "'";
    return false;
  };
}
// --format text|json into a bool that says json.
template <class O>
typename Befehl<O>::Setzer format(bool O::*json) {
  return [json](O& o, const std::string& wert, std::string* fehler) {
    if (wert != "text" && wert != "json") {
      *fehler = "--format is text or json, not '" + wert + "'";
      return false;
    }
    o.*json = wert == "json";
    return true;
  };
}
constexpr OptionBeschreibung kFormatOption = {"--format", nullptr, "text|json",
                                              "text for people (default), or JSON"};
// --input-format auto|cases|transfer: what the files to read are.
template <class O>
typename Befehl<O>::Setzer eingabeformat(tavo::host::Eingabeformat O::*ziel) {
  return [ziel](O& o, const std::string& wert, std::string* fehler) {
    using tavo::host::Eingabeformat;
    if (wert != "auto" && wert != "cases" && wert != "transfer") {
      *fehler = "--input-format is auto, cases or transfer, not '" + wert + "'";
      return false;
    }
    o.*ziel = wert == "auto"    ? Eingabeformat::kAuto
              : wert == "cases" ? Eingabeformat::kFaelle
                                : Eingabeformat::kUebertragung;
    return true;
  };
}
constexpr OptionBeschreibung kEingabeformatOption = {
    "--input-format", nullptr, "auto|cases|transfer",
    "case files, transfer files, or told by their content (default)"};

// The parsed command line: what to run, or what went wrong.
struct Aufruf {
  std::string plugin;                     // --plugin, before or after the command
  std::string sprache;                    // --lang: "de", "en" or empty for the locale's
  const BefehlEintrag* befehl = nullptr;  // null when none was given
  bool hilfe = false;                     // --help or -h
  bool version = false;                   // --version
  Ausfuehrung ausfuehrung;                // set when the command line is complete
};

// Splits and types argv against `befehle`. False with a message for the user
// when the command or an option is unknown (with the nearest known name), an
// option lacks its value or has a wrong one, or the number of positional
// arguments does not fit; with --help or --version nothing is typed.
bool parseAufruf(int argc, const char* const* argv, const std::vector<BefehlEintrag>& befehle,
                 Aufruf* aufruf, std::string* fehler);

// The language of the host's messages: that of --lang (`option` "de" or
// "en"), else German where the locale of messages (the first set and not
// empty of LC_ALL, LC_MESSAGES and LANG) is German, else English.
tavo::host::Sprache waehleSprache(const std::string& option, const char* lcAll,
                                  const char* lcMessages, const char* lang);

const BefehlEintrag* findeBefehl(const std::vector<BefehlEintrag>& befehle,
                                 const std::string& name);
// "unknown command 'NAME'" with the nearest command's name, if any.
std::string unbekannterBefehl(const std::string& name, const std::vector<BefehlEintrag>& befehle);

// The general help: every command with what it does, one line each.
std::string getAllgemeineHilfe(const std::vector<BefehlEintrag>& befehle);
// The usage line of one command, "tavo [--plugin PATH] NAME [OPTION...] ARGS".
std::string getNutzung(const BefehlEintrag& befehl);
// The help of one command: usage, description, options, examples.
std::string getBefehlsHilfe(const BefehlEintrag& befehl);

// " (did you mean 'X'?)" for the nearest candidate, or empty.
std::string getVorschlag(const std::string& eingabe, const std::vector<std::string>& kandidaten);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_ARGUMENTE_H_
