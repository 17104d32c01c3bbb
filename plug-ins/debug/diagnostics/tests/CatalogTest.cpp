// The catalogue builders: the automated one over "CatalogBuildInfo.txt",
// the system test with its parameters and the menu command with the host's
// dialog, all through host request 5621.
#include <fstream>
#include <sstream>

#include "DiagnosticsTest.h"
#include "automation/AutomatedCatalogBuilder.h"
#include "catalogs/ResCatalogBuilder.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

int gExitCode = -1;
void ObserveExit(int code) { gExitCode = code; }

class CatalogTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    gExitCode = -1;
    Automation::CAutomatedCatalogBuilder::SetExitFunction(&ObserveExit);
    library = folder / "library";
    std::filesystem::create_directories(library / "Symbols");
    std::ofstream(library / "Symbols" / "Chair.ydl") << "chair";
    std::ofstream(library / "Read Me.txt") << "hello";
  }
  void TearDown() override {
    Automation::CAutomatedCatalogBuilder::SetExitFunction(nullptr);
    DiagnosticsTest::TearDown();
  }
  void WriteInfo(const std::string& text) {
    std::ofstream(ApplicationFolder() / "CatalogBuildInfo.txt", std::ios::binary) << text;
  }
  size_t Requests() { return host.Log().Count("HostRequest 5621"); }
  std::string Catalog() { return Read(library / "Catalog.ydcat"); }
  void Say(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
    ASSERT_EQ(session.RunLine(line), 0) << session.lastError;
  }
  std::filesystem::path library;
};

TEST_F(CatalogTest, KeysInAnyCaseBuildThePackageLibraryAndEveryPollBuildsAgain) {
  WriteInfo("LIBRARIES_DIR\n" + library.string() + "\nLibrary_Type\npackagecontent\nbuild_catalog\n");
  Run("AutomatedCatalogBuilder");
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(Catalog(), "YDCATALOG 1 100\nRead Me.txt\t5\nSymbols/Chair.ydl\t5\n");
  EXPECT_EQ(Read(library / "output.txt"), "Catalog ready\r\n");
  EXPECT_TRUE(std::filesystem::exists(ApplicationFolder() / "CatalogBuildInfo.txt"));  // left for the next poll
  std::filesystem::remove(library / "output.txt");
  Run("AutomatedCatalogBuilder");
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(Read(library / "output.txt"), "Catalog ready\r\n");
  EXPECT_EQ(gExitCode, -1);
}

TEST_F(CatalogTest, ReadingStopsAtWhatNamesNoLibrary) {
  struct Case {
    const char* what;
    std::string info;
  };
  const Case cases[] = {
      {"build before any type", "libraries_dir\n" + library.string() + "\nbuild_catalog\n"},
      {"a type with a trailing blank",
       "libraries_dir\n" + library.string() + "\nlibrary_type\nTellisContent \nbuild_catalog\n"},
      {"a folder that does not exist",
       "libraries_dir\n" + (folder / "none").string() + "\nlibrary_type\nDefaultContent\nbuild_catalog\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteInfo(c.info);
    Run("AutomatedCatalogBuilder");
    EXPECT_EQ(Requests(), 0u);
    EXPECT_FALSE(std::filesystem::exists(library / "output.txt"));
  }
}

TEST_F(CatalogTest, OutcomesInTheResultFileAndTheEndWhenItCannotBeWritten) {
  // A trailing backslash of the folder gives two separators before the name.
  WriteInfo("libraries_dir\n" + library.string() + "\\\nlibrary_type\nDefaultContent\nbuild_catalog\n");
  Run("AutomatedCatalogBuilder");
  EXPECT_EQ(Read(library / "output.txt"), "Catalog ready\r\n");
  // The host cannot write its index: the build failed, and reading goes on.
  std::filesystem::remove(library / "Catalog.ydcat");
  std::filesystem::create_directories(library / "Catalog.ydcat");
  WriteInfo("libraries_dir\n" + library.string() + "\nlibrary_type\nDefaultContent\nbuild_catalog\nbuild_catalog\n");
  Run("AutomatedCatalogBuilder");
  EXPECT_EQ(Requests(), 3u);
  EXPECT_EQ(Read(library / "output.txt"), "Failure\r\n");
  EXPECT_EQ(gExitCode, -1);
  // No result file can be written: the host ends with 1.
  std::filesystem::remove(library / "output.txt");
  std::filesystem::create_directories(library / "output.txt");
  Run("AutomatedCatalogBuilder");
  EXPECT_EQ(gExitCode, 1);
}

TEST_F(CatalogTest, TheSystemTestTakesGroupAndFolderFromItsParameters) {
  Run("Library Catalog Builder", {"100", library.string()});
  EXPECT_EQ(Catalog(), "YDCATALOG 1 100\nRead Me.txt\t5\nSymbols/Chair.ydl\t5\n");
  std::filesystem::remove(library / "Catalog.ydcat");
  // Letters give group 0: the host asks in its dialog, which is cancelled.
  Say("catalog-dialog cancel");
  Run("Library Catalog Builder", {"abc", library.string()});
  EXPECT_FALSE(std::filesystem::exists(library / "Catalog.ydcat"));
  // Without parameters: group 0 and no folder; the dialog's answer builds.
  Say("catalog-dialog 103 " + library.string());
  Run("Library Catalog Builder");
  EXPECT_EQ(Catalog().substr(0, 16), "YDCATALOG 1 103\n");
  EXPECT_EQ(Requests(), 3u);
}

TEST_F(CatalogTest, TheMenuCommandShowsTheOutcome) {
  ydhost::Extensions::Entry* menu =
      ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"ResourcesCatalogBuilder");
  ASSERT_NE(menu, nullptr);
  Say("catalog-dialog cancel");
  ydhost::Extensions::Of(host).RunMenu(*menu);
  EXPECT_TRUE(ydhost::UIModel::Of(host).Alerts().empty());
  Say("catalog-dialog 105 " + library.string());
  ydhost::Extensions::Of(host).RunMenu(*menu);
  Say("catalog-dialog 105 " + (folder / "none").string());
  ydhost::Extensions::Of(host).RunMenu(*menu);
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(alerts[0].texts[0]), "The catalogue was built.");
  // The host's answer for a missing folder (-1) gets its own message.
  EXPECT_EQ(ydhost::ToUtf8(alerts[1].texts[0]), "The library root folder was not found.");
  struct Key {
    int32_t output;
    const char* key;
  };
  for (Key k : {Key{1, "success_msg"}, Key{-1, "fail_msg1"}, Key{-2, "fail_msg2"}, Key{-3, "fail_msg3"},
                Key{7, "fail_unknown"}, Key{-4, "fail_unknown"}})
    EXPECT_STREQ(ResourcesCatalogBuilder::MessageKeyOf(k.output), k.key) << k.output;
  EXPECT_EQ(ResourcesCatalogBuilder::MessageKeyOf(0), nullptr);
}

}  // namespace
}  // namespace diagnosticstest
