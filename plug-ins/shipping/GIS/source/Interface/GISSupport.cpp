// The GIS support service.
#include "Interface/GISSupport.h"

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IEditPermission.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "Data/GISErrors.h"
#include "Data/ObjectTransformer.h"
#include "Data/ProjectionRepository.h"
#include "Data/SpatialReference.h"
#include "ImportExport/ImportShapefileDialog.h"
#include "ImportExport/OGRDataImporter.h"
#include "ImportExport/RasterDataImporters.h"
#include "UI/CRSLookUpDlg.h"
#include "UI/GeorefDialogs.h"
#include "UI/SingleErrorDlg.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "TaggedValueRecord.h"
#include "ESRI/CoordinateSystem.h"
#include "ESRI/ExportWebMapTask.h"
#include "ESRI/MapTools.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"
#include "ydfc/objects/YDBitmapObj.h"

namespace Interface {

using Data::CGeoRefData;
using Data::CYDObjectTransformer;
using Data::CYDSpatialReference;
using Yardlow::Extension::SGeoPosition;
using Yardlow::Extension::SMapImageResult;
using Yardlow::Extension::SMapServiceDescription;
using YDFC::Math::YDPoint2D;

namespace {

// Answers georeferencing requests for the layers set as context, or for the document when no layer
// is set. SetGISLayer and AddGISLayer fill fLayers first; SetEach then runs a change over the
// whole list, while reads such as GetGISOrigin take the first layer alone. Where drawing content
// moves along with a record, the old system is read before the new record is saved, because the
// transformer needs both. The georeferencing calls answer 0 for success, but SelectMapService and
// DownloadMapImage answer 1 for it.
constexpr size_t kMaxWKT = 2000;

bool IsLayer(KDObjectHandle h) { return h && YDFC::YDObjects::YDLayerObj::IsLayerObject(h); }

// Closes an event still open before it starts its own, so the steps that follow undo as one entry.
// EndUndo keeps the changes made since; RevertUndo takes them back and drops the event.
void BeginUndo(int16_t nameIndex) {
  if (!gSDK) return;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(Data::ResourceText(Data::kListUndo, nameIndex));
}

void EndUndo() {
  if (gSDK) gSDK->EndUndoEvent();
}

void RevertUndo() {
  if (gSDK) gSDK->UndoAndDiscardEvent();
}

void ShowError(int16_t kind, const char* name) {
  UI::CSingleErrorDlg dialog(kind, TXString(), TXString());
  dialog.RunDialogLayout(TXString(name));
}

// The record of the WKT coordinate system as the service stores it.
void SetWKTProjection(CGeoRefData& record, const TXString& wkt) {
  // The projection name and the function parameter mark the record as one given by text; the text
  // itself sits in the kWKT parameter, where ImportShapefile reads it back.
  record.SetProjectionName(TXString(Data::Keys::kWKT));
  record.SetParam(TXString(Data::Keys::kFunction), TXString(Data::Keys::kSetWKT));
  record.SetParam(TXString(Data::Keys::kWKT), wkt);
}

bool Transform(CYDObjectTransformer& transformer, YDPoint2D& p) { return transformer.TransformPoint(p); }

}  // namespace

void CGISSupport::CollectFollowingLayers(KDObjectHandle layer, CallBackBlock*, void* env) {
  if (CGeoRefData::IsLayerGeoreferenced(layer) && CGeoRefData(layer).GetUseDoc())
    static_cast<std::vector<KDObjectHandle>*>(env)->push_back(layer);
}

// Picks the layers touched by a change of the document's georeference: those that follow it and
// those with none of their own. A georeferenced layer that does not follow the document is left
// out.
void CGISSupport::CollectRefreshedLayers(KDObjectHandle layer, CallBackBlock*, void* env) {
  if (!CGeoRefData::IsLayerGeoreferenced(layer) || CGeoRefData(layer).GetUseDoc())
    static_cast<std::vector<KDObjectHandle>*>(env)->push_back(layer);
}

std::vector<KDObjectHandle> CGISSupport::FollowingLayers() {
  std::vector<KDObjectHandle> out;
  if (gSDK) gSDK->ForEachLayer(&CollectFollowingLayers, &out);
  return out;
}

std::vector<KDObjectHandle> CGISSupport::RefreshedLayers() {
  std::vector<KDObjectHandle> out;
  if (gSDK) gSDK->ForEachLayer(&CollectRefreshedLayers, &out);
  return out;
}

bool ParseWKT(const TXString& wkt, OGRSpatialReference& out) {
  // Texts of 2000 characters or more are refused, as callers have always
  // seen; shorter ones go to GDAL as they are.
  if (wkt.GetLength() >= kMaxWKT || wkt.IsEmpty()) return false;
  std::string text = wkt.GetStdString(kTXEncodingUTF8);
  if (out.importFromWkt(text.c_str()) != OGRERR_NONE) return false;
  Data::UseGISAxisOrder(out);
  return true;
}

// The list is emptied before the new handle is tested, so a null or non-layer handle leaves no
// context and later calls address the document.
int32_t CGISSupport::SetGISLayer(KDObjectHandle layer) {
  fLayers.clear();
  return AddGISLayer(layer);
}

int32_t CGISSupport::AddGISLayer(KDObjectHandle layer) {
  if (IsLayer(layer)) fLayers.push_back(layer);
  return 0;
}

// Runs one change over the context as a single undo step. Without context layers it edits the
// document's record, and answers 4 before an undo event opens if the document has none stored;
// force does not alter that. With layers, one without a georeference is skipped unless force is
// set, in which case the save creates its record.
template <class Change>
int32_t CGISSupport::SetEach(bool force, Change change) {
  if (fLayers.empty()) {
    if (!CGeoRefData::HasStoredGeoRef(nullptr)) return 4;
    BeginUndo(2);
    CGeoRefData record;
    change(record);
    record.Save();
    EndUndo();
    return 0;
  }
  BeginUndo(2);
  int32_t result = 0;
  for (KDObjectHandle layer : fLayers) {
    if (!force && !CGeoRefData::IsLayerGeoreferenced(layer)) {
      result = 2;
      continue;
    }
    CGeoRefData record(layer);
    change(record);
    record.Save();
    result = 0;
  }
  EndUndo();
  return result;
}

// Saves a record only where none is stored, so switching on twice keeps the settings already
// there. A null layer stands for the document here.
int32_t CGISSupport::SetGeoreferenced(bool on) {
  BeginUndo(2);
  auto apply = [&](KDObjectHandle layer) {
    bool stored = CGeoRefData::HasStoredGeoRef(layer);
    if (on && !stored) {
      CGeoRefData record(layer);
      record.Save();
    } else if (!on && stored) {
      CGeoRefData::RemoveStoredGeoRef(layer);
    }
  };
  if (fLayers.empty())
    apply(nullptr);
  else
    for (KDObjectHandle layer : fLayers) apply(layer);
  EndUndo();
  return 0;
}

// out is set to true before the checks, so it has a value on the failing path as well. There must
// be a context layer even with force, because the document has nothing to follow.
int32_t CGISSupport::GetUseDoc(bool& out, bool force) {
  out = true;
  if (!FirstLayer() || (!force && !Stored())) return 4;
  out = CGeoRefData(FirstLayer()).GetUseDoc() != 0;
  return 0;
}

int32_t CGISSupport::SetUseDoc(bool value, bool force) {
  if (fLayers.empty()) return 4;
  return SetEach(force, [&](CGeoRefData& r) { r.SetUseDoc(value); });
}

int32_t CGISSupport::GetGISOrigin(double& lat, double& lon, double& angNorth, bool force) {
  if (!force && !Stored()) return 2;
  CGeoRefData record(FirstLayer());
  lat = record.GetOrgLat();
  lon = record.GetOrgLon();
  angNorth = record.GetAngNorth();
  return 0;
}

int32_t CGISSupport::SetGISOrigin(double lat, double lon, double angNorth, bool force) {
  return SetEach(force, [&](CGeoRefData& r) {
    r.SetOrgLat(lat);
    r.SetOrgLon(lon);
    r.SetAngNorth(angNorth);
  });
}

int32_t CGISSupport::GetUseOrigin(bool& out, bool force) {
  if (!force && !Stored()) return 2;
  out = CGeoRefData(FirstLayer()).GetUseOrigin();
  return 0;
}

int32_t CGISSupport::SetUseOrigin(bool value, bool force) {
  return SetEach(force, [&](CGeoRefData& r) { r.SetUseOrigin(value); });
}

int32_t CGISSupport::GetTransfImage(bool& out) {
  out = CGeoRefData().GetTransfImage();
  return 0;
}

int32_t CGISSupport::GetProjectionName(TXString& out, bool force) {
  if (!force && !Stored()) return 2;
  out = CGeoRefData(FirstLayer()).GetProjectionName();
  return 0;
}

int32_t CGISSupport::GetProjectionLocName(TXString& out, bool force) {
  // With no context layers the document's name is answered even when nothing is stored; a layer
  // without a record still needs force.
  if (!force && !Stored() && !fLayers.empty()) return 2;
  TXString name = CGeoRefData(FirstLayer()).GetProjectionName();
  if (!Data::CGeoRefProjectionRepository::Instance().GetLocalizedName(name, out)) out = name;
  return 0;
}

int32_t CGISSupport::SetProjectionName(const TXString& name, bool force) {
  return SetEach(force, [&](CGeoRefData& r) { r.SetProjectionName(name); });
}

int32_t CGISSupport::GetProjectionParam(const TXString& name, TXString& value, bool force) {
  if (!force && !Stored()) return 2;
  return CGeoRefData(FirstLayer()).FindParam(name, value) ? 0 : 2;
}

int32_t CGISSupport::SetProjectionParam(const TXString& name, const TXString& value, bool force) {
  return SetEach(force, [&](CGeoRefData& r) { r.SetParam(name, value); });
}

// The first context layer, else the container being drawn into (a group
// being edited has no georeferencing of its own: the document's holds).
KDObjectHandle CGISSupport::LayerOrCurrentContainer() const {
  if (FirstLayer()) return FirstLayer();
  return gSDK ? gSDK->GetCurrentContainer() : nullptr;
}

int32_t CGISSupport::GetProjectionWKT(bool esriStyle, TXString& out) {
  CYDSpatialReference reference(LayerOrCurrentContainer());
  return reference.ExportWKT(out, esriStyle) ? 0 : 1;
}

int32_t CGISSupport::GetProjectionProj4(bool esriStyle, TXString& out) {
  CYDSpatialReference reference(LayerOrCurrentContainer());
  return reference.ExportProj4(out, esriStyle) ? 0 : 1;
}

int32_t CGISSupport::SetProjectionByEPSG(int32_t code) {
  OGRSpatialReference crs;
  if (code == 0 || crs.importFromEPSG(code) != OGRERR_NONE) return 1;
  Data::UseGISAxisOrder(crs);
  CGeoRefData record(&crs);
  if (fLayers.empty()) {
    record.SetLayer(nullptr);
    record.Save();
  } else {
    // One record is built from the code and saved once per layer; SetLayer only changes where the
    // next Save goes.
    for (KDObjectHandle layer : fLayers) {
      record.SetLayer(layer);
      record.Save();
    }
  }
  return 0;
}

// Describes a system only if an EPSG code can be found for it; otherwise the outputs stay
// untouched. The names are read out of the WKT tree by paths that start at its root node, so a
// projected system finds its geographic one under PROJCS|GEOGCS. A node that is not there gives an
// empty text, as for the unit of a compound system without a PROJCS part.
int32_t CGISSupport::GetCRSInfo(KDObjectHandle layer, int64_t& code, TXString& name, TXString& geographicName,
                                TXString& verticalName, TXString& unitName) {
  CYDSpatialReference reference(layer);
  OGRSpatialReference crs;
  if (!reference.GetSpatialReference(crs)) return 1;
  const char* root = nullptr;
  int32_t found = Data::IdentifyEPSG(crs, &root);
  if (found <= 0) return 1;
  std::string r(root);
  auto value = [&](const std::string& path) {
    const char* v = crs.GetAttrValue(path.c_str());
    return v ? TXString(v) : TXString();
  };
  name = value(r);
  // verticalName is written in this branch alone; for other roots the caller's text stays as it
  // was.
  if (r == "COMPD_CS") {
    geographicName = value(r + "|PROJCS|GEOGCS");
    verticalName = value(r + "|VERT_CS");
    unitName = value(r + "|PROJCS|UNIT");
  } else if (r == "PROJCS") {
    geographicName = value(r + "|GEOGCS");
    unitName = value(r + "|UNIT");
  } else {
    geographicName = name;
    unitName = value(r + "|UNIT");
  }
  code = found;
  return 0;
}

int32_t CGISSupport::IsGeoreferenced(bool& out) {
  out = Stored();
  return 0;
}

int32_t CGISSupport::YDCoordToGeog(const WorldPt& in, SGeoPosition& out, bool force, bool wgs84) {
  if (!force && !Stored()) return 2;
  // The drawing point goes in as x and y; longitude comes back in x and latitude in y, which is
  // why out.lat is taken from p.y.
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer transformer(&reference, wgs84 ? CYDObjectTransformer::kWGS84 : CYDObjectTransformer::kGeographic,
                                   false, 0, 0);
  YDPoint2D p(in.x, in.y);
  if (!Transform(transformer, p)) return 2;
  out.lat = p.y;
  out.lon = p.x;
  return 0;
}

int32_t CGISSupport::GeogCoordToYD(const SGeoPosition& in, WorldPt& out, bool force) {
  if (!force && !Stored()) return 2;
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kGeographic, true, 0, 0);
  YDPoint2D p(in.lon, in.lat);
  if (!Transform(transformer, p)) return 2;
  // WorldPt is filled with y first, the reverse of YDPoint2D; swapping the two would exchange the
  // coordinates without a compile error.
  out = WorldPt{p.y, p.x};
  return 0;
}

