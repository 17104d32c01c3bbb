/*
 * Regenerates a design zone and hands out its identifiers and outlets. RegenerateDesignZone is the
 * main path: it draws the boundary, then UpdateDesignInfo fills an outlet list and writes the flow
 * parameters, UpdateCoverageAnalysis works on that list, and DrawZoneLabels prints those
 * parameters, so the order matters. Calculations between objects run in world coordinates, while
 * geometry added to the zone is first brought back into the zone's own coordinates.
 * AssignOutletsToZone and NextZoneID work on the whole document instead and link outlets to zones
 * only through the "Zone ID" text.
 */
#include "designzone/ExtZoneDesignObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "HostQuery.h"
#include "IExtendedProps.h"
#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordObjects.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "TaggedValueRecord.h"
#include "tools/AttributeCopy.h"
#include "data/AutoClass.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/ParamDefs.h"
#include "data/ParamUnitKinds.h"
#include "outlet/ExtOutletObj.h"
#include "tools/PathGeometry.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/CProgressDlg.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDRecordFormatObj;
using YDFC::YDObjects::YDRecordObj;

namespace {

const ParametricDefinitionByName kDefinition{"ExtZoneDesign", "LocalizedName", 30,    true, true,
                                             false,           false,           false, false};
constexpr double kTolerance = 1e-13;
// Slack for the overlap and point-in-zone tests, so that an outlet sitting on the zone's border
// still counts as inside despite rounding from the matrix transforms.
constexpr double kPointTolerance = 1e-7;

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtZoneDesign", key, 1)); }

TXString Fmt(const char* format, int32_t n) {
  CFormatString f{TXString(format)};
  f << n;
  return f.Format();
}

bool IsZero(double v) { return std::fabs(v) <= kTolerance; }

YDTransformMatrix EntityMatrix(KDObjectHandle h) {
  YDTransformMatrix m;
  YDObject(h).GetEntityMatrix(m);
  return m;
}

// The path of a zone when it is a polygon object, in its own coordinates.
bool ZonePath(KDObjectHandle zone, YDPolygon2D& out) {
  // On false the output is left as the caller passed it, so callers either start with an empty
  // polygon or stop at once.
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, zone);
  if (!path || !YDPolygon2DObj::IsPolygon2DObject(path)) return false;
  YDPolygon2DObj(path).GetPolygon(out);
  out.SetClosed(true);
  return true;
}

// The zone's polygon in world coordinates with its curves made corners.
YDPolygon2D WorldZonePolygon(KDObjectHandle zone) {
  YDPolygon2D local, world;
  // A zone whose path is not a polygon object yields an empty polygon, which callers must expect;
  // AssignOutletsToZone skips it by its vertex count.
  if (!ZonePath(zone, local)) return world;
  local.TransformBy2D(EntityMatrix(zone));
  Tools::FlattenedCopy(world, local);
  world.SetClosed(true);
  return world;
}

// The world coverage polygon of an outlet (a drip outlet's path, an
// outlet's coverage shape); false without one.
bool CoveragePolygon(KDObjectHandle outlet, YDPolygon2D& out) {
  // Cleared first, so a false return leaves an empty polygon and not the shape of an outlet
  // handled earlier.
  out = YDPolygon2D();
  if (Data::GetIrrigationKind(outlet) == Data::kKindDrip) {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, outlet);
    if (!path || !YDPolygon2DObj::IsPolygon2DObject(path)) return false;
    YDPolygon2DObj(path).GetPolygon(out);
  } else {
    KDObjectHandle shape = CreateOutletCoverageShape(outlet);
    if (!shape) return false;
    YDPolygon2DObj(shape).GetPolygon(out);
    // The coverage shape is a temporary object made for this call. Its polygon has been read by
    // now, and without the deletion each call would leave a stray object in the document.
    gSDK->DeleteObject(shape, false);
  }
  if (out.GetVertexCount() == 0) return false;
  out.TransformBy2D(EntityMatrix(outlet));
  return true;
}

// Every object of the document once.
void ForEachDocumentObject(std::function<void(KDObjectHandle)> visit) {
  gSDK->ForEachObjectFn(6, visit);
}

struct CoverageItem {
  TXString model;
  double design = 0, calc = 0;
};

