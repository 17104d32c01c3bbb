/*
 * Answers other modules' questions about cabinets in three services. The tracker wraps the handles
 * it is given, passes them to the data tracker and then hands the custom parts to companion
 * services. The reader must be bound first and answers from the model it loaded then, falling back
 * to neutral values when there is none. The surfaces are built in model coordinates by free
 * functions and moved into the drawing by one shared template.
 */
#include "CabinetServices.h"

#include <algorithm>

#include "CabinetDataTracker.h"
#include "CabinetPluginObject.h"
#include "CompanionServices.h"
#include "BackModel.h"
#include "CorpusModel.h"
#include "CustomPartProcessor.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "ParametricParamProvider.h"
#include "SectionModel.h"
#include "SymbolAccess.h"

namespace Shelving {

using namespace Yardlow::Furniture;

namespace {

CabinetWrappers WrapHandles(const KDObjectHandles& objects) {
  CabinetWrappers wrappers;
  // Null handles are skipped, so the result can be shorter than the input and its positions need
  // not match. The wrappers are made with new, and the caller has to pass the list to
  // DeleteWrappers.
  for (KDObjectHandle h : objects)
    if (h) wrappers.push_back(new ObjectWithID(h));
  return wrappers;
}

KDObjectHandles CustomPartsOf(KDObjectHandle object) {
  KDObjectHandles parts;
  if (object) CollectCustomParts(object, parts);
  return parts;
}

}  // namespace

// ---- data tracker ------------------------------------------------------------------------

int32_t CCabinetDataTracker::GetTrackingText(const KDObjectHandles& objects, TXString& text) {
  // Declared before the other locals so that it is destroyed last: the caller's call-back returns
  // only after they are gone.
  HostCallBackScope scope(fCallBack);
  CabinetWrappers wrappers = WrapHandles(objects);
  TXStringArray keys;
  // CollectIds is the tracker's CollectKeys: the name its interface gives it.
  CabinetDataTracker().CollectIds(wrappers, keys);
  DeleteWrappers(wrappers);
  // Only the first key is used; with no keys the caller's text stays as it was.
  if (keys.GetSize() > 0) text = keys[0];
  return 0;
}

int32_t CCabinetDataTracker::GetTrackingTexts(const KDObjectHandles& objects, TXStringArray& texts) {
  HostCallBackScope scope(fCallBack);
  CabinetWrappers wrappers = WrapHandles(objects);
  CabinetDataTracker().CollectIds(wrappers, texts);
  DeleteWrappers(wrappers);
  KDObjectHandles parts;
  // Parts of all objects are collected first, so the service is obtained once for the whole list.
  // Repeated parts are kept here, unlike in GetCustomPartTexts.
  for (KDObjectHandle h : objects) {
    const KDObjectHandles own = CustomPartsOf(h);
    parts.insert(parts.end(), own.begin(), own.end());
  }
  WithCompanion<ICustomPartDataTexts>(IID_ICustomPartDataTexts, [&](ICustomPartDataTexts& s) {
    for (KDObjectHandle part : parts) s.TrackingTextsOfPart(part, texts);
  });
  return 0;
}

int32_t CCabinetDataTracker::GetCustomPartTexts(KDObjectHandle object, TXStringArray& texts) {
  HostCallBackScope scope(fCallBack);
  KDObjectHandles parts = CustomPartsOf(object);
  KDObjectHandles distinct;
  // Keeps the first occurrence and its place: parts A, B, A become A, B.
  for (KDObjectHandle part : parts)
    if (std::find(distinct.begin(), distinct.end(), part) == distinct.end()) distinct.push_back(part);
  WithCompanion<ICustomPartDataTexts>(IID_ICustomPartDataTexts, [&](ICustomPartDataTexts& s) {
    for (KDObjectHandle part : distinct) {
      // A fresh string for each part, so that one for which the service sets nothing adds an empty
      // entry and not its predecessor's text.
      TXString text;
      s.GetPartText(part, text);
      texts.Append(text);
    }
  });
  return 0;
}

int32_t CCabinetDataTracker::Track(const KDObjectHandles& objects) {
  HostCallBackScope scope(fCallBack);
  // The batch is announced before an object is tracked, and only if the service reports tracking
  // as active.
  WithCompanion<ICabinetNotification>(IID_ICabinetNotification, [](ICabinetNotification& s) {
    if (s.TrackingActive()) s.BatchStarts();
  });
  CabinetWrappers wrappers = WrapHandles(objects);
  CabinetDataTracker().TrackObjects(wrappers);
  DeleteWrappers(wrappers);
  KDObjectHandles parts;
  {
    // The processor lists the parts and lets go of its services once the
    // part service has been told of them.
    YDCustomPartProcessor lister;
    for (KDObjectHandle h : objects)
      if (h) lister.ListCustomParts(h, parts);
    // The service gets a pointer to a local list, which is valid only until this method returns.
    // The call is made even when the list is empty.
    WithCompanion<ICustomPartData>(IID_ICustomPartData, [&](ICustomPartData& s) { s.TrackAgain(&parts); });
  }
  return 0;
}

// A null handle travels as a list of one null, which Track skips both when wrapping and when
// listing parts.
int32_t CCabinetDataTracker::TrackOne(KDObjectHandle object) { return Track(KDObjectHandles(std::vector<KDObjectHandle>{object})); }

int32_t CCabinetDataTracker::MarkForTracking(KDObjectHandle object) {
  HostCallBackScope scope(fCallBack);
  ScheduleForTracking(object);
  return 0;
}

// ---- reader ------------------------------------------------------------------------------

CCabinetReader::~CCabinetReader() {
  HostCallBackScope scope(fCallBack);
  // Released by hand because members are destroyed after the destructor's body, when the scope has
  // already put the caller's call-back back.
  fShared.reset();
}

void CCabinetReader::Bind(KDObjectHandle object) {
  HostCallBackScope scope(fCallBack);
  // The old model goes before the new object is looked at, so binding to null leaves the reader
  // empty. fModel is a plain alias of fShared, and the two must change together.
  fShared.reset();
  fModel = nullptr;
  fObject = object;
  if (!object) return;
  // Read without a part-ID registry and class model: the reader only
  // answers from the stored data.
  CabinetPluginObject plugin(object);
  fShared = std::make_shared<FurnitureModel>(plugin, nullptr, nullptr);
  fModel = fShared.get();
}

void CCabinetReader::GetOutline(YDPolygon2D& outline) {
  HostCallBackScope scope(fCallBack);
  // Without a model the caller's outline is left untouched.
  if (fModel) outline = fModel->GetPlanOutline();
}

YDPoint2D CCabinetReader::GetLeftCut() {
  HostCallBackScope scope(fCallBack);
  const ViewDependentDimensionsModel* v = fModel ? fModel->GetViewDependentDimensionsModel() : nullptr;
  return v ? YDPoint2D(v->GetLX(), v->GetLY()) : YDPoint2D(0, 0);
}

YDPoint2D CCabinetReader::GetRightCut() {
  HostCallBackScope scope(fCallBack);
  const ViewDependentDimensionsModel* v = fModel ? fModel->GetViewDependentDimensionsModel() : nullptr;
  return v ? YDPoint2D(v->GetRX(), v->GetRY()) : YDPoint2D(0, 0);
}

Path2DGeometry CCabinetReader::GetSideOutlineGeometry() {
  HostCallBackScope scope(fCallBack);
  const ViewDependentDimensionsModel* v = fModel ? fModel->GetViewDependentDimensionsModel() : nullptr;
  RJTransformMatrix m;
  // Front mode stands the plan outline up with one turn about x; side mode uses the second outline
  // and adds a turn about z. The two turns do not commute, so their order counts. In other modes,
  // or without a model, the result is an empty polygon with an unturned matrix.
  if (v && v->IsFrontMode()) {
    m.RotateWorldX(90);
    return Path2DGeometry(fModel->GetPlanOutline(), m);
  }
  if (v && v->IsSideMode()) {
    m.RotateWorldX(90);
    m.RotateWorldZ(90);
    return Path2DGeometry(fModel->GetSecondOutline(), m);
  }
  return Path2DGeometry(YDPolygon2D(), m);
}

void CCabinetReader::GetMatrix(YDTransformMatrix& matrix) {
  HostCallBackScope scope(fCallBack);
  // Asked of the object on each call, while the model's values date from the last Bind.
  matrix = RJObjectWithMatrix(fObject).GetMatrix();
}

YDPoint3D CCabinetReader::GetDimensions() {
  HostCallBackScope scope(fCallBack);
  // Comes from the object's parameters and not from the model, and is ordered as x, y, z: width,
  // depth, height.
  RJParametricParamProvider p(fObject);
  return {p.GetReal(TXString("Width")), p.GetReal(TXString("Depth")), p.GetReal(TXString("Height"))};
}

void CCabinetReader::GetCustomParts(KDObjectHandles& parts) {
  HostCallBackScope scope(fCallBack);
  parts = CustomPartsOf(fObject);
}

double CCabinetReader::GetUsableHeight() {
  HostCallBackScope scope(fCallBack);
  // A height of 2000 with a scribe of 20 and a plinth of 100 leaves 1880.
  return fModel ? fModel->GetHeight() - fModel->GetScribeHeight() - fModel->GetPlinthHeight() : 0;
}

double CCabinetReader::GetModelDepth() {
  HostCallBackScope scope(fCallBack);
  return fModel ? fModel->GetDepth() : 0;
}

double CCabinetReader::GetModelWidth() {
  HostCallBackScope scope(fCallBack);
  return fModel ? fModel->GetWidth() : 0;
}

double CCabinetReader::GetPlinthHeight() {
  HostCallBackScope scope(fCallBack);
  return fModel ? fModel->GetPlinthHeight() : 0;
}

double CCabinetReader::GetScribeHeight() {
  HostCallBackScope scope(fCallBack);
  return fModel ? fModel->GetScribeHeight() : 0;
}

MaterialDetails CCabinetReader::GetCorpusMaterial(int32_t index) {
  HostCallBackScope scope(fCallBack);
  const CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr;
  // A missing corpus or an index other than 0 and 1 gets the details of a default material made
  // with 20.0, so the caller still receives a usable answer.
  if (!corpus || index < 0 || index > 1) return Material(20.0).Details();
  return corpus->GetBoardMaterial(index).Details();
}

int32_t CCabinetReader::GetModelKind() {
  HostCallBackScope scope(fCallBack);
  return fModel ? fModel->GetKindValue() : 0;
}

const BackModel* CCabinetReader::Back() const { return fModel ? fModel->GetBackModel() : nullptr; }

double CCabinetReader::GetSectionValue() {
  HostCallBackScope scope(fCallBack);
  const SectionModel* section = fModel ? fModel->GetSectionModel() : nullptr;
  // Columns of 400 and 600 give 1000; nothing is added for what stands between them. Without a
  // section the sum stays 0.
  double sum = 0;
  if (section)
    for (int32_t i = 0; i < section->GetColumnCount(); ++i) sum += section->GetColumnWidth(i);
  return sum;
}

bool CCabinetReader::GetBackKindFlag() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back && back->HasBack();
}

