// Fuzz targets of the GIS module's readers of outside input, one per build
// definition: GeoRef XML text (GIS_FUZZ_READER_georef_xml), the bytes of a
// stored 'GRef' record after its header (..._georef_record), each then made
// into the coordinate system it describes (the path through GDAL and PROJ
// that a read record takes), and a vector
// file read through OGR and imported (..._ogr_import: the input is a
// shapefile set, its parts ".shp", ".shx", ".dbf" and ".prj" separated by
// the line "#PART#"), and a raster described and accepted by the GeoTIFF
// importer (..._raster_info), an NTv2 grid file that a datum shift goes
// through (..._ntv2_grid) and the user's file of additional-data export
// names (..._additional_data), and the online services' answers
// (..._online_answers: an address and sign-in redirect answer, then the same
// bytes as the user's "GISOnlineConfig.xml") and the user's graticule
// defaults (..._graticule_defaults: "GraticuleDefaults.xml", read, then
// written back over itself); the online answers' bytes also go through the
// details page's escaping and navigation and the search dialog's typed
// coordinates and distances; the map servers' and geocoders' answers
// (..._service_answers: the same bytes as a directory listing, service
// facts, description and raster functions, a portal search, a feature query, a WMS capabilities document and
// the geocoder's suggestions, candidates and reverse answer). The host stand-in is set up once; imports run inside
// an undo event that is then discarded.
// The dialog first: its window header names TRUE and FALSE, which GDAL
// defines as macros.
#include "ESRI/SelServiceDlg.h"

#include <gdal.h>
#include <ogr_spatialref.h>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"
#include "ImportExport/AdditionalData.h"
#include "Graticule/GraticuleData.h"
#include "Data/SpatialReference.h"
#include "ImportExport/OGRDataImporter.h"
#include "ImportExport/RasterDataImporters.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydhost/Host.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/FeatureTask.h"
#include "ESRI/GeocodeServer.h"
#include "ESRI/ListServices.h"
#include "ESRI/SearchCoordinates.h"
#include "ESRI/ServersList.h"
#include "ESRI/ServiceDetails.h"
#include "ESRI/WebContext.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "GIS"; }

