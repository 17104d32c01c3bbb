// Shapes turned about an axis and surfaces lofted between outlines, as the
// irrigation objects draw their spray in 3D, and polygons cut from curved
// paths at a chosen number of segments.
//
// A sweep (node type 34) holds its profile as its member and keeps its start
// and sweep angles, its largest step and its rise per turn; its surface is
// computed from the profile when it is asked for. A lofted surface (node
// type 113) holds hidden copies of the two outlines it joins. The dump shows
// each with the bounds of its surface in the frame of its container.
#include "document/Revolved.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {

namespace {
using namespace routines;

WorldPt3 Apply(const TransformMatrix& m, double x, double y, double z) {
  return WorldPt3{x * m.mat[0][0] + y * m.mat[1][0] + z * m.mat[2][0] + m.mat[3][0],
                  x * m.mat[0][1] + y * m.mat[1][1] + z * m.mat[2][1] + m.mat[3][1],
                  x * m.mat[0][2] + y * m.mat[1][2] + z * m.mat[2][2] + m.mat[3][2]};
}

// The steps of a turn: at least one, none longer than the segment angle
// (10 degrees when it gives none).
int StepsOf(double sweep, double segment) {
  const double step = segment > 1e-9 ? segment : 10;
  return std::max(1, int(std::ceil(std::fabs(sweep) / step - 1e-9)));
}

}  // namespace

bool SweepSurfacePoints(const Document& doc, const Object& sweep, std::vector<WorldPt3>& points) {
  points.clear();
  if (sweep.type != kSweepNode || !sweep.solid) return false;
  std::vector<WorldPt> profile;
  for (ObjectId id : doc.ListOf(sweep.id, ListKind::Members)) {
    const Object* member = doc.Find(id);
    if (!member) continue;
    for (const WorldPt& p : geom::Outline(doc, *member).points) profile.push_back(p);
    break;  // one profile
  }
  if (profile.empty()) return false;
  const SolidData& data = *sweep.solid;
  const int steps = StepsOf(sweep.sweepAngle, data.segmentAngle);
  for (int i = 0; i <= steps; ++i) {
    const double turned = sweep.sweepAngle * i / steps;
    const double a = (sweep.startAngle + turned) * geom::kDegToRad;
    const double lift = data.rise * turned / 360;
    for (const WorldPt& p : profile)
      points.push_back(Apply(sweep.matrix, p.x * std::sin(a), p.y + lift, p.x * std::cos(a)));
  }
  return true;
}

bool LoftSurfacePoints(const Document& doc, const Object& loft, std::vector<WorldPt3>& points) {
  points.clear();
  if (loft.type != kNurbsSurfaceNode) return false;
  for (ObjectId id : doc.ListOf(loft.id, ListKind::Members))
    if (const Object* outline = doc.Find(id))
      for (const WorldPt3& p : outline->verts3) points.push_back(Apply(loft.matrix, p.x, p.y, p.z));
  // The surface is ruled between the two outlines: it lies within their
  // points' bounds.
  return !points.empty();
}

bool RevolvedDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j) {
  using Json = nlohmann::ordered_json;
  std::vector<WorldPt3> points;
  if (o.type == kSweepNode) {
    j["start"] = o.startAngle;
    j["sweep"] = o.sweepAngle;
    if (o.solid) j["segment angle"] = o.solid->segmentAngle, j["rise"] = o.solid->rise;
    Json rows = Json::array();
    for (const auto& row : o.matrix.mat) rows.push_back(Json::array({row[0], row[1], row[2]}));
    j["matrix"] = rows;
    SweepSurfacePoints(doc, o, points);
  } else if (o.type == kNurbsSurfaceNode) {
    if (o.solid) j["loft flags"] = Json::array({o.solid->loftFlags[0], o.solid->loftFlags[1]});
    LoftSurfacePoints(doc, o, points);
  } else {
    return false;
  }
  if (!points.empty()) {
    WorldPt3 lo{DBL_MAX, DBL_MAX, DBL_MAX}, hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const WorldPt3& p : points) {
      lo = WorldPt3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = WorldPt3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    j["bounds"] = Json::array({Json::array({lo.x, lo.y, lo.z}), Json::array({hi.x, hi.y, hi.z})});
  }
  return true;
}

namespace {

KDObjectHandle ConvertToPolygonN(KDObjectHandle h, int16_t flag, int16_t segments) {
  auto convert = Host::Current()->Routines().Get<YDFC::Routines::Info::ConvertToPolygonRes>();
  if (!convert || !Obj(h)) return nullptr;
  // The outline's resolution counts the segments of a full circle; a curved
  // vertex takes an eighth of it.
  const int16_t perCircle = int16_t(std::clamp(int(segments), 1, 512) * 8);
  return convert(h, flag != 0, perCircle);
}

KDObjectHandle CreateSweep(double startAngle, double sweepAngle, double segmentAngle, double rise) {
  if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle) || !std::isfinite(segmentAngle) ||
      !std::isfinite(rise))
    return nullptr;
  Object& sweep = Doc().NewObject(kSweepNode);
  sweep.startAngle = startAngle;
  sweep.sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
  SolidData& data = Own(sweep.solid);
  data.segmentAngle = segmentAngle;
  data.rise = rise;
  return H(sweep.id);
}

KDObjectHandle CreateLoft(KDObjectHandle group, bool flag1, bool flag2) {
  Object* g = ObjOf(group, {kGroupNode});
  if (!g) return nullptr;
  Document& doc = Doc();
  std::vector<ObjectId> outlines;
  for (ObjectId id : doc.ListOf(g->id, ListKind::Members)) {
    const Object* m = doc.Find(id);
    if (!m || m->type != kPoly3DNode || m->verts3.size() < 2) return nullptr;
    outlines.push_back(id);
  }
  if (outlines.size() != 2) return nullptr;
  const ObjectId at = g->id;
  Object& loft = doc.NewObject(kNurbsSurfaceNode);
  const ObjectId id = loft.id;
  loft.classIndex = g->classIndex;
  loft.attrs = g->attrs;
  SolidData& data = Own(loft.solid);
  data.loftFlags[0] = flag1;
  data.loftFlags[1] = flag2;
  for (ObjectId outline : outlines) {
    Object* copy = doc.Duplicate(outline);
    if (!copy) continue;
    copy->visible = false;  // what the surface is made of, not what it shows
    doc.LinkAtEnd(copy->id, id, ListKind::Members);
  }
  if (doc.Find(at)->links.list != ListKind::None) doc.LinkAfter(id, at);
  return H(id);
}

void InstallRevolved(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::ConvertToPolygonN>(&ConvertToPolygonN);
  sdk.On<YDFC::SDKOps::CreateSweep>(&CreateSweep);
  sdk.On<YDFC::SDKOps::CreateLoft>(&CreateLoft);
}

HostPart partRevolved("turned sweeps and lofts", &InstallRevolved, 1);

}  // namespace
}  // namespace ydhost
