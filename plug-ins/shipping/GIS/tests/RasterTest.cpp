// Georeferenced rasters: the GeoTIFF importer's description and warp checked
// against GDAL's own gdalwarp on the same image, its refusals (among them a
// placement that would make PROJ recurse without end), and the ECW
// importer's refusal of what its drivers cannot read.
#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "GISTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "ImportExport/RasterDataImporters.h"
#include "Interface/GISSupport.h"

namespace gistest {
namespace {

using Data::CGeoRefData;
using Interface::CGISSupport;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

class RasterTest : public GISTest {
 protected:
  // A north-up image over 7.0–7.64 °E, 51.0–51.32 °N (0.01° pixels) with a
  // gradient, so resampled pixels can be compared.
  std::string MakeImage(const std::string& name, GDALDataType type, int bands, bool withProjection) {
    std::string path = (folder / name).string();
    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* ds = gtiff->Create(path.c_str(), 64, 32, bands, type, nullptr);
    double gt[6] = {7.0, 0.01, 0, 51.32, 0, -0.01};
    ds->SetGeoTransform(gt);
    if (withProjection) {
      OGRSpatialReference wgs84;
      wgs84.importFromEPSG(4326);
      ds->SetSpatialRef(&wgs84);
    }
    std::vector<uint16_t> row(64);
    for (int b = 1; b <= bands; ++b)
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) row[size_t(x)] = uint16_t((x * 4 + y * 3 + b * 20) % 250);
        EXPECT_EQ(ds->GetRasterBand(b)->RasterIO(GF_Write, 0, y, 64, 1, row.data(), 64, 1, GDT_UInt16, 0, 0),
                  CE_None);
      }
    GDALClose(ds);
    return path;
  }

  void GeoreferenceDocument(int epsg) {
    CGISSupport service(nullptr);
    ASSERT_EQ(service.SetProjectionByEPSG(epsg), 0);
    CGeoRefData record;
    record.SetOrgLat(51.1);
    record.SetOrgLon(7.3);
    record.SetLayer(nullptr);
    ASSERT_TRUE(record.Save());
  }

  // The active layer keeps a record of its own that follows the document:
  // warping needs a stored georeferencing where the image goes.
  void GeoreferenceActiveLayer(int epsg) {
    GeoreferenceDocument(epsg);
    CGeoRefData record;
    record.SetUseDoc(true);
    record.SetLayer(JD_GetActiveLayer(gHostCallBack));
    ASSERT_TRUE(record.Save());
  }

  static YCOMPtr<IFileIdentifier> File(const std::string& path) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(path));
    return file;
  }

  static std::string PathOf(IFileIdentifier* file) {
    TXString path;
    file->GetFileFullPath(path);
    return path.GetStdString();
  }

  static std::string SettingsFolder() {
    YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    folder->SetBySpecifier(Data::kFolderSettings, true, TXString());
    TXString path;
    folder->GetFullPath(path);
    return path.GetStdString();
  }

  // A 4 × 4 image placed by its origin and pixel size in a coordinate
  // system given as text GDAL reads.
  std::string MakePlaced(const std::string& name, const char* crs, double x, double y, double pixel) {
    std::string path = (folder / name).string();
    GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), 4, 4, 1, GDT_Byte,
                                                                                 nullptr);
    double gt[6] = {x, pixel, 0, y, 0, -pixel};
    ds->SetGeoTransform(gt);
    OGRSpatialReference reference;
    EXPECT_EQ(reference.SetFromUserInput(crs), OGRERR_NONE) << crs;
    ds->SetSpatialRef(&reference);
    GDALClose(ds);
    return path;
  }

  // The tags of a little-endian TIFF's first directory.
  static std::set<uint16_t> TiffTags(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    std::set<uint16_t> tags;
    if (bytes.size() < 8 || bytes.compare(0, 2, "II") != 0) return tags;
    uint32_t ifd = 0;
    std::memcpy(&ifd, bytes.data() + 4, 4);
    if (ifd + 2 > bytes.size()) return tags;
    for (uint16_t i = 0, n = u16(ifd); i < n && ifd + 2 + 12 * (i + 1) <= bytes.size(); ++i)
      tags.insert(u16(ifd + 2 + 12 * i));
    return tags;
  }

  // gdalwarp's output for the same image and target (nearest neighbour and
  // the exact transformer, as the importer's warp).
  std::string PeerWarp(const std::string& source) {
    std::string out = (folder / "peer.tif").string();
    Run("gdalwarp -q -overwrite -et 0 -t_srs EPSG:25832 '" + source + "' '" + out + "' 2>&1");
    return out;
  }
};

