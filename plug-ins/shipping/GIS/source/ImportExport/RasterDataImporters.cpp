// Georeferenced rasters through GDAL: description and warping into the
// current layer's coordinate system.
#include "ImportExport/RasterDataImporters.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_frmts.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <cmath>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "ImportExport/OGRDataImporter.h"

namespace ImportExport::Data {

using namespace Yardlow::Filing;

namespace {

// GDAL's messages dropped while it lives.
class QuietErrors {
 public:
  explicit QuietErrors(bool on = true) : fOn(on) {
    if (fOn) CPLPushErrorHandler(CPLQuietErrorHandler);
  }
  ~QuietErrors() { Pop(); }
  void Pop() {
    if (fOn) CPLPopErrorHandler();
    fOn = false;
  }

 private:
  bool fOn;
};

std::string PathOf(IFileIdentifier* file) {
  TXString path;
  if (file) file->GetFileFullPath(path);
  return path.GetStdString(kTXEncodingUTF8);
}

// Opens a raster of one of the given drivers, read-only. Only files on the
// local disk are handed to GDAL, and only to the named drivers, so that an
// outside path can neither reach a network or virtual file system nor make
// another driver parse the file.
GDALDataset* OpenRaster(const std::string& path, std::initializer_list<const char*> drivers) {
  if (!COGRDataImporter::IsLocalPath(path)) return nullptr;
  std::vector<const char*> allowed(drivers);
  allowed.push_back(nullptr);
  return static_cast<GDALDataset*>(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, allowed.data(), nullptr, nullptr));
}

// The farthest a raster's corner may lie from its coordinate system's
// origin: a thousand times round the earth for a projected system, and
// twice round (or beyond a pole) for a geographic one.
constexpr double kMaxReachMetres = 4e10;
constexpr double kMaxReachLongitude = 720;
constexpr double kMaxReachLatitude = 180;

// Whether the EPSG codes a definition carries (its own, and its base
// system's for a projected one) name systems of the definition's kind. PROJ
// takes a system by its code when it searches for operations, and crashes
// when the code names a system of another kind (a geocentric code on a
// geographic definition). A code the database does not hold is left to PROJ.
bool AuthorityCodesMatch(const OGRSpatialReference& crs) {
  auto matches = [&crs](const char* node, bool projected) {
    const char* authority = crs.GetAuthorityName(node);
    const char* code = crs.GetAuthorityCode(node);
    if (!authority || !code || !EQUAL(authority, "EPSG")) return true;
    char* end = nullptr;
    const long number = std::strtol(code, &end, 10);
    if (end == code || *end != '\0' || number <= 0 || number > 0x7fffffff) return false;
    OGRSpatialReference byCode;
    if (byCode.importFromEPSG(int(number)) != OGRERR_NONE) return true;
    return !byCode.IsGeocentric() && bool(byCode.IsProjected()) == projected &&
           bool(byCode.IsGeographic()) == !projected;
  };
  const bool projected = crs.IsProjected();
  return matches(nullptr, projected) && (!projected || matches("GEOGCS", false));
}

// Whether a raster's coordinate system and placement may be handed to PROJ:
// a definition within the bounds of size and nesting, of a projected or
// geographic system (a geocentric one places no image on a plane), and the
// image's corners finite and within reach of the earth. PROJ recurses
// without end on the area of a geocentric system's placement far beyond the
// earth, and takes any definition however large or deep.
bool PlaceableGeoreference(const std::string& wkt, bool haveTransform, const double gt[6], int width, int height) {
  if (!::Data::IsBoundedCRSDefinition(wkt)) return false;
  OGRSpatialReference crs;
  if (crs.importFromWkt(wkt.c_str()) != OGRERR_NONE) return false;
  if (crs.IsGeocentric() || !(crs.IsProjected() || crs.IsGeographic())) return false;
  if (!AuthorityCodesMatch(crs)) return false;
  if (!haveTransform) return true;
  double reachX = kMaxReachMetres, reachY = kMaxReachMetres;
  if (crs.IsProjected()) {
    const double metres = crs.GetLinearUnits();
    if (!(metres > 0)) return false;
    reachX = reachY = kMaxReachMetres / metres;
  } else {
    const double degrees = crs.GetAngularUnits() * 180 / M_PI;
    if (!(degrees > 0)) return false;
    reachX = kMaxReachLongitude / degrees;
    reachY = kMaxReachLatitude / degrees;
  }
  if (!(gt[1] * gt[5] - gt[2] * gt[4] != 0)) return false;
  for (int corner = 0; corner < 4; ++corner) {
    const double px = (corner & 1) ? width : 0, py = (corner & 2) ? height : 0;
    const double x = gt[0] + px * gt[1] + py * gt[2], y = gt[3] + px * gt[4] + py * gt[5];
    if (!(std::fabs(x) <= reachX && std::fabs(y) <= reachY)) return false;
  }
  return true;
}

// The raster's coordinate system (empty without one) and geotransform (the
// identity without one); false when what it has may not reach PROJ.
bool ReadGeoreference(GDALDataset* dataset, std::string& wkt, double gt[6], bool& haveTransform) {
  const double identity[6] = {0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) gt[i] = identity[i];
  haveTransform = dataset->GetGeoTransform(gt) == CE_None;
  if (!haveTransform)
    for (int i = 0; i < 6; ++i) gt[i] = identity[i];
  const char* projection = GDALGetProjectionRef(dataset);
  wkt = projection ? projection : "";
  if (wkt.size() < 2) return true;
  return PlaceableGeoreference(wkt, haveTransform, gt, dataset->GetRasterXSize(), dataset->GetRasterYSize());
}

void CloseDataset(GDALDataset*& dataset) {
  if (dataset) GDALClose(dataset);
  dataset = nullptr;
}

// The WKT of the current container's georeferencing (the document's for no
// container); with stored, only when that container holds a record.
bool TargetWKT(bool stored, std::string& out) {
  KDObjectHandle container = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  if (stored && !::Data::CGeoRefData::HasStoredGeoRef(container)) return false;
  ::Data::CYDSpatialReference reference(container);
  OGRSpatialReference crs;
  if (!reference.GetSpatialReference(crs)) return false;
  char* wkt = nullptr;
  bool ok = crs.exportToWkt(&wkt) == OGRERR_NONE && wkt;
  if (ok) out = wkt;
  CPLFree(wkt);
  return ok;
}

// The size the dataset takes warped into the target system; the geotransform
// buffer receives the warped one.
bool SuggestedSize(GDALDataset* dataset, const char* sourceWKT, const std::string& targetWKT, double gt[6],
                   int& width, int& height) {
  QuietErrors quiet;
  void* transformer = GDALCreateGenImgProjTransformer(dataset, sourceWKT, nullptr, targetWKT.c_str(), FALSE, 0, 0);
  if (!transformer) return false;
  bool ok = GDALSuggestedWarpOutput(dataset, GDALGenImgProjTransform, transformer, gt, &width, &height) == CE_None;
  GDALDestroyGenImgProjTransformer(transformer);
  return ok;
}

enum class Kind { GeoTIFF, ECW };

bool ImageInfo(Kind kind, IFileIdentifier* source, TXString& wkt, TXGenericArray<double>& geoTransform,
               int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight) {
  GDALDataset* dataset = nullptr;
  {
    QuietErrors quiet(kind == Kind::GeoTIFF);
    dataset = kind == Kind::GeoTIFF ? OpenRaster(PathOf(source), {"GTiff"})
                                    : OpenRaster(PathOf(source), {"ECW", "JP2ECW"});
  }
  if (!dataset) return false;
  double gt[6];
  bool haveTransform = false;
  std::string sourceWKT;
  if (!ReadGeoreference(dataset, sourceWKT, gt, haveTransform)) {
    GDALClose(dataset);
    return false;
  }
  width = warpedWidth = dataset->GetRasterXSize();
  height = warpedHeight = dataset->GetRasterYSize();
  bool warpedSize = false;
  if (haveTransform)
    for (double v : gt) geoTransform.Append(v);
  // The suggested size is asked for also without a geotransform of the
  // file's own (GDAL then starts from its default one); the answer stays
  // false for such a file either way.
  std::string targetWKT;
  if (sourceWKT.size() >= 2 && TargetWKT(false, targetWKT)) {
    double warped[6];
    for (int i = 0; i < 6; ++i) warped[i] = gt[i];
    int w = 0, h = 0;
    if (SuggestedSize(dataset, sourceWKT.c_str(), targetWKT, warped, w, h)) {
      warpedWidth = w;
      warpedHeight = h;
      warpedSize = true;
    }
  }
  wkt = TXString(sourceWKT);
  GDALClose(dataset);
  return kind == Kind::ECW ? haveTransform : haveTransform && warpedSize;
}

YCOMPtr<IFolderIdentifier> SettingsFolder() {
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder || folder->SetBySpecifier(::Data::kFolderSettings, true, TXString()) != kFilingOK) return nullptr;
  return folder;
}

