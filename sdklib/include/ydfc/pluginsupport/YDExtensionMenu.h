// Menu commands: the extension the host asks for a command's texts, flags,
// sub-items and event sink, and the sink base whose dispatcher turns the
// host's menu messages into virtual calls.
#pragma once

#include <cstdint>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace YDFC::ExtensionSupport {

// Descriptor with texts addressed by string file and key.
struct MenuDefinitionByName {
  int16_t needsFlags;
  int16_t needsNotFlags;
  const char* titleFile;
  const char* titleKey;
  const char* categoryFile;
  const char* categoryKey;
  const char* helpFile;
  const char* helpKey;
  int16_t versionCreated;
  int16_t versionModified;
  int16_t versionRetired;
  const char* contextualHelp;  // may be null
};

// Items end at one whose name file or key is null; an item named "-" is a
// separator and has no help text.
struct MenuChunkItemByName {
  const char* nameFile;
  const char* nameKey;
  const char* helpFile;
  const char* helpKey;
  const char* contextualHelp;
};

// Descriptor with texts addressed by numbered string lists; a help index above
// 0 is a text of the plug-in's help-text file.
struct MenuDefinitionByIndex {
  int16_t needsFlags;
  int16_t needsNotFlags;
  int16_t titleList;
  int16_t titleIndex;
  int16_t categoryList;
  int16_t categoryIndex;
  int16_t helpIndex;
  int16_t versionCreated;
  int16_t versionModified;
  int16_t versionRetired;
  const char* contextualHelp;
};

// Items end at one whose list id or index is 0.
struct MenuChunkItemByIndex {
  int16_t nameList;
  int16_t nameIndex;
  int16_t helpIndex;
  const char* contextualHelp;
};

// The name the object plug-ins give the numeric command record.
using SMenuDefinition = MenuDefinitionByIndex;

class YD_EXPORT_TYPE YDExtensionMenu : public YCOMImmediateImpl<Yardlow::Extension::IExtensionMenu> {
 public:
  struct MenuChunkItem {
    TXString name;
    TXString contextualHelp;
    TXString helpText;
  };

  // Made from the host call-back, the descriptor, the menu-chunk list or
  // null, and the chunk value.
  YDExtensionMenu(CallBackBlock* callBack, const MenuDefinitionByName& definition,
                  const MenuChunkItemByName* items = nullptr, int32_t chunkValue = 0);
  YDExtensionMenu(CallBackBlock* callBack, const MenuDefinitionByIndex& definition,
                  const MenuChunkItemByIndex* items = nullptr, int32_t chunkValue = 0);
  ~YDExtensionMenu() override;

  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override;
  const TXString& GetTitle() override { return fTitle; }
  const TXString& GetCategory() override { return fCategory; }
  const TXString& GetHelpText() override { return fHelpText; }
  const TXString& GetContextualHelp(int32_t index) override;
  void GetNeedsFlags(int16_t* needs, int16_t* needsNot) override;
  void GetVersionInfo(int16_t* created, int16_t* modified, int16_t* retired) override;

  // The command's sink, made once for the host; the base makes none.
  virtual Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) { return nullptr; }

  void SetTitle(const TXString& title) { fTitle = title; }
  void GetItems(std::vector<MenuChunkItem>& out) const { out = fItems; }
  // Replaces the sub-items; the host sees that they changed.
  void SetItems(std::vector<MenuChunkItem> items);

 private:
  class CMenuChunk;
  friend class CMenuChunk;
  void ReleaseOwner() override;

  CallBackBlock* fCallBack;
  int16_t fNeedsFlags = 0;
  int16_t fNeedsNotFlags = 0;
  int16_t fVersions[3] = {};
  TXString fTitle;
  TXString fHelpText;
  TXString fCategory;
  TXString fContextualHelp;
  int32_t fChunkValue = 0;
  bool fItemsChanged = false;
  std::vector<MenuChunkItem> fItems;
  Yardlow::Extension::IMenuEventSink* fEventSink = nullptr;
  CMenuChunk* fChunk = nullptr;
};

// Menu action codes the dispatcher knows.
enum MenuAction : int32_t {
  kMenuRun = 3,
  kMenuEvent4 = 4,
  kMenuEvent5 = 5,
  kMenuIsEnabled = 7,
  kMenuEvent9 = 9,
};
inline constexpr int32_t kMenuItemEnabled = 3;
inline constexpr int32_t kMenuItemDisabled = 4;

class YD_EXPORT_TYPE YDMenu_EventSink : public YCOMImpl<Yardlow::Extension::IMenuEventSink> {
 public:
  explicit YDMenu_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  ~YDMenu_EventSink() override = default;

  int32_t Event(Yardlow::Extension::MenuMessage* message) override;

  // Runs the command (code 3); the host gets the stored result.
  virtual void DoInterface() {}
  // Code 7: a stored result other than 0 answers itself, else 3 or 4.
  virtual bool IsItemEnabled() { return true; }
  virtual void OnEvent4(Yardlow::Extension::MenuMessage* message) {}
  virtual int32_t Reserved8() { return 0; }
  virtual void Reserved9() {}
  virtual int32_t OnOtherEvent(Yardlow::Extension::MenuMessage* message) { return 0; }

  void SetUniversalName(const TXString& name) { fUniversalName = name; }
  int32_t GetResult() const { return fResult; }
  void SetResult(int32_t result) { fResult = result; }
  void SetChunkInfo(Yardlow::Extension::MenuChunkInfo* info) { fChunkInfo = info; }

 protected:
  // The message being handled for codes 3 and 7; null outside them.
  Yardlow::Extension::MenuChunkInfo* GetChunkInfo() const { return fChunkInfo; }
  const TXString& GetUniversalName() const { return fUniversalName; }

 private:
  TXString fUniversalName;
  Yardlow::Extension::MenuChunkInfo* fChunkInfo = nullptr;
  int32_t fResult = 0;
};

}  // namespace YDFC::ExtensionSupport