// One reference and one transformer serve the whole array. A point that cannot be transformed is
// left out and the call answers 1, so out may be shorter than in and positions no longer match: if
// point 1 of 0, 1 and 2 fails, out[1] holds point 2. YDCoordsToGeog treats failed points the same
// way.
int32_t CGISSupport::GeogCoordsToYD(const TXGenericArray<SGeoPosition>& in, TXGenericArray<WorldPt>& out,
                                    bool force) {
  if (!force && !Stored()) return 2;
  out.Clear();
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kGeographic, true, 0, 0);
  int32_t result = 0;
  for (size_t i = 0; i < in.GetSize(); ++i) {
    YDPoint2D p(in[i].lon, in[i].lat);
    if (Transform(transformer, p))
      out.Append(WorldPt{p.y, p.x});
    else
      result = 1;
  }
  return result;
}

int32_t CGISSupport::YDCoordsToGeog(const TXGenericArray<WorldPt>& in, TXGenericArray<SGeoPosition>& out,
                                    bool force) {
  if (!force && !Stored()) return 2;
  out.Clear();
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kGeographic, false, 0, 0);
  int32_t result = 0;
  for (size_t i = 0; i < in.GetSize(); ++i) {
    YDPoint2D p(in[i].x, in[i].y);
    if (Transform(transformer, p))
      out.Append(SGeoPosition{p.y, p.x});
    else
      result = 1;
  }
  return result;
}

