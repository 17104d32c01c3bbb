// The module's support files and GDAL's data folder.
#include "Data/GDALBase.h"

#include <cpl_conv.h>
#include <cpl_http.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "ydfc/ui/TextUtils.h"
#include "Data/GISConstants.h"

namespace Data {

using namespace Yardlow::Filing;

TXString ResourceText(int16_t list, int16_t index) {
  TXString out;
  GetIndexedResourceString(gHostCallBack, list, index, out, 0, 0);
  return out;
}

namespace {

ModuleFileLocations gLocations;
bool gGDALConfigured = false;
std::atomic<int64_t> gRefused{0};

// GDAL's virtual file systems that stay: memory files and archives (an
// archive's inner path goes through the file systems again, so an archive
// on a shut one stays shut). Every other "/vsi" file system reaches the
// network, a stream of the process or a file that another file names.
constexpr const char* kOpenFileSystems[] = {"/vsimem/", "/vsizip/", "/vsigzip/", "/vsitar/", "/vsi7z/", "/vsirar/"};

// Set in GDAL's configuration once GDAL's ways out are shut.
constexpr const char* kShutOption = "YD_GIS_OUTSIDE_ACCESS_SHUT";

// Drivers whose files name other data sources, or that read network
// services or databases.
constexpr const char* kSkippedDrivers =
    "VRT DERIVED OGR_VRT WMS WMTS WCS WFS OAPIF OGCAPI CSW EEDA EEDAI DAAS ESRIC STACTA STACIT PLSCENES NGW HTTP "
    "PostGISRaster PostgreSQL MySQL ODBC PGeo MSSQLSpatial OGR_OGDI Elasticsearch Carto AmigoCloud GPSBabel GMLAS";

int RefuseStat(void*, const char*, VSIStatBufL*, int) {
  ++gRefused;
  return -1;
}
void* RefuseOpen(void*, const char*, const char*) {
  ++gRefused;
  return nullptr;
}
char** RefuseList(void*, const char*, int) {
  ++gRefused;
  return nullptr;
}
int RefuseName(void*, const char*) {
  ++gRefused;
  return -1;
}
int RefuseRename(void*, const char*, const char*) {
  ++gRefused;
  return -1;
}
int RefuseFolder(void*, const char*, long) {
  ++gRefused;
  return -1;
}

CPLHTTPResult* RefuseHTTP(const char*, CSLConstList, GDALProgressFunc, void*, CPLHTTPFetchWriteFunc, void*, void*) {
  ++gRefused;
  auto* result = static_cast<CPLHTTPResult*>(CPLCalloc(1, sizeof(CPLHTTPResult)));
  result->nStatus = 1;
  result->pszErrBuf = CPLStrdup("network access is off");
  return result;
}

TXString FullPathOf(IFileIdentifier* file) {
  TXString path;
  if (file) file->GetFileFullPath(path);
  return path;
}

TXString FolderOf(IFileIdentifier* file) {
  TXString path;
  IFolderIdentifier* folder = nullptr;
  if (file && file->GetFolder(&folder) == kFilingOK && folder) {
    folder->GetFullPath(path);
    folder->Release();
  }
  return path;
}

// Keeps each copy's full path by its location.
class CopyListener final : public IStandardFileListener {
 public:
  CopyListener(TXString& primary, TXString& user, TXString& other) : fPrimary(primary), fUser(user), fOther(other) {}
  int32_t OnFile(IFileIdentifier* file, int32_t location) override {
    TXString path = FullPathOf(file);
    if (location == kLocationApplication)
      fPrimary = path;
    else if (location == kLocationUser)
      fUser = path;
    else
      fOther = path;
    return 0;
  }

 private:
  TXString& fPrimary;
  TXString& fUser;
  TXString& fOther;
};

class FolderListener final : public IStandardFileListener {
 public:
  explicit FolderListener(TXString& folder) : fFolder(folder) {}
  int32_t OnFile(IFileIdentifier* file, int32_t) override {
    fFolder = FolderOf(file);  // a later copy overwrites an earlier one
    return 0;
  }

