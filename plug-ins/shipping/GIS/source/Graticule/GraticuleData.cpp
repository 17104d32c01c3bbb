// The graticule's settings record: object parameters, the format record,
// the user's defaults file and the degree/drawing-unit conversions.
#include "Graticule/GraticuleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/math/YDPolygonOperation.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"

namespace Graticule {

using namespace Yardlow::Filing;
using YDFC::Math::YDPoint2D;
using YDFC::Tools::CGenericParamProvider;
using YDFC::Tools::CRGBColor;

namespace {

// The position in this table is the number stored in labelStyle: 0 for "deg_min", 1 for "dec_deg".
// The parameters hold the text and the member holds the index, so reordering the entries would
// change the meaning of stored graticules.
const char* const kStyleKeys[] = {"deg_min", "dec_deg"};
// Entry i stands for i + 2 decimals, which is what GetLabelDecimals returns: the initial
// labelPrecision of 4 selects "d000000", six decimals. The parameters and the defaults file share
// these keys.
const char* const kPrecisionKeys[] = {"d00", "d000", "d0000", "d00000", "d000000", "d0000000", "d00000000"};

// Turns a stored key into its index, ignoring case. Text that matches no key gives back current,
// so readers pass the field's present value to keep it, while WriteToParameters passes -1 to
// recognise unknown text.
int32_t IndexOf(const TXString& text, const char* const* keys, int32_t count, int32_t current) {
  for (int32_t i = 0; i < count; ++i)
    if (text.EqualNoCase(TXString(keys[i]))) return i;
  return current;
}

// The format must consume exactly one double. A result longer than the buffer is cut to 63
// characters plus the terminator.
TXString Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return TXString(text);
}
// The longest int32_t, "-2147483648", takes 11 characters, so the buffer holds the whole range.
TXString Decimal(int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return TXString(text);
}

bool Differs(double a, double b) { return std::fabs(a - b) > 1e-13 * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// Needs three integers separated by commas. A space in the scan format matches any run of blanks,
// even none, so "12 , 34,56" is accepted as well as "12,34,56". The colour is set after the scan
// has succeeded, which is why callers can pass a member directly and ignore the result: with
// "10,20" or an empty text the member keeps its colour.
bool CGraticuleData::ParseColor(const TXString& text, CRGBColor& color) {
  std::string s = text.GetStdString();
  int r = 0, g = 0, b = 0;
  char tail = 0;
  // The fourth conversion catches one character after the blue value. Since the test is for fewer
  // than 3, such a tail is tolerated and dropped.
  if (std::sscanf(s.c_str(), "%d ,%d ,%d%c", &r, &g, &b, &tail) < 3) return false;
  // Parts outside a byte's range are limited rather than wrapped: "300,-5,10" becomes 255, 0, 10.
  auto clamp = [](int v) { return uint8_t(std::min(255, std::max(0, v))); };
  color.SetRGB(clamp(r), clamp(g), clamp(b));
  return true;
}

// Writes the form that ParseColor reads, without blanks. WriteToParameters compares this text with
// the stored one, so a parameter holding "10, 20,30" is rewritten as "10,20,30".
TXString CGraticuleData::ColorText(const CRGBColor& color) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d,%d", color.GetRed(), color.GetGreen(), color.GetBlue());
  return TXString(text);
}

// Without the SDK the members keep their initial values and the handle stays null. Otherwise the
// object is bound to the "Graticule" format record, which is defined here if the document has
// none, so building a default CGraticuleData can change the document.
CGraticuleData::CGraticuleData() {
  if (!gSDK) return;
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString("Graticule"));
  if (format) {
    fHandle = format;
    ReadFromParameters();
    return;
  }
  // The new record becomes the bound handle, but the values then come from the defaults file and
  // are not written into the record here. A Save call has to follow before the record holds them.
  fHandle = JD_DefineCustomObject(gHostCallBack, TXString("Graticule"), 0);
  ReadDefaultsFile();
}

// Binds to the given object and reads it at once. With a null handle the settings stay unbound,
// and a later Save goes to the defaults file unless SetHandle supplies a target first.
CGraticuleData::CGraticuleData(KDObjectHandle object) : fHandle(object) {
  if (object)
    ReadFromParameters();
  else
    ReadDefaultsFile();
}