int32_t CCabinetReader::GetBackKind() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back ? back->GetKind() : 0;
}

double CCabinetReader::GetBackGap(int32_t side) {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  // The range check keeps a side outside 0 to 3 from reaching the back model; such a side reads as
  // 0.
  return back && side >= 0 && side < 4 ? back->GetGap(side) : 0;
}

double CCabinetReader::GetBackDepth(int32_t side) {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back && side >= 0 && side < 4 ? back->GetDepth(side) : 0;
}

double CCabinetReader::GetBackDetailDepth() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back ? back->GetGrooveWidth() : 0;
}

double CCabinetReader::GetBackRearClearance() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  // An allowance of 18 with a back 8 thick leaves 10. The result is negative when the back is
  // thicker than its allowance.
  return back ? back->GetBackAllowance() - back->GetThickness() : 0;
}

double CCabinetReader::GetBackDetailDepthLeft() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back ? back->Active().GetDepth(0) : 0;
}

double CCabinetReader::GetBackDetailDepthRight() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  return back ? back->Active().GetDepth(1) : 0;
}

FrontGap CCabinetReader::ColumnFrontGap(int32_t column) const {
  const SectionModel* section = fModel ? fModel->GetSectionModel() : nullptr;
  // Also catches the -1 that GetLastColumnFrontGap passes when there is no section or no column;
  // the answer is then a default gap.
  if (!section || column < 0 || column >= section->GetColumnCount()) return FrontGap();
  // Rows are tried from 0 upwards and the first non-zero front kind decides: with kinds 0, 2, 1
  // the gap is that of row 1.
  for (int32_t row = 0; row < section->GetBoxCount(column); ++row)
    if (section->GetFrontKind(BoxAddress(column, row)) != 0) return fModel->GetBoxGap(BoxAddress(column, row));
  return fModel->GetColumnGap(column);
}

