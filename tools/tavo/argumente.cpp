#include "argumente.h"

#include <cerrno>
#include <cstdlib>

namespace tavo {
namespace cli {
namespace {

const OptionBeschreibung kFormat = {"--format", nullptr, true};
const OptionBeschreibung kPlugin = {"--plugin", nullptr, true};

}  // namespace

const std::vector<BefehlBeschreibung>& getBefehle() {
  static const std::vector<BefehlBeschreibung> kBefehle = {
      {"validate",
       {kFormat, {"--show-fields", nullptr, false}, {"--jobs", "-j", true}},
       1,
       -1,
       "validate [--format text|json] [--show-fields] [--jobs N] FILE...",
       "Validates every case of every case file, in file and document order, through the\n"
       "plug-in's validation service.\n"
       "\n"
       "  --format text|json  text for people (default), or one JSON object per case\n"
       "  --show-fields       also list each case's fields as the plug-in left them\n"
       "  --jobs N            validate on N threads (default: the usable processors);\n"
       "                      the output keeps the input order\n"
       "\n"
       "Exit status: 0 when every case passed, 1 when a case received findings, 2 on a\n"
       "usage or input error (the rest of the input is still processed).\n"
       "\n"
       "Examples:\n"
       "  tavo validate examples/ustva_monat_2011.xml\n"
       "  tavo validate --format json --jobs 4 cases/*.xml > results.jsonl\n"},
      {"info",
       {kFormat},
       0,
       0,
       "info [--format text|json]",
       "Shows the plug-in's versions, its types and the extensions it registered, in\n"
       "registration order.\n"
       "\n"
       "Examples:\n"
       "  tavo info\n"
       "  tavo --plugin build/plugin/libplausa.so info --format json\n"},
      {"field",
       {kFormat, {"--nr1", nullptr, true}, {"--nr2", nullptr, true}},
       3,
       3,
       "field UNTERFALLART YEAR NAME [--nr1 N] [--nr2 N] [--format text|json]",
       "Shows the meta information and the format of one field as the field-information\n"
       "service gives them (field key: index 0, NAME, nr1 and nr2, both 0 by default).\n"
       "Exit status 1 when the service does not know the field.\n"
       "\n"
       "Examples:\n"
       "  tavo field 58 2011 35\n"
       "  tavo field 57 2010 BERATER_ORT --format json\n"},
      {"forms",
       {kFormat},
       2,
       2,
       "forms UNTERFALLART YEAR [--format text|json]",
       "Lists the forms (Vordrucke) of a data kind and year.\n"
       "\n"
       "Examples:\n"
       "  tavo forms 58 2012\n"
       "  tavo forms 57 2010 --format json\n"},
      {"template",
       {{"--period", nullptr, true}, {"--output", "-o", true}},
       2,
       2,
       "template UNTERFALLART YEAR [--period YYYYZZ] [-o FILE]",
       "Writes the print template of a data kind and year, inflated, to FILE or to\n"
       "standard output. Without --period the template is asked for the whole year;\n"
       "--period (six digits of the same year) selects the half-year where that matters.\n"
       "\n"
       "Examples:\n"
       "  tavo template 57 2008 -o 2008_57.xml\n"
       "  tavo template 58 2011 --period 201105 | head\n"},
      {"attribute",
       {},
       1,
       1,
       "attribute NAME",
       "Prints the value of a processing-information attribute; exit status 1 when the\n"
       "attribute has no value.\n"
       "\n"
       "Examples:\n"
       "  tavo attribute isBetaVersion\n"
       "  tavo attribute allowNonAuthenticatedTransmission\n"},
      {"serve",
       {{"--port", nullptr, true}, {"--open", nullptr, false}},
       0,
       0,
       "serve [--port N] [--open]",
       "Serves a form page on this machine only (127.0.0.1 and ::1): choose a data kind,\n"
       "year and period, fill in the return laid out from the plug-in's print template,\n"
       "and see the findings of the validation service while typing; load and save case\n"
       "files and download the PDF. Runs until interrupted (Ctrl-C).\n"
       "\n"
       "  --port N  listen on port N (default 0: any free port; the address is printed)\n"
       "  --open    open the page in the browser (xdg-open)\n"
       "\n"
       "Examples:\n"
       "  tavo serve --open\n"
       "  tavo serve --port 8058\n"},
  };
  return kBefehle;
}

const BefehlBeschreibung* findeBefehl(const std::string& name) {
  for (const BefehlBeschreibung& b : getBefehle()) {
    if (name == b.name) return &b;
  }
  return nullptr;
}

std::string Aufruf::wert(const std::string& name, const std::string& vorgabe) const {
  const auto it = optionen.find(name);
  return it == optionen.end() ? vorgabe : it->second;
}

bool parseAufruf(int argc, const char* const* argv, Aufruf* aufruf, std::string* fehler) {
  *aufruf = Aufruf();
  const BefehlBeschreibung* befehl = nullptr;
  bool nurPositionen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (nurPositionen || arg.empty() || arg[0] != '-' || arg == "-") {
      if (befehl == nullptr) {
        befehl = findeBefehl(arg);
        if (befehl == nullptr) {
          *fehler = "unknown command '" + arg + "'";
          return false;
        }
        aufruf->befehl = arg;
      } else {
        aufruf->positionen.push_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      nurPositionen = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      aufruf->hilfe = true;
      continue;
    }
    std::string name = arg;
    std::string wert;
    bool wertGegeben = false;
    const auto gleich = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && gleich != std::string::npos) {
      name = arg.substr(0, gleich);
      wert = arg.substr(gleich + 1);
      wertGegeben = true;
    }
    const OptionBeschreibung* option = nullptr;
    if (name == kPlugin.name) option = &kPlugin;
    if (befehl != nullptr) {
      for (const OptionBeschreibung& o : befehl->optionen) {
        if (name == o.name || (o.kurz != nullptr && name == o.kurz)) option = &o;
      }
    }
    if (option == nullptr) {
      *fehler = befehl == nullptr ? "unknown option '" + name + "'"
                                  : "unknown option '" + name + "' for " + befehl->name;
      return false;
    }
    if (!option->mitWert) {
      if (wertGegeben) {
        *fehler = "option " + std::string(option->name) + " takes no value";
        return false;
      }
      aufruf->schalter.insert(option->name);
      continue;
    }
    if (!wertGegeben) {
      if (i + 1 >= argc) {
        *fehler = "option " + name + " needs a value";
        return false;
      }
      wert = argv[++i];
    }
    if (option == &kPlugin) {
      aufruf->plugin = wert;
    } else {
      aufruf->optionen[option->name] = wert;
    }
  }
  if (aufruf->hilfe) return true;
  if (befehl == nullptr) {
    *fehler = "no command given";
    return false;
  }
  const int anzahl = static_cast<int>(aufruf->positionen.size());
  if (anzahl < befehl->minPositionen) {
    *fehler = std::string(befehl->name) + " needs more arguments";
    return false;
  }
  if (befehl->maxPositionen >= 0 && anzahl > befehl->maxPositionen) {
    *fehler = "unexpected argument '" + aufruf->positionen[befehl->maxPositionen] + "' for " +
              befehl->name;
    return false;
  }
  return true;
}

std::string getAllgemeineHilfe() {
  std::string text =
      "Usage: tavo [--plugin PATH] COMMAND [OPTION...] [ARGUMENT...]\n"
      "\n"
      "Loads the plug-in the way a host does and drives its services.\n"
      "\n"
      "Commands:\n";
  for (const BefehlBeschreibung& b : getBefehle()) text += std::string("  tavo ") + b.aufruf + "\n";
  text +=
      "\n"
      "  --plugin PATH  the plug-in library to load; without it, TAVO_PLUGIN names it,\n"
      "                 else tavo looks next to itself and in the build tree\n"
      "  --help, -h     this text, or with a command that command's help\n"
      "\n"
      "Results go to standard output, messages to standard error.\n"
      "Run 'tavo COMMAND --help' for the options and examples of a command.\n";
  return text;
}

std::string getBefehlsHilfe(const BefehlBeschreibung& befehl) {
  return std::string("Usage: tavo [--plugin PATH] ") + befehl.aufruf + "\n\n" + befehl.hilfe;
}

bool leseGanzzahl(const std::string& text, long minimum, long maximum, long* wert) {
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  const long zahl = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || zahl < minimum || zahl > maximum) return false;
  *wert = zahl;
  return true;
}

}  // namespace cli
}  // namespace tavo