// The field names of the coverage-analysis format, from its string file.
struct CoverageFieldNames {
  TXString format, overlap, sumDesign, sumCalc;
  struct Slot {
    TXString model, design, calc;
  };
  std::vector<Slot> slots;
  CoverageFieldNames() {
    auto s = [](const TXString& key) {
      const std::string k = key.GetStdString();
      return TXString(TXModuleStringResource("RecordFormatCoverageAnalysis", k.c_str(), 1));
    };
    format = s(TXString("format_name"));
    overlap = s(TXString("overlap_count"));
    sumDesign = s(TXString("sum_flow_design"));
    sumCalc = s(TXString("sum_flow_calc"));
    // The string file decides how many outlets a region record can hold: slots are numbered from
    // 1, and the first number lacking any of its three names ends the list. A gap therefore hides
    // the slots after it; with names for 1, 2 and 4, two slots result.
    for (int32_t n = 1;; ++n) {
      Slot slot{s(Fmt("outlet%d_model", n)),
                s(Fmt("outlet%d_flow_design", n)),
                s(Fmt("outlet%d_flow_calc", n))};
      if (slot.model.IsEmpty() || slot.design.IsEmpty() || slot.calc.IsEmpty()) break;
      slots.push_back(slot);
    }
  }
};

KDObjectHandle CoverageFormat(const CoverageFieldNames& names, bool create) {
  // An existing format is returned as it is, without checking its fields. With create false, a
  // missing format gives null and the document stays unchanged.
  KDObjectHandle found = JD_GetNamedObject(gHostCallBack, names.format);
  if (found || !create) return found;
  YDRecordFormatObj format(names.format, YDFC::YDObjects::kRecordKindOrdinary);
  format.AddFieldInteger(names.overlap, 0, true);
  format.AddFieldReal(names.sumDesign, 0, true);
  format.AddFieldReal(names.sumCalc, 0, true);
  for (const auto& slot : names.slots) {
    format.AddFieldText(slot.model, TXString(), true);
    format.AddFieldReal(slot.design, 0, true);
    format.AddFieldReal(slot.calc, 0, true);
  }
  return format.GetHandle();
}

// The host's progress steps feed the first 95 of the bar.
struct ProgressEnv {
  YDFC::Tools::CProgressDlg* dialog;
};
bool CoverageProgress(int64_t index, int64_t total, void* env) {
  auto* p = static_cast<ProgressEnv*>(env);
  if (index == 0) {
    // These 95 and the 5 that UpdateCoverageAnalysis opens for its own loop fill the bar together;
    // change one only with the other.
    p->dialog->BeginRange(95, int32_t(total));
    p->dialog->Increment(1);
  } else if (index == total - 1) {
    p->dialog->EndRange();
  } else {
    p->dialog->Increment(1);
  }
  return p->dialog->IsCancelled();
}

}  // namespace

// Each ";" closes a piece, and text after the last one counts too: "Spray;Drip Line;" and
// "Spray;Drip Line" both give two pieces. Empty pieces between two separators are kept, while an
// empty list gives no pieces, so no outlet type matches it.
std::vector<TXString> SplitOutletTypes(const TXString& list) {
  std::vector<TXString> out;
  const std::string s = list.GetStdString();
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ';') continue;
    out.emplace_back(s.substr(start, i - start).c_str());
    start = i + 1;
  }
  if (start < s.size()) out.emplace_back(s.substr(start).c_str());
  return out;
}

bool HasOutletType(const std::vector<TXString>& types, const TXString& type) {
  for (const TXString& t : types)
    if (t == type) return true;
  return false;
}

TXString OutletTypeOf(KDObjectHandle object) {
  // Drip outlets have a fixed type name instead of a "Type" parameter. The text must match the
  // entry used in the zone's outlet-type list, or drip lines are never taken.
  const int16_t kind = Data::GetIrrigationKind(object);
  if (kind == Data::kKindDrip) return TXString("Drip Line");
  if (kind == Data::kKindOutlet) return YDParametricObj(object).GetParamString(TXString("Type"));
  return TXString();
}

