// GDAL's ways out of the local disk are shut for the module: its network
// and other-file virtual file systems and its HTTP requests refuse (and
// count) every request, drivers whose files name other sources are left out,
// and the importers refuse such paths before GDAL is asked at all. A request
// counted while a test opens a file means GDAL was asked to reach outside.
#include <cpl_http.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "GISTest.h"
#include "Data/GDALBase.h"
#include "ImportExport/OGRDataImporter.h"
#include "ImportExport/RasterDataImporters.h"
#include "Interface/GISSupport.h"
#include "HostQuery.h"
#include "HostServices.h"

namespace gistest {
namespace {

using ImportExport::Data::CGeoTIFFDataImporter;
using ImportExport::Data::COGRDataImporter;
using Yardlow::Filing::IFileIdentifier;

class OutsideAccessTest : public GISTest {
 protected:
  void SetUp() override {
    GISTest::SetUp();
    CGeoTIFFDataImporter setUp;  // the module's GDAL set-up
  }
  static YCOMPtr<IFileIdentifier> File(const std::string& path) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(path));
    return file;
  }
};

// Paths on the shut file systems: one of each kind that reaches a server, a
// stream of the process or a part of another file.
const char* const kOutside[] = {
    "/vsicurl/http://127.0.0.1:9/a.tif", "/vsicurl_streaming/http://127.0.0.1:9/a.tif", "/vsis3/bucket/a.tif",
    "/vsigs/bucket/a.tif",  "/vsiaz/container/a.tif",  "/vsiwebhdfs/http://127.0.0.1:9/a.tif",
    "/vsistdin/",           "/vsisubfile/0_100,/etc/hostname", "/vsisparse//etc/hostname",
};

TEST_F(OutsideAccessTest, GDALAnswersNoSuchFileOnEveryOutsideWay) {
  for (const char* path : kOutside) {
    SCOPED_TRACE(path);
    const int64_t before = Data::RefusedOutsideRequests();
    GDALDatasetH ds = GDALOpenEx(path, GDAL_OF_RASTER | GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    EXPECT_EQ(ds, nullptr);
    if (ds) GDALClose(ds);
    EXPECT_GT(Data::RefusedOutsideRequests(), before);
  }
  const int64_t before = Data::RefusedOutsideRequests();
  CPLHTTPResult* answer = CPLHTTPFetch("http://127.0.0.1:9/", nullptr);
  ASSERT_NE(answer, nullptr);
  EXPECT_NE(answer->nStatus, 0);
  EXPECT_EQ(answer->nDataLen, 0);
  CPLHTTPDestroyResult(answer);
  EXPECT_EQ(Data::RefusedOutsideRequests(), before + 1);
  for (const char* driver : {"VRT", "OGR_VRT", "WMS", "WFS", "HTTP", "PostgreSQL", "GPSBabel"})
    EXPECT_EQ(GDALGetDriverByName(driver), nullptr) << driver;
  // Memory files and the local disk stay.
  GDALDataset* memory = GetGDALDriverManager()->GetDriverByName("GTiff")->Create("/vsimem/kept.tif", 2, 2, 1,
                                                                                   GDT_Byte, nullptr);
  ASSERT_NE(memory, nullptr);
  GDALClose(memory);
  GDALDatasetH again = GDALOpen("/vsimem/kept.tif", GA_ReadOnly);
  EXPECT_NE(again, nullptr);
  if (again) GDALClose(again);
  VSIUnlink("/vsimem/kept.tif");
  EXPECT_EQ(Data::RefusedOutsideRequests(), before + 1);
}

TEST_F(OutsideAccessTest, TheImportersRefuseOutsidePathsWithoutAskingGDAL) {
  Interface::CGISSupport service(nullptr);
  const int64_t before = Data::RefusedOutsideRequests();
  for (const char* path : kOutside) {
    SCOPED_TRACE(path);
    TXString wkt;
    TXGenericArray<double> gt;
    int64_t w = 0, h = 0, ww = 0, wh = 0;
    EXPECT_EQ(service.GetGeoTIFFInfo(File(path).Get(), wkt, gt, w, h, ww, wh), 1);
    YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_EQ(service.ImportGeoTIFF(File(path).Get(), result.Get(), false, 0), 1);
    EXPECT_EQ(service.GetECWInfo(File(path).Get(), wkt, gt, w, h, ww, wh), 1);
    COGRDataImporter importer;
    EXPECT_FALSE(importer.OpenPath(TXString(path)));
  }
  EXPECT_EQ(Data::RefusedOutsideRequests(), before);
}

// A local file whose content names a network file system: a vector file
// that names its source (a VRT) and a GeoTIFF whose metadata holds such a
// name. Neither makes GDAL reach for it.
TEST_F(OutsideAccessTest, NamesInAFileAreNotFollowed) {
  const int64_t before = Data::RefusedOutsideRequests();
  std::string vrt = Write("remote.vrt",
                          "<OGRVRTDataSource><OGRVRTLayer name=\"remote\">"
                          "<SrcDataSource>/vsicurl/http://127.0.0.1:9/parcels.geojson</SrcDataSource>"
                          "</OGRVRTLayer></OGRVRTDataSource>");
  COGRDataImporter importer;
  EXPECT_FALSE(importer.OpenPath(TXString(vrt)));
  std::string tif = (folder / "named.tif").string();
  GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(tif.c_str(), 4, 4, 1, GDT_Byte, nullptr);
  ASSERT_NE(ds, nullptr);
  double gt[6] = {7.0, 0.01, 0, 51.04, 0, -0.01};
  ds->SetGeoTransform(gt);
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  ds->SetSpatialRef(&wgs84);
  ds->SetMetadataItem("SOURCE", "/vsicurl/http://127.0.0.1:9/a.tif");
  ds->SetMetadataItem("OVERVIEW_FILE", "/vsis3/bucket/a.tif.ovr");
  GDALClose(ds);
  Interface::CGISSupport service(nullptr);
  YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  EXPECT_EQ(service.ImportGeoTIFF(File(tif).Get(), result.Get(), false, 0), 0);
  // The found file holds the text "/vsiwebhdfs/" in its tie point.
  TXString wkt;
  TXGenericArray<double> transform;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  EXPECT_EQ(service.GetGeoTIFFInfo(
                File(std::string(YD_TEST_DATA_DIR) + "/fuzz/raster_info/gis-raster-stack-overflow.tif").Get(), wkt,
                transform, w, h, ww, wh),
            1);
  EXPECT_EQ(Data::RefusedOutsideRequests(), before);
}

}  // namespace
}  // namespace gistest