FrontGap CCabinetReader::GetFirstColumnFrontGap() {
  HostCallBackScope scope(fCallBack);
  return ColumnFrontGap(0);
}

FrontGap CCabinetReader::GetLastColumnFrontGap() {
  HostCallBackScope scope(fCallBack);
  const SectionModel* section = fModel ? fModel->GetSectionModel() : nullptr;
  // Three columns give index 2.
  return ColumnFrontGap(section ? section->GetColumnCount() - 1 : -1);
}

double CCabinetReader::GetCorpusSideValue(int32_t side) {
  HostCallBackScope scope(fCallBack);
  const CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr;
  return corpus && side >= 0 && side < 4 ? corpus->GetSideThickness(side) : 0;
}

double CCabinetReader::GetBackOffset() {
  HostCallBackScope scope(fCallBack);
  const BackModel* back = Back();
  // Depends on HasDetail, whereas GetBackKindFlag asks HasBack, so the two answers need not go
  // together.
  return back && back->HasDetail() ? back->GetSetback() : 0;
}

// ---- surfaces ----------------------------------------------------------------------------

namespace {

// Takes two opposite corners. With u0 < u1 and v0 < v1 the vertices run counterclockwise in the
// (u, v) plane.
YDPolygon2D Rectangle(double u0, double v0, double u1, double v1) {
  YDPolygon2D p;
  p.AddVertex(u0, v0);
  p.AddVertex(u1, v0);
  p.AddVertex(u1, v1);
  p.AddVertex(u0, v1);
  p.SetClosed(true);
  return p;
}

// A face in the plane through origin spanned by u and v (its normal u x v),
// covering [u0, u1] x [v0, v1] of that plane.
Surface Face(const YDPoint3D& origin, const YDPoint3D& u, const YDPoint3D& v, double u0, double v0, double u1,
             double v1) {
  // For u = y and v = z this gives (1, 0, 0), facing +x. Swapping u and v reverses the normal,
  // which is how opposite faces are made to look at each other.
  const YDPoint3D w(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  // u, v and w are the face's own axes (not the matrix columns).
  YDTransformMatrix m(u, v, w, origin, false);
  return Surface(Rectangle(u0, v0, u1, v1), m, 0.0, 1);
}

// The first five values bound the inner opening; width and height are outer measures, used for the
// outer side faces.
struct Opening {
  double left, right, bottom, top, depth, width, height;
};

Opening OpeningOf(const FurnitureModel& model) {
  // The space starts above the plinth. The height is the top edge of its outer bounds and is not
  // taken from GetHeight.
  const CorpusSpace space = model.GetCorpusSpaceAbovePlinth();
  return {space.InnerLeft(), space.InnerRight(), space.InnerBottom(), space.InnerTop(), space.UsableDepth(),
          model.GetWidth(),  CorpusSpace::Bounds(space.outer).GetTop()};
}

const YDPoint3D kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1), kNX(-1, 0, 0), kNY(0, -1, 0);

}  // namespace