// Moves point by a distance along a bearing, using an azimuthal projection centred on the point
// itself: there the start is the origin, and a straight line from it keeps its true direction.
// point is overwritten only on success.
int32_t CGISSupport::GetPointAtBearing(WorldPt& point, double bearing, double distance, bool force) {
  if (!force && !Stored()) return 2;
  SGeoPosition at;
  if (YDCoordToGeog(point, at, false, false) != 0) return 2;
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kAzimuthal, true, at.lat, at.lon);
  // The double fmod brings the bearing into the range from 0 up to but not including 360: -90
  // becomes 270 and 450 becomes 90.
  double b = YDFC::Math::MathUtils::DegToRad(std::fmod(std::fmod(bearing, 360.0) + 360.0, 360.0));
  // Bearings run clockwise from north, so the sine gives x and the cosine y. The projection counts
  // in thousands of the distance unit: bearing 90 and distance 5000 give the point (5, 0).
  YDPoint2D p(std::sin(b) * distance / 1000, std::cos(b) * distance / 1000);
  if (!Transform(transformer, p)) return 2;
  point = WorldPt{p.y, p.x};
  return 0;
}

int32_t CGISSupport::CRSCoordsToYD(const TXGenericArray<WorldPt>& in, const TXString& wkt, TXGenericArray<WorldPt>& out,
                                   bool force) {
  OGRSpatialReference crs;
  bool parsed = ParseWKT(wkt, crs);
  if (!(force || Stored()) || !parsed) return 1;
  CYDSpatialReference source(&crs);
  CYDSpatialReference target(FirstLayer());
  double factor = 1;
  // Between two projected systems the target is taken in its own units and scaled here.
  // GetLinearUnits answers metres per unit, so a system in metres gives a factor of 1000 and one
  // in feet of 0.3048 m gives 304.8. In other cases the factor stays 1.
  if (target.GetCRS() && target.GetCRS()->IsProjected() && crs.IsProjected()) {
    target.SetDrawingCoordinates(false);
    factor = target.GetCRS()->GetLinearUnits() * 1000;
  }
  out.Clear();
  CYDObjectTransformer transformer(&source, &target);
  for (size_t i = 0; i < in.GetSize(); ++i) {
    YDPoint2D p(in[i].x, in[i].y);
    // Unlike GeogCoordsToYD, one bad point ends the call with 1, and out holds just the points
    // before it.
    if (!transformer.TransformPoint(p)) return 1;
    out.Append(WorldPt{p.y * factor, p.x * factor});
  }
  return in.GetSize() > 0 ? 0 : 1;
}

// Works in an azimuthal projection centred on the start, where a straight line from the centre is
// a great circle. The end point is projected, the line to it is divided evenly and the dividing
// points are projected back. toAE and fromAE must share the same centre, or the points would not
// lie on the route.
int32_t CGISSupport::GetGreatCirclePoints(const WorldPt& start, const WorldPt& end, int32_t count,
                                          TXGenericArray<WorldPt>& out, double& distance, double& bearing, bool force) {
  if (!force && !Stored()) return 2;
  SGeoPosition a;
  if (YDCoordToGeog(start, a, force, false) != 0 || count == 0) return 2;
  CYDSpatialReference reference(FirstLayer());
  CYDObjectTransformer toAE(&reference, CYDObjectTransformer::kAzimuthal, false, a.lat, a.lon);
  CYDObjectTransformer fromAE(&reference, CYDObjectTransformer::kAzimuthal, true, a.lat, a.lon);
  YDPoint2D e(end.x, end.y);
  if (!toAE.TransformPoint(e)) return 2;
  YDFC::Math::YDPolygon2D points;
  // The ends are left out: with count 3 the points lie at 1/4, 2/4 and 3/4 of the way.
  for (int32_t i = 1; i <= count; ++i) points.AddVertex(e.x * i / (count + 1), e.y * i / (count + 1));
  if (!fromAE.TransformPolygon(points)) return 2;
  out.Clear();
  for (size_t i = 0; i < points.GetVertexCount(); ++i)
    out.Append(WorldPt{points.GetVertexAt(i).y, points.GetVertexAt(i).x});
  // The start is the origin, so the length and the angle of e are those of the route. With e at
  // (3, 4) the distance is 5 * 1000 = 5000.
  distance = std::sqrt(e.x * e.x + e.y * e.y) * 1000;
  double direction = std::fmod(std::fmod(e.GetAngleDeg(), 360.0) + 360.0, 360.0);
  // Turns an angle counted counterclockwise from the x axis into one counted clockwise from north:
  // 0 becomes 90, and 180 becomes -90 and then 270.
  bearing = std::fmod(std::fmod(90 - direction, 360.0) + 360.0, 360.0);
  return 0;
}

