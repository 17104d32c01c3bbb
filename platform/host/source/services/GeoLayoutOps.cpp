// Wide-interface operations of the georeferencing dialogs and transfers: a
// text's width for a dialog layout is its character count (the layout
// statements take widths in characters), the active plane is the ground
// plane unless a session set another ("active-plane"), and an object is
// exempt from a georeferencing move when a session marked it
// ("transfer-exempt").
#include "ydhost/GeoLayoutOps.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct GeoLayoutState {
  PlaneRecord plane;
  std::set<ObjectId> exempt;
};
GeoLayoutState& StateOf(Host& host) { return PartStateOf<GeoLayoutState>(host, "services.geo layout"); }

void InstallGeoLayoutOps(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetTextWidthForDialog>([](const TXString& text) -> int16_t {
    size_t n = Text(text).size();
    return int16_t(std::min<size_t>(n, INT16_MAX));
  });
  host.SDK().On<YDFC::SDKOps::GetActivePlane>([&host](PlaneRecord& out) { out = StateOf(host).plane; });
  host.SDK().On<YDFC::SDKOps::TestObject1612>([&host](KDObjectHandle h) -> bool {
    if (!host.Doc().IsValid(h)) {
      host.Violation("TestObject1612 of an invalid handle");
      return false;
    }
    return StateOf(host).exempt.count(Document::IdOf(h)) != 0;
  });
}
HostPart partGeoLayoutOps("geo layout", &InstallGeoLayoutOps);

// active-plane <x> <y> <z>: the active plane, parallel to the ground plane,
// through this origin
int CmdActivePlane(Session& s, const std::vector<std::string>& args) {
  double v[3] = {0, 0, 0};
  bool ok = args.size() == 3;
  for (size_t i = 0; ok && i < 3; ++i) ok = ParseNumber(args[i], v[i]);
  if (!ok) {
    s.Fail("usage: active-plane <x> <y> <z>");
    return 1;
  }
  PlaneRecord plane;
  plane.origin = WorldPt3{v[0], v[1], v[2]};
  StateOf(s.host).plane = plane;
  return 0;
}
SessionCommand activePlaneCmd("active-plane", "active-plane <x> <y> <z>  the active plane's origin (ground-parallel)",
                              &CmdActivePlane);

// transfer-exempt <label>...: these objects stay when the georeferencing
// moves drawing content
int CmdTransferExempt(Session& s, const std::vector<std::string>& args) {
  auto& named = Extensions::Of(s.host).named;
  std::vector<KDObjectHandle> objects;
  for (const auto& a : args) {
    auto it = named.find(a);
    if (it == named.end() || !s.host.Doc().IsValid(it->second)) {
      s.Fail("no object \"" + a + "\"");
      return 1;
    }
    objects.push_back(it->second);
  }
  if (objects.empty()) {
    s.Fail("usage: transfer-exempt <label>...");
    return 1;
  }
  for (KDObjectHandle h : objects) SetTransferExempt(s.host, h, true);
  return 0;
}
SessionCommand transferExemptCmd("transfer-exempt", "transfer-exempt <label>...  objects a georeferencing move leaves",
                                 &CmdTransferExempt);

}  // namespace

YDHOST_API void SetActivePlane(Host& host, const PlaneRecord& plane) { StateOf(host).plane = plane; }
YDHOST_API void SetTransferExempt(Host& host, KDObjectHandle object, bool exempt) {
  ObjectId id = Document::IdOf(object);
  if (exempt) {
    StateOf(host).exempt.insert(id);
  } else {
    StateOf(host).exempt.erase(id);
  }
}

}  // namespace ydhost
