// The services and image request values the geolocate and stake tools share:
// kept per document in the hidden record format "__HRX_GeolocateTool" (its
// field defaults hold the values), with the georeferencing settings file's
// values for a document that has none.
#pragma once

#include <cstdint>

#include "ESRI/ServersList.h"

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

// The saved setting "GIS"/"GeocodeServerURL": the geocoder's server.
TXString DefaultGeocodeServerURL();

SGeolocatePreferences ReadGeolocateDefaults();
SGeolocatePreferences LoadGeolocatePreferences();
void SaveGeolocatePreferences(const SGeolocatePreferences& preferences);

}  // namespace ESRI