// One pass over the document gathers both the sources and the outlets. The list is only appended
// to, so the caller passes an empty one; RegenerateDesignZone then hands it to
// UpdateCoverageAnalysis.
void UpdateDesignInfo(KDObjectHandle zone, std::vector<KDObjectHandle>& outlets) {
  YDParametricObj z(zone);
  const TXString id = z.GetParamString(TXString("Zone ID"));
  const TXString poc = z.GetParamString(TXString("POC Name"));
  const std::vector<TXString> types = SplitOutletTypes(z.GetParamString(TXString("Outlet Types")));
  const YDPolygon2D polygon = WorldZonePolygon(zone);
  int32_t count = 0;
  double total = 0, matched = 0, first = 0;
  bool anyMatched = false, anyPOC = false;
  ForEachDocumentObject([&](KDObjectHandle h) {
    const int16_t kind = Data::GetIrrigationKind(h);
    if (kind == Data::kKindPOC) {
      YDParametricObj p(h);
      // The first source met is remembered as a fallback for a zone whose "POC Name" matches none.
      // With sources of 20 and 35, a zone naming the second gets 35, a zone naming neither gets
      // 20, and a document without sources gives 0.
      if (!anyPOC) first = p.GetParamReal(TXString("Max Safe Flow"));
      anyPOC = true;
      if (p.GetParamString(TXString("POC Name")) == poc) {
        matched = p.GetParamReal(TXString("Max Safe Flow"));
        anyMatched = true;
      }
      return;
    }
    if (kind != Data::kKindOutlet && kind != Data::kKindDrip) return;
    YDParametricObj o(h);
    // An outlet carrying the zone's identifier counts here whatever its type or position;
    // membership is decided by the identifier alone.
    if (o.GetParamString(TXString("Zone ID")) == id) {
      ++count;
      total += o.GetParamReal(TXString("Flow"));
      outlets.push_back(h);
      return;
    }
    // Outlets of other zones, or of none, join the list when their type is listed and their water
    // reaches this zone. They matter for the coverage regions but are left out of the count and
    // the total flow.
    if (!HasOutletType(types, OutletTypeOf(h))) return;
    YDPolygon2D coverage;
    if (CoveragePolygon(h, coverage) && coverage.GetVertexCount() >= 2 && polygon.Overlaps(coverage, kPointTolerance))
      outlets.push_back(h);
  });
  const double maximum = anyMatched ? matched : anyPOC ? first : 0;
  z.SetParamLong(TXString("Outlets Assigned"), count);
  z.SetParamReal(TXString("Total Flow"), total);
  z.SetParamReal(TXString("POC Max Flow"), maximum);
  z.SetParamReal(TXString("POC Flow Diff"), maximum - total);
  // The zero test keeps the division from running without a source flow. A total of 45 against a
  // maximum of 60 gives 75 percent and a difference of 15; a total of 90 gives 150 percent and a
  // difference of -30. Fractions of a percent are cut off, not rounded.
  z.SetParamLong(TXString("POC Flow Utilization"), IsZero(maximum) ? 0 : int32_t(total / maximum * 100));
}

