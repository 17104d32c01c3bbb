#include "ydfc/pluginsupport/YDExtensionMenu.h"

#include <cstring>

#include "ModuleLink.h"
#include "ydsdk/ydfc/pluginsupport/ResourceText.h"

namespace YDFC::ExtensionSupport {

using namespace Yardlow::Extension;

namespace {
constexpr int32_t kMenuTextKind = 1;
TXString Optional(const char* text) { return text ? TXString(text) : TXString(); }
}  // namespace

// Hands the command's sub-items to the host; it counts its extension while the
// host holds it.
class YDExtensionMenu::CMenuChunk : public YCOMImpl<IMenuChunk2Provider> {
 public:
  explicit CMenuChunk(YDExtensionMenu* menu) : YCOMImpl(menu), fMenu(menu) {}
  size_t GetItemCount() override { return fMenu->fItems.size(); }
  const TXString& GetItemName(size_t index) override { return fMenu->fItems[index].name; }
  const TXString& GetItemContextualHelp(size_t index) override { return fMenu->fItems[index].contextualHelp; }
  int32_t GetChunkValue() override { return fMenu->fChunkValue; }
  const TXString& GetItemHelpText(size_t index) override { return fMenu->fItems[index].helpText; }
  bool GetItemsChanged() override { return fMenu->fItemsChanged; }
  void ClearItemsChanged() override { fMenu->fItemsChanged = false; }

 private:
  YDExtensionMenu* fMenu;
};

YDExtensionMenu::YDExtensionMenu(CallBackBlock* callBack, const MenuDefinitionByName& d,
                                 const MenuChunkItemByName* items, int32_t chunkValue)
    : fCallBack(callBack),
      fNeedsFlags(d.needsFlags),
      fNeedsNotFlags(d.needsNotFlags),
      fVersions{d.versionCreated, d.versionModified, d.versionRetired},
      fContextualHelp(Optional(d.contextualHelp)),
      fChunkValue(chunkValue) {
  gHostCallBack = callBack;
  fTitle = Detail::NamedResourceText(d.titleFile, d.titleKey, kMenuTextKind);
  fCategory = Detail::NamedResourceText(d.categoryFile, d.categoryKey, kMenuTextKind);
  fHelpText = Detail::NamedResourceText(d.helpFile, d.helpKey, kMenuTextKind);
  for (const MenuChunkItemByName* it = items; it && it->nameFile && it->nameKey; ++it) {
    MenuChunkItem item;
    item.name = Detail::NamedResourceText(it->nameFile, it->nameKey, kMenuTextKind);
    item.contextualHelp = Optional(it->contextualHelp);
    if (!(item.name == "-")) item.helpText = Detail::NamedResourceText(it->helpFile, it->helpKey, kMenuTextKind);
    fItems.push_back(item);
  }
}

YDExtensionMenu::YDExtensionMenu(CallBackBlock* callBack, const MenuDefinitionByIndex& d,
                                 const MenuChunkItemByIndex* items, int32_t chunkValue)
    : fCallBack(callBack),
      fNeedsFlags(d.needsFlags),
      fNeedsNotFlags(d.needsNotFlags),
      fVersions{d.versionCreated, d.versionModified, d.versionRetired},
      fContextualHelp(Optional(d.contextualHelp)),
      fChunkValue(chunkValue) {
  gHostCallBack = callBack;
  fTitle = Detail::IndexedResourceText(d.titleList, d.titleIndex, kMenuTextKind);
  fCategory = Detail::IndexedResourceText(d.categoryList, d.categoryIndex, kMenuTextKind);
  if (d.helpIndex > 0) fHelpText = Detail::HelpResourceText(d.helpIndex);
  for (const MenuChunkItemByIndex* it = items; it && it->nameList != 0 && it->nameIndex != 0; ++it) {
    MenuChunkItem item;
    item.name = Detail::IndexedResourceText(it->nameList, it->nameIndex, kMenuTextKind);
    item.contextualHelp = Optional(it->contextualHelp);
    if (!(item.name == "-") && it->helpIndex > 0) item.helpText = Detail::HelpResourceText(it->helpIndex);
    fItems.push_back(item);
  }
}

// The sink and the chunk provider go with the final release, not here: an
// object the module entry deletes without one leaves them to their holder.
YDExtensionMenu::~YDExtensionMenu() = default;

void YDExtensionMenu::ReleaseOwner() {
  delete fEventSink;
  fEventSink = nullptr;
  delete fChunk;
  fChunk = nullptr;
}

IEventSink* YDExtensionMenu::GetEventSink(const YDIID& iid) {
  if (iid == IID_IMenuEventSink) {
    // Made once, referenced once and kept; later requests get the same
    // sink without a reference of their own. Two accounts differ: one has
    // the sink returned referenced on every later request; the menu
    // extension's own account hands back the kept sink without a new
    // reference, and that one defines it.
    if (fEventSink) return fEventSink;
    IMenuEventSink* sink = CreateMenuEventSink(this);
    if (!sink) return nullptr;
    sink->AddRef();
    if (auto* base = dynamic_cast<YDMenu_EventSink*>(sink)) base->SetUniversalName(GetUniversalName());
    fEventSink = sink;
    return sink;
  }
  if (iid == IID_IMenuChunkProvider) {
    if (fItems.empty() && fChunkValue == 0) return nullptr;
    if (!fChunk) fChunk = new CMenuChunk(this);
    fChunk->AddRef();
    return fChunk;
  }
  return nullptr;
}

const TXString& YDExtensionMenu::GetContextualHelp(int32_t index) {
  if (index != -1 && index >= 0 && size_t(index) < fItems.size()) return fItems[size_t(index)].contextualHelp;
  return fContextualHelp;
}

void YDExtensionMenu::GetNeedsFlags(int16_t* needs, int16_t* needsNot) {
  *needs = fNeedsFlags;
  *needsNot = fNeedsNotFlags;
}

void YDExtensionMenu::GetVersionInfo(int16_t* created, int16_t* modified, int16_t* retired) {
  *created = fVersions[0];
  *modified = fVersions[1];
  *retired = fVersions[2];
}

void YDExtensionMenu::SetItems(std::vector<MenuChunkItem> items) {
  fItems = std::move(items);
  fItemsChanged = true;
}

int32_t YDMenu_EventSink::Event(MenuMessage* message) {
  // Nested messages keep their own chunk information.
  MenuChunkInfo* saved = fChunkInfo;
  int32_t answer = 0;
  switch (message->fAction) {
    case kMenuRun:
      fChunkInfo = dynamic_cast<MenuChunkInfo*>(message);
      DoInterface();
      answer = fResult;
      break;
    case kMenuEvent4:
    case kMenuEvent5:
      OnEvent4(message);
      break;
    case kMenuIsEnabled: {
      fChunkInfo = dynamic_cast<MenuChunkInfo*>(message);
      bool enabled = IsItemEnabled();
      answer = fResult != 0 ? fResult : (enabled ? kMenuItemEnabled : kMenuItemDisabled);
      break;
    }
    case kMenuEvent9:
      break;
    default:
      answer = OnOtherEvent(message);
      break;
  }
  fChunkInfo = saved;
  return answer;
}

}  // namespace YDFC::ExtensionSupport