// The destination depends on fHandle at the time of the call, not on where the values were read
// from.
void CGraticuleData::Save() {
  if (fHandle)
    WriteToParameters();
  else
    WriteDefaultsFile();
}

// The parameter "__ver" decides how much is read: the current version gives every setting, version
// 0 gives the label switches, label style and pens, and with any other number the members stay as
// they are.
void CGraticuleData::ReadFromParameters() {
  if (!fHandle) return;
  CGenericParamProvider p(fHandle);
  const int32_t version = p.GetParamLong(TXString("__ver"));
  // Shared by both version branches. Style and colours keep their present value when the text is
  // not understood, whereas the switches, line styles and weights are taken as the provider
  // returns them.
  auto readPens = [&] {
    labelStyle = IndexOf(p.GetParamString(TXString("labelStyle")), kStyleKeys, 2, labelStyle);
    labelMajor = p.GetParamBool(TXString("labelMaj"));
    ParseColor(p.GetParamString(TXString("majPenClrValue")), majorColor);
    majorLineStyle = p.GetParamLong(TXString("majLineStyle"));
    majorLineWeight = int16_t(p.GetParamLong(TXString("majLineWeight")));
    labelMinor = p.GetParamBool(TXString("labelMin"));
    ParseColor(p.GetParamString(TXString("minPenClrValue")), minorColor);
    minorLineStyle = p.GetParamLong(TXString("minLineStyle"));
    minorLineWeight = int16_t(p.GetParamLong(TXString("minLineWeight")));
  };
  // The parameter names do not match the members one to one: "lat_min" is the start,
  // "lat_majLines" the spacing and "lat_minLineSpac" the major count. WriteToParameters uses the
  // same pairing, so a change to one side must be made on the other.
  if (version == kVersion) {
    // The parameter is a yes/no "by angle", the reverse of the member's numbering: true gives 0
    // (degrees) and false gives 1 (drawing units). The spacing flag below works alike.
    startType = p.GetParamBool(TXString("startAtAng")) ? 0 : 1;
    startLat = p.GetParamReal(TXString("lat_min"));
    startLon = p.GetParamReal(TXString("lon_min"));
    spacingType = p.GetParamBool(TXString("spacingAng")) ? 0 : 1;
    spacingLat = p.GetParamReal(TXString("lat_majLines"));
    spacingLon = p.GetParamReal(TXString("lon_majLines"));
    latMajorCount = p.GetParamLong(TXString("lat_minLineSpac"));
    lonMajorCount = p.GetParamLong(TXString("lon_minLineSpac"));
    labelPrecision = IndexOf(p.GetParamString(TXString("labelPrecision")), kPrecisionKeys, 7, labelPrecision);
    readPens();
  } else if (version == 0) {
    readPens();
  }
}

// Each setter compares first and writes where the stored value differs, so saving unchanged
// settings sets no parameter. Without a bound handle the method does nothing.
void CGraticuleData::WriteToParameters() {
  if (!fHandle) return;
  CGenericParamProvider p(fHandle);
  // The stored version has to be the current one, or ReadFromParameters would skip the start,
  // spacing, counts and precision written below.
  if (p.GetParamLong(TXString("__ver")) != kVersion) p.SetParamLong(TXString("__ver"), kVersion);
  auto setBool = [&](const char* name, bool value) {
    if (p.GetParamBool(TXString(name)) != value) p.SetParamBool(TXString(name), value);
  };
  // The comparison is exact, without a tolerance, so even the smallest change of a coordinate is
  // stored.
  auto setReal = [&](const char* name, double value) {
    if (p.GetParamReal(TXString(name)) != value) p.SetParamReal(TXString(name), value);
  };
  auto setLong = [&](const char* name, int32_t value) {
    if (p.GetParamLong(TXString(name)) != value) p.SetParamLong(TXString(name), value);
  };
  auto setText = [&](const char* name, const TXString& value) {
    if (!p.GetParamString(TXString(name)).EqualNoCase(value)) p.SetParamString(TXString(name), value);
  };
  // An index outside the table leaves the parameter alone: a labelPrecision of 7 writes nothing.
  // The -1 passed to IndexOf can never equal a valid index, so a stored text that is no known key
  // gets replaced.
  auto setChoice = [&](const char* name, const char* const* keys, int32_t count, int32_t index) {
    if (index < 0 || index >= count) return;
    if (IndexOf(p.GetParamString(TXString(name)), keys, count, -1) != index)
      p.SetParamString(TXString(name), TXString(keys[index]));
  };
  setBool("startAtAng", startType == 0);
  setReal("lat_min", startLat);
  setReal("lon_min", startLon);
  setBool("spacingAng", spacingType == 0);
  setReal("lat_majLines", spacingLat);
  setReal("lon_majLines", spacingLon);
  setLong("lat_minLineSpac", latMajorCount);
  setLong("lon_minLineSpac", lonMajorCount);
  setChoice("labelStyle", kStyleKeys, 2, labelStyle);
  setChoice("labelPrecision", kPrecisionKeys, 7, labelPrecision);
  setBool("labelMaj", labelMajor);
  setText("majPenClrValue", ColorText(majorColor));
  setLong("majLineStyle", majorLineStyle);
  setLong("majLineWeight", majorLineWeight);
  setBool("labelMin", labelMinor);
  setText("minPenClrValue", ColorText(minorColor));
  setLong("minLineStyle", minorLineStyle);
  setLong("minLineWeight", minorLineWeight);
}

