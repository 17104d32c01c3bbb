// The datum shift through an NTv2 grid: the German BeTA2007 grid from DHDN
// Gauss-Krueger zone 3 to ETRS89 / UTM 32N, against cs2cs with the same grid;
// a point outside the grid fails. The grid settings name that grid.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <ogr_spatialref.h>

#include "GISTest.h"
#include "Data/ObjectTransformer.h"
#include "Data/GDALBase.h"
#include "Data/ProjectionRepository.h"

namespace gistest {
namespace {

using Data::CYDObjectTransformer;
using Data::CYDSpatialReference;
using YDFC::Math::YDPoint2D;

class NTv2Test : public GISTest {};

const std::string kGrid = std::string(YD_RESOURCE_DIR) + "/GIS/BETA2007.gsb";

TEST_F(NTv2Test, BeTA2007AgreesWithCs2cs) {
  OGRSpatialReference dhdn, etrs;
  ASSERT_EQ(dhdn.importFromEPSG(31467), OGRERR_NONE);
  ASSERT_EQ(etrs.importFromEPSG(25832), OGRERR_NONE);
  CYDSpatialReference source(&dhdn), target(&etrs);
  CYDObjectTransformer transformer(&source, &target, TXString(kGrid));
  ASSERT_TRUE(transformer.HasTransformation());
  YDPoint2D p(3500000, 5700000);
  ASSERT_TRUE(transformer.TransformPoint(p));
  std::string out = Run("echo '3500000 5700000' | cs2cs -f %.4f +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 "
                        "+y_0=0 +ellps=bessel +nadgrids=" + kGrid + " +to +proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0");
  double x = 0, y = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &x, &y), 2) << out;
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
}

TEST_F(NTv2Test, APointOutsideTheGridFails) {
  OGRSpatialReference dhdn, etrs;
  ASSERT_EQ(dhdn.importFromEPSG(31467), OGRERR_NONE);
  ASSERT_EQ(etrs.importFromEPSG(25832), OGRERR_NONE);
  CYDSpatialReference source(&dhdn), target(&etrs);
  CYDObjectTransformer transformer(&source, &target, TXString(kGrid));
  YDPoint2D far(3500000, 2000000);  // far south of Germany
  YDPoint2D before = far;
  EXPECT_FALSE(transformer.TransformPoint(far));
  EXPECT_EQ(far.x, before.x);
}

TEST_F(NTv2Test, TheSettingsNameTheGridOfASourceSystem) {
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  TXString state, file;
  ASSERT_TRUE(repository.FindGridForSourceCRS(31467, state, file));
  EXPECT_EQ(state.GetStdString(), "Germany");
  EXPECT_EQ(file.GetStdString(), "BETA2007.gsb");
  Data::NTv2Settings settings;
  repository.GetNTv2Settings(settings);
  ASSERT_EQ(settings.size(), 2u);
  const auto& source = settings.at(TXString("germany")).front().sources.at(31467);
  ASSERT_EQ(source.targets.size(), 2u);
  EXPECT_EQ(source.targets.at(25832).GetStdString(), "ETRS89_UTM_zone_32N");
  EXPECT_FALSE(repository.FindGridForSourceCRS(4326, state, file));
}

TEST_F(NTv2Test, SavingMergesIntoTheUserCopyOnly) {
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  Data::LocateModuleFiles();
  std::string user = Data::FileLocations().ntv2User.GetStdString();
  ASSERT_FALSE(user.empty());
  std::filesystem::remove(user);
  Data::NTv2Settings settings;
  Data::NTv2GridFile grid;
  grid.fileName = TXString("BETA2007.gsb");
  Data::NTv2SourceCRS source;
  source.sourceName = TXString("DHDN_GK3");
  source.description = TXString("Gauss-Krueger zone 3");
  source.targets = {{25832, TXString("ETRS89_UTM32")}, {4258, TXString("ETRS89")}};
  grid.sources = {{31467, source}};
  settings[TXString("Germany")] = {grid};
  // Without a user copy nothing is written.
  repository.SaveNTv2Settings(settings);
  EXPECT_FALSE(std::filesystem::exists(user));

  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  {
    std::ofstream out(user);
    out << "<?xml version=\"1.0\"?>\n<NTV2Settings><StateName State=\"Germany\"><FileName File=\"BETA2007.gsb\">"
           "<SourceCRS EPSG=\"31467\"><SourceCRSName>old</SourceCRSName><DescriptionSource DescriptionCRS=\"x\"/>"
           "<TargetEPSG>25832</TargetEPSG><TargetName>old</TargetName></SourceCRS>"
           "<SourceCRS EPSG=\"31466\"><SourceCRSName>kept</SourceCRSName><DescriptionSource/><TargetEPSG>25832"
           "</TargetEPSG><TargetName>kept</TargetName></SourceCRS></FileName></StateName>"
           "<StateName State=\"Keep\"/></NTV2Settings>\n";
  }
  Data::NTv2GridFile second;
  second.fileName = TXString("ntf_r93.gsb");
  Data::NTv2SourceCRS ntf;
  ntf.sourceName = TXString("NTF");
  ntf.targets = {{2154, TXString("RGF93")}};
  second.sources = {{27572, ntf}};
  settings[TXString("Germany")].push_back(second);
  settings[TXString("Atlantis")] = {second};
  repository.SaveNTv2Settings(settings);
  // Read back by Python's own XML parser.
  std::string out = Run("python3 -c \"import sys, xml.etree.ElementTree as E\n"
                        "r = E.parse(sys.argv[1]).getroot()\n"
                        "for s in r:\n"
                        "  print('S', s.get('State'))\n"
                        "  for f in s:\n"
                        "    print(' F', f.get('File'))\n"
                        "    for c in f:\n"
                        "      k = list(c)\n"
                        "      print('  C', c.get('EPSG'), [e.tag for e in k], k[0].text, k[1].get('DescriptionCRS'),"
                        " repr(k[2].text), repr(k[3].text))\n\" '" + user + "'");
  EXPECT_EQ(out,
            "S Germany\n"
            " F BETA2007.gsb\n"
            "  C 31467 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] DHDN_GK3 Gauss-Krueger zone 3"
            " '4258 25832' 'ETRS89 ETRS89_UTM32'\n"
            "  C 31466 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] kept None '25832' 'kept'\n"
            " F ntf_r93.gsb\n"
            "  C 27572 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] NTF  '2154' 'RGF93'\n"
            "S Keep\n"
            "S Atlantis\n"
            " F ntf_r93.gsb\n"
            "  C 27572 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] NTF  '2154' 'RGF93'\n");
  // Loading reads the primary copy: a reload after the save shows its two
  // states again, not the user's Atlantis.
  repository.ReloadNTv2Settings();
  Data::NTv2Settings reloaded;
  repository.GetNTv2Settings(reloaded);
  EXPECT_EQ(reloaded.count(TXString("Atlantis")), 0u);
  std::filesystem::remove(user);
}

}  // namespace
}  // namespace gistest