// Splits the zone by the outlets covering each part. The host computes the regions from temporary
// world polygons, and each region is then copied into the zone as a polygon with a class and a
// record of its outlets.
void UpdateCoverageAnalysis(KDObjectHandle zone, const std::vector<KDObjectHandle>& outlets) {
  YDParametricObj z(zone);
  YDPolygon2D local;
  if (!z.GetParamBool(TXString("Show Coverage Analysis")) || !ZonePath(zone, local)) return;
  const CoverageFieldNames names;
  const YDTransformMatrix matrix = EntityMatrix(zone);
  YDPolygon2D boundary = local;
  boundary.TransformBy2D(matrix);
  boundary.SetClosed(true);

  YDFC::Tools::CProgressDlg progress;
  // A quick split shows no dialog at all.
  progress.OpenDelayed(Text("CoverageCalcProgressDlg_Title"), true, 2000);
  progress.SetText(Text("CoverageCalcProgressDlg_Msg"));
  KDObjectHandle boundaryObject = YDPolygon2DObj(boundary).GetHandle();
  std::vector<KDObjectHandle> coverages;
  std::vector<CoverageItem> items;
  for (KDObjectHandle h : outlets) {
    YDPolygon2D coverage;
    // Skipping before either list grows keeps coverages and items in step. The regions refer to
    // outlets by position, so an entry added to one list alone would attach the wrong flows to
    // every later outlet.
    if (!CoveragePolygon(h, coverage)) continue;
    coverage.SetClosed(true);
    coverages.push_back(YDPolygon2DObj(coverage).GetHandle());
    YDParametricObj o(h);
    const bool drip = Data::GetIrrigationKind(h) == Data::kKindDrip;
    items.push_back({o.GetParamString(TXString(drip ? "Manufacturer" : "Nozzle Manufacturer")),
                     o.GetParamReal(TXString("Flow")), o.GetParamReal(TXString("Calc Flow"))});
  }
  Yardlow::CoverageRegions regions;
  ProgressEnv env{&progress};
  const bool done = gSDK->ComputeCoverageRegions(boundaryObject, coverages, regions, &CoverageProgress, &env);
  // The boundary and coverage polygons served only as input. They are deleted before the result is
  // checked, so a failed or stopped split removes them as well.
  gSDK->DeleteObject(boundaryObject, false);
  for (KDObjectHandle c : coverages) gSDK->DeleteObject(c, false);
  if (!done) {
    // A split that failed or was stopped leaves nothing behind.
    for (const auto& r : regions)
      if (r.region) gSDK->DeleteObject(r.region, false);
    progress.EndRange();
    progress.Close();
    return;
  }
  progress.BeginRange(5, int32_t(regions.size()));
  // Only looked up here; the format is created further down when the first region needs a record,
  // so a split without usable regions adds no format to the document.
  KDObjectHandle format = CoverageFormat(names, false);
  Data::CAutomatricClass classes;
  for (const auto& r : regions) {
    if (r.region && YDPolygon2DObj::IsPolygon2DObject(r.region)) {
      YDPolygon2DObj source(r.region);
      YDPolygon2D outline;
      source.GetPolygon(outline);
      std::vector<YDPolygon2D> holes;
      source.GetHolePolygons(holes);
      // Regions come back in world coordinates, but objects inside the zone are stored in the
      // zone's own. Without the inverse transform, a moved or rotated zone would have its matrix
      // applied twice. The holes need the same treatment.
      outline.InverseTransformBy(matrix);
      outline.SetClosed(true);
      YDPolygon2DObj made(outline);
      for (YDPolygon2D& hole : holes) {
        hole.InverseTransformBy(matrix);
        hole.SetClosed(true);
        made.AddHole(hole);
      }
      gSDK->AddObjectToContainer(made.GetHandle(), zone);
      const size_t b = r.coverages.size();
      // A single entry of 0 marks a region no outlet reaches, so it must not count as one
      // coverage. For example {0} gives 0, {3} gives 1 and six entries give 6, which the next line
      // limits to 4, the highest class used.
      const int32_t m = b == 1 ? (r.coverages[0] != 0 ? 1 : 0) : int32_t(b);
      classes.ApplyCoverageClass(made.GetHandle(), std::min(m, 4));
      if (!format) format = CoverageFormat(names, true);
      YDRecordObj record(format, made.GetHandle(), true, YDFC::YDObjects::kRecordKindOrdinary);
      size_t k = 0;
      double sumDesign = 0, sumCalc = 0;
      for (int64_t index : r.coverages) {
        if (k >= names.slots.size()) break;
        // Indices count from 1, with index 3 meaning items[2]. Entries outside the list are passed
        // over without using up a slot, so the filled slots have no gaps.
        if (index <= 0 || size_t(index) > items.size()) continue;
        const CoverageItem& item = items[size_t(index) - 1];
        record.SetFieldString(names.slots[k].model, item.model);
        record.SetFieldReal(names.slots[k].design, item.design);
        record.SetFieldReal(names.slots[k].calc, item.calc);
        sumDesign += item.design;
        sumCalc += item.calc;
        ++k;
      }
      // The overlap count and both sums cover exactly the outlets written into slots, so the
      // record agrees with itself.
      record.SetFieldLong(names.overlap, int32_t(k));
      record.SetFieldReal(names.sumDesign, sumDesign);
      record.SetFieldReal(names.sumCalc, sumCalc);
    }
    // The host's region is deleted whether or not it was a polygon that could be copied; the zone
    // keeps only the new polygon.
    if (r.region) gSDK->DeleteObject(r.region, false);
    progress.Increment(1);
  }
  progress.EndRange();
  progress.Close();
}