// Values found in the user's file replace the members one by one, and whatever is missing or
// unreadable keeps what the member held before. The early returns for a missing service or file
// therefore leave the settings untouched. The handle is not changed.
void CGraticuleData::ReadDefaultsFile() {
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  if (!folders) return;
  IFileIdentifier* found = nullptr;
  // A success code that comes with a null pointer is also treated as not found.
  if (folders->FindFileInStandardFolders(::Data::kFolderModuleSupport, TXString(kFileName), &found) != kFilingOK || !found)
    return;
  YCOMPtr<IFileIdentifier> file;
  file.Attach(found);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) return;
  xml->ReadFile(file.Get());
  auto text = [&](const char* path, TXString& out) {
    return xml->GetSimpleValue(TXString(path), out) == kFilingOK;
  };
  // The file spells the types as words, unlike the yes/no parameters. Any other word keeps the
  // field.
  auto type = [&](const char* path, int32_t& field) {
    TXString v;
    if (!text(path, v)) return;
    if (v.EqualNoCase(TXString("ByAngle")))
      field = 0;
    else if (v.EqualNoCase(TXString("ByDistance")))
      field = 1;
  };
  // The host reads the typed values: a text that is no number of the
  // field's kind (or no "true"/"false") keeps the field, as a missing one
  // does.
  auto real = [&](const char* path, double& field) {
    // The present value is passed as the fallback. Infinities and NaN are refused because they
    // would spread through every later coordinate calculation.
    const double d = xml->GetSimpleReal(TXString(path), field);
    if (std::isfinite(d)) field = d;
  };
  // A number outside the field's own range (a 16-bit line weight too)
  // keeps the field rather than wrapping round.
  auto integer = [&](const char* path, auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    // The lambda takes its limits from the type of the field it is given: for the int16_t line
    // weights a stored 40000 exceeds 32767 and is ignored, while a line style, an int32_t, takes
    // it.
    const int32_t v = xml->GetSimpleInt(TXString(path), int32_t(field));
    if (v >= int32_t(std::numeric_limits<Field>::min()) && v <= int32_t(std::numeric_limits<Field>::max()))
      field = Field(v);
  };
  auto boolean = [&](const char* path, bool& field) { field = xml->GetSimpleBool(TXString(path), field); };
  // The presence of the element decides, not its content: if it exists but lacks a Latitude,
  // startLat keeps its earlier value.
  if (xml->HasElement(TXString("GraticuleDefaults/GridStartsAt"))) {
    type("GraticuleDefaults/GridStartsAt/Type", startType);
    real("GraticuleDefaults/GridStartsAt/Latitude", startLat);
    real("GraticuleDefaults/GridStartsAt/Longitude", startLon);
  } else {
    ::Data::CGeoRefData document;
    // Without a stored start the grid begins at the document's georeference origin. That origin is
    // in degrees, so the type has to be set to 0 with it.
    startType = 0;
    startLat = document.GetOrgLat();
    startLon = document.GetOrgLon();
  }
  type("GraticuleDefaults/GridSpacing/Type", spacingType);
  real("GraticuleDefaults/GridSpacing/Latitude", spacingLat);
  real("GraticuleDefaults/GridSpacing/Longitude", spacingLon);
  integer("GraticuleDefaults/MajorLinesCnt/Latitude", latMajorCount);
  integer("GraticuleDefaults/MajorLinesCnt/Longitude", lonMajorCount);
  boolean("GraticuleDefaults/MajorLines/Label", labelMajor);
  boolean("GraticuleDefaults/GridLines/Label", labelMinor);
  TXString v;
  // The words for the label style differ from the parameter keys in kStyleKeys, so IndexOf cannot
  // be used here, as it is for the precision.
  if (text("GraticuleDefaults/Labels/Style", v)) {
    if (v.EqualNoCase(TXString("DecimalDegrees")))
      labelStyle = 1;
    else if (v.EqualNoCase(TXString("DegreesMinutes")))
      labelStyle = 0;
  }
  if (text("GraticuleDefaults/Labels/Precision", v)) labelPrecision = IndexOf(v, kPrecisionKeys, 7, labelPrecision);
  if (text("GraticuleDefaults/MajorLines/Color", v)) ParseColor(v, majorColor);
  integer("GraticuleDefaults/MajorLines/LineStyle", majorLineStyle);
  integer("GraticuleDefaults/MajorLines/LineWeight", majorLineWeight);
  if (text("GraticuleDefaults/GridLines/Color", v)) ParseColor(v, minorColor);
  integer("GraticuleDefaults/GridLines/LineStyle", minorLineStyle);
  integer("GraticuleDefaults/GridLines/LineWeight", minorLineWeight);
  // A spacing that is not a positive number would divide the grid by zero
  // (or never end it): such values keep the built-in spacing.
  if (!(spacingLat > 0)) spacingLat = kBuiltInSpacing;
  if (!(spacingLon > 0)) spacingLon = kBuiltInSpacing;
  // Major counts have a lower limit of 1, so 0 or -3 in the file becomes 1.
  if (latMajorCount < 1) latMajorCount = 1;
  if (lonMajorCount < 1) lonMajorCount = 1;
}

