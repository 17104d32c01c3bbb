// The host's identifier service: identifiers of the built-in workspace
// items, the stored form of universal names (element names of workspace
// documents), and the update announcements of menu commands. The fifteen
// workspace interfaces are item objects: every query makes a new one.
#include <cstdio>
#include <string>
#include <vector>

#include "IIdentifierService.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {
using namespace Yardlow::Workspaces;

// The namespace at the head of every workspace item identifier.
constexpr char16_t kItemNamespace[] = u"net.yardlow.workspaceitem.";
constexpr char kExclusionsKey[] = "workspace exclusions";

const char16_t* KindText(int32_t kind) {
  switch (kind) {
    case kWorkspaceItemMenuItem: return u"menuitem.";
    case kWorkspaceItemMenuChunk: return u"menuchunk.";
    case kWorkspaceItemMenu: return u"menu.";
    case kWorkspaceItemToolSet: return u"toolset.";
    case kWorkspaceItemTool: return u"tool.";
    case kWorkspaceItemPalette: return u"palette.";
    default: return nullptr;
  }
}

bool NameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0xC0;
}
bool NameUnit(char16_t c) { return NameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7; }
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

class IdentifierService final : public HostCounted<IIdentifierService> {
 public:
  uint32_t TranslateItemName(TXString& name) override { return 0; }
  uint32_t GetItemIdentifier(int32_t kind, const TXString& name, TXString& identifier) override {
    const char16_t* kindText = KindText(kind);
    if (!kindText || name.IsEmpty()) return 1;
    std::u16string stored = Stored(Text(name));
    SetText(identifier, std::u16string(kItemNamespace) + kindText + stored);
    return 0;
  }
  // The title of an item is its name after the identifier's prefix.
  uint32_t GetItemTitle(const TXString& identifier, TXString& title) override {
    std::u16string id = Text(identifier);
    std::u16string prefix = kItemNamespace;
    if (id.compare(0, prefix.size(), prefix) != 0) return 1;
    size_t dot = id.find(u'.', prefix.size());
    if (dot == std::u16string::npos) return 1;
    SetText(title, Plain(id.substr(dot + 1)));
    return 0;
  }
  uint32_t ToStoredName(TXString& name) override {
    SetText(name, Stored(Text(name)));
    return 0;
  }
  uint32_t FromStoredName(TXString& name) override {
    SetText(name, Plain(Text(name)));
    return 0;
  }
  // The extension classes the host keeps out of workspaces, in order: a
  // std::vector<YDIID> in the host's part state "workspace exclusions"
  // (set by whoever stands in for the host's settings), none without it.
  static const std::vector<YDIID>* Exclusions() {
    Host* host = Host::Current();
    if (!host) return nullptr;
    return static_cast<const std::vector<YDIID>*>(host->PartState(kExclusionsKey).get());
  }
  uint32_t GetExcludedExtensionCount(int64_t& count) override {
    const std::vector<YDIID>* excluded = Exclusions();
    count = excluded ? int64_t(excluded->size()) : 0;
    return 0;
  }
  uint32_t GetExcludedExtension(int64_t index, SExcludedExtension& entry) override {
    const std::vector<YDIID>* excluded = Exclusions();
    if (!excluded || index < 0 || size_t(index) >= excluded->size()) return 1;
    entry.classID = (*excluded)[size_t(index)];
    return 0;
  }
  uint32_t Register(const int64_t* value, const YDIID* extensionClassID, int32_t, int32_t, int32_t) override {
    if (Host* host = Host::Current()) host->Record("services", "IdentifierService Register");
    return 0;
  }
  uint32_t RunCheck(int64_t* value) override {
    if (Host* host = Host::Current()) host->Record("services", "IdentifierService RunCheck");
    return 0;
  }

  // Every unit that may not stand at its place in an element name becomes
  // "_x" and two hexadecimal digits of its code (the units that fit one
  // byte; wider ones stay, as they are name characters).
  static std::u16string Stored(const std::u16string& name) {
    std::u16string out;
    for (size_t i = 0; i < name.size(); ++i) {
      char16_t c = name[i];
      bool fits = i == 0 ? NameStart(c) : NameUnit(c);
      if (fits || c > 0xFF) {
        out += c;
        continue;
      }
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", unsigned(c));
      out += u"_x";
      out += char16_t(hex[0]);
      out += char16_t(hex[1]);
    }
    return out;
  }
  static std::u16string Plain(const std::u16string& stored) {
    std::u16string out;
    for (size_t i = 0; i < stored.size(); ++i) {
      if (i + 3 < stored.size() && stored[i] == u'_' && stored[i + 1] == u'x') {
        int hi = HexDigit(stored[i + 2]), lo = HexDigit(stored[i + 3]);
        if (hi >= 0 && lo >= 0) {
          out += char16_t(hi * 16 + lo);
          i += 3;
          continue;
        }
      }
      out += stored[i];
    }
    return out;
  }
};

void InstallIdentifierService(Host& host) {
  static IdentifierService service;
  host.AddService(IID_IIdentifierService, &service);
  for (const YDIID& id : {IID_IWorkspaceTool, IID_IWorkspaceToolSet, IID_IWorkspacePalette,
                          IID_IWorkspaceSizeablePalette, IID_IWorkspaceToolPalette, IID_IWorkspaceMenuItem,
                          IID_IWorkspaceMenu, IID_IWorkspaceMenuBar, IID_IWorkspaceFile,
                          IID_IWorkspaceAttributesPalette, IID_IWorkspaceObjectInfoPalette,
                          IID_IWorkspaceNavigationPalette, IID_IWorkspaceVisualizationPalette,
                          IID_IWorkspaceResourceManagerPalette, IID_IWorkspaceMenuChunk})
    host.AddFreshProvider(id);
}
HostPart partIdentifierService("identifier service", &InstallIdentifierService);

}  // namespace
}  // namespace ydhost
