/*
 * Recalculating a hydrozone rebuilds its outline from its path and then measures its own area, the
 * site area around it and its share of that site. The measuring walks the document's parametric
 * objects, compares their outlines in world coordinates and writes the results back into the
 * zone's parameters. The drawing tool keeps the index of the current water use in fModes[0], which
 * points into the module-wide list of water uses. That index is read from the object type's
 * defaults at setup and written back to them before a zone is completed, so the new zone starts
 * with the chosen use. Values typed in the mode bar change the shared list, which is saved when
 * the tool is put down.
 */
#include "hydrozone/ExtZoneHydroObj.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ydfc/tools/ParamProvider.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "tools/AttributeCopy.h"
#include "data/AutoClass.h"
#include "data/ObjConnected.h"
#include "data/ParamDefs.h"
#include "hydrozone/HydrozoneLists.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

const ParametricDefinitionByName kDefinition{"ExtZoneHydro", "LocalizedName", 30,    false, false,
                                             false,          false,           false, false};
// Tolerance of the contact tests below, in world coordinates. It is small enough to absorb little
// more than rounding, so shapes with a real gap between them do not count as touching.
constexpr double kTouch = 1e-13;

// Kinds of other modules' objects that measure or reduce the site area.
constexpr int16_t kLandscapeArea = 191, kPropertyLine = 258, kSiteModel = 99, kMassingModel = 216,
                  kHardscape = 132, kParkingArea = 237, kRoadwayPoly = 523, kRoadwayCurved = 522,
                  kRoadwayStraight = 291, kRoadwayGroup = 292;
// These are compared with GetObjectType, while the kinds above are compared with the number
// ForEachParametric passes on. The two sets must not be mixed.
constexpr int16_t kPolylineType = 21, kPolygonType = 5;

YDTransformMatrix EntityMatrix(KDObjectHandle h) {
  YDTransformMatrix m;
  YDObject(h).GetEntityMatrix(m);
  return m;
}

// A parametric object's path when it is a polygon object, in world
// coordinates.
bool WorldPath(KDObjectHandle h, YDPolygon2D& world, KDObjectHandle* pathOut = nullptr) {
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  // Returns before world is written, so a caller may use the polygon only after a true result.
  if (!path || !YDPolygon2DObj::IsPolygon2DObject(path)) return false;
  YDPolygon2DObj(path).GetPolygon(world);
  // Closed here so that an outline drawn without its last edge can still take part in the
  // containment tests.
  world.SetClosed(true);
  // The matrix is that of the parametric object, not of its path: the path's vertices are relative
  // to the object that owns it. Without this step, outlines of different objects could not be
  // compared.
  world.TransformBy2D(EntityMatrix(h));
  if (pathOut) *pathOut = path;
  return true;
}

// Hands over each parametric object the host's walk yields, together with its kind number. Other
// objects are skipped, and picking the wanted kind is left to the visitor.
void ForEachParametric(std::function<void(KDObjectHandle, int16_t)> visit) {
  gSDK->ForEachObjectFn(6, [&](KDObjectHandle h) {
    if (YDParametricObj::IsParametricObject(h)) visit(h, YDParametricObj::GetObjectProperty1165(h));
  });
}

// The host's area of a path object (its curved edges followed). An open
// outline has no area of its own, yet a zone drawn without its closing edge
// covers the ground inside it: taken as 0 it would give the zone, and every
// site it stands on, no area at all. Such an outline is measured by its
// vertices, taken as closed.
double PolygonArea(KDObjectHandle path) {
  YDPolygon2DObj outline(path);
  if (!YDPolygon2DObj::IsPolygon2DObject(path) || outline.IsClosed()) return gSDK->GetObjectArea(path);
  YDPolygon2D p;
  outline.GetPolygon(p);
  p.SetClosed(true);
  // The sign of the area depends on the direction in which the vertices run, so it is dropped. An
  // open path (0,0), (4,0), (0,3) gives 6 whichever way it was drawn.
  return std::fabs(p.GetSignedArea());
}

// True as soon as one site either has an edge meeting p or holds p entirely. The second test is
// needed because a shape lying well inside a site meets none of its edges. An empty site list
// gives false.
bool Touches(const std::vector<YDPolygon2D>& sites, const YDPolygon2D& p) {
  for (const YDPolygon2D& v : sites)
    if (v.EdgesIntersect(p, kTouch) || v.ContainsPolygon(p, kTouch)) return true;
  return false;
}

}  // namespace

