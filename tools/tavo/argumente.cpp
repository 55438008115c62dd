/*
 * Turns the command line into a typed command that is ready to run, and writes the help, usage and
 * error texts that go with it. parseAufruf walks argv once; lesePosition and leseOption sort the
 * words into a RohAufruf, and the command's own `binde` types them at the end. A command's options
 * are looked up in the command found so far, so they must follow its name, while the global ones
 * may stand before or after it. A failure travels up as false with its text in `*fehler`. Umgebung
 * stays apart from all this and loads the plug-in only when a handler asks for it.
 */
#include "argumente.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ausgabe.h"
#include "tavo/aehnlichkeit.h"

namespace tavo {
namespace cli {
namespace {

// Options of tavo itself, taken before or after the command.
constexpr const char* kGlobaleOptionen[] = {"--plugin", "--lang", "--help", "-h", "--version"};

}  // namespace

const tavo::sitzung::Sitzung* Umgebung::sitzung() {
  if (!versucht_) {
    // Set before the attempt, so that a failed load is reported once: later calls return null
    // without a second try or message. The session moves into the member only after it has loaded.
    versucht_ = true;
    auto sitzung = std::make_unique<tavo::sitzung::Sitzung>();
    std::string fehler;
    if (sitzung->lade(pluginPfad_, &fehler)) {
      sitzung_ = std::move(sitzung);
    } else {
      meldeFehler(fehler);
    }
  }
  return sitzung_.get();
}

// The pointer leads into the session that this Umgebung owns and is valid no longer than that.
const tavo::host::PluginLoader* Umgebung::plugin() {
  const tavo::sitzung::Sitzung* s = sitzung();
  return s != nullptr ? &s->plugin() : nullptr;
}

// The text brings its own leading space, so callers append it without asking whether there was a
// near match.
std::string getVorschlag(const std::string& eingabe, const std::vector<std::string>& kandidaten) {
  const std::string bester = tavo::host::findeAehnlichsten(eingabe, kandidaten);
  return bester.empty() ? std::string() : " (did you mean '" + bester + "'?)";
}

std::string unbekannterBefehl(const std::string& name, const std::vector<BefehlEintrag>& befehle) {
  std::vector<std::string> namen;
  for (const BefehlEintrag& b : befehle) namen.push_back(b.name);
  // The search uses the name as typed; only the shown copy goes through nameFuerAnzeige.
  return "unknown command '" + nameFuerAnzeige(name) + "'" + getVorschlag(name, namen);
}

// Returns a pointer into `befehle`, which Aufruf keeps: the table must outlive the Aufruf and must
// not be changed meanwhile.
const BefehlEintrag* findeBefehl(const std::vector<BefehlEintrag>& befehle,
                                 const std::string& name) {
  for (const BefehlEintrag& b : befehle) {
    if (name == b.name) return &b;
  }
  return nullptr;
}

namespace {

// A word that is not an option: the command's name first, then its
// positional arguments.
bool lesePosition(const std::string& arg, const std::vector<BefehlEintrag>& befehle, Aufruf* aufruf,
                  RohAufruf* roh, std::string* fehler) {
  // Once a command is set, every further word is an argument, even one that names a command: in
  // "help validate" the second word is a position of help.
  if (aufruf->befehl != nullptr) {
    roh->positionen.push_back(arg);
    return true;
  }
  aufruf->befehl = findeBefehl(befehle, arg);
  if (aufruf->befehl != nullptr) return true;
  *fehler = unbekannterBefehl(arg, befehle);
  return false;
}

// These two are recognised by their address in leseOption and never enter the RohAufruf. Their
// help text is null because getAllgemeineHilfe spells it out itself.
const OptionBeschreibung kPluginOption = {"--plugin", nullptr, "PATH", nullptr};
const OptionBeschreibung kSpracheOption = {"--lang", nullptr, "LANG", nullptr};

// The option called `name` ("--format" or its alias "-o"): --plugin, or one
// of the command's with its index; null when there is none.
const OptionBeschreibung* findeOption(const std::string& name, const BefehlEintrag* befehl,
                                      std::size_t* index) {
  // The global names are compared first, so a command's option of the same name would never be
  // reached. `*index` is written only for an option of the command.
  if (name == kPluginOption.name) return &kPluginOption;
  if (name == kSpracheOption.name) return &kSpracheOption;
  // Before the command only the global options are known: "tavo --format json validate" fails at
  // --format.
  if (befehl == nullptr) return nullptr;
  for (std::size_t k = 0; k < befehl->optionen.size(); ++k) {
    const OptionBeschreibung& o = befehl->optionen[k];
    if (name == o.name || (o.kurz != nullptr && name == o.kurz)) {
      *index = k;
      return &o;
    }
  }
  return nullptr;
}

std::string unbekannteOption(const std::string& name, const BefehlEintrag* befehl) {
  std::vector<std::string> namen(std::begin(kGlobaleOptionen), std::end(kGlobaleOptionen));
  if (befehl != nullptr) {
    for (const OptionBeschreibung& o : befehl->optionen) namen.push_back(o.name);
  }
  return "unknown option '" + nameFuerAnzeige(name) + "'" +
         (befehl == nullptr ? std::string() : " for " + befehl->name) + getVorschlag(name, namen);
}

// The option at argv[*i] and its value (after "=" or in the next word, which
// *i then moves on to).
bool leseOption(int argc, const char* const* argv, int* i, Aufruf* aufruf, RohAufruf* roh,
                std::string* fehler) {
  const std::string arg = argv[*i];
  std::string name = arg;
  std::string wert;
  const auto gleich = arg.find('=');
  // Only names with two dashes are split, at the first "=": "--plugin=a=b" gives the value "a=b",
  // and "--format=" gives an empty value without taking the next word. "-o=x" stays whole and is
  // looked up under that name.
  const bool wertGegeben = arg.compare(0, 2, "--") == 0 && gleich != std::string::npos;
  if (wertGegeben) {
    name = arg.substr(0, gleich);
    wert = arg.substr(gleich + 1);
  }
  std::size_t index = 0;
  const OptionBeschreibung* option = findeOption(name, aufruf->befehl, &index);
  if (option == nullptr) {
    *fehler = unbekannteOption(name, aufruf->befehl);
    return false;
  }
  if (option->wertName == nullptr && wertGegeben) {
    *fehler = "option " + std::string(option->name) + " takes no value";
    return false;
  }
  if (option->wertName != nullptr && !wertGegeben) {
    if (*i + 1 >= argc) {
      *fehler = "option " + nameFuerAnzeige(name) + " needs a value";
      return false;
    }
    // The next word is taken whatever it looks like, so "--plugin --help" makes "--help" the path.
    // Moving `*i` on keeps parseAufruf from reading the value again as a word.
    wert = argv[++*i];
  }
  if (option == &kPluginOption) {
    aufruf->plugin = wert;
  } else if (option == &kSpracheOption) {
    // Checked here because no command's `binde` sees this option, and waehleSprache would take any
    // other word for English.
    if (wert != "de" && wert != "en") {
      *fehler = "option --lang takes de or en, not '" + nameFuerAnzeige(wert) + "'";
      return false;
    }
    aufruf->sprache = wert;
  } else {
    // Values are kept in the order given, and `binde` runs the setters in that order; for a
    // repeated --plugin or --lang the last one counts.
    roh->optionen.emplace_back(index, wert);
  }
  return true;
}

// Whether the number of positional arguments fits the command.
bool pruefePositionen(const BefehlEintrag& befehl, const RohAufruf& roh, std::string* fehler) {
  const int anzahl = static_cast<int>(roh.positionen.size());
  if (anzahl < befehl.minPositionen) {
    *fehler = befehl.name + " needs more arguments";
    return false;
  }
  // A negative maximum means any number. The message names the first surplus word: with a maximum
  // of 1 and the words a, b, c that is index 1, b.
  if (befehl.maxPositionen >= 0 && anzahl > befehl.maxPositionen) {
    *fehler = "unexpected argument '" +
              nameFuerAnzeige(roh.positionen[static_cast<std::size_t>(befehl.maxPositionen)]) +
              "' for " + befehl.name;
    return false;
  }
  return true;
}

}  // namespace

bool parseAufruf(int argc, const char* const* argv, const std::vector<BefehlEintrag>& befehle,
                 Aufruf* aufruf, std::string* fehler) {
  *aufruf = Aufruf();
  RohAufruf roh;
  bool nurPositionen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    bool gut = true;
    // A lone "-" and an empty word count as positions. After "--" everything does, so a file name
    // may begin with a dash and a second "--" is an ordinary word.
    if (nurPositionen || arg.empty() || arg[0] != '-' || arg == "-") {
      gut = lesePosition(arg, befehle, aufruf, &roh, fehler);
    } else if (arg == "--") {
      nurPositionen = true;
    } else if (arg == "--help" || arg == "-h") {
      // Only noted, the walk goes on: a command after --help is still found, and an unknown option
      // after it is still an error.
      aufruf->hilfe = true;
    } else if (arg == "--version") {
      aufruf->version = true;
    } else {
      gut = leseOption(argc, argv, &i, aufruf, &roh, fehler);
    }
    if (!gut) return false;
  }
  // Returns before the count is checked and anything is typed, so `ausfuehrung` stays empty and
  // `befehl` may be null.
  if (aufruf->hilfe || aufruf->version) return true;
  if (aufruf->befehl == nullptr) {
    *fehler = "no command given";
    return false;
  }
  // The count is checked first, so a command's position setter runs only with a number of words
  // within its limits.
  return pruefePositionen(*aufruf->befehl, roh, fehler) &&
         aufruf->befehl->binde(roh, &aufruf->ausfuehrung, fehler);
}

std::string getNutzung(const BefehlEintrag& befehl) {
  std::string text = "tavo [--plugin PATH] " + befehl.name;
  if (!befehl.optionen.empty()) text += " [OPTION...]";
  if (!befehl.argumente.empty()) text += " " + befehl.argumente;
  return text;
}

std::string getAllgemeineHilfe(const std::vector<BefehlEintrag>& befehle) {
  std::string text =
      "Usage: tavo [--plugin PATH] COMMAND [OPTION...] [ARGUMENT...]\n"
      "\n"
      "Loads the plug-in the way a host does and drives its services.\n"
      "\n"
      "Commands:\n";
  std::size_t breite = 0;
  for (const BefehlEintrag& b : befehle) breite = std::max(breite, b.name.size());
  for (const BefehlEintrag& b : befehle) {
    // Without a line of its own, the first line of the description.
    const std::string zweck =
        !b.zweck.empty() ? b.zweck : b.beschreibung.substr(0, b.beschreibung.find('\n'));
    // Pads to the longest name plus three: with names of 8 and 4 letters the gaps are 3 and 7
    // spaces, and both texts start in the same column.
    text += "  " + b.name + std::string(breite + 3 - b.name.size(), ' ') + zweck + "\n";
  }
  text +=
      "\n"
      "  --plugin PATH  the plug-in library to load; without it, TAVO_PLUGIN names it,\n"
      "                 else tavo looks next to itself and in the build tree\n"
      "  --lang de|en   the language of the host's messages; without it, German where\n"
      "                 the locale (LC_ALL, LC_MESSAGES, LANG) is German, else English\n"
      "  --help, -h     this text, or with a command that command's help\n"
      "  --version      the versions of tavo and of the plug-in\n"
      "\n"
      "Results go to standard output, messages to standard error.\n"
      "Run 'tavo help COMMAND' for the options and examples of a command.\n";
  return text;
}

std::string getBefehlsHilfe(const BefehlEintrag& befehl) {
  std::string text = "Usage: " + getNutzung(befehl) + "\n\n" + befehl.beschreibung;
  if (!befehl.optionen.empty()) {
    text += "\nOptions:\n";
    for (const OptionBeschreibung& o : befehl.optionen) {
      std::string links = "  ";
      if (o.kurz != nullptr) links += std::string(o.kurz) + ", ";
      links += o.name;
      if (o.wertName != nullptr) links += std::string(" ") + o.wertName;
      // The help text starts at column 24: "  --format text|json" has 20 characters and gets 4
      // spaces. A longer left side gets two; the comparison also keeps the unsigned subtraction
      // from wrapping.
      links += std::string(links.size() < 24 ? 24 - links.size() : 2, ' ');
      text += links + o.hilfe + "\n";
    }
  }
  if (!befehl.beispiele.empty()) text += "\nExamples:\n" + befehl.beispiele;
  return text;
}

tavo::host::Sprache waehleSprache(const std::string& option, const char* lcAll,
                                  const char* lcMessages, const char* lang) {
  if (!option.empty()) {
    return option == "de" ? tavo::host::Sprache::kDeutsch : tavo::host::Sprache::kEnglisch;
  }
  // The first of these that is set and not empty names the locale of messages.
  for (const char* locale : {lcAll, lcMessages, lang}) {
    // The first variable that is not empty decides alone: with LC_ALL=C, a German LANG is no
    // longer looked at.
    if (locale != nullptr && *locale != '\0') return tavo::host::getSpracheVonLocale(locale);
  }
  return tavo::host::Sprache::kEnglisch;
}

bool leseGanzzahl(const std::string& text, long minimum, long maximum, long* wert) {
  // Eighteen digits always fit a 64-bit long; where long is narrower, errno reports the overflow
  // below. Leading zeros count towards the limit.
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text) {
    // strtol by itself would accept leading blanks, a sign and trailing text; this loop rules them
    // out.
    if (c < '0' || c > '9') return false;
  }
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  const long zahl = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || zahl < minimum || zahl > maximum) return false;
  *wert = zahl;
  return true;
}

}  // namespace cli
}  // namespace tavo