// The order of the list is relied on: ModelSurfacePairs picks faces by index, so a new face
// belongs at the end. Each call passes corners (u0, v0, u1, v1), so the limits swap places along
// with the axes. With depth 500, bottom 100 and top 1900, the left face gets (0, 100, 500, 1900)
// and the right one (100, 0, 1900, 500).
SurfaceList ModelSurfaces(const FurnitureModel& model) {
  const Opening o = OpeningOf(model);
  SurfaceList list;
  // Left side's inner face, facing +x: (y, z) over depth and height.
  list.push_back(Face({o.left, 0, 0}, kY, kZ, 0, o.bottom, o.depth, o.top));
  // Right side's inner face, facing -x: (z, y).
  list.push_back(Face({o.right, 0, 0}, kZ, kY, o.bottom, 0, o.top, o.depth));
  // Bottom's upper face, facing +z: (x, y).
  list.push_back(Face({0, 0, o.bottom}, kX, kY, o.left, 0, o.right, o.depth));
  // Top's lower face, facing -z: (y, x).
  list.push_back(Face({0, 0, o.top}, kY, kX, 0, o.left, o.depth, o.right));
  // The back's front face, facing -y: (z, x) at the usable depth.
  list.push_back(Face({0, o.depth, 0}, kZ, kX, o.bottom, o.left, o.top, o.right));
  return list;
}

