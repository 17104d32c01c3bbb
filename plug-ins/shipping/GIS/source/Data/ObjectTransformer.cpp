// The object transformer.
#include "Data/ObjectTransformer.h"

#include <cpl_conv.h>
#include <cpl_string.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/CInfoBar.h"

namespace Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

KDObjectHandle gBaseMapImageObject = nullptr;

namespace {

// A transformation GDAL made goes back to GDAL to be freed.
std::shared_ptr<OGRCoordinateTransformation> OwnedTransformation(OGRCoordinateTransformation* transformation) {
  return std::shared_ptr<OGRCoordinateTransformation>(transformation, &OGRCoordinateTransformation::DestroyCT);
}

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

bool IsMatrixPlaced(int16_t type) {
  switch (type) {
    case 14: case 18: case 22: case 24: case 34: case 38: case 40: case 63: case 71:
    case 84: case 87: case 95: case 111: case 113: case 114: case 122:
      return true;
    default:
      return false;
  }
}

// A basis of unit rows with determinant 1 (within 1e-6 relative); else the
// identity basis, offset so that the pivot still lands where the matrix took
// it (keeping the offset of a scale about the pivot would shift an object by
// the pivot's distance from the origin times 1 - scale: a plug-in object at
// -20 m went to -20 km in a millimetre-to-metre transformation).
void KeepOrthonormal(YDTransformMatrix& m, const YDPoint3D& pivot) {
  auto near = [](double value, double wanted) {
    return std::fabs(value - wanted) <= 1e-6 * std::max(std::fabs(value), 1.0);
  };
  YDPoint3D u = m.GetUVector(), v = m.GetVVector(), w = m.GetWVector();
  auto length = [](const YDPoint3D& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); };
  double det = u.x * (v.y * w.z - v.z * w.y) - u.y * (v.x * w.z - v.z * w.x) + u.z * (v.x * w.y - v.y * w.x);
  if (near(length(u), 1) && near(length(v), 1) && near(length(w), 1) && near(std::fabs(det), 1)) return;
  const YDPoint3D landed = m.TransformPoint(pivot);
  m.SetOffset(landed.x - pivot.x, landed.y - pivot.y, landed.z - pivot.z);
  m.SetUVector(1, 0, 0);
  m.SetVVector(0, 1, 0);
  m.SetWVector(0, 0, 1);
}