TXString FolderPath(IFolderIdentifier* folder) {
  TXString path;
  if (folder) folder->GetFullPath(path);
  std::string p = path.GetStdString(kTXEncodingUTF8);
  if (!p.empty() && p.back() != '/') p += '/';
  return TXString(p);
}

// Sets the result to a file of the settings folder.
void SetInSettings(IFileIdentifier* result, const TXString& name) {
  if (YCOMPtr<IFolderIdentifier> folder = SettingsFolder())
    if (result) result->SetInFolder(folder.Get(), name);
}

// A file name without its extension.
TXString Stem(IFileIdentifier* file) {
  TXString stem;
  if (file) file->GetFileNameWithoutExtension(stem);
  return stem;
}

bool WarpImage(Kind kind, IFileIdentifier* image, const TXString& name) {
  YCOMPtr<IFolderIdentifier> settings = SettingsFolder();
  if (!settings) return false;
  std::string output;
  if (kind == Kind::ECW) {
    IFolderIdentifier* folder = nullptr;
    if (!image || image->GetFolder(&folder) != kFilingOK || !folder) return false;
    output = FolderPath(folder).GetStdString(kTXEncodingUTF8);
    folder->Release();
  } else {
    output = FolderPath(settings.Get()).GetStdString(kTXEncodingUTF8);
  }
  std::string leaf = name.GetStdString(kTXEncodingUTF8);
  // The name is a file of that folder, never a path of its own.
  if (leaf.empty() || leaf.find('/') != std::string::npos || leaf == "." || leaf == "..") return false;
  output += leaf;

  GDALDataset* source = kind == Kind::GeoTIFF ? OpenRaster(PathOf(image), {"GTiff"})
                                              : OpenRaster(PathOf(image), {"GTiff", "ECW", "JP2ECW"});
  if (!source) return false;
  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  const int bands = source->GetRasterCount();
  const GDALDataType type = bands > 0 ? source->GetRasterBand(1)->GetRasterDataType() : GDT_Byte;
  double gt[6];
  bool haveTransform = false;
  std::string sourceWKT;
  const bool placeable = ReadGeoreference(source, sourceWKT, gt, haveTransform);
  std::string targetWKT;
  if (!placeable || !gtiff || bands < 1 || sourceWKT.size() < 2 || !TargetWKT(true, targetWKT)) {
    GDALClose(source);
    return false;
  }
  void* transformer = nullptr;
  {
    QuietErrors quiet;
    transformer = GDALCreateGenImgProjTransformer(source, sourceWKT.c_str(), nullptr, targetWKT.c_str(), FALSE, 0, 0);
  }
  if (!transformer) {
    GDALClose(source);
    return false;
  }
  int width = 0, height = 0;
  if (GDALSuggestedWarpOutput(source, GDALGenImgProjTransform, transformer, gt, &width, &height) != CE_None) {
    if (kind == Kind::GeoTIFF) {
      GDALDestroyGenImgProjTransformer(transformer);
      GDALClose(source);
      return false;
    }
    width = source->GetRasterXSize();
    height = source->GetRasterYSize();
  }
  GDALDestroyGenImgProjTransformer(transformer);

  GDALDatasetH out = nullptr;
  if (type == GDT_Byte) {
    char** options = nullptr;
    if (kind == Kind::GeoTIFF && bands == 1) {
      options = CSLSetNameValue(options, "NBITS", "8");
      options = CSLSetNameValue(options, "PHOTOMETRIC", "MINISBLACK");
    }
    out = GDALCreate(gtiff, output.c_str(), width, height, bands, GDT_Byte, options);
    CSLDestroy(options);
  } else {
    QuietErrors quiet;
    char** options = nullptr;
    options = CSLSetNameValue(options, "PHOTOMETRIC", bands == 1 ? "MINISBLACK" : "RGB");
    options = CSLSetNameValue(options, "NBITS", "12");
    out = GDALCreate(gtiff, output.c_str(), width, height, bands, type, options);
    CSLDestroy(options);
  }
  if (!out) {
    GDALClose(source);
    return false;
  }
  GDALSetProjection(out, targetWKT.c_str());
  GDALSetGeoTransform(out, gt);
  if (GDALColorTableH colours = GDALGetRasterColorTable(GDALGetRasterBand(source, 1)))
    GDALSetRasterColorTable(GDALGetRasterBand(out, 1), colours);

  GDALWarpOptions* options = GDALCreateWarpOptions();
  options->hSrcDS = source;
  options->hDstDS = out;
  options->nBandCount = bands;
  options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * size_t(bands)));
  options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * size_t(bands)));
  for (int i = 0; i < bands; ++i) options->panSrcBands[i] = options->panDstBands[i] = i + 1;
  options->pTransformerArg = GDALCreateGenImgProjTransformer(source, sourceWKT.c_str(), out,
                                                             GDALGetProjectionRef(out), FALSE, 0, 1);
  options->pfnTransformer = GDALGenImgProjTransform;
  // The warp answers whether it warped: answered as success whatever GDAL
  // said, a failed warp would hand the GeoTIFF import an empty or half
  // written image as its result, and move the ECW import's result off the
  // good unwarped copy onto it.
  bool ok = false;
  if (options->pTransformerArg) {
    GDALWarpOperation operation;
    ok = operation.Initialize(options) == CE_None && operation.ChunkAndWarpImage(0, 0, width, height) == CE_None;
    GDALDestroyGenImgProjTransformer(options->pTransformerArg);
    options->pTransformerArg = nullptr;
  }
  GDALDestroyWarpOptions(options);
  GDALClose(out);
  GDALClose(source);
  return ok;
}

}  // namespace

