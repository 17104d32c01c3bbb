// The module's script functions.
#include "Interface/YSInterface.h"

#include <cstring>
#include <new>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Interface {

using namespace YDFC::ExtensionSupport;
using Yardlow::Extension::IGISSupport;
using Yardlow::Extension::SGeoPosition;

namespace {

// Publishes the GIS script functions and carries them out. A table gives each function its name,
// help text and parameters; Execute gets an index into that table, picks the branch by the row's
// name and calls the GIS support service. Values travel through the argument table, and a service
// code of 0 becomes a true result. The routines object holds one service for its whole life, so a
// layer set by one script call remains the context for later calls that take no layer, such as
// GetAngleToNorth.
constexpr int16_t kShort = 1, kReal = 5, kRealOut = 6, kPoint = 9, kPointOut = 11, kBool = 16, kStringOut = 23,
                  kHandle = 25;
constexpr int16_t kLegacyShapefileRequest = 5583;
// These fillers pad each parameter list to eleven entries. GeogCoordToYD, for example, has three
// parameters and RETURN, so REST7 supplies the other seven.
#define NO_PARAM {nullptr, 1}
#define REST2 NO_PARAM, NO_PARAM
#define REST6 REST2, REST2, REST2
#define REST7 REST6, NO_PARAM
#define REST8 REST6, REST2
#define REST9 REST8, NO_PARAM
#define REST10 REST8, REST2

}  // namespace

// Sixteen functions and a closing row without a name. A new function needs a larger array size
// here, a higher index limit in Execute and a branch there for its name. RETURN stands after the
// parameters, so argument indices count from the first parameter: outWKT of GetProjectionWKT is
// argument 2.
const SFunctionDef kGISFunctions[17] = {
    {"LegacyShapefileImp", "GIS", "Use the old UI to export import files.", 1700, 0, 0, {REST10, NO_PARAM}},
    {"LegacyShapefileExp", "GIS", "Use the old UI to export shape files.", 1700, 0, 0, {REST10, NO_PARAM}},
    {"EditGeorefWithUI", "GIS", "Edit the georeferenced settings of the specified layer. Pass NIL to edit the document.",
     1700, 0, 1, {{"hLayer", kHandle}, {"RETURN", kBool}, REST9}},
    {"IsGeoreferenced", "GIS", "Check if the layer is georeferenced. Pass NIL to check the document.", 1700, 0, 1,
     {{"hLayer", kHandle}, {"RETURN", kBool}, REST9}},
    {"SetGISLayer", "GIS", "Set layer context.", 1700, 0, 1, {{"hLayer", kHandle}, {"RETURN", kBool}, REST9}},
    {"GetAngleToNorth", "GIS", "Get angle to north.", 1700, 0, 1, {{"RETURN", kReal}, REST10}},
    {"GeogCoordToYD", "GIS", "Get point in Yardlow coordinates.", 1700, 0, 1,
     {{"inLat", kReal}, {"inLon", kReal}, {"outCoord", kPointOut}, {"RETURN", kBool}, REST7}},
    {"YDCoordToGeog", "GIS", "Get geographical coordinates of a point(latitude and longitude).", 1700, 0, 1,
     {{"inCoord", kPoint}, {"outLat", kRealOut}, {"outLon", kRealOut}, {"RETURN", kBool}, REST7}},
    {"GetGISOrigin", "GIS", "Get geographical origin.", 1700, 0, 1,
     {{"outLat", kRealOut}, {"outLon", kRealOut}, {"outAngleToNorth", kRealOut}, {"RETURN", kBool}, REST7}},
    {"GetProjectionProj4", "GIS", "Get the projection information in Proj4 format.", 1900, 0, 1,
     {{"hLayer", kHandle}, {"esriStyle", kBool}, {"outProj4", kStringOut}, {"RETURN", kBool}, REST7}},
    {"GetProjectionWKT", "GIS", "Get the projection information in Well Known Text (WKT) format..", 1900, 0, 1,
     {{"hLayer", kHandle}, {"esriStyle", kBool}, {"outWKT", kStringOut}, {"RETURN", kBool}, REST7}},
    {"GetProjectionLocName", "GIS", "Get the projection format localized name", 1900, 0, 1,
     {{"hLayer", kHandle}, {"outProj", kStringOut}, {"RETURN", kBool}, REST8}},
    {"GeogCoordToYDN", "GIS",
     "Get point in Yardlow coordinates getting it from the docuemnt if the current layer is not georeferenced.", 2500, 0,
     1, {{"inLat", kReal}, {"inLon", kReal}, {"outCoord", kPointOut}, {"RETURN", kBool}, REST7}},
    {"YDCoordToGeogN", "GIS",
     "Get geographical coordinates of a point(latitude and longitude) getting it from the docuemnt if the current "
     "layer is not georeferenced.",
     2500, 0, 1, {{"inCoord", kPoint}, {"outLat", kRealOut}, {"outLon", kRealOut}, {"RETURN", kBool}, REST7}},
    {"GetGISOriginN", "GIS",
     "Get geographical origin getting it from the docuemnt if the current layer is not georeferenced.", 2500, 0, 1,
     {{"outLat", kRealOut}, {"outLon", kRealOut}, {"outAngleToNorth", kRealOut}, {"RETURN", kBool}, REST7}},
    {"SetDocGeoRefByUsrOrg", "GIS",
     "Use the current user origin and the specified coordinate system (EPSG) to calculate the adjust internal "
     "origin's latitude/longitude.",
     2600, 0, 0, {{"EPSG", kShort}, REST10}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {REST10, NO_PARAM}},
};

