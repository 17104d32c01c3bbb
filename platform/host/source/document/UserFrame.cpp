// The user's frame and the edit mode: the host's answers to the tools that
// compute in the frame shown to the user, the layer-to-world conversions of
// plan points and vectors, and the session commands that set a frame, the
// edit mode and the active working plane.
#include "ydhost/UserFrame.h"

#include <cmath>
#include <cstdlib>

#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/KxHostState.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

UserFrameState& UserFrameOf(Host& host) { return PartStateOf<UserFrameState>(host, "user frame"); }

namespace {

UserFrameState& Frame() { return UserFrameOf(*Host::Current()); }

WorldPt Turn(const WorldPt& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  WorldPt out;
  out.x = v.x * c - v.y * s;
  out.y = v.x * s + v.y * c;
  return out;
}

}  // namespace

WorldPt LayerToUserFrame(const WorldPt& p) {
  const UserFrameState& f = Frame();
  WorldPt d;
  d.x = p.x - f.originX;
  d.y = p.y - f.originY;
  return Turn(d, -f.angle);
}

WorldPt UserFrameToLayer(const WorldPt& p) {
  const UserFrameState& f = Frame();
  WorldPt out = Turn(p, f.angle);
  out.x += f.originX;
  out.y += f.originY;
  return out;
}

WorldPt UserFrameVectorToLayer(const WorldPt& v) { return Turn(v, Frame().angle); }

bool InUserFrameEditMode() { return Frame().editMode == kUserFrameEditMode; }

bool HasNoPlanarReference(int16_t type) {
  switch (type) {
    case kLocus3DNode:
    case kExtrudeNode:
    case kPoly3DNode:
    case kSweepNode:
    case 40:  // mesh
    case kCSGTreeNode:
    case kNurbsSurfaceNode:
      return true;
    default:
      return false;
  }
}

namespace {

namespace Op = YDFC::SDKOps;

void InstallUserFrame(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::GetEditMode>([&host]() -> int16_t { return UserFrameOf(host).editMode; });
  sdk.On<Op::WorldToLayerVector>([](WorldPt& v) { v = UserFrameVectorToLayer(v); });
}

HostPart partUserFrame("user frame", &InstallUserFrame);

// The one whole number of a command, at most `limit` in size; false (the
// usage failed) otherwise.
bool OneWholeNumber(Session& s, const std::vector<std::string>& args, double limit, const char* usage,
                    double& out) {
  if (args.size() == 1 && ParseNumber(args[0], out) && out == std::floor(out) && std::fabs(out) <= limit) return true;
  s.Fail(usage);
  return false;
}

// edit-mode <n>: the edit mode the host reports to the tools (7: they
// compute in the user's frame).
int CmdEditMode(Session& s, const std::vector<std::string>& args) {
  double mode = 0;
  if (!OneWholeNumber(s, args, 32767, "usage: edit-mode <n>", mode)) return 1;
  UserFrameOf(s.host).editMode = int16_t(mode);
  return 0;
}
SessionCommand editModeCmd("edit-mode", "edit-mode <n>  the edit mode the tools see (7: the user's frame)", &CmdEditMode);

// user-frame <x> <y> <degrees>: the user origin on the layer and the angle
// of the user's x axis to the layer's.
int CmdUserFrame(Session& s, const std::vector<std::string>& args) {
  double v[3] = {0, 0, 0};
  bool ok = args.size() == 3;
  for (size_t i = 0; ok && i < 3; ++i) ok = ParseNumber(args[i], v[i]) && std::isfinite(v[i]);
  if (!ok) {
    s.Fail("usage: user-frame <x> <y> <degrees>");
    return 1;
  }
  UserFrameState& f = UserFrameOf(s.host);
  f.originX = v[0];
  f.originY = v[1];
  f.angle = v[2] * M_PI / 180.0;
  return 0;
}
SessionCommand userFrameCmd("user-frame", "user-frame <x> <y> <degrees>  the frame plan points are shown in",
                            &CmdUserFrame);

// active-planar-ref <ref>: the working plane new objects and tool points
// lie on (0 the layer plane).
int CmdActivePlanarRef(Session& s, const std::vector<std::string>& args) {
  double ref = 0;
  if (!OneWholeNumber(s, args, 2147483647.0, "usage: active-planar-ref <ref>", ref)) return 1;
  KxHostSettingsOf(s.host).activePlanarRef = int32_t(ref);
  return 0;
}
SessionCommand activePlanarRefCmd("active-planar-ref", "active-planar-ref <ref>  the active working plane",
                                  &CmdActivePlanarRef);

}  // namespace
}  // namespace ydhost
