#include "AnglegaugeTool.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "IDTMSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ToolFrameAnswers.h"
#include "TXStringArray.h"
#include "Win32Sound.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/math/HostVector3.h"

namespace Protractor {

using namespace YDFC::ExtensionSupport;

const ToolDefinitionByIndex kProtractorDefinition{
    0,     "Protractor", {1, 0, 0, 0, 0, 0, 0, 0}, 11100, 3, 0, 0, 1, 0, 11100, 1, 11100, 2, 128, 16, 0, 0, " ",
    "YDCorestage/Protractor/ToolIcon.png", ""};

namespace {

constexpr int16_t kTexts = 11000;
constexpr double kTolerance = 1e-13;
constexpr double kDegrees = 57.29577951308232;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

bool Near(double a, double b) {
  const double d = std::fabs(a - b);
  if (std::fabs(a) <= kTolerance || std::fabs(b) <= kTolerance) return d <= kTolerance;
  return d <= std::fmax(std::fabs(a), std::fabs(b)) * kTolerance;
}
bool Near3(const WorldPt3& a, const WorldPt3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

WorldPt3 Sub(const WorldPt3& a, const WorldPt3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
WorldPt3 Add(const WorldPt3& a, const WorldPt3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
WorldPt3 Mul(const WorldPt3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
WorldPt3 Cross(const WorldPt3& a, const WorldPt3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

bool Pickable(int16_t type) { return type >= 0 && type <= 21 && ((kPickableTypes >> type) & 1) != 0; }

// Distance of p from the infinite line a-b.
double LineDistance(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  if (!Near(dx, 0) || !Near(dy, 0)) {
    const double l = std::hypot(dx, dy);
    dx /= l, dy /= l;
  }
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx);
}

// The foot of p on the line a-b (2D).
WorldPt3 Foot(const WorldPt3& p, const WorldPt3& a, const WorldPt3& b) {
  const WorldPt3 u = Sub(b, a);
  const double uu = Dot(u, u);
  if (uu == 0) return a;
  return Add(a, Mul(u, Dot(Sub(p, a), u) / uu));
}

// A point of the active plane in the plane of object h.
WorldPt InObjectPlane(KDObjectHandle h, const WorldPt& at) {
  return YDFC::Math::PointInObjectPlane(at, gSDK->GetActivePlanarRef(), gSDK->GetPlanarRef(h));
}

}  // namespace

double RayAngle(double ux, double uy, double vx, double vy) {
  auto norm = [](double& x, double& y) {
    if (!Near(x, 0) || !Near(y, 0)) {
      const double l = std::hypot(x, y);
      x /= l, y /= l;
    }
  };
  norm(ux, uy);
  norm(vx, vy);
  const double x = ux * vx + uy * vy;
  if (x > 0 && std::fabs(x - 1) <= kTolerance) return 0;
  if (x < 0 && std::fabs(x + 1) <= kTolerance) return 180;
  return std::acos(std::clamp(x, -1.0, 1.0)) * kDegrees;
}

double ThreePointAngle(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c) {
  const WorldPt3 u = Sub(a, b), v = Sub(c, b);
  if (Dot(u, u) < 0.001 || Dot(v, v) < 0.001) return 0;
  WorldPt3 nu, nv;
  YDFC::Math::HostVector3Normalized(u, nu);
  YDFC::Math::HostVector3Normalized(v, nv);
  return std::acos(std::clamp(Dot(nu, nv), -1.0, 1.0)) * 180 / M_PI;
}

bool EdgesMeet(const WorldPt3& p, const WorldPt3& q, const WorldPt3& a, const WorldPt3& b) {
  if (Near3(p, a) || Near3(p, b) || Near3(q, a) || Near3(q, b)) return true;
  const WorldPt3 u = Sub(q, p), v = Sub(b, a);
  const double uu = Dot(u, u), vv = Dot(v, v), uv = Dot(u, v);
  const double det = uu * vv - uv * uv;
  if (det < 1e-4) return false;
  const WorldPt3 w = Sub(p, a);
  const double s = (uv * Dot(v, w) - vv * Dot(u, w)) / det;
  const double t = (uu * Dot(v, w) - uv * Dot(u, w)) / det;
  const WorldPt3 d = Sub(Add(p, Mul(u, s)), Add(a, Mul(v, t)));
  return std::sqrt(Dot(d, d)) < 1;
}

CProtractor_Ext::CProtractor_Ext(CallBackBlock* block) : YDExtensionTool(block, kProtractorDefinition) {}

const TXString& CProtractor_Ext::GetUniversalName() {
  fUniversalName = TXString("Anglegauge");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CProtractor_Ext::CreateEventSink(IYDUnknown*) {
  // The sink keeps no owner: it answers every code itself.
  return new (std::nothrow) CProtractor_EventSink();
}

void CProtractor_EventSink::ModePreferences() {
  const int32_t values[2][3] = {{0, 0, 2}, {3, 2, 1}};
  const int32_t* v = values[fMode == 2 ? 1 : 0];
  JD_SetPreference(gHostCallBack, 402, &v[0]);
  JD_SetPreference(gHostCallBack, 403, &v[1]);
  JD_SetPreference(gHostCallBack, 404, &v[2]);
}

void CProtractor_EventSink::ShowAngle(double degrees) {
  fLastAngle = degrees;
  TXString text;
  JD_NumberToAngleText(gHostCallBack, degrees, text);
  JD_SetDataBarFieldValue(gHostCallBack, 1, text);
}

void CProtractor_EventSink::DataBar() {
  const int32_t n = JD_GetToolPointCount(gHostCallBack);
  const int16_t shown = 25, none = 1;
  auto field1 = [this]() {
    JD_SetDataBarField(gHostCallBack, 1, 65, Text(3));
    ShowAngle(0);
  };
  if (fMode == 1) {
    JD_SetPreference(gHostCallBack, 406, &shown);
    if (n == 1) {
      field1();
      // Host routine 216: the data bar's flag, off once the fields are labelled.
      JD_Routine216(gHostCallBack, false);
    }
  } else if (n > 1) {
    JD_SetPreference(gHostCallBack, 406, &shown);
    for (int16_t f = 1; f <= 6; ++f) JD_SetDataBarField(gHostCallBack, f, 0, TXString());
    field1();
    JD_Routine216(gHostCallBack, false);
  } else {
    JD_SetPreference(gHostCallBack, 406, &none);
  }
}

void CProtractor_EventSink::Setup() {
  JD_SetPreference(gHostCallBack, 9999, reinterpret_cast<const void*>(intptr_t(1)));
  TXStringArray images;
  images.Append(TXString("Yardlow/ModeViewBar/Protractor_Mode1.png"));
  images.Append(TXString("Yardlow/ModeViewBar/Protractor_Mode2.png"));
  gSDK->AddModeBarRadioGroup(fMode, images, 0);
  Yardlow::SModeBarButtonHelp help[2];
  help[0].name = Text(6);
  help[0].help = TXIndexedResourceString(200);
  help[1].name = Text(7);
  help[1].help = TXIndexedResourceString(201);
  gSDK->SetModeBarHelpTexts(help, 2);
  gSDK->SetToolHelpText(Text(int16_t(fMode + 5)), Text(fMode));
  ModePreferences();
  DataBar();
}

void CProtractor_EventSink::ModeChange(int32_t value) {
  if (value == fMode) {
    ModePreferences();
    DataBar();
    return;
  }
  gSDK->CancelToolAction();
  if (value == 1) gSDK->SetToolHelpText(Text(6), Text(1));
  if (value == 2) gSDK->SetToolHelpText(Text(7), Text(2));
  fMode = int16_t(value);
  ModePreferences();
  DataBar();
}

bool CProtractor_EventSink::EdgeOf2DObject(KDObjectHandle h, int16_t part, const WorldPt& at, WorldPt3& a,
                                           WorldPt3& b) {
  if (!h || (part != 2 && part != 3)) return false;
  const int16_t type = gSDK->GetObjectType(h);
  if (!Pickable(type)) return false;
  const int32_t own = gSDK->GetPlanarRef(h);
  const WorldPt p = InObjectPlane(h, at);
  WorldPt ea, eb;
  if (type == 2) {
    if (!gSDK->GetLineEndpoints(h, ea, eb)) return false;
  } else if (type == 3 || type == 13) {
    WorldPt c[5];
    for (int16_t i = 1; i <= 4; ++i)
      if (!gSDK->GetBoxCorner(h, i, c[i])) return false;
    const int sides[4][2] = {{1, 4}, {2, 3}, {1, 2}, {4, 3}};
    double best = 1e300;
    for (const auto& s : sides) {
      const double d = LineDistance(p, c[s[0]], c[s[1]]);
      if (d < best) best = d, ea = c[s[0]], eb = c[s[1]];
    }
  } else {
    const int16_t n = gSDK->GetVertexCount(h);
    if (n < 2) return false;
    std::vector<WorldPt> v(static_cast<size_t>(n));
    for (int16_t i = 1; i <= n; ++i) {
      int16_t vt = 0;
      double r = 0;
      gSDK->GetPolylineVertex(h, i, v[size_t(i - 1)], vt, r);
    }
    const bool closed = gSDK->IsPolyClosed(h);
    KDObjectHandle scratch = JD_Create3DPolygon(gHostCallBack);
    for (const WorldPt& q : v) JD_Add3DPolyVertex(gHostCallBack, scratch, WorldPt3{q.x, q.y, 0}, false);
    if (closed && (v.back().x != v.front().x || v.back().y != v.front().y))
      JD_Add3DPolyVertex(gHostCallBack, scratch, WorldPt3{v.front().x, v.front().y, 0}, true);
    WorldPt3 nearest{1e100, 1e100, 1e100};
    const bool found = scratch && gSDK->GetClosestPoint(scratch, WorldPt3{p.x, p.y, 0}, nearest);
    if (scratch) gSDK->DeleteObject(scratch, false);
    double t = 0;
    gSDK->GetHostTolerance(5, t);
    ea = v[0], eb = v[1];
    if (found) {
      const WorldPt q = XY(nearest.x, nearest.y);
      auto contains = [&](const WorldPt& s, const WorldPt& e) {
        return LineDistance(q, s, e) <= t &&
               std::hypot(q.x - s.x, q.y - s.y) + std::hypot(q.x - e.x, q.y - e.y) <
                   std::hypot(e.x - s.x, e.y - s.y) + 2 * t;
      };
      bool hit = false;
      for (size_t i = 1; i < v.size() && !hit; ++i)
        if (contains(v[i - 1], v[i])) ea = v[i - 1], eb = v[i], hit = true;
      if (!hit && closed && contains(v.back(), v.front())) ea = v.back(), eb = v.front();
    }
  }
  gSDK->PlanarPointTo3D(own, ea, a);
  gSDK->PlanarPointTo3D(own, eb, b);
  return true;
}

bool CProtractor_EventSink::EdgeUnderCursor(Edge& out) { return ObjectEdgeUnderCursor(out) || SiteEdgeUnderCursor(out); }

bool CProtractor_EventSink::ObjectEdgeUnderCursor(Edge& out) {
  KDObjectHandle h = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(h, part, extra);
  WorldPt at{1e100, 1e100};
  gSDK->GetCursorPoint(at);
  if (h && EdgeOf2DObject(h, part, at, out.a, out.b)) {
    out.object = h;
    out.screenPlane = gSDK->IsScreenPlaneObject(h);
    return true;
  }
  if (h && part == 2 && gSDK->GetEdgeUnderCursor3D(gSDK->GetCursorPlanarRef(), h, out.a, out.b)) {
    out.object = h;
    // What counts is the object, whichever way its edge was found.
    out.screenPlane = gSDK->IsScreenPlaneObject(h);
    return true;
  }
  return false;
}

bool CProtractor_EventSink::SiteEdgeUnderCursor(Edge& out) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) != 0 || !raw) return false;
  auto* dtm = static_cast<Yardlow::Extension::IDTMSupport*>(raw);
  KDObjectHandle model = nullptr;
  const bool found = dtm->HasSiteModel() && dtm->PickEdgeAtCursor(100, model, out.a, out.b);
  dtm->Release();
  if (found) out.site = true;
  return found;
}

// The gauge measures between edges, so what it shows under the cursor is the
// edge it would take, not the whole object, and a locked object's edge is
// measured like any other: the tools' common rule of highlighting the object
// under the cursor when it is not locked gives way to the gauge's own.
int32_t CProtractor_EventSink::Hover() {
  if (fMode == 2) return 103;
  gSDK->ClearHighlight();
  uint8_t highlight = 0;
  gSDK->GetHostVariable(1007, &highlight);
  const int32_t n = JD_GetToolPointCount(gHostCallBack);
  if (highlight && n > 0) {
    if (fPlane == 0)
      gSDK->HighlightSegment(XY(fHoverA.x, fHoverA.y), XY(fHoverB.x, fHoverB.y));
    else
      gSDK->HighlightSegment3D(fHoverA, fHoverB);
  }
  Edge e;
  if (!EdgeUnderCursor(e)) return 147;
  if (n == 1 && !EdgesMeet(fFirstA, fFirstB, e.a, e.b)) return 147;
  if (highlight) {
    if (n == 0) fHoverA = e.a, fHoverB = e.b;
    if (!e.site && e.screenPlane)
      gSDK->HighlightSegment(XY(e.a.x, e.a.y), XY(e.b.x, e.b.y));
    else
      gSDK->HighlightSegment3D(e.a, e.b);
  }
  return 103;
}

void CProtractor_EventSink::Click() {
  WorldPt clicked{1e100, 1e100};
  if (fMode == 1 && gSDK->GetToolPoint(0, clicked)) {
    Edge e;
    if (!EdgeUnderCursor(e)) {
      MessageBeep(UINT(-1));
      gSDK->RejectToolPoint();
    } else {
      if (!e.site && !e.screenPlane && fPlane != 0) {
        WorldPt3 cursor;
        gSDK->GetCursorPoint3D(cursor);
        const WorldPt3 u = Sub(e.b, e.a);
        const double uu = Dot(u, u);
        const double t = uu > 0 ? std::clamp(Dot(Sub(cursor, e.a), u) / uu, 0.0, 1.0) : 0;
        fClick = Add(e.a, Mul(u, t));
      } else if (!e.site) {
        const WorldPt own = InObjectPlane(e.object, clicked);
        const WorldPt3 foot = Foot(WorldPt3{own.x, own.y, 0}, WorldPt3{e.a.x, e.a.y, 0}, WorldPt3{e.b.x, e.b.y, 0});
        fClick = WorldPt3{foot.x, foot.y, 0};
      } else {
        WorldPt3 cursor;
        gSDK->GetCursorPoint3D(cursor);
        fClick = Foot(cursor, e.a, e.b);
      }
      if (e.site) {
        fPlane = -1;
      } else if (e.screenPlane) {
        fPlane = 0;
      } else {
        int32_t ref = 0;
        fPlane = gSDK->GetObjectPlanarRef(e.object, ref) ? ref : -1;
      }
      fFirstA = e.a;
      fFirstB = e.b;
    }
  }
  ModePreferences();
  DataBar();
  gSDK->SetHostVariable(9999, reinterpret_cast<const void*>(intptr_t(1)));
}

namespace {

// The matrix of a plane id: the current container's for the screen plane.
bool PlaneMatrix(int32_t plane, TransformMatrix& out) {
  if (plane != 0) return gSDK->GetPlanarRefMatrix(plane, out);
  gSDK->GetLayerMatrix(gSDK->GetCurrentContainer(), out);
  return true;
}

// A 3D point in the 2D frame of a plane id.
bool InPlane(int32_t plane, const WorldPt3& p, WorldPt& out) {
  out = XY(p.x, p.y);
  return plane == 0 ? gSDK->WorldToLayerPoint(p, out) : gSDK->WorldToPlanarPoint(plane, p, out);
}

WorldPt3 Flat(const WorldPt& p) { return WorldPt3{p.x, p.y, 0}; }

}  // namespace

// The angle between the first edge and an edge of the 2D object under the
// cursor, both in the first edge's plane. An object on another working plane
// is measured through a copy of it placed on the stored plane, so that its
// edge and the cursor are read in the first edge's coordinates; the copy and
// the locus that carries the plane are scratch objects, gone afterwards.
bool CProtractor_EventSink::PlanarAngle(KDObjectHandle h, int16_t part, double& degrees) {
  degrees = 0;
  WorldPt cursor{1e100, 1e100}, clicked{1e100, 1e100};
  gSDK->GetCursorPoint(cursor);
  if (!gSDK->GetToolPoint(0, clicked)) return false;
  TransformMatrix stored, own;
  const int32_t ownPlane = gSDK->GetPlanarRef(h);
  if (!PlaneMatrix(fPlane, stored) || !PlaneMatrix(ownPlane, own) || !gSDK->IsSamePlane(stored, own)) return false;
  KDObjectHandle measured = h, locus = nullptr;
  if (!gSDK->IsScreenPlaneObject(h) && ownPlane != fPlane) {
    locus = gSDK->CreateLocus(WorldPt{0, 0});
    measured = locus ? gSDK->DuplicateObject(h) : nullptr;
    if (measured) {
      gSDK->SetPlanarRef(locus, fPlane);
      gSDK->SetPlanarRef(measured, gSDK->GetPlanarRef(locus));
    }
  }
  WorldPt3 a3, b3;
  const bool found = measured && EdgeOf2DObject(measured, part, cursor, a3, b3);
  if (measured && measured != h) gSDK->DeleteObject(measured, false);
  if (locus) gSDK->DeleteObject(locus, false);
  if (!found) return false;
  // The cursor from the active plane into the stored one.
  const int32_t active = gSDK->GetActivePlanarRef();
  WorldPt3 cursorWorld;
  WorldPt c = cursor;
  if (active != fPlane &&
      (active == 0 ? gSDK->LayerToWorldPoint(cursor, cursorWorld) : gSDK->PlanarToWorldPoint(active, cursor, cursorWorld)))
    InPlane(fPlane, cursorWorld, c);
  WorldPt P, Q, A, B, click;
  if (!InPlane(fPlane, fFirstA, P) || !InPlane(fPlane, fFirstB, Q) || !InPlane(fPlane, a3, A) ||
      !InPlane(fPlane, b3, B) || !InPlane(fPlane, fClick, click))
    return false;
  fLastSecond = a3;
  fLastSecondB = b3;
  WorldPt X;
  if (!gSDK->IntersectLines2D(P, Q, A, B, X)) return true;
  const WorldPt3 r1 = Foot(Flat(click), Flat(P), Flat(Q)), r2 = Foot(Flat(c), Flat(A), Flat(B));
  degrees = RayAngle(r2.x - X.x, r2.y - X.y, r1.x - X.x, r1.y - X.y);
  return true;
}

void CProtractor_EventSink::UpdateAngle() {
  const int32_t n = JD_GetToolPointCount(gHostCallBack);
  if (n < 1) return;
  double a = 0;
  if (fMode == 2) {
    WorldPt3 p0, p1, cursor;
    if (n <= 2 && JD_GetToolPoint3D(gHostCallBack, 0, &p0) && JD_GetToolPoint3D(gHostCallBack, n - 1, &p1) &&
        JD_GetToolCurrentPoint3D(gHostCallBack, &cursor))
      a = n == 2 ? ThreePointAngle(p0, p1, cursor) : 0;
    ShowAngle(a);
    return;
  }
  // A screen-plane or working-plane object under the cursor: the planar
  // angle; anything else: the 3D angle.
  KDObjectHandle under = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(under, part, extra);
  int32_t underPlane = 0;
  if (under && (gSDK->IsScreenPlaneObject(under) || (gSDK->GetObjectPlanarRef(under, underPlane) && underPlane != 0))) {
    PlanarAngle(under, part, a);
    ShowAngle(a);
    return;
  }
  // The site model's edge first, its directions level; else the edge of
  // the object under the 3D cursor.
  Edge e;
  WorldPt3 cursor{1e100, 1e100, 1e100}, clicked3{1e100, 1e100, 1e100};
  bool found = SiteEdgeUnderCursor(e);
  const bool have3D = gSDK->GetCursorPoint3D(cursor);
  // The object's edge needs the 3D cursor and clicked point; its 3D edge is
  // read in the cursor's plane.
  if (!found && have3D && JD_GetToolPoint3D(gHostCallBack, 0, &clicked3)) found = ObjectEdgeUnderCursor(e);
  if (found && EdgesMeet(fFirstA, fFirstB, e.a, e.b)) {
    // In the plane through both edges: origin at the first edge, x along it.
    WorldPt3 u = Sub(fFirstB, fFirstA), v = Sub(e.b, e.a);
    if (e.site) u.z = 0, v.z = 0;
    const WorldPt3 normal = Cross(u, v);
    // Parallel edges span no plane: the angle shown stays as it was.
    if (Dot(normal, normal) <= 0) return;
    {
      WorldPt3 ex, ey, nz;
      YDFC::Math::HostVector3Normalized(u, ex);
      YDFC::Math::HostVector3Normalized(normal, nz);
      ey = Cross(nz, ex);
      auto to2 = [&](const WorldPt3& p) {
        const WorldPt3 d = Sub(p, fFirstA);
        return WorldPt3{Dot(d, ex), Dot(d, ey), 0};
      };
      const WorldPt3 P = to2(fFirstA), Q = to2(fFirstB), A = to2(e.a), B = to2(e.b);
      WorldPt X;
      if (gSDK->IntersectLines2D(XY(P.x, P.y), XY(Q.x, Q.y), XY(A.x, A.y), XY(B.x, B.y), X)) {
        if (!have3D) {
          WorldPt c2{1e100, 1e100};
          gSDK->GetCursorPoint(c2);
          cursor = WorldPt3{c2.x, c2.y, 0};
        }
        const WorldPt3 r1 = Foot(to2(fClick), P, Q), r2 = Foot(to2(Foot(cursor, e.a, e.b)), A, B);
        a = RayAngle(r2.x - X.x, r2.y - X.y, r1.x - X.x, r1.y - X.y);
      }
      fLastSecond = e.a;
      fLastSecondB = e.b;
    }
  }
  ShowAngle(a);
}

int32_t CProtractor_EventSink::Event(Yardlow::Extension::ToolMessage* message) {
  if (!message) return 0;
  switch (message->fAction) {
    case 3:
      Setup();
      gSDK->UpdateToolState();
      return 0;
    case 4: gSDK->ClearHighlight(); return 0;
    case 5: return Hover();
    case 7: ModeChange(static_cast<Yardlow::Extension::ToolModeMessage*>(message)->fValue32); return 0;
    case 100: Click(); return 0;
    case 101: UpdateAngle(); return 0;
    case 103:
      if (JD_GetToolPointCount(gHostCallBack) > 0) {
        uint8_t screen = 0;
        gSDK->GetHostVariable(409, &screen);
        if (screen)
          gSDK->DrawDefaultToolFeedback3D();
        else
          gSDK->DrawDefaultToolFeedback();
      }
      return 0;
    case 105: return fMode == 1 ? JD_Routine645(gHostCallBack) : JD_Routine648(gHostCallBack);
    case 106:
    case 117:
      ModePreferences();
      DataBar();
      return 0;
    case 107: gSDK->UpdateToolState(); return 0;
    case 108:
      JD_SetToolProperty(gHostCallBack, static_cast<Yardlow::Extension::ToolInitXPropsMessage*>(message)->fToolID, 4,
                         true);
      return 0;
    case 118: return ToolViewAnswer(true);
    case 123: return 17;
    default: return 0;
  }
}

}  // namespace Protractor
