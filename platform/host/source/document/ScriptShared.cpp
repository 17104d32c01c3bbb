// What the shared script functions and the render settings ask of the
// host: whether call-backs invalidate what they change (and the areas they
// invalidated), saving the document to a path, its file path, scaling in the
// plan and in 3D, rounded-rectangle corners, script lengths, the executing
// plug-in object, the main display's bounds (request 500), the table of
// plug-in object values (request 3663), the render refresh (request 4133),
// the render switches among the host variables, line styles from
// preferences (the folder-path resolver is the script node service's
// path resolver). `invalidated`,
// `object-type-values` and `render-switch` show and set this state.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "text/HostText.h"
#include "ydhost/CachedStates.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/KxGeometryObjects.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;
using namespace routines;

struct ScriptState {
  bool callbackInvalidation = true;
  std::vector<WorldRect> invalidated;
  std::vector<std::pair<std::u16string, int32_t>> objectTypeValues;  // request 3663, in the order sent
  int renderRefreshes = 0;                                          // request 4133
  // The render switches among the host variables, one byte each.
  std::map<int16_t, uint8_t> renderSwitches{{240, 1}, {593, 1}, {594, 1}, {595, 1}, {6715, 0}, {6781, 0}};
};
// Asked on every host variable read or write (the chain passes here first).
ScriptState& StateOf(Host& host) {
  thread_local CachedState<ScriptState> state("document.script shared");
  return state.Part(host);
}
ScriptState& State() { return StateOf(*Host::Current()); }

bool GetCallbackInvalidation() { return State().callbackInvalidation; }
void SetCallbackInvalidation(bool on) { State().callbackInvalidation = on; }

// 0 when the document was written to the path; 1 when it could not be.
int16_t SaveDocumentToPath(const TXString& path) {
  Host& host = *Host::Current();
  const std::u16string text = Text(path);
  if (text.empty()) return 1;
  const fs::path disk = DiskPath(text);
  std::string error;
  if (!WriteLibraryFile(disk, host.Doc(), error)) return 1;
  std::error_code ec;
  const fs::path absolute = fs::absolute(disk, ec);
  DocumentFileState& file = DocumentFile(host);
  file.path = FromUtf8((ec ? disk : absolute).string());
  file.untitled = false;
  return 0;
}

void GetDocumentFilePath(TXString& path) {
  const DocumentFileState& file = DocumentFile(*Host::Current());
  SetText(path, file.untitled ? std::u16string() : file.path);
}

void SetVariable(Object& o, int16_t number, double v) {
  auto& bytes = o.variables[number].bytes;
  bytes.resize(sizeof v);
  std::memcpy(bytes.data(), &v, sizeof v);
}
// Routine 219: the two corner diameters of a rounded rectangle, passed by
// address.
void SetRoundRectDiameters(KDObjectHandle h, double* horizontal, double* vertical) {
  if (!horizontal || !vertical) return;
  Object* o = ObjOf(h, {kx_geometry::kRoundRectNode});
  if (!o) return;
  Object& c = Change(o);
  SetVariable(c, kx_geometry::kCornerXVariable, *horizontal);
  SetVariable(c, kx_geometry::kCornerYVariable, *vertical);
}

KDObjectHandle GetExecutingObject() {
  const ObjectId id = Extensions::Of(*Host::Current()).Executing();
  return id ? H(id) : nullptr;
}

// The record of request 3663: an object's universal name and its value.
struct ObjectTypeValue {
  TXString name;
  int32_t value;
};