// Reads "Total Flow" and "POC Max Flow" from the zone's parameters, so UpdateDesignInfo must have
// run before it. The label position is kept in the control point, in the zone's own coordinates.
void DrawZoneLabels(KDObjectHandle zone) {
  YDParametricObj z(zone);
  const bool showID = z.GetParamBool(TXString("Show Zone ID"));
  const bool showFlow = z.GetParamBool(TXString("Show Flow"));
  if (!showID && !showFlow) {
    // The stored position is left alone, so labels switched on again return to where they were.
    z.SetControlPointVisibility(0, false);
    return;
  }
  YDPoint2D at;
  if (z.GetParamBool(TXString("CtrlPtInited"))) {
    at = YDPoint2D(z.GetParamReal(TXString("ControlPoint01X")), z.GetParamReal(TXString("ControlPoint01Y")));
  } else {
    // On first use the labels go to the centre of the zone's bounds. The flag set below makes this
    // happen once; later regenerations keep the stored point, including one the user has moved.
    WorldRect box{};
    gSDK->GetObjectBounds(zone, box);
    const YDPoint2D centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    at = EntityMatrix(zone).InverseTransformPoint2D(centre);
    z.SetParamReal(TXString("ControlPoint01X"), at.x);
    z.SetParamReal(TXString("ControlPoint01Y"), at.y);
    z.SetParamBool(TXString("CtrlPtInited"), true);
  }
  if (showID) {
    YDFC::YDObjects::YDTextBlockObj text(z.GetParamString(TXString("Zone ID")), at);
    JD_SetTextJustification(gHostCallBack, text.GetHandle(), 2);
    JD_SetTextVerticalAlignment(gHostCallBack, text.GetHandle(), 5);
  }
  if (showFlow) {
    TXString total, maximum;
    // Without the units service both texts stay empty, and the placeholders in the line are then
    // replaced by nothing.
    if (Data::CIrrigationUnitsImpl* units = Data::QueryUnitsService()) {
      units->FormatValue(6, z.GetParamReal(TXString("Total Flow")), total, true);
      units->FormatValue(6, z.GetParamReal(TXString("POC Max Flow")), maximum, true);
      units->Release();
    }
    TXString line = Text("ShowFlowsFormat");
    line.Replace(TXString("%1"), total);
    line.Replace(TXString("%2"), maximum);
    YDFC::YDObjects::YDTextBlockObj text(line, at);
    // Both labels sit at the same point with the same justification; only the vertical alignment
    // differs from that of the identifier.
    JD_SetTextJustification(gHostCallBack, text.GetHandle(), 2);
    JD_SetTextVerticalAlignment(gHostCallBack, text.GetHandle(), 1);
  }
  z.SetControlPointVisibility(0, true);
}

void RegenerateDesignZone(KDObjectHandle zone) {
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, zone);
  // Without a path there is nothing to draw or measure, so the zone's parameters keep their
  // earlier values.
  if (!path) return;
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  gSDK->SetObjectProperty(zone, 800, &on);
  Data::CAutomatricClass().ApplyKindClass(zone, Data::kClassIrrigationDesignZone);
  YDPolygon2D boundary;
  ZonePath(zone, boundary);
  YDPolygon2DObj made(boundary);
  Tools::CopyAttributesAndFillMapping(zone, made.GetHandle());
  gSDK->AddObjectToContainer(made.GetHandle(), zone);
  std::vector<KDObjectHandle> outlets;
  UpdateDesignInfo(zone, outlets);
  UpdateCoverageAnalysis(zone, outlets);
  DrawZoneLabels(zone);
}

// --- extension and sink ---

CExtZoneDesignObj::CExtZoneDesignObj(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, Data::gZoneDesignParamDefs, nullptr), fName(kZoneDesignName) {}

Yardlow::Extension::IParametricEventSink* CExtZoneDesignObj::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtZoneDesignObj_EventSink(owner);
}

void CExtZoneDesignObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(CreateZoneDesignShapePane(this));
}

CExtZoneDesignObj_EventSink::CExtZoneDesignObj_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}

int32_t CExtZoneDesignObj_EventSink::OnInitProperties(int32_t codeRef) {
  if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps))
    props->SetObjectTypePropertyChar(codeRef, 3, 3);
  return 0;
}

int32_t CExtZoneDesignObj_EventSink::OnRecalculate() {
  RegenerateDesignZone(GetCurrentObject());
  return 0;
}

// --- assignment and identifiers ---

