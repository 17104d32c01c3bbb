/*
 * Lets the user resize a piece of furniture by dragging one of six hot spots, one at the centre of
 * each face of its box. The provider turns mouse and data bar events into calls on the presenter,
 * which picks a drag object for the active spot, asks it for sizes and a preview, and writes the
 * result to the object. Activate has to lay out the spots before a mouse press can find one, and
 * the press creates the drag that moves, completion and bar labels rely on. A number typed into
 * the bar takes the place of the pointer in preview, check and result alike.
 */
#include "Reshape3D.h"

#include <cmath>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectTransform.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::ExtensionSupport::CParametricHotSpot;
using Yardlow::Extension::Reshape3DBarEvent;

namespace {
constexpr short kHotSpotTrackingVariable = 403;
// Fills a point before the host is asked for its coordinates.
constexpr double kUnset = CParametricHotSpot::kUnset;

WorldPt3 ToWorld(const YDPoint3D& p) { return WorldPt3{p.x, p.y, p.z}; }
YDPoint3D Scaled(const YDPoint3D& v, double f) { return {v.x * f, v.y * f, v.z * f}; }
YDPoint3D Sum(const YDPoint3D& a, const YDPoint3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
YDPoint3D Negated(const YDPoint3D& v) { return {-v.x, -v.y, -v.z}; }
}  // namespace

// ---- host access ----

YDReshape3DAccess::~YDReshape3DAccess() { ClearHotSpots(); }

// Draws the twelve edges as lines in world space. The box runs from the frame's origin along the
// frame's own axes, so with a flipped frame the same positive sizes extend the other way.
bool YDReshape3DAccess::DrawBox(const YDTransformMatrix& frame, double width, double depth, double height) {
  auto at = [&](double x, double y, double z) { return ToWorld(frame.TransformXYZ(x, y, z)); };
  const WorldPt3 bottom[4] = {at(0, 0, 0), at(width, 0, 0), at(width, depth, 0), at(0, depth, 0)};
  const WorldPt3 top[4] = {at(0, 0, height), at(width, 0, height), at(width, depth, height), at(0, depth, height)};
  // The remainder closes the ring: edge 3 runs from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i) JD_DrawLine3D(gHostCallBack, bottom[i], bottom[(i + 1) % 4]);
  for (int i = 0; i < 4; ++i) JD_DrawLine3D(gHostCallBack, top[i], top[(i + 1) % 4]);
  for (int i = 0; i < 4; ++i) JD_DrawLine3D(gHostCallBack, bottom[i], top[i]);
  return true;
}

// Each spot is removed from the host before the list forgets it, as its id is needed for that.
// Both lists are emptied together because a spot's user data is an index into them.
void YDReshape3DAccess::ClearHotSpots() {
  for (CParametricHotSpot& spot : fSpots) spot.Remove();
  fSpots.clear();
  fData.clear();
}

int64_t YDReshape3DAccess::AddHotSpot(const YDPoint3D& location, const TXString& cursor) {
  const WorldPt3 at = ToWorld(location);
  // The size before the push is the index the new entry will get, so the first spot carries 0 and
  // the sixth 5.
  CParametricHotSpot spot(1, at, TXString(), TXString(), int32_t(fData.size()));
  spot.Register();
  // Copied after Register, so that the entry in the list holds the id the host gave; that id is
  // returned and later compared in BeginDrag.
  fSpots.push_back(spot);
  fData.push_back(SHotSpotData());
  fSpots.back().Set(1, at, cursor, TXString());
  return fSpots.back().GetID();
}

// Leaves the caller's spot untouched when there is no host, no active spot, or an active spot that
// isn't in the list. The presenter passes an empty spot and reads its id 0 as no hit.
void YDReshape3DAccess::GetActiveHotSpot(CParametricHotSpot& spot) {
  if (!gSDK) return;
  const int64_t active = gSDK->GetActiveHotSpot();
  if (active == 0) return;
  for (const CParametricHotSpot& mine : fSpots) {
    if (mine.GetID() != active) continue;
    // The user data names the spot; one outside the list is no spot of ours.
    if (mine.GetValue() < 0 || size_t(mine.GetValue()) >= GetCount()) return;
    // The copy keeps the host id. Keeping the out spot's own id, as the
    // access's description has it, would leave the id 0 (the presenter
    // hands in an empty spot) and the presenter, which stops at a null id,
    // would never start a drag: the copy keeps the id so that the drags
    // work and the presenter can tell the faces apart.
    spot = mine;
    return;
  }
}

void YDReshape3DAccess::EndHotSpotTracking() {
  const uint8_t off = 0;
  if (gSDK) gSDK->SetHostVariable(kHotSpotTrackingVariable, &off);
}

void YDReshape3DAccess::SetHotSpotDragInfo(const double info[6]) {
  if (gSDK) gSDK->SetHotSpotDragInfo(info);
}

void YDReshape3DAccess::BeginObjectChange(KDObjectHandle object) {
  if (gSDK && object) gSDK->RecordObjectBeforeChange(object);
}

void YDReshape3DAccess::EndObjectChange(KDObjectHandle object) {
  if (!object) return;
  YDFC::YDObjects::YDObject o(object);
  o.ResetObject();
  o.SetVisible(true);
}

// ---- data bar ----

YDReshape3DCustomBar::~YDReshape3DCustomBar() { Release(); }

// A bar that exists is left alone, including a value locked in it. The single item added here is
// item 0, which SetLabel and ShowValue address.
void YDReshape3DCustomBar::Create() {
  if (fBar.IsCreated()) return;
  fBar.ClearItems();
  fBar.AddItem(TXString());
  if (fBar.Create()) fBar.Show();
}

// Also drops the lock, so the next drag follows the pointer again. The result says whether there
// was a bar to remove, and Complete and EndDrag pass it on.
bool YDReshape3DCustomBar::Release() {
  if (!fBar.IsCreated()) return false;
  fBar.Suspend(true);
  fBar.Remove();
  fLocked = false;
  fLockedValue = 0;
  return true;
}

void YDReshape3DCustomBar::SetLabel(const TXString& text) {
  if (!fBar.IsCreated()) return;
  SCustomBarItem item;
  item.label = text;
  item.enabled = true;
  fBar.SetItem(0, item);
}

// While a value is locked the pointer's value is ignored. The field shows the locked number
// without its sign.
void YDReshape3DCustomBar::ShowValue(double value) {
  if (fBar.IsCreated()) fBar.SetItemNumber(0, fLocked ? std::fabs(fLockedValue) : value);
}

void YDReshape3DCustomBar::OnFieldEdited(const Reshape3DBarEvent& event) {
  if (!fBar.IsCreated() || !event.field) return;
  SCustomBarItem item;
  fBar.GetItem(uint16_t(event.field->fItemID), item);
  // The text held by the bar item goes first; the field's own text is used only when the item has
  // none.
  const TXString typed = item.value.IsEmpty() ? event.field->fValue : item.value;
  double value = 0;
  // A text that is no dimension leaves the lock as it was.
  if (typed.IsEmpty() || !JD_DimensionTextToNumber(gHostCallBack, typed, &value) || !std::isfinite(value)) return;
  fLocked = true;
  // Kept as typed, sign included; GetDragValue returns this number and not the one shown.
  fLockedValue = value;
  fBar.SetItemNumber(0, std::fabs(value));
}

void YDReshape3DCustomBar::OnFieldCleared(const Reshape3DBarEvent& event) {
  if (!fBar.IsCreated()) return;
  // An event without a field is taken to mean item 0.
  const uint16_t index = event.field ? uint16_t(event.field->fItemID) : 0;
  SCustomBarItem item;
  // Read first so that the write below changes only the two switches and keeps the rest of the
  // item, such as its label.
  fBar.GetItem(index, item);
  fLocked = false;
  fLockedValue = 0;
  // The field is written back switched off and holding no locked value; the
  // next drag's label switches it on again.
  item.enabled = false;
  item.locked = false;
  fBar.SetItem(index, item);
}

// ---- face drags ----

Reshape3DHotSpot::Reshape3DHotSpot(const YDTransformMatrix& objectMatrix, Reshape3DPresenter* presenter,
                                   IReshape3DAccess* access, const TXString& parameterName, const TXString& tip)
    : fFrame(objectMatrix),
      fObjectMatrix(objectMatrix),
      fPresenter(presenter),
      fAccess(access),
      fTip(tip),
      fParameterName(parameterName) {}

// The point is ignored in these three: they return the present size. Each face class overrides
// just the one it drags, so IsValidDrag can ask any drag for all three sizes.
double Reshape3DHotSpot::GetWidth(const YDPoint3D&) { return fPresenter->GetWidth(); }
double Reshape3DHotSpot::GetHeight(const YDPoint3D&) { return fPresenter->GetHeight(); }
double Reshape3DHotSpot::GetDepth(const YDPoint3D&) { return fPresenter->GetDepth(); }

// Puts the frame's origin at the opposite corner of the box and turns all three axes round. For
// the left, front and bottom faces an outward drag then gives a growing positive size, and the
// face opposite stays put in the preview. With a width of 800 the origin lies at x 800, and a
// pointer at x -100 measures 900. Negating three axes also changes the handedness, so this frame
// is no plain rotation of the object.
void Reshape3DHotSpot::FlipFrame() {
  fFrame.SetAxes(Negated(fObjectMatrix.GetUVector()), Negated(fObjectMatrix.GetVVector()),
                 Negated(fObjectMatrix.GetWVector()),
                 fObjectMatrix.TransformXYZ(fPresenter->GetWidth(), fPresenter->GetDepth(), fPresenter->GetHeight()),
                 false);
}

// Distance of the point from the frame's origin along the drag direction, by dot product; movement
// across the direction has no effect. It is a true length only while the axis has unit length.
double Reshape3DHotSpot::Project(const YDPoint3D& point) const {
  const YDPoint3D o = fFrame.GetOffset();
  return (point.x - o.x) * fDirection.x + (point.y - o.y) * fDirection.y + (point.z - o.z) * fDirection.z;
}

// The first three numbers are the centre of the box in world space, the last three the drag
// direction. The flipped frame yields the same centre, since half the sizes are measured back from
// the far corner.
void Reshape3DHotSpot::GetDragInfo(double out[6]) const {
  const YDPoint3D c =
      fFrame.TransformXYZ(fPresenter->GetWidth() / 2, fPresenter->GetDepth() / 2, fPresenter->GetHeight() / 2);
  const double values[6] = {c.x, c.y, c.z, fDirection.x, fDirection.y, fDirection.z};
  for (int i = 0; i < 6; ++i) out[i] = values[i];
}

// The shift is worked out before the presenter changes the object, from the size the presenter
// read at Init, so it compares new with old.
void Reshape3DHotSpot::Apply(double value) { fPresenter->Apply(fParameterName, value, GetOriginShift(value)); }

bool Reshape3DHotSpot::DrawBox(double width, double depth, double height) {
  return fAccess && fAccess->DrawBox(fFrame, width, depth, height);
}

Reshape3DHotSpotRight::Reshape3DHotSpotRight(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                                             const TXString& name, const TXString& tip)
    : Reshape3DHotSpotWithReferenceBottomLeftFront(m, p, a, name, tip) {
  fDirection = fFrame.GetUVector();
}
bool Reshape3DHotSpotRight::DrawPreview(double v) { return DrawBox(v, fPresenter->GetDepth(), fPresenter->GetHeight()); }
double Reshape3DHotSpotRight::GetWidth(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }

Reshape3DHotSpotBack::Reshape3DHotSpotBack(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                                           const TXString& name, const TXString& tip)
    : Reshape3DHotSpotWithReferenceBottomLeftFront(m, p, a, name, tip) {
  fDirection = fFrame.GetVVector();
}
bool Reshape3DHotSpotBack::DrawPreview(double v) { return DrawBox(fPresenter->GetWidth(), v, fPresenter->GetHeight()); }
double Reshape3DHotSpotBack::GetDepth(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }

Reshape3DHotSpotTop::Reshape3DHotSpotTop(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                                         const TXString& name, const TXString& tip)
    : Reshape3DHotSpotWithReferenceBottomLeftFront(m, p, a, name, tip) {
  fDirection = fFrame.GetWVector();
}
bool Reshape3DHotSpotTop::DrawPreview(double v) { return DrawBox(fPresenter->GetWidth(), fPresenter->GetDepth(), v); }
double Reshape3DHotSpotTop::GetHeight(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }

Reshape3DHotSpotLeft::Reshape3DHotSpotLeft(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                                           const TXString& name, const TXString& tip)
    : Reshape3DHotSpot(m, p, a, name, tip) {
  // Has to come before the direction is read, which would otherwise point into the box instead of
  // out of the left face. The front and bottom faces depend on the same order.
  FlipFrame();
  fDirection = fFrame.GetUVector();
}
bool Reshape3DHotSpotLeft::DrawPreview(double v) { return DrawBox(v, fPresenter->GetDepth(), fPresenter->GetHeight()); }
double Reshape3DHotSpotLeft::GetWidth(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }
// In the object's own axes. Growing from 800 to 900 moves the origin by -100, which leaves the
// right face where it was; shrinking to 700 moves it by +100.
YDPoint3D Reshape3DHotSpotLeft::GetOriginShift(double v) { return {-(v - fPresenter->GetWidth()), 0, 0}; }

Reshape3DHotSpotFront::Reshape3DHotSpotFront(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                                             const TXString& name, const TXString& tip)
    : Reshape3DHotSpot(m, p, a, name, tip) {
  FlipFrame();
  fDirection = fFrame.GetVVector();
}
bool Reshape3DHotSpotFront::DrawPreview(double v) { return DrawBox(fPresenter->GetWidth(), v, fPresenter->GetHeight()); }
double Reshape3DHotSpotFront::GetDepth(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }
// The same rule along the depth: the origin moves forward by the growth, so the back face stays.
YDPoint3D Reshape3DHotSpotFront::GetOriginShift(double v) { return {0, -(v - fPresenter->GetDepth()), 0}; }

Reshape3DHotSpotBottom::Reshape3DHotSpotBottom(const YDTransformMatrix& m, Reshape3DPresenter* p,
                                               IReshape3DAccess* a, const TXString& name, const TXString& tip)
    : Reshape3DHotSpot(m, p, a, name, tip) {
  FlipFrame();
  fDirection = fFrame.GetWVector();
}
bool Reshape3DHotSpotBottom::DrawPreview(double v) { return DrawBox(fPresenter->GetWidth(), fPresenter->GetDepth(), v); }
double Reshape3DHotSpotBottom::GetHeight(const YDPoint3D& point) { return fPresenter->GetDragValue(point); }
// Going from a height of 2000 to 2100 lowers the origin by 100, so the top stays at its level.
YDPoint3D Reshape3DHotSpotBottom::GetOriginShift(double v) { return {0, 0, -(v - fPresenter->GetHeight())}; }

// ---- presenter ----

Reshape3DPresenter::~Reshape3DPresenter() = default;

void Reshape3DPresenter::Init(bool namesOnly, KDObjectHandle object, const TXString& widthName,
                              const TXString& widthLabel, const TXString& depthName, const TXString& depthLabel,
                              const TXString& heightName, const TXString& heightLabel) {
  fWidthLabel = widthLabel, fDepthLabel = depthLabel, fHeightLabel = heightLabel;
  fWidthName = widthName, fDepthName = depthName, fHeightName = heightName;
  // With names only, the object, matrix, sizes and hot spots remain as they were. The names are
  // set before this point because the size lookup below uses them.
  if (namesOnly) return;
  fObject = object;
  fMatrix = RJObjectWithMatrix(object).GetMatrix();
  // The order here is width, height, depth, unlike the width, depth, height of this method's own
  // parameters; swapping them would exchange two sizes without a compile error.
  const FurniturePluginObject parametric(object, TXString("NONE1"), fWidthName, fHeightName, fDepthName);
  fWidth = parametric.GetWidth();
  fDepth = parametric.GetDepth();
  fHeight = parametric.GetHeight();
  LayOutHotSpots();
}

void Reshape3DPresenter::LayOutHotSpots() {
  if (!fAccess) return;
  // Old spots go first, so a second Init doesn't leave two sets on the object.
  fAccess->ClearHotSpots();
  // Each spot is reached from the centre of the box by half a size along an axis: with a width of
  // 800, right and left lie 400 to either side. The ids are stored by face, which is how BeginDrag
  // recognizes them.
  const YDPoint3D c = fMatrix.TransformXYZ(fWidth / 2, fDepth / 2, fHeight / 2);
  const YDPoint3D x = fMatrix.GetUVector(), y = fMatrix.GetVVector(), z = fMatrix.GetWVector();
  const TXString cursor(kCursor);
  fHotSpots[kRight] = fAccess->AddHotSpot(Sum(c, Scaled(x, fWidth / 2)), cursor);
  fHotSpots[kLeft] = fAccess->AddHotSpot(Sum(c, Scaled(x, -fWidth / 2)), cursor);
  fHotSpots[kBack] = fAccess->AddHotSpot(Sum(c, Scaled(y, fDepth / 2)), cursor);
  fHotSpots[kFront] = fAccess->AddHotSpot(Sum(c, Scaled(y, -fDepth / 2)), cursor);
  fHotSpots[kTop] = fAccess->AddHotSpot(Sum(c, Scaled(z, fHeight / 2)), cursor);
  fHotSpots[kBottom] = fAccess->AddHotSpot(Sum(c, Scaled(z, -fHeight / 2)), cursor);
}

// Any earlier drag is discarded first, so a press that hits no face leaves none behind and the
// later calls refuse to work. Opposite faces write the same parameter and differ in frame,
// direction and origin shift.
void Reshape3DPresenter::BeginDrag() {
  fDrag.reset();
  if (!fAccess) return;
  CParametricHotSpot active;
  fAccess->GetActiveHotSpot(active);
  const int64_t id = active.GetID();
  if (id == 0) return;
  auto tip = [](const TXString& label) { return label + TXString(":"); };
  if (id == fHotSpots[kRight])
    fDrag = std::make_unique<Reshape3DHotSpotRight>(fMatrix, this, fAccess, fWidthName, tip(fWidthLabel));
  else if (id == fHotSpots[kLeft])
    fDrag = std::make_unique<Reshape3DHotSpotLeft>(fMatrix, this, fAccess, fWidthName, tip(fWidthLabel));
  else if (id == fHotSpots[kBack])
    fDrag = std::make_unique<Reshape3DHotSpotBack>(fMatrix, this, fAccess, fDepthName, tip(fDepthLabel));
  else if (id == fHotSpots[kFront])
    fDrag = std::make_unique<Reshape3DHotSpotFront>(fMatrix, this, fAccess, fDepthName, tip(fDepthLabel));
  else if (id == fHotSpots[kTop])
    fDrag = std::make_unique<Reshape3DHotSpotTop>(fMatrix, this, fAccess, fHeightName, tip(fHeightLabel));
  else if (id == fHotSpots[kBottom])
    fDrag = std::make_unique<Reshape3DHotSpotBottom>(fMatrix, this, fAccess, fHeightName, tip(fHeightLabel));
  if (!fDrag) return;
  double info[6];
  fDrag->GetDragInfo(info);
  fAccess->SetHotSpotDragInfo(info);
  // The bar has to exist before the label event arrives, because SetLabel does nothing without it.
  if (fBar) fBar->Create();
  fAccess->EndHotSpotTracking();
}

// The one source of the dragged size. A locked number overrides the pointer here, and so reaches
// the check, the preview and the applied result together.
double Reshape3DPresenter::GetDragValue(const YDPoint3D& point) {
  if (fBar && fBar->IsLocked()) return fBar->GetLockedValue();
  return fDrag ? fDrag->Project(point) : 0;
}

// Also guards the null drag: Track and Complete use fDrag only after this has returned true. The
// point matters for the dragged size alone, the other two being the present ones.
bool Reshape3DPresenter::IsValidDrag(const YDPoint3D& point) {
  if (!fDrag || !fObject) return false;
  const double width = fDrag->GetWidth(point), height = fDrag->GetHeight(point), depth = fDrag->GetDepth(point);
  if (!SizeAtLeast(width, kMinimumSize) || !SizeAtLeast(height, kMinimumSize) || !SizeAtLeast(depth, kMinimumSize))
    return false;
  // What plinth and scribe leave of the height comes from the stored model,
  // read anew for every position.
  FurniturePluginObject parametric(fObject, TXString("NONE1"), GetWidthParameterName(), GetHeightParameterName(),
                                   GetDepthParameterName());
  FurnitureModel model(parametric, nullptr, nullptr);
  FurnitureModelForValidation validation(model);
  // Checked for width and depth drags as well. A height of 900 with a plinth of 100 and a scribe
  // of 50 leaves 750 to be held against the minimum.
  return SizeAtLeast(height - validation.GetPlinthHeight() - validation.GetScribeHeight(), kMinimumSize);
}

bool Reshape3DPresenter::Track(const YDPoint3D& point) {
  if (!IsValidDrag(point)) return false;
  return fDrag->DrawPreview(GetDragValue(point));
}

// Applies the size only when it is valid, but releases the bar either way. The result tells of the
// bar and not of whether the object changed. The drag itself lives on until EndDrag or the next
// BeginDrag.
bool Reshape3DPresenter::Complete(const YDPoint3D& point) {
  if (IsValidDrag(point)) fDrag->Apply(GetDragValue(point));
  return fBar ? fBar->Release() : false;
}

bool Reshape3DPresenter::EndDrag() {
  fDrag.reset();
  return fBar ? fBar->Release() : false;
}

// Changes the object in a fixed order: record it, move the parts, set the parameter, move the
// origin, report the change, reset. The shift comes in the object's axes.
void Reshape3DPresenter::Apply(const TXString& parameterName, double value, const YDPoint3D& shift) {
  if (!fObject) return;
  FurniturePluginObject parametric(fObject, TXString("NONE1"), GetWidthParameterName(), GetHeightParameterName(),
                                   GetDepthParameterName());
  OnBeforeChange(fObject);
  // Before the first write, so that the host records the object in its old state.
  if (fAccess) fAccess->BeginObjectChange(fObject);
  // Read before Set overwrites it; the difference is reported below, +100 for a change from 800 to
  // 900.
  const double before = parametric.Get(parameterName);
  DrawerTransformData moved(shift);
  moved.SetKind11Offset(shift);
  moved.SetKind12Offset(YDPoint3D(0, 0, 0));
  moved.SetFlag(1);
  OnMoveParts(fObject, moved, false);
  // The object's offset is in world space, so the shift is turned along the object's axes first.
  // For an object whose x axis points along world y, a shift of (-100, 0, 0) becomes (0, -100, 0).
  const YDPoint3D world = Sum(Sum(Scaled(fMatrix.GetUVector(), shift.x), Scaled(fMatrix.GetVVector(), shift.y)),
                              Scaled(fMatrix.GetWVector(), shift.z));
  parametric.Set(parameterName, value);
  RJObjectWithMatrix placed(fObject);
  // Only the offset is replaced; the rotation read from the object is written back as it is.
  RJTransformMatrix m = placed.GetMatrix();
  m.SetOffset(Sum(m.GetOffset(), world));
  placed.SetMatrix(m);
  // Comes after both the parameter and the matrix are written, so a handler that reads the object
  // finds its new size and place.
  OnParameterChanged(fObject, parameterName, value - before);
  if (fAccess) fAccess->EndObjectChange(fObject);
  if (gSDK) gSDK->ResetObject(gSDK->GetActiveLayer());
}

// The kinds label the field, do nothing, show the current size, take a typed value and clear it,
// in that order from 1 to 5; others are ignored.
void Reshape3DPresenter::OnCustomBarEvent(const Reshape3DBarEvent& event, const YDPoint3D& point) {
  if (!fBar) return;
  switch (event.kind) {
    case 1:
      if (fDrag) fBar->SetLabel(fDrag->GetTip());
      break;
    case 2:
      fBar->Nothing();
      break;
    case 3:
      // An invalid position writes nothing, so the field keeps the number it showed before.
      if (IsValidDrag(point)) fBar->ShowValue(GetDragValue(point));
      break;
    case 4:
      fBar->OnFieldEdited(event);
      break;
    case 5:
      fBar->OnFieldCleared(event);
      break;
    default:
      break;
  }
}

// ---- provider ----

CProviderShelfReshape3D::CProviderShelfReshape3D(IYDUnknown* owner) : YCOMImpl(owner) {
  // The presenter works through pointers to these two members, so both have to be set before
  // Activate or a mouse event reaches it.
  fPresenter.SetAccess(&fAccess);
  fPresenter.SetCustomBar(&fBar);
}

CProviderShelfReshape3D::~CProviderShelfReshape3D() = default;

void CProviderShelfReshape3D::Activate(bool namesOnly, KDObjectHandle object) {
  PluginObjectParameterStringResLoader labels;
  auto label = [&labels](int16_t i) { return labels.LoadString(i); };
  // The parameter names are fixed texts used for lookup, while the labels come from string
  // resources, whose numbering has the height first.
  fPresenter.Init(namesOnly, object, TXString("Width"), label(2), TXString("Depth"), label(3), TXString("Height"),
                  label(1));
}

bool CProviderShelfReshape3D::EndInteraction() { return fPresenter.EndDrag(); }

void CProviderShelfReshape3D::OnCustomBarEvent(const Reshape3DBarEvent& event) {
  WorldPt3 point{kUnset, kUnset, kUnset};
  // The result isn't checked, unlike in OnMouseMove: label, edit and clear events need no
  // position.
  if (gSDK) gSDK->GetCursorPoint3D(point);
  fPresenter.OnCustomBarEvent(event, YDPoint3D(point));
}

void CProviderShelfReshape3D::OnMouseDown() { fPresenter.BeginDrag(); }

bool CProviderShelfReshape3D::OnMouseMove() {
  WorldPt3 point{kUnset, kUnset, kUnset};
  if (!gSDK || !gSDK->GetCursorPoint3D(point)) return false;
  return fPresenter.Track(YDPoint3D(point));
}

bool CProviderShelfReshape3D::OnComplete() {
  WorldPt3 point{kUnset, kUnset, kUnset};
  // The final position is a point of the tool and not the cursor's. Without it nothing is applied
  // and the bar stays until EndInteraction.
  if (!gSDK || !gSDK->GetToolPoint3D(1, point)) return false;
  return fPresenter.Complete(YDPoint3D(point));
}

}  // namespace Shelving
