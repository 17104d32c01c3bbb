/*
 * Loads and saves the geolocate values through one record format, with the settings file as the
 * source for a document that lacks it. Loading looks the format up by name and takes everything
 * from its fields, or everything from the defaults when there is none; the two sources are not
 * mixed field by field. Loading does not create the format; only saving does. Three services are
 * handled by index, so the field table, the key table and the accessor must keep the same order.
 */
#include "ESRI/GeolocatePreferences.h"

#include <cstdlib>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "ydfc/objects/YDObject.h"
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
// Row i belongs to the same service as row i of kFields and Service(p, i): 0 is the map, 1 the
// satellite, 2 the search.
const SServiceFields kKeys[3] = {{"GeoRef/GeoLocateTool/MapServerURL", "GeoRef/GeoLocateTool/MapServiceType",
                                  "GeoRef/GeoLocateTool/MapService"},
                                 {"GeoRef/GeoLocateTool/SatServerURL", "GeoRef/GeoLocateTool/SatServiceType",
                                  "GeoRef/GeoLocateTool/SatService"},
                                 {"GeoRef/GeoLocateTool/SearchServerURL", "GeoRef/GeoLocateTool/SearchServiceType",
                                  "GeoRef/GeoLocateTool/SearchService"}};

// Returns a reference into p, so calling Set on the result changes the preferences in place. An
// index other than 0 or 1 gives the search service.
SServiceRef& Service(SGeolocatePreferences& p, int i) {
  return i == 0 ? p.mapService : i == 1 ? p.satelliteService : p.searchService;
}
const SServiceRef& Service(const SGeolocatePreferences& p, int i) {
  return i == 0 ? p.mapService : i == 1 ? p.satelliteService : p.searchService;
}

KDObjectHandle Format() { return YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(kFormat)); }

}  // namespace

TXString DefaultGeocodeServerURL() {
  return OnlineSetting("GeocodeServerURL", TXString("https://geocode.arcgis.com"));
}

// fRead turns true only when the file is found, exists and parses; after any failure it stays
// false and each read gives its fallback.
CGeoRefSettingsReader::CGeoRefSettingsReader() {
  YCOMPtr<IFileIdentifier> file = ::Data::OpenGeoRefSettingsFile();
  fXML = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !fXML) return;
  bool exists = false;
  fRead = file->ExistsOnDisk(exists) == 0 && exists && fXML->ReadFile(file.Get()) == 0;
}

TXString CGeoRefSettingsReader::Text(const char* path, const TXString& fallback) const {
  return fRead ? fXML->GetSimpleValue(TXString(path), fallback) : fallback;
}
TXString CGeoRefSettingsReader::Text(const char* path, const char* fallback) const {
  return Text(path, TXString(fallback));
}
// The fallback replaces a missing value, not a malformed one: with no entry "1024" gives 1024, a
// stored "512px" gives 512, and a stored "abc" gives 0.
int32_t CGeoRefSettingsReader::Integer(const char* path, const char* fallback) const {
  return int32_t(std::strtol(Text(path, fallback).GetStdString().c_str(), nullptr, 10));
}
double CGeoRefSettingsReader::Real(const char* path, const char* fallback) const {
  return std::strtod(Text(path, fallback).GetStdString().c_str(), nullptr);
}

SGeolocatePreferences ReadGeolocateDefaults() {
  SGeolocatePreferences p;
  const CGeoRefSettingsReader file;
  const char* names[3] = {"World_Street_Map", "World_Imagery", "World"};
  const char* types[3] = {"MapServer", "MapServer", "GeocodeServer"};
  // Set takes URL, name, type, while the tables list URL, type, name. An address in the settings
  // file takes precedence over the default server.
  for (int i = 0; i < 3; ++i)
    Service(p, i).Set(file.Text(kKeys[i].url, i == 2 ? DefaultGeocodeServerURL() : DefaultMapServerURL()),
                      file.Text(kKeys[i].name, names[i]), file.Text(kKeys[i].type, types[i]));
  // Only the word "true", in upper or lower case, turns this on; a stored "1" or "yes" reads as
  // false.
  p.autoResolution = file.Text("GeoRef/GeoLocateTool/AutoResolution", "false").EqualNoCase(TXString("true"));
  p.resolution = file.Integer("GeoRef/GeoLocateTool/Resolution", "1024");
  p.compressionQuality = file.Integer("GeoRef/GeoLocateTool/CopressionQuality", "72");
  p.minWidthForScaleUp = file.Real("GeoRef/GeoLocateTool/MinWidthForScaleUp", "609600");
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
  // Loading and both branches of saving must spell this field name identically, or a saved value
  // would not be found again.
  p.compressionQuality = format.GetFieldLong(TXString("CopressionQuality"));
  p.minWidthForScaleUp = format.GetFieldReal(TXString("MinWidthForScaleUp"));
  return p;
}

// Opens no undo step of its own; the geolocate tool calls it between BeginUndoEvent and
// EndUndoEvent. An existing format has its fields overwritten, otherwise a new one is built with
// the same fields.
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
  // Without a handle the format could not be made, and the values go unsaved with no report to the
  // caller.
  if (!format.GetHandle()) return;
  for (int i = 0; i < 3; ++i) {
    const SServiceRef& s = Service(p, i);
    format.AddFieldText(TXString(kFields[i].url), s.GetURL());
    format.AddFieldText(TXString(kFields[i].type), s.GetTypeName());
    format.AddFieldText(TXString(kFields[i].name), s.GetName());
  }
  // The field kinds must match the getters used in loading: boolean, integer, integer, real.
  format.AddFieldBoolean(TXString("AutoResolution"), p.autoResolution);
  format.AddFieldInteger(TXString("Resolution"), p.resolution);
  format.AddFieldInteger(TXString("CopressionQuality"), p.compressionQuality);
  format.AddFieldReal(TXString("MinWidthForScaleUp"), p.minWidthForScaleUp);
  format.SetFormatVariable900(false);
}

}  // namespace ESRI
