// The callout marker tool. Oval, rectangle and rounded rectangle are drawn
// from the first click and the cursor with a live preview; the polyline is
// the host's polygon tool behind the default sink. Completion makes the
// boundary, a callout marker on it and, in the marker's auxiliary list, a
// group with a copy of the boundary in the marker's own coordinates.
#include <algorithm>
#include <cmath>
#include <new>

#include "Callout.h"
#include "HostResourceContent.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "ydfc/math/MathUtils.h"

using namespace YDFC::ExtensionSupport;

namespace CalloutModule {

// Asks the host for the rounded-rectangle service and keeps one reference in shape until the
// destructor. shape can end up null, so a user has to test it first, as SetRoundRectGeometry does.
RoundRectShape::RoundRectShape() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IObjectDirection13, &out) == 0)
    shape = dynamic_cast<Yardlow::Extension::IRoundRectShape*>(static_cast<Yardlow::Extension::IObjectDirection*>(out));
  // The query handed out a reference but the object lacks the wanted interface, so that reference
  // is given back here; the destructor would not see it.
  if (!shape && out) static_cast<IYDUnknown*>(out)->Release();
}
RoundRectShape::~RoundRectShape() {
  if (shape) shape->Release();
}

// Makes an ordered box from two opposite corners given in either order. Y grows upwards, so top
// takes the larger y: (110, 20) and (10, 80) give top 80, left 10, bottom 20, right 110.
WorldRect BoxOf(double x1, double y1, double x2, double y2) {
  WorldRect box;
  box.top = std::max(y1, y2);
  box.left = std::min(x1, x2);
  box.bottom = std::min(y1, y2);
  box.right = std::max(x1, x2);
  return box;
}

}  // namespace CalloutModule

