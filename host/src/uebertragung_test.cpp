// The reader on transfer files: the mapping, the detection by content, and
// the qualities it shares with the case reader (a broken return costs only
// itself, pieces read as the whole file).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "fall_leser_testhilfe.h"
#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"

namespace tavo {
namespace host {
namespace {

using Art = FallEintrag::Art;

// Checks what FallLeser gives for transfer files: a test puts its XML together as a string, partly
// with anmeldung() and umschlag(), reads it and compares the entries or their beschreibe() text.
// Expected lines are written out by hand, so they depend on the exact layout those two builders
// produce.
class UebertragungTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the first test of the suite, which meets the rule that
  // initialisiere() comes before the first reader.
  static void SetUpTestSuite() { FallLeser::initialisiere(); }

  // The texts read through here are far below kStueckBytes (256 KiB), so their length causes no
  // cut. Tests about cutting call FallLeser::ausText themselves with a small size.
  static std::vector<FallEintrag> lies(const std::string& text,
                                       Eingabeformat format = Eingabeformat::kAuto) {
    return liesAlle(FallLeser::ausText(text, FallZerleger::kStueckBytes, format));
  }
};

// One return of March 2011; `innen` goes into the return element after
// the tax number.
std::string anmeldung(const std::string& innen, const std::string& zeitraum = "03") {
  return "<Anmeldungssteuern art=\"UStVA\" version=\"201101\">\n"
         "<DatenLieferant><Name>Lieferant</Name><PLZ>28195</PLZ></DatenLieferant>\n"
         "<Erstellungsdatum>20110410</Erstellungsdatum>\n"
         "<Steuerfall>\n"
         "<Umsatzsteuervoranmeldung>\n"
         "<Jahr>2011</Jahr>\n"
         "<Zeitraum>" +
         zeitraum +
         "</Zeitraum>\n"
         "<Steuernummer>2801012345678</Steuernummer>\n" +
         innen +
         "</Umsatzsteuervoranmeldung>\n"
         "</Steuerfall>\n"
         "</Anmeldungssteuern>\n";
}

// An envelope of data blocks, one return each.
std::string umschlag(const std::vector<std::string>& inhalte) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"
      "<u:Umschlag xmlns:u=\"urn:u\">\n<u:Kopf><u:Verschluesselung>PKCS#7</u:Verschluesselung>"
      "</u:Kopf>\n<u:Teil>\n";
  for (const std::string& innen : inhalte) {
    // Content of one line makes a block 16 lines long, empty content 15, so an expected line in a
    // later block depends on what the earlier blocks hold.
    text += "<u:Block><u:BlockKopf>1</u:BlockKopf>\n<u:Daten>\n" + anmeldung(innen) +
            "</u:Daten>\n</u:Block>\n";
  }
  return text + "</u:Teil>\n</u:Umschlag>\n";
}

TEST_F(UebertragungTest, MapsAReturnOntoACase) {
  const std::vector<FallEintrag> e = lies(anmeldung("<Kz09>12345</Kz09>\n<Kz83>540.00</Kz83>\n"));
  ASSERT_EQ(1u, e.size());
  // Stops the test if the case was rejected, since the next line dereferences the pointer; the
  // reader's message is printed with the failure.
  ASSERT_NE(nullptr, e[0].fall) << e[0].fehler;
  const auto& fall = *e[0].fall;
  EXPECT_EQ(58, fall.getUnterfallart().getCode());
  EXPECT_EQ("201103", fall.getVeranlagungszeitraum().getWert());
  // No element names the office here: 2801 is the first four digits of the Steuernummer
  // 2801012345678.
  EXPECT_EQ(2801, fall.getFinanzamtsnummer());
  EXPECT_EQ("201101", fall.getVersion());
  EXPECT_FALSE(fall.istSVZAnmeldung());
  EXPECT_EQ(1, e[0].nummer);
  EXPECT_EQ(4, e[0].zeile);  // the Steuerfall
  // The data supplier and creation date first, then the return's own fields
  // in file order, each with the line of its element.
  EXPECT_EQ(
      "0 #1 @4 !0 -0 \n"
      "  DATENLIEFERANT_NAME/0/1/1=Lieferant @2\n"
      "  DATENLIEFERANT_PLZ/0/1/1=28195 @2\n"
      "  ERSTELLUNGS_DATUM/0/1/1=10042011 @3\n"
      "  SATZ_4_STEUERNUMMER/0/1/1=2801012345678 @8\n"
      "  09/0/1/1=12345 @9\n"
      "  83/0/1/1=540.00 @10\n",
      beschreibe(e));

  // Both kinds give the code 57, so the svz flag is what tells them apart.
  const struct {
    const char* element;
    int unterfallart;
    bool svz;
  } kArten[] = {{"Dauerfristverlaengerung", 57, false},
                {"Umsatzsteuersondervorauszahlung", 57, true}};
  for (const auto& a : kArten) {
    SCOPED_TRACE(a.element);
    // DatenLieferant and Erstellungsdatum are left out, which shows that a return is read without
    // them.
    const std::vector<FallEintrag> f =
        lies(std::string("<Anmeldungssteuern version=\"201101\"><Steuerfall><") + a.element +
             "><Jahr>2011</Jahr><Steuernummer>2801012345678</Steuernummer><Kz38>1200</Kz38></" +
             a.element + "></Steuerfall></Anmeldungssteuern>");
    ASSERT_EQ(1u, f.size());
    ASSERT_NE(nullptr, f[0].fall) << f[0].fehler;
    EXPECT_EQ(a.unterfallart, f[0].fall->getUnterfallart().getCode());
    // With no Zeitraum element the period is the year followed by the code 00.
    EXPECT_EQ("201100", f[0].fall->getVeranlagungszeitraum().getWert());
    EXPECT_EQ(a.svz, f[0].fall->istSVZAnmeldung());
  }
}

TEST_F(UebertragungTest, TellsTheFormatByContent) {
  const std::string fall =
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\"/>";
  // Anmeldungssteuern stands two levels below the root and in another namespace than its wrapper,
  // so neither the root element nor a prefix can identify it.
  const std::string tief =
      "<a:Huelle xmlns:a=\"urn:a\"><a:Daten><x:Anmeldungssteuern xmlns:x=\"urn:x\" "
      "version=\"201101\"><x:Steuerfall><x:Umsatzsteuervoranmeldung><x:Jahr>2011</x:Jahr>"
      "<x:Zeitraum>03</x:Zeitraum><x:Steuernummer>2801012345678</x:Steuernummer>"
      "</x:Umsatzsteuervoranmeldung></x:Steuerfall></x:Anmeldungssteuern></a:Daten></a:Huelle>";
  // `tief` is read with kAuto and with kUebertragung but refused with kFaelle: a format that is
  // given explicitly overrules what the content would tell.
  const struct {
    std::string text;
    Eingabeformat format;
    const char* fehler;  // of the first entry; empty: a case is read
  } kFaelle[] = {
      {"<Steuerfaelle>" + fall + "</Steuerfaelle>", Eingabeformat::kAuto, ""},
      {fall, Eingabeformat::kAuto, ""},
      {tief, Eingabeformat::kAuto, ""},
      {tief, Eingabeformat::kUebertragung, ""},
      {"<Wurzel><Steuerfall/></Wurzel>", Eingabeformat::kAuto,
       "the file is neither a case file (its root element would be Steuerfaelle or Steuerfall) "
       "nor a transfer file (it holds no Anmeldungssteuern element); its root element is "
       "\"Wurzel\""},
      {tief, Eingabeformat::kFaelle,
       "the root element is \"a:Huelle\"; expected Steuerfaelle or Steuerfall"},
      {"<Steuerfaelle>" + fall + "</Steuerfaelle>", Eingabeformat::kUebertragung,
       "the file holds no Anmeldungssteuern element: it is no transfer file"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const std::vector<FallEintrag> e = lies(f.text, f.format);
    // The number of entries is left open, as only the first is compared; this guards the index.
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(f.fehler, e[0].fehler);
    // An empty expected message demands a case and any other message demands that there is none,
    // so an entry with both or with neither fails.
    EXPECT_EQ(f.fehler[0] == '\0', e[0].fall != nullptr);
  }
}

// The faults a return can hold, each costing only its return; the line is
// counted from the return's Steuernummer.
const struct {
  // Goes into the middle one of three returns. A fragment may close and reopen elements: the last
  // one does so to put a second return into the same Steuerfall while the tags still balance.
  const char* innen;
  const char* meldung;  // part of the message
  // It is 2 where the fault shows one line further down: at the second of two Kz81, at the end tag
  // met while Kz81 is still open, or at the return that follows a closed one.
  int zeile;            // of the error, after the Steuernummer's
} kKaputt[] = {
    {"<Kz81a>1</Kz81a>\n", "unknown element \"Kz81a\" in the return (did you mean \"Kz81\"?)", 1},
    {"<Kz81>1</Kz81>\n<Kz81>2</Kz81>\n", "\"Kz81\" appears twice", 2},
    {"<Kz81><b>1</b></Kz81>\n", "element \"b\" inside \"Kz81\"; a value is text only", 1},
    {"<Kz81 x=\"1\">1</Kz81>\n", "unknown attribute \"x\" on \"Kz81\"", 1},
    {"Text\n", "text outside the value elements of the return", 1},
    {"<Kz81>A & B</Kz81>\n", "a bare \"&\" on line", 1},
    {"<Kz81>&e;</Kz81>\n", "the entity \"&e;\"", 1},
    {"<Kz81>1\n", "is not closed", 2},
    {"</Umsatzsteuervoranmeldung>\n<Dauerfristverlaengerung><Jahr>2011</Jahr>"
     "</Dauerfristverlaengerung><Umsatzsteuervoranmeldung>\n",
     "a second return \"Dauerfristverlaengerung\" in one Steuerfall", 2},
};

TEST_F(UebertragungTest, ABrokenReturnCostsOnlyItself) {
  for (const auto& k : kKaputt) {
    SCOPED_TRACE(k.innen);
    // Intact returns stand on both sides of the broken one. The first shows that earlier results
    // are kept, the third that reading resumes after the fault, even where the XML itself is not
    // well formed, as with the unclosed Kz81.
    const std::string text = umschlag({"<Kz81>1</Kz81>\n", k.innen, "<Kz81>3</Kz81>\n"});
    const std::vector<FallEintrag> e = lies(text);
    ASSERT_EQ(3u, e.size()) << beschreibe(e);
    // The rejected return keeps the number 2 and the kind kFall, so the one after it is still
    // number 3; its missing `fall` is what marks it.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(i + 1, e[i].nummer);
      EXPECT_EQ(Art::kFall, e[i].art);
      EXPECT_EQ(i != 1, e[i].fall != nullptr) << i << " " << e[i].fehler;
    }
    EXPECT_NE(std::string::npos, e[1].fehler.find(k.meldung)) << e[1].fehler;
    // The second block's Steuernummer is on line 30.
    EXPECT_EQ(30 + k.zeile, e[1].fehlerZeile);
  }
}

TEST_F(UebertragungTest, RejectsAnIncompleteOrImpossibleReturn) {
  // The XML of these rows is well formed and the content is at fault. For example, 2011 and 13
  // join to 201113, whose last two digits are neither a month nor a quarter.
  const struct {
    std::string text;
    const char* meldung;
  } kFaelle[] = {
      {anmeldung("", "13"),
       "Jahr and Zeitraum give 201113: 13 is no period code: months are 01 to 12, quarters 41 "
       "to 44"},
      {anmeldung("", "3"), "Zeitraum \"3\" is not a two-digit period code"},
      {"<Anmeldungssteuern><Steuerfall><Umsatzsteuervoranmeldung><Zeitraum>03</Zeitraum>"
       "<Steuernummer>2801012345678</Steuernummer></Umsatzsteuervoranmeldung></Steuerfall>"
       "</Anmeldungssteuern>",
       "the Umsatzsteuervoranmeldung has no Jahr"},
      {"<Anmeldungssteuern><Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr>"
       "<Zeitraum>03</Zeitraum><Steuernummer>28010123</Steuernummer>"
       "</Umsatzsteuervoranmeldung></Steuerfall></Anmeldungssteuern>",
       "Steuernummer \"28010123\" is not of the 13-digit form"},
      {"<Anmeldungssteuern><Steuerfall><Dauerfristverlaengerung><Jahr>2011</Jahr>"
       "<Zeitraum>03</Zeitraum><Steuernummer>2801012345678</Steuernummer>"
       "</Dauerfristverlaengerung></Steuerfall></Anmeldungssteuern>",
       "the Dauerfristverlaengerung has no Zeitraum: it is for the whole year"},
      {"<Anmeldungssteuern><Steuerfall><Berater><Nmae>x</Nmae></Berater></Steuerfall>"
       "</Anmeldungssteuern>",
       "unknown element \"Nmae\" in an address (did you mean \"Name\"?)"},
      {"<Anmeldungssteuern><Steuerfall/></Anmeldungssteuern>",
       "the Steuerfall holds no return (Umsatzsteuervoranmeldung, Dauerfristverlaengerung or "
       "Umsatzsteuersondervorauszahlung)"},
      {"<Anmeldungssteuern/>", "the Anmeldungssteuern element holds no Steuerfall (no return)"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const std::vector<FallEintrag> e = lies(f.text);
    // One entry is expected even for an Anmeldungssteuern element without any Steuerfall, so an
    // empty element is reported and not passed over.
    ASSERT_EQ(1u, e.size()) << beschreibe(e);
    EXPECT_EQ(nullptr, e[0].fall);
    EXPECT_NE(std::string::npos, e[0].fehler.find(f.meldung)) << e[0].fehler;
  }
}

TEST_F(UebertragungTest, SaysItInTheChosenLanguage) {
  // Whole messages are compared here, not parts of them, so a change of the German wording has to
  // be made in this table too.
  const struct {
    std::string text;
    const char* deutsch;
  } kFaelle[] = {
      {anmeldung("", "13"),
       "Jahr und Zeitraum ergeben 201113: 13 ist kein Zeitraum-Code: Monate sind 01 bis 12, "
       "Quartale 41 bis 44"},
      {"<Anmeldungssteuern><Steuerfall><Umsatzsteuervoranmeldung><Zeitraum>03</Zeitraum>"
       "</Umsatzsteuervoranmeldung></Steuerfall></Anmeldungssteuern>",
       "der Umsatzsteuervoranmeldung fehlt Jahr"},
      {anmeldung("<Kz81>1</Kz81><Kz81>2</Kz81>"), "\"Kz81\" kommt doppelt vor"},
      {anmeldung("<Kz81><x/></Kz81>"),
       "Element \"x\" innerhalb von \"Kz81\"; ein Wert ist nur Text"},
      {"<Anmeldungssteuern versoin=\"1\"><Steuerfall/></Anmeldungssteuern>",
       "unbekanntes Attribut \"versoin\" an Anmeldungssteuern (gemeint ist wohl \"version\")"},
      {"<Anmeldungssteuern art=\"LStA\"><Steuerfall/></Anmeldungssteuern>",
       "art \"LStA\" an Anmeldungssteuern: gelesen werden nur Umsatzsteuer-Voranmeldungen (art "
       "UStVA)"},
      {"<Anmeldungssteuern><Steuerfall><Umsatzsteuervoranmeldung/><Dauerfristverlaengerung/>"
       "</Steuerfall></Anmeldungssteuern>",
       "eine zweite Anmeldung \"Dauerfristverlaengerung\" in einem Steuerfall "
       "(Umsatzsteuervoranmeldung ist die erste)"},
      {"<Anmeldungssteuern><Steuerfall><Berater><Nmae>x</Nmae></Berater></Steuerfall>"
       "</Anmeldungssteuern>",
       "unbekanntes Element \"Nmae\" in einer Adresse (gemeint ist wohl \"Name\")"},
      {"<Anmeldungssteuern><Erstellungsdatum>10.04.2011</Erstellungsdatum><Steuerfall/>"
       "</Anmeldungssteuern>",
       "Erstellungsdatum \"10.04.2011\" ist kein Datum der Form JJJJMMTT"},
      {"<Anmeldungssteuern/>",
       "das Anmeldungssteuern-Element enth\xC3\xA4"
       "lt keinen Steuerfall (keine Anmeldung)"},
  };
  // The language is a setting of the process, not of a reader, so it stays in force until it is
  // set back below.
  setSprache(Sprache::kDeutsch);
  std::vector<std::string> gelesen;
  for (const auto& f : kFaelle) {
    const std::vector<FallEintrag> e = lies(f.text);
    // With any count but one the whole list is kept as text, so the comparison shows what was read
    // and e[0] is not touched on an empty vector.
    gelesen.push_back(e.size() == 1 ? e[0].fehler : beschreibe(e));
  }
  // The other tests compare English text, so English must be back before they run. The checks come
  // after this line and the loop above holds no ASSERT, so a failed check cannot skip it.
  setSprache(Sprache::kEnglisch);
  for (std::size_t i = 0; i < gelesen.size(); ++i) EXPECT_EQ(kFaelle[i].deutsch, gelesen[i]);
}

TEST_F(UebertragungTest, AFaultOfTheAnmeldungssteuernElementRejectsEachOfItsReturns) {
  // Two complete returns, for the periods 03 and 04, with nothing wrong in themselves; what
  // rejects them below is a fault outside them.
  const std::string zwei =
      "<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>03</Zeitraum>"
      "<Steuernummer>2801012345678</Steuernummer></Umsatzsteuervoranmeldung></Steuerfall>\n"
      "<Steuerfall><Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>04</Zeitraum>"
      "<Steuernummer>2801012345678</Steuernummer></Umsatzsteuervoranmeldung></Steuerfall>\n";
  // In the last row the faulty Erstellungsdatum comes after both returns, and still both must be
  // rejected. A reader can therefore not hand out a return as good before its Anmeldungssteuern
  // element has been read to the end.
  const struct {
    std::string text;
    const char* meldung;
  } kFaelle[] = {
      {"<Anmeldungssteuern>\n<DatenLieferant><Nmae>x</Nmae></DatenLieferant>\n" + zwei +
           "</Anmeldungssteuern>",
       "unknown element \"Nmae\" in DatenLieferant (did you mean \"Name\"?)"},
      {"<Anmeldungssteuern art=\"LStA\">\n" + zwei + "</Anmeldungssteuern>",
       "art \"LStA\" on Anmeldungssteuern: only VAT advance returns (art UStVA) are read"},
      {"<Anmeldungssteuern versoin=\"201101\">\n" + zwei + "</Anmeldungssteuern>",
       "unknown attribute \"versoin\" on Anmeldungssteuern (did you mean \"version\"?)"},
      {"<Anmeldungssteuern><Erstellungsdatum>10.04.2011</Erstellungsdatum>\n" + zwei +
           "</Anmeldungssteuern>",
       "Erstellungsdatum \"10.04.2011\" is not a date of the form YYYYMMDD"},
      {"<Anmeldungssteuern>\n" + zwei + "<Erstellungsdatum><x/></Erstellungsdatum>\n" +
           "</Anmeldungssteuern>",
       "element \"x\" inside \"Erstellungsdatum\"; a value is text only"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const std::vector<FallEintrag> e = lies(f.text);
    ASSERT_EQ(2u, e.size()) << beschreibe(e);
    // The message is repeated word for word in both entries instead of being given once for the
    // element, so the number of rejected cases equals the number of returns.
    for (const FallEintrag& eintrag : e) {
      EXPECT_EQ(nullptr, eintrag.fall);
      EXPECT_EQ(f.meldung, eintrag.fehler);
    }
    EXPECT_EQ(1, e[0].nummer);
    EXPECT_EQ(2, e[1].nummer);
  }
  // Several returns in one element are numbered one by one, and the cases
  // after them go on from there.
  const std::vector<FallEintrag> e =
      lies("<Huelle><Anmeldungssteuern>" + zwei + "</Anmeldungssteuern><Anmeldungssteuern>" + zwei +
           "</Anmeldungssteuern><Steuerfall/></Huelle>");
  // Two elements of two returns give four cases, and the stray Steuerfall adds the fifth entry.
  ASSERT_EQ(5u, e.size()) << beschreibe(e);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(i + 1, e[i].nummer);
    EXPECT_NE(nullptr, e[i].fall) << e[i].fehler;
  }
  EXPECT_EQ(Art::kFehler, e[4].art);
  EXPECT_EQ("a Steuerfall outside any Anmeldungssteuern element is not read", e[4].fehler);
}

// A fault outside every return ends the file; each return of the elements
// after it counts as a case not read, whatever the piece size.
TEST_F(UebertragungTest, TheReturnsAfterAFaultOfTheFileCountAsNotRead) {
  std::string viele;
  // Runs up to and including the limit, giving a0 to a32: 33 attributes, one more than
  // kMaxAttribute. The names differ so that the number alone is at fault and not a repeated name.
  for (int i = 0; i <= FallZerleger::kMaxAttribute; ++i) viele += " a" + std::to_string(i) + "=''";
  // Bare Steuerfall elements are enough, since they are to be counted and not read.
  const std::string drei =
      "<Anmeldungssteuern><Steuerfall/><Steuerfall/><Steuerfall/>"
      "</Anmeldungssteuern>\n";
  const std::string eine = "<Anmeldungssteuern><Steuerfall/></Anmeldungssteuern>\n";
  // Both faults stand between returns: a repeated attribute, which XML forbids, and a start tag
  // over the attribute limit. No return holds them, so there is no single case to reject in their
  // place.
  for (const std::string& fehler : {std::string("<x b='1' b='2'/>"), "<x" + viele + "/>"}) {
    SCOPED_TRACE(fehler);
    const std::string text = "<U>\n" + anmeldung("") + fehler + "\n" + drei + eine + "</U>\n";
    // A size of 1 cuts before every case but the first, so the returns to be counted can lie in
    // other pieces than the fault; at the default size this short text is not cut for its length.
    for (std::size_t stueckBytes : {std::size_t{1}, FallZerleger::kStueckBytes}) {
      const std::vector<FallEintrag> e = liesAlle(FallLeser::ausText(text, stueckBytes));
      ASSERT_EQ(2u, e.size()) << beschreibe(e);
      EXPECT_NE(nullptr, e[0].fall) << e[0].fehler;
      EXPECT_EQ(Art::kDateiFehler, e[1].art);
      // Three Steuerfall elements in `drei` and one in `eine` make 4: returns are counted, not the
      // two elements that hold them.
      EXPECT_EQ(4, e[1].nichtGelesen) << stueckBytes;
    }
  }
}

TEST_F(UebertragungTest, AnEncryptedDataPartIsOneInputError) {
  std::string base64;
  // The six lines, with blanks and line ends between them, form one run of data and must give one
  // entry, not six.
  for (int i = 0; i < 6; ++i) {
    base64 += "    MIIBxjCCAW2gAwIBAgIJAKtQ7p0z3uQwMAoGCCqGSM49BAMCMEUxCzAJBgNVBAYTAkRF+/=\n";
  }
  const std::string kMeldung =
      "the data part is encrypted or compressed: tavo reads the plain Anmeldungssteuern data "
      "only";
  // The head declares no encryption, yet the data part is reported: its text decides, not what the
  // wrapper says about it.
  std::vector<FallEintrag> e =
      lies("<Umschlag>\n<Kopf><Verschluesselung>keine</Verschluesselung></Kopf>\n<Daten>\n" +
           base64 + "</Daten>\n</Umschlag>\n");
  ASSERT_EQ(1u, e.size()) << beschreibe(e);
  EXPECT_EQ(Art::kFehler, e[0].art);
  EXPECT_EQ(kMeldung, e[0].fehler);
  EXPECT_EQ(4, e[0].fehlerZeile);
  // Bytes XML cannot hold: the same words, and the file ends there.
  e = lies("<Umschlag>\n<Daten>\x1F\x8B\x08\x00</Daten>\n</Umschlag>\n");
  ASSERT_EQ(1u, e.size()) << beschreibe(e);
  EXPECT_EQ(Art::kDateiFehler, e[0].art);
  EXPECT_EQ(kMeldung, e[0].fehler);
  // Beside plain returns: they are read.
  e = lies(umschlag({""}) + "");
  // The head that umschlag() writes names PKCS#7, but the data part holds a plain return, and that
  // is read as a case.
  ASSERT_EQ(1u, e.size()) << beschreibe(e);
  EXPECT_NE(nullptr, e[0].fall);
  // What follows the data part is read, up to the next return too.
  const std::string gemischt = "<Umschlag><Daten>\n" + base64 + "<Steuerfall/>\n" + base64 +
                               "</Daten><Daten>" + anmeldung("") + "</Daten></Umschlag>";
  e = lies(gemischt);
  ASSERT_EQ(4u, e.size()) << beschreibe(e);
  EXPECT_EQ(kMeldung, e[0].fehler);
  EXPECT_EQ("a Steuerfall outside any Anmeldungssteuern element is not read", e[1].fehler);
  EXPECT_EQ(kMeldung, e[2].fehler);  // a second run of base64
  EXPECT_NE(nullptr, e[3].fall);
}

TEST_F(UebertragungTest, RefusesADocumentTypeDeclaration) {
  const std::vector<FallEintrag> e =
      lies("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n" +
           anmeldung("<Kz81>&e;</Kz81>"));
  // A single entry means that the file ends at the declaration: the return after it, which uses
  // the declared entity, appears neither as a case nor as a rejected one.
  ASSERT_EQ(1u, e.size()) << beschreibe(e);
  EXPECT_EQ(Art::kDateiFehler, e[0].art);
  EXPECT_NE(std::string::npos, e[0].fehler.find("document type")) << e[0].fehler;
}

TEST_F(UebertragungTest, PiecesReadExactlyAsTheWholeFile) {
  std::vector<std::string> dateien;
  for (const auto& k : kKaputt) {
    dateien.push_back(umschlag({"<Kz81>1</Kz81>\n", k.innen, "<Kz81>3</Kz81>\n", ""}));
  }
  std::string viele = "<Anmeldungssteuern version=\"201101\">\n";
  // The returns with i = 3, 10, 17 and 24 hold an element inside Kz81 and are faulty; the other 26
  // hold a number. They share one Anmeldungssteuern element, so good and rejected returns mix
  // within it.
  for (int i = 0; i < 30; ++i) {
    viele +=
        "<Steuerfall>\n<Umsatzsteuervoranmeldung><Jahr>2011</Jahr><Zeitraum>03</Zeitraum>\n"
        "<Steuernummer>2801012345678</Steuernummer><Kz81>" +
        std::string(i % 7 == 3 ? "<x/>" : std::to_string(i)) +
        "</Kz81></Umsatzsteuervoranmeldung>\n</Steuerfall>\n";
  }
  dateien.push_back(viele + "</Anmeldungssteuern>\n");
  // The tag inside the comment must not count as an element, and the last Kz81 is never closed, so
  // the file also ends in a broken return.
  dateien.push_back("<Huelle>" + anmeldung("") + "<!-- <Anmeldungssteuern> -->" + anmeldung("") +
                    "<Steuerfall/><Anmeldungssteuern/>" + anmeldung("<Kz81>") + "</Huelle>");
  // Wrapped differently, one after the other, with a character XML does not
  // allow before a byte that is not UTF-8: the cases before that byte, read
  // again up to its case, are closed as what is open around that case.
  std::string verschieden = "<R>";
  // The wrapping changes with i % 3: A around 0, 3, 6 and 9, B and C around 1, 4, 7 and 10, none
  // around the rest. The bad characters fall on 5 and 8. No encoding is declared, so the text
  // counts as UTF-8, where the byte 0xFF cannot occur.
  for (int i = 0; i < 12; ++i) {
    verschieden += i % 3 == 0   ? "<A>" + anmeldung("<Kz81>1</Kz81>") + "</A>\n"
                   : i % 3 == 1 ? "<B><C x='1'>" + anmeldung("") + "</C></B>\n"
                                : anmeldung(i == 5   ? "<Kz81>\x0F</Kz81>"
                                            : i == 8 ? "<Kz81>\xFF</Kz81>"
                                                     : "");
  }
  dateien.push_back(verschieden + "</R>");
  // A piece that begins amid what wraps the returns, after an encrypted
  // data part: what stands before its first case is read too.
  std::string daten;
  // Twelve lines of 49 bytes make 588, so one run of data alone is longer than the 300-byte piece
  // size used below.
  for (int i = 0; i < 12; ++i) daten += "QUJDRGVmZ2hpamtsbW5vcA==QUJDRGVmZ2hpamtsbW5vcA==\n";
  dateien.push_back("<U>\n<D>\n" + daten + "<Steuerfall/>\n" + daten + "</D><D>" + anmeldung("") +
                    "</D></U>");
  std::string crlf;
  // Turns each LF into CR LF and copies the rest. The result is compared with its own uncut
  // reading, not with that of the LF file.
  for (const char c : dateien[0]) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  dateien.push_back(crlf);
  for (const std::string& text : dateien) {
    SCOPED_TRACE(text);
    // No text reaches this size, so no cut is made for length, and the reading serves as the
    // reference for the cut ones.
    const std::string ganz = beschreibe(liesAlle(FallLeser::ausText(text, std::string::npos)));
    EXPECT_EQ(ganz, beschreibe(liesAlle(FallLeser::ausText(text, 1))));
    EXPECT_EQ(ganz, beschreibe(liesAlle(FallLeser::ausText(text, 300))));
    for (const std::size_t stueckBytes : {1, 600, 3000}) {
      // FallStueck promises the same entries in the same order whether a piece is read at once or
      // in runs; in keeping with that, the two texts of a pair must be equal.
      for (const auto& paar : liesInLaeufen(text, stueckBytes, 1)) {
        EXPECT_EQ(paar.first, paar.second) << stueckBytes;
      }
    }
  }
}

}  // namespace
}  // namespace host
}  // namespace tavo