// Stores spacing, counts, labels and pens, but not the start of the grid. A file created here has
// no GridStartsAt element, so ReadDefaultsFile will take the start from the georeference of
// whichever document is open.
void CGraticuleData::WriteDefaultsFile() {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->SetInStandardFolder(::Data::kFolderModuleSupport, true, TXString(kFileName)) != kFilingOK) return;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) return;
  // A file whose root is another element is no defaults file: what went
  // below it would never be read back.
  auto ours = [&] {
    YCOMPtr<IXMLFileNode> root;
    TXString name;
    return xml->GetRootNode(&root) == kFilingOK && root && root->GetNodeName(name) == kFilingOK &&
           name.Equal(TXString("GraticuleDefaults"));
  };
  // The existing file is loaded first so that elements not set below, such as a GridStartsAt
  // entry, survive the rewrite. A new document is begun if loading fails or the root has another
  // name, and if that fails too nothing is written.
  if ((xml->ReadFile(file.Get()) != kFilingOK || !ours()) && xml->CreateNew(TXString("GraticuleDefaults")) != kFilingOK)
    return;
  auto set = [&](const char* path, const TXString& value) { xml->SetSimpleValue(TXString(path), value); };
  // These are the two words that the typed read of the flags in ReadDefaultsFile understands.
  auto flag = [](bool b) { return TXString(b ? "true" : "false"); };
  set("GraticuleDefaults/GridSpacing/Type", TXString(spacingType == 0 ? "ByAngle" : "ByDistance"));
  set("GraticuleDefaults/GridSpacing/Latitude", Printf("%f", spacingLat));
  set("GraticuleDefaults/GridSpacing/Longitude", Printf("%f", spacingLon));
  set("GraticuleDefaults/MajorLinesCnt/Latitude", Decimal(latMajorCount));
  set("GraticuleDefaults/MajorLinesCnt/Longitude", Decimal(lonMajorCount));
  set("GraticuleDefaults/MajorLines/Label", flag(labelMajor));
  set("GraticuleDefaults/MajorLines/Color", ColorText(majorColor));
  set("GraticuleDefaults/MajorLines/LineStyle", Decimal(majorLineStyle));
  set("GraticuleDefaults/MajorLines/LineWeight", Decimal(majorLineWeight));
  set("GraticuleDefaults/GridLines/Label", flag(labelMinor));
  set("GraticuleDefaults/GridLines/Color", ColorText(minorColor));
  set("GraticuleDefaults/GridLines/LineStyle", Decimal(minorLineStyle));
  set("GraticuleDefaults/GridLines/LineWeight", Decimal(minorLineWeight));
  set("GraticuleDefaults/Labels/Style", TXString(labelStyle == 1 ? "DecimalDegrees" : "DegreesMinutes"));
  set("GraticuleDefaults/Labels/Precision",
      TXString(labelPrecision >= 0 && labelPrecision <= 6 ? kPrecisionKeys[labelPrecision] : "d000000"));
  ::Data::MakeFolderOf(file.Get());
  // The document reaches the disk in this last step, so the early returns above leave the stored
  // settings as they were.
  xml->WriteFile(file.Get(), 0);
}