void UpdateHydrozoneAreas(KDObjectHandle zone) {
  YDParametricObj z(zone);
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, zone);
  const bool polygon = path && YDPolygon2DObj::IsPolygon2DObject(path);
  const double a = polygon ? PolygonArea(path) : 0;
  z.SetParamReal(TXString("Area"), a);

  // The site outlines are kept beside the running total s because the subtractions below test
  // against them. A method that adds no outline also switches those subtractions off.
  std::vector<YDPolygon2D> sites;
  double s = 0;
  // 0 sums the landscape areas, 1 takes the nearest property line, 2 sums the site models and 3
  // takes the typed area. Another value leaves the site area at 0.
  const int32_t method = z.GetParamLong(TXString("Calculate Site Area By"));
  auto addAll = [&](int16_t wanted) {
    ForEachParametric([&](KDObjectHandle h, int16_t kind) {
      YDPolygon2D world;
      KDObjectHandle p = nullptr;
      if (kind != wanted || !WorldPath(h, world, &p)) return;
      // The area comes from the path object, so the host can follow curved edges, while the
      // polygon stored next serves for the contact tests.
      s += PolygonArea(p);
      sites.push_back(world);
    });
  };
  if (method == 0) {
    addAll(kLandscapeArea);
  } else if (method == 1) {
    YDPolygon2D own;
    if (WorldPath(zone, own)) {
      const YDPoint2D centre = own.GetVertexCentroid();
      double best = std::numeric_limits<double>::max();
      ForEachParametric([&](KDObjectHandle h, int16_t kind) {
        YDPolygon2D world;
        KDObjectHandle p = nullptr;
        if (kind != kPropertyLine || !WorldPath(h, world, &p)) return;
        const YDPoint2D c = world.GetVertexCentroid();
        const double d = std::hypot(c.x - centre.x, c.y - centre.y);
        // On equal distances the first one visited stays. With distances 12, 5 and 5, the second
        // replaces the first and the third is passed over.
        if (d >= best) return;
        best = d;
        s = PolygonArea(p);
        // Replaces the former candidate instead of adding to it, so sites and s both describe the
        // same single property line.
        sites.assign(1, world);
      });
    }
  } else if (method == 2) {
    addAll(kSiteModel);
  } else if (method == 3) {
    // No outline is added here, so a typed area is used as it stands, whatever the subtract
    // options say.
    s = z.GetParamReal(TXString("Custom Site Area"));
  }

  // Each touching object is subtracted once per site polygon it touches.
  auto subtractPerSite = [&](int16_t wanted) {
    if (sites.empty()) return;
    ForEachParametric([&](KDObjectHandle h, int16_t kind) {
      YDPolygon2D world;
      KDObjectHandle p = nullptr;
      if (kind != wanted || !WorldPath(h, world, &p)) return;
      // The object's whole area is taken off, not just the part inside the site. A hardscape of 40
      // touching two sites therefore lowers s by 80.
      for (const YDPolygon2D& v : sites)
        if (v.EdgesIntersect(world, kTouch) || v.ContainsPolygon(world, kTouch)) s -= PolygonArea(p);
    });
  };
  if (z.GetParamBool(TXString("SubtractMassingModels"))) subtractPerSite(kMassingModel);
  if (z.GetParamBool(TXString("SubtractHardscapes"))) subtractPerSite(kHardscape);
  if (z.GetParamBool(TXString("SubtractRoadways")) && !sites.empty()) {
    // A roadway is subtracted at most once, whatever it touches.
    ForEachParametric([&](KDObjectHandle h, int16_t kind) {
      YDParametricObj road(h);
      YDPolygon2D world;
      KDObjectHandle p = nullptr;
      if (kind == kRoadwayPoly || kind == kRoadwayCurved) {
        if (!WorldPath(h, world, &p) || gSDK->GetObjectType(p) != kPolylineType || !Touches(sites, world)) return;
        // The amount comes from the roadway's own parameters; its path serves just to decide
        // whether it touches a site. A curved roadway takes off its paving area as well.
        s -= road.GetParamReal(TXString("Road Area"));
        if (kind == kRoadwayCurved) s -= road.GetParamReal(TXString("Paving Area"));
      } else if (kind == kRoadwayStraight) {
        YDPoint2D a0, b0;
        road.GetEndPoints(a0, b0);
        const YDTransformMatrix m = EntityMatrix(h);
        const YDPoint2D a = m.TransformPoint2D(a0), b = m.TransformPoint2D(b0);
        bool touching = false;
        for (const YDPolygon2D& v : sites) {
          std::vector<YDPoint2D> hits;
          if (v.IntersectWithSegment(a, b, kTouch, hits) && !hits.empty()) touching = true;
          // A segment lying wholly inside a site may cross no edge and so yield no hits, which is
          // why both ends are also tested for being inside.
          if (v.IsPointInsideOrOnBoundary(a, kTouch) && v.IsPointInsideOrOnBoundary(b, kTouch)) touching = true;
        }
        if (!touching) return;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The strip is the paving plus a curb on both sides. A length of 100 with paving 6 and
        // curbs of 0.5 removes 100 * (6 + 1) = 700.
        s -= length * (road.GetParamReal(TXString("Paving Thickness")) + 2 * road.GetParamReal(TXString("Curb Width")));
      } else if (kind == kRoadwayGroup) {
        const YDTransformMatrix m = EntityMatrix(h);
        double sum = 0;
        bool touched = false;
        for (KDObjectHandle member = JD_FirstMemberObject(gHostCallBack, h); member;
             member = gSDK->GetNextObject(member)) {
          const int16_t type = gSDK->GetObjectType(member);
          if (type != kPolygonType && type != kPolylineType) continue;
          // Summed before the touched check below, because one touching member makes the areas of
          // all the group's polygon and polyline members count. Skipping ahead earlier would lose
          // the members after the first hit.
          sum += PolygonArea(member);
          if (touched) continue;
          YDPolygon2D piece;
          YDPolygon2DObj(member).GetPolygon(piece);
          piece.SetClosed(true);
          // Members are placed relative to their group, so the group's matrix brings them into
          // world coordinates.
          piece.TransformBy2D(m);
          touched = Touches(sites, piece);
        }
        if (touched) s -= sum;
      }
    });
  }
  if (z.GetParamBool(TXString("SubtractParkingAreas"))) subtractPerSite(kParkingArea);
  z.SetParamReal(TXString("Site Area"), s);
  // The subtractions can bring s to 0 or below, and the share is then written as 0 instead of
  // dividing. An own area of 250 on a site of 1000 gives 25.
  z.SetParamReal(TXString("Percent of Site Area"), s > 0 ? a * 100 / s : 0);
}