// Splits the angle into whole degrees, whole minutes and seconds, then picks the form by the
// host's precision. 12.5125 gives d 12, m 30 and seconds 45: precision 6 writes 12° 30' 45.00",
// precision 4 writes 12° 30' 45", precision 2 writes 12° 31' and precision 1 writes 13°.
int32_t CGISSupport::FormatDMS(double angle, TXString& out, const TXString& positiveSuffix,
                               const TXString& negativeSuffix) {
  int16_t precision = 2;
  if (gSDK) gSDK->GetHostVariable(120, &precision);
  TXString suffix;
  // With a suffix given, the letters carry the sign and the number loses it: -12.5 with the
  // suffixes N and S is written as 12° 30' S.
  if (!positiveSuffix.IsEmpty() || !negativeSuffix.IsEmpty()) {
    suffix = TXString(" ") + (angle < 0 ? negativeSuffix : positiveSuffix);
    angle = std::fabs(angle);
  }
  // Fractions within 1e-5 (scaled to the value) of a whole unit count as it.
  auto split = [](double value, double& whole) { return YDFC::Tools::SplitFractionTolerant(value, &whole, 1e-5); };
  // Without the tolerance, 30 minutes computed as 29.9999999 would come out as 29 minutes and 60
  // seconds.
  double d = 0, m = 0;
  double minutes = 60 * split(angle, d);
  double seconds = 60 * split(minutes, m);
  // The mark is the first character of the host's text.
  TXString degree = Data::ResourceText(1010, 10).Left(1);
  if (degree.IsEmpty()) degree = TXString(char16_t(176), 1);
  auto number = [](double value, int decimals) {
    CFormatString format(TXString("%.") + TXString::FromInt64(decimals) + TXString("f"));
    format << value;
    return format.Format();
  };
  if (seconds > 1e-5 && precision > 4) {
    out = number(d, 0) + degree + TXString(" ") + number(m, 0) + TXString("'") + TXString(" ") +
          number(seconds, precision - 4) + TXString("\"");
  } else if (seconds > 1e-5 && precision > 2) {
    out = number(d, 0) + degree + TXString(" ") + number(m, 0) + TXString("'") + TXString(" ") + number(seconds, 0) +
          TXString("\"");
  } else if (m > 1e-5 && precision > 1) {
    if (seconds >= 30) m += 1;
    out = number(d, 0) + degree + TXString(" ") + number(m, 0) + TXString("'");
  } else {
    // m is rounded first since it decides about the degree: 29 minutes and 45 seconds become 30
    // minutes, which carries d up by one.
    if (seconds >= 30) m += 1;
    if (m >= 30) d += 1;
    out = number(d, 0) + degree;
  }
  out += suffix;
  return 0;
}

int32_t CGISSupport::GetGeoRefXML(TXString& out, bool force) {
  if (!force && !Stored()) return 1;
  CGeoRefData record(FirstLayer());
  return record.WriteXML(out) ? 0 : 1;
}

int32_t CGISSupport::LookUpCRS(TXString& wkt, int64_t& code) {
  code = 0;
  UI::CCRSLookUpDlg dialog;
  if (dialog.RunDialogLayout(TXString("CRSLookup")) != 1) return 1;
  code = dialog.GetEPSGCode();
  OGRSpatialReference crs;
  // The dialog's code is 64 bits wide and GDAL takes an int, so a larger code is refused before
  // the cast.
  if (code == 0 || code > INT32_MAX || crs.importFromEPSG(int(code)) != OGRERR_NONE) return 1;
  char* text = nullptr;
  if (crs.exportToPrettyWkt(&text, FALSE) != OGRERR_NONE || !text) {
    // GDAL allocates the text, so it is given back with CPLFree on both ways out; CPLFree accepts
    // null.
    CPLFree(text);
    return 1;
  }
  wkt = TXString(text);
  CPLFree(text);
  return 0;
}

// Finds where the georeferenced origin lies in the coordinates that hold without it. The flag is
// switched off on the local record only, which is not saved, so the stored setting stays on. x and
// y are written only on success; a target that does not use its origin answers false.
bool CGISSupport::GetOriginInDrawing(double& x, double& y) {
  CGeoRefData record(FirstLayer());
  if (!record.GetUseOrigin()) return false;
  record.SetUseOrigin(false);
  CYDSpatialReference reference(record);
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kGeographic, true, 0, 0);
  YDPoint2D p(record.GetOrgLon(), record.GetOrgLat());
  if (!transformer.TransformPoint(p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

// ---- changes that carry drawing content along ----

int32_t CGISSupport::TransformLayerObjects(KDObjectHandle layer, const CGeoRefData& oldRecord,
                                           const CGeoRefData& newRecord, bool keepCoordinates) {
  // Both systems are built from the records passed in, not from the layer, so a caller such as
  // AssignLayerCRS can save the new record before the call.
  CYDSpatialReference source(oldRecord);
  CYDSpatialReference target(newRecord);
  // Equal systems leave nothing to move, except with keepCoordinates. The comparison comes before
  // the source's origin is switched off below, so it judges the records as they were passed in.
  bool same = source.IsSame(target);
  if (same && !keepCoordinates) return 0;
  if (keepCoordinates) {
    source.SetUseOrigin(false);
  }
  CYDObjectTransformer transformer(&source, &target);
  transformer.AddContainerObjects(layer);
  return transformer.TransformObjects(same ? 2 : 1) ? 0 : 1;
}

// The geographic objects that recompute themselves from the georeference
// when they are reset, by the kind their object property 1165 holds.
struct GeoreferencedObjectKinds {
  // Reset whenever the georeference changes.
  static constexpr int16_t kAlways[] = {370, 508};
  // Reset when their "__UseGeorefCheck" is on, told so by "__UpdateGeoref".
  static constexpr int16_t kWhenChecked = 462;
  // Told by object property 1223 when their "GeoImageEnabled" is on.
  static constexpr int16_t kGeoImage = 99;
};

void CGISSupport::UpdateGeoObjects(KDObjectHandle layer) {
  // The geographic objects recompute themselves from the georeference: the
  // kinds that always do are reset, the others only when they use it.
  using YDFC::YDObjects::YDParametricObj;
  using Kinds = GeoreferencedObjectKinds;
  // Walks the layer's direct members only, so objects inside groups are not reached. A type of 0,
  // also used when there is no host, ends the walk.
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, layer); h; h = JD_NextObject(gHostCallBack, h)) {
    int16_t type = gSDK ? gSDK->GetObjectType(h) : 0;
    if (type == 0) break;
    if (type != 86) continue;
    // The kinds are tried in turn and the first match decides, so an object gets at most one of
    // the three treatments.
    if (std::any_of(std::begin(Kinds::kAlways), std::end(Kinds::kAlways),
                    [h](int16_t kind) { return YDParametricObj::HasObjectProperty1165(h, kind); })) {
      YDFC::YDObjects::YDObject::ResetObject(h);
    } else if (YDParametricObj::HasObjectProperty1165(h, Kinds::kWhenChecked)) {
      YDFC::Tools::CGenericParamProvider params(h);
      if (params.GetProvider() && params.GetParamBool(TXString("__UseGeorefCheck"))) {
        // Set before the reset, because the object has to find the flag when it recomputes.
        params.SetParamBool(TXString("__UpdateGeoref"), true);
        YDFC::YDObjects::YDObject::ResetObject(h);
      }
    } else if (YDParametricObj::HasObjectProperty1165(h, Kinds::kGeoImage)) {
      YDFC::Tools::CGenericParamProvider params(h);
      if (params.GetProvider() && params.GetParamBool(TXString("GeoImageEnabled")) && gSDK) {
        // Object properties travel as tagged values: a bare bool would be
        // read as a whole record.
        TaggedValueRecord on;
        on.type = kTaggedBool;
        on.value[0] = 1;
        gSDK->SetObjectProperty(h, 1223, &on);
      }
    }
  }
}

