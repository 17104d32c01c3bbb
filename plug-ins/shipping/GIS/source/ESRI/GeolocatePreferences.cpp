#include "ESRI/GeolocatePreferences.h"

#include <cstdlib>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace ESRI {

using YDFC::YDObjects::YDRecordFormatObj;
using namespace Yardlow::Filing;

namespace {

const char* const kFormat = "__HRX_GeolocateTool";

struct SServiceFields {
  const char* url;
  const char* type;
  const char* name;
};
// Record fields of the three services, and their settings-file keys (whose
// name keys end in "...Service", not "...ServiceName").
const SServiceFields kFields[3] = {{"MapServerURL", "MapServiceType", "MapServiceName"},
                                   {"SatServerURL", "SatServiceType", "SatServiceName"},
                                   {"SearchServerURL", "SearchServiceType", "SearchServiceName"}};
const SServiceFields kKeys[3] = {{"GeoRef/GeoLocateTool/MapServerURL", "GeoRef/GeoLocateTool/MapServiceType",
                                  "GeoRef/GeoLocateTool/MapService"},
                                 {"GeoRef/GeoLocateTool/SatServerURL", "GeoRef/GeoLocateTool/SatServiceType",
                                  "GeoRef/GeoLocateTool/SatService"},
                                 {"GeoRef/GeoLocateTool/SearchServerURL", "GeoRef/GeoLocateTool/SearchServiceType",
                                  "GeoRef/GeoLocateTool/SearchService"}};

SServiceRef& Service(SGeolocatePreferences& p, int i) {
  return i == 0 ? p.mapService : i == 1 ? p.satelliteService : p.searchService;
}
const SServiceRef& Service(const SGeolocatePreferences& p, int i) {
  return i == 0 ? p.mapService : i == 1 ? p.satelliteService : p.searchService;
}

KDObjectHandle Format() { return JD_GetNamedObject(gHostCallBack, TXString(kFormat)); }

}  // namespace

TXString DefaultGeocodeServerURL() {
  return OnlineSetting("GeocodeServerURL", TXString("https://geocode.arcgis.com"));
}

SGeolocatePreferences ReadGeolocateDefaults() {
  SGeolocatePreferences p;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = ::Data::OpenGeoRefSettingsFile();
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  bool read = false;
  if (file && xml) {
    bool exists = false;
    read = file->ExistsOnDisk(exists) == 0 && exists && xml->ReadFile(file.Get()) == 0;
  }
  auto text = [&](const char* path, const char* fallback) {
    TXString value;
    if (read && xml->GetSimpleValue(TXString(path), value) == 0) return value;
    return TXString(fallback);
  };
  const TXString mapServer = DefaultMapServerURL();
  const TXString geocoder = DefaultGeocodeServerURL();
  const char* names[3] = {"World_Street_Map", "World_Imagery", "World"};
  const char* types[3] = {"MapServer", "MapServer", "GeocodeServer"};
  for (int i = 0; i < 3; ++i) {
    const TXString server = i == 2 ? geocoder : mapServer;
    const TXString type = text(kKeys[i].type, types[i]);
    const TXString name = text(kKeys[i].name, names[i]);
    TXString url;
    if (!read || xml->GetSimpleValue(TXString(kKeys[i].url), url) != 0) url = server;
    Service(p, i).Set(url, name, type);
  }
  p.autoResolution = text("GeoRef/GeoLocateTool/AutoResolution", "false").EqualNoCase(TXString("true"));
  // The leading decimal number of each text; none reads as 0.
  p.resolution = int32_t(std::strtol(text("GeoRef/GeoLocateTool/Resolution", "1024").GetStdString().c_str(), nullptr, 10));
  p.compressionQuality =
      int32_t(std::strtol(text("GeoRef/GeoLocateTool/CopressionQuality", "72").GetStdString().c_str(), nullptr, 10));
  p.minWidthForScaleUp = std::strtod(text("GeoRef/GeoLocateTool/MinWidthForScaleUp", "609600").GetStdString().c_str(), nullptr);
  return p;
}

SGeolocatePreferences LoadGeolocatePreferences() {
  KDObjectHandle handle = Format();
  if (!handle) return ReadGeolocateDefaults();
  YDRecordFormatObj format(handle, YDFC::YDObjects::kRecordKindOrdinary);
  SGeolocatePreferences p;
  for (int i = 0; i < 3; ++i)
    Service(p, i).Set(format.GetFieldTextValue(TXString(kFields[i].url)), format.GetFieldTextValue(TXString(kFields[i].name)),
                      format.GetFieldTextValue(TXString(kFields[i].type)));
  p.autoResolution = format.GetFieldBool(TXString("AutoResolution"));
  p.resolution = format.GetFieldLong(TXString("Resolution"));
  p.compressionQuality = format.GetFieldLong(TXString("CopressionQuality"));
  p.minWidthForScaleUp = format.GetFieldReal(TXString("MinWidthForScaleUp"));
  return p;
}

void SaveGeolocatePreferences(const SGeolocatePreferences& p) {
  if (KDObjectHandle handle = Format()) {
    YDRecordFormatObj format(handle, YDFC::YDObjects::kRecordKindOrdinary);
    for (int i = 0; i < 3; ++i) {
      const SServiceRef& s = Service(p, i);
      format.SetFieldTextValue(TXString(kFields[i].url), s.GetURL());
      format.SetFieldTextValue(TXString(kFields[i].type), s.GetTypeName());
      format.SetFieldTextValue(TXString(kFields[i].name), s.GetName());
    }
    format.SetFieldBool(TXString("AutoResolution"), p.autoResolution);
    format.SetFieldLong(TXString("Resolution"), p.resolution);
    format.SetFieldLong(TXString("CopressionQuality"), p.compressionQuality);
    format.SetFieldReal(TXString("MinWidthForScaleUp"), p.minWidthForScaleUp);
    return;
  }
  YDRecordFormatObj format(TXString(kFormat), YDFC::YDObjects::kRecordKindOrdinary);
  if (!format.GetHandle()) return;
  for (int i = 0; i < 3; ++i) {
    const SServiceRef& s = Service(p, i);
    format.AddFieldText(TXString(kFields[i].url), s.GetURL());
    format.AddFieldText(TXString(kFields[i].type), s.GetTypeName());
    format.AddFieldText(TXString(kFields[i].name), s.GetName());
  }
  format.AddFieldBoolean(TXString("AutoResolution"), p.autoResolution);
  format.AddFieldInteger(TXString("Resolution"), p.resolution);
  format.AddFieldInteger(TXString("CopressionQuality"), p.compressionQuality);
  format.AddFieldReal(TXString("MinWidthForScaleUp"), p.minWidthForScaleUp);
  format.SetFormatVariable900(false);
}

}  // namespace ESRI