void RegenerateHydrozone(KDObjectHandle zone) {
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, zone);
  // A zone without a path gets no outline, and its stored areas stay as they were.
  if (!path) return;
  YDParametricObj z(zone);
  Data::CAutomatricClass classes;
  // The suffix has to be set before the class is applied on the next line.
  if (z.GetParamBool(TXString("Class By Water Use"))) classes.SetSuffix(z.GetParamString(TXString("Water Use")));
  classes.ApplyKindClass(zone, Data::kClassHydrozone);
  YDPolygon2D boundary;
  if (YDPolygon2DObj::IsPolygon2DObject(path)) {
    YDPolygon2DObj(path).GetPolygon(boundary);
    boundary.SetClosed(true);
  }
  YDPolygon2DObj made(boundary);
  Tools::CopyAttributesAndFillMapping(zone, made.GetHandle());
  gSDK->AddObjectToContainer(made.GetHandle(), zone);
  UpdateHydrozoneAreas(zone);
}

CExtZoneHydroObj::CExtZoneHydroObj(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, Data::gZoneHydroParamDefs, Data::gZoneHydroChoiceDefs),
      fName(kZoneHydroName) {}

Yardlow::Extension::IParametricEventSink* CExtZoneHydroObj::CreateEventSink(IYDUnknown* owner) {
  // On failed allocation this gives the host a null pointer instead of an exception.
  return new (std::nothrow) CExtZoneHydroObj_EventSink(owner);
}

void CExtZoneHydroObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(CreateZoneHydroShapePane(this));
}

CExtZoneHydroObj_EventSink::CExtZoneHydroObj_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}

// The hydrozone's type sets no properties of its own: the service is asked
// for and given back.
int32_t CExtZoneHydroObj_EventSink::OnInitProperties(int32_t) {
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  return 0;
}

int32_t CExtZoneHydroObj_EventSink::OnRecalculate() {
  RegenerateHydrozone(GetCurrentObject());
  return 0;
}