namespace CalloutMarkerTool {
namespace {

using namespace CalloutModule;

const char* const kFile = "ExtObjCalloutMarkerEx";

const SToolDefinitionKeyed kDefinition = {
    0, "Callout Marker", {1, 0, 0, 0, 0, 0, 0, 0}, kFile, "tool_message", 0, 0, 1, 900,
    kFile, "tool_title", kFile, "tool_category", kFile, "tool_help", 18, 0, 0, "",
    "Callout/Images/Callout Marker.png", "Yardlow/Cursors/SmallCrosshair.png"};

constexpr int16_t kReadSetting = 3653, kWriteSetting = 3652;
constexpr int16_t kPlanRotationFlag = 92, kPlanRotationAngle = 93;
constexpr const char* kFilletCategory = "FilletPreferences";
// Marks a coordinate that the host has not filled in; IsSet compares against exactly this value.
constexpr double kUnset = 1e100;

// The record of requests 3652 and 3653.
struct SavedSetting {
  TXString category;
  TXString key;
  TXString value;
};
// HostRequest receives a bare pointer to the record, so its layout is the contract: three strings
// in a row and nothing else. A further field would stop the build here.
static_assert(sizeof(SavedSetting) == 3 * sizeof(TXString));

TXString Key(const char* key) { return TXModuleStringResource(kFile, key, 0); }

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
bool IsSet(const WorldPt& p) { return p.x != kUnset && p.y != kUnset; }

// Host variables 92 (plan rotation on) and 93 (its angle in degrees).
bool PlanRotation(double& angle) {
  bool flag = false;
  double a = 0;
  // A flag that cannot be read counts as rotation off.
  if (!gSDK->GetHostVariable(kPlanRotationFlag, &flag)) flag = false;
  // The angle is read whether or not the flag could be; 0 when it cannot.
  if (!gSDK->GetHostVariable(kPlanRotationAngle, &a)) a = 0;
  // Set on each path, because OnComplete passes the angle on to its rotations without looking at
  // the returned flag.
  angle = a;
  return flag;
}

// Takes a planar point through the host's 3D conversion at z = 0 and drops the resulting z. out
// starts as p itself, so a conversion that writes nothing gives the point back unchanged.
WorldPt LayerToWorld(const WorldPt& p) {
  WorldPt3 out{p.x, p.y, 0};
  gSDK->LayerToWorldPoint(p, out);
  return Pt(out.x, out.y);
}

// The position of an image is the shape mode: OnModeChanged stores the chosen position 0 to 3
// directly in fShapeMode. Reordering the images would make a button draw another shape.
const char* const kShapeImages[] = {"Callout/Images/Oval.png", "Callout/Images/Rectangle.png",
                                    "Callout/Images/RoundRect.png", "Callout/Images/2DPoly.png"};
const char* const kCornerImages[] = {"Callout/Images/Symmetric.png", "Callout/Images/Proportional.png"};
const char* const kVertexImages[] = {
    "Yardlow/ModeViewBar/2DReshape_Mode1.png",   "Yardlow/ModeViewBar/2DReshape_Mode2.png",
    "Yardlow/ModeViewBar/2DReshape_Mode3.png",   "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
    "Yardlow/ModeViewBar/2DPolyline_Mode5.png",  "Yardlow/ModeViewBar/2DReshape_Mode6.png"};

struct HelpRow {
  const char* label;
  const char* help;
  int32_t kind;
};
// One row for each button, in the order in which OnSetup adds them: four shapes, two corner
// styles, six vertex modes, the fillet button and the preferences button. A button added there
// needs its row at the same place here.
const HelpRow kHelp[] = {
    {"ToolMode_Oval", "buttonHelp_Oval", 0},
    {"ToolMode_Rectangle", "buttonHelp_Rectangle", 0},
    {"ToolMode_RoundRect", "buttonHelp_RoundRect", 0},
    {"ToolMode_Polyline", "buttonHelp_Polyline", 0},
    {"ToolMode_Symmetric", "buttonHelp_Symmetric", 0},
    {"ToolMode_Proportional", "buttonHelp_Proportional", 0},
    {"ToolMode_Corner", "buttonHelp_Polyline_CornerVertexMode", 0},
    {"ToolMode_Bezier", "buttonHelp_Polyline_BezierVertexMode", 0},
    {"ToolMode_Cubic", "buttonHelp_Polyline_CubicVertexMode", 0},
    {"ToolMode_Tanget", "buttonHelp_Polyline_TangentArcVertexMode", 0},
    {"ToolMode_PointOnArc", "buttonHelp_Polyline_PointOnArcMode", 0},
    {"ToolMode_Arc", "buttonHelp_Polyline_ArcVertexFilletMode", 0},
    {"ToolMode_FilletRadius", "buttonHelp_FilletRadius", 1},
    {"ToolMode_Preferences", "buttonHelp_Preferences", 2},
};

// Choices are kept from 0 while the host counts radio items from 1, hence the + 1: a stored choice
// of 2 selects the third image. The array is taken by reference so that its length comes with it.
template <size_t N>
int32_t AddRadioGroup(int64_t choice, const char* const (&images)[N]) {
  TXStringArray list;
  for (const char* image : images) list.Append(TXString(image));
  return gSDK->AddModeBarRadioGroup(int16_t(choice + 1), list, 0);
}

}  // namespace

// Indexed by the choice in the vertex-mode group, so the order has to stay that of kVertexImages.
const char* const kVertexChoiceKeys[] = {"CornerVertChoice", "BezierVertChoice", "CubicVertChoice",
                                         "TangetChoice",     "PointOnArcChoice", "ArcVertChoice"};

CExtObjCalloutMarkerDefTool_EventSink::CExtObjCalloutMarkerDefTool_EventSink(IYDUnknown* owner, const TXString& name)
    : YDToolDefault2DPoly_EventSink(owner, name) {}

// The vertex-mode group (2), the fillet-settings group (3), then the six
// vertex modes' positions in their group.
void CExtObjCalloutMarkerDefTool_EventSink::SetToolName(const TXString& name) {
  DefaultToolModeBarData data;
  // Group numbers count from 0 here, one less than in EnableModeGroup: 2 is the vertex group that
  // UpdateModeGroupsEnabled calls 3.
  const int16_t groups[8] = {2, 3, 0, 1, 2, 3, 4, 5};
  std::copy(std::begin(groups), std::end(groups), data.groups);
  SetModeBarData(data);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

// Builds the mode bar only when a provider is given, but runs the default setup either way and
// answers true whatever that returns. The order of the Add calls fixes the group numbers: 0
// shapes, 1 corners, 2 vertex modes, 3 fillet settings, 4 preferences. OnModeChanged and
// UpdateModeGroupsEnabled depend on it.
bool CExtObjCalloutMarkerDefTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  if (provider) {
    AddRadioGroup(fGroupChoices[0], kShapeImages);
    AddRadioGroup(fGroupChoices[1], kCornerImages);
    AddRadioGroup(fGroupChoices[2], kVertexImages);
    gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/FilletSettings_ModeBarButton.png"), TXString(), 0);
    gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
    UpdateModeGroupsEnabled();
    UpdateToolHelpText();
    Yardlow::SModeBarButtonHelp help[std::size(kHelp)];
    for (size_t i = 0; i < std::size(kHelp); ++i) {
      help[i].name = Key(kHelp[i].label);
      help[i].help = Key(kHelp[i].help);
      help[i].kind = kHelp[i].kind;
    }
    gSDK->SetModeBarHelpTexts(help, int32_t(std::size(kHelp)));
  }
  YDToolDefault2DPoly_EventSink::OnSetup(restore, provider);
  return true;
}

// The default polygon behaviour does not see the set-down.
void CExtObjCalloutMarkerDefTool_EventSink::OnSetDown(bool, IToolModeBarInitProvider*) { ClearToolPreview(); }

// The host counts mode-bar groups from 1.
void CExtObjCalloutMarkerDefTool_EventSink::UpdateModeGroupsEnabled() {
  gSDK->EnableModeGroup(1, true);
  gSDK->EnableModeGroup(3, true);
  gSDK->EnableModeGroup(5, true);
  // A fillet radius has a use only for the polyline and for symmetric corners. Proportional
  // corners are derived from the sides in SetRoundRectGeometry, so the button goes off for them.
  gSDK->EnableModeGroup(4, fShapeMode == kPolyline || (fShapeMode == kRoundRect && fCornerMode == 0));
  gSDK->EnableModeGroup(2, fShapeMode == kRoundRect);
  gSDK->EnableModeGroup(3, fShapeMode == kPolyline);
  UpdateModeBar(0, 0);
}

void CExtObjCalloutMarkerDefTool_EventSink::UpdateToolHelpText() {
  switch (fShapeMode) {
    case kOval: gSDK->SetToolHelpText(Key("ToolMode_Oval"), Key("tool_message_oval_desc")); break;
    case kRectangle: gSDK->SetToolHelpText(Key("ToolMode_Rectangle"), Key("tool_message_Rectangle_desc")); break;
    case kRoundRect:
      gSDK->SetToolHelpText(Key("ToolMode_RoundRect"), Key(fCornerMode == 1 ? "tool_message_Proportional_desc"
                                                                             : "tool_message_Symmetric_desc"));
      break;
    default: {
      // The choice is whatever position the host last reported, so it is checked before it indexes
      // the six keys; outside 0 to 5 the description is left empty.
      const int64_t choice = fGroupChoices[2];
      gSDK->SetToolHelpText(Key("ToolMode_Polyline"),
                            choice >= 0 && choice < 6 ? Key(kVertexChoiceKeys[choice]) : TXString());
    }
  }
}

// Settings travel as text, so the value is parsed after the request. When the host refuses the
// request, radius is left alone and the caller goes on with the value it had.
bool CExtObjCalloutMarkerDefTool_EventSink::ReadFilletSetting(const char* key, double& radius) {
  SavedSetting setting{TXString(kFilletCategory), TXString(key), TXString()};
  if (!gSDK->HostRequest(kReadSetting, &setting, nullptr)) return false;
  double value = 0.0;
  gSDK->ParseNumber(1, setting.value, value);
  radius = value;
  return true;
}

// Formats the radius into the record first, since the write request sends the text that
// setting.value holds at that moment.
void CExtObjCalloutMarkerDefTool_EventSink::WriteFilletSetting(const char* key, double radius) {
  SavedSetting setting{TXString(kFilletCategory), TXString(key), TXString()};
  gSDK->FormatNumber(1, 1, 0, radius, setting.value);
  gSDK->HostRequest(kWriteSetting, &setting, nullptr);
}

// Takes a mode-bar change: group and position count from 0. For the fillet button the work lies on
// both sides of the default handling: the radius goes out before it and the edited one is fetched
// after it. With FilletRadius1 at 6, FilletRadius is written as 6, the default handling runs, 6 is
// read back unless edited, and the corner diameters become 12.
void CExtObjCalloutMarkerDefTool_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  const int64_t v = int64_t(low);
  // A group beyond the array has no stored choice and is passed over.
  if (group < std::size(fGroupChoices)) fGroupChoices[group] = v;
  // The host's fillet settings open with the tool's own radius for the shape.
  if (group == 3) {
    if (fShapeMode == kRoundRect) {
      ReadFilletSetting("FilletRadius1", fRoundRectRadius);
      WriteFilletSetting("FilletRadius", fRoundRectRadius);
    } else if (fShapeMode == kPolyline) {
      ReadFilletSetting("FilletRadius2", fPolylineRadius);
      WriteFilletSetting("FilletRadius", fPolylineRadius);
    }
  }
  YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high);
  CallBackBlock* cb = gHostCallBack;
  switch (group) {
    case 0:
      // A position outside the four shapes leaves the current shape in force.
      if (v >= 0 && v <= 3) fShapeMode = int32_t(v);
      break;
    case 1:
      if (v == 0) {
        ReadFilletSetting("FilletRadius1", fRoundRectRadius);
        fCornerMode = 0;
      } else if (v == 1) {
        fCornerMode = 1;
      }
      break;
    case 2: WriteFilletSetting("FilletRadius2", fPolylineRadius); break;
    case 3:
      if (fShapeMode == kRoundRect) {
        ReadFilletSetting("FilletRadius", fRoundRectRadius);
        WriteFilletSetting("FilletRadius1", fRoundRectRadius);
        // The shape service takes diameters while the setting holds a radius, hence the factor 2.
        fCornerX = fCornerY = 2 * fRoundRectRadius;
      } else if (fShapeMode == kPolyline) {
        ReadFilletSetting("FilletRadius", fPolylineRadius);
        WriteFilletSetting("FilletRadius2", fPolylineRadius);
      }
      break;
    case 4: {
      // The type's default parameters, edited by the user.
      const TXString name(kCalloutMarkerName);
      // One undo event spans both steps: the definition is made with flag 0 if the name is not
      // there yet, and the call with flag 1 follows in either case.
      JD_BeginUndoEvent(cb, kUndoMode);
      if (!JD_GetNamedObject(cb, name)) {
        JD_DefineCustomObject(cb, name, 0);
        JD_GetNamedObject(cb, name);
      }
      JD_DefineCustomObject(cb, name, 1);
      JD_EndUndoEvent(cb);
      break;
    }
    default: break;
  }
  // These come after the switch because they read fShapeMode and fCornerMode, which it may just
  // have changed. The preview is dropped since it may show the former shape.
  UpdateToolHelpText();
  UpdateModeGroupsEnabled();
  ClearToolPreview();
}

