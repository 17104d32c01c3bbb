// What the host offers the base map that tools show under the drawing: the
// view's pixels in drawing coordinates (the tool overlay of numbered
// pictures is the tool feedback's), object order within a list (before an
// object); and the
// document's save, which lets the objects' save cleaners take out what must
// not be stored and put it back.
//
// Session commands:
// - `view-world X0 Y0 X1 Y1`: the document's view rectangle, the drawing
//   area the view shows (its pixels, `view-pixels`, spread over it, y up).
// - the save (`save-document`) runs the objects' save cleaners around the
//   writing (`SaveCleaning`).
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IProviderSaveCleaner.h"
#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Resources.h"
#include "ydhost/SaveCleaning.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;

void ViewPixelSize(int32_t& width, int32_t& height) {
  ShortRect pixels;
  if (const auto* get = Host::Current()->SDK().Get<Op::GetViewPixelRect>()) (*get)(pixels);
  width = int32_t(pixels.right) - pixels.left;
  height = int32_t(pixels.bottom) - pixels.top;
}

// The zoom of the view (host variable 500): screen pixels per drawing unit
// across the view's width; none without a view.
bool ViewZoom(double& zoom) {
  int32_t width = 0, height = 0;
  ViewPixelSize(width, height);
  const WorldRect& r = Doc().State().viewRect;
  if (width <= 0 || !(r.right > r.left)) return false;
  zoom = double(width) / (r.right - r.left);
  return std::isfinite(zoom);
}
// The view rectangle placed about a centre, its half sizes scaled by f;
// false (nothing changed) when the result is not finite.
bool PlaceView(double cx, double cy, double f) {
  const WorldRect& now = Doc().State().viewRect;
  const double hw = (now.right - now.left) / 2 * f, hh = (now.top - now.bottom) / 2 * f;
  if (!std::isfinite(cx - hw) || !std::isfinite(cx + hw) || !std::isfinite(cy - hh) || !std::isfinite(cy + hh))
    return false;
  WorldRect r = now;
  r.left = cx - hw, r.right = cx + hw, r.bottom = cy - hh, r.top = cy + hh;
  Doc().ChangeState().viewRect = r;
  return true;
}
// A new zoom keeps the view's centre and its proportions.
bool SetViewZoom(double zoom) {
  double now = 0;
  if (!std::isfinite(zoom) || !(zoom > 0) || !ViewZoom(now)) return false;
  const WorldRect& r = Doc().State().viewRect;
  return PlaceView((r.left + r.right) / 2, (r.top + r.bottom) / 2, now / zoom);
}
constexpr int16_t kZoomVariable = 500;

void InstallBaseMapHost(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::GetViewCenter>([](WorldPt& out) {
    const WorldRect& r = Doc().State().viewRect;
    out.x = (r.left + r.right) / 2;
    out.y = (r.top + r.bottom) / 2;
  });
  sdk.On<Op::SetViewCenter>([](const WorldPt& c) { PlaceView(c.x, c.y, 1); });
  // The whole record: the host fills and takes its centre; the settings and
  // the zoom are the caller's and come back as it left them.
  sdk.On<Op::GetViewState>([](ViewState& record) {
    const WorldRect& r = Doc().State().viewRect;
    record.centre.x = (r.left + r.right) / 2;
    record.centre.y = (r.top + r.bottom) / 2;
  });
  sdk.On<Op::SetViewState>([](const ViewState& record) { PlaceView(record.centre.x, record.centre.y, 1); });
  SDKHandlers::Handler<Op::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<Op::GetHostVariable>()) getBefore = *previous;
  sdk.On<Op::GetHostVariable>([getBefore](int16_t number, void* value) {
    if (number != kZoomVariable) return getBefore ? getBefore(number, value) : false;
    double zoom = 0;
    if (!value || !ViewZoom(zoom)) return false;
    std::memcpy(value, &zoom, sizeof zoom);
    return true;
  });
  SDKHandlers::Handler<Op::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<Op::SetHostVariable>()) setBefore = *previous;
  sdk.On<Op::SetHostVariable>([setBefore](short number, const void* value) {
    if (number != kZoomVariable) return setBefore ? setBefore(number, value) : false;
    double zoom = 0;
    if (!value) return false;
    std::memcpy(&zoom, value, sizeof zoom);
    return SetViewZoom(zoom);
  });
  sdk.On<Op::ViewPixelToWorld>([](const ShortPoint& pixel, WorldPt& out) {
    int32_t width = 0, height = 0;
    ViewPixelSize(width, height);
    if (width <= 0 || height <= 0) return false;
    const WorldRect& r = Doc().State().viewRect;
    out.x = r.left + (r.right - r.left) * double(pixel.h) / width;
    out.y = r.top - (r.top - r.bottom) * double(pixel.v) / height;
    return true;
  });
  // The inverse: the pixel over a drawing point, rounded and kept to 16 bits.
  sdk.On<Op::WorldToViewPixel>([](const WorldPt& point, ShortPoint& out) {
    int32_t width = 0, height = 0;
    ViewPixelSize(width, height);
    const WorldRect& r = Doc().State().viewRect;
    if (width <= 0 || height <= 0 || r.right == r.left || r.top == r.bottom) return false;
    const double x = (point.x - r.left) / (r.right - r.left) * width;
    const double y = (r.top - point.y) / (r.top - r.bottom) * height;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.h = int16_t(std::clamp(std::lround(x), -32768L, 32767L));
    out.v = int16_t(std::clamp(std::lround(y), -32768L, 32767L));
    return true;
  });
  // Plan layers lie in the document's plane: a layer point is a document
  // point.
  sdk.On<Op::LayerToWorld>([](int16_t, WorldPt&) {});
  // Back into the active layer's plane: the point as the tools' conversion
  // into the layer gives it (the layer's frame as the user sees it).
  sdk.On<Op::WorldToLayer>([](int16_t, WorldPt& point) {
    WorldPt out = point;
    if (const auto* into = Host::Current()->SDK().Get<Op::WorldToLayerPoint>())
      if ((*into)(WorldPt3{point.x, point.y, 0}, out)) point = out;
  });
  sdk.On<Op::InsertObjectBefore>([](KDObjectHandle h, KDObjectHandle before) {
    Object* o = Obj(h);
    Object* n = Obj(before);
    if (!o || !n || o == n || n->links.list == ListKind::None) return false;
    Document& doc = Doc();
    if (n->links.prev) {
      doc.LinkAfter(o->id, n->links.prev);
    } else {
      doc.LinkAfter(o->id, n->id);
      doc.LinkAfter(n->id, o->id);
    }
    return true;
  });
  // Request 2023 has two forms: the save cleaner hands the object itself
  // (the member is left out of the save: it leaves its list until the
  // cleaner puts it back); the offset and extrusion tools hand a record
  // holding the object, which comes back as it is (the earlier handler).
  // What the input is tells them apart.
  auto handBack = host.Requests()[2023];
  host.Requests()[2023] = [&host, handBack](void* in, void* out) {
    if (!Doc().IsValid(static_cast<KDObjectHandle>(in))) return handBack ? handBack(in, out) : false;
    Object* o = Obj(static_cast<KDObjectHandle>(in));
    if (!o || o->links.list == ListKind::None) return false;
    Doc().Unlink(o->id);
    host.Record("service", "left out of the save " + std::to_string(o->id));
    return true;
  };
}
HostPart partBaseMapHost("base map host", &InstallBaseMapHost, 3);

