// The pipe fittings the calculation derives: an elbow at every bend of a
// pipe and a junction where a pipe continues into downstream pipes; written
// as small marker lines with a fitting record in each pipe's profile group.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXResourceString.h"
#include "calc/IrrigationCalc.h"
#include "data/DataPipe.h"
#include "data/IrrigationUnits.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordObj.h"

namespace Irrigation::Tools {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

namespace {

double Distance(const YDPoint2D& a, const YDPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// The angle at V between V-A and V-B: 180 for a straight continuation.
double SegmentAngle(const YDPoint2D& a, const YDPoint2D& v, const YDPoint2D& b) {
  const double av = Distance(a, v), vb = Distance(v, b), ab = Distance(a, b);
  const double denominator = 2 * av * vb;
  if (Data::NearlyEqual(denominator, 0)) return 180;
  const double c = (av * av + vb * vb - ab * ab) / denominator;
  if (std::fabs(c) <= 1) return YDFC::Math::MathUtils::RadToDeg(std::acos(c));
  return 180;
}

// Sides by size, then by angle; sizes that are nearly equal count as equal.
// The sides are sorted by insertion (below), which needs no strict weak
// ordering of them.
bool CIrrigationCalc::FittingSideBefore(const SFittingSide& a, const SFittingSide& b) {
  if (!Data::NearlyEqual(a.size, b.size)) return a.size < b.size;
  return a.angle < b.angle;
}

void CIrrigationCalc::CollectFittings() {
  // Each run derives the fittings anew: a second run replaces the first's.
  for (SPiece& p : fPieces) p.fittings.clear();
  ClearReachedMarks();
  for (auto* list : {&fPOCList, &fValveList, &fUnconnectedMainPipes, &fUnconnectedLateralPipes})
    for (size_t i : *list) CollectPipeFittings(i);
  // A fitting has a few sides: sorted in place by insertion, which keeps
  // equal sides in their order as a stable sort does (without its buffer).
  for (SPiece& p : fPieces)
    for (SFitting& f : p.fittings)
      for (size_t i = 1; i < f.sides.size(); ++i)
        for (size_t k = i; k > 0 && FittingSideBefore(f.sides[k], f.sides[k - 1]); --k)
          std::swap(f.sides[k], f.sides[k - 1]);
}

void CIrrigationCalc::CollectPipeFittings(size_t index) {
  if (!fKeepRunning.load() || index >= fPieces.size() || fPieces[index].reached) return;
  fPieces[index].reached = true;
  SPiece& p = fPieces[index];
  if (p.kind == kPipe) {
    p.EnsureData();
    // The pipe's values as the passes wrote them back.
    ReadPassValues();
    const SPassValues& v = fPassValues[index];
    // Each fitting is made in place with the pipe's values: one list of
    // the fittings at its largest, no copies of a first fitting.
    const size_t bends = v.pathCount > 2 ? v.pathCount - 2 : 0;
    p.fittings.reserve(bends + (p.downstream.empty() ? 0 : 1));
    auto made = [&]() -> SFitting& {
      SFitting& f = p.fittings.emplace_back();
      f.material = v.material;
      f.pressure = v.calcOutputPressure;
      f.flow = v.calcFlow;
      f.velocity = v.calcVelocity;
      return f;
    };
    const double size = v.pipeSize;
    // Only a path with bends is walked; a junction needs the ends alone,
    // which the arrays hold.
    if (v.pathCount > 2 && v.flatCount >= 2) {
      const YDPolygon2D& path = *p.path;
      const YDPolygon2D& flat = *p.flatPath;
      for (size_t i = 1; i + 1 < path.GetVertexCount(); ++i) {
        // The bend is where the flattened path has gone as far as the path
        // to this vertex: the segment holding that point turns into the next.
        const double along = flat.GetLengthToPoint(path.GetVertexAt(i), 1e-7);
        YDPoint2D at;
        ptrdiff_t segment = -1;
        if (!flat.PointAtDistance(along, at, segment) || segment < 0) continue;
        const size_t s = size_t(segment);
        if (s + 2 >= flat.GetVertexCount()) continue;
        SFitting& elbow = made();
        elbow.location = flat.GetVertexAt(s + 1);
        elbow.sides = {{size, 0}, {size, SegmentAngle(flat.GetVertexAt(s), flat.GetVertexAt(s + 1), flat.GetVertexAt(s + 2))}};
      }
    }
    if (!p.downstream.empty()) {
      SFitting& junction = made();
      junction.sides.reserve(p.downstream.size() + 1);
      junction.sides.push_back({size, 0});
      for (size_t q : p.downstream) {
        const SPiece& next = fPieces[q];
        const SPassValues& own = v;
        const SPassValues& w = fPassValues[q];
        double angle = 0;
        if (own.flatCount >= 2 && w.flatCount >= 2) {
          // This pipe's outflow segment (from A to V) and q's inflow segment.
          YDPoint2D a = p.reversed ? own.flatEnds[1] : own.flatEnds[2];
          YDPoint2D v = p.reversed ? own.flatEnds[0] : own.flatEnds[3];
          YDPoint2D q0 = next.reversed ? w.flatEnds[3] : w.flatEnds[0];
          YDPoint2D q1 = next.reversed ? w.flatEnds[2] : w.flatEnds[1];
          if (!(v.IsNear(q0, 1e-7) || v.IsNear(q1, 1e-7)) && (a.IsNear(q0, 1e-7) || a.IsNear(q1, 1e-7)))
            std::swap(a, v);
          const YDPoint2D far = v.IsNear(q0, 1e-7) ? q1 : q0;
          angle = SegmentAngle(a, v, far);
          // The junction sits at the end of the outflow segment as drawn
          // (not in flow order) that q's segment touches: its start when
          // that touches, else its end.
          const YDPoint2D& drawnStart = p.reversed ? own.flatEnds[0] : own.flatEnds[2];
          const YDPoint2D& drawnEnd = p.reversed ? own.flatEnds[1] : own.flatEnds[3];
          junction.location =
              drawnStart.IsNear(q0, 1e-7) || drawnStart.IsNear(q1, 1e-7) ? drawnStart : drawnEnd;
        }
        junction.sides.push_back({w.pipeSize, angle});
      }
    }
  }
  // The pieces do not change while fittings are collected: their lists are
  // walked in place.
  for (size_t k = 0; k < fPieces[index].attached.size(); ++k) CollectPipeFittings(fPieces[index].attached[k]);
  for (size_t k = 0; k < fPieces[index].downstream.size(); ++k) CollectPipeFittings(fPieces[index].downstream[k]);
}

namespace {

enum EFittingField {
  kMaterial, kSidesCount, kSizes, kAngles, kPressureText, kFlowText, kVelocityText, kPressure, kFlow, kVelocity,
  kFittingFields
};

// A fitting as its marker holds it: where the marker line starts and the
// values of its record's fields (the texts, the count, the numbers).
struct SFittingMarker {
  YDPoint2D at;
  TXString texts[kFittingFields];
  int32_t sides = 0;
  double reals[kFittingFields] = {};
};


}  // namespace

void CIrrigationCalc::WriteFittingRecords() {
  auto text = [](const char* key) { return TXString(TXModuleStringResource("RecordFormatFitting", key, 1)); };
  const TXString formatName = text("format_name");
  const TXString delimiter = text("list_delimiter");
  // Markers carry the fitting record: without its format in the document
  // there is nothing to write them with.
  KDObjectHandle format = formatName.IsEmpty() ? nullptr : JD_GetNamedObject(gHostCallBack, formatName);
  Data::CUnitsServiceRef units;
  // The fields' names are texts of the module, the same for every fitting:
  // read once per run.
  static const char* const kFieldKeys[kFittingFields] = {
      "field_material",          "field_sides_count",      "field_side_sizes_txt", "field_side_angles_txt",
      "field_calc_pressure_txt", "field_calc_flow_txt",    "field_calc_velocity_txt",
      "field_calc_pressure_val", "field_calc_flow_val",    "field_calc_velocity_val"};
  TXString fieldNames[kFittingFields];
  const bool writing = format && units;
  if (writing)
    for (int k = 0; k < kFittingFields; ++k) fieldNames[k] = text(kFieldKeys[k]);
  std::vector<SFittingMarker> markers;
  // The texts of values met before in this run (the sizes and angles of
  // the sides repeat from fitting to fitting, a pipe's values on each of
  // its fittings): each is formatted once.
  std::map<std::pair<int32_t, double>, TXString> texts;
  TXString unordered;
  auto formatted = [&](int32_t kind, double value) -> const TXString& {
    // A NaN has no place in the ordered map.
    if (std::isnan(value)) {
      unordered.Clear();
      units->FormatValue(kind, value, unordered, true);
      return unordered;
    }
    auto [it, added] = texts.try_emplace({kind, value});
    if (added) units->FormatValue(kind, value, it->second, true);
    return it->second;
  };
  for (SPiece& p : fPieces) {
    if (p.kind != kPipe) continue;
    markers.clear();
    if (writing)
      for (const SFitting& f : p.fittings) {
        SFittingMarker& m = markers.emplace_back();
        m.at = f.location;
        for (size_t i = 0; i < f.sides.size(); ++i) {
          if (i) {
            m.texts[kSizes] += delimiter;
            m.texts[kAngles] += delimiter;
          }
          m.texts[kSizes] += formatted(4, f.sides[i].size);
          m.texts[kAngles] += formatted(3, f.sides[i].angle);
        }
        m.texts[kMaterial] = f.material;
        m.sides = int32_t(f.sides.size());
        m.texts[kPressureText] = formatted(7, f.pressure);
        m.texts[kFlowText] = formatted(6, f.flow);
        m.texts[kVelocityText] = formatted(8, f.velocity);
        // ConvertToUnit is the units service's ToUnit (by kind) under the
        // name the calculation calls it by.
        m.reals[kPressure] = units->ConvertToUnit(7, f.pressure);
        m.reals[kFlow] = units->ConvertToUnit(6, f.flow);
        m.reals[kVelocity] = units->ConvertToUnit(8, f.velocity);
      }
    // Every run makes each pipe's markers anew; the old group goes.
    KDObjectHandle existing = JD_GetCustomObjectProfileGroup(gHostCallBack, p.handle);
    KDObjectHandle group = nullptr;
    for (const SFittingMarker& m : markers) {
      if (!group) group = YDFC::YDObjects::YDGroupObj().GetHandle();
      YDFC::YDObjects::YDLine2DObj line(m.at, YDPoint2D(m.at.x + 1, m.at.y));
      line.AddToContainer(group);
      YDFC::YDObjects::YDRecordObj record(format, line.GetHandle(), true, 0);
      if (!record.GetHandle()) continue;
      // Set by the fields' names, in the order the marker's readers expect.
      record.SetFieldTextValue(fieldNames[kMaterial], m.texts[kMaterial]);
      record.SetFieldLong(fieldNames[kSidesCount], m.sides);
      for (int k : {kSizes, kAngles, kPressureText, kFlowText, kVelocityText})
        record.SetFieldTextValue(fieldNames[k], m.texts[k]);
      for (int k : {kPressure, kFlow, kVelocity}) record.SetFieldReal(fieldNames[k], m.reals[k]);
    }
    if (group || existing) JD_SetCustomObjectProfileGroup(gHostCallBack, p.handle, group);
  }
}

}  // namespace Irrigation::Tools