namespace {

#if defined(GIS_FUZZ_READER_georef_xml) || defined(GIS_FUZZ_READER_georef_record)
// The coordinate system a read record describes, and a point through its
// drawing conversions.
void BuildSystem(const Data::CGeoRefData& record) {
  Data::CYDSpatialReference reference(record);
  if (!reference.IsValid()) return;
  YDFC::Math::YDPoint2D point(1000, -2000);
  if (reference.DrawingToCRS(point, false)) reference.CRSToDrawing(point, false);
  TXString wkt;
  reference.ExportWKT(wkt, false);
}
#endif

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

struct World {
  ydhost::Host host{YdFuzzResourceDir()};
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path folder;
  World() {
    ydhost::Module* module = host.Attach("gisfuzz", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    GDALAllRegister();
    CPLSetErrorHandler(CPLQuietErrorHandler);
    // A name of the same length in every run: the path's length steers
    // the code that copies it, and so what the fuzzer sees.
    folder = YdFuzzScratch("gis-fuzz");
    std::filesystem::create_directories(folder);
  }
  ~World() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  w.host.Log().Clear();
  std::string input(reinterpret_cast<const char*>(data), size);
#if defined(GIS_FUZZ_READER_georef_xml)
  Data::CGeoRefData record(KDObjectHandle(nullptr));
  record.ReadXML(TXString(input, kTXEncodingUTF8));
  TXString back;
  record.WriteXML(back);
  BuildSystem(record);
#elif defined(GIS_FUZZ_READER_georef_record)
  std::string stored(Data::CGeoRefData::kRecordHeader, '\0');
  stored += input;
  YDFC::Tools::YDDataSerializer tree("GeoRef");
  if (Data::ParseStoredTree(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), tree)) {
    Data::CGeoRefData record(KDObjectHandle(nullptr));
    record.ResetToDefaults();
    record.GetSerializer().ReadFrom(stored.data() + Data::CGeoRefData::kRecordHeader, input.size());
    record.ReadTree();
    BuildSystem(record);
  }
#elif defined(GIS_FUZZ_READER_ogr_import)
  const char* const parts[] = {".shp", ".shx", ".dbf", ".prj"};
  size_t from = 0;
  for (const char* part : parts) {
    size_t at = input.find("\n#PART#\n", from);
    std::string piece = input.substr(from, at == std::string::npos ? std::string::npos : at - from);
    std::ofstream(w.folder / (std::string("in") + part), std::ios::binary) << piece;
    from = at == std::string::npos ? input.size() : at + 8;
  }
  JD_BeginUndoEvent(gHostCallBack, 21);
  {
    ImportExport::Data::COGRDataImporter importer;
    if (importer.OpenPath(TXString((w.folder / "in.shp").string()))) importer.Import(1, 1);
  }
  JD_UndoAndDiscardEvent(gHostCallBack);
#elif defined(GIS_FUZZ_READER_raster_info)
  const std::string path = (w.folder / "in.tif").string();
  std::ofstream(path, std::ios::binary) << input;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  file->Set(TXString(path));
  ImportExport::Data::CGeoTIFFDataImporter importer;
  TXString wkt;
  TXGenericArray<double> gt;
  int64_t width = 0, height = 0, warpedWidth = 0, warpedHeight = 0;
  importer.GetImageInfo(file.Get(), wkt, gt, width, height, warpedWidth, warpedHeight);
  // Without a warp: the image is opened and its projection judged.
  if (importer.Import(file.Get(), nullptr, false, false)) importer.Close();
#elif defined(GIS_FUZZ_READER_ntv2_grid)
  const std::string grid = (w.folder / "in.gsb").string();
  std::ofstream(grid, std::ios::binary) << input;
  OGRSpatialReference dhdn, etrs;
  if (dhdn.importFromEPSG(31466) == OGRERR_NONE && etrs.importFromEPSG(25832) == OGRERR_NONE) {
    Data::CYDSpatialReference source(&dhdn), target(&etrs);
    Data::CYDObjectTransformer transformer(&source, &target, TXString(grid));
    YDFC::Math::YDPoint2D point(2600000, 5700000);
    transformer.TransformPoint(point);
  }
#elif defined(GIS_FUZZ_READER_additional_data)
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->SetInStandardFolder(3, true, TXString(ImportExport::Data::CAdditionalDataManager::kFileName)) == 0) {
    TXString path;
    file->GetFileFullPath(path);
    std::filesystem::create_directories(std::filesystem::path(path.GetStdString(kTXEncodingUTF8)).parent_path());
    std::ofstream(path.GetStdString(kTXEncodingUTF8), std::ios::binary) << input;
    ImportExport::Data::CAdditionalDataManager manager;
    for (int32_t kind = 0; kind <= 21; ++kind) manager.GetExportName(kind);
  }
#elif defined(GIS_FUZZ_READER_graticule_defaults)
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->SetInStandardFolder(20, true, TXString(Graticule::CGraticuleData::kFileName)) == 0) {
    TXString path;
    file->GetFileFullPath(path);
    std::filesystem::create_directories(std::filesystem::path(path.GetStdString(kTXEncodingUTF8)).parent_path());
    std::ofstream(path.GetStdString(kTXEncodingUTF8), std::ios::binary) << input;
    Graticule::CGraticuleData settings(KDObjectHandle(nullptr));
    // What was read is usable: a spacing that can divide the grid.
    if (!(settings.spacingLat > 0) || !(settings.spacingLon > 0) || settings.latMajorCount < 1) __builtin_trap();
    settings.Save();
  }