// Polyline mode leaves the answer to the provider, or gives 0 without one. The other shapes go by
// the clicks so far: none gives 5, one gives 6, two give 8, and more fall back to the host's
// polygon status.
int32_t CExtObjCalloutMarkerDefTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (fShapeMode == kPolyline) return provider ? provider->GetStatusD() : 0;
  switch (GetToolPointCount()) {
    case 0: return 5;
    case 1: return 6;
    case 2: return 8;
    default: return JD_GetPolygonToolStatus(gHostCallBack);
  }
}

void CExtObjCalloutMarkerDefTool_EventSink::OnEvent101() {
  if (fShapeMode == kPolyline)
    YDToolDefault2DPoly_EventSink::OnEvent101();
  else
    UpdateShapePreview(fShapeMode);
}

bool CExtObjCalloutMarkerDefTool_EventSink::OnEvent102() {
  ClearToolPreview();
  return true;
}

// Writes the rounded rectangle between two opposite corners into h, for the live preview and for
// the final boundary alike, so both get the same geometry. The corners may come in either order.
// Without the service neither h nor the stored values change.
void CExtObjCalloutMarkerDefTool_EventSink::SetRoundRectGeometry(const WorldPt& p, const WorldPt& q, KDObjectHandle h) {
  RoundRectShape service;
  if (!service.shape) return;
  fRoundRectOrigin = Pt(std::min(p.x, q.x), std::min(p.y, q.y));
  WorldPt direction = Pt(std::max(p.x, q.x) - std::min(p.x, q.x), 0);
  if (!WorldPt::IsZero(direction)) direction = Pt(1, 0);
  fRoundRectDirection = direction;
  fWidth = std::fabs(q.x - p.x);
  fHeight = std::fabs(q.y - p.y);
  // Proportional corners take a third of each side: from (200, 0) to (290, 30) the sides are 90
  // and 30 and the diameters 30 and 10. Symmetric corners use the y diameter for both.
  if (fCornerMode == 1) {
    fCornerX = fWidth / 3;
    fCornerY = fHeight / 3;
  } else {
    fCornerX = fCornerY;
  }
  service.shape->SetOrigin(h, fRoundRectOrigin);
  service.shape->SetDirectionVector(h, fRoundRectDirection);
  service.shape->SetHeight(h, fHeight);
  service.shape->SetWidth(h, fWidth);
  service.shape->SetCornerDiameters(h, fCornerX, fCornerY);
  service.shape->Commit(h);
}