// ---- GeoTIFF ----

CGeoTIFFDataImporter::CGeoTIFFDataImporter() {
  GDALAllRegister();
  GDALRegister_GTiff();
}

CGeoTIFFDataImporter::~CGeoTIFFDataImporter() { Close(); }

void CGeoTIFFDataImporter::Close() { CloseDataset(fDataset); }

bool CGeoTIFFDataImporter::GetImageInfo(IFileIdentifier* source, TXString& wkt, TXGenericArray<double>& geoTransform,
                                        int64_t& width, int64_t& height, int64_t& warpedWidth,
                                        int64_t& warpedHeight) {
  return ImageInfo(Kind::GeoTIFF, source, wkt, geoTransform, width, height, warpedWidth, warpedHeight);
}

bool CGeoTIFFDataImporter::Import(IFileIdentifier* source, IFileIdentifier* result, bool, bool warp) {
  Close();
  {
    QuietErrors quiet;
    fDataset = OpenRaster(PathOf(source), {"GTiff"});
  }
  if (!fDataset) return false;
  double gt[6];
  bool haveTransform = false;
  std::string projection;
  if (!ReadGeoreference(fDataset, projection, gt, haveTransform) || projection.size() < 2 ||
      !GetGDALDriverManager()->GetDriverByName("GTiff")) {
    Close();
    return false;
  }
  if (warp) {
    TXString name = Stem(source) + TXString(".tif");
    if (!Warp(source, name)) {
      Close();
      return false;
    }
    SetInSettings(result, name);
  }
  return true;
}

