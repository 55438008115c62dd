#include "argumente.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo {
namespace cli {
namespace {

bool parse(std::vector<const char*> argumente, Aufruf* aufruf, std::string* fehler) {
  argumente.insert(argumente.begin(), "tavo");
  return parseAufruf(static_cast<int>(argumente.size()), argumente.data(), aufruf, fehler);
}

TEST(ArgumenteTest, SplitsCommandOptionsAndArguments) {
  Aufruf a;
  std::string fehler;
  ASSERT_TRUE(parse({"--plugin", "/p.so", "validate", "--format=json", "a.xml", "--show-fields",
                     "-j", "3", "--", "--b.xml"},
                    &a, &fehler))
      << fehler;
  EXPECT_EQ("/p.so", a.plugin);
  EXPECT_EQ("validate", a.befehl);
  EXPECT_EQ((std::vector<std::string>{"a.xml", "--b.xml"}), a.positionen);
  EXPECT_EQ("json", a.wert("--format", "text"));
  EXPECT_EQ("3", a.wert("--jobs", "1"));
  EXPECT_TRUE(a.hat("--show-fields"));

  ASSERT_TRUE(parse({"template", "58", "2011", "-o", "out.xml", "--plugin=x.so"}, &a, &fehler));
  EXPECT_EQ("out.xml", a.wert("--output", ""));
  EXPECT_EQ("x.so", a.plugin);
  EXPECT_EQ("text", a.wert("--format", "text"));

  ASSERT_TRUE(parse({"field", "--help"}, &a, &fehler));  // counts not checked with --help
  EXPECT_TRUE(a.hilfe);
  ASSERT_TRUE(parse({"-h"}, &a, &fehler));
  EXPECT_TRUE(a.hilfe);
  EXPECT_EQ("", a.befehl);
}

TEST(ArgumenteTest, RefusesWhatDoesNotFit) {
  const struct {
    std::vector<const char*> argumente;
    const char* meldung;
  } kFaelle[] = {
      {{}, "no command"},
      {{"check", "a.xml"}, "unknown command 'check'"},
      {{"validate"}, "validate needs more arguments"},
      {{"validate", "--frmat", "json", "a.xml"}, "unknown option '--frmat' for validate"},
      {{"validate", "a.xml", "--format"}, "--format needs a value"},
      {{"validate", "--show-fields=yes", "a.xml"}, "takes no value"},
      {{"info", "extra"}, "unexpected argument 'extra' for info"},
      {{"info", "--jobs", "2"}, "unknown option '--jobs' for info"},
      {{"--format", "json", "info"}, "unknown option '--format'"},
      {{"field", "58", "2011"}, "field needs more arguments"},
      {{"attribute", "a", "b"}, "unexpected argument 'b'"},
  };
  for (const auto& f : kFaelle) {
    Aufruf a;
    std::string fehler;
    EXPECT_FALSE(parse(f.argumente, &a, &fehler)) << f.meldung;
    EXPECT_NE(std::string::npos, fehler.find(f.meldung)) << fehler;
  }
}

TEST(ArgumenteTest, EveryCommandHasHelpWithExamples) {
  EXPECT_NE(std::string::npos, getAllgemeineHilfe().find("tavo validate"));
  for (const BefehlBeschreibung& b : getBefehle()) {
    const std::string hilfe = getBefehlsHilfe(b);
    EXPECT_EQ(0u, hilfe.find(std::string("Usage: tavo [--plugin PATH] ") + b.name)) << hilfe;
    EXPECT_NE(std::string::npos, hilfe.find("Examples:\n  tavo " + std::string(b.name)));
  }
}

TEST(ArgumenteTest, LeseGanzzahlTakesDigitsWithinBounds) {
  long wert = -1;
  EXPECT_TRUE(leseGanzzahl("8", 1, 256, &wert));
  EXPECT_EQ(8, wert);
  for (const char* text : {"", "0", "257", "-1", "+3", " 3", "3x", "99999999999999999999"}) {
    EXPECT_FALSE(leseGanzzahl(text, 1, 256, &wert)) << text;
  }
}

}  // namespace
}  // namespace cli
}  // namespace tavo