// Reshapes the preview object for an oval, rectangle or rounded rectangle from the first click to
// the cursor. It does nothing before the first click. The early returns for missing points stand
// before the preview is fetched, so they have nothing to release.
void CExtObjCalloutMarkerDefTool_EventSink::UpdateShapePreview(int32_t mode) {
  WorldPt p1 = Pt(kUnset, kUnset), p2 = Pt(kUnset, kUnset);
  if (!gSDK->GetToolPoint(0, p1)) return;
  gSDK->GetCursorPoint(p2);
  if (!IsSet(p1) || !IsSet(p2)) return;
  Yardlow::Extension::IToolPreview* preview = nullptr;
  if (!gSDK->GetToolFeedbackObjects(&preview) || !preview) return;
  const int16_t type = mode == kOval ? kOvalNode : mode == kRectangle ? kBoxNode : kRoundRectNode;
  KDObjectHandle shape = preview->GetObject(type, 0);
  if (shape) {
    double angle = 0;
    const bool rotated = PlanRotation(angle);
    if (rotated) {
      const WorldPt q1 = LayerToWorld(p1), q2 = LayerToWorld(p2);
      // Under plan rotation the drag is measured in world axes but laid off from p1, which stays
      // put as the centre of the turn below. With p1 at (10, 20) and a world drag of (100, 60) the
      // box reaches (110, 80) and is then turned by -angle about (10, 20).
      p2 = Pt(p1.x + (q2.x - q1.x), p1.y + (q2.y - q1.y));
    }
    if (mode == kRoundRect)
      SetRoundRectGeometry(p1, p2, shape);
    else
      gSDK->SetObjectBounds(shape, BoxOf(p1.x, p1.y, p2.x, p2.y));
    if (rotated) gSDK->RotateObject(shape, p1, -angle);
  }
  preview->Release();
}