TEST_F(RasterTest, InfoGivesTheSizeGdalwarpMakes) {
  GeoreferenceDocument(25832);
  std::string image = MakeImage("ortho.tif", GDT_Byte, 1, true);
  CGISSupport service(nullptr);
  TXString wkt;
  TXGenericArray<double> gt;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  ASSERT_EQ(service.GetGeoTIFFInfo(File(image).Get(), wkt, gt, w, h, ww, wh), 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  ASSERT_EQ(gt.GetSize(), 6u);
  EXPECT_DOUBLE_EQ(gt[0], 7.0);
  EXPECT_DOUBLE_EQ(gt[1], 0.01);
  EXPECT_DOUBLE_EQ(gt[3], 51.32);
  EXPECT_DOUBLE_EQ(gt[5], -0.01);
  EXPECT_NE(wkt.GetStdString().find("WGS 84"), std::string::npos);
  GDALDataset* peer = static_cast<GDALDataset*>(GDALOpen(PeerWarp(image).c_str(), GA_ReadOnly));
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(ww, peer->GetRasterXSize());
  EXPECT_EQ(wh, peer->GetRasterYSize());
  // UTM metres are not degrees: the warped image is not the source's shape.
  EXPECT_NE(ww * 32, 64 * wh);
  GDALClose(peer);
}

TEST_F(RasterTest, AnImageWithoutProjectionIsDescribedButRefused) {
  GeoreferenceDocument(25832);
  std::string image = MakeImage("plain.tif", GDT_Byte, 1, false);
  CGISSupport service(nullptr);
  TXString wkt("stale");
  TXGenericArray<double> gt;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  EXPECT_EQ(service.GetGeoTIFFInfo(File(image).Get(), wkt, gt, w, h, ww, wh), 1);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(ww, 64);
  EXPECT_EQ(gt.GetSize(), 6u);
  EXPECT_TRUE(wkt.IsEmpty());
  YCOMPtr<IFileIdentifier> result = File((folder / "untouched").string());
  EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), false, 0), 1);
  EXPECT_EQ(PathOf(result.Get()), (folder / "untouched").string());
}

TEST_F(RasterTest, WarpWritesTheSourceStemInTheSettingsFolderLikeGdalwarp) {
  GeoreferenceActiveLayer(25832);
  std::string image = MakeImage("aerial.tif", GDT_Byte, 3, true);
  CGISSupport service(nullptr);
  YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  // Without the settings folder the warp has nowhere to go: it fails and
  // no folder is made.
  std::filesystem::remove_all(SettingsFolder());
  EXPECT_NE(service.ImportGeoTIFF(File(image).Get(), result.Get(), true, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(SettingsFolder()));
  std::filesystem::create_directories(SettingsFolder());
  ASSERT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), true, 1), 0);
  std::string written = PathOf(result.Get());
  std::string settings = SettingsFolder();
  if (!settings.empty() && settings.back() != '/') settings += '/';
  EXPECT_EQ(written, settings + "aerial.tif");
  GDALDataset* ours = static_cast<GDALDataset*>(GDALOpen(written.c_str(), GA_ReadOnly));
  GDALDataset* peer = static_cast<GDALDataset*>(GDALOpen(PeerWarp(image).c_str(), GA_ReadOnly));
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(peer, nullptr);
  ASSERT_EQ(ours->GetRasterXSize(), peer->GetRasterXSize());
  ASSERT_EQ(ours->GetRasterYSize(), peer->GetRasterYSize());
  ASSERT_EQ(ours->GetRasterCount(), 3);
  const OGRSpatialReference* crs = ours->GetSpatialRef();
  ASSERT_NE(crs, nullptr);
  OGRSpatialReference utm;
  utm.importFromEPSG(25832);
  EXPECT_TRUE(crs->IsSame(&utm));
  double a[6], b[6];
  ours->GetGeoTransform(a);
  peer->GetGeoTransform(b);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-6 * std::max(1.0, std::fabs(b[i])));
  // The same pixels, but for a few on the resampling's edges.
  int w = ours->GetRasterXSize(), h = ours->GetRasterYSize();
  std::vector<uint8_t> p(size_t(w * h)), q(size_t(w * h));
  size_t differ = 0;
  for (int band = 1; band <= 3; ++band) {
    ASSERT_EQ(ours->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, w, h, p.data(), w, h, GDT_Byte, 0, 0), CE_None);
    ASSERT_EQ(peer->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, w, h, q.data(), w, h, GDT_Byte, 0, 0), CE_None);
    for (size_t i = 0; i < p.size(); ++i) differ += p[i] != q[i];
  }
  EXPECT_LT(double(differ), 0.01 * 3 * w * h);
  GDALClose(ours);
  GDALClose(peer);
}

