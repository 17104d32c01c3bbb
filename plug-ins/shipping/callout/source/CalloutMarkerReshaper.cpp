// The reshape provider of callout markers. It keeps the boundary copy in the
// marker's auxiliary group equal to the marker's path, adds the shape and
// move-mode buttons to the host's reshape tool and, for an oval or rounded
// rectangle boundary, shows handles on the boundary's box (four edge
// centres, and the four corners in move mode 2) whose drag resizes the
// boundary and makes it the marker's new path.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Callout.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDPolygonObj.h"

using namespace YDFC::ExtensionSupport;
using namespace YDFC::Math;
using YDFC::YDObjects::YDPolygon2DObj;
using namespace CalloutModule;

namespace CalloutMarkerReshaper {
namespace {

constexpr const char* kStrings = "ReshapeProviderStrings";
// Types at which the walk up the containers in SetupModeBar stops.
constexpr int16_t kLayerNode = 31, kSymDefNode = 16;
// Start value of a cursor point before GetCursorPoint fills it in.
constexpr double kUnset = 1e100;

// Set when the mode bar was last built for a boundary without handles.
bool gPolylineOnly = false;

TXString Text(const char* key) { return TXModuleStringResource(kStrings, key, 0); }

// Both arguments are keys into the same string list, the first for the button's name and the
// second for its help text.
Yardlow::SModeBarButtonHelp Help(const char* label, const char* help) {
  Yardlow::SModeBarButtonHelp h;
  h.name = Text(label);
  h.help = Text(help);
  h.kind = 0;
  return h;
}

// Sets the fields by name. WorldRect is written top, left, bottom, right, so keep the two orders
// apart when mixing points and boxes.
WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// The empty box counts as all zeros.
WorldRect Normal(const WorldRect& box) {
  // Catches a box whose edges are still the wrong way round, such as the start value of
  // ComputeLocalBounds. Without this the midpoints and drag results would be worked out from 1e100
  // edges.
  if (box.left > box.right || box.bottom > box.top) return WorldRect{0, 0, 0, 0};
  return box;
}

// The boundary's box in the active layer's own frame.
WorldRect ComputeLocalBounds(KDObjectHandle b) {
  // The boundary itself, not a copy, is moved by the inverse of the layer matrix, measured and
  // moved back. A return added between the two ApplyObjectMatrix calls would leave the boundary
  // displaced in the document.
  CallBackBlock* cb = gHostCallBack;
  TransformMatrix layer;
  JD_GetObjectMatrix(cb, JD_GetActiveLayer(cb), &layer);
  const YDTransformMatrix m(layer);
  // Copied in this statement, so that nothing later depends on how long the object returned by
  // GetInverse lives.
  const TransformMatrix inverse = *m.GetInverse().GetHostMatrix();
  gSDK->ApplyObjectMatrix(b, inverse);
  // Top and right start at -1e100, left and bottom at 1e100: an inverted box, which Normal turns
  // into zeros if it is never filled.
  WorldRect box{-1e100, 1e100, 1e100, -1e100};
  gSDK->GetObjectBounds(b, box);
  gSDK->ApplyObjectMatrix(b, layer);
  return box;
}

// Takes the marker's own coordinates, in which the boundary's box is handled, to where handles and
// preview are placed. Its inverse brings a dragged point back.
YDTransformMatrix EntityMatrix(KDObjectHandle o) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, o, &m);
  return YDTransformMatrix(m);
}

// A handle's place on the box (object coordinates).
WorldPt HandlePoint(int32_t id, const WorldRect& raw) {
  // Ids 0 to 3 are the edge centres and 4 to 7 the corners. For a box from (0, 0) to (100, 50), id
  // 0 is (0, 25), id 2 is (50, 50), id 4 is (100, 50) and id 7 is (0, 0). DragHotSpotRect and
  // kTips rely on the same numbering.
  const WorldRect b = Normal(raw);
  const double midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
  switch (id) {
    case 0: return Pt(b.left, midY);
    case 1: return Pt(b.right, midY);
    case 2: return Pt(midX, b.top);
    case 3: return Pt(midX, b.bottom);
    case 4: return Pt(b.right, b.top);
    case 5: return Pt(b.left, b.top);
    case 6: return Pt(b.right, b.bottom);
    default: return Pt(b.left, b.bottom);
  }
}

// String keys indexed by handle id, so the order must match the cases of HandlePoint.
const char* const kTips[] = {"CenterLeft", "CenterRight", "CenterTop", "CenterBottom",
                             "TopRight",   "TopLeft",     "BottomRight", "BottomLeft"};

}  // namespace