void AssignOutletsToZone(const TXString& zoneID, const TXString& outletTypes,
                         std::function<void(KDObjectHandle)> callback) {
  std::vector<KDObjectHandle> outlets;
  std::vector<YDPolygon2D> zones;
  // Outlets and zone polygons are collected first and judged afterwards. An outlet may come before
  // its zone in the document, so testing during the traversal could miss zones not yet seen.
  ForEachDocumentObject([&](KDObjectHandle h) {
    const int16_t kind = Data::GetIrrigationKind(h);
    if (kind == Data::kKindOutlet || kind == Data::kKindDrip) outlets.push_back(h);
    if (kind == Data::kKindDesignZone && YDParametricObj(h).GetParamString(TXString("Zone ID")) == zoneID)
      zones.push_back(WorldZonePolygon(h));
  });
  const std::vector<TXString> types = SplitOutletTypes(outletTypes);
  for (KDObjectHandle h : outlets) {
    YDParametricObj o(h);
    bool assigned = false;
    if (HasOutletType(types, OutletTypeOf(h))) {
      // Only the outlet's location decides here, not its coverage: a sprinkler standing outside
      // the zone is not assigned even if it sprays into it.
      const YDPoint2D at = o.GetLocation();
      for (const YDPolygon2D& zone : zones) {
        if (zone.GetVertexCount() < 3 || !zone.IsPointInsideOrOnBoundary(at, kPointTolerance)) continue;
        if (callback)
          callback(h);
        else
          o.SetParamTextValue(TXString("Zone ID"), zoneID);
        assigned = true;
        // Several zones may share the identifier. Stopping at the first hit ensures the callback
        // runs once per outlet, even where such zones overlap.
        break;
      }
    }
    if (!assigned && !callback && o.GetParamString(TXString("Zone ID")) == zoneID)
      o.SetParamTextValue(TXString("Zone ID"), TXString());
  }
}

// Reads letters as a number with A as 1 and Z as 26, the rightmost letter counting least: "AB" is
// 2 + 1 * 26 = 28. Surrounding blanks are ignored; a lower-case letter or digit makes the result
// 0.
int32_t ZoneLettersValue(const TXString& text) {
  std::string s = text.GetStdString();
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return 0;
  s = s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
  int64_t value = 0, power = 1;
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] < 'A' || s[i] > 'Z') return 0;
    value += (s[i] - 'A' + 1) * power;
    // Long texts end at the largest 32-bit value. Limiting the power as well keeps the products
    // within 64 bits.
    if (value > INT32_MAX) return INT32_MAX;
    power *= 26;
    if (power > INT32_MAX) power = INT32_MAX;
  }
  return int32_t(value);
}

TXString ZoneLetters(int32_t m) {
  std::string out;
  // Counts from 0 where ZoneLettersValue counts from 1, so passing a value in returns the letters
  // after it: "Z" is 26, and 26 gives A, then 26 / 26 - 1 = 0 gives another A, hence "AA". A
  // negative number gives an empty text.
  for (int64_t n = m; n >= 0; n = n / 26 - 1) out.insert(out.begin(), char('A' + n % 26));
  return TXString(out.c_str());
}

TXString NextZoneID(int32_t style) {
  int32_t maximum = 0;
  ForEachDocumentObject([&](KDObjectHandle h) {
    if (Data::GetIrrigationKind(h) != Data::kKindDesignZone) return;
    const TXString id = YDParametricObj(h).GetParamString(TXString("Zone ID"));
    // Identifiers that do not fit the style count as 0 and so do not affect the maximum. Under
    // digits, "12b" reads as 12 and "B" as 0.
    const int32_t v = style == 0 ? std::atoi(id.GetStdString().c_str()) : style == 1 ? ZoneLettersValue(id) : 0;
    maximum = std::max(maximum, v);
  });
  if (style == 0) return Fmt("%d", maximum + 1);
  // No 1 is added here because ZoneLetters already yields the following identifier: a maximum of
  // 28, "AB", gives "AC", and a document without lettered zones gives "A".
  if (style == 1) return ZoneLetters(maximum);
  return TXString();
}

void AssignNextZoneID(const CExtZoneDesignTool_EventSink& tool, KDObjectHandle defaults) {
  // Digits are the fallback when the tool holds no units service to ask for the style.
  int32_t style = 0;
  if (Data::CIrrigationUnitsImpl* units = Data::AsUnitsImpl(tool.GetUnits())) style = units->GetAutomaticIDStyle();
  YDRecordFormatObj(defaults, YDFC::YDObjects::kRecordKindOrdinary)
      .SetFieldTextValue(TXString("Zone ID"), NextZoneID(style));
}

}  // namespace Irrigation::Extensions