// An image whose pixels are cut off opens and is placed, but cannot be
// warped: the import fails and leaves the result where it was, rather than
// handing back the empty warped file.
TEST_F(RasterTest, AWarpThatFailsFailsTheImport) {
  GeoreferenceActiveLayer(25832);
  std::string image = MakeImage("cut.tif", GDT_Byte, 1, true);
  std::filesystem::resize_file(image, std::filesystem::file_size(image) - 1024);
  CGISSupport service(nullptr);
  YCOMPtr<IFileIdentifier> result = File((folder / "untouched").string());
  EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), true, 1), 1);
  EXPECT_EQ(PathOf(result.Get()), (folder / "untouched").string());
  ImportExport::Data::CGeoTIFFDataImporter importer;
  EXPECT_FALSE(importer.Warp(File(image).Get(), TXString("cut.tif")));
}

TEST_F(RasterTest, DeepSingleBandImagesAreWrittenWithTwelveBits) {
  GeoreferenceActiveLayer(25832);
  std::string image = MakeImage("dem.tif", GDT_UInt16, 1, true);
  ImportExport::Data::CGeoTIFFDataImporter importer;
  YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(importer.Import(File(image).Get(), result.Get(), false, true));
  importer.Close();
  GDALDataset* ours = static_cast<GDALDataset*>(GDALOpen(PathOf(result.Get()).c_str(), GA_ReadOnly));
  ASSERT_NE(ours, nullptr);
  const char* bits = ours->GetRasterBand(1)->GetMetadataItem("NBITS", "IMAGE_STRUCTURE");
  ASSERT_NE(bits, nullptr);
  EXPECT_STREQ(bits, "12");
  EXPECT_EQ(ours->GetRasterBand(1)->GetRasterDataType(), GDT_UInt16);
  EXPECT_EQ(ours->GetRasterBand(1)->GetColorInterpretation(), GCI_GrayIndex);
  GDALClose(ours);
}

