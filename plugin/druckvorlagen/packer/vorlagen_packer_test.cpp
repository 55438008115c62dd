// The packer as the build runs it: a document whose length differs from its
// row must stop the build with a message, and leave the store as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The fixture gives each test a fresh directory and runs the packer there as a separate process,
// so a test sees what a build sees: exit code, standard error and the file written.
class VorlagenPackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the template must be a writable array and not a
    // pointer to a literal.
    char muster[] = "/tmp/vorlagen_packer_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(muster));
    verzeichnis_ = muster;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so a file name that a new test adds must be listed
    // here too. Removing a name that does not exist fails without effect.
    for (const char* name : {"tabelle.tsv", "a.xml", "b.xml", "fehler.txt", "vorlagen_data.cpp",
                             "vorlagen_data.cpp.neu"}) {
      std::remove(pfad(name).c_str());
    }
    rmdir(verzeichnis_.c_str());
  }

  std::string pfad(const std::string& name) const { return verzeichnis_ + "/" + name; }

  void schreibe(const std::string& name, const std::string& inhalt) const {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // packer starts. Binary mode keeps the byte counts that the rows are compared with.
    std::ofstream(pfad(name), std::ios::binary) << inhalt;
  }

  static std::string lies(const std::string& datei) {
    std::ifstream ein(datei, std::ios::binary);
    // A file that cannot be opened reads as the empty string.
    return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
  }

  // Runs the packer on the table and documents of the test directory; the
  // exit code, with standard error in `meldung_`.
  int packe() {
    // The single quotes keep the shell from splitting the paths; only standard error is
    // redirected.
    const std::string befehl = std::string("'") + PLAUSA_VORLAGEN_PACKER + "' '" +
                               pfad("tabelle.tsv") + "' '" + verzeichnis_ + "' '" +
                               pfad("vorlagen_data.cpp") + "' 2>'" + pfad("fehler.txt") + "'";
    const int status = std::system(befehl.c_str());
    meldung_ = lies(pfad("fehler.txt"));
    // A packer ended by a signal gives -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string verzeichnis_;
  std::string meldung_;
};

TEST_F(VorlagenPackerTest, PacksDocumentsOfTheirLength) {
  schreibe("a.xml", "<a/>");
  schreibe("b.xml", "<b>zwei</b>");
  // The lengths are byte counts: "<a/>" has 4, "<b>zwei</b>" has 3 + 4 + 4 = 11.
  schreibe("tabelle.tsv",
           "# datenart jahr label dateiname laenge\n"
           "57\t2008\t1.0.0.0.0\ta.xml\t4\n58\t2009\t2.0.0.0.0\tb.xml\t11\n");
  ASSERT_EQ(0, packe()) << meldung_;
  const std::string quelle = lies(pfad("vorlagen_data.cpp"));
  // The row begins with kind and year, but the generated record begins with the label.
  EXPECT_NE(std::string::npos, quelle.find("{\"1.0.0.0.0\", \"57\", \"2008\", \"a.xml\", 4}"));
  EXPECT_NE(std::string::npos, quelle.find("{\"2.0.0.0.0\", \"58\", \"2009\", \"b.xml\", 11}"));
  EXPECT_NE(std::string::npos, quelle.find("kDruckvorlagenAnzahl = 2;"));
  // zlib streams, highest level: header bytes 78 DA.
  EXPECT_NE(std::string::npos, quelle.find("0x78, 0xda,"));
}

// A real template with one byte added, against its unchanged row.
TEST_F(VorlagenPackerTest, RefusesADocumentLongerThanItsRow) {
  const std::string original = lies(std::string(PLAUSA_VORLAGEN_VERZEICHNIS) + "/2008_57.xml");
  // Pins the template's size, so that a changed template fails here and not in the message checks
  // below.
  ASSERT_EQ(69342u, original.size());
  schreibe("a.xml", original + "\n");
  schreibe("tabelle.tsv", "57\t2008\t3.0.0.0.0\ta.xml\t69342\n");
  // Stands in for the output of an earlier run; the refused run must leave these bytes alone.
  schreibe("vorlagen_data.cpp", "// the store of the last good run\n");
  EXPECT_EQ(1, packe());
  EXPECT_NE(std::string::npos, meldung_.find("a.xml is 69343 bytes long")) << meldung_;
  EXPECT_NE(std::string::npos, meldung_.find("is 69342")) << meldung_;
  EXPECT_EQ("// the store of the last good run\n", lies(pfad("vorlagen_data.cpp")));
}

TEST_F(VorlagenPackerTest, RefusesBadTablesWithAMessage) {
  schreibe("a.xml", "<a/>");
  const struct {
    const char* tabelle;
    const char* meldung;
  } kFaelle[] = {
      {"57\t2008\t1.0.0.0.0\ta.xml\t5\n", "a.xml is 4 bytes long"},
      {"57\t2008\t1.0.0.0.0\tfehlt.xml\t4\n", "cannot open"},
      {"57\t2008\t1.0.0.0.0\ta.xml\n", "expected 5 tab-separated fields, found 4"},
      {"57\t2008\t1.0.0.0.0\ta.xml\tvier\n", "laenge 'vier' is not a positive length"},
      {"57\t2008\t1.0.0.0.0\ta.xml\t-4\n", "is not a positive length"},
      {"57\t2008\t1.0.0.0.0\t../a.xml\t4\n", "is not a plain file name"},
      {"57\t2008\t1.0\"0\ta.xml\t4\n", "holds blanks, quotes or non-ASCII"},
      {"57\t2008\t1.0.0.0.0\ta.xml\t4\n58\t2008\t1.0.0.0.0\ta.xml\t4\n", "a.xml is listed twice"},
      {"# nothing but a comment\n", "the table lists no template"},
  };
  // The cases share one directory: schreibe truncates the old table, and a store written by one
  // case would also fail the cases after it.
  for (const auto& fall : kFaelle) {
    SCOPED_TRACE(fall.tabelle);
    schreibe("tabelle.tsv", fall.tabelle);
    EXPECT_EQ(1, packe());
    EXPECT_NE(std::string::npos, meldung_.find(fall.meldung)) << meldung_;
    EXPECT_NE(0, access(pfad("vorlagen_data.cpp").c_str(), F_OK)) << "no store is written";
  }
}

}  // namespace
