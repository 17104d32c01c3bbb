// The module's support files, located once per process in the host's
// standard folders, and the base of every class that calls GDAL, which
// points GDAL at the module's data folder and closes GDAL's ways to the
// network and to files named inside other files before the first GDAL call.
#pragma once

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace Data {

// Where the module's files are: all nine empty until they are located.
struct ModuleFileLocations {
  TXString gdalDataFolder;
  TXString projectionsUser;
  TXString projectionsPrimary;
  TXString projectionsOther;
  TXString ntv2User;
  TXString ntv2Primary;
  TXString ntv2Other;
  TXString geoRefSettings;
  TXString epsgDatabase;
};

// The host's folder kinds of the module's files: relative paths that begin
// with "GIS/", and settings files by bare name.
inline constexpr int32_t kFolderModuleSupport = 20;
inline constexpr int32_t kFolderSettings = 3;

ModuleFileLocations& FileLocations();
// Fills the locations; runs again while the GDAL data folder is not found.
void LocateModuleFiles();
// Forgets the locations and the GDAL set-up (at each load of the module,
// and for tests that change the folders of the host between runs).
void ResetModuleFiles();

TXString GetGDALDataFolder();
YCOMPtr<Yardlow::Filing::IFileIdentifier> OpenProjectionsFile(bool userCopy);
YCOMPtr<Yardlow::Filing::IFileIdentifier> OpenNTv2SettingsFile(bool userCopy);
YCOMPtr<Yardlow::Filing::IFileIdentifier> OpenGeoRefSettingsFile();
TXString GetEPSGDatabasePath();

// A host file identifier on a full path (an empty path gives an identifier
// on nothing).
YCOMPtr<Yardlow::Filing::IFileIdentifier> FileOnPath(const TXString& fullPath);
// Makes the folder of a file about to be written when it is not there yet
// (the user's copy of a standard folder may not exist).
void MakeFolderOf(Yardlow::Filing::IFileIdentifier* file);

class CGDALBase {
 public:
  CGDALBase();
  virtual ~CGDALBase() = default;
  // Whether GDAL's data folder has been handed over in this process.
  static bool IsConfigured();
};

// Once per process, before GDAL registers its drivers: GDAL's virtual file
// systems that reach the network or other files ("/vsicurl/", "/vsis3/",
// "/vsisubfile/", "/vsisparse/", ...) answer every request with "no such
// file", GDAL's own HTTP requests fail, and the drivers whose files name
// other data sources or network services (VRT, WMS, WFS, databases, ...) are
// left out (GDAL_SKIP, which every GDALAllRegister() honours). Local files
// and "/vsimem/" keep working.
void ShutGDALOutsideAccess();
// How many requests the shut file systems and HTTP have refused in this
// process: a request there means GDAL was asked to reach outside.
int64_t RefusedOutsideRequests();

}  // namespace Data