// The found file: a geocentric system (geo keys of model type geocentric
// with the WGS 84 code) whose tie point lies some 1e259 m from the earth.
// Handed to PROJ it recursed until the stack overflowed; it is refused with
// the answer of a file that could not be read, for the description, the
// import and the warp.
TEST_F(RasterTest, AGeocentricPlacementFarBeyondTheEarthIsRefused) {
  GeoreferenceActiveLayer(25832);
  const std::string found = std::string(YD_TEST_DATA_DIR) + "/fuzz/raster_info/gis-raster-stack-overflow.tif";
  const std::set<uint16_t> keys = {33550, 33922, 34735, 34736, 34737};
  const std::set<uint16_t> tags = TiffTags(found);
  ASSERT_TRUE(std::includes(tags.begin(), tags.end(), keys.begin(), keys.end()));
  CGISSupport service(nullptr);
  TXString wkt;
  TXGenericArray<double> gt;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  EXPECT_EQ(service.GetGeoTIFFInfo(File(found).Get(), wkt, gt, w, h, ww, wh), 1);
  EXPECT_EQ(gt.GetSize(), 0u);
  YCOMPtr<IFileIdentifier> result = File((folder / "untouched").string());
  EXPECT_EQ(service.ImportGeoTIFF(File(found).Get(), result.Get(), false, 0), 1);
  EXPECT_EQ(service.ImportGeoTIFF(File(found).Get(), result.Get(), false, 1), 1);
  EXPECT_EQ(PathOf(result.Get()), (folder / "untouched").string());
  ImportExport::Data::CGeoTIFFDataImporter importer;
  EXPECT_FALSE(importer.Warp(File(found).Get(), TXString("found.tif")));
  EXPECT_FALSE(std::filesystem::exists(SettingsFolder() + "/found.tif"));
  EXPECT_EQ(service.GetECWInfo(File(found).Get(), wkt, gt, w, h, ww, wh), 1);
}

// The same geo keys (model type, citation, angular unit, ellipsoid by its
// axis and flattening: tags 34735–34737 beside the pixel size and tie
// point) with a plain geographic system and placement open as before; the
// bounds of reach are checked on either side in both kinds of system.
TEST_F(RasterTest, PlacementsWithinReachOpenAndOthersAreRefused) {
  GeoreferenceDocument(25832);
  const char* wgs84ByAxis =
      R"(GEOGCS["WGS 84",DATUM["unnamed",SPHEROID["WGS 84",6378137,298.257223563]],PRIMEM["Greenwich",0],)"
      R"(UNIT["degree",0.0174532925199433]])";
  const char* geocentric =
      R"(GEOCCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],PRIMEM["Greenwich",0],)"
      R"(UNIT["metre",1],AXIS["X",OTHER],AXIS["Y",EAST],AXIS["Z",NORTH]])";
  // The code of a geocentric system on a geographic definition (a found
  // file's): PROJ crashed taking the system by its code.
  const char* otherKindsCode =
      R"w(GEOGCS["EST97 (geocentric)",DATUM["Estonia_1997",SPHEROID["GRS 1980",6378137,298.257223563]],)w"
      R"w(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],AXIS["Latitude",NORTH],AXIS["Longitude",EAST],)w"
      R"w(AUTHORITY["EPSG","4342"]])w";
  const char* feet = "EPSG:2263";  // New York Long Island, US survey feet
  struct Case {
    const char* name;
    const char* crs;
    double x, y, pixel;
    int answer;
  } cases[] = {
      {"far-east.tif", wgs84ByAxis, 719.9, 51.04, 0.01, 0},
      {"beyond-east.tif", wgs84ByAxis, 720.0, 51.04, 0.01, 1},
      {"beyond-pole.tif", wgs84ByAxis, 7.0, 180.05, 0.01, 1},
      {"geocentric.tif", geocentric, 100, 50, 1, 1},
      {"other-kinds-code.tif", otherKindsCode, 7.0, 51.04, 0.01, 1},
      {"own-code.tif", "EPSG:4326", 7.0, 51.04, 0.01, 0},
      {"utm.tif", "EPSG:25832", 4e10 - 10, 5.6e6, 1, 0},
      {"utm-beyond.tif", "EPSG:25832", 4e10 + 10, 5.6e6, 1, 1},
      {"feet.tif", feet, 4e10 / 0.3048006096 - 10, 2e5, 1, 0},
      {"feet-beyond.tif", feet, 4e10 / 0.3048006096 + 10, 2e5, 1, 1},
  };
  const std::set<uint16_t> keys = {33550, 33922, 34735, 34736, 34737};
  CGISSupport service(nullptr);
  TXString wkt;
  TXGenericArray<double> gt;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  const std::string plain = MakePlaced("plain.tif", wgs84ByAxis, 7.0, 51.04, 0.01);
  const std::set<uint16_t> tags = TiffTags(plain);
  EXPECT_TRUE(std::includes(tags.begin(), tags.end(), keys.begin(), keys.end()));
  ASSERT_EQ(service.GetGeoTIFFInfo(File(plain).Get(), wkt, gt, w, h, ww, wh), 0);
  EXPECT_EQ(w, 4);
  ASSERT_EQ(gt.GetSize(), 6u);
  EXPECT_DOUBLE_EQ(gt[0], 7.0);
  EXPECT_DOUBLE_EQ(gt[3], 51.04);
  EXPECT_NE(wkt.GetStdString().find("WGS 84"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = MakePlaced(c.name, c.crs, c.x, c.y, c.pixel);
    YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), false, 0), c.answer);
    // Within reach the warped size may still not exist; beyond it the
    // description is refused as well.
    TXGenericArray<double> refusedGT;
    if (c.answer == 1) {
      EXPECT_EQ(service.GetGeoTIFFInfo(File(image).Get(), wkt, refusedGT, w, h, ww, wh), 1);
      EXPECT_EQ(refusedGT.GetSize(), 0u);
    }
  }
}

