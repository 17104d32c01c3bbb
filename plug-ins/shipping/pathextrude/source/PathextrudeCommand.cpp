// The "PathextrudeMenu" command: the selection becomes one path extrusion
// object in one undo event; the options dialog chooses the path and the
// scaling. Every refusal discards the event, which also brings back the
// selected objects the command deleted.
#include <cmath>
#include <cstdio>
#include <new>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ModuleLink.h"
#include "Pathextrude.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ParametricCommand.h"

using namespace YDFC::ExtensionSupport;

namespace {

const SMenuDefinition kMenuDefinition{257, 0, 11001, 2, 11001, 3, 11006, 0, 0, 0, " "};

constexpr int16_t kTexts = 11003;
constexpr int16_t kParametricNode = 86;
constexpr int16_t kPolyNode = 25;
constexpr int16_t kNurbsCurveNode = 111;
constexpr int16_t kLayerNode = 31;
constexpr int16_t kUndoPlaceholder = 90;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

// Module-wide factors: they stand in for an empty setting or an unreadable
// field.
double gRememberedScale = 1.0;
// Both factors change only on an accepted OK, so a cancelled dialog leaves them as they were.
double gRememberedShape = 0.0;

// Runs once for each object the host's traversal visits. It sorts objects into accepted and
// refused and counts the accepted ones by plane kind, which DoCommand later needs for its
// mixed-plane test.
void Filter(KDObjectHandle h, CallBackBlock* cb, void* env) {
  auto& s = *static_cast<PathextrudeCommandState*>(env);
  bool accepted = false;
  if (PassesCommonSelectionRules(h)) {
    const int16_t type = gSDK->GetObjectType(h);
    if ((type >= 2 && type <= 6) || type == 13 || type == 21) {
      accepted = true;
      (gSDK->IsScreenPlaneObject(h) ? s.screenPlaneCount : s.otherPlaneCount) += 1;
    } else if (type == kPolyNode || type == kNurbsCurveNode) {
      // Polygons, NURBS curves and path-capable parametrics count as other-plane without asking
      // the host, and DoCommand's pathIs2DScreen leaves the same three types out. The two must
      // agree, or the path is counted on the wrong side.
      accepted = true;
      s.otherPlaneCount += 1;
    } else if (type == kParametricNode && IsPathCapableParametric(h)) {
      accepted = true;
      s.otherPlaneCount += 1;
    }
  }
  if (accepted) {
    s.selection.push_back(h);
  } else {
    // A single refused object makes DoCommand give up the whole command. The handle is kept so the
    // deselection can be repeated after the undo.
    JD_SetObjectSelected(cb, h, false);
    s.rejectedObjects.push_back(h);
    s.rejected = true;
  }
}

// The tolerance is absolute when either value is within 1e-7 of zero, otherwise relative to the
// larger one. So 0 and 5e-8 are equal, and so are 1000 and 1000.00005, where the allowed gap is
// 1e-4.
bool Equal(double a, double b) {
  const double t = 1e-7;
  if (std::fabs(a) <= t || std::fabs(b) <= t) return std::fabs(a - b) <= t;
  return std::fabs(a - b) <= t * std::fmax(std::fabs(a), std::fabs(b));
}

// The fix-profile rule: the path starts at the end nearer the profile.
double Distance(const WorldPt3& a, const WorldPt3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A path-capable parametric path: its first curve member is reversed when
// its start (placed by the object's matrix) lies farther from the profiles
// than its end. An open curve only; other parametric paths stay as they are.
void OrientParametricPathToProfile(KDObjectHandle curve, KDObjectHandle group) {
  CallBackBlock* cb = gHostCallBack;
  if (!IsPathCapableParametric(curve)) return;
  KDObjectHandle member = FirstCurveMember(curve);
  // The end points are read from a throwaway duplicate, while the reversal below acts on the
  // member itself. Every path past this point must reach the delete at the end.
  KDObjectHandle copy = member ? JD_DuplicateObject(cb, member) : nullptr;
  if (!copy) return;
  const int16_t n = gSDK->GetVertexCount(copy);
  // If neither vertex can be read, both points keep 1e100, their distance is 0 and the curve is
  // treated as closed, so nothing is reversed.
  WorldPt3 start{1e100, 1e100, 1e100}, end{1e100, 1e100, 1e100};
  gSDK->GetVertex(copy, 1, start);
  gSDK->GetVertex(copy, n, end);
  if (Distance(start, end) > 1e-6) {
    TransformMatrix matrix;
    gSDK->GetObjectMatrix(curve, matrix);
    WorldPt3 s, e, ns, ne;
    // The member's vertices are in the object's own frame and the group is not, so both ends go
    // through the object's matrix before distances are compared.
    YDFC::Math::HostMatrixTransformPoint(start, matrix, s);
    YDFC::Math::HostMatrixTransformPoint(end, matrix, e);
    // The comparison is strict: with both ends equally far the direction stays. If the host finds
    // no closest point for either end, the curve is left alone too.
    if (gSDK->GetClosestPoint(group, s, ns) && gSDK->GetClosestPoint(group, e, ne) && Distance(s, ns) > Distance(e, ne))
      gSDK->ReversePath(member);
  }
  JD_DeleteObject(cb, copy, false);
}

// Reverses the path in place when its end lies nearer the profiles than its start. One profile is
// measured by closest point, several by the centre of their common box; an empty group changes
// nothing.
void OrientPathToProfile(KDObjectHandle curve, KDObjectHandle group) {
  CallBackBlock* cb = gHostCallBack;
  if (gSDK->GetObjectType(curve) == kParametricNode) {
    OrientParametricPathToProfile(curve, group);
    return;
  }
  const int16_t n = gSDK->GetVertexCount(curve);
  if (n < 2) return;
  WorldPt3 start{1e100, 1e100, 1e100}, end{1e100, 1e100, 1e100};
  gSDK->GetVertex(curve, 1, start);
  gSDK->GetVertex(curve, n, end);
  const double dx = start.x - end.x, dy = start.y - end.y, dz = start.z - end.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 1e-6) return;  // closed: never reversed
  int counted = 0;
  // Members of type 0 and undo placeholders are not profiles, so they must not push a single
  // profile into the branch for several.
  for (KDObjectHandle m = JD_FirstMemberObject(cb, group); m; m = JD_NextObject(cb, m)) {
    const int16_t t = gSDK->GetObjectType(m);
    if (t != 0 && t != kUndoPlaceholder) ++counted;
  }
  if (counted == 1) {
    // The group's first member decides; where that one cannot be made a
    // curve the group itself is the reference.
    KDObjectHandle first = JD_FirstMemberObject(cb, group);
    const int16_t t = gSDK->GetObjectType(first);
    KDObjectHandle reference = group;
    KDObjectHandle converted = nullptr;
    if (t != kNurbsCurveNode && t != kPolyNode) {
      // The converted curve is a duplicate owned here, so it is deleted once the distances are
      // taken. The reference falls back to the group when the conversion gives null.
      converted = ConvertToPathCurve(first);
      if (converted) reference = converted;
    }
    WorldPt3 ns, ne;
    if (gSDK->GetClosestPoint(reference, start, ns) && gSDK->GetClosestPoint(reference, end, ne) &&
        Distance(start, ns) > Distance(end, ne))
      gSDK->ReversePath(curve);
    if (converted) JD_DeleteObject(cb, converted, false);
  } else if (counted >= 2) {
    gSDK->ResetObject(group);
    WorldCube cube;
    // The box starts inside out, with minimum above maximum. If the host leaves it unfilled, the
    // test below sees that and returns instead of measuring to a meaningless centre.
    cube.minX = cube.minY = cube.minZ = 1.7976931348623157e308;
    cube.maxX = cube.maxY = cube.maxZ = -1.7976931348623157e308;
    gSDK->GetObjectCube(group, cube);
    if (cube.minX > cube.maxX || cube.minY > cube.maxY || cube.minZ > cube.maxZ) return;
    const WorldPt3 centre{(cube.minX + cube.maxX) / 2, (cube.minY + cube.maxY) / 2, (cube.minZ + cube.maxZ) / 2};
    // With the path from x = 0 to x = 10 and a box from x = 6 to x = 10, the centre is at 8: the
    // start is 8 away, the end 2, so the path is reversed.
    if (Distance(start, centre) > Distance(end, centre)) gSDK->ReversePath(curve);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog.

namespace {

// Item numbers of the dialog layout. Those from kUniform to kShapeField must stay consecutive,
// because EnableForCandidate disables 10 to 15 in a loop. kSetUp is not a control but the event on
// which the handler fills the dialog.
enum : int32_t {
  kOK = 1,
  kCancel = 2,
  kNext = 7,
  kPrevious = 8,
  kUniform = 10,
  kScaleCaption = 11,
  kScaleField = 12,
  kExponential = 13,
  kShapeCaption = 14,
  kShapeField = 15,
  kLock = 19,
  kFix = 21,
  kSetUp = -12605,
};
const TXString kSettings("Pathextrude");

TXString Setting(const char* name) {
  TXString value;
  gSDK->GetSavedSetting(kSettings, TXString(name), value);
  return value;
}
// A setting never saved reads as empty text, which atoi turns into 0, so the option starts off.
bool SettingOn(const char* name) { return std::atoi(Setting(name).GetStdString().c_str()) != 0; }
double SettingReal(const char* name, double fallback) {
  const std::string text = Setting(name).GetStdString();
  if (text.empty()) return fallback;
  return std::atof(text.c_str());
}
void Save(const char* name, const std::string& value) {
  gSDK->SetSavedSetting(kSettings, TXString(name), TXString(value));
}
// Six decimals are kept: a factor of 0.1234567 is saved as 0.123457 and comes back that way the
// next time the dialog opens.
std::string Real(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", v);
  return buffer;
}

// Enables the scaling controls for the candidate path. Where scaling is allowed, only the field
// and caption of the current mode are live; where it is not, all six controls go off. Needs
// s.dialog and s.exponential set beforehand.
void EnableForCandidate(PathextrudeCommandState& s, KDObjectHandle candidate) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t d = s.dialog;
  // A path-capable parametric candidate changes no control here; whether it may be scaled is asked
  // when OK is pressed.
  if (IsPathCapableParametric(candidate)) return;
  if (ScalingAllowedForPath(candidate)) {
    JD_EnableItem(cb, d, kShapeField, s.exponential);
    JD_EnableItem(cb, d, kShapeCaption, s.exponential);
    JD_EnableItem(cb, d, kScaleField, !s.exponential);
    JD_EnableItem(cb, d, kScaleCaption, !s.exponential);
    JD_EnableItem(cb, d, kUniform, true);
    JD_EnableItem(cb, d, kExponential, true);
  } else {
    for (int32_t c = kUniform; c <= kShapeField; ++c) JD_EnableItem(cb, d, c, false);
  }
}

void WriteFactors(PathextrudeCommandState& s) {
  JD_SetEditReal(gHostCallBack, s.dialog, kScaleField, 1, s.scaleFactor);
  JD_SetEditReal(gHostCallBack, s.dialog, kShapeField, 1, s.shapeFactor);
}

// Fills state and controls from the saved settings. The mode has to be read before
// EnableForCandidate, which picks the live field by it, and the selection must not be empty.
void LoadSettings(PathextrudeCommandState& s) {
  CallBackBlock* cb = gHostCallBack;
  s.scaleFactor = SettingReal("ScaleFactor", gRememberedScale);
  // The shape factor is capped at 10, as it is when typed, so a saved 12 is shown as 10.
  s.shapeFactor = std::fmin(SettingReal("ShapeFactor", gRememberedShape), 10.0);
  s.exponential = SettingOn("IsExponential");
  JD_SetBooleanItem(cb, s.dialog, kExponential, s.exponential);
  JD_SetBooleanItem(cb, s.dialog, kUniform, !s.exponential);
  JD_SelectEditText(cb, s.dialog, s.exponential ? kShapeField : kScaleField);
  WriteFactors(s);
  EnableForCandidate(s, s.selection.front());
  s.lockProfilePlane = SettingOn("LockDirection");
  s.fixProfile = SettingOn("FixProfile");
  JD_SetBooleanItem(cb, s.dialog, kLock, s.lockProfilePlane);
  JD_SetBooleanItem(cb, s.dialog, kFix, s.fixProfile);
}

// Moves the candidate path one object along the selection without wrapping round. The button tests
// use the index before the move: with three objects, going from 1 to 2 disables Next, and going
// back from 2 to 1 enables it again.
void Step(PathextrudeCommandState& s, bool next) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t last = int16_t(s.selection.size() - 1);
  if (next) {
    if (s.candidateIndex >= last) return;
    if (s.candidateIndex == 0) JD_EnableItem(cb, s.dialog, kPrevious, true);
    if (s.candidateIndex + 1 == last) JD_EnableItem(cb, s.dialog, kNext, false);
    ++s.candidateIndex;
  } else {
    if (s.candidateIndex == 0) return;
    if (s.candidateIndex == last) JD_EnableItem(cb, s.dialog, kNext, true);
    if (s.candidateIndex == 1) JD_EnableItem(cb, s.dialog, kPrevious, false);
    --s.candidateIndex;
  }
  KDObjectHandle candidate = s.selection[size_t(std::min<int16_t>(s.candidateIndex, last))];
  if (!candidate) return;
  EnableForCandidate(s, candidate);
  // The old candidate loses its highlight before s.candidate is overwritten, otherwise its handle
  // would be gone and it would stay highlighted.
  JD_SetObjectHighlight(cb, s.candidate, false);
  JD_SetObjectHighlight(cb, candidate, true);
  s.candidate = candidate;
}

// Both fields are rewritten from the state, so the factor of the mode being left stays visible in
// its disabled field and returns when the user switches back.
void SetMode(PathextrudeCommandState& s, bool exponential) {
  CallBackBlock* cb = gHostCallBack;
  s.exponential = exponential;
  s.shapeFactor = std::fmin(s.shapeFactor, 10.0);
  WriteFactors(s);
  JD_EnableItem(cb, s.dialog, kScaleCaption, !exponential);
  JD_EnableItem(cb, s.dialog, kScaleField, !exponential);
  JD_EnableItem(cb, s.dialog, kShapeCaption, exponential);
  JD_EnableItem(cb, s.dialog, kShapeField, exponential);
  JD_SelectEditText(cb, s.dialog, exponential ? kShapeField : kScaleField);
}

}  // namespace

void PathextrudeDialogHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& s = *static_cast<PathextrudeCommandState*>(environment);
  if (s.selection.empty() || !item) return;
  CallBackBlock* cb = gHostCallBack;
  // The helpers reach the dialog through s.dialog, so it is set before any event is handled.
  s.dialog = dialog;
  switch (*item) {
    case kSetUp: {
      // Host updating is off while the controls are filled, then put back to its earlier value,
      // not simply turned on. The highlight comes after that.
      const bool updating = JD_GetHostUpdating(cb);
      JD_SetHostUpdating(cb, false);
      s.candidate = s.selection.front();
      s.candidateIndex = 0;
      JD_EnableItem(cb, dialog, kPrevious, false);
      LoadSettings(s);
      JD_SetHostUpdating(cb, updating);
      JD_SetObjectHighlight(cb, s.candidate, true);
      break;
    }
    case kUniform: SetMode(s, false); break;
    case kExponential: SetMode(s, true); break;
    case kScaleField:
      if (!JD_GetEditReal(cb, dialog, kScaleField, 1, &s.scaleFactor)) s.scaleFactor = gRememberedScale;
      break;
    case kShapeField:
      if (!JD_GetEditReal(cb, dialog, kShapeField, 1, &s.shapeFactor)) s.shapeFactor = gRememberedShape;
      if (s.shapeFactor > 10) {
        JD_SetEditReal(cb, dialog, kShapeField, 1, 10);
        JD_SelectEditText(cb, dialog, kShapeField);
        s.shapeFactor = 10;
      }
      break;
    case kLock:
      s.lockProfilePlane = !s.lockProfilePlane;
      JD_SetBooleanItem(cb, dialog, kLock, s.lockProfilePlane);
      break;
    case kFix:
      s.fixProfile = !s.fixProfile;
      JD_SetBooleanItem(cb, dialog, kFix, s.fixProfile);
      break;
    case kNext: Step(s, true); break;
    case kPrevious: Step(s, false); break;
    case kOK: {
      double value = 0;
      if (!s.exponential) {
        // OK needs a readable scale factor above zero. On failure the item is changed from OK to
        // the field, which is selected for correction, and chosenPath stays unset.
        if (!JD_GetEditReal(cb, dialog, kScaleField, 1, &value) || value <= 0) {
          *item = kScaleField;
          JD_SelectEditText(cb, dialog, kScaleField);
          return;
        }
        s.scaleFactor = value;
      } else {
        if (!JD_GetEditReal(cb, dialog, kShapeField, 1, &value)) {
          *item = kShapeField;
          JD_SelectEditText(cb, dialog, kShapeField);
          return;
        }
        s.shapeFactor = value;
      }
      s.chosenPath = s.candidate;
      // A path that cannot be scaled gets the neutral values: uniform, scale 1, shape 0. They are
      // also what is remembered and saved below.
      if (!ScalingAllowedForPath(s.chosenPath)) {
        s.exponential = false;
        s.scaleFactor = 1;
        s.shapeFactor = 0;
      }
      gRememberedScale = s.scaleFactor;
      gRememberedShape = s.shapeFactor;
      JD_SetObjectHighlight(cb, s.chosenPath, false);
      Save("IsExponential", s.exponential ? "1" : "0");
      Save("ScaleFactor", Real(s.scaleFactor));
      Save("ShapeFactor", Real(s.shapeFactor));
      Save("LockDirection", s.lockProfilePlane ? "1" : "0");
      Save("FixProfile", s.fixProfile ? "1" : "0");
      break;
    }
    case kCancel:
      // A null chosenPath is how DoCommand learns of the cancel; it then discards the undo event.
      s.chosenPath = nullptr;
      JD_SetObjectHighlight(cb, s.candidate, false);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The command.

CPathextrudeMenuCommand::CPathextrudeMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CPathextrudeMenuCommand::GetUniversalName() {
  // The name is held in a member because a reference is returned, which must outlive this call.
  fUniversalName = TXString("PathextrudeMenu");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CPathextrudeMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CPathextrudeMenuCommand_EventSink(owner);
}

void CPathextrudeMenuCommand_EventSink::DoCommand() {
  CallBackBlock* cb = gHostCallBack;
  PathextrudeCommandState s;
  const TXString name = Text(1);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, Text(7));
  JD_ForEachObject(cb, 0, &Filter, &s);
  // The handles are dropped before the undo, since undoing can change which objects exist.
  auto discard = [&]() {
    s.selection.clear();
    JD_UndoAndDiscardEvent(cb);
  };
  if (s.rejected) {
    gSDK->AlertMessage(Text(2));
    discard();
    // A host whose undo keeps the selection would select the refused
    // objects again with the discard: they stay deselected.
    for (KDObjectHandle h : s.rejectedObjects) JD_SetObjectSelected(cb, h, false);
    return;
  }
  const int32_t dialog = JD_CreateLayoutFromResource(cb, 129);
  if (dialog && JD_CheckDialogLayout(cb, dialog)) {
    s.dialog = dialog;
    gSDK->RunLayoutDialog(dialog, &PathextrudeDialogHandler, &s, kSettings, true);
  }
  KDObjectHandle P = s.chosenPath;
  // Covers a cancel, a layout that could not be made, and an empty selection, for which the
  // handler returns without choosing a path.
  if (!P) return discard();
  const int16_t pType = gSDK->GetObjectType(P);
  const bool pScreen = gSDK->IsScreenPlaneObject(P);
  const bool pathIs2DScreen = pType != kNurbsCurveNode && pType != kPolyNode && pType != kParametricNode && pScreen;
  // Refuses profiles that are partly on the screen plane and partly not. The path is in the counts
  // itself, hence the 2 on its own side: a screen path with one screen and one other profile gives
  // 2 and 1 and is refused, while an other-plane path with two screen profiles gives 1 and 2 and
  // passes.
  const bool mixed = pathIs2DScreen ? (s.otherPlaneCount >= 1 && s.screenPlaneCount >= 2)
                                    : (s.otherPlaneCount >= 2 && s.screenPlaneCount >= 1);
  if (mixed) {
    gSDK->AlertMessage(Text(4));
    return discard();
  }
  KDObjectHandle C = nullptr;
  if (pType == kParametricNode || pType == kNurbsCurveNode) {
    C = JD_DuplicateObject(cb, P);
  } else if (pType == kPolyNode || gSDK->GetPlanarRef(P) != 0) {
    C = ConvertToPathCurve(P);
  } else {
    // A path with planar reference 0 is made planar just for the conversion, then set back to 0,
    // so P itself ends as it began.
    gSDK->ConvertToPlanarObject(P);
    C = ConvertToPathCurve(P);
    gSDK->SetPlanarRef(P, 0);
  }
  if (!C) return discard();
  KDObjectHandle G = JD_CreateGroup(cb);
  if (!G) return discard();
  // Recorded here although P is deleted only at the end, so that a discard can bring it back.
  JD_RecordObjectBeforeDelete(cb, P);
  // Rows are the x, y and z axes and the offset. The z axis becomes (1, 0, 0): a quarter turn
  // about y that stands the profile upright, facing along x, at the origin.
  const TransformMatrix fixed{{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
  for (KDObjectHandle m : s.selection) {
    if (m == P) continue;
    KDObjectHandle d = JD_DuplicateObject(cb, m);
    // Applies to a lone profile (path plus one object) with neither lock nor fix chosen; several
    // profiles keep their positions relative to each other.
    if (d && s.selection.size() == 2 && !s.lockProfilePlane && !s.fixProfile) {
      TransformMatrix plane;
      if (gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(d), plane) && !gSDK->IsSamePlane(plane, TransformMatrix{})) {
        const double* z = plane.mat[2];
        const bool same = Equal(z[0], 0) && Equal(z[1], 0) && Equal(z[2], 1);
        const bool opposite = Equal(z[0], -0.0) && Equal(z[1], -0.0) && Equal(z[2], -1);
        // A plane whose normal is parallel to z keeps its matrix, whichever way it faces. A normal
        // of (0, 1, 0) is neither (0, 0, 1) nor (0, 0, -1), so that profile gets the fixed matrix.
        if (!same && !opposite) gSDK->SetObjectMatrix(d, fixed);
      }
    }
    if (d) JD_AddObjectToContainer(cb, d, G);
    JD_RecordObjectBeforeDelete(cb, m);
    JD_DeleteObject(cb, m, true);
  }
  // Must come after the group is filled, as the profiles are the reference, and before C is
  // duplicated, so that the copy has the chosen direction.
  if (s.fixProfile) OrientPathToProfile(C, G);
  // The new object is given copies, so C and G remain the command's own: G still supplies the
  // attributes below, and both are deleted at the end.
  KDObjectHandle C2 = JD_DuplicateObject(cb, C);
  KDObjectHandle G2 = JD_DuplicateObject(cb, G);
  KDObjectHandle fmt = JD_DefineCustomObject(cb, name, 0);
  // One factor serves both modes: with shape 3 and scale 2, exponential mode passes 3 and uniform
  // mode 2.
  PathextrudeParams params{s.exponential, s.exponential ? s.shapeFactor : s.scaleFactor, s.lockProfilePlane,
                           s.fixProfile};
  if (fmt) WritePathextrudeParams(fmt, params);
  KDObjectHandle O = s.fixProfile ? gSDK->CreatePathObjectFixedProfile(name, C2, G2)
                                  : gSDK->CreatePathObject(name, C2, G2);
  if (O && pScreen) {
    // The insertion container may be nested, for instance in a group, so the walk climbs parents
    // until it meets a layer or runs out.
    KDObjectHandle layer = gSDK->GetInsertionContainer();
    while (layer && gSDK->GetObjectTypeCode(layer) != kLayerNode) layer = gSDK->GetParentObject(layer);
    if (layer) {
      double elevation = 0;
      gSDK->HostRequest(1000, layer, &elevation);
      TransformMatrix m;
      gSDK->GetObjectMatrix(O, m);
      // Row 3 is the offset, so only the height changes: an elevation of 3 lifts an object at z =
      // 0 to z = 3.
      m.mat[3][2] += elevation;
      gSDK->SetObjectMatrix(O, m);
    }
  }
  bool success = false;
  if (O) {
    if (KDObjectHandle first = JD_FirstMemberObject(cb, G)) HandOverAttributes(first, O);
    // Creating the object is not enough: without a surface member the sweep counts as failed, and
    // the event is discarded after the alert.
    success = HasSurfaceMember(O);
  }
  if (!success) gSDK->AlertMessage(Text(6));
  // The cleanup runs on success and failure alike, before the event is closed, so it belongs to
  // the same undo step.
  JD_DeleteObject(cb, G, false);
  JD_DeleteObject(cb, C, false);
  gSDK->DeleteObject(P, true);
  s.selection.clear();
  if (success)
    JD_EndUndoEvent(cb);
  else
    JD_UndoAndDiscardEvent(cb);
}