// The PROJ string of a system without its datum shift: a datum becomes its
// ellipsoid, so that the grid alone shifts the datum.
std::string ShiftFreeProj4(const OGRSpatialReference& reference) {
  char* text = nullptr;
  reference.exportToProj4(&text);
  std::string in = text ? text : "";
  CPLFree(text);
  static const std::pair<const char*, const char*> kDatums[] = {
      {"+datum=WGS84", "+ellps=WGS84"}, {"+datum=NAD83", "+ellps=GRS80"}, {"+datum=NAD27", "+ellps=clrk66"},
      {"+datum=potsdam", "+ellps=bessel"}, {"+datum=OSGB36", "+ellps=airy"}};
  std::string out;
  size_t start = 0;
  while (start < in.size()) {
    size_t end = in.find(' ', start);
    std::string word = in.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? in.size() : end + 1;
    if (word.empty() || word.rfind("+towgs84=", 0) == 0 || word.rfind("+nadgrids=", 0) == 0 || word == "+no_defs" ||
        word == "+type=crs")
      continue;
    for (const auto& [datum, ellipsoid] : kDatums)
      if (word == datum) word = ellipsoid;
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// The source's datum shift through an NTv2 grid, and nothing else: a point
// outside the grid fails (PROJ would otherwise fall back to another shift).
// GDAL hands an operation of its own the coordinates in each system's
// authority order (northing first for some): the pipeline swaps them.
bool SwapsAxes(const OGRSpatialReference& reference) {
  const std::vector<int>& mapping = reference.GetDataAxisToSRSAxisMapping();
  return mapping.size() >= 2 && mapping[0] == 2 && mapping[1] == 1;
}

// The target's own datum shift (its "+towgs84=" values, or those its named
// datum stands for), from WGS84 onto its ellipsoid; empty when it has none.
std::string TargetShiftSteps(const OGRSpatialReference& target) {
  char* text = nullptr;
  target.exportToProj4(&text);
  const std::string proj4 = text ? text : "";
  CPLFree(text);
  static const std::pair<const char*, const char*> kDatumShifts[] = {
      {"+datum=potsdam", "598.1,73.7,418.2,0.202,0.045,-2.455,6.7"},
      {"+datum=OSGB36", "446.448,-125.157,542.06,0.15,0.247,0.842,-20.489"}};
  std::string values;
  size_t start = 0;
  while (start < proj4.size()) {
    size_t end = proj4.find(' ', start);
    const std::string word = proj4.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? proj4.size() : end + 1;
    if (word.rfind("+towgs84=", 0) == 0) values = word.substr(9);
    for (const auto& [datum, shift] : kDatumShifts)
      if (word == datum) values = shift;
  }
  std::vector<double> v;
  for (size_t at = 0; at <= values.size() && !values.empty();) {
    size_t comma = values.find(',', at);
    if (comma == std::string::npos) comma = values.size();
    v.push_back(CPLAtof(values.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  if (v.size() != 3 && v.size() != 7) return std::string();
  if (std::all_of(v.begin(), v.end(), [](double d) { return d == 0; })) return std::string();
  const char* names[] = {"x", "y", "z", "rx", "ry", "rz", "s"};
  std::string helmert = " +step +inv +proj=helmert";
  for (size_t i = 0; i < v.size(); ++i) helmert += std::string(" +") + names[i] + "=" + CPLSPrintf("%.17g", v[i]);
  if (v.size() == 7) helmert += " +convention=position_vector";
  const double a = target.GetSemiMajor(), rf = target.GetInvFlattening();
  const std::string ellipsoid = rf > 0 ? CPLSPrintf("+a=%.17g +rf=%.17g", a, rf) : CPLSPrintf("+a=%.17g +b=%.17g", a, a);
  return " +step +proj=cart +ellps=WGS84" + helmert + " +step +inv +proj=cart " + ellipsoid;
}

// Whether the pipeline can write the target's datum shift itself: none, its
// "+towgs84=" values or a datum of the table above. A target whose datum PROJ
// shifts by its own grids or values ("+datum=NAD27", "+datum=carthage", ...,
// "+nadgrids=") would lose that shift in the pipeline.
bool PipelineWritesTargetShift(const OGRSpatialReference& target) {
  char* text = nullptr;
  target.exportToProj4(&text);
  const std::string proj4 = text ? text : "";
  CPLFree(text);
  static const char* const kWritten[] = {"+datum=WGS84", "+datum=NAD83", "+datum=potsdam", "+datum=OSGB36"};
  size_t start = 0;
  while (start < proj4.size()) {
    size_t end = proj4.find(' ', start);
    const std::string word = proj4.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? proj4.size() : end + 1;
    if (word.rfind("+nadgrids=", 0) == 0) return false;
    if (word.rfind("+datum=", 0) == 0 &&
        std::none_of(std::begin(kWritten), std::end(kWritten), [&](const char* datum) { return word == datum; }))
      return false;
  }
  return true;
}

// Two transformations one after the other: the grid's from the source to
// WGS84, then GDAL's own from WGS84 to the target, which keeps every datum
// shift of the target. A point either stage fails on fails.
class CChainedTransformation : public OGRCoordinateTransformation {
 public:
  CChainedTransformation(OGRCoordinateTransformation* first, OGRCoordinateTransformation* second)
      : fFirst(first), fSecond(second) {}
  ~CChainedTransformation() override {
    OGRCoordinateTransformation::DestroyCT(fFirst);
    OGRCoordinateTransformation::DestroyCT(fSecond);
  }
  CChainedTransformation(const CChainedTransformation&) = delete;
  CChainedTransformation& operator=(const CChainedTransformation&) = delete;

  OGRSpatialReference* GetSourceCS() override { return fFirst->GetSourceCS(); }
  OGRSpatialReference* GetTargetCS() override { return fSecond->GetTargetCS(); }
  int Transform(int count, double* x, double* y, double* z, double* t, int* success) override {
    if (count <= 0) return TRUE;
    std::vector<int> first(size_t(count), FALSE), second(size_t(count), FALSE);
    fFirst->Transform(count, x, y, z, t, first.data());
    fSecond->Transform(count, x, y, z, t, second.data());
    bool any = false;
    for (int i = 0; i < count; ++i) {
      const bool ok = first[size_t(i)] && second[size_t(i)];
      if (success) success[i] = ok ? TRUE : FALSE;
      any = any || ok;
    }
    return any ? TRUE : FALSE;
  }
  OGRCoordinateTransformation* Clone() const override { return Chain(fFirst->Clone(), fSecond->Clone()); }
  OGRCoordinateTransformation* GetInverse() const override {
    return Chain(fSecond->GetInverse(), fFirst->GetInverse());
  }

 private:
  // A chain of the two steps, or nothing (and neither step kept) when one is missing.
  static OGRCoordinateTransformation* Chain(OGRCoordinateTransformation* first, OGRCoordinateTransformation* second) {
    if (first && second) return new CChainedTransformation(first, second);
    OGRCoordinateTransformation::DestroyCT(first);
    OGRCoordinateTransformation::DestroyCT(second);
    return nullptr;
  }
  OGRCoordinateTransformation* fFirst;
  OGRCoordinateTransformation* fSecond;
};

std::string GridPipeline(const OGRSpatialReference& source, const OGRSpatialReference& target,
                         const std::string& grid) {
  std::string pipeline = "+proj=pipeline";
  if (SwapsAxes(source)) pipeline += " +step +proj=axisswap +order=2,1";
  if (source.IsGeographic())
    pipeline += " +step +proj=unitconvert +xy_in=deg +xy_out=rad";
  else
    pipeline += " +step +inv " + ShiftFreeProj4(source);
  // The grid shifts the source's datum onto WGS84; the target keeps its own
  // shift from there.
  pipeline += " +step +proj=hgridshift +grids=" + grid;
  pipeline += TargetShiftSteps(target);
  if (target.IsGeographic())
    pipeline += " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
  else
    pipeline += " +step " + ShiftFreeProj4(target);
  if (SwapsAxes(target)) pipeline += " +step +proj=axisswap +order=2,1";
  return pipeline;
}

void Reset(KDObjectHandle h) {
  if (gSDK) gSDK->ResetObject(h);
}

// The grid's transformation from the source to the target; with a target
// whose datum shift the pipeline cannot write, through WGS84 (longitude,
// latitude) and GDAL's own operation from there.
OGRCoordinateTransformation* GridTransformation(OGRSpatialReference& source, OGRSpatialReference& target,
                                                const std::string& grid) {
  if (PipelineWritesTargetShift(target)) {
    OGRCoordinateTransformationOptions options;
    options.SetCoordinateOperation(GridPipeline(source, target, grid).c_str(), false);
    return OGRCreateCoordinateTransformation(&source, &target, options);
  }
  OGRSpatialReference wgs84;
  if (wgs84.SetWellKnownGeogCS("WGS84") != OGRERR_NONE) return nullptr;
  UseGISAxisOrder(wgs84);
  OGRCoordinateTransformationOptions options;
  options.SetCoordinateOperation(GridPipeline(source, wgs84, grid).c_str(), false);
  OGRCoordinateTransformation* first = OGRCreateCoordinateTransformation(&source, &wgs84, options);
  OGRCoordinateTransformation* second = first ? OGRCreateCoordinateTransformation(&wgs84, &target) : nullptr;
  if (!second) {
    OGRCoordinateTransformation::DestroyCT(first);
    return nullptr;
  }
  return new CChainedTransformation(first, second);
}

// Where an object placed by its entity matrix stands.
YDPoint2D PlacementOf(YDObject& object) {
  YDTransformMatrix m;
  object.GetEntityMatrix(m);
  YDPoint3D offset = m.GetOffset();
  return YDPoint2D(offset.x, offset.y);
}

}  // namespace

CYDObjectTransformer::CYDObjectTransformer(CYDSpatialReference* source, CYDSpatialReference* target)
    : fSource(source), fTarget(target) {
  CreateTransformation();
}

CYDObjectTransformer::CYDObjectTransformer(CYDSpatialReference* source, CYDSpatialReference* target,
                                           const TXString& gridFile)
    : fSource(source), fTarget(target) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = FileOnPath(gridFile);
  bool exists = false;
  if (!(file && file->ExistsOnDisk(exists) == 0 && exists && fSource && fSource->GetCRS() && fTarget &&
        fTarget->GetCRS())) {
    CreateTransformation();
    return;
  }
  std::string grid = gridFile.GetStdString(kTXEncodingUTF8);
  fSource->GetCRS()->SetExtension("PROJCS|GEOGCS|DATUM", "PROJ4_GRIDS", grid.c_str());
  // GDAL 3 takes the grid extension as a hint only; the shift is given to it
  // as the operation itself.
  UseGISAxisOrder(*fSource->GetCRS());
  UseGISAxisOrder(*fTarget->GetCRS());
  fTransformation = OwnedTransformation(GridTransformation(*fSource->GetCRS(), *fTarget->GetCRS(), grid));
}

namespace {

// The reference derived from another by kind (owned by the caller), or null.
CYDSpatialReference* Derive(CYDSpatialReference* reference, int32_t kind, double lat, double lon) {
  if (!reference || !reference->GetCRS()) return nullptr;
  switch (kind) {
    case CYDObjectTransformer::kSameCRS: {
      auto* derived = new CYDSpatialReference(static_cast<const CGeoRefData&>(*reference));
      derived->SetDrawingCoordinates(false);
      return derived;
    }
    case CYDObjectTransformer::kGeographic:
    case CYDObjectTransformer::kAzimuthal: {
      std::unique_ptr<OGRSpatialReference> geographic(reference->GetCRS()->CloneGeogCS());
      if (!geographic) return nullptr;
      UseGISAxisOrder(*geographic);
      if (kind == CYDObjectTransformer::kAzimuthal) geographic->SetAE(lat, lon, 0, 0);
      return new CYDSpatialReference(geographic.get());
    }
    case CYDObjectTransformer::kWGS84: {
      OGRSpatialReference wgs84;
      wgs84.SetWellKnownGeogCS("WGS84");
      UseGISAxisOrder(wgs84);
      auto* derived = new CYDSpatialReference(&wgs84);
      derived->SetDrawingCoordinates(false);
      return derived;
    }
    default:
      return nullptr;
  }
}

std::shared_ptr<OGRCoordinateTransformation> Prepare(CYDSpatialReference* source, CYDSpatialReference* target) {
  if (!source || !target || !source->GetCRS() || !target->GetCRS()) return nullptr;
  UseGISAxisOrder(*source->GetCRS());
  UseGISAxisOrder(*target->GetCRS());
  return OwnedTransformation(OGRCreateCoordinateTransformation(source->GetCRS(), target->GetCRS()));
}

}  // namespace

CYDObjectTransformer::CYDObjectTransformer(CYDSpatialReference* reference, int32_t kind, bool replaceSource,
                                           double lat, double lon)
    : fSource(reference), fTarget(reference) {
  if (CYDSpatialReference* derived = Derive(reference, kind, lat, lon)) {
    if (replaceSource) {
      fSource = derived;
      fOwnsSource = true;
    } else {
      fTarget = derived;
      fOwnsTarget = true;
    }
  }
  CreateTransformation();
}

CYDObjectTransformer::~CYDObjectTransformer() {
  fTransformation.reset();
  if (fOwnsTarget) delete fTarget;
  if (fOwnsSource) delete fSource;
}

void CYDObjectTransformer::CreateTransformation() { fTransformation = Prepare(fSource, fTarget); }

YDPoint2D CYDObjectTransformer::OffsetInCRS() const {
  YDPoint2D offset(fOffset.x, fOffset.y);
  fSource->DrawingToCRS(offset, true);
  return offset;
}

bool CYDObjectTransformer::TransformPoint(YDPoint2D& point) {
  if (!fTransformation || !fSource->IsValid()) return false;
  YDPoint2D p = point;
  if (!fSource->DrawingToCRS(p, false)) return false;
  double x = p.x, y = p.y;
  if (!fTransformation->Transform(1, &x, &y)) return false;
  if (!fTarget->IsValid()) return false;
  p = YDPoint2D(x, y);
  if (fTarget->CRSToDrawing(p, false)) point = p;
  YDPoint2D offset = OffsetInCRS();
  point = YDPoint2D(point.x + offset.x, point.y + offset.y);
  return true;
}

bool CYDObjectTransformer::TransformPoint3D(YDPoint3D& point) {
  if (!fTransformation || !fSource->IsValid()) return false;
  YDPoint3D p = point;
  if (!fSource->DrawingToCRS3D(p, false)) return false;
  double x = p.x, y = p.y, z = p.z;
  if (!fTransformation->Transform(1, &x, &y, &z)) return false;
  if (!fTarget->IsValid()) return false;
  p = YDPoint3D(x, y, z);
  if (fTarget->CRSToDrawing3D(p, false)) point = p;
  YDPoint2D offset = OffsetInCRS();
  point.x += offset.x;
  point.y += offset.y;
  return true;
}

bool CYDObjectTransformer::TransformPolygon(YDPolygon2D& polygon) {
  size_t n = polygon.GetVertexCount();
  if (n == 0 || !fTransformation || !fSource->IsValid() || !fTarget->IsValid()) return false;
  YDPoint2D offset = OffsetInCRS();
  std::vector<double> xs(n + 1), ys(n + 1);
  for (size_t i = 0; i < n; ++i) {
    YDPoint2D p = polygon.GetVertexAt(i);
    fSource->DrawingToCRS(p, false);
    xs[i] = p.x, ys[i] = p.y;
  }
  std::vector<int> ok(n, 1);
  // A failed call leaves the polygon as it was; otherwise the walk stops at
  // the first vertex that failed, the vertices before it written back.
  if (fTransformation->Transform(int(n), xs.data(), ys.data(), nullptr, ok.data()) == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    YDPoint2D p(xs[i], ys[i]);
    if (!ok[i] || !fTarget->CRSToDrawing(p, false)) return false;
    polygon.GetVertexAt(i) = YDPoint2D(p.x + offset.x, p.y + offset.y);
  }
  polygon.RecalcBounds();
  return true;
}

bool CYDObjectTransformer::TransformPolygon3D(YDPolygon3D& polygon) {
  size_t n = polygon.GetVertexCount();
  if (n == 0 || !fTransformation || !fSource->IsValid() || !fTarget->IsValid()) return false;
  YDPoint2D offset = OffsetInCRS();
  std::vector<double> xs(n + 1), ys(n + 1), zs(n + 1);
  for (size_t i = 0; i < n; ++i) {
    YDPoint3D p = polygon.GetVertexAt(i);
    fSource->DrawingToCRS3D(p, false);
    xs[i] = p.x, ys[i] = p.y, zs[i] = p.z;
  }
  std::vector<int> ok(n, 1);
  if (fTransformation->Transform(int(n), xs.data(), ys.data(), zs.data(), ok.data()) == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    YDPoint3D p(xs[i], ys[i], zs[i]);
    if (!ok[i] || !fTarget->CRSToDrawing3D(p, false)) return false;
    p.x += offset.x;
    p.y += offset.y;
    polygon.SetVertexAt(i, p);
  }
  return true;
}

bool CYDObjectTransformer::TransformCoordinates(size_t count, double* xs, double* ys) {
  if (count == 0 || !fTransformation || !fSource->IsValid() || !fTarget->IsValid()) return false;
  YDPoint2D offset = OffsetInCRS();
  fSource->DrawingToCRSArrays(count, xs, ys, false);
  bool transformed = fTransformation->Transform(int(count), xs, ys) != 0;
  bool result = fTarget->CRSToDrawingArrays(count, xs, ys, false);
  for (size_t i = 0; i < count; ++i) xs[i] += offset.x, ys[i] += offset.y;
  return transformed && result;
}

void CYDObjectTransformer::GetLocalMotion(const YDPoint2D& point, double& angle, YDPoint2D& translation,
                                          double& scale) {
  YDPoint2D q = point, r(point.x + 1, point.y);
  TransformPoint(q);
  TransformPoint(r);
  YDPoint2D d(r.x - q.x, r.y - q.y);
  angle = d.GetAngleDeg();
  translation = YDPoint2D(q.x - point.x, q.y - point.y);
  scale = std::sqrt(d.x * d.x + d.y * d.y);
}

YDTransformMatrix CYDObjectTransformer::GetLocalMatrix(const YDPoint2D& point) {
  double angle = 0, scale = 1;
  YDPoint2D translation;
  GetLocalMotion(point, angle, translation, scale);
  YDPoint3D pivot(point.x, point.y, 0);
  YDTransformMatrix rotation;
  rotation.RotateAroundPoint(pivot, 0, 0, angle);
  KeepOrthonormal(rotation, pivot);
  YDTransformMatrix m;
  m.ScaleAboutPoint(pivot, scale, scale, scale);
  KeepOrthonormal(m, pivot);
  m *= rotation;
  m.Translate(translation.x, translation.y, 0);
  return m;
}

void CYDObjectTransformer::AddContainerObjects(KDObjectHandle container) {
  if (!container || !YDFC::YDObjects::YDGroupObj::IsContainerObject(container)) return;
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, container); h; h = JD_NextObject(gHostCallBack, h)) {
    if (TypeOf(h) == 0) break;
    KDObjectHandle parent = JD_GetParentObject(gHostCallBack, h);
    if (TypeOf(parent) != 11 && h != gBaseMapImageObject) fObjects.push_back(h);
  }
}

bool CYDObjectTransformer::TransformObjects(int32_t mode) {
  if (mode == 1) return ReprojectObjects();
  if (mode == 2) return MoveRotateObjects();
  return false;
}

bool CYDObjectTransformer::ReprojectObjects() {
  YDFC::Tools::CInfoBar bar;
  bar.Start(ResourceText(kListProgress, 1), uint16_t(fObjects.size() + 1));
  bool result = true;
  for (size_t i = 0; i < fObjects.size(); ++i) {
    if (gSDK) gSDK->PrepareGeometryChange(fObjects[i]);
    if (!TransformObjectInPlace(fObjects[i], false)) result = false;
    if ((i + 1) % 5 == 0) bar.Advance(5);
  }
  bar.Finish();
  return result;
}

bool CYDObjectTransformer::MoveRotateObjects() {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (KDObjectHandle h : fObjects) {
    YDObject object(h);
    YDFC::Math::YDRectangle2D box = object.GetObjectBounds();
    if (!any) {
      minX = box.GetLeft(), maxX = box.GetRight(), minY = box.GetBottom(), maxY = box.GetTop();
      any = true;
    } else {
      minX = std::min(minX, box.GetLeft()), maxX = std::max(maxX, box.GetRight());
      minY = std::min(minY, box.GetBottom()), maxY = std::max(maxY, box.GetTop());
    }
  }
  YDPoint2D centre((minX + maxX) / 2, (minY + maxY) / 2);
  double angle = 0, scale = 1;
  YDPoint2D translation;
  GetLocalMotion(centre, angle, translation, scale);
  YDFC::Tools::CInfoBar bar;
  bar.Start(ResourceText(kListProgress, 1), uint16_t(fObjects.size() / 10 + 1));
  for (size_t i = 0; i < fObjects.size(); ++i) {
    KDObjectHandle h = fObjects[i];
    if (!gSDK || !gSDK->TestObject1612(h)) {
      if (gSDK) gSDK->RecordObjectBeforeChange(h);
      YDObject object(h);
      // The block keeps its size: only the rotation and the move apply.
      object.RotateObject(centre, angle);
      object.MoveObject(translation);
      if (TypeOf(h) == 11) YDObject::ResetObject(h);
    }
    if ((i + 1) % 10 == 0) bar.Advance(1);
  }
  bar.Finish();
  return true;
}

bool CYDObjectTransformer::TransformObject(KDObjectHandle h, bool inside) { return TransformObjectInPlace(h, inside); }

bool CYDObjectTransformer::TransformObjectInPlace(KDObjectHandle& h, bool inside) {
  int16_t type = TypeOf(h);
  auto record = [&] {
    if (!inside && gSDK) gSDK->RecordObjectBeforeChange(h);
  };
  switch (type) {
    case 2: {
      record();
      WorldPt a, b;
      JD_GetEndPoints(gHostCallBack, h, &a, &b);
      YDPoint2D p(a.x, a.y), q(b.x, b.y);
      if (!TransformPoint(p) || !TransformPoint(q)) return false;
      JD_SetEndPoints(gHostCallBack, h, WorldPt{p.y, p.x}, WorldPt{q.y, q.x});
      Reset(h);
      return true;
    }
    case 3: case 4: case 6: case 8: case 12: case 13: case 56: {
      record();
      KDObjectHandle polygon = gSDK ? gSDK->ConvertToPolygon(h, false) : nullptr;
      if (!polygon) return false;
      // The summary of the host's services has its conversion hand back the
      // polygon that replaces the object; the wide interface's own
      // description of the operation, which defines it, has it make a new
      // polygon from the object and leave the object (other callers convert
      // a path or a scratch object and delete it themselves). That holds, so
      // the replacement is made here: the polygon stays in the object's
      // place, and the object goes, both within the open undo event.
      if (polygon != h && gSDK) {
        gSDK->RecordNewObjectForUndo(polygon);
        gSDK->RecordObjectBeforeDelete(h);
        gSDK->DeleteObject(h, true);
      }
      h = polygon;
      return TransformObjectInPlace(h, false);
    }
    case 5: case 21: {
      record();
      YDFC::YDObjects::YDPolygon2DObj object(h);
      YDPolygon2D polygon;
      object.GetPolygon(polygon);
      if (!TransformPolygon(polygon)) return false;
      object.SetPolygon(polygon);
      for (size_t i = 0; i < object.GetHoleCount(); ++i) TransformObject(object.GetHole(i), true);
      Reset(h);
      return true;
    }
    case 9: {
      record();
      YDFC::YDObjects::YDLocus3DObj locus(h);
      YDPoint3D p = locus.GetPosition();
      if (!TransformPoint3D(p)) return false;
      locus.SetPosition(p);
      Reset(h);
      return true;
    }
    case 10: {
      record();
      WorldPt at;
      if (gSDK) gSDK->GetObjectLocation(h, at);
      YDPoint2D p(at.x, at.y);
      if (TransformPoint(p) && gSDK) gSDK->SetObjectLocation(h, WorldPt{p.y, p.x});
      return true;
    }
    case 11: {
      record();
      bool all = true;
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h); m; m = JD_NextObject(gHostCallBack, m))
        if (!TransformObject(m, true)) all = false;
      Reset(h);
      return all;
    }
    case 15: {
      record();
      YDObject object(h);
      YDPoint2D p = PlacementOf(object), translation;
      double angle = 0, scale = 1;
      GetLocalMotion(p, angle, translation, scale);
      object.RotateObject(p, angle);
      object.MoveObject(translation);
      return true;
    }
    case 17: {
      record();
      YDFC::YDObjects::YDLocus2DObj locus(h);
      YDPoint2D p = locus.GetPosition();
      if (!TransformPoint(p)) return false;
      locus.SetPosition(p);
      Reset(h);
      return true;
    }
    case 25: {
      record();
      YDFC::YDObjects::YDPolygon3DObj object(h);
      YDPolygon3D polygon;
      object.GetPolygon(polygon);
      if (!TransformPolygon3D(polygon)) return false;
      object.SetPolygon(polygon);
      Reset(h);
      return true;
    }
    case 68:
    case 89: {
      // Straight and round walls by their two ends (a round wall's are the
      // ends of its arc); the host refits the wall between them.
      record();
      YDFC::YDObjects::YDWallObj wall(h);
      YDPoint2D start, end;
      wall.GetStartEndPoints(start, end);
      if (!TransformPoint(start) || !TransformPoint(end)) return false;
      wall.SetStartEndPoints(start, end);
      Reset(h);
      return true;
    }
    case 81: {
      // An object placed by one 3D point: the point goes through in 3D.
      record();
      // A location that cannot be read stays unset and fails to transform.
      WorldPt3 at{1e100, 1e100, 1e100};
      if (!gSDK) return false;
      gSDK->GetObjectLocation3D(h, at);
      YDPoint3D p(at.x, at.y, at.z);
      if (!TransformPoint3D(p)) return false;
      gSDK->SetObjectLocation3D(h, WorldPt3{p.x, p.y, p.z});
      Reset(h);
      return true;
    }
    case 86: {
      if (YDFC::YDObjects::YDParametricObj::GetObjectProperty1165(h) == kUntouchedPluginKind) return true;
      record();
      YDObject object(h);
      KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
      const int16_t pathType = TypeOf(path);
      if (pathType == 3 || pathType == 5 || pathType == 21) {
        // The path's vertices go through the projection one by one, in world
        // coordinates, so that the object takes its projected size and shape.
        YDTransformMatrix m;
        object.GetEntityMatrix(m);
        YDObject(path).TransformObject(m);
        KDObjectHandle projected = path;
        const bool ok = TransformObjectInPlace(projected, true);
        if (projected) YDObject(projected).TransformObject(m.GetInverse());
        // A rectangle path came back as the polygon it was converted into
        // (the rectangle itself is gone): without it the object would keep
        // no path.
        if (projected && projected != path && gSDK) gSDK->SetObjectPathPolygon(h, projected);
        if (ok) Reset(h);
        return ok;
      }
      object.ApplyEntityMatrix(GetLocalMatrix(PlacementOf(object)));
      Reset(h);
      return true;
    }
    default:
      if (IsMatrixPlaced(type)) {
        record();
        YDObject object(h);
        object.ApplyEntityMatrix(GetLocalMatrix(PlacementOf(object)));
      }
      return true;
  }
}

}  // namespace Data