void InstallScriptShared(Host& host) {
  YD_ROUTINE_SET(host, Routine219, SetRoundRectDiameters);
  {
    SDKHandlers& wide = host.SDK();
    wide.On<YDFC::SDKOps::GetCallbackInvalidation>(&GetCallbackInvalidation);
    wide.On<YDFC::SDKOps::SetCallbackInvalidation>(&SetCallbackInvalidation);
    wide.On<YDFC::SDKOps::SaveDocumentToPath>(&SaveDocumentToPath);
    wide.On<YDFC::SDKOps::GetDocumentFilePath>([](TXString& path, void*) {
      GetDocumentFilePath(path);
      return !path.IsEmpty();
    });
    wide.On<YDFC::SDKOps::GetExecutingObject>(&GetExecutingObject);
  }

  // The main display: 1920 x 1080 pixels; the bounds are four 16-bit values
  // at offsets 90 (top), 92 (left), 94 (bottom) and 96 (right) of the
  // answer, whose other bytes are left as they were.
  host.Requests()[500] = [](void*, void* out) {
    if (!out) return false;
    const int16_t bounds[4] = {0, 0, 1080, 1920};
    std::memcpy(static_cast<uint8_t*>(out) + 90, bounds, sizeof bounds);
    return true;
  };
  host.Requests()[3663] = [&host](void* in, void*) {
    if (!in) return false;
    // A name sent again (each new extension object sends the table) takes
    // its new value in its old place.
    const auto* row = static_cast<const ObjectTypeValue*>(in);
    auto& rows = StateOf(host).objectTypeValues;
    const std::u16string name = Text(row->name);
    auto it = std::find_if(rows.begin(), rows.end(), [&name](const auto& r) { return r.first == name; });
    if (it != rows.end())
      it->second = row->value;
    else
      rows.emplace_back(name, row->value);
    return true;
  };
  host.Requests()[4133] = [&host](void*, void*) {
    ++StateOf(host).renderRefreshes;
    return true;
  };

  SDKHandlers& sdk = host.SDK();
  // Every area marked for redraw is kept, after what the earlier parts do
  // with a redraw.
  SDKHandlers::Handler<YDFC::SDKOps::RedrawRect> redrawBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::RedrawRect>()) redrawBefore = *previous;
  sdk.On<YDFC::SDKOps::RedrawRect>([redrawBefore, &host](const WorldRect& area) {
    if (redrawBefore) redrawBefore(area);
    StateOf(host).invalidated.push_back(area);
  });
  SDKHandlers::Handler<YDFC::SDKOps::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::GetHostVariable>()) getBefore = *previous;
  sdk.On<YDFC::SDKOps::GetHostVariable>([getBefore, &host](int16_t number, void* value) {
    auto& switches = StateOf(host).renderSwitches;
    auto it = switches.find(number);
    if (it == switches.end()) return getBefore ? getBefore(number, value) : false;
    if (!value) return false;
    *static_cast<uint8_t*>(value) = it->second;
    return true;
  });
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>()) setBefore = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([setBefore, &host](short number, const void* value) {
    auto& switches = StateOf(host).renderSwitches;
    auto it = switches.find(number);
    if (it == switches.end()) return setBefore ? setBefore(number, value) : false;
    if (!value) return false;
    it->second = *static_cast<const uint8_t*>(value);
    return true;
  });
  // A bare data block (a memory handle, an option block among them) is user
  // data to the type queries.
  for (int which = 0; which < 2; ++which) {
    using TypeFn = std::function<int16_t(KDObjectHandle)>;
    TypeFn before;
    if (which == 0) {
      if (const auto* previous = sdk.Get<YDFC::SDKOps::GetObjectType>()) before = *previous;
    } else if (const auto* previous = sdk.Get<YDFC::SDKOps::GetObjectTypeCode>()) {
      before = *previous;
    }
    auto answer = [before](KDObjectHandle h) -> int16_t {
      if (IsMemoryHandle(h)) return kUserDataNode;
      return before ? before(h) : int16_t(0);
    };
    if (which == 0)
      sdk.On<YDFC::SDKOps::GetObjectType>(answer);
    else
      sdk.On<YDFC::SDKOps::GetObjectTypeCode>(answer);
  }
  // A line-style preference holds the style itself: 0 solid, a positive
  // number a line type, a negative one a dash style; beyond 16 bits it is
  // none the host knows.
  sdk.On<YDFC::SDKOps::LineStyleFromPreference>([](int32_t preference, int16_t& lineStyle) {
    if (preference < -32767 || preference > 32767) return false;
    lineStyle = int16_t(preference);
    return true;
  });

}
HostPart partScriptShared("script shared", &InstallScriptShared, 5);

void PrintRect(std::ostream& out, const WorldRect& r) {
  out << r.left << "," << r.bottom << " .. " << r.right << "," << r.top;
}

int CmdInvalidated(Session& s, const std::vector<std::string>&) {
  const ScriptState& state = StateOf(s.host);
  s.out << "call-backs invalidate: " << (state.callbackInvalidation ? "on" : "off") << "; "
        << state.invalidated.size() << " areas invalidated\n";
  for (const WorldRect& r : state.invalidated) {
    s.out << "  ";
    PrintRect(s.out, r);
    s.out << "\n";
  }
  return 0;
}
SessionCommand invalidatedCmd("invalidated", "invalidated  the areas the call-backs invalidated", &CmdInvalidated);

int CmdObjectTypeValues(Session& s, const std::vector<std::string>&) {
  const auto& rows = StateOf(s.host).objectTypeValues;
  s.out << rows.size() << " object type values\n";
  for (const auto& [name, value] : rows) s.out << "  " << ToUtf8(name) << " " << value << "\n";
  return 0;
}
SessionCommand objectTypeValuesCmd("object-type-values", "object-type-values  the rows request 3663 received",
                                   &CmdObjectTypeValues);

// render-switch <host variable> <0|1>, or with no arguments every switch and
// the render refreshes.
int CmdRenderSwitch(Session& s, const std::vector<std::string>& args) {
  ScriptState& state = StateOf(s.host);
  if (args.empty()) {
    for (const auto& [number, value] : state.renderSwitches) s.out << "switch " << number << " " << int(value) << "\n";
    s.out << "render refreshes " << state.renderRefreshes << "\n";
    return 0;
  }
  double number = 0, value = 0;
  if (args.size() != 2 || !ParseNumber(args[0], number) || !ParseNumber(args[1], value) ||
      !state.renderSwitches.count(int16_t(number))) {
    s.Fail("usage: render-switch [240|593|594|595|6715|6781 <0|1>]");
    return 1;
  }
  state.renderSwitches[int16_t(number)] = uint8_t(value);
  return 0;
}
SessionCommand renderSwitchCmd("render-switch", "render-switch [<host variable> <0|1>]  the render switches",
                               &CmdRenderSwitch);

// layer-render-mode <mode>: how the active layer renders (11: OpenGL).
int CmdLayerRenderMode(Session& s, const std::vector<std::string>& args) {
  double mode = 0;
  const auto* set = s.host.SDK().Get<YDFC::SDKOps::SetLayerRenderMode>();
  if (args.size() != 1 || !ParseNumber(args[0], mode) || !set) {
    s.Fail("usage: layer-render-mode <mode>");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  (*set)(H(s.host.Doc().State().activeLayer), int16_t(mode), false, false);
  return 0;
}
SessionCommand layerRenderModeCmd("layer-render-mode", "layer-render-mode <mode>  how the active layer renders",
                                  &CmdLayerRenderMode);

}  // namespace
}  // namespace ydhost
