// Names and lists the host offers dialogs: the translations of universal
// names (the names objects and resources carry whatever the user's language;
// a session gives the translations it wants), texts shortened in their middle
// to fit a control, the layers kept out of the layer lists dialogs show, and
// the names of the host's own menu commands and tools, which a module sees as
// a negative number in place of a universal name (requests 4136 and 4137
// put the name in place; a number the host does not keep is left as it is).
#include <map>
#include <set>
#include <stdexcept>
#include <string>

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
  std::map<int32_t, std::u16string> builtInMenus, builtInTools;  // number -> universal name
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

// Input and output are the same text: a number, replaced by the name the
// host keeps under it.
bool ResolveBuiltInName(const std::map<int32_t, std::u16string>& names, void* in, void* out) {
  if (!in || !out) return false;
  const TXString& number = *static_cast<const TXString*>(in);
  auto it = names.find(number.atoi());
  if (it == names.end() || number.IsEmpty()) return false;
  SetText(*static_cast<TXString*>(out), it->second);
  return true;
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
  host.Requests()[4136] = [&host](void* in, void* out) {
    host.Record("request", "menu command name", 4136);
    return ResolveBuiltInName(State(host).builtInMenus, in, out);
  };
  host.Requests()[4137] = [&host](void* in, void* out) {
    host.Record("request", "tool name", 4137);
    return ResolveBuiltInName(State(host).builtInTools, in, out);
  };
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

int CmdBuiltInName(Session& s, const std::vector<std::string>& args) {
  const bool menu = args.size() == 3 && args[0] == "menu", tool = args.size() == 3 && args[0] == "tool";
  int32_t number = 0;
  if ((menu || tool) && !args[2].empty()) try {
      size_t used = 0;
      number = int32_t(std::stol(args[1], &used));
      if (used != args[1].size()) number = 0;
    } catch (const std::exception&) {
      number = 0;
    }
  if (number >= 0) {
    s.Fail("usage: builtin-name menu|tool <negative number> <universal name>");
    return 1;
  }
  (menu ? State(s.host).builtInMenus : State(s.host).builtInTools)[number] = FromUtf8(args[2]);
  return 0;
}
SessionCommand builtInNameCmd("builtin-name",
                              "builtin-name menu|tool <negative number> <universal name>  a command or tool of the host's own",
                              &CmdBuiltInName);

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
