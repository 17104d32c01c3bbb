// The host's answers to the KX library's small queries: the preset class of
// new helper objects (class 1, "None", where every new object starts), the
// preparation of a texture part (any existing object has its parts), the
// cursor kind shown, the host's language and reference point, the object
// under the tool cursor and under its last click (what the host's hit test
// of the object at a point finds there), the colour palette pop-up (the
// choices queued by the session).
#include <algorithm>
#include <vector>

#include "HostRoutines.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/KxHostState.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"

namespace ydhost {

KxCursorState& KxCursorOf(Host& host) { return PartStateOf<KxCursorState>(host, "kx cursor"); }
KxHostSettings& KxHostSettingsOf(Host& host) { return PartStateOf<KxHostSettings>(host, "kx host settings"); }

namespace {

using namespace YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

// The object under the tool's last click (routine 46): its handle into the
// first argument, preset to null; the other two are not filled.
void ClickedObject(void* object, void*, void*) {
  if (!object) return;
  auto* out = static_cast<KDObjectHandle*>(object);
  *out = nullptr;
  Host* host = Host::Current();
  if (!host) return;
  const ToolState& tool = ToolState::Of(*host);
  if (tool.points.empty()) return;
  if (const auto* pick = host->SDK().Get<PickObjectAtPoint>())
    *out = (*pick)(WorldPt{tool.points.back().y, tool.points.back().x});
}

// The colour palette pop-up (routine 1451: dialog, control, top, left,
// whether the by-class choice is offered, the 16-bit colour index and the
// by-class flag): each showing is kept; the next queued choice answers it,
// none left closes it unchosen.
bool ShowColorPalette(int32_t dialog, int32_t control, int32_t top, int32_t left, uint8_t offeredByte, void* colorAt,
                      void* byClassAt) {
  Host* host = Host::Current();
  if (!host) return false;
  const bool offered = offeredByte != 0;
  int16_t* color = static_cast<int16_t*>(colorAt);
  bool* byClass = static_cast<bool*>(byClassAt);
  KxHostSettings& s = KxHostSettingsOf(*host);
  s.paletteShowings.push_back(
      {dialog, control, top, left, offered, color ? *color : int16_t(0), byClass && *byClass});
  if (s.paletteChoices.empty() || !color || !byClass) return false;
  *color = s.paletteChoices.front().first;
  *byClass = offered && s.paletteChoices.front().second;
  s.paletteChoices.pop_front();
  return true;
}

void InstallKxHostQueries(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetPresetClassA>([]() { return int32_t(1); });
  sdk.On<PrepareTexturePart>([](KDObjectHandle object, int16_t part) {
    return routines::Obj(object) != nullptr && part >= 0;
  });
  sdk.On<SetCursorKind>([&host](int16_t kind) {
    KxCursorState& state = KxCursorOf(host);
    state.kind = kind;
    state.requests.push_back(kind);
  });
  // The bracket around resource imports: opened without input, closed with
  // the byte 1.
  host.Requests()[2022] = [&host](void* in, void*) {
    KxHostSettings& s = KxHostSettingsOf(host);
    s.importBrackets.push_back(in ? int16_t(*static_cast<const uint8_t*>(in)) : int16_t(-1));
    return true;
  };
  // The document's identifier: read without input (into the text at out),
  // written from the text at in.
  host.Requests()[5582] = [&host](void* in, void* out) {
    KxHostSettings& s = KxHostSettingsOf(host);
    if (in) {
      s.documentId = Text(*static_cast<const TXString*>(in));
      return true;
    }
    if (!out) return false;
    SetText(*static_cast<TXString*>(out), s.documentId);
    return true;
  };
  sdk.On<GetHostLanguage>([&host](TXString& code, TXString& second) {
    SetText(code, KxHostSettingsOf(host).language);
    SetText(second, KxHostSettingsOf(host).languageDetail);
  });
  sdk.On<GetReferencePoint>([&host](WorldPt& point) {
    const KxHostSettings& s = KxHostSettingsOf(host);
    if (s.hasReferencePoint) point = s.referencePoint;
    return s.hasReferencePoint;
  });
  // The object under the cursor is what the host's hit test finds there
  // (the object at a point), as for the other tool queries.
  sdk.On<GetObjectUnderCursor>([&host]() -> KDObjectHandle {
    ToolState& tool = ToolState::Of(host);
    const auto* pick = host.SDK().Get<PickObjectAtPoint>();
    if (!tool.hasCurrent || !pick) return nullptr;
    return (*pick)(WorldPt{tool.current.y, tool.current.x});
  });
  host.Routines().Set<Info::Routine46>(&ClickedObject);
  host.Routines().Set<Info::Routine1451>(&ShowColorPalette);
}

HostPart partKxHostQueries("KX host queries", &InstallKxHostQueries);

}  // namespace
}  // namespace ydhost
