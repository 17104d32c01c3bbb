// Where the module finds its files in the host's standard folders (the
// settings file of the host's language, a primary copy from another location
// when the application has none) and GDAL's data folder handed over once.
#include <cpl_conv.h>

#include <fstream>
#include <memory>

#include "GISTest.h"
#include "Data/GDALBase.h"
#include "ydhost/Files.h"

namespace ydhost {
YDHOST_API void SetProductCode(Host& host, const std::u16string& text);
}

namespace gistest {
namespace {

class ModuleFilesTest : public GISTest {
 protected:
  void Put(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<GeoRefSettings/>\n";
  }
};

// The product code's characters 4 and 5 name the language; a settings file
// with that name among its "_" parts is taken before the plain one.
TEST_F(ModuleFilesTest, TheSettingsFileOfTheHostsLanguageIsChosen) {
  const std::filesystem::path gis = ydhost::StandardFolder(host, Data::kFolderModuleSupport, true, u"GIS");
  struct Case {
    const char16_t* product;
    const char* file;  // written in the user's copy of the module folder
    const char* chosen;
  } cases[] = {
      {u"YDLDE2500", "GeoRefSettings_DE.xml", "GeoRefSettings_DE.xml"},
      {u"YDLEN2500", "GeoRefSettings_DE.xml", "GeoRefSettings.xml"},
      {u"YDLFR2500", "GeoRefSettings_CH_fr.xml", "GeoRefSettings_CH_fr.xml"},
      {u"YDLFR2500", "GeoRefSettings_FRA.xml", "GeoRefSettings.xml"},
      {u"YDL", "GeoRefSettings_DE.xml", "GeoRefSettings.xml"},
      // A product code too short for a language gives the empty code, which
      // an empty "_" part matches.
      {u"YDL", "GeoRefSettings__X.xml", "GeoRefSettings__X.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(gis);
    Put(gis / c.file);
    ydhost::SetProductCode(host, c.product);
    Data::ResetModuleFiles();
    Data::LocateModuleFiles();
    EXPECT_EQ(std::filesystem::path(Data::FileLocations().geoRefSettings.GetStdString()).filename(), c.chosen);
  }
  std::filesystem::remove_all(gis);
}

// GDAL's data folder is handed over by the first GDAL user of the process
// only: a later one leaves GDAL's setting as it finds it.
TEST_F(ModuleFilesTest, GDALsDataFolderIsHandedOverOnce) {
  Data::ResetModuleFiles();
  EXPECT_FALSE(Data::CGDALBase::IsConfigured());
  { Data::CGDALBase first; }
  ASSERT_TRUE(Data::CGDALBase::IsConfigured());
  // The folder as the host gives it, separator at the end and all.
  const std::string folder = Data::GetGDALDataFolder().GetStdString();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(CPLGetConfigOption("GDAL_DATA", "")), folder);
  CPLSetConfigOption("GDAL_DATA", "/elsewhere");
  { Data::CGDALBase second; }
  EXPECT_EQ(std::string(CPLGetConfigOption("GDAL_DATA", "")), "/elsewhere");
  CPLSetConfigOption("GDAL_DATA", folder.c_str());
}

int BareMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

// A host whose application folders hold none of the module's files: the
// primary copy is the one of another location (here a workgroup's).
TEST(ModuleFilesBareHostTest, ThePrimaryCopyComesFromAnotherLocation) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("gis-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "resources");
  {
    ydhost::Host bare{(root / "resources").string()};
    ydhost::SetRoots(bare, root / "application", root / "user", root / "workgroup");
    ydhost::Module* module = bare.Attach("gisfiles", &BareMain, &plugin_module_ver, &plugin_module_deinit);
    ydhost::ModuleScope scope(bare, module);
    const std::filesystem::path shared = root / "workgroup" /
                                         ydhost::StandardFolderName(Data::kFolderModuleSupport) / "GIS" /
                                         "GeoRefProjections.xml";
    std::filesystem::create_directories(shared.parent_path());
    std::ofstream(shared) << "<?xml version=\"1.0\"?>\n<Projections/>\n";
    Data::ResetModuleFiles();
    Data::LocateModuleFiles();
    EXPECT_EQ(Data::FileLocations().projectionsOther.GetStdString(), shared.string());
    EXPECT_EQ(Data::FileLocations().projectionsPrimary.GetStdString(), shared.string());
    // Without any copy the primary stays empty.
    EXPECT_TRUE(Data::FileLocations().ntv2Primary.IsEmpty());
    Data::ResetModuleFiles();
  }
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

}  // namespace
}  // namespace gistest