// Picks the layer whose georeferencing governs the conversions. A graticule object uses its own
// parent layer; another bound handle, such as the format record, uses the active layer; unbound
// settings give null.
KDObjectHandle CGraticuleData::Layer() const {
  if (!fHandle || !gSDK) return nullptr;
  if (YDFC::YDObjects::YDParametricObj::IsParametricObject(fHandle))
    return YDFC::YDObjects::YDObject(fHandle).GetParentLayer();
  return gSDK->GetActiveLayer();
}

// Points travel as x = longitude, y = latitude, the reverse of the usual spoken order. The
// reference is built anew on each call, so the result follows the handle and active layer of that
// moment. On failure x and y are not touched.
bool CGraticuleData::ToDrawing(double lon, double lat, double& x, double& y) {
  ::Data::CYDSpatialReference reference(Layer());
  ::Data::CYDObjectTransformer toDrawing(&reference, 1, true, 0, 0);
  YDPoint2D p(lon, lat);
  if (!toDrawing.TransformPoint(p)) return false;
  x = p.x, y = p.y;
  return true;
}

// The inverse of ToDrawing, chosen by the false in the transformer's arguments. The outputs are
// likewise written on success alone.
bool CGraticuleData::ToGeographic(double x, double y, double& lon, double& lat) {
  ::Data::CYDSpatialReference reference(Layer());
  ::Data::CYDObjectTransformer toGeographic(&reference, 1, false, 0, 0);
  YDPoint2D p(x, y);
  if (!toGeographic.TransformPoint(p)) return false;
  lon = p.x, lat = p.y;
  return true;
}

// Fills both forms of start and spacing from whichever form is stored; the two types are
// independent, so a start in degrees may go with a spacing in drawing units. The start must be
// settled first because the spacing is measured from it. A false result can leave the structures
// partly filled.
bool CGraticuleData::ComputeGrid(SGraticuleAngles& angles, SGraticuleDistances& distances) {
  double x = 0, y = 0;
  if (startType == 0) {
    angles.startLat = startLat, angles.startLon = startLon;
    if (!ToDrawing(startLon, startLat, x, y)) return false;
    distances.startY = y, distances.startX = x;
  } else {
    // For a start in drawing units the members keep their degree names: startLat holds Y and
    // startLon holds X. The spacing members follow the same rule.
    distances.startY = startLat, distances.startX = startLon;
    double lon = 0, lat = 0;
    if (!ToGeographic(distances.startX, distances.startY, lon, lat)) return false;
    angles.startLat = lat, angles.startLon = lon;
  }
  if (spacingType == 0) {
    angles.spacingLon = spacingLon, angles.spacingLat = spacingLat;
    // One step is measured by converting the diagonally opposite corner of the first cell. With a
    // start at longitude 10, latitude 50 and a spacing of 1, the point (11, 51) is converted.
    if (!ToDrawing(angles.startLon + spacingLon, angles.startLat + spacingLat, x, y)) return false;
    // The magnitude is taken, so a corner 300 units to the left of the start still gives a spacing
    // of 300.
    distances.spacingX = std::fabs(x - distances.startX);
    distances.spacingY = std::fabs(y - distances.startY);
    return true;
  }
  distances.spacingX = spacingLon, distances.spacingY = spacingLat;
  YDPoint2D p(distances.startX + spacingLon, distances.startY + spacingLat);
  ::Data::CGeoRefData georef(Layer());
  p.RotateAroundDeg(YDPoint2D(0, 0), georef.GetAngNorth());
  double lon = 0, lat = 0;
  if (!ToGeographic(p.x, p.y, lon, lat)) return false;
  angles.spacingLon = std::fabs(lon - angles.startLon);
  angles.spacingLat = std::fabs(lat - angles.startLat);
  return true;
}