#elif defined(GIS_FUZZ_READER_online_answers)
  ESRI::Data::SplitAddress(input);
  ESRI::Data::CWebContext::TakeSignInAnswer(input, "s");
  ESRI::Data::CWebContext::ResetSharedState();
  ESRI::Data::CCurlRequest::MaskSecrets(input);
  {
    // A service description as the details page: formatting and web links
    // survive, no script, frame, style or other scheme does; the same bytes
    // typed into the search dialog.
    std::string body = ESRI::CleanDetailsMarkup(input);
    for (char& c : body) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* banned : {"<script", "<iframe", "<style", "<object", "<embed"})
      if (body.find(banned) != std::string::npos) __builtin_trap();
    // Text keeps no bare '"', so an attribute value is always one the
    // cleaner wrote: a link or image address is a web address.
    for (const char* attribute : {"href=\"", "src=\""})
      for (size_t at = body.find(attribute); at != std::string::npos; at = body.find(attribute, at + 1)) {
        const size_t value = at + std::strlen(attribute);
        if (body.compare(value, 7, "http://") != 0 && body.compare(value, 8, "https://") != 0) __builtin_trap();
      }
    ESRI::DetailsNavigation(input, "file:///p/_Temp_Details.html");
    // A typed reading is a place or no result.
    for (const auto& r : ESRI::TypedCoordinateResults(input))
      if (!(std::fabs(r.latitude) <= 90 && std::fabs(r.longitude) <= 180)) __builtin_trap();
  }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->SetInStandardFolder(20, true, TXString("GISOnlineConfig.xml")) == 0) {
    TXString path;
    file->GetFileFullPath(path);
    std::filesystem::create_directories(std::filesystem::path(path.GetStdString(kTXEncodingUTF8)).parent_path());
    std::ofstream(path.GetStdString(kTXEncodingUTF8), std::ios::binary) << input;
    auto& list = ESRI::Data::CGISServersList::Instance();
    list.Reset();
    list.GetPortals();
    list.GetServers();
    list.Reset();
  }
#elif defined(GIS_FUZZ_READER_service_answers)
  {
    using ESRI::Data::CListServices;
    const TXString server("http://s");
    std::vector<TXString> folders;
    std::vector<ESRI::Data::SServiceEntry> services;
    CListServices::ReadDirectory(input, server, folders, services, nullptr);
    for (const auto& e : services)
      if (e.type < 0 || e.type > 5 || e.url.Find(TXString("http://s/arcgis/rest/services/")) != 0) __builtin_trap();
    ESRI::Data::SServiceInfo info;
    CListServices::ReadServiceInfo(input, info, nullptr);
    if (info.tileFormat != 1 && info.tileFormat != 2) __builtin_trap();
    ESRI::SServiceRef ref;
    ref.url = server;
    ref.name = TXString("walls");
    ref.type = 1;
    ESRI::Data::SItemInfo item;
    CListServices::ReadServiceDescription(input, ref, item, nullptr);
    std::vector<TXString> names;
    CListServices::ReadRasterFunctions(input, names, nullptr);
    std::vector<ESRI::Data::SItemInfo> items;
    size_t total = 0;
    CListServices::ParseSearchResults(input, items, total, nullptr);
    for (const auto& i : items)
      if (i.type != 1 && i.type != 2 && i.type != 4) __builtin_trap();
    services.clear();
    CListServices::ReadWMSLayers(input, server, services);
    for (const auto& e : services)
      if (e.type != 5 || e.name.IsEmpty() || e.title.IsEmpty()) __builtin_trap();
    ref.type = 5;
    CListServices::ReadWMSDescription(input, ref, item);
    ESRI::Data::SFeatureGeometry features;
    ESRI::Data::CFeatureTask::ReadFeatures(input, features, nullptr);
    for (size_t i : features.points)
      if (i >= features.xs.size()) __builtin_trap();
    for (const auto& part : features.parts)
      for (size_t i : part.indices)
        if (i >= features.xs.size() || i >= features.ys.size()) __builtin_trap();
    std::vector<ESRI::Data::SGeocodeSuggestion> suggestions;
    std::vector<ESRI::Data::SGeocodeResult> results;
    ESRI::Data::CGeocodeServer::ReadSuggestions(input, suggestions, nullptr);
    ESRI::Data::CGeocodeServer::ReadCandidates(input, results, nullptr);
    ESRI::Data::CGeocodeServer::ReadReverse(input, results, nullptr);
    // The selection dialog's fields: a field's text without its markup, and
    // the thumbnail answer that is a service error.
    const std::string stripped = ESRI::UI::CESRIDlgSelService::StripTags(input);
    if (stripped.size() > input.size() || stripped.find('<') != std::string::npos) __builtin_trap();
    ESRI::UI::CESRIDlgSelService::IsErrorAnswer(std::vector<char>(input.begin(), input.end()));
  }
#endif
  return 0;
}