// Looks in the marker's auxiliary group for the first box, oval, rounded rectangle or polyline. A
// null marker, a missing group or an empty one gives a result with a null object, which callers
// test for.
CalloutBoundary FindCalloutBoundary(KDObjectHandle callout) {
  CalloutBoundary found;
  CallBackBlock* cb = gHostCallBack;
  if (!callout) return found;
  KDObjectHandle group = JD_FindAuxObject(cb, callout, kGroupNode);
  if (!group) return found;
  KDObjectHandle member = JD_FirstMemberObject(cb, group);
  if (!member) return found;
  // The first member stands in when no member has one of the four types. Its type then makes
  // HasHandles false, so it gets no handles.
  found.object = member;
  found.type = gSDK->GetObjectType(member);
  for (KDObjectHandle m = member; m; m = JD_NextObject(cb, m)) {
    const int16_t t = gSDK->GetObjectType(m);
    if (t == kBoxNode || t == kOvalNode || t == kRoundRectNode || t == kPolylineNode) {
      found.object = m;
      found.type = t;
      break;
    }
  }
  return found;
}

WorldRect DragHotSpotRect(int32_t id, const WorldRect& raw, const WorldPt& p) {
  // Every case starts from an ordered box and returns an ordered one, also when the handle is
  // pulled past its partner.
  WorldRect box = Normal(raw);
  switch (id) {
    case 0:  // the left edge; the right one stays
      // Past the right edge the two swap roles. With left 0 and right 100, a drag to x = 130 gives
      // 100 to 130 and a drag to x = 40 gives 40 to 100. At exactly 100 neither branch runs and
      // the box is kept, which avoids a width of zero.
      if (p.x > box.right) {
        box.left = box.right;
        box.right = p.x;
      } else if (p.x < box.right) {
        box.left = p.x;
      }
      return box;
    case 1:
      if (p.x < box.left) {
        box.right = box.left;
        box.left = p.x;
      } else if (p.x > box.left) {
        box.right = p.x;
      }
      return box;
    case 2:  // the top edge; the bottom one stays
      // The same swap vertically: with bottom 0 and top 50, a drag to y = -20 gives top 0 and
      // bottom -20.
      if (p.y < box.bottom) {
        box.top = box.bottom;
        box.bottom = p.y;
      } else if (p.y > box.bottom) {
        box.top = p.y;
      }
      return box;
    case 3:
      if (p.y > box.top) {
        box.bottom = box.top;
        box.top = p.y;
      } else if (p.y < box.top) {
        box.bottom = p.y;
      }
      return box;
    case 4: case 5: case 6: case 7: {
      // The corner opposite the handle stays.
      const WorldPt partner = id == 4   ? Pt(box.left, box.bottom)
                              : id == 5 ? Pt(box.right, box.bottom)
                              : id == 6 ? Pt(box.left, box.top)
                                        : Pt(box.right, box.top);
      // A point level with the kept corner on either axis would give a box without width or
      // height, so the box passed in is returned unchanged.
      if (p.x == partner.x || p.y == partner.y) return box;
      return BoxOf(p.x, p.y, partner.x, partner.y);
    }
    default: return box;
  }
}

CProviderDCMTReshape::CProviderDCMTReshape(IYDUnknown* owner) : YCOMImpl(owner) {}

// RemoveHotSpots also drops a handle that is being dragged.
CProviderDCMTReshape::~CProviderDCMTReshape() { RemoveHotSpots(); }

// The flag is shared by all providers in the module, not kept for each one.
bool CProviderDCMTReshape::IsPolylineOnly() { return gPolylineOnly; }

// Compares the two outlines as polygons, since the boundary may be an oval or rounded rectangle.
// If they differ, a duplicate of the path replaces the boundary, and the boundary's type may
// change with it.
void CProviderDCMTReshape::SyncBoundaryWithPath() {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle o = gSDK->GetFirstSelectedObject();
  if (!o) return;
  const CalloutBoundary b = FindCalloutBoundary(o);
  KDObjectHandle path = JD_GetCustomObjectPath(cb, o);
  if (!b.object || !path) return;
  KDObjectHandle polyline = JD_ConvertToPolyline(cb, b.object, true);
  YDPolygon2D mine, theirs;
  if (polyline) YDPolygon2DObj(polyline).GetPolygon(mine);
  YDPolygon2DObj(path).GetPolygon(theirs);
  // The polyline served only for the comparison. The second test spares the boundary itself should
  // the conversion hand back the same object.
  if (polyline && polyline != b.object) gSDK->DeleteObject(polyline, false);
  if (mine != theirs) {
    KDObjectHandle copy = gSDK->DuplicateObject(path);
    if (!copy) return;
    // The copy goes in before the old boundary is deleted, because the group is found through the
    // old boundary.
    gSDK->AddObjectToContainer(copy, gSDK->GetParentObject(b.object));
    gSDK->DeleteObject(b.object, true);
  }
}