// Definitions from files are bounded in length and in nesting; brackets in
// quoted names are text.
TEST(CRSDefinition, LengthAndNestingAreBounded) {
  auto nested = [](int depth, const std::string& name = "x") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "A[\"" + name + "\",";
    text += "1";
    for (int i = 0; i < depth; ++i) text += "]";
    return text;
  };
  EXPECT_TRUE(Data::IsBoundedCRSDefinition(nested(Data::kMaxCRSNesting)));
  EXPECT_FALSE(Data::IsBoundedCRSDefinition(nested(Data::kMaxCRSNesting + 1)));
  EXPECT_TRUE(Data::IsBoundedCRSDefinition(nested(Data::kMaxCRSNesting, "[[[(((")));
  // Round brackets nest as square ones do.
  EXPECT_FALSE(Data::IsBoundedCRSDefinition(std::string(size_t(Data::kMaxCRSNesting) + 1, '(')));
  std::string longest = nested(2);
  longest.insert(3, Data::kMaxCRSDefinition - longest.size(), 'n');
  EXPECT_TRUE(Data::IsBoundedCRSDefinition(longest));
  EXPECT_FALSE(Data::IsBoundedCRSDefinition(longest + " "));
}

TEST_F(RasterTest, RefusalsLeaveNothingWritten) {
  std::string image = MakeImage("nogeoref.tif", GDT_Byte, 1, true);
  CGISSupport service(nullptr);
  YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  // No stored georeferencing to warp into: neither the document's nor, with
  // the document georeferenced, the active layer's own.
  EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), false, 1), 1);
  GeoreferenceDocument(25832);
  EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), false, 1), 1);
  // Without a warp a projected GeoTIFF is accepted and nothing is written.
  EXPECT_EQ(service.ImportGeoTIFF(File(image).Get(), result.Get(), false, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(SettingsFolder() + "/nogeoref.tif"));
  TXString wkt;
  TXGenericArray<double> gt;
  int64_t w = 0, h = 0, ww = 0, wh = 0;
  // Paths GDAL would read through its virtual or network file systems.
  EXPECT_EQ(service.GetGeoTIFFInfo(File("/vsimem/x.tif").Get(), wkt, gt, w, h, ww, wh), 1);
  // Not a GeoTIFF, and not an image of the ECW drivers.
  std::string png = (folder / "picture.png").string();
  Run("gdal_translate -q -of PNG '" + image + "' '" + png + "'");
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(service.GetGeoTIFFInfo(File(png).Get(), wkt, gt, w, h, ww, wh), 1);
  EXPECT_EQ(service.ImportGeoTIFF(File(png).Get(), result.Get(), false, 0), 1);
  EXPECT_EQ(service.GetECWInfo(File(image).Get(), wkt, gt, w, h, ww, wh), 1);
  EXPECT_EQ(service.ImportECW(File(image).Get(), result.Get(), true, 1), 1);
  EXPECT_EQ(gt.GetSize(), 0u);
  EXPECT_FALSE(std::filesystem::exists(SettingsFolder() + "/ECWimage.TIF"));
}

}  // namespace
}  // namespace gistest
