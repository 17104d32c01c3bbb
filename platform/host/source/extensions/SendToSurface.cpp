// Send to surface: the object's provider is asked first with the host's
// surface query; when it leaves the object to the host, the host lifts the
// object's insertion point onto the surface.
#include "ydhost/SendToSurface.h"

#include <map>

#include "ObjectProviders.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Providers.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using Yardlow::Extension::ISendToSurfaceProvider;
using Yardlow::Extension::ISurfaceHeightQuery;

// One surface per host, keyed by the host's address. A map keeps references to its entries valid
// while others are added, which SendToSurface needs because its query holds a reference to an
// entry.
std::map<const Host*, SiteSurface>& Surfaces() {
  static std::map<const Host*, SiteSurface> surfaces;
  return surfaces;
}

// Keeps a reference to the surface, not a copy, so the surface must outlive the query. An answer
// of 0 means the point's z has been set; 1 means there is no surface or it gave no height there,
// and the point is left as it was.
class SurfaceQuery final : public ISurfaceHeightQuery {
 public:
  explicit SurfaceQuery(const SiteSurface& surface) : fSurface(surface) {}
  int32_t GetSurfaceHeight(WorldPt3& point) override {
    double z = 0;
    if (!fSurface || !fSurface(point.x, point.y, z)) return 1;
    point.z = z;
    return 0;
  }

 private:
  const SiteSurface& fSurface;
};

}  // namespace

void SetSiteSurface(Host& host, SiteSurface surface) { Surfaces()[&host] = std::move(surface); }

// Answers 1 when the provider dealt with the object, 0 when the host lifted it and -1 on failure;
// error is written only with -1 and may be null. The target matters only to the provider, as the
// host's own lift ignores it.
int32_t SendToSurface(Host& host, ObjectId object, ObjectId target, std::string* error) {
  Object* o = host.Doc().Find(object);
  if (!o) {
    if (error) *error = "no such object";
    return -1;
  }
  // A host with no surface set gets an empty entry here, which the query answers with 1.
  const SiteSurface& surface = Surfaces()[&host];
  SurfaceQuery query(surface);
  Extensions::Entry* entry = nullptr;
  // Only a parametric object whose definition is found can have a provider, looked up by the
  // format's name; others keep a null entry and go straight to the host's lift.
  if (o->type == kParametricNode)
    if (const Object* format = host.Doc().Find(o->definition))
      entry = Extensions::Of(host).FindByName(IID_ExtensionKindParametric, format->name);
  auto* provider = entry ? dynamic_cast<ISendToSurfaceProvider*>(Extensions::Of(host).EventSink(
                               *entry, Yardlow::Extension::IID_ISendToSurfaceProvider))
                         : nullptr;
  if (provider) {
    ModuleScope scope(host, entry->module);
    // A true answer means the provider declined and the lift below still has to run.
    const bool leftToHost = provider->SendToSurface(Document::HandleOf(object),
                                                    target ? Document::HandleOf(target) : nullptr, &query);
    if (!leftToHost) {
      ReportObjectChanged(host, object, 0);
      return 1;
    }
  }
  // The object's old z plays no part: x and y stay, and z is replaced by the surface height.
  WorldPt3 at{o->location.x, o->location.y, 0};
  if (query.GetSurfaceHeight(at) != 0) {
    if (error) *error = "no surface under the object";
    return -1;
  }
  host.Doc().RecordChange(object);
  o->location.z = at.z;
  ReportObjectChanged(host, object, 0);
  return 0;
}

namespace {

// site-surface <a> <b> <c> | none: the stand-in site surface, the plane
// z = a + b·x + c·y (millimetres), or none.
int CmdSiteSurface(Session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "none") {
    SetSiteSurface(s.host, nullptr);
    s.out << "no site surface\n";
    return 0;
  }
  double a = 0, b = 0, c = 0;
  if (args.size() != 3 || !ParseNumber(args[0], a) || !ParseNumber(args[1], b) || !ParseNumber(args[2], c)) {
    s.Fail("usage: site-surface <a> <b> <c> | none");
    return 1;
  }
  // The coefficients are captured by value because the stored surface outlives this call. With 100
  // 0.5 0, a point at x = 200 gets z = 100 + 0.5 * 200 = 200.
  SetSiteSurface(s.host, [a, b, c](double x, double y, double& z) {
    z = a + b * x + c * y;
    return true;
  });
  s.out << "site surface z = " << a << " + " << b << " x + " << c << " y\n";
  return 0;
}

// send-to-surface <object> [target]: the object onto the site surface.
int CmdSendToSurface(Session& s, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    s.Fail("usage: send-to-surface <object> [target]");
    return 1;
  }
  const ObjectId object = SessionObject(s, args[0]);
  const ObjectId target = args.size() == 2 ? SessionObject(s, args[1]) : 0;
  std::string error;
  const int32_t answer = SendToSurface(s.host, object, target, &error);
  if (answer < 0) {
    s.Fail("send-to-surface: " + error);
    return 1;
  }
  s.out << "sent " << args[0] << " to the surface" << (answer == 1 ? " (by its provider)" : " (by the host)") << "\n";
  return 0;
}

SessionCommand siteSurfaceCmd("site-surface", "site-surface <a> <b> <c> | none", &CmdSiteSurface);
SessionCommand sendToSurfaceCmd("send-to-surface", "send-to-surface <object> [target]", &CmdSendToSurface);

}  // namespace
}  // namespace ydhost