// The document's view rectangle (the one the view routines read and set).
int CmdViewWorld(Session& s, const std::vector<std::string>& args) {
  double v[4];
  if (args.size() != 4) {
    s.Fail("usage: view-world <x0> <y0> <x1> <y1>");
    return 1;
  }
  for (int i = 0; i < 4; ++i) v[i] = std::atof(args[size_t(i)].c_str());
  if (!(v[2] > v[0]) || !(v[3] > v[1])) {
    s.Fail("view-world: the rectangle is empty");
    return 1;
  }
  s.host.Doc().ChangeState().viewRect = WorldRect{v[3], v[0], v[1], v[2]};
  return 0;
}

}  // namespace

// The save: every plug-in object whose type hands a save cleaner is
// prepared before the document is written (each listed with the node types
// of the members it is written with) and restored afterwards.
struct SaveCleaning::Prepared {
  ObjectId id;
  Yardlow::Extension::IProviderSaveCleaner* cleaner;
  Module* module;
};

SaveCleaning::SaveCleaning(Host& host, std::ostream& out) : fHost(host) {
  Document& doc = host.Doc();
  Extensions& extensions = Extensions::Of(host);
  for (size_t id = 1; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(ObjectId(id));
    if (!o || o->type != kParametricNode || o->links.list == ListKind::None) continue;
    const Object* format = doc.Find(o->definition);
    Extensions::Entry* entry = format ? extensions.FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
    auto* cleaner = entry ? dynamic_cast<Yardlow::Extension::IProviderSaveCleaner*>(
                                extensions.EventSink(*entry, Yardlow::Extension::IID_IProviderSaveCleaner))
                          : nullptr;
    if (cleaner) fPrepared.push_back({ObjectId(id), cleaner, entry->module});
  }
  for (const Prepared& p : fPrepared) {
    {
      ModuleScope scope(host, p.module);
      p.cleaner->PrepareForSave(H(p.id));
    }
    std::string members;
    if (const Object* o = doc.Find(p.id))
      for (ObjectId m = o->links.first; m;) {
        const Object* member = doc.Find(m);
        if (!member) break;
        members += " " + NodeTypeName(member->type);
        m = member->links.next;
      }
    out << "saved " << p.id << ":" << members << "\n";
  }
}

SaveCleaning::~SaveCleaning() {
  for (const Prepared& p : fPrepared) {
    ModuleScope scope(fHost, p.module);
    p.cleaner->RestoreAfterSave(H(p.id));
  }
}

namespace {

SessionCommand viewWorldCmd("view-world", "view-world <x0> <y0> <x1> <y1>  the drawing rectangle the view shows",
                            &CmdViewWorld);

}  // namespace
}  // namespace ydhost