// Edits the document's georeference, or hands over to EditLayersWithUI when layers are in the
// context. Layers that follow the document get the dialog's values saved in their own records, and
// the document's record is stored after them. One failed transformation reverts the whole undo
// event.
int32_t CGISSupport::EditWithUI() {
  if (!fLayers.empty()) return EditLayersWithUI();
  CGeoRefData record;
  UI::CDocGeorefDlg dialog(record, false);
  if (dialog.RunDialogLayout(TXString("Georeferencing")) != 1) return 2;
  dialog.ApplyTo(record);
  CYDSpatialReference q(record);
  if (!q.IsValid())
    JD_AlertInform(gHostCallBack, Data::ResourceText(Data::kListMessages, 12),
                   Data::ResourceText(Data::kListMessages, 13), false, TXString(), TXString(), TXString());
  BeginUndo(1);
  bool ok = true;
  for (KDObjectHandle layer : FollowingLayers()) {
    // p holds the layer's old georeference and must be read before applied is saved, as the
    // transformer goes from p to q.
    CYDSpatialReference p(layer);
    CGeoRefData applied(static_cast<const CGeoRefData&>(p));
    dialog.ApplyTo(applied);
    applied.SetLayer(layer);
    applied.Save();
    if (q.GetTransferMode() != 0) {
      CYDObjectTransformer transformer(&p, &q);
      transformer.AddContainerObjects(layer);
      if (!transformer.TransformObjects(int32_t(q.GetTransferMode()))) ok = false;
    }
  }
  CGeoRefData stored(static_cast<const CGeoRefData&>(q));
  stored.SetLayer(nullptr);
  stored.Save();
  // Runs after the new document record is stored, because these objects work their content out
  // from the georeference in force.
  if (q.GetTransferMode() == 0)
    for (KDObjectHandle layer : RefreshedLayers()) UpdateGeoObjects(layer);
  if (ok) {
    EndUndo();
    return 0;
  }
  ShowError(UI::CSingleErrorDlg::kGeoreference, "GISSupportEditWithUINoLayersError");
  RevertUndo();
  return 2;
}

// Edits the context layers, the first of which fills the dialog. Cancelling, or an OK that leaves
// the record as it was, answers 2 without opening an undo event.
int32_t CGISSupport::EditLayersWithUI() {
  CGeoRefData record(FirstLayer());
  CGeoRefData before(record);
  // Read before the dialog runs, because the dialog can itself store a new document record;
  // documentNow is compared with this copy later.
  CGeoRefData documentBefore;
  UI::CLayerGeorefDlg dialog(record);
  if (dialog.RunDialogLayout(TXString("AdvancedLayerGeoreferencing")) != 1) return 2;
  dialog.ApplyTo(record);
  if (!record.Differs(before)) return 2;
  CYDSpatialReference q(record);
  if (!q.IsValid())
    JD_AlertInform(gHostCallBack, Data::ResourceText(Data::kListMessages, 12),
                   Data::ResourceText(Data::kListMessages, 13), false, TXString(), TXString(), TXString());
  BeginUndo(2);
  bool ok = true;
  auto inContext = [this](KDObjectHandle layer) {
    return std::find(fLayers.begin(), fLayers.end(), layer) != fLayers.end();
  };
  // The dialog may have stored a new document georeferencing: the layers
  // that follow the document (other than those edited here) take it over.
  CGeoRefData documentNow;
  if (documentNow.Differs(documentBefore)) {
    CYDSpatialReference p1(documentNow);
    for (KDObjectHandle layer : FollowingLayers()) {
      // Layers being edited are skipped here; the loop further down gives them the dialog's values
      // instead of the document's.
      if (inContext(layer)) continue;
      CYDSpatialReference a(layer);
      // taken starts as a copy of the layer's own record, so settings not listed below, such as
      // the use-document flag, survive.
      CGeoRefData taken(static_cast<const CGeoRefData&>(a));
      taken.SetOrgLat(documentNow.GetOrgLat());
      taken.SetOrgLon(documentNow.GetOrgLon());
      taken.SetAngNorth(documentNow.GetAngNorth());
      taken.SetUseOrigin(documentNow.GetUseOrigin());
      taken.SetProjectionName(documentNow.GetProjectionName());
      documentNow.CopyParamsTo(taken);
      taken.SetTransferMode(documentNow.GetTransferMode());
      taken.SetLayer(layer);
      taken.Save();
      if (p1.GetTransferMode() != 0) {
        CYDObjectTransformer transformer(&a, &p1);
        transformer.AddContainerObjects(layer);
        if (!transformer.TransformObjects(int32_t(p1.GetTransferMode()))) ok = false;
      }
    }
    if (p1.GetTransferMode() == 0)
      for (KDObjectHandle layer : RefreshedLayers()) UpdateGeoObjects(layer);
  }
  const int32_t mode = int32_t(q.GetTransferMode());
  for (KDObjectHandle layer : fLayers) {
    if (CGeoRefData::HasStoredGeoRef(layer)) {
      // Must be read before applied is saved: p is the system the content is leaving.
      CYDSpatialReference p(layer);
      CGeoRefData applied(static_cast<const CGeoRefData&>(p));
      dialog.ApplyTo(applied);
      applied.SetLayer(layer);
      applied.Save();
      if (mode != 0) {
        CYDObjectTransformer transformer(&p, &q);
        transformer.AddContainerObjects(layer);
        if (!transformer.TransformObjects(mode)) ok = false;
      }
    } else {
      // Content without a georeferencing of its own is taken as plain
      // coordinates of the new coordinate system.
      CYDSpatialReference p(q.GetCRS());
      p.SetDrawingCoordinates(true);
      p.SetUseOrigin(false);
      if (mode != 0) {
        CYDObjectTransformer transformer(&p, &q);
        transformer.AddContainerObjects(layer);
        if (!transformer.TransformObjects(mode)) ok = false;
      }
      CGeoRefData stored(static_cast<const CGeoRefData&>(q));
      stored.SetLayer(FirstLayer());
      stored.Save();
    }
    if (mode == 0) UpdateGeoObjects(layer);
  }
  if (ok) {
    EndUndo();
    return 0;
  }
  ShowError(UI::CSingleErrorDlg::kGeoreference, "GISSupportEditWithUILayersError");
  RevertUndo();
  return 2;
}