#undef NO_PARAM
#undef REST2
#undef REST6
#undef REST7
#undef REST8
#undef REST9
#undef REST10

CExtYSInterface::CExtYSInterface(CallBackBlock* block)
    : YDExtensionYSFunctions(block, kGISFunctions), fUniversalName("GISYSInterface") {}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSInterface::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtYSInterface::RegisterRoutines() {
  // Without a cached sink of this type the cast gives null and no routines are registered.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    if (auto* routines = new (std::nothrow) CMyYSRoutines) sink->AddRoutines(routines, false);
}

// Queried once and kept, which is what lets the layer context last from one script call to the
// next.
CMyYSRoutines::CMyYSRoutines() { fService = QueryHostInterface<IGISSupport>(IID_IGISSupport); }

CMyYSRoutines::~CMyYSRoutines() { fService = nullptr; }

void CMyYSRoutines::Execute(int32_t index, YDPluginLibraryArgTable& table) {
  // Index 16 is the closing row, whose null name must not reach strcmp.
  if (index < 0 || index >= 16) return;
  const SFunctionDef& row = kGISFunctions[index];
  const char* name = row.name;
  auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };
  YDPluginLibraryArgument& result = table.GetResult();
  auto answerBool = [&result](bool value) {
    if (result.GetRecord()) result.SetBool(value);
  };
  // The service keeps the handle only when it is a layer: NIL, another
  // object or a handle the host no longer knows leaves the document.
  auto setLayer = [this, &table]() { return fService->SetGISLayer(table.GetArgument(0).GetHandle()); };
  // The two legacy commands and SetDocGeoRefByUsrOrg come before the test of fService because they
  // do not use it.
  if (is("LegacyShapefileImp")) {
    // Import and export share one host request and differ in its first data argument: -1 here,
    // null for the export.
    if (gSDK) gSDK->HostRequest(kLegacyShapefileRequest, reinterpret_cast<void*>(intptr_t(-1)), nullptr);
    return;
  }
  if (is("LegacyShapefileExp")) {
    if (gSDK) gSDK->HostRequest(kLegacyShapefileRequest, nullptr, nullptr);
    return;
  }
  if (is("SetDocGeoRefByUsrOrg")) {
    int32_t code = table.GetArgument(0).GetShort();
    WorldPt origin{1e100, 1e100};
    if (gSDK) gSDK->GetUserOrigin(origin);
    YCOMPtr<IGISSupport> service = QueryHostInterface<IGISSupport>(IID_IGISSupport);
    if (!service) return;
    // The order of these calls matters: the new coordinate system must be in place before the
    // conversion uses it, and use of the origin is off while the point is converted and goes back
    // on once the new origin is stored.
    service->SetProjectionByEPSG(code);
    service->SetUseOrigin(false, true);
    SGeoPosition position{0, 0};
    // Both coordinates are negated and handed over y first: a user origin of x 100, y 250 gives
    // WorldPt{-250, -100}.
    service->YDCoordToGeog(WorldPt{-origin.y, -origin.x}, position, true, false);
    service->SetGISOrigin(position.lat, position.lon, 0.0, true);
    service->SetUseOrigin(true, true);
    return;
  }
  // Without a service the script still gets a result of the declared type: 0.0 for the angle,
  // false for the others.
  if (!fService) {
    if (is("GetAngleToNorth")) {
      if (result.GetRecord()) result.SetReal(0.0);
    } else {
      answerBool(false);
    }
    return;
  }
  if (is("EditGeorefWithUI")) {
    setLayer();
    answerBool(fService->EditWithUI() == 0);
  } else if (is("IsGeoreferenced")) {
    setLayer();
    bool georeferenced = false;
    // The return code is not looked at; the result stays false unless the service sets it.
    fService->IsGeoreferenced(georeferenced);
    answerBool(georeferenced);
  } else if (is("SetGISLayer")) {
    answerBool(setLayer() == 0);
  } else if (is("GetAngleToNorth")) {
    double lat = 0, lon = 0, angle = 0.0;
    // The script asks for the angle alone, so latitude and longitude are dropped; the angle stays
    // 0.0 if the service does not fill it.
    fService->GetGISOrigin(lat, lon, angle, false);
    if (result.GetRecord()) result.SetReal(angle);
  } else if (is("GeogCoordToYD") || is("GeogCoordToYDN")) {
    WorldPt point{1e100, 1e100};
    SGeoPosition in{table.GetArgument(0).GetReal(), table.GetArgument(1).GetReal()};
    // The two names share this branch; the N form passes force as true, which lets the document's
    // georeferencing stand in for a layer without its own.
    bool ok = fService->GeogCoordToYD(in, point, is("GeogCoordToYDN")) == 0;
    // The output point goes back by reference: an untyped record becomes a
    // reference point (11), one the caller marked keeps its mark.
    if (ok) *table.GetArgument(2).RefPoint() = point;
    answerBool(ok);
  } else if (is("YDCoordToGeog") || is("YDCoordToGeogN")) {
    SGeoPosition out{0, 0};
    bool ok = fService->YDCoordToGeog(table.GetArgument(0).GetPoint(), out, is("YDCoordToGeogN"), false) == 0;
    // The output arguments are written on success alone, so after a failure the script's variables
    // keep their values.
    if (ok) {
      table.GetArgument(1).SetReal(out.lat);
      table.GetArgument(2).SetReal(out.lon);
    }
    answerBool(ok);
  } else if (is("GetGISOrigin") || is("GetGISOriginN")) {
    double lat = 0, lon = 0, angle = 0;
    bool ok = fService->GetGISOrigin(lat, lon, angle, is("GetGISOriginN")) == 0;
    if (ok) {
      table.GetArgument(0).SetReal(lat);
      table.GetArgument(1).SetReal(lon);
      table.GetArgument(2).SetReal(angle);
    }
    answerBool(ok);
  } else if (is("GetProjectionProj4") || is("GetProjectionWKT")) {
    bool esri = table.GetArgument(1).GetBool();
    // The layer must be set before the projection is read, and it stays the context for later
    // calls.
    setLayer();
    TXString text;
    int32_t code = is("GetProjectionWKT") ? fService->GetProjectionWKT(esri, text) : fService->GetProjectionProj4(esri, text);
    // Unlike the coordinate functions, the text is handed back whatever the code; the script tells
    // success by the boolean.
    table.GetArgument(2).SetTextOut(text);
    answerBool(code == 0);
  } else if (is("GetProjectionLocName")) {
    setLayer();
    TXString text;
    // Without force, as this function has no N form.
    int32_t code = fService->GetProjectionLocName(text, false);
    table.GetArgument(1).SetTextOut(text);
    answerBool(code == 0);
  }
}

}  // namespace Interface
