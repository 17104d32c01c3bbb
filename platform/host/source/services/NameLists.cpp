// Names and lists the host offers dialogs: the translations of universal
// names (the names objects and resources carry whatever the user's language;
// a session gives the translations it wants), texts shortened in their middle
// to fit a control, and the layers kept out of the layer lists dialogs show.
#include <map>
#include <set>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

using namespace routines;

namespace {

struct NameListState {
  std::map<std::u16string, std::u16string> translations;
  std::set<ObjectId> excludedLayers;
};
NameListState& State(Host& host) { return PartStateOf<NameListState>(host, "names.lists"); }

// The beginning and the end of a text stay, joined by "...", so that the
// result has width characters; widths too small for that keep the start.
std::u16string Shortened(const std::u16string& text, int16_t width) {
  if (width < 1 || text.size() <= size_t(width)) return text;
  const std::u16string dots = u"...";
  if (width <= int16_t(dots.size())) return text.substr(0, size_t(width));
  const size_t keep = size_t(width) - dots.size();
  const size_t head = (keep + 1) / 2, tail = keep - head;
  return text.substr(0, head) + dots + text.substr(text.size() - tail);
}

void InstallNameLists(Host& host) {
  using namespace YDFC::SDKOps;
  auto& sdk = host.SDK();
  sdk.On<TranslateUniversalName>([&host](const TXString& name, TXString& out) {
    const auto& t = State(host).translations;
    auto it = t.find(Text(name));
    if (it == t.end()) return false;
    SetText(out, it->second);
    return true;
  });
  sdk.On<ShortenTextToWidth>([](TXString& text, int16_t width) { SetText(text, Shortened(Text(text), width)); });
  sdk.On<IsLayerExcludedFromLists>([&host](KDObjectHandle layer) {
    const Object* o = Obj(layer);
    return o && State(host).excludedLayers.count(o->id) > 0;
  });
}

HostPart partNameLists("names.lists", &InstallNameLists, 3);

int CmdTranslation(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty()) {
    s.Fail("usage: universal-name <universal name> <translation>");
    return 1;
  }
  State(s.host).translations[FromUtf8(args[0])] = FromUtf8(args[1]);
  return 0;
}
SessionCommand translationCmd("universal-name", "universal-name <universal name> <translation>  the host's translation",
                              &CmdTranslation);

int CmdExcludeLayer(Session& s, const std::vector<std::string>& args) {
  const Object* o = args.size() == 1 ? s.host.Doc().Find(s.host.Doc().FindNamed(FromUtf8(args[0]))) : nullptr;
  if (!o || o->type != kLayerNode) {
    s.Fail("usage: exclude-layer <layer>  keeps a layer out of the layer lists of dialogs");
    return 1;
  }
  State(s.host).excludedLayers.insert(o->id);
  return 0;
}
SessionCommand excludeLayerCmd("exclude-layer", "exclude-layer <layer>  keeps a layer out of dialogs' layer lists",
                               &CmdExcludeLayer);

}  // namespace
}  // namespace ydhost