// ---- rasters: one importer per call ----

int32_t CGISSupport::ImportECW(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result,
                               bool png, int32_t warp) {
  ImportExport::Data::CECWDataImporter importer;
  if (!importer.Import(source, result, png, warp != 0)) return 1;
  importer.Close();
  return 0;
}

int32_t CGISSupport::GetECWInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt,
                                TXGenericArray<double>& geoTransform, int64_t& width, int64_t& height,
                                int64_t& warpedWidth, int64_t& warpedHeight) {
  ImportExport::Data::CECWDataImporter importer;
  return importer.GetImageInfo(file, wkt, geoTransform, width, height, warpedWidth, warpedHeight) ? 0 : 1;
}

int32_t CGISSupport::GetGeoTIFFInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt,
                                    TXGenericArray<double>& geoTransform, int64_t& width, int64_t& height,
                                    int64_t& warpedWidth, int64_t& warpedHeight) {
  ImportExport::Data::CGeoTIFFDataImporter importer;
  return importer.GetImageInfo(file, wkt, geoTransform, width, height, warpedWidth, warpedHeight) ? 0 : 1;
}

int32_t CGISSupport::ImportGeoTIFF(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result,
                                   bool png, int32_t warp) {
  ImportExport::Data::CGeoTIFFDataImporter importer;
  if (!importer.Import(source, result, png, warp != 0)) return 1;
  importer.Close();
  return 0;
}

int32_t CGISSupport::TransformLayerByGrid(const TXString& wkt, const TXString& gridFile) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> grid = Data::FileOnPath(gridFile);
  bool exists = false;
  if (grid) grid->ExistsOnDisk(exists);
  // Only a layer the user works in directly: inside an edited group the
  // current container is the group, which has no georeferencing.
  KDObjectHandle layer = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  if (fLayers.empty() || !exists || !CGeoRefData::IsLayerGeoreferenced(layer)) return 1;
  OGRSpatialReference crs;
  if (!ParseWKT(wkt, crs)) return 1;
  CYDSpatialReference p(layer);
  CGeoRefData fresh(&crs);
  CYDSpatialReference b(&crs);
  if (b.IsSame(p)) return 1;
  BeginUndo(2);
  CGeoRefData c(static_cast<const CGeoRefData&>(p));
  fresh.CopyParamsTo(c);
  c.SetLayer(layer);
  c.Save();
  b.SetUseOrigin(p.GetUseOrigin());
  b.SetDrawingCoordinates(true);
  CYDObjectTransformer transformer(&p, &b, gridFile);
  transformer.AddContainerObjects(layer);
  if (transformer.ReprojectObjects()) {
    EndUndo();
    return 0;
  }
  ShowError(UI::CSingleErrorDlg::kGeoreference, "GISSupportEditWithUILayersError");
  RevertUndo();
  return 1;
}