 private:
  TXString& fFolder;
};

// The plain "GeoRefSettings" file serves unless a localised one
// ("GeoRefSettings_<code>.xml") of the host's localisation is there.
class SettingsListener final : public IStandardFileListener {
 public:
  SettingsListener(TXString& chosen, const TXString& code) : fChosen(chosen), fCode(code) {}
  int32_t OnFile(IFileIdentifier* file, int32_t) override {
    TXString extension, name;
    file->GetFileExtension(extension);
    file->GetFileNameWithoutExtension(name);
    if (!extension.EqualNoCase(TXString("xml")) || !name.Left(14).EqualNoCase(TXString("GeoRefSettings")) ||
        name.GetLength() < 14)
      return 0;
    TXStringArray parts;
    TokenizeString(name, parts, TXString("_"));
    if (parts.GetSize() == 1) {
      if (fChosen.IsEmpty()) fChosen = FullPathOf(file);
      return 0;
    }
    for (size_t i = 0; i < parts.GetSize(); ++i)
      if (parts[i].EqualNoCase(fCode)) {
        fChosen = FullPathOf(file);
        return 1;
      }
    return 0;
  }

 private:
  TXString& fChosen;
  TXString fCode;
};

void LocateCopies(IApplicationFolders* folders, const char* relative, const char* bare, TXString& primary,
                  TXString& user, TXString& other) {
  CopyListener listener(primary, user, other);
  folders->ForEachFileInStandardFolder(kFolderModuleSupport, TXString(relative), &listener);
  folders->ForEachFileInStandardFolder(kFolderSettings, TXString(bare), &listener);
  if (user.IsEmpty()) {
    // Where the user's copy belongs, whether or not it exists.
    if (YCOMPtr<IFileIdentifier> place = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier)) {
      place->SetInFolder(kFolderSettings, true, TXString(bare));
      user = FullPathOf(place.Get());
    }
  }
  if (primary.IsEmpty()) primary = other;
}

}  // namespace

ModuleFileLocations& FileLocations() { return gLocations; }

void LocateModuleFiles() {
  if (!gLocations.gdalDataFolder.IsEmpty()) return;
  TXString product;
  if (gSDK) gSDK->GetProductCodeText(product);
  TXString code = product.GetLength() >= 5 ? product.Mid(3, 2) : TXString();
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  if (!folders) return;
  ModuleFileLocations found;
  FolderListener gcs(found.gdalDataFolder);
  folders->ForEachFileInStandardFolder(kFolderModuleSupport, TXString("GIS/gcs.csv"), &gcs);
  LocateCopies(folders.Get(), "GIS/GeoRefProjections.xml", "GeoRefProjections.xml", found.projectionsPrimary,
               found.projectionsUser, found.projectionsOther);
  LocateCopies(folders.Get(), "GIS/FileNTV2Settings.xml", "FileNTV2Settings.xml", found.ntv2Primary, found.ntv2User,
               found.ntv2Other);
  SettingsListener settings(found.geoRefSettings, code);
  folders->ForEachFileInFolder(kFolderModuleSupport, TXString("GIS/"), 1, &settings);
  IFileIdentifier* database = nullptr;
  if (folders->GetStandardFolderFile(kFolderModuleSupport, TXString("GIS/pcs.sqlite"), &database) == kFilingOK &&
      database) {
    found.epsgDatabase = FullPathOf(database);
    database->Release();
  }
  gLocations = found;
}

void ResetModuleFiles() {
  gLocations = ModuleFileLocations();
  gGDALConfigured = false;
}

TXString GetGDALDataFolder() {
  LocateModuleFiles();
  return gLocations.gdalDataFolder;
}

YCOMPtr<IFileIdentifier> FileOnPath(const TXString& fullPath) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->Set(fullPath);
  return file;
}

