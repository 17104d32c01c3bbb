// The services and image request values the geolocate and stake tools share:
// kept per document in the hidden record format "__HRX_GeolocateTool" (its
// field defaults hold the values), with the georeferencing settings file's
// values for a document that has none.
#pragma once

#include <cstdint>

#include "ESRI/ServersList.h"
#include "HostFiling.h"
#include "YCOMPtr.h"

namespace ESRI {

struct SGeolocatePreferences {
  SServiceRef mapService;
  SServiceRef satelliteService;
  SServiceRef searchService;
  bool autoResolution = false;
  int32_t resolution = 1024;
  int32_t compressionQuality = 72;
  double minWidthForScaleUp = 609600;
};

// The georeferencing settings file of the GIS folder, read once: the text at
// a key path, or the fallback when the path or the file is missing.
class CGeoRefSettingsReader {
 public:
  CGeoRefSettingsReader();
  TXString Text(const char* path, const char* fallback) const;
  TXString Text(const char* path, const TXString& fallback) const;
  // The leading decimal number of the text (none reads as 0).
  int32_t Integer(const char* path, const char* fallback) const;
  double Real(const char* path, const char* fallback) const;

 private:
  YCOMPtr<Yardlow::Filing::IXMLFile> fXML;
  bool fRead = false;
};

// The saved setting "GIS"/"GeocodeServerURL": the geocoder's server.
TXString DefaultGeocodeServerURL();

SGeolocatePreferences ReadGeolocateDefaults();
SGeolocatePreferences LoadGeolocatePreferences();
void SaveGeolocatePreferences(const SGeolocatePreferences& preferences);

}  // namespace ESRI
