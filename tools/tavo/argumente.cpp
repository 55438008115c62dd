/*
 * Turns argv into a command that is ready to run, and writes the usage and help texts from the
 * same command table. parseAufruf walks the arguments once, sorting them into the command, its
 * options and its positional arguments, and then lets the command's binde type the values and
 * store the handler call. A command's own options are known only once its name has been read, so
 * they must follow it. Parse errors go back to the caller as text; only a failed plug-in load is
 * reported from here directly.
 */
#include "argumente.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ausgabe.h"
#include "plugin_zugang.h"
#include "tavo/aehnlichkeit.h"

namespace tavo {
namespace cli {
namespace {

// Options of tavo itself, taken before or after the command.
constexpr const char* kGlobaleOptionen[] = {"--plugin", "--help", "-h", "--version"};

}  // namespace

// The attempt is noted before loading, so a failure is reported once and later calls return null
// without trying again. plugin_ receives the loader only after success, so a half-loaded one is
// never handed out.
const tavo::host::PluginLoader* Umgebung::plugin() {
  if (!versucht_) {
    versucht_ = true;
    auto loader = std::make_unique<tavo::host::PluginLoader>();
    std::string fehler;
    if (ladePlugin(pluginPfad_, loader.get(), &fehler)) {
      plugin_ = std::move(loader);
    } else {
      meldeFehler(fehler);
    }
  }
  return plugin_.get();
}

// The result starts with a space and may be empty, so callers append it to a message without a
// check.
std::string getVorschlag(const std::string& eingabe, const std::vector<std::string>& kandidaten) {
  const std::string bester = tavo::host::findeAehnlichsten(eingabe, kandidaten);
  return bester.empty() ? std::string() : " (did you mean '" + bester + "'?)";
}

// The pointer refers to an element of the caller's vector, and Aufruf keeps it: the table must
// outlive the parsed call and must not grow meanwhile.
const BefehlEintrag* findeBefehl(const std::vector<BefehlEintrag>& befehle,
                                 const std::string& name) {
  for (const BefehlEintrag& b : befehle) {
    if (name == b.name) return &b;
  }
  return nullptr;
}

bool parseAufruf(int argc, const char* const* argv, const std::vector<BefehlEintrag>& befehle,
                 Aufruf* aufruf, std::string* fehler) {
  *aufruf = Aufruf();
  const BefehlEintrag* befehl = nullptr;
  RohAufruf roh;
  bool nurPositionen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" and an empty argument count as positional, as does everything after "--". The
    // first such argument names the command.
    if (nurPositionen || arg.empty() || arg[0] != '-' || arg == "-") {
      if (befehl == nullptr) {
        befehl = findeBefehl(befehle, arg);
        if (befehl == nullptr) {
          std::vector<std::string> namen;
          for (const BefehlEintrag& b : befehle) namen.push_back(b.name);
          *fehler = "unknown command '" + nameFuerAnzeige(arg) + "'" + getVorschlag(arg, namen);
          return false;
        }
        aufruf->befehl = befehl;
      } else {
        roh.positionen.push_back(arg);
      }
      continue;
    }
    // Reached only for the first "--"; a second one is already taken as a positional argument
    // above.
    if (arg == "--") {
      nurPositionen = true;
      continue;
    }
    // Parsing goes on after the flag, so that a command named later is still found and its own
    // help can be shown.
    if (arg == "--help" || arg == "-h") {
      aufruf->hilfe = true;
      continue;
    }
    if (arg == "--version") {
      aufruf->version = true;
      continue;
    }
    std::string name = arg;
    std::string wert;
    bool wertGegeben = false;
    const auto gleich = arg.find('=');
    // Only long options are split, at the first equals sign: "--plugin=a=b" gives the value "a=b".
    // A short one such as "-o=x" is looked up whole.
    if (arg.compare(0, 2, "--") == 0 && gleich != std::string::npos) {
      name = arg.substr(0, gleich);
      wert = arg.substr(gleich + 1);
      wertGegeben = true;
    }
    // Static, and recognised further down by its address: it has no index in the command's option
    // list.
    static const OptionBeschreibung kPlugin = {"--plugin", nullptr, "PATH", nullptr};
    const OptionBeschreibung* option = nullptr;
    std::size_t index = 0;
    if (name == kPlugin.name) option = &kPlugin;
    if (befehl != nullptr) {
      for (std::size_t k = 0; k < befehl->optionen.size(); ++k) {
        const OptionBeschreibung& o = befehl->optionen[k];
        if (name == o.name || (o.kurz != nullptr && name == o.kurz)) {
          option = &o;
          index = k;
        }
      }
    }
    // Suggestions are drawn from the global options and, once a command is known, from its long
    // option names too.
    if (option == nullptr) {
      std::vector<std::string> namen(std::begin(kGlobaleOptionen), std::end(kGlobaleOptionen));
      if (befehl != nullptr) {
        for (const OptionBeschreibung& o : befehl->optionen) namen.push_back(o.name);
      }
      *fehler = "unknown option '" + nameFuerAnzeige(name) + "'" +
                (befehl == nullptr ? std::string() : " for " + befehl->name) +
                getVorschlag(name, namen);
      return false;
    }
    if (option->wertName == nullptr) {
      if (wertGegeben) {
        *fehler = "option " + std::string(option->name) + " takes no value";
        return false;
      }
    } else if (!wertGegeben) {
      // The next argument is taken as the value even if it begins with a dash, so "--plugin
      // --help" makes "--help" the path.
      if (i + 1 >= argc) {
        *fehler = "option " + nameFuerAnzeige(name) + " needs a value";
        return false;
      }
      wert = argv[++i];
    }
    if (option == &kPlugin) {
      aufruf->plugin = wert;
    } else {
      // The index also selects the setter in binde, as Befehl::option adds description and setter
      // together. Values are typed in the order given, so with a plain text option the last one
      // wins.
      roh.optionen.emplace_back(index, wert);
    }
  }
  // Comes before the checks on command and argument count, so help works on an incomplete line.
  // ausfuehrung stays empty then and must not be called.
  if (aufruf->hilfe || aufruf->version) return true;
  if (befehl == nullptr) {
    *fehler = "no command given";
    return false;
  }
  const int anzahl = static_cast<int>(roh.positionen.size());
  if (anzahl < befehl->minPositionen) {
    *fehler = befehl->name + " needs more arguments";
    return false;
  }
  // A negative maximum means no limit. Otherwise the first surplus argument is named: with a
  // maximum of 1 and two given, that is positionen[1].
  if (befehl->maxPositionen >= 0 && anzahl > befehl->maxPositionen) {
    *fehler = "unexpected argument '" +
              nameFuerAnzeige(roh.positionen[static_cast<std::size_t>(befehl->maxPositionen)]) +
              "' for " + befehl->name;
    return false;
  }
  return befehl->binde(roh, &aufruf->ausfuehrung, fehler);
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
  for (const BefehlEintrag& b : befehle) {
    std::string zeile = "  " + b.name;
    if (!b.argumente.empty()) zeile += " " + b.argumente;
    text += zeile + "\n";
  }
  text +=
      "\n"
      "  --plugin PATH  the plug-in library to load; without it, TAVO_PLUGIN names it,\n"
      "                 else tavo looks next to itself and in the build tree\n"
      "  --help, -h     this text, or with a command that command's help\n"
      "  --version      the versions of tavo and of the plug-in\n"
      "\n"
      "Results go to standard output, messages to standard error.\n"
      "Run 'tavo help COMMAND' for the options and examples of a command.\n";
  return text;
}

// The blank line before each heading appears only if the text above it ends with a newline, so
// beschreibung has to bring its own.
std::string getBefehlsHilfe(const BefehlEintrag& befehl) {
  std::string text = "Usage: " + getNutzung(befehl) + "\n\n" + befehl.beschreibung;
  if (!befehl.optionen.empty()) {
    text += "\nOptions:\n";
    for (const OptionBeschreibung& o : befehl.optionen) {
      std::string links = "  ";
      if (o.kurz != nullptr) links += std::string(o.kurz) + ", ";
      links += o.name;
      if (o.wertName != nullptr) links += std::string(" ") + o.wertName;
      // Help texts line up at column 24: "  --format text|json" has 20 characters and gets 4
      // spaces. A left part of 24 or more gets 2, so the texts never touch.
      links += std::string(links.size() < 24 ? 24 - links.size() : 2, ' ');
      text += links + o.hilfe + "\n";
    }
  }
  if (!befehl.beispiele.empty()) text += "\nExamples:\n" + befehl.beispiele;
  return text;
}

bool leseGanzzahl(const std::string& text, long minimum, long maximum, long* wert) {
  // Eighteen digits fit a 64-bit long; the errno check covers a narrower one. The digit test
  // refuses the signs and leading blanks that strtol would accept, while leading zeros pass: "007"
  // is 7.
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // strtol sets errno on overflow but never clears it, so an old error would otherwise look like a
  // failed conversion.
  errno = 0;
  const long zahl = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || zahl < minimum || zahl > maximum) return false;
  *wert = zahl;
  return true;
}

}  // namespace cli
}  // namespace tavo