YCOMPtr<IFileIdentifier> OpenProjectionsFile(bool userCopy) {
  LocateModuleFiles();
  return FileOnPath(userCopy ? gLocations.projectionsUser : gLocations.projectionsPrimary);
}
YCOMPtr<IFileIdentifier> OpenNTv2SettingsFile(bool userCopy) {
  LocateModuleFiles();
  return FileOnPath(userCopy ? gLocations.ntv2User : gLocations.ntv2Primary);
}
YCOMPtr<IFileIdentifier> OpenGeoRefSettingsFile() {
  LocateModuleFiles();
  return FileOnPath(gLocations.geoRefSettings);
}
TXString GetEPSGDatabasePath() {
  LocateModuleFiles();
  return gLocations.epsgDatabase;
}

void ShutGDALOutsideAccess() {
  static const bool shut = [] {
    // Once per process, whichever copy of the module's code comes first
    // (GDAL is shared: a second copy would install its handlers over the
    // first's and name the drivers to skip twice).
    if (CPLTestBool(CPLGetConfigOption(kShutOption, "NO"))) return true;
    CPLSetConfigOption(kShutOption, "YES");
    VSIFilesystemPluginCallbacksStruct* refuse = VSIAllocFilesystemPluginCallbacksStruct();
    refuse->stat = &RefuseStat;
    refuse->open = &RefuseOpen;
    refuse->read_dir = &RefuseList;
    refuse->unlink = &RefuseName;
    refuse->rmdir = &RefuseName;
    refuse->rename = &RefuseRename;
    refuse->mkdir = &RefuseFolder;
    // GDAL keeps the prefix by its address: the names live as long as the
    // process.
    static std::deque<std::string> shutPrefixes;
    char** prefixes = VSIGetFileSystemsPrefixes();
    for (char** p = prefixes; p && *p; ++p) {
      const std::string prefix = *p;
      if (prefix.compare(0, 4, "/vsi") != 0) continue;
      bool open = false;
      for (const char* kept : kOpenFileSystems) open = open || prefix == kept;
      if (open) continue;
      shutPrefixes.push_back(prefix);
      VSIInstallPluginHandler(shutPrefixes.back().c_str(), refuse);
    }
    CSLDestroy(prefixes);
    VSIFreeFilesystemPluginCallbacksStruct(refuse);
    CPLHTTPSetFetchCallback(&RefuseHTTP, nullptr);
    // Only drivers this GDAL has, each named once: GDAL warns on every
    // registration about a name it cannot skip.
    GDALAllRegister();
    std::string skip = CPLGetConfigOption("GDAL_SKIP", "");
    char** named = CSLTokenizeString2(kSkippedDrivers, " ", 0);
    char** already = CSLTokenizeString2(skip.c_str(), " ,", 0);
    for (char** d = named; d && *d; ++d)
      if (GDALGetDriverByName(*d) && CSLFindString(already, *d) < 0) skip += (skip.empty() ? "" : " ") + std::string(*d);
    CSLDestroy(named);
    CSLDestroy(already);
    CPLSetConfigOption("GDAL_SKIP", skip.c_str());
    // The drivers registered so far are dropped now; later registrations
    // skip them.
    GDALAllRegister();
    return true;
  }();
  (void)shut;
}

int64_t RefusedOutsideRequests() { return gRefused.load(); }

CGDALBase::CGDALBase() {
  ShutGDALOutsideAccess();
  if (gGDALConfigured) return;
  const std::string folder = GetGDALDataFolder().GetStdString(kTXEncodingUTF8);
  CPLSetConfigOption("GDAL_DATA", folder.c_str());
  gGDALConfigured = true;
}

bool CGDALBase::IsConfigured() { return gGDALConfigured; }

}  // namespace Data

namespace Data {

void MakeFolderOf(Yardlow::Filing::IFileIdentifier* file) {
  if (!file) return;
  YCOMPtr<Yardlow::Filing::IFolderIdentifier> parent;
  bool there = false;
  if (file->GetFolder(&parent) == Yardlow::Filing::kFilingOK && parent &&
      parent->ExistsOnDisk(there) == Yardlow::Filing::kFilingOK && !there)
    parent->CreateOnDisk();
}

}  // namespace Data