// Creates a layer for the first file, gives it the file's coordinate system, asks how to import
// and then draws the files into it. Answers 0 for success, 1 for a cancelled dialog, 2 when the
// user does not agree to go on without a coordinate system, and 3 for missing permission, an empty
// list or a file that does not open.
int32_t CGISSupport::ImportShapefile(Yardlow::Extension::TFileIdentifierArray& files) {
  YCOMPtr<IHostOperationPermission> permission =
      QueryHostInterface<IHostOperationPermission>(IID_IHostOperationPermission);
  if ((permission && !permission->MayRunOperation(47, true)) || files.GetSize() == 0) return 3;
  TXString suffix = Data::ResourceText(Data::kListImport, 6);
  // The new layer is drawn at the scale of the layer the user works on.
  double scale = 1;
  if (gSDK) gSDK->GetLayerScale(gSDK->GetActiveLayer(), scale);
  Data::CGISErrorDispatcher errors;
  BeginUndo(3);
  int32_t result = 3;
  int32_t layerIndex = 0;
  bool noCRS = false;
  TXString base;
  files[0]->AddRef();
  if (files[0]->GetFileNameWithoutExtension(base) == 0) {
    ImportExport::Data::COGRDataImporter first;
    if (first.Open(files[0])) {
      TXString name = base;
      auto create = [scale](const TXString& layerName) {
        return gSDK ? gSDK->CreateLayer(layerName, scale) : nullptr;
      };
      KDObjectHandle layer = create(name);
      // A null answer from CreateLayer leads to the next numbered name: roads is followed by
      // roads-1, roads-2 and so on, up to roads-9999.
      for (int i = 1; !layer && i < 10000; ++i) {
        name = base + TXString("-") + TXString::FromInt64(i);
        layer = create(name);
      }
      if (layer) {
        if (gSDK) gSDK->RecordNewObjectForUndo(layer);
        base = YDFC::YDObjects::YDLayerObj(layer).GetLayerName();
        // The layer carries base plus suffix while the dialog is open; the code after the dialog
        // recognises it by that name and takes the suffix off.
        TXString s = suffix;
        // One account of the host has the renaming answer nonzero when the
        // name was not accepted; the host's own account of the operation
        // answers false then, and that one defines it.
        for (int i = 1; gSDK && !gSDK->SetObjectName(layer, base + s) && i < 10000; ++i)
          s = suffix + TXString("-") + TXString::FromInt64(i);
        suffix = s;
        if (std::unique_ptr<CYDSpatialReference> reference{first.GetSpatialReference()}) {
          reference->SetLayer(layer);
          reference->Save();
        }
        layerIndex = gSDK ? gSDK->GetObjectInternalIndex(layer) : 0;
        result = 0;
        // The file may carry no coordinate system; going on without one is left to the user, and
        // just answer 1 continues.
        if (!CGeoRefData::IsLayerGeoreferenced(layer)) {
          int16_t answer =
              gSDK ? gSDK->ShowAlertQuestion(Data::ResourceText(Data::kListMessages, 17),
                                             Data::ResourceText(Data::kListMessages, 18), 0, TXString(), TXString(),
                                             TXString(), TXString(), TXString(), TXString(), TXString())
                   : 0;
          if (answer == 1)
            noCRS = true;
          else
            result = 2;
        }
      }
    }
  } else {
    files[0]->Release();
  }
  ImportExport::UI::CImportShapefileDialog dialog(layerIndex, noCRS ? 1 : 0);
  if (result != 0 || dialog.RunDialogLayout(TXString("ImportShapefile")) != 1) {
    RevertUndo();
    return result != 0 ? result : 1;
  }
  int32_t classIndex = 0, mode = 1;
  dialog.GetResult(classIndex, mode);
  KDObjectHandle layer = gSDK ? gSDK->GetObjectByIndex(layerIndex) : nullptr;
  // A layer whose name changed in the meantime is left alone. Otherwise the suffix goes, again
  // with a numbered name if base is not accepted.
  if (layer && YDFC::YDObjects::YDLayerObj(layer).GetLayerName().Equal(base + suffix)) {
    TXString name = base;
    for (int i = 1; gSDK && !gSDK->SetObjectName(layer, name) && i < 10000; ++i)
      name = base + TXString("-") + TXString::FromInt64(i);
  }
  // Holds the file's system as saved above; its WKT is passed on because modes 2 and 3 of
  // AssignLayerCRS build the new record from it.
  CGeoRefData record(layer);
  AssignLayerCRS({layer}, record.GetParam(TXString(Data::Keys::kWKT)), mode, false);
  // The importer draws into the active layer and reprojects into that
  // layer's coordinate system: left on the layer the user worked on, the
  // features would land there, in its system instead of the file's.
  if (gSDK) gSDK->SetActiveLayer(layer);
  for (size_t i = 0; i < files.GetSize(); ++i) {
    ImportExport::Data::COGRDataImporter importer;
    files[i]->AddRef();
    if (!importer.Open(files[i])) {
      ShowError(UI::CSingleErrorDlg::kImportOpen, "GISSupportImportShapefilesError");
      result = 3;
      continue;
    }
    importer.Import(classIndex, mode);
  }
  if (result == 0) EndUndo();
  return result;
}

// 0 means the pasted object fits the target layer, also when it needed no move. 1 covers missing
// georeferences, identical settings, a refusal by the user and a failed transformation.
int32_t CGISSupport::TransformOnPaste(KDObjectHandle sourceLayer, KDObjectHandle targetLayer, KDObjectHandle pasted) {
  if (!pasted || !CGeoRefData::HasStoredGeoRef(sourceLayer) || !CGeoRefData::HasStoredGeoRef(targetLayer)) return 1;
  CGeoRefData a(sourceLayer), b(targetLayer);
  TXString xa, xb;
  a.WriteXML(xa);
  b.WriteXML(xb);
  if (xa.EqualNoCase(xb)) return 1;
  int16_t answer = gSDK ? gSDK->ShowAlertQuestion(Data::ResourceText(Data::kListMessages, 14),
                                                  Data::ResourceText(Data::kListMessages, 15), 1,
                                                  Data::ResourceText(Data::kListMessages, 9),
                                                  Data::ResourceText(Data::kListMessages, 10), TXString(), TXString(),
                                                  TXString("GIS"), TXString("transformOnPaste"),
                                                  Data::ResourceText(Data::kListMessages, 16))
                        : 0;
  if (answer != 1) return 1;
  CYDSpatialReference source(sourceLayer), target(targetLayer);
  // The XML can differ in details that move nothing, so systems and origins are compared once
  // more, latitude and longitude with a tolerance of 1e-4.
  if (source.IsSame(target) && std::fabs(a.GetOrgLat() - b.GetOrgLat()) < 1e-4 &&
      std::fabs(a.GetOrgLon() - b.GetOrgLon()) < 1e-4 && std::fabs(a.GetAngNorth() - b.GetAngNorth()) < 0.001745329252)
    return 0;
  CYDObjectTransformer transformer(&source, &target);
  transformer.AddObject(pasted);
  return transformer.TransformObjects(1) ? 0 : 1;
}