void CProviderDCMTReshape::GetShapeModeButtons(TXStringArray& images, TXGenericArray<Yardlow::SModeBarButtonHelp>& help) {
  // Has to run before the boundary is looked up, as it may replace it with one of another type. In
  // each branch below, images and help texts are added in matching pairs.
  SyncBoundaryWithPath();
  const CalloutBoundary b = FindCalloutBoundary(gSDK->GetFirstSelectedObject());
  if (b.object && b.type == kOvalNode) {
    images.Append(TXString("Callout/Images/2DPoly.png"));
    images.Append(TXString("Callout/Images/Oval.png"));
    help.Append(Help("PolylineMode", "GeneralHelp"));
    help.Append(Help("OvalMode", "GeneralHelp"));
  } else if (b.object && b.type == kRoundRectNode) {
    images.Append(TXString("Callout/Images/2DPoly.png"));
    images.Append(TXString("Callout/Images/RoundRect.png"));
    help.Append(Help("PolylineMode", "GeneralHelp"));
    help.Append(Help("RRectMode", "GeneralHelp"));
  } else if (!gPolylineOnly) {
    // Reached for a boundary without handles, or with nothing selected, while the flag from the
    // last SetupModeBar is clear. With the flag set no buttons are added.
    images.Append(TXString("Callout/Images/2DPoly.png"));
    images.Append(TXString("Callout/Images/2DPoly.png"));
    help.Append(Help("PolylineMode", "GeneralHelp"));
    help.Append(Help("PolylineMode", "GeneralHelp"));
  }
}

void CProviderDCMTReshape::OnModeBarEvent(int32_t kind, int16_t a, int16_t b, int16_t* value) {
  if (kind == 2) {
    // For kind 2, a is the new move mode. The handles must be removed first, because BuildHotSpots
    // does nothing while some exist and their number depends on the mode. Kind 1 only limits the
    // value: 2 stays 2 and anything else becomes 1.
    if (value) *value = a;
    fMoveMode = a;
    RemoveHotSpots();
    BuildHotSpots();
  } else if (kind == 1 && a != b && (a == 1 || a == 2) && value) {
    *value = *value == 2 ? 2 : 1;
  }
}

void CProviderDCMTReshape::AddMoveModeGroup(TXGenericArray<Yardlow::SModeBarButtonHelp>& help) {
  TXStringArray images;
  images.Append(TXString("Yardlow/ModeViewBar/2DReshape_Mode5.png"));
  images.Append(TXString("Yardlow/ModeViewBar/2DReshape_MoveEdgesParallelMode.png"));
  // The group opens on fMoveMode, so SetupModeBar stores the mode before calling this. The two
  // help entries follow the order of the images.
  gSDK->AddModeBarRadioGroup(fMoveMode, images, 0);
  help.Append(Help("MoveMode1", "MoveMode1Help"));
  help.Append(Help("MoveMode2", "MoveMode2Help"));
}

void CProviderDCMTReshape::SetupModeBar(int32_t, int16_t moveMode, int32_t, int32_t,
                                        TXGenericArray<Yardlow::SModeBarButtonHelp>& help) {
  fMoveMode = moveMode;
  if (gSDK->GetEditMode() == 7) {
    // Inside the container that receives new objects: a symbol definition,
    // or a layer seen in view 6, gets its handles afresh.
    KDObjectHandle c = gSDK->GetCurrentContainer();
    bool rebuild = false;
    // Climbs from the current container to the nearest symbol definition or layer. The guard ends
    // the walk after 1000 steps even if the parents never run out.
    for (int guard = 0; c && guard < 1000; ++guard, c = gSDK->GetParentObject(c)) {
      const int16_t t = gSDK->GetObjectType(c);
      if (t == kSymDefNode) {
        rebuild = true;
        break;
      }
      if (t == kLayerNode) {
        rebuild = gSDK->GetLayerView(c) == 6;
        break;
      }
    }
    if (rebuild) {
      RemoveHotSpots();
      BuildHotSpots();
    }
  }
  AddMoveModeGroup(help);
  // With nothing selected the flag keeps its earlier value, which GetShapeModeButtons goes on
  // using.
  if (KDObjectHandle o = gSDK->GetFirstSelectedObject()) {
    if (!FindCalloutBoundary(o).HasHandles()) {
      JD_SetModeBarGroupValue(gHostCallBack, 1, 1);
      gPolylineOnly = true;
    } else {
      gPolylineOnly = false;
    }
  }
}

