// Table tests of the case file's pre-scan on its own: where it cuts, which
// lines it gives, what it refuses, whatever the piece size and wherever its
// read blocks end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tavo/fall_leser.h"

namespace tavo {
namespace host {
namespace {

using Art = FallEintrag::Art;

// What the pre-scan made of one text, its pieces taken together.
struct Schnitt {
  std::string text;                    // the pieces' texts joined
  std::vector<std::size_t> anfaenge;   // each case's offset in `text`; npos: rejected
  std::vector<long> zeilen;            // each case's line
  std::vector<int> nummern;            // each case's (first) number
  std::vector<int> anzahlen;           // ... and the cases it holds
  std::vector<long> startZeilen;       // every start tag's line
  std::vector<FallEintrag> eintraege;  // the entries made in place of bytes
  std::string kodierung;
  std::string kopf;  // the head of the last piece
  bool letztes = false;
  long offenSeit = 0;

  const FallEintrag* dateiFehler() const {
    for (const FallEintrag& e : eintraege) {
      if (e.art == Art::kDateiFehler) return &e;
    }
    return nullptr;
  }
  // The start of each case as the original text shows it.
  std::vector<std::string> koepfe(std::size_t laenge) const {
    std::vector<std::string> k;
    for (std::size_t a : anfaenge)
      k.push_back(a == std::string::npos ? "-" : text.substr(a, laenge));
    return k;
  }
  // Everything, to compare cuts of one text.
  std::string beschreibung() const {
    std::string b = kodierung + "|" + kopf + "|" + std::to_string(letztes) + " " +
                    std::to_string(offenSeit) + "\n";
    for (std::size_t i = 0; i < nummern.size(); ++i) {
      b += "#" + std::to_string(nummern[i]) + "x" + std::to_string(anzahlen[i]) + " @" +
           std::to_string(zeilen[i]) + " +" + std::to_string(anfaenge[i]) + "\n";
    }
    for (long z : startZeilen) b += std::to_string(z) + " ";
    for (const FallEintrag& e : eintraege) {
      b += "\n" + std::to_string(static_cast<int>(e.art)) + " #" + std::to_string(e.nummer) + " @" +
           std::to_string(e.zeile) + " !" + std::to_string(e.fehlerZeile) + " -" +
           std::to_string(e.nichtGelesen) + " " + e.fehler;
    }
    return b + "\n" + text;
  }
};

Schnitt schneide(const std::string& inhalt, std::size_t stueckBytes = 1) {
  Schnitt s;
  std::unique_ptr<FallZerleger> z = FallZerleger::ausText(inhalt, stueckBytes);
  FallStueck st;
  while (z->naechstes(&st)) {
    // The line a piece begins on is the one its text begins on, as long as
    // no case was rejected before it.
    if (!st.text.empty() && s.eintraege.empty()) {
      EXPECT_EQ(1 + std::count(s.text.begin(), s.text.end(), '\n'), st.ersteZeile) << s.text;
    }
    int nummer = st.ersteNummer;
    for (const FallStueck::Fall& f : st.faelle) {
      EXPECT_TRUE(f.anfang < st.text.size() && st.text[f.anfang] == '<') << st.text;
      EXPECT_LT(f.startTag, st.startZeilen.size());
      EXPECT_EQ(f.zeile, st.startZeilen[f.startTag]);
      s.anfaenge.push_back(s.text.size() + f.anfang);
      s.zeilen.push_back(f.zeile);
      EXPECT_EQ(nummer, f.nummer);
      s.nummern.push_back(nummer);
      s.anzahlen.push_back(f.anzahl);
      nummer += f.anzahl;  // an element of a transfer file: one number per return
    }
    if (st.eintrag != nullptr) {
      EXPECT_TRUE(st.text.empty());
      if (st.eintrag->art == Art::kFall) {
        s.anfaenge.push_back(std::string::npos);
        s.zeilen.push_back(st.eintrag->zeile);
        s.nummern.push_back(st.eintrag->nummer);
        s.anzahlen.push_back(1);
      }
      s.eintraege.push_back(std::move(*st.eintrag));
    }
    s.text += st.text;
    s.startZeilen.insert(s.startZeilen.end(), st.startZeilen.begin(), st.startZeilen.end());
    if (!st.kodierung.empty()) s.kodierung = st.kodierung;
    s.kopf = st.kopf ? *st.kopf : "";
    s.letztes = st.letztes;
    s.offenSeit = st.offenSeit;
  }
  FallStueck danach;
  EXPECT_FALSE(z->naechstes(&danach));  // done stays done
  return s;
}

// Cut before every case, at a few bytes and whole: the same cases.
Schnitt schneideJeder(const std::string& inhalt) {
  Schnitt s = schneide(inhalt, 1);
  EXPECT_EQ(s.beschreibung(), schneide(inhalt, 7).beschreibung());
  EXPECT_EQ(s.beschreibung(), schneide(inhalt).beschreibung());
  EXPECT_EQ(s.beschreibung(), schneide(inhalt, std::string::npos).beschreibung());
  return s;
}

std::string mitZeilenende(const std::string& text, const std::string& nl) {
  std::string ergebnis;
  for (char c : text) ergebnis += c == '\n' ? nl : std::string(1, c);
  return ergebnis;
}

const std::vector<std::string> kDreiKoepfe = {"<Steuerfall n=\"1\"", "<Steuerfall n=\"2\"",
                                              "<Steuerfall n=\"3\""};

// Markup that holds what looks like a case boundary, inside case 2 or
// between cases 1 and 2: never a cut.
TEST(FallZerlegerTest, NoBoundaryInsideCommentsCdataPisValuesOrOtherElements) {
  const struct {
    const char* zwischen;            // between case 1 and case 2
    const char* attribute;           // in case 2's start tag
    const char* innen;               // the content of case 2
    const char* gehalten = nullptr;  // what the pieces hold of `zwischen`, when not all of it
  } kFaelle[] = {
      {"<!-- </Steuerfall><Steuerfall n=\"x\"> - -> ->\n-->", "", "", "<!--\n-->"},
      {"", "", "<!-- </Steuerfall>\n<Steuerfall n=\"x\"> -->"},
      {"<?p </Steuerfall><Steuerfall n='x'> ? > ?"
       "?>",
       "", "", "<?p?>"},
      {"", "", "<?p </Steuerfall><Steuerfall n='x'>?>"},
      {"", "", "<![CDATA[</Steuerfall><Steuerfall n=\"x\"> ]] ]>]]]>"},
      {"", " a=\"x>/Steuerfall>'\" b='y>\"/>\"'", ""},
      {"", " a\n\t=\n'>'\n", "<Feld name=\"09\" w='>'>1</Feld>"},
      {"", "", "<Feld name=\"09\"><Steuerfall n=\"x\"><Steuerfall/></Steuerfall></Feld>"},
      {"", "", "<Steuerfall n=\"x\"/><p:Steuerfall xmlns:p='u'></p:Steuerfall>"},
  };
  const auto datei = [](const std::string& zwischen, const std::string& attribute,
                        const std::string& innen) {
    return std::string("<?xml version=\"1.0\"?>\n<Steuerfaelle>\n") + "<Steuerfall n=\"1\"/>\n" +
           zwischen + "<Steuerfall n=\"2\"" + attribute + ">" + innen + "</Steuerfall >\n" +
           "<Steuerfall n=\"3\"></Steuerfall>\n</Steuerfaelle>\n";
  };
  for (const auto& f : kFaelle) {
    const std::string text = datei(f.zwischen, f.attribute, f.innen);
    SCOPED_TRACE(text);
    const Schnitt s = schneideJeder(text);
    EXPECT_EQ(f.gehalten == nullptr ? text : datei(f.gehalten, f.attribute, f.innen), s.text);
    EXPECT_EQ(kDreiKoepfe, s.koepfe(17));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), s.nummern);
    EXPECT_TRUE(s.eintraege.empty()) << s.beschreibung();
    EXPECT_TRUE(s.letztes);
    EXPECT_EQ(0, s.offenSeit);
  }
  // Another element between cases ends the file there, whatever it holds;
  // the cases after it are counted.
  for (const char* fremd : {"<Fremd><Steuerfall n=\"x\"></Steuerfall></Fremd>",
                            "<p:Steuerfall xmlns:p='u' n=\"x\"/>", "<Steuerfallx/>"}) {
    SCOPED_TRACE(fremd);
    const Schnitt s = schneideJeder(datei(fremd, "", ""));
    EXPECT_EQ((std::vector<int>{1}), s.nummern);
    ASSERT_NE(nullptr, s.dateiFehler()) << s.beschreibung();
    EXPECT_EQ(0u, s.dateiFehler()->fehler.find("unknown element ")) << s.dateiFehler()->fehler;
    EXPECT_EQ(2, s.dateiFehler()->nichtGelesen);
  }
  // A case as the root: the only case, whatever it holds.
  const std::string einzeln =
      "<Steuerfall n=\"1\"><!-- <Steuerfall> --><Steuerfall/></Steuerfall>\n<!-- c -->\n";
  const Schnitt s = schneideJeder(einzeln);
  // A comment after the root is not kept.
  EXPECT_EQ(einzeln.substr(0, einzeln.size() - 11) + "<!---->\n", s.text);
  EXPECT_EQ(std::vector<std::size_t>{0}, s.anfaenge);
}

TEST(FallZerlegerTest, LinesEndWithLfCrLfOrALoneCr) {
  const std::string lf =
      "<?xml version=\"1.0\"\n encoding=\"UTF-8\"?>\n<Steuerfaelle\n>\n\n"
      "\t<Steuerfall n=\"1\"\n a='x\ny'>\n<!-- a\nb -->\n<Feld\nname=\"09\">1\n2</Feld>\n"
      "<![CDATA[\n]]><?p\n?></Steuerfall\n>\n<Steuerfall n=\"2\"/>\n\n"
      "<Steuerfall n=\"3\"\n/></Steuerfaelle>\n";
  const Schnitt soll = schneideJeder(lf);
  EXPECT_EQ(lf, soll.text);
  EXPECT_EQ((std::vector<long>{6, 18, 20}), soll.zeilen);
  EXPECT_EQ((std::vector<long>{3, 6, 11, 18, 20}), soll.startZeilen);
  // The declaration spans lines; the head given to later pieces is one line.
  EXPECT_EQ("<?xml version=\"1.0\"  encoding=\"UTF-8\"?><Steuerfaelle>", soll.kopf);
  for (const char* nl : {"\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(nl));
    EXPECT_EQ(soll.beschreibung(), schneideJeder(mitZeilenende(lf, nl)).beschreibung());
  }
  // LF CR is two line ends, CR CR LF two.
  const Schnitt gemischt =
      schneideJeder("<Steuerfaelle>\n\r<Steuerfall/>\r\r\n<Steuerfall/></Steuerfaelle>");
  EXPECT_EQ((std::vector<long>{3, 5}), gemischt.zeilen);
  EXPECT_EQ("<Steuerfaelle>\n\n<Steuerfall/>\n\n<Steuerfall/></Steuerfaelle>", gemischt.text);
}

// The file is read in blocks: every construct, cut by a block's end at each
// of its bytes, gives the same cases. A value of the root's start tag in
// front moves the block's end; it is taken out again before comparing.
TEST(FallZerlegerTest, EveryEndOfAReadBlockGivesTheSameCases) {
  const std::string muster =
      "<Steuerfall n=\"1\" a='>\"' b=\"'\">\r\n<Feld name=\"09\">1</Feld><!-- -- -->"
      "<?p ?? ?><![CDATA[]]]]></Steuerfall>\r<!-- <Steuerfall/> -->\n"
      // A slash ends a tag only as its last byte outside the values.
      "<Steuerfall n=\"2\"><Steuerfall/></Steuerfall\n>\r\n<Steuerfall n=\"3\" a=/'x' "
      "b=\"1\n/\"/\n><Steuerfall n=\"x\"/></Steuerfall>"
      "\n \t\n<Steuerfall n=\"4\"\n/>\n</Steuerfaelle>\r\n";
  const std::string kopf = "\xEF\xBB\xBF<?xml version='1.0'?><Steuerfaelle f=\"";
  const std::size_t kBlock = 1 << 20;  // the pre-scan's read block
  const Schnitt ganz = schneide(kopf + "\">" + muster);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ganz.nummern);
  EXPECT_EQ(10, ganz.zeilen.back());
  const std::string soll = ganz.beschreibung();
  for (std::size_t versatz = 0; versatz <= muster.size(); ++versatz) {
    SCOPED_TRACE(versatz);
    const std::size_t fueller = kBlock - muster.size() + versatz - kopf.size() - 2;
    Schnitt s = schneide(kopf + std::string(fueller, 'x') + "\">" + muster);
    s.text.erase(kopf.size(), fueller);
    for (std::size_t& a : s.anfaenge) a -= fueller;
    ASSERT_EQ(soll, s.beschreibung());
  }
}

TEST(FallZerlegerTest, ByteOrderMarksAndDeclaredEncodings) {
  const std::string faelle = "<Steuerfaelle>\n<Steuerfall/>\n<Steuerfall/>\n</Steuerfaelle>";
  const struct {
    std::string prolog;
    const char* kodierung;
    const char* fehler;  // nullptr: none
  } kFaelle[] = {
      {"", "", nullptr},
      {"\xEF\xBB\xBF", "", nullptr},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding='ISO-8859-15'?>\n", "ISO-8859-15", nullptr},
      {"<?xml version=\"1.0\" encoding = \"utf-8\" ?>\n", "utf-8", nullptr},
      {"<?xml version=\"1.0\"?>\n", "", nullptr},
      // Not the declaration: a PI of another name, one not at the start.
      {"<?xml-stylesheet href='encoding=\"UTF-16\"'?>\n", "", nullptr},
      {"\n<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n", "", nullptr},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", "", "two byte-order marks"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\"?>", "", "two byte-order marks"},
      {"\xFF\xFE", "", "UTF-16 byte-order mark"},
      {"\xFE\xFF", "", "UTF-16 byte-order mark"},
      {std::string("\xFF\xFE<\0", 4), "", "UTF-16 byte-order mark"},
      {std::string("\0<", 2), "", "ASCII-compatible"},
      {std::string("<\0?\0", 4), "", "ASCII-compatible"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "UTF-16", "\"UTF-16\" is not supported"},
      {"<?xml version=\"1.0\" encoding='EBCDIC-US'?>", "EBCDIC-US", "is not supported"},
      {"<?xml version=\"1.0\" encoding=\"" + std::string(2000, 'a') + "\"?>", "",
       "declaration is too long"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(testing::PrintToString(f.prolog));
    const Schnitt s = schneideJeder(f.prolog + faelle);
    const FallEintrag* fehler = s.dateiFehler();
    if (f.fehler == nullptr) {
      EXPECT_EQ(f.kodierung, s.kodierung);
      EXPECT_EQ(nullptr, fehler) << fehler->fehler;
      EXPECT_EQ(f.prolog + faelle, s.text);
      ASSERT_EQ(2u, s.anfaenge.size());
      EXPECT_EQ(s.zeilen[0] + 1, s.zeilen[1]);
      EXPECT_EQ(faelle.substr(15), s.text.substr(s.anfaenge[0]).substr(0, faelle.size() - 15));
    } else {
      ASSERT_NE(nullptr, fehler);
      EXPECT_NE(std::string::npos, fehler->fehler.find(f.fehler)) << fehler->fehler;
      EXPECT_TRUE(s.text.empty());  // nothing of it reaches the parser
      // The cases after it are counted where the markup is still ASCII.
      if (f.prolog.find('\0') == std::string::npos) {
        EXPECT_EQ(2, fehler->nichtGelesen);
      }
    }
  }
}

TEST(FallZerlegerTest, RefusesADocumentTypeBeforeItReachesTheParser) {
  const std::string faelle =
      "<Steuerfaelle>\n<Steuerfall/>\n<Steuerfall>&x;</Steuerfall>\n</Steuerfaelle>\n";
  for (const std::string prolog : {
           "<!DOCTYPE Steuerfaelle [<!ENTITY x \"<Steuerfall/>\">]>\n",
           "<?xml version=\"1.0\"?>\n<!-- c -->\n<?p?>\n<!DOCTYPE Steuerfaelle SYSTEM \"d\">\n",
           "\xEF\xBB\xBF<!DOCTYPE Steuerfaelle>",
           "<!ENTITY x 'y'>\n",
           "<!-x>\n",
       }) {
    SCOPED_TRACE(prolog);
    const Schnitt s = schneideJeder(prolog + faelle);
    const FallEintrag* fehler = s.dateiFehler();
    ASSERT_NE(nullptr, fehler);
    EXPECT_NE(std::string::npos, fehler->fehler.find("declaration")) << fehler->fehler;
    EXPECT_TRUE(s.text.empty());
    EXPECT_TRUE(s.anfaenge.empty());
    EXPECT_EQ(2, fehler->nichtGelesen);
  }
  // Inside a comment or a PI it is text, and not kept.
  const std::string text = "<!-- <!DOCTYPE x> --><?p <!DOCTYPE x>?>" + faelle;
  const Schnitt s = schneideJeder(text);
  EXPECT_EQ(nullptr, s.dateiFehler());
  EXPECT_EQ("<!----><?p?>" + faelle, s.text);
  EXPECT_EQ(2u, s.anfaenge.size());
}

TEST(FallZerlegerTest, CapsTheAttributesOfATagInOnePass) {
  auto tag = [](const std::string& name, int n) {
    std::string t = "<" + name;
    for (int i = 0; i < n; ++i) t += (i % 2 ? " a" : "\nb") + std::to_string(i) + "='>'";
    return t;
  };
  const int kMax = FallZerleger::kMaxAttribute;
  const std::string text = "<Steuerfaelle>\n" + tag("Steuerfall", kMax) + "/>\n" +
                           tag("Steuerfall", kMax + 1) + "/>\n<Steuerfall>" + tag("Feld", 1000000) +
                           "/></Steuerfall>\n" + tag("Steuerfall", 1000000) + ">\n</Steuerfall>" +
                           "<Steuerfall n=\"5\"/>\n</Steuerfaelle>\n";
  const Schnitt s = schneideJeder(text);
  ASSERT_EQ((std::vector<int>{1, 2, 3, 4, 5}), s.nummern);
  EXPECT_EQ("<Steuerfall\nb0", s.text.substr(s.anfaenge[0], 14));
  EXPECT_EQ((std::vector<std::size_t>(3, std::string::npos)),
            std::vector<std::size_t>(s.anfaenge.begin() + 1, s.anfaenge.begin() + 4));
  EXPECT_EQ("<Steuerfall n=\"5\"", s.text.substr(s.anfaenge[4], 17));
  ASSERT_EQ(3u, s.eintraege.size());
  for (const FallEintrag& e : s.eintraege) {
    EXPECT_EQ(Art::kFall, e.art);
    EXPECT_NE(std::string::npos,
              e.fehler.find("has more than " + std::to_string(kMax) + " attributes"))
        << e.fehler;
  }
  EXPECT_EQ(s.zeilen[1], s.eintraege[0].zeile);
  // A rejected case's bytes reach no parser.
  EXPECT_EQ(std::string::npos, s.text.find("b1000"));
  EXPECT_EQ(std::string::npos, s.text.find(tag("Steuerfall", kMax + 1)));
}

// A start tag broken by a '<' is over at the next tag: the end of a case's
// start tag is the case's, not the broken root tag's.
TEST(FallZerlegerTest, ABrokenStartTagEndsAtTheNextTag) {
  std::string viele;
  for (int i = 0; i <= FallZerleger::kMaxAttribute; ++i) viele += " a" + std::to_string(i) + "=''";
  for (const std::string wurzel : {"<Steuerfaelle a=\"x", "<Steuerfaelle a=\"x\" <"}) {
    SCOPED_TRACE(wurzel);
    const std::string text = wurzel + "<Steuerfall n=\"1\"/>\n<Steuerfall" + viele +
                             "/>\n<Steuerfall n=\"3\"/>\n</Steuerfaelle>\n";
    const Schnitt s = schneideJeder(text);
    EXPECT_EQ(nullptr, s.dateiFehler());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), s.nummern);
    EXPECT_EQ((std::vector<long>{1, 2, 3}), s.zeilen);
  }
}