SurfacePairList ModelSurfacePairs(const FurnitureModel& model) {
  const SurfaceList s = ModelSurfaces(model);
  // Indices 0 and 1 are left and right, 2 and 3 bottom and top. The back, at index 4, has no
  // partner.
  return {SurfacePair(s[0], s[1]), SurfacePair(s[2], s[3])};
}

SurfaceList ModelSideSurfaces(const FurnitureModel& model) {
  const Opening o = OpeningOf(model);
  // The side faces start at the plinth height, so a plinth of 100 leaves the lowest 100 out. They
  // span the model's full depth and not the usable depth of the opening.
  const double bottom = model.GetPlinthHeight();
  // The left side's outer face at x = 0 facing -x, the right's at the width
  // facing +x.
  return {Face({0, 0, 0}, kZ, kY, bottom, 0, o.height, model.GetDepth()),
          Face({o.width, 0, 0}, kY, kZ, 0, bottom, model.GetDepth(), o.height)};
}

namespace {
// Shared path of the three surface queries; make is the function that builds the list in model
// coordinates. The return value is 0 in every case, so a caller learns of a foreign object or an
// unloaded model only from out, which is then left as it was passed in.
template <class List, class Make>
int32_t SurfacesOfCabinet(CallBackBlock* callBack, KDObjectHandle object, List& out, Make make) {
  HostCallBackScope scope(callBack);
  if (!IsCabinet(object)) return 0;
  // The holder has to stay in scope for as long as the model is used.
  FurnitureModelHolder holder;
  const FurnitureModel* model = holder.Load(object);
  if (!model) return 0;
  out = make(*model);
  // Applied once, after the list is complete, because make knows nothing of the object's
  // placement.
  TransformAll(out, RJObjectWithMatrix(object).GetMatrix());
  return 0;
}
}  // namespace

int32_t CCabinetSurfaces::GetSurfacePairs(KDObjectHandle object, SurfacePairList& pairs) {
  return SurfacesOfCabinet(fCallBack, object, pairs, &ModelSurfacePairs);
}

int32_t CCabinetSurfaces::GetSurfaces(KDObjectHandle object, SurfaceList& surfaces) {
  return SurfacesOfCabinet(fCallBack, object, surfaces, &ModelSurfaces);
}

int32_t CCabinetSurfaces::GetSideSurfaces(KDObjectHandle object, SurfaceList& surfaces) {
  return SurfacesOfCabinet(fCallBack, object, surfaces, &ModelSideSurfaces);
}

}  // namespace Shelving