void CProviderDCMTReshape::BuildHotSpots() {
  // Existing handles are left as they are; a caller that wants new positions or a new count calls
  // RemoveHotSpots first.
  if (fHotSpots) return;
  KDObjectHandle o = gSDK->GetFirstSelectedObject();
  const CalloutBoundary b = FindCalloutBoundary(o);
  if (!b.HasHandles()) return;
  const WorldRect box = ComputeLocalBounds(b.object);
  const YDTransformMatrix m = EntityMatrix(o);
  auto spots = std::make_unique<CParametricHotSpotArray<int>>();
  // The corners have the highest ids, so the mode only decides how far the loop counts.
  const int32_t count = fMoveMode == 2 ? 8 : 4;
  for (int32_t id = 0; id < count; ++id) {
    const WorldPt local = HandlePoint(id, box);
    const YDPoint2D at = m.TransformPoint2D(YDPoint2D(local.x, local.y));
    // The id is stored as the handle's value, and a drag later passes it to DragHotSpotRect to
    // tell which edge or corner moves.
    CParametricHotSpot spot(0, WorldPt3{at.x, at.y, 0}, TXString(kTips[id]), id);
    spot.Register();
    spots->Append(spot, id);
  }
  fHotSpots = std::move(spots);
}

void CProviderDCMTReshape::RemoveHotSpots() {
  if (fHotSpots) {
    fHotSpots->RemoveAll();
    fHotSpots.reset();
  }
  // A drag never outlives the handles, so a caller that needs the dragged position must read it
  // before removing them.
  OnCancelDrag();
}

// Nothing has to be undone in the document, since a drag changes only the preview until the second
// click.
void CProviderDCMTReshape::OnCancelDrag() {
  if (fDragged) {
    fDragged->Remove();
    fDragged.reset();
  }
}

bool CProviderDCMTReshape::OnMouseMove() {
  if (fHotSpots) {
    WorldPt cursor = Pt(kUnset, kUnset);
    gSDK->GetCursorPoint(cursor);
    // Limited to the handles that exist: SetupModeBar can switch to mode 2 without rebuilding,
    // leaving four handles where eight would be walked.
    const size_t walk = std::min<size_t>(fMoveMode == 2 ? 8 : 4, fHotSpots->GetCount());
    for (size_t i = 0; i < walk; ++i) {
      KDObjectHandle o = gSDK->GetFirstSelectedObject();
      if (!o) continue;
      const WorldPt3& at = fHotSpots->At(i).GetLocation();
      const double distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
      if (distance < 1.0 && !fHover) {
        fHover = true;
        gSDK->RedrawObject(o);
        break;
      }
      if (distance >= 1.0 && fHover) {
        fHover = false;
        gSDK->RedrawObject(o);
        break;
      }
    }
  }
  ShowDragPreview();
  return true;
}