// Blanks between cases are counted in runs; a piece may end in a run longer
// than a piece, and the lines stay the file's.
TEST(FallZerlegerTest, BlanksBetweenCasesLongerThanAPiece) {
  const std::string leer = "\n \t\n" + std::string(20, ' ') + "\n";
  const std::string text = "<Steuerfaelle>" + leer + "<Steuerfall n=\"1\"/>" + leer +
                           "<Steuerfall n=\"2\"/>" + leer + "x" + leer + "<Steuerfall n=\"3\"/>" +
                           leer + "</Steuerfaelle>" + leer;
  const Schnitt s = schneideJeder(text);
  EXPECT_EQ(text, s.text);
  EXPECT_EQ((std::vector<long>{4, 7, 13}), s.zeilen);
  EXPECT_TRUE(s.eintraege.empty()) << s.beschreibung();
}

// Of a transfer file, each Steuerfall directly inside an Anmeldungssteuern
// element takes a number, whatever the piece size; one deeper does not. A
// rejected element is one entry, and the numbers of its further returns are
// skipped.
TEST(FallZerlegerTest, EachReturnOfATransferElementTakesANumber) {
  const std::string zwei =
      "<Anmeldungssteuern><Steuerfall/><Steuerfall><X><Steuerfall/></X>"
      "</Steuerfall></Anmeldungssteuern>\n";
  const std::string eine = "<Anmeldungssteuern><Steuerfall/></Anmeldungssteuern>\n";
  std::string viele = "<Anmeldungssteuern><Steuerfall/><Steuerfall";
  for (int i = 0; i <= FallZerleger::kMaxAttribute; ++i) viele += " a" + std::to_string(i) + "=''";
  viele += "/><Steuerfall/></Anmeldungssteuern>\n";

  const Schnitt s = schneideJeder("<U>\n" + zwei + eine + zwei + "</U>\n");
  EXPECT_EQ((std::vector<int>{1, 3, 4}), s.nummern);
  EXPECT_EQ((std::vector<int>{2, 1, 2}), s.anzahlen);
  EXPECT_EQ((std::vector<long>{2, 3, 4}), s.zeilen);
  EXPECT_TRUE(s.eintraege.empty()) << s.beschreibung();

  const Schnitt r = schneideJeder("<U>\n" + zwei + viele + eine + "</U>\n");
  EXPECT_EQ((std::vector<int>{1, 3, 6}), r.nummern);
  ASSERT_EQ(1u, r.eintraege.size()) << r.beschreibung();
  EXPECT_EQ(Art::kFall, r.eintraege[0].art);
  EXPECT_EQ(3, r.eintraege[0].nummer);
  EXPECT_EQ(3, r.eintraege[0].zeile);
}

TEST(FallZerlegerTest, TextEndingInsideACaseOrAConstruct) {
  const struct {
    const char* text;
    std::size_t faelle;
    long offenSeit;  // 0: the text ends outside all markup
  } kFaelle[] = {
      {"<Steuerfaelle>\n<Steuerfall><Feld>1", 1, 0},
      {"<Steuerfaelle>\n<Steuerfall>\n<!-- x", 1, 3},
      {"<Steuerfaelle>\n<Steuerfall a=\"\n", 1, 2},
      {"<Steuerfaelle>\n<Steuerfall/>\n<![CDATA[", 1, 3},
      {"<Steuerfaelle>\n<Steuerfall/>\n<?p", 1, 3},
      {"<Steuerfaelle><Steuerfall/>", 1, 0},
      {"<?xml version='1.0'", 0, 1},
      {"<", 0, 1},
      {"", 0, 0},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const Schnitt s = schneideJeder(f.text);
    EXPECT_EQ(f.text, s.text);
    EXPECT_EQ(f.faelle, s.anfaenge.size());
    EXPECT_TRUE(s.letztes);
    EXPECT_EQ(f.offenSeit, s.offenSeit);
  }
}

}  // namespace
}  // namespace host
}  // namespace tavo
