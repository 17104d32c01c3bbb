// The datum shift through an NTv2 grid: the German BeTA2007 grid from DHDN
// Gauss-Krueger zone 3 to ETRS89 / UTM 32N, against cs2cs with the same grid;
// a point outside the grid fails. The grid settings name that grid.
#include <sstream>

#include <ogr_spatialref.h>

#include "GISTest.h"
#include "Data/ObjectTransformer.h"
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

}  // namespace
}  // namespace gistest