// Empties the preview with the host state flag switched off meanwhile. The flag's former value is
// put back whether or not there was a preview, so the caller finds it as it was.
void CExtObjCalloutMarkerDefTool_EventSink::ClearToolPreview() {
  const bool redraw = gSDK->GetHostStateFlag();
  gSDK->SetHostStateFlag(false);
  Yardlow::Extension::IToolPreview* preview = nullptr;
  const bool got = gSDK->GetToolFeedbackObjects(&preview) && preview;
  if (got) preview->ClearAll();
  gSDK->SetHostStateFlag(redraw);
  if (got) preview->Release();
}

// Turns the finished input into a callout: boundary, its copy, the marker on the boundary, then
// the group holding the copy. Once the undo event is open, an exit has to end or discard it; the
// test for coincident corners therefore stands before it.
void CExtObjCalloutMarkerDefTool_EventSink::OnComplete() {
  CallBackBlock* cb = gHostCallBack;
  const int32_t mode = fShapeMode;
  WorldPt p1 = Pt(kUnset, kUnset), p2 = Pt(kUnset, kUnset);
  if (mode != kPolyline) {
    gSDK->GetToolPoint(0, p1);
    gSDK->GetCursorPoint(p2);
  }
  double angle = 0;
  // Both corners go to world coordinates here, unlike in the preview, which keeps p1. The marker
  // is turned by -angle about the origin further down.
  if (PlanRotation(angle)) {
    p1 = LayerToWorld(p1);
    p2 = LayerToWorld(p2);
  }
  // Two coincident corners make no boundary.
  if (mode != kPolyline && YDFC::Math::MathUtils::IsNearlyEqual(p1.x, p2.x, 1e-7) && YDFC::Math::MathUtils::IsNearlyEqual(p1.y, p2.y, 1e-7))
    return;
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle boundary = nullptr;
  switch (mode) {
    case kOval: boundary = JD_CreateOval(cb, BoxOf(p1.x, p1.y, p2.x, p2.y)); break;
    case kRectangle: boundary = gSDK->CreateRectangleFromBox(BoxOf(p1.x, p1.y, p2.x, p2.y)); break;
    case kRoundRect: {
      Yardlow::Extension::IToolPreview* preview = nullptr;
      if (gSDK->GetToolFeedbackObjects(&preview) && preview) {
        if (KDObjectHandle shape = preview->GetObject(kRoundRectNode, 0)) {
          // The geometry is set again because p1 and p2 may have been converted since the last
          // preview. The boundary is a duplicate, as the preview's own object goes when
          // ClearToolPreview empties the preview.
          SetRoundRectGeometry(p1, p2, shape);
          boundary = gSDK->DuplicateObject(shape);
        }
        preview->Release();
      }
      break;
    }
    // The host's polygon tool returns its result as a plain value; zero becomes the null handle
    // tested below.
    default: boundary = reinterpret_cast<KDObjectHandle>(SendComplete()); break;
  }
  // Without a boundary (no preview to shape a rounded rectangle from, or a
  // polyline the host did not finish) there is nothing to call out.
  if (!boundary) {
    JD_UndoAndDiscardEvent(cb);
    ClearToolPreview();
    return;
  }
  gSDK->RecordNewObjectForUndo(boundary);
  if (mode == kOval || mode == kPolyline) gSDK->RotateObject(boundary, Pt(0, 0), angle);
  // Copied before the marker is made, because the boundary itself then becomes the marker's path.
  KDObjectHandle copy = gSDK->DuplicateObject(boundary);
  JD_DefineCustomObject(cb, TXString(kCalloutMarkerName), 0);
  KDObjectHandle callout = gSDK->CreatePathObject(TXString(kCalloutMarkerName), boundary, nullptr);
  if (!callout) {
    // Only the boundary was passed to RecordNewObjectForUndo, so the copy is deleted by hand
    // before the event is discarded.
    if (copy) gSDK->DeleteObject(copy, false);
    JD_UndoAndDiscardEvent(cb);
    ClearToolPreview();
    return;
  }
  JD_RotateObject(cb, callout, Pt(0, 0), -angle);
  WorldPt location;
  gSDK->GetObjectLocation(callout, location);
  const WorldPt at = LayerToWorld(location);
  if (copy) {
    // Moving by the negated marker position puts the copy into the marker's coordinates: if the
    // marker stands at (10, 20), a corner at (10, 20) ends at (0, 0). Without a copy the marker is
    // kept and simply has no group.
    gSDK->MoveObject(copy, -at.x, -at.y);
    KDObjectHandle group = JD_CreateGroup(cb);
    JD_AddObjectToContainer(cb, copy, group);
    JD_AttachAuxObject(cb, group, callout);
  }
  // The reset follows the turn and the attached group, so the marker is rebuilt from its final
  // state.
  gSDK->ResetObject(callout);
  ClearToolPreview();
  gSDK->EndUndoEvent();
}

// ---------------------------------------------------------------------------

CExtObjCalloutMarkerDefTool::CExtObjCalloutMarkerDefTool(CallBackBlock* block) : YDExtensionTool(block, kDefinition) {}

const TXString& CExtObjCalloutMarkerDefTool::GetUniversalName() {
  // The result is a reference, so the text has to live in a member and not in a local.
  fUniversalName = TXString(CalloutModule::kCalloutMarkerName);
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtObjCalloutMarkerDefTool::CreateEventSink(IYDUnknown* owner) {
  // When memory runs out the caller gets null instead of an exception.
  return new (std::nothrow) CExtObjCalloutMarkerDefTool_EventSink(owner, TXString(CalloutModule::kCalloutMarkerName));
}

}  // namespace CalloutMarkerTool
