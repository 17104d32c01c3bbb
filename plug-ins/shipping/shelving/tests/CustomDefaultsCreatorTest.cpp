// Custom defaults written into the user's library file: the file made from
// the blank template only when it is missing, a second design added to it,
// a design of a name the file holds replaced by the new one, and no file
// without the template.
#include <filesystem>
#include <fstream>
#include <string>

#include "CustomDefaultsCreator.h"
#include "ResourceLists.h"
#include "ShelvingFixture.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"

using namespace Shelving;
namespace fs = std::filesystem;

namespace {

class CustomDefaultsCreatorTest : public ShelvingTest {
 protected:
  fs::path KindFolder() { return ydhost::StandardFolder(host(), 14, true, u"SHELF/CUSTOM DEFAULTS/SHELF"); }
  fs::path TargetFile() { return KindFolder() / "CUSTOM DEFAULTS.YDX"; }
  void PlaceBlankTemplate() {
    const fs::path folder = ydhost::StandardFolder(host(), 14, false, u"PLUG-IN COMPONENTS");
    fs::create_directories(folder);
    std::ofstream(folder / "BLANK DEFAULT.YDX").close();
  }
  void NewDesign(const char* name) {
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString(name));
    NewObjectOfType(11, definition);
  }
  // The names the library file holds.
  std::vector<std::string> Names() {
    ydhost::Document library;
    std::string error;
    EXPECT_TRUE(ydhost::LoadLibraryFile(TargetFile(), library, error)) << error;
    std::vector<std::string> names;
    for (const char* n : {"Tall Oak", "Low Pine"})
      if (library.FindNamed(ydhost::FromUtf8(n))) names.push_back(n);
    return names;
  }
};

TEST_F(CustomDefaultsCreatorTest, PathsOfTheKindsJoinTheLibraryNames) {
  ShelfCustomDefaultsPaths shelf;
  WardrobeCustomDefaultsPaths wardrobe;
  CustomMaterialSetsPaths sets;
  EXPECT_EQ(shelf.FolderPath().GetStdString(), "CUSTOM DEFAULTS\\SHELF");
  EXPECT_EQ(shelf.DefaultsFolderPath().GetStdString(), "DEFAULTS\\SHELF");
  EXPECT_EQ(wardrobe.FolderPath().GetStdString(), "CUSTOM DEFAULTS\\WARDROBE");
  EXPECT_EQ(CabinetCustomDefaultsPaths().KindFolderName().GetStdString(), "SHELF");
  EXPECT_EQ(sets.FolderPath().GetStdString(), "CUSTOM DEFAULTS\\Material Sets");
  EXPECT_EQ(sets.FileName().GetStdString(), "Material Sets.ydlib");
  EXPECT_EQ(CustomDefaultsPaths::BlankDefaultPath().GetStdString(), "PLUG-IN COMPONENTS\\BLANK DEFAULT.YDX");
}

TEST_F(CustomDefaultsCreatorTest, WithoutTheTemplateNoFileIsMadeAndNothingIsSaved) {
  NewDesign("Tall Oak");
  ShelfCustomDefaultsPaths paths;
  CustomDefaultsCreator creator(paths);
  EXPECT_EQ(creator.CreateCustomDefault(TXString("Tall Oak")), 0);
  EXPECT_EQ(creator.Succeeded(), 0);
  // The folders are there for the next time, the file is not.
  EXPECT_TRUE(fs::is_directory(KindFolder()));
  EXPECT_FALSE(fs::exists(TargetFile()));
  EXPECT_FALSE(creator.GetFilePath().IsEmpty());
}

TEST_F(CustomDefaultsCreatorTest, TheFileIsMadeOnceAndASecondDesignIsAdded) {
  PlaceBlankTemplate();
  NewDesign("Tall Oak");
  NewDesign("Low Pine");
  ShelfCustomDefaultsPaths paths;
  // The host hears of the copy once, with all five flags set.
  auto& sdk = host().SDK();
  const auto previous = *sdk.Get<YDFC::SDKOps::LibraryFileCopied>();
  std::vector<std::vector<bool>> copied;
  sdk.On<YDFC::SDKOps::LibraryFileCopied>([previous, &copied](const bool* flags) {
    previous(flags);
    copied.emplace_back(flags, flags + 5);
  });
  {
    CustomDefaultsCreator creator(paths);
    EXPECT_EQ(creator.CreateCustomDefault(TXString("Tall Oak")), 1);
    EXPECT_EQ(fs::path(creator.GetFilePath().GetStdString()).filename().string(), "CUSTOM DEFAULTS.YDX");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tall Oak"}));
  {
    CustomDefaultsCreator creator(paths);
    EXPECT_EQ(creator.CreateCustomDefault(TXString("Low Pine")), 1);
    EXPECT_EQ(creator.Succeeded(), 1);
  }
  // The template did not overwrite the file: both designs are in it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tall Oak", "Low Pine"}));
  sdk.On<YDFC::SDKOps::LibraryFileCopied>(previous);
  EXPECT_EQ(copied, (std::vector<std::vector<bool>>{{true, true, true, true, true}}));
}

TEST_F(CustomDefaultsCreatorTest, ADesignOfATakenNameIsReplacedByTheNewOne) {
  PlaceBlankTemplate();
  NewDesign("Tall Oak");
  ShelfCustomDefaultsPaths paths;
  CustomDefaultsCreator first(paths);
  ASSERT_EQ(first.CreateCustomDefault(TXString("Tall Oak")), 1);
  const auto size = fs::file_size(TargetFile());
  // The design changes (a second member) and is saved under its name again.
  NewObjectOfType(11, gSDK->GetNamedObject(TXString("Tall Oak")));
  CustomDefaultsCreator again(paths);
  EXPECT_EQ(again.CreateCustomDefault(TXString("Tall Oak")), 1);
  EXPECT_EQ(again.Succeeded(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tall Oak"}));
  EXPECT_GT(fs::file_size(TargetFile()), size);
}

}  // namespace