// Gives layers a new georeference and converts their content. Mode 1 takes over the document's
// settings, mode 2 gives the layers wkt as their own system, and mode 3 gives wkt to the layers,
// to the document and to the other layers that follow it. The first failure, or a handle that is
// not a layer, ends the loop.
int32_t CGISSupport::AssignLayerCRS(const std::vector<KDObjectHandle>& layers, const TXString& wkt, int32_t mode,
                                    bool keepCoordinates) {
  if (layers.empty()) return 15;
  CGeoRefData document;
  int32_t result = 0;
  for (KDObjectHandle layer : layers) {
    if (result != 0 || !IsLayer(layer)) break;
    CGeoRefData d(layer);
    CGeoRefData o;
    // o is the old record the content is converted from, so it has to be copied before d changes.
    bool own = CGeoRefData::IsLayerGeoreferenced(layer);
    if (own) {
      o = d;
      o.SetLayer(layer);
    }
    auto takeDocumentOrigin = [&] {
      d.SetOrgLat(document.GetOrgLat());
      d.SetOrgLon(document.GetOrgLon());
      d.SetAngNorth(document.GetAngNorth());
    };
    if (mode == 1) {
      d.SetProjectionName(document.GetProjectionName());
      document.CopyParamsTo(d);
      takeDocumentOrigin();
      d.SetUseOrigin(document.GetUseOrigin());
      d.SetUseDoc(true);
      d.Save();
    } else if (mode == 2 || mode == 3) {
      SetWKTProjection(d, wkt);
      takeDocumentOrigin();
      if (mode == 2) {
        d.SetUseDoc(false);
        CYDSpatialReference mine(d), theirs(document);
        // The document's origin switch is taken over only when both systems are equal; otherwise
        // the layer starts with it off.
        d.SetUseOrigin(mine.IsSame(theirs) ? document.GetUseOrigin() : false);
      } else {
        d.SetUseDoc(true);
        d.SetUseOrigin(document.GetUseOrigin());
      }
      d.Save();
    }
    // A layer without its own georeference has no old system, so o becomes a copy of the new one.
    // TransformLayerObjects then finds the systems equal and, unless keepCoordinates is set, moves
    // nothing.
    if (!own) {
      o = d;
      o.SetLayer(layer);
    }
    result = TransformLayerObjects(layer, o, d, keepCoordinates);
  }
  if (mode == 3) {
    SetWKTProjection(document, wkt);
    document.SetLayer(nullptr);
    document.Save();
    gSDK->ForEachLayerFn([&](KDObjectHandle* each) {
      KDObjectHandle layer = each ? *each : nullptr;
      if (!layer || result != 0) return;
      if (!CGeoRefData::IsLayerGeoreferenced(layer) || !CGeoRefData(layer).GetUseDoc()) return;
      // Layers from the list got their new system in the loop above and are not handled again.
      if (std::find(layers.begin(), layers.end(), layer) != layers.end()) return;
      CGeoRefData record(layer);
      // Runs while record still holds the layer's old values, since it is the source of the
      // conversion; the document's values are copied in afterwards.
      result = TransformLayerObjects(layer, record, document, false);
      record.SetProjectionName(document.GetProjectionName());
      document.CopyParamsTo(record);
      record.SetOrgLat(document.GetOrgLat());
      record.SetOrgLon(document.GetOrgLon());
      record.SetAngNorth(document.GetAngNorth());
      record.Save();
    });
  }
  return result;
}


// The geo-image object's defaults (its format record) describe the
// service new map images come from.
int32_t CGISSupport::GetDefaultMapService(SMapServiceDescription& out) {
  const ESRI::SGeoimageToolSettings settings = ESRI::LoadToolSettings();
  out.url = settings.service.GetURL();
  out.name = settings.service.GetName();
  out.type = settings.service.GetTypeName();
  out.renderFunction = settings.renderFunction;
  out.renderFunctions.Clear();
  for (const TXString& name : settings.renderFunctions) out.renderFunctions.Append(name);
  // 0 stands for automatic: DownloadMapImage then takes the width from the view.
  out.width = settings.autoResolution ? 0 : settings.resolution;
  return 0;
}

// Answers 1 when a service was chosen and 0 on cancel, unlike the georeferencing calls, where 0 is
// success. On cancel service is left as it was.
int32_t CGISSupport::SelectMapService(SMapServiceDescription& service) {
  ESRI::SGeoimageToolSettings chosen;
  chosen.service = ESRI::SServiceRef(service.url, service.name, service.type);
  if (!ESRI::ChooseMapService(chosen)) return 0;
  service.url = chosen.service.GetURL();
  service.name = chosen.service.GetName();
  service.type = chosen.service.GetTypeName();
  service.renderFunctions.Clear();
  for (const TXString& name : chosen.renderFunctions) service.renderFunctions.Append(name);
  service.renderFunction = ESRI::EffectiveRenderFunction(chosen);
  ESRI::Data::CWebContext context;
  service.signedIn = context.IsSignedIn();
  return 1;
}

// Works out the placement first and fetches the picture after it, so out describes the frame even
// when 0 is answered. 1 means an image object was made.
int32_t CGISSupport::DownloadMapImage(KDObjectHandle layer, double rotation, const WorldPt& corner1,
                                      const WorldPt& corner2, const SMapServiceDescription& service,
                                      SMapImageResult& out) {
  const ESRI::SServiceRef ref(service.url, service.name, service.type);
  ESRI::Data::CCoordinateSystem system(layer);
  const std::vector<YDPoint2D> area = {YDPoint2D(corner1.x, corner1.y), YDPoint2D(corner2.x, corner1.y),
                                       YDPoint2D(corner2.x, corner2.y), YDPoint2D(corner1.x, corner2.y)};
  const auto frame = ESRI::Data::CCoordinateSystem::GetAreaFrame(system.GetGeoRef().GetAngNorth(), rotation, area);
  // No width asked for: as wide as the box is on screen now.
  const int32_t width = service.width != 0 ? service.width : ESRI::ViewPixelSpan(frame.p0, frame.p2);
  const double a = -frame.angle * M_PI / 180.0;
  TransformMatrix m;
  m.mat[0][0] = std::cos(a), m.mat[0][1] = std::sin(a);
  m.mat[1][0] = -std::sin(a), m.mat[1][1] = std::cos(a);
  // Row 3 is the offset, placed at frame.p3. Flattened by rows of three, its x and y land in
  // out.matrix[9] and out.matrix[10].
  m.mat[3][0] = frame.p3.x, m.mat[3][1] = frame.p3.y;
  out = SMapImageResult();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) out.matrix[r * 3 + c] = m.mat[r][c];
  out.firstCorner = WorldPt{frame.p0.y, frame.p0.x};
  out.thirdCorner = WorldPt{frame.p2.y, frame.p2.x};
  out.fourthCorner = WorldPt{frame.p3.y, frame.p3.x};
  out.width = frame.length01;
  out.height = frame.length03;
  out.pixelWidth = width;
  // A box of no width has no picture: its height in pixels would divide by
  // zero, and the infinite or undefined quotient has no integer value.
  if (!(frame.length01 > 0)) return 0;
  YDPoint2D c1, c2;
  if (!system.DocumentToCRS(frame.p0, frame.p2, c1, c2)) return 0;
  TXString wkt;
  int epsg = 0;
  system.GetWKT(wkt);
  system.GetEPSG(epsg);
  ESRI::Data::CWebContext context;
  ESRI::Data::CExportWebMapTask task(&context);
  // The height follows the frame's proportions: 800 pixels across a frame of 200 by 100 give 400,
  // with a fraction cut off.
  task.SetImageSize(width, int32_t(width * frame.length03 / frame.length01));
  ESRI::Data::SMapAreaSource source;
  source.corner1 = [c1] { return c1; };
  source.corner2 = [c2] { return c2; };
  source.wkt = [wkt] { return wkt; };
  source.epsg = [epsg] { return epsg; };
  // The picture becomes an image object of the active document; the caller
  // places it with the outputs.
  return task.CreateImageObject(ref, source, 72, service.renderFunction) ? 1 : 0;
}

}  // namespace Interface