bool CGeoTIFFDataImporter::Warp(IFileIdentifier* image, const TXString& name) {
  return WarpImage(Kind::GeoTIFF, image, name);
}

// ---- ECW ----

namespace {
// The ECW drivers' own registration is only in a GDAL built with them: it
// is looked up in the loaded GDAL library and called where it is there.
void RegisterECW() {
#ifndef _WIN32
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&GDALAllRegister), &info) || !info.dli_fname) return;
  void* gdal = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (!gdal) return;
  using Register = void (*)();
  if (auto reg = reinterpret_cast<Register>(dlsym(gdal, "GDALRegister_ECW"))) reg();
  dlclose(gdal);
#endif
}
}  // namespace

CECWDataImporter::CECWDataImporter() {
  GDALAllRegister();
  RegisterECW();
}

CECWDataImporter::~CECWDataImporter() { Close(); }

void CECWDataImporter::Close() { CloseDataset(fDataset); }

bool CECWDataImporter::GetImageInfo(IFileIdentifier* source, TXString& wkt, TXGenericArray<double>& geoTransform,
                                    int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight) {
  return ImageInfo(Kind::ECW, source, wkt, geoTransform, width, height, warpedWidth, warpedHeight);
}

bool CECWDataImporter::Import(IFileIdentifier* source, IFileIdentifier* result, bool png, bool warp) {
  Close();
  fDataset = OpenRaster(PathOf(source), {"ECW", "JP2ECW"});
  if (!fDataset) return false;
  const int bands = fDataset->GetRasterCount();
  const GDALDataType type = bands > 0 ? fDataset->GetRasterBand(1)->GetRasterDataType() : GDT_Byte;
  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (!gtiff) return true;
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  YCOMPtr<IFileIdentifier> work = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!folder || !work) return true;
  work->SetInFolder(folder.Get(), TXString(kWorkFileName));
  bool exists = false;
  if (work->ExistsOnDisk(exists) == kFilingOK && exists) work->DeleteOnDisk();
  std::string workPath = PathOf(work.Get());
  {
    QuietErrors quiet(type != GDT_Byte);
    char** options = nullptr;
    if (type != GDT_Byte) options = CSLSetNameValue(options, "NBITS", "12");
    options = CSLSetNameValue(options, "PHOTOMETRIC", bands == 1 ? "MINISBLACK" : "RGB");
    if (GDALDataset* copy = gtiff->CreateCopy(workPath.c_str(), fDataset, FALSE, options, nullptr, nullptr))
      GDALClose(copy);
    CSLDestroy(options);
  }
  if (result) result->SetInFolder(folder.Get(), TXString(kWorkFileName));
  if (warp) {
    TXString name = Stem(work.Get()) + TXString(png ? ".png" : ".jpg");
    if (Warp(work.Get(), name)) {
      work->DeleteOnDisk();
      SetInSettings(result, name);
    }
  }
  return true;
}

bool CECWDataImporter::Warp(IFileIdentifier* image, const TXString& name) { return WarpImage(Kind::ECW, image, name); }

}  // namespace ImportExport::Data