// Converts values handed in by the caller rather than the members, of which just the handle
// matters, through the layer. The differences keep their sign. If the second conversion fails,
// distances already has the new start but still the old spacing.
bool CGraticuleData::AnglesToDistances(const SGraticuleAngles& angles, SGraticuleDistances& distances) {
  double x = 0, y = 0;
  if (!ToDrawing(angles.startLon, angles.startLat, x, y)) return false;
  distances.startX = x, distances.startY = y;
  if (!ToDrawing(angles.startLon + angles.spacingLon, angles.startLat + angles.spacingLat, x, y)) return false;
  distances.spacingX = x - distances.startX;
  distances.spacingY = y - distances.startY;
  return true;
}

// Counterpart of AnglesToDistances, with the same behaviour on failure. The second conversion
// reuses lon and lat, so the start must be copied out before it.
bool CGraticuleData::DistancesToAngles(const SGraticuleDistances& distances, SGraticuleAngles& angles) {
  double lon = 0, lat = 0;
  if (!ToGeographic(distances.startX, distances.startY, lon, lat)) return false;
  angles.startLon = lon, angles.startLat = lat;
  if (!ToGeographic(distances.startX + distances.spacingX, distances.startY + distances.spacingY, lon, lat))
    return false;
  angles.spacingLon = lon - angles.startLon;
  angles.spacingLat = lat - angles.startLat;
  return true;
}

// Any earlier content of pieces is discarded first, so a false result comes with an empty list.
bool ClipPolylineByPolygon(const YDFC::Math::YDPolygon2D& polyline, const YDFC::Math::YDPolygon2D& polygon,
                           std::vector<YDFC::Math::YDPolygon2D>& pieces, bool gridRectangle) {
  pieces.clear();
  // The grid's outer lines are the polygon's sides once the boundary is the
  // grid's rectangle, but the projection bows them away from the straight
  // side between their two corners, the more the larger the grid. Against
  // that rectangle a line counts as lying on the outline as far as it bows
  // off its own chord, so an outer line is kept whole at any size, where an
  // exact clip would drop the parts of it that bow outside. Any other
  // boundary (the user's own path) is clipped exactly.
  const size_t n = polyline.GetVertexCount();
  double bow = 0;
  // A line of two points has no inner vertex, so its bow stays 0 and the clip is as tight as for a
  // user's path.
  if (gridRectangle && n >= 2) {
    const YDFC::Math::YDPoint2D a = polyline.GetVertexAt(0), b = polyline.GetVertexAt(n - 1);
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    for (size_t i = 1; i + 1 < n; ++i) {
      const YDFC::Math::YDPoint2D p = polyline.GetVertexAt(i);
      // The cross product divided by the chord length is the distance from the chord. For a chord
      // from (0,0) to (10,0) and a vertex at (5,0.2) it is |5*0 - 0.2*10| / 10 = 0.2. When both
      // ends coincide there is no chord, and the distance from the first point is used, which also
      // avoids a division by zero.
      const double off = length > 0 ? std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length
                                    : std::hypot(p.x - a.x, p.y - a.y);
      bow = std::max(bow, off);
    }
  }
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (polygon.GetVertexCount() > 0) polygon.GetBounds(minX, maxX, minY, maxY);
  // A tolerance relative to the outline's larger side absorbs rounding at any drawing scale: a 100
  // by 40 outline gives 1e-7. An empty polygon leaves the bounds, and so this value, at 0.
  const double exact = 1e-9 * std::max(maxX - minX, maxY - minY);
  YDFC::Math::YDPolygonOperation::ClipPolylineInside(pieces, polyline, polygon, bow + exact);
  return !pieces.empty();
}

}  // namespace Graticule