// --- tool ---

namespace {

const ToolDefinitionByName kToolDefinition{
    0,
    kZoneHydroName,
    {1, 0, 0, 0, 0, 0, 0, 1},
    "ExtZoneHydro",
    "Tool_message",
    0,
    0,
    1,
    900,
    "ExtZoneHydro",
    "Tool_title",
    "ExtZoneHydro",
    "Tool_category",
    "ExtZoneHydro",
    "Tool_helptext",
    22,
    0,
    0,
    " ",
    "sprinkler/Images/ExtZoneHydroTool.png",
    "",
};

const Default2DPolyModeBarData kModeBarData{{2, 3, 0, 1, 2, 3, 4, 5}};

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtZoneHydro", key, 1)); }

TXString FormatValue(double v, int16_t precision) {
  TXString out;
  JD_FormatNumber(gHostCallBack, 0, uint8_t(precision), 0, v, out);
  return out;
}

// Looks the type up by name and defines it only when it is missing. The result can still be null,
// which StoreWaterUseInDefaults checks for.
KDObjectHandle Defaults() {
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString(kZoneHydroName));
  if (!format) format = JD_DefineCustomObject(gHostCallBack, TXString(kZoneHydroName), 0);
  return format;
}

}  // namespace

CExtZoneHydroTool::CExtZoneHydroTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("IrrigationHydroZoneTool") {}

Yardlow::Extension::IToolEventSink* CExtZoneHydroTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtZoneHydroTool_EventSink(owner);
}

CExtZoneHydroTool_EventSink::CExtZoneHydroTool_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString(kZoneHydroName)) {}