void CProviderDCMTReshape::ShowDragPreview() {
  // Does its work only between the click that picks up a handle and the click that drops it.
  if (!fDragged) return;
  WorldPt cursor = Pt(kUnset, kUnset);
  gSDK->GetCursorPoint(cursor);
  // OnClick reads this location back, so the boundary ends up where the last preview showed it.
  fDragged->SetLocation(WorldPt3{cursor.x, cursor.y, 0});
  Yardlow::Extension::IToolPreview* preview = nullptr;
  // From here to the Release at the end there must be no early return, or the preview would not be
  // released.
  if (!gSDK->GetToolFeedbackObjects(&preview) || !preview) return;
  KDObjectHandle o = gSDK->GetFirstSelectedObject();
  const CalloutBoundary b = FindCalloutBoundary(o);
  if (o && b.HasHandles()) {
    KDObjectHandle p = preview->GetObject(b.type, 0);
    WorldRect box = ComputeLocalBounds(b.object);
    const YDTransformMatrix m = EntityMatrix(o);
    // The handle sits in placed coordinates and the box in the marker's own, so the point goes
    // through the inverse matrix before they are combined.
    const YDPoint2D local = m.InverseTransformPoint2D(YDPoint2D(fDragged->GetLocation().x, fDragged->GetLocation().y));
    // Each move starts again from the stored boundary, not from the previous preview, so steps do
    // not add up.
    box = DragHotSpotRect(fDragged->GetValue(), box, Pt(local.x, local.y));
    if (p && b.type == kOvalNode) {
      gSDK->SetObjectBounds(p, box);
    } else if (p) {
      RoundRectShape service;
      if (service.shape) {
        WorldPt direction = Pt(box.right - box.left, 0);
        if (!(std::fabs(direction.x) <= 1e-13 && std::fabs(direction.y) <= 1e-13)) direction = Pt(1, 0);
        // The diameters come from the stored boundary: a drag changes the size of the rectangle
        // and keeps its corners.
        double dx = 0, dy = 0;
        // Routine 218 is the round rectangle's corner diameters.
        JD_Routine218(gHostCallBack, b.object, &dx, &dy);
        service.shape->SetOrigin(p, Pt(box.left, box.bottom));
        service.shape->SetDirectionVector(p, direction);
        service.shape->SetHeight(p, std::fabs(box.top - box.bottom));
        service.shape->SetWidth(p, std::fabs(box.right - box.left));
        service.shape->SetCornerDiameters(p, dx, dy);
        service.shape->Commit(p);
      }
    }
    if (p) {
      // Placed as the marker is: turned by its matrix's first axis about
      // the box centre, moved by where the matrix takes that centre.
      const YDPoint3D u = m.GetUVector();
      const double angle = YDPoint2D(u.x, u.y).GetAngleDeg();
      const WorldRect n = Normal(box);
      const WorldPt c = Pt((n.left + n.right) / 2, (n.top + n.bottom) / 2);
      // For a quarter turn about the origin, a box centre of (50, 25) goes to (-25, 50), so the
      // preview moves by (-75, 25) and is then turned 90 degrees about (-25, 50).
      const YDPoint2D moved = m.TransformPoint2D(YDPoint2D(c.x, c.y));
      const WorldPt d = Pt(moved.x - c.x, moved.y - c.y);
      if (!WorldPt::IsZero(d)) gSDK->MoveObject(p, d.x, d.y);
      gSDK->RotateObject(p, Pt(c.x + d.x, c.y + d.y), angle);
    }
  }
  preview->Release();
}

bool CProviderDCMTReshape::OnClick() {
  // A resize takes two clicks: the first picks up the tracked handle and returns false, the second
  // writes the new box and returns true.
  if (!fHotSpots) return false;
  if (!fDragged) {
    // The copy takes the host's hot spot over (it re-registers as it
    // moves), so the handle it came from is not removed a second time.
    if (CParametricHotSpot* tracked = fHotSpots->GetTrackedHotSpot()) {
      fDragged = std::make_unique<CParametricHotSpot>(*tracked);
      tracked->Forget();
    }
    return false;
  }
  KDObjectHandle o = gSDK->GetFirstSelectedObject();
  const CalloutBoundary b = FindCalloutBoundary(o);
  if (!o || !b.HasHandles()) return false;
  WorldRect box = ComputeLocalBounds(b.object);
  const YDTransformMatrix m = EntityMatrix(o);
  const YDPoint2D local = m.InverseTransformPoint2D(YDPoint2D(fDragged->GetLocation().x, fDragged->GetLocation().y));
  // The same steps as in ShowDragPreview; change both together, or the result will differ from the
  // preview.
  box = DragHotSpotRect(fDragged->GetValue(), box, Pt(local.x, local.y));
  CallBackBlock* cb = gHostCallBack;
  // The previous undo event is closed before the new one begins, and the marker is recorded before
  // its first change, so that the event holds its state from before the resize.
  JD_EndPreviousUndoEvent(cb);
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->RecordObjectBeforeChange(o);
  gSDK->SetObjectBounds(b.object, box);
  gSDK->ResetObject(b.object);
  // The path gets a duplicate, so the boundary stays in the auxiliary group as an object of its
  // own.
  JD_SetCustomObjectPath(cb, o, gSDK->DuplicateObject(b.object));
  gSDK->ResetObject(o);
  gSDK->EndUndoEvent();
  // Ends the drag and places the handles on the new box, since their positions are set only when
  // they are built.
  RemoveHotSpots();
  BuildHotSpots();
  return true;
}

}  // namespace CalloutMarkerReshaper
