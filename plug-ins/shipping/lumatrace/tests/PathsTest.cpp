// Files of the host's installation found by folder and name, as library file
// names, with the text converted through UTF-8 both ways.
#include <gtest/gtest.h>

#include <string>

#include "LibraryHooks.h"
#include "ObjectsFixture.h"
#include "Paths.h"
#include "ydhost/Files.h"

namespace {

using namespace Lumatrace;

// The library started as the module starts it: its text encodings are
// seven-bit until then.
class PathsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    InstallLibraryHooks();
  }
};

std::string Utf8(const Tessera::FilePath& path) {
  const Tessera::String text = path.GetText();
  char buffer[1024] = {};
  text.Encode(buffer, sizeof buffer - 1, Tessera::Utf8);
  return buffer;
}

TEST_F(PathsTest, AFileOfTheStandardFolderIsFoundInTheUsersTree) {
  Tessera::FilePath out(Tessera::String("stale"));
  Tessera::FilePath& answer = ResolveStandardFolderFilePath(out, TXString("Presets \xc3\xa9t\xc3\xa9.lib"));
  EXPECT_EQ(&answer, &out);
  const std::string path = Utf8(out);
  const std::string user = ydhost::Roots(host()).user.string();
  EXPECT_EQ(path.rfind(user, 0), 0u) << path << " not under " << user;
  const std::string name = "Presets \xc3\xa9t\xc3\xa9.lib";
  ASSERT_GE(path.size(), name.size());
  EXPECT_EQ(path.substr(path.size() - name.size()), name) << "non-ASCII survives both ways";
  // A name the host cannot place gives an empty file name.
  ResolveStandardFolderFilePath(out, TXString(""));
  EXPECT_EQ(Utf8(out), "");
}

TEST_F(PathsTest, AFileOfAnApplicationFolderIsNamedWhetherOrNotItExists) {
  Tessera::FilePath out;
  ResolveApplicationFilePath(TXString("Zenrender"), TXString("missing.bin"), out);
  const std::string path = Utf8(out);
  const std::string application = ydhost::Roots(host()).application.string();
  EXPECT_EQ(path.rfind(application, 0), 0u) << path;
  EXPECT_NE(path.find("Zenrender"), std::string::npos) << path;
  EXPECT_EQ(path.substr(path.size() - 11), "missing.bin");
}

}  // namespace