void CExtZoneHydroTool_EventSink::SetToolName(const TXString& name) {
  SetModeBarData(kModeBarData);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

void CExtZoneHydroTool_EventSink::OnInitProperties(IToolPropertiesProvider* provider) {
  DoDefault();
  // Set after the default handling so that the latter cannot overwrite it.
  if (provider) provider->SetProperty(5, true);
}

bool CExtZoneHydroTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  // The defaults are only looked at, inside an event that is reverted: a
  // type defined here for the look is gone again afterwards, and the
  // completion defines it anew.
  if (!restore) {
    // Closes whatever event is still open, so that the discard below reverts just the look at the
    // defaults. The index found survives it, being a member of this sink and not part of the
    // document.
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(21);
    KDObjectHandle format = JD_DefineCustomObject(gHostCallBack, TXString(kZoneHydroName), 0);
    if (format && gSDK->GetObjectType(format) == 47) SyncWaterUseFromDefaults();
    gSDK->UndoAndDiscardEvent();
  }
  gSDK->AddModeBarPullDown(Text("ToolMode_WaterUse"));
  gSDK->ClearModeBarPullDown(1);
  // Entries are added in list order, so an entry's position equals the index held in fModes[0].
  // Sorting or filtering them here would select the wrong water use.
  for (const HydrozoneWaterUse& w : GetHydrozoneWaterUses()) gSDK->AddModeBarPullDownItem(1, w.name);
  gSDK->SetModeBarPullDownSelection(1, int16_t(fModes[0]));
  if (provider) {
    provider->AddEditText(Text("ToolMode_WaterUseVal"), FormatValue(GetWaterUse(fModes[0]).value, 2), 0);
    TXStringArray modes;
    for (const char* image : {"Yardlow/ModeViewBar/2DReshape_Mode1.png", "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                              "Yardlow/ModeViewBar/2DReshape_Mode3.png", "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                              "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"})
      modes.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fModes[2]), modes, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/FilletSettings_ModeBarButton.png"),
                        Text("ToolMode_FilletRadius_Help"), 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  // The order follows the controls added above: pull-down, value field, six drawing modes, two
  // buttons. A control added or moved there needs the same change here, and the kinds set below by
  // position must still fit.
  const std::pair<const char*, const char*> help[] = {
      {"ToolMode_WaterUse", "ToolMode_WaterUse_Help"},          {"ToolMode_WaterUseVal", "ToolMode_WaterUseValue_Help"},
      {"ToolMode_Corner_Name", "ToolMode_Corner_Help"},         {"ToolMode_Bezier_Name", "ToolMode_Bezier_Help"},
      {"ToolMode_Cubic_Name", "ToolMode_Cubic_Help"},           {"ToolMode_Tangent_Name", "ToolMode_Tangent_Help"},
      {"ToolMode_PointOnArc_Name", "ToolMode_PointOnArc_Help"}, {"ToolMode_Arc_Name", "ToolMode_Arc_Help"},
      {"ToolMode_FilletRadius_Name", "ToolMode_FilletRadius_Help"},
      {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help"}};
  std::vector<Yardlow::SModeBarButtonHelp> texts;
  for (const auto& [name, tip] : help) texts.push_back({Text(name), Text(tip), 0});
  texts[0].kind = texts[1].kind = 5;
  texts.back().kind = 2;
  gSDK->SetModeBarHelpTexts(texts.data(), int32_t(texts.size()));
  // While this is set, the object-info pane also writes a typed water use value into the tool's
  // value field.
  HydrozoneModeBarFlag() = true;
  return true;
}

void CExtZoneHydroTool_EventSink::OnSetDown(bool, IToolModeBarInitProvider*) {
  DoDefault();
  // Values typed during the tool's use change just the list in memory; this is where the tool
  // writes them to the file.
  SaveHydrozoneWaterUses();
  HydrozoneModeBarFlag() = false;
}

void CExtZoneHydroTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  // The check keeps group numbers beyond the six slots from writing outside fModes.
  if (group < 6) fModes[group] = int64_t(low);
  if (group == 0) {
    gSDK->SetModeBarText(2, FormatValue(GetWaterUse(fModes[0]).value, 4));
    gSDK->RefreshModeBar();
  } else if (group == 1) {
    TXString text;
    gSDK->GetModeBarText(text, 2);
    double v = 0;
    // Text the host cannot parse still yields its leading number, or 0 if it has none: "abc" sets
    // the value to 0.
    if (!gSDK->ParseNumber(0, text, v)) v = std::atof(text.GetStdString().c_str());
    SetWaterUseValue(fModes[0], v);
  } else if (group == 4) {
    gSDK->BeginUndoEvent(21);
    KDObjectHandle format = Defaults();
    // The current water use goes into the defaults before the call below and is read back after
    // it, so a use changed there becomes the tool's own.
    StoreWaterUseInDefaults(format);
    JD_DefineCustomObject(gHostCallBack, TXString(kZoneHydroName), 1);
    gSDK->EndUndoEvent();
    SyncWaterUseFromDefaults();
  }
}

// Unlike the other handlers this one does not hand the completion to the
// polygon tool first. Doing so would be wrong: the polygon tool completes a
// message handed to it by creating the object from the default parameters,
// so the hydrozone would be made before its water use is written into them,
// outside the tool's undo step, and the request below would complete it a
// second time (two zones, one with the former water use). The zone is made
// once, by that request, from the prepared defaults.
void CExtZoneHydroTool_EventSink::OnComplete() {
  // Ending the earlier event first keeps it out of this one, which then covers both the changed
  // defaults and the new zone as one step.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  StoreWaterUseInDefaults(Defaults());
  SendComplete();
  gSDK->EndUndoEvent();
}

void CExtZoneHydroTool_EventSink::StoreWaterUseInDefaults(KDObjectHandle format) {
  if (!format) return;
  YDFC::Tools::CGenericParamProvider defaults(format, TXString(kZoneHydroName));
  if (!defaults.GetProvider()) return;
  // An index outside the list yields the empty entry, so the defaults then receive an empty name
  // and 0.
  const HydrozoneWaterUse& w = GetWaterUse(fModes[0]);
  defaults.SetParamTextValue(TXString("Water Use"), w.name);
  defaults.SetParamReal(TXString("Water Use Value"), w.value);
}

void CExtZoneHydroTool_EventSink::SyncWaterUseFromDefaults() {
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString(kZoneHydroName));
  // Without stored defaults the present index is kept; unlike Defaults(), this does not define the
  // type.
  if (!format) return;
  const TXString name =
      YDFC::YDObjects::YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary).GetFieldString(TXString("Water Use"));
  const int64_t found = FindWaterUse(name);
  const int64_t count = int64_t(GetHydrozoneWaterUses().size());
  // A name that is not in the list falls back to the last entry: with four water uses the index
  // becomes 3. An empty list gives 0, which GetWaterUse answers with its empty entry.
  fModes[0] = found >= 0 ? found : (count > 0 ? count - 1 : 0);
}

}  // namespace Irrigation::Extensions
