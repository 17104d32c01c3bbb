// The pipe's sleeves drawn: along each sleeve's stretch of the path two
// lines at "Sleeve Offset" on either side, in the sleeve class.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/AutoClass.h"
#include "data/ObjConnected.h"
#include "pipe/ExtPipeObj.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

void DrawSide(const YDPolygon2D& side) {
  if (side.GetVertexCount() < 2) return;
  YDPolygon2DObj line(side);
  if (!line.GetHandle()) return;
  // ApplyAutomaticClass is what the module's account of its services calls this; the automatic classes' own
  // account names it ApplyKindClass, and that name holds.
  Data::CAutomatricClass().ApplyKindClass(line.GetHandle(), Data::kClassPipeSleeve);
  line.GetObjectAttr().SetFillNone();
}

bool Near(const YDPoint2D& a, const YDPoint2D& b, double tolerance) { return a.IsNear(b, tolerance); }

}  // namespace

bool CExtPipeObj_EventSink::OffsetSleevePiece(KDObjectHandle piece, double offset, double tolerance,
                                              YDPolygon2D& positive, YDPolygon2D& negative) {
  double w = offset;
  bool retry = false;
  // OffsetPathBothSides is what the module's account of its services calls this; the path geometry's own account
  // names it BuildOffsetOutlines, and that name holds.
  if (Tools::BuildOffsetOutlines(piece, w, tolerance, positive, negative, retry)) return true;
  if (!retry) return false;
  std::vector<YDPoint2D> crossings;
  Tools::FlattenedPathOf(piece).GetSelfIntersections(crossings, false);
  // OffsetPathBothSidesAtIntersections is what the module's account of its services calls this; the path geometry's
  // own account names it BuildOffsetOutlinesSplit, and that name holds.
  return Tools::BuildOffsetOutlinesSplit(piece, offset, crossings, tolerance, positive, negative);
}

bool CExtPipeObj_EventSink::ChooseSleeveSide(const YDPolygon2D& positive, const YDPolygon2D& negative,
                                             const std::vector<YDPoint2D>& placed, bool& usePositive) {
  const bool hasPositive = positive.GetVertexCount() > 0, hasNegative = negative.GetVertexCount() > 0;
  if (!hasPositive && !hasNegative) return false;
  if (!hasPositive) {
    usePositive = false;
    return true;
  }
  if (!hasNegative || placed.empty()) {
    usePositive = true;
    return true;
  }
  // Continue on the side the previous sleeve ended on.
  const YDPoint2D& last = placed.back();
  const double toNegative = last.DistanceTo(negative.GetVertexAt(0));
  const double toPositive = last.DistanceTo(positive.GetVertexAt(0));
  usePositive = toNegative > toPositive && !Data::NearlyEqual(toNegative, toPositive);
  return true;
}

bool CExtPipeObj_EventSink::AddSleeveSides(const YDPolygon2D& positive, const YDPolygon2D& negative,
                                           std::vector<YDPoint2D>& points) {
  bool usePositive = true;
  if (!ChooseSleeveSide(positive, negative, points, usePositive)) return false;
  DrawSide(positive);
  DrawSide(negative);
  const YDPolygon2D& side = usePositive ? positive : negative;
  points.push_back(side.GetVertexAt(0));
  points.push_back(side.GetVertexAt(side.GetVertexCount() - 1));
  return true;
}

std::vector<YDPoint2D> CExtPipeObj_EventSink::DrawSleeves(KDObjectHandle h, const YDPolygon2D& path, double scale,
                                                          const Data::CObjPipe& pipe) {
  std::vector<YDPoint2D> points;
  // GetSleeves is what the module's account of its services calls this; the pipe record's own account names it
  // GetSleeveSegments, and that name holds.
  const auto& sleeves = pipe.GetSleeveSegments();
  if (sleeves.empty() || path.GetVertexCount() < 2) return points;
  YDPolygon2DObj pathObject(path);
  if (!pathObject.GetHandle()) return points;
  const double offset = YDParametricObj(h).GetParamReal("Sleeve Offset");
  const double tolerance = 0.01 * scale, sideTolerance = 4 * scale;

  std::vector<YDPoint2D> cuts;
  for (size_t i = sleeves.size(); i-- > 0;) {
    cuts.push_back(sleeves[i].end);
    cuts.push_back(sleeves[i].start);
  }
  std::vector<KDObjectHandle> pieces = Tools::SplitPolylineObjectAt(pathObject.GetHandle(), cuts);

  for (const auto& sleeve : sleeves) {
    const YDPoint2D &s = sleeve.start, &e = sleeve.end;
    size_t found = pieces.size();
    for (size_t i = 0; i < pieces.size() && found == pieces.size(); ++i) {
      YDPolygon2D p;
      YDPolygon2DObj(pieces[i]).GetPolygon(p);
      if (p.GetVertexCount() < 2) continue;
      const YDPoint2D &a = p.GetVertexAt(0), &b = p.GetVertexAt(p.GetVertexCount() - 1);
      if ((Near(a, s, tolerance) && Near(b, e, tolerance)) || (Near(a, e, tolerance) && Near(b, s, tolerance)))
        found = i;
    }
    YDPolygon2D positive, negative;
    bool usePositive = true;
    if (found < pieces.size()) {
      if (!OffsetSleevePiece(pieces[found], offset, sideTolerance, positive, negative) ||
          !AddSleeveSides(positive, negative, points)) {
        points.push_back(s);
        points.push_back(e);
      }
      YDObject::DeleteObject(pieces[found], false);
      pieces.erase(pieces.begin() + long(found));
      continue;
    }
    if (!Near(s, e, tolerance)) continue;  // a stretch that matches no piece draws nothing
    // A sleeve of length 0: its points on the side of the piece at S.
    for (KDObjectHandle piece : pieces) {
      YDPolygon2D p;
      YDPolygon2DObj(piece).GetPolygon(p);
      if (p.GetVertexCount() < 2) continue;
      const bool starts = Near(p.GetVertexAt(0), s, tolerance);
      if (!starts && !Near(p.GetVertexAt(p.GetVertexCount() - 1), s, tolerance)) continue;
      if (OffsetSleevePiece(piece, offset, sideTolerance, positive, negative) &&
          ChooseSleeveSide(positive, negative, points, usePositive)) {
        const YDPolygon2D& side = usePositive ? positive : negative;
        const YDPoint2D at = starts ? side.GetVertexAt(0) : side.GetVertexAt(side.GetVertexCount() - 1);
        points.push_back(at);
        points.push_back(at);
      } else {
        points.push_back(s);
        points.push_back(e);
      }
      break;
    }
  }
  Tools::DeletePathPieces(pieces);
  pathObject.DeleteObject(true);
  return points;
}

}  // namespace Irrigation::Extensions
